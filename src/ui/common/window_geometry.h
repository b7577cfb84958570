#pragma once

#include "store/window_placement.h"

class QWidget;

namespace tarvinex::ui {

// A window's outer rectangle, frame included, as the settings store keeps it.
WindowRect frameOf(const QWidget* window);
// The size of the primary display.
ScreenSize primaryScreenSize(const QWidget* window);
// Moves the window's outer rectangle to the given place; its size is its own.
void placeFrame(QWidget* window, const WindowRect& frame);
// Centres the window on the whole desktop (every display), never left of or above its origin.
void centreOnDesktop(QWidget* window);

} // namespace tarvinex::ui
