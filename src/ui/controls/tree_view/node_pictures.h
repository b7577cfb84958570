#pragma once

#include <QIcon>
#include <QPixmap>

// The tree's node pictures, painted at run time, by NodeIcon index: 0 closed folder, 1 page,
// 2 open folder, 3 selected page.

namespace tarvinex::ui::pictures {

QPixmap nodePicture(int index);
// A node's normal picture with its selected picture as the icon's Selected mode.
QIcon nodeIcon(int normalIndex, int selectedIndex);

} // namespace tarvinex::ui::pictures
