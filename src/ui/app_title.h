#pragma once

#include <QString>

namespace tarvinex::ui {

// The application title: the taskbar entry's text and the caption of every error box.
inline QString applicationTitle() {
    return QStringLiteral("Tarvinex v1.0");
}

// The author's notice at the end of the window's caption.
inline QString authorNotice() {
    return QStringLiteral("made by Kelvaro");
}

} // namespace tarvinex::ui
