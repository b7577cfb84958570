// Every file the store layer reads or writes fails in the program's own words: "Cannot open file
// <path>" for a file that cannot be read, "Cannot create file <path>" for one that cannot be
// written. A failed write leaves the file that was there byte for byte (and makes none where there
// was none), whether it fails before the first byte or part-way.
#include "codegen/generator.h"
#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/code_files.h"
#include "store/menu_script_file.h"
#include "store/tree_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// The message a call fails with, or "(no error)".
std::string errorOf(const auto& call) {
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}

// A menu whose every written form is several kilobytes.
const MenuTree& bigTree() {
    static const MenuTree& tree = *[] {
        auto* t = new MenuTree;
        for (int i = 0; i < 300; ++i)
            t->appendChild(kNoNode, "Item" + std::to_string(i) + "[Punkt],page.htm");
        return t;
    }();
    return tree;
}

struct WriteEntry {
    const char* name;
    const char* fileName; // what the entry writes, in the folder it is given
    void (*write)(const std::string& path);

    friend void PrintTo(const WriteEntry& e, std::ostream* os) { *os << e.name; }
};

class FileWriteFailureTest : public testing::TestWithParam<WriteEntry> {
protected:
    TempDir dir;
    std::string path = dir.file(GetParam().fileName);
    const std::string previous = "the previous file, which every failed write leaves\r\n";
};

TEST_P(FileWriteFailureTest, MissingFolderMakesNoFile) {
    const std::string inMissing = dir.file(std::string("missing/") + GetParam().fileName);
    EXPECT_EQ(errorOf([&] { GetParam().write(inMissing); }), "Cannot create file " + inMissing);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

// Read-only by its permission bits, which the program holds the superuser to as well.
TEST_P(FileWriteFailureTest, ReadOnlyFileIsKept) {
    writeBytes(path, previous);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(errorOf([&] { GetParam().write(path); }), "Cannot create file " + path);
    EXPECT_EQ(readBytes(path), previous);
}

// The disk fills up part-way (a limit on the size of the files this process writes).
TEST_P(FileWriteFailureTest, WriteFailingPartWayKeepsThePreviousFile) {
    writeBytes(path, previous);
    const int status = test::runWithFileSizeLimit(1024, [&] {
        const std::string error = errorOf([&] { GetParam().write(path); });
        return error == "Cannot create file " + path ? 0 : error == "(no error)" ? 1 : 2;
    });
    EXPECT_EQ(status, 0) << "1: no error, 2: another message";
    EXPECT_EQ(readBytes(path), previous);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
        << "nothing left beside the file";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FileWriteFailureTest,
    testing::Values(WriteEntry{"TreeFile", "menu.txt",
                               [](const std::string& path) { writeTreeFile(bigTree(), path); }},
                    WriteEntry{
                        "MenuItemsFile", "menuitems.txt",
                        [](const std::string& path) { writeMenuItemsFile(bigTree(), 1, path); }},
                    WriteEntry{"GeneratedCode", "page.htm",
                               [](const std::string& path) {
                                   writeGeneratedCode(generate(GeneratorOptions(), bigTree(),
                                                               GenerationMode::FullPage, 1),
                                                      path);
                               }},
                    WriteEntry{"GeneratedStraightIntoTheFile", "page.htm",
                               [](const std::string& path) {
                                   writeGeneratedCode(GeneratorOptions(), bigTree(),
                                                      GenerationMode::FullPage, 2, path);
                               }},
                    WriteEntry{"MenuScript", "apmenu.js",
                               [](const std::string& path) {
                                   writeMenuScript(path.substr(
                                       0, path.size() - std::string("apmenu.js").size()));
                               }}),
    [](const testing::TestParamInfo<WriteEntry>& info) { return std::string(info.param.name); });

struct ReadEntry {
    const char* name;
    void (*read)(const std::string& path);

    friend void PrintTo(const ReadEntry& e, std::ostream* os) { *os << e.name; }
};

class FileReadFailureTest : public testing::TestWithParam<ReadEntry> {
protected:
    TempDir dir;
};

TEST_P(FileReadFailureTest, MissingFile) {
    const std::string path = dir.file("none.txt");
    EXPECT_EQ(errorOf([&] { GetParam().read(path); }), "Cannot open file " + path);
}

TEST_P(FileReadFailureTest, FolderIsNoFile) {
    EXPECT_EQ(errorOf([&] { GetParam().read(dir.path()); }), "Cannot open file " + dir.path());
}

struct Discard : CodeSink {
    void write(std::string_view) override {}
};

INSTANTIATE_TEST_SUITE_P(
    Readers, FileReadFailureTest,
    testing::Values(ReadEntry{"TreeFile",
                              [](const std::string& path) {
                                  // The tree is left as it was.
                                  MenuTree tree;
                                  tree.appendChild(kNoNode, "keep");
                                  try {
                                      readTreeFile(tree, path);
                                  } catch (const Error&) {
                                      EXPECT_EQ(tree.size(), 1u);
                                      EXPECT_EQ(tree.text(tree.firstTopLevel()), "keep");
                                      throw;
                                  }
                              }},
                    ReadEntry{"GenerationFromTheTreeFile",
                              [](const std::string& path) {
                                  Discard sink;
                                  TreeTextGenerator generator(sink, 1, 0);
                                  generateFromTreeFile(generator, path);
                              }},
                    ReadEntry{"FragmentFile",
                              [](const std::string& path) { readFragmentFile(path); }}),
    [](const testing::TestParamInfo<ReadEntry>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvinex
