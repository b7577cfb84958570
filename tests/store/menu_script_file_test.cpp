/*
 * Checks that the built-in menu script equals the source file and that writing it into a folder
 * replaces any older copy there and returns the file's path.
 */
#include "codegen/menu_script.h"
#include "store/menu_script_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <string>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// The programs carry web/apmenu.js byte for byte and write it out unchanged.
TEST(MenuScriptFileTest, WritesTheScriptBesideThePage) {
    const std::string source = readBytes(TARVINEX_MENU_SCRIPT_SOURCE);
    ASSERT_GT(source.size(), 1000u);
    EXPECT_EQ(menuScript(), source);

    TempDir dir;
    writeBytes(dir.file("apmenu.js"), "old");
    EXPECT_EQ(writeMenuScript(dir.path()), dir.file("apmenu.js"));
    EXPECT_EQ(readBytes(dir.file("apmenu.js")), source);
    // A trailing slash on the folder gives the same path, with no doubled slash.
    EXPECT_EQ(writeMenuScript(dir.path() + "/"), dir.file("apmenu.js"));
    EXPECT_EQ(readBytes(dir.file("apmenu.js")), source);
}

} // namespace
} // namespace tarvinex
