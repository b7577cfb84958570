/*
 * Reads and sets window places on Qt's screens for the settings store's WindowRect and ScreenSize
 * types, falling back to the primary screen when a window has no screen of its own.
 */
#include "ui/common/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tarvinex::ui {

namespace {

// A window that is not yet shown may have no screen of its own.
const QScreen* screenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

} // namespace

WindowRect frameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    return {frame.left(), frame.top(), frame.width(), frame.height()};
}

ScreenSize primaryScreenSize(const QWidget* window) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QSize size = primary ? primary->size() : screenOf(window)->size();
    return {size.width(), size.height()};
}

void placeFrame(QWidget* window, const WindowRect& frame) {
    // QWidget::move places the frame's top-left corner, so the stored rectangle's size is not
    // used.
    window->move(frame.left, frame.top);
}

void centreOnDesktop(QWidget* window) {
    const QScreen* s = screenOf(window);
    if (!s)
        return;
    // The virtual geometry spans every display of that desktop; its origin is added back because
    // it can lie away from (0, 0).
    const QRect desktop = s->virtualGeometry();
    const WindowRect centred =
        centredOnDesktop(frameOf(window), {desktop.width(), desktop.height()});
    window->move(desktop.x() + centred.left, desktop.y() + centred.top);
}

} // namespace tarvinex::ui
