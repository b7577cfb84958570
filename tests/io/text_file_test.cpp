#include "io/error.h"
#include "io/text_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

std::size_t entriesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

// A reader that takes whole words only: what it leaves comes again, a word longer than the
// buffer makes the buffer grow, and the last call has the file's end.
TEST(TextFileTest, ReadsInPiecesHandingBackWhatIsLeft) {
    TempDir dir;
    const std::string path = dir.file("words.txt");
    const std::string text = "a bb ccc " + std::string(40, 'd') + " e f";
    writeBytes(path, text);
    std::string seen;
    std::size_t lastCalls = 0;
    readFileInPieces(
        path,
        [&](std::string_view bytes, bool last) {
            lastCalls += last ? 1 : 0;
            // No space yet: npos + 1 is 0, nothing used.
            const std::size_t used = last ? bytes.size() : bytes.find_last_of(' ') + 1;
            seen += bytes.substr(0, used);
            return used;
        },
        4);
    EXPECT_EQ(seen, text);
    EXPECT_EQ(lastCalls, 1u);

    std::size_t calls = 0;
    readFileInPieces(dir.file("words.txt"), [&](std::string_view, bool) { return ++calls, 0; });
    EXPECT_EQ(calls, 1u) << "a file shorter than a piece comes in one call";
    EXPECT_THROW(readFileInPieces(dir.path(), [](std::string_view, bool) { return 0; }), Error);
    EXPECT_THROW(readFileInPieces(dir.file("none"), [](std::string_view, bool) { return 0; }),
                 Error);
}

enum class Source { RegularFile, Pipe };

class ReadAheadTest : public testing::TestWithParam<Source> {};

// Reading ahead gives the bytes after those handed over so far, in pieces, as far as the look
// wants them, and the pieces go on from where they were. A regular file is read where it lies; a
// pipe, read once, keeps its rest for the pieces to come.
TEST_P(ReadAheadTest, RestAfterTheBytesHandedOver) {
    TempDir dir;
    const std::string path = dir.file("tree.txt");
    std::string text;
    for (int i = 0; text.size() < 200000; ++i) // more than a pipe holds at once
        text += std::to_string(i) + ' ';
    std::thread writer;
    if (GetParam() == Source::Pipe) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        writer = std::thread([&] { writeBytes(path, text); });
    } else {
        writeBytes(path, text);
    }
    constexpr std::size_t kPiece = 4096;
    std::string seen;
    int calls = 0;
    readFileInPieces(
        path,
        [&](std::string_view bytes, bool last, ReadAhead& ahead) {
            const std::string_view expectedRest =
                std::string_view(text).substr(seen.size() + bytes.size());
            EXPECT_EQ(bytes, std::string_view(text).substr(seen.size(), bytes.size()));
            if (calls % 10 == 0 || last) {
                std::string rest;
                std::size_t pieces = 0;
                ahead.read([&](std::string_view more) {
                    EXPECT_LE(more.size(), kPiece);
                    rest += more;
                    return ++pieces < 3 || calls % 20 == 0; // every other time, all of it
                });
                if (calls % 20 == 0)
                    EXPECT_EQ(rest, expectedRest);
                else
                    EXPECT_EQ(rest, expectedRest.substr(0, rest.size()));
            }
            ++calls;
            // Leaves a part of each piece to come again.
            const std::size_t used = last ? bytes.size() : bytes.size() - 100;
            seen += bytes.substr(0, used);
            return used;
        },
        kPiece);
    if (writer.joinable())
        writer.join();
    EXPECT_EQ(seen, text);
    EXPECT_GT(calls, 40);
}

INSTANTIATE_TEST_SUITE_P(Sources, ReadAheadTest, testing::Values(Source::RegularFile, Source::Pipe),
                         [](const testing::TestParamInfo<Source>& info) {
                             return info.param == Source::Pipe ? "Pipe" : "RegularFile";
                         });

TEST(TextFileTest, ReplacesAndKeepsPermissions) {
    TempDir dir;
    const std::string path = dir.file("a.txt");
    writeBytes(path, "old");
    ::chmod(path.c_str(), 0640);
    writeFileSafely(path, std::string("new\0bytes", 9));
    EXPECT_EQ(readBytes(path), std::string("new\0bytes", 9));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file left behind";
}

// A file written in pieces replaces the target only on commit; dropped before, nothing of it
// remains. Pieces beyond a few mebibytes are handed to the disk while writing goes on.
TEST(TextFileTest, WriterInPiecesReplacesOnlyOnCommit) {
    TempDir dir;
    const std::string path = dir.file("page.htm");
    writeBytes(path, "old");
    const std::string big(std::size_t{9} << 20, 'b');
    {
        SafeFileWriter file(path);
        file.write("dropped");
        file.write(big);
        EXPECT_EQ(readBytes(path), "old");
    }
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "nothing of a dropped file is left";

    SafeFileWriter file(path);
    file.write("new");
    file.write(big);
    file.write("");
    file.commit();
    EXPECT_EQ(readBytes(path), "new" + big);
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    writeFileSafely("relative.txt", ""); // a name without a folder: the current one
    std::filesystem::current_path(home);
    EXPECT_EQ(readBytes(dir.file("relative.txt")), "");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

TEST(TextFileTest, FolderAsTargetFails) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("sub"));
    EXPECT_THROW(writeFileSafely(dir.file("sub"), "x"), Error);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub")));
    EXPECT_FALSE(regularFileExists(dir.file("x")));
    EXPECT_FALSE(regularFileExists(dir.file("sub")));
}

// A write that fails half-way (here: the file size limit) reports the failure and leaves the
// previous file as it was.
TEST(TextFileTest, FailedWriteKeepsPreviousFile) {
    TempDir dir;
    const std::string path = dir.file("menu.txt");
    writeBytes(path, "previous content");

    const int status = test::runWithFileSizeLimit(4096, [&] {
        try {
            writeFileSafely(path, std::string(1 << 20, 'x'));
        } catch (const Error& e) {
            return std::string(e.what()) == "Cannot create file " + path ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0) << "the failure was not reported with the right message";
    EXPECT_EQ(readBytes(path), "previous content");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file left behind";
}

} // namespace
} // namespace tarvinex
