#include "io/write_access.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvinex {
namespace {

using test::TempDir;
using test::writeBytes;

// Whose file it is, seen from this process.
enum class Owner {
    Us,               // our user
    OtherInOurGroup,  // another user, our group: the group bits apply
    OtherOutsideGroup // another user and group: the bits for others apply
};

struct WritableCase {
    Owner owner;
    mode_t mode;
    bool writable;
};

class FileWritableTest : public testing::TestWithParam<WritableCase> {};

// A user and a group this process is not: the ids are far from those of system accounts.
constexpr uid_t kOtherUser = 54321;
constexpr gid_t kOtherGroup = 54321;

// Only the class the process falls in counts, never a more generous one; the superuser is judged
// like anyone else.
TEST_P(FileWritableTest, JudgesByTheBitsOfOurClass) {
    const WritableCase c = GetParam();
    if (c.owner != Owner::Us && ::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the superuser";
    TempDir dir;
    const std::string path = dir.file("f.txt");
    writeBytes(path, "x");
    if (c.owner != Owner::Us) {
        const gid_t group = c.owner == Owner::OtherInOurGroup ? ::getegid() : kOtherGroup;
        ASSERT_EQ(::chown(path.c_str(), kOtherUser, group), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(fileWritable(path), c.writable);
}

INSTANTIATE_TEST_SUITE_P(Classes, FileWritableTest,
                         testing::Values(WritableCase{Owner::Us, 0644, true},
                                         WritableCase{Owner::Us, 0200, true},
                                         WritableCase{Owner::Us, 0444, false},
                                         WritableCase{Owner::Us, 0466, false},
                                         WritableCase{Owner::OtherInOurGroup, 0464, true},
                                         WritableCase{Owner::OtherInOurGroup, 0646, false},
                                         WritableCase{Owner::OtherOutsideGroup, 0442, true},
                                         WritableCase{Owner::OtherOutsideGroup, 0664, false}));

TEST(WriteAccessTest, FilesAndFoldersAreNotMistakenForEachOther) {
    TempDir dir;
    const std::string file = dir.file("f.txt");
    writeBytes(file, "x");
    const std::string link = dir.file("link");
    std::filesystem::create_symlink(file, link);
    EXPECT_TRUE(fileWritable(file));
    EXPECT_TRUE(fileWritable(link)) << "a link counts as what it points to";
    EXPECT_TRUE(folderWritable(dir.path()));
    EXPECT_FALSE(fileWritable(dir.path()));
    EXPECT_FALSE(folderWritable(file));
    EXPECT_FALSE(fileWritable(dir.file("missing")));
    EXPECT_FALSE(folderWritable(dir.file("missing")));
}

} // namespace
} // namespace tarvinex
