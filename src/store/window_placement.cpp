/*
 * Saves a window rectangle as four integers named after a component, and restores it through
 * restoredPlacement, where each stored 0 counts as missing. Saving goes through a SettingsWrites
 * and loading through one SettingsKey. Both build their value names with valueName, so the names
 * that are saved and loaded always match.
 */
#include "store/window_placement.h"

#include "store/settings_store.h"

#include <algorithm>
#include <string>

namespace tarvinex {

namespace {

std::string valueName(std::string_view component, std::string_view suffix) {
    return std::string(component) + std::string(suffix);
}

} // namespace

WindowRect restoredPlacement(const StoredPlacement& stored, const WindowRect& current,
                             ScreenSize primaryScreen) {
    WindowRect r = current;
    // Example: a 1920-wide screen and a window 801 wide give (1920 - 801) / 2 = 559. A window
    // wider than the screen gets a negative left, and a stored left of exactly 0 can never come
    // back as 0 because it centres instead.
    r.left = stored.left != 0 ? stored.left : (primaryScreen.width - current.width) / 2;
    r.top = stored.top != 0 ? stored.top : (primaryScreen.height - current.height) / 2;
    if (stored.width != 0)
        r.width = stored.width;
    if (stored.height != 0)
        r.height = stored.height;
    return r;
}

WindowRect centredOnDesktop(const WindowRect& current, ScreenSize desktop) {
    WindowRect r = current;
    // Unlike restoredPlacement, this clamps at 0, so a window larger than the desktop keeps its
    // top-left corner on the desktop.
    r.left = std::max(0, (desktop.width - current.width) / 2);
    r.top = std::max(0, (desktop.height - current.height) / 2);
    return r;
}

void saveWindowPlacement(SettingsWrites& writes, std::string_view component,
                         const WindowRect& rect) {
    SettingsWrites& k = writes;
    k.writeInteger(valueName(component, "_Left"), rect.left);
    k.writeInteger(valueName(component, "_Top"), rect.top);
    k.writeInteger(valueName(component, "_Width"), rect.width);
    k.writeInteger(valueName(component, "_Height"), rect.height);
}

WindowRect loadWindowPlacement(const SettingsStore& store, std::string_view key,
                               std::string_view component, const WindowRect& current,
                               ScreenSize primaryScreen) {
    // A value that is missing or unreadable reads as 0, which restoredPlacement then replaces with
    // a centred or current value.
    SettingsKey k(store, key);
    StoredPlacement stored;
    stored.left = k.readInteger(valueName(component, "_Left"));
    stored.top = k.readInteger(valueName(component, "_Top"));
    stored.width = k.readInteger(valueName(component, "_Width"));
    stored.height = k.readInteger(valueName(component, "_Height"));
    return restoredPlacement(stored, current, primaryScreen);
}

} // namespace tarvinex
