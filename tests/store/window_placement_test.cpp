/*
 * Checks how a saved window position and size are turned back into a rectangle. restoredPlacement
 * fills zero fields from the current window and centres it when the stored left is 0, and
 * centredOnDesktop keeps the result on screen.
 */
#include "store/settings_store.h"
#include "store/window_placement.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

TEST(WindowPlacementTest, RestoreRules) {
    // Centring uses the current width: (1920 - 730) / 2 = 595 and (1080 - 548) / 2 = 266, even
    // when a stored width of 1000 replaces 730.
    const WindowRect current{5, 6, 730, 548};
    const ScreenSize screen{1920, 1080};
    const struct {
        const char* name;
        StoredPlacement stored;
        WindowRect expected;
    } cases[] = {
        {"nothing stored: centred at current size", {0, 0, 0, 0}, {595, 266, 730, 548}},
        {"all stored", {10, 20, 800, 600}, {10, 20, 800, 600}},
        {"left 0 centres horizontally, before the stored width applies",
         {0, 20, 1000, 600},
         {595, 20, 1000, 600}},
        {"width 0 keeps the width", {10, 20, 0, 700}, {10, 20, 730, 700}},
        {"off-screen values stand", {-300, 5000, 50, 40}, {-300, 5000, 50, 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restoredPlacement(c.stored, current, screen), c.expected) << c.name;
    // Odd differences truncate; a screen smaller than the window gives a negative position.
    EXPECT_EQ(restoredPlacement({}, {0, 0, 101, 100}, {200, 50}), (WindowRect{49, -25, 101, 100}));
}

TEST(WindowPlacementTest, CentredOnDesktopNeverNegative) {
    // (3840 - 730) / 2 = 1555, while a 640 by 480 screen smaller than the window clamps both
    // coordinates to 0.
    EXPECT_EQ(centredOnDesktop({7, 8, 730, 548}, {3840, 1080}), (WindowRect{1555, 266, 730, 548}));
    EXPECT_EQ(centredOnDesktop({7, 8, 730, 548}, {640, 480}), (WindowRect{0, 0, 730, 548}));
}

TEST(WindowPlacementTest, SaveAndLoadThroughTheStore) {
    test::TempDir dir;
    const SettingsStore store(dir.file("settings.reg"));
    SettingsWrites writes;
    saveWindowPlacement(writes, "Form1", {12, 34, 730, 548});
    writes.commit(store, kApplicationKey);
    EXPECT_EQ(store.readInteger(kApplicationKey, "Form1_Height"), 548);
    EXPECT_EQ(loadWindowPlacement(store, kApplicationKey, "Form1", {0, 0, 100, 100}, {800, 600}),
              (WindowRect{12, 34, 730, 548}));
    // A stored left of 0 centres with the current width 100, not the stored 730: (800 - 100) / 2 =
    // 350.
    store.writeInteger(kApplicationKey, "Form1_Left", 0);
    EXPECT_EQ(loadWindowPlacement(store, kApplicationKey, "Form1", {0, 0, 100, 100}, {800, 600}),
              (WindowRect{350, 34, 730, 548}));
}

} // namespace
} // namespace tarvinex
