#pragma once

#include "ui/common/page.h"

#include <QIcon>
#include <QPixmap>

// The program's pictures, painted at run time: page icons, header bands, button glyphs and the
// About banner. The tree's node pictures are the tree view's own.

namespace tarvinex::ui::pictures {

QPixmap pageIcon(Page page); // 32 x 32
QPixmap headerBand(int width, int height);
QPixmap aboutBanner(int width, int height);

QIcon helpButton();   // two states: normal and under the mouse
QIcon colourButton(); // colour selector
QIcon fontButton();
QIcon openFile();
QIcon saveFile();

} // namespace tarvinex::ui::pictures
