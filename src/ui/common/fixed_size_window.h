#pragma once

#include <QSize>

class QWidget;

namespace tarvinex::ui {

// Makes a top-level window fixed-size and says so in every hint a window manager reads, so that
// none offers to resize or maximise it: the size hints (smallest size = largest size) and, on X11,
// the Motif hints. Qt's X11 platform writes the Motif hints with resizing allowed for any window
// with a title, so they are written again here each time the window gets its native window or is
// shown: moving and the window menu, closing and minimising as the window's flags ask, no
// resizing and no maximising.
void fixWindowSize(QWidget* window, QSize size);

} // namespace tarvinex::ui
