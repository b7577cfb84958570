#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, painted at run time: page icons, header bands, button glyphs, the tree's
// node pictures and the About banner.

namespace tarvinex::ui::pictures {

QPixmap pageIcon(int page); // 1..7, 32 x 32
QPixmap headerBand(int width, int height);
QPixmap aboutBanner(int width, int height);

QIcon helpButton();   // two states: normal and under the mouse
QIcon colourButton(); // colour selector
QIcon fontButton();
QIcon openFile();
QIcon saveFile();

// The tree's node pictures by NodeIcon index: 0 closed folder, 1 page, 2 open folder, 3 selected
// page.
QPixmap nodePicture(int index);
// A node's normal picture with its selected picture as the icon's Selected mode.
QIcon nodeIcon(int normalIndex, int selectedIndex);

} // namespace tarvinex::ui::pictures
