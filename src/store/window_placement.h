#pragma once

#include <cstdint>
#include <string_view>

// Where the main window stands: saved as "<component>_Left", "_Top", "_Width" and "_Height" in
// the settings store, and restored by the rules below. The placement rules themselves are pure
// functions over rectangles so the window (and the tests) can apply them directly.

namespace tarvinex {

class SettingsStore;
class SettingsWrites;

struct WindowRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The four stored integers, 0 where a value is missing or unreadable.
struct StoredPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A stored left or top of 0 centres the window on the primary screen at its current size
// (truncating toward zero); a stored width or height of 0 keeps the current one. Other stored
// values are applied as they stand, off-screen ones included.
WindowRect restoredPlacement(const StoredPlacement& stored, const WindowRect& current,
                             ScreenSize primaryScreen);

// Default Settings: centred on the whole desktop, never left of or above its origin.
WindowRect centredOnDesktop(const WindowRect& current, ScreenSize desktop);

// Left, Top, Width and Height, in this order.
void saveWindowPlacement(SettingsWrites& writes, std::string_view component,
                         const WindowRect& rect);
// Reads the four values in one opening of the key and applies restoredPlacement.
WindowRect loadWindowPlacement(const SettingsStore& store, std::string_view key,
                               std::string_view component, const WindowRect& current,
                               ScreenSize primaryScreen);

} // namespace tarvinex
