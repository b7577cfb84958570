#include "io/error.h"
#include "io/text_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

namespace fs = std::filesystem;

std::size_t entriesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++n;
    return n;
}

struct stat statOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

mode_t modeOf(const std::string& path) {
    return statOf(path).st_mode & 07777;
}

// The message of the Error the call throws; empty when it throws none.
std::string errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& e) {
        return e.what();
    }
    return {};
}

// Sets the umask for one test.
class UmaskFor {
public:
    explicit UmaskFor(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskFor() { ::umask(m_old); }
    UmaskFor(const UmaskFor&) = delete;
    UmaskFor& operator=(const UmaskFor&) = delete;

private:
    mode_t m_old;
};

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

    {
        // The folder the test started in comes back however the write ends.
        struct InFolder {
            const fs::path started = fs::current_path();
            explicit InFolder(const std::string& folder) { fs::current_path(folder); }
            ~InFolder() { fs::current_path(started); }
        } inDir(dir.path());
        writeFileSafely("relative.txt", ""); // a name without a folder: the current one
    }
    EXPECT_EQ(readBytes(dir.file("relative.txt")), "");
    EXPECT_EQ(entriesIn(dir.path()), 2u);
}

TEST(TextFileTest, FolderAsTargetFails) {
    TempDir dir;
    fs::create_directory(dir.file("sub"));
    EXPECT_THROW(writeFileSafely(dir.file("sub"), "x"), Error);
    EXPECT_TRUE(fs::is_directory(dir.file("sub")));
    EXPECT_FALSE(regularFileExists(dir.file("x")));
    EXPECT_FALSE(regularFileExists(dir.file("sub")));
}

// Writes a mebibyte to path under a file size limit of 4 KiB, in a child process: 0 when the
// write failed with "Cannot create file <path>", 1 when it did not fail, 2 for another message.
int writeMebibyteOverLimit(const std::string& path) {
    return test::runWithFileSizeLimit(4096, [&] {
        try {
            writeFileSafely(path, std::string(1 << 20, 'x'));
        } catch (const Error& e) {
            return std::string(e.what()) == "Cannot create file " + path ? 0 : 2;
        }
        return 1;
    });
}

// A write that fails half-way (here: the file size limit) reports the failure and leaves the
// previous file as it was.
TEST(TextFileTest, FailedWriteKeepsPreviousFile) {
    TempDir dir;
    const std::string path = dir.file("menu.txt");
    writeBytes(path, "previous content");

    const int status = writeMebibyteOverLimit(path);
    EXPECT_EQ(status, 0) << "the failure was not reported with the right message";
    EXPECT_EQ(readBytes(path), "previous content");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary file left behind";
}

// Names a case of a table after its name field.
template <class Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// A settings file in "conf/" that is a link into "dotfiles/", straight or through "middle/".
// Link texts starting with "@/" are made absolute in the test's folder.
struct LinkCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links; // (link, text), first the one written
    bool destinationExists;
};

class LinkedTargetTest : public testing::TestWithParam<LinkCase> {};

// The bytes go to the file at the end of the links; every link stays as it was, and no
// temporary file is left in any of the folders.
TEST_P(LinkedTargetTest, LinkStaysALinkAndItsDestinationGetsTheBytes) {
    const LinkCase& c = GetParam();
    TempDir dir;
    for (const char* folder : {"conf", "dotfiles", "middle"})
        fs::create_directory(dir.file(folder));
    const std::string destination = dir.file("dotfiles/settings.reg");
    if (c.destinationExists) {
        writeBytes(destination, "old");
        ::chmod(destination.c_str(), 0640);
    }
    std::vector<std::pair<std::string, std::string>> links;
    for (const auto& [link, text] : c.links) {
        const std::string absolute = text.rfind("@/", 0) == 0 ? dir.file(text.substr(2)) : text;
        fs::create_symlink(absolute, dir.file(link));
        links.emplace_back(dir.file(link), absolute);
    }

    writeFileSafely(links.front().first, "new", FileAccess::Private);

    for (const auto& [link, text] : links) {
        EXPECT_TRUE(fs::is_symlink(link)) << link;
        EXPECT_EQ(fs::read_symlink(link).string(), text);
    }
    EXPECT_EQ(readBytes(destination), "new");
    EXPECT_EQ(modeOf(destination), c.destinationExists ? 0640u : 0600u);
    EXPECT_EQ(entriesIn(dir.file("conf")), 1u);
    EXPECT_EQ(entriesIn(dir.file("dotfiles")), 1u);
    EXPECT_EQ(entriesIn(dir.file("middle")), c.links.size() - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkedTargetTest,
    testing::Values(LinkCase{"Absolute", {{"conf/settings.reg", "@/dotfiles/settings.reg"}}, true},
                    LinkCase{"Relative", {{"conf/settings.reg", "../dotfiles/settings.reg"}}, true},
                    LinkCase{"ChainOfTwo",
                             {{"conf/settings.reg", "../middle/settings.reg"},
                              {"middle/settings.reg", "@/dotfiles/settings.reg"}},
                             true},
                    LinkCase{
                        "Dangling", {{"conf/settings.reg", "../dotfiles/settings.reg"}}, false}),
    caseName<LinkCase>);

// Links that never end in a file fail with the usual message and stay as they were.
TEST(TextFileTest, LinkLoopFails) {
    TempDir dir;
    const std::string a = dir.file("a");
    const std::string b = dir.file("b");
    fs::create_symlink("b", a);
    fs::create_symlink("a", b);
    const std::string self = dir.file("self");
    fs::create_symlink("self", self);
    for (const std::string& path : {a, self}) {
        EXPECT_EQ(errorOf([&] { writeFileSafely(path, "x"); }), "Cannot create file " + path);
        EXPECT_TRUE(fs::is_symlink(path));
    }
    EXPECT_EQ(fs::read_symlink(a), "b");
    EXPECT_EQ(fs::read_symlink(b), "a");
    EXPECT_EQ(entriesIn(dir.path()), 3u);
}

struct ModeCase {
    const char* name;
    FileAccess access;
    int before; // the replaced file's mode, or -1 for a new file
    mode_t umask;
    mode_t after;
};

class FileModeTest : public testing::TestWithParam<ModeCase> {};

// A replaced file keeps its own bits whatever the access asks for; a new one gets the access's.
TEST_P(FileModeTest, ReplacedFileKeepsItsModeNewFileFollowsTheAccess) {
    const ModeCase& c = GetParam();
    const UmaskFor mask(c.umask);
    TempDir dir;
    const std::string path = dir.file("page.htm");
    if (c.before >= 0) {
        writeBytes(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.before)), 0);
    }
    writeFileSafely(path, "new", c.access);
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(modeOf(path), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FileModeTest,
    testing::Values(ModeCase{"Usual0644", FileAccess::Usual, 0644, 077, 0644},
                    ModeCase{"Private0644", FileAccess::Private, 0644, 022, 0644},
                    ModeCase{"Private0640", FileAccess::Private, 0640, 022, 0640},
                    ModeCase{"Usual0755", FileAccess::Usual, 0755, 022, 0755},
                    ModeCase{"PrivateNew", FileAccess::Private, -1, 0, 0600},
                    ModeCase{"UsualNewUmask022", FileAccess::Usual, -1, 022, 0644},
                    ModeCase{"UsualNewUmask027", FileAccess::Usual, -1, 027, 0640}),
    caseName<ModeCase>);

// A replaced file another user owns keeps its owner and group when the superuser writes it.
TEST(TextFileTest, ReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs the superuser";
    TempDir dir;
    const std::string path = dir.file("page.htm");
    writeBytes(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 54321, 54322), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    writeFileSafely(path, "new", FileAccess::Private);
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_EQ(statOf(path).st_uid, 54321u);
    EXPECT_EQ(statOf(path).st_gid, 54322u);
    EXPECT_EQ(modeOf(path), 0666u);
}

struct ReadOnlyCase {
    const char* name;
    mode_t mode;
    bool throughLink;
};

class ReadOnlyTargetTest : public testing::TestWithParam<ReadOnlyCase> {};

// A file the user may not write is left as it is, by the superuser too, in a folder where the
// rename would be allowed; the message names the file as the caller did.
TEST_P(ReadOnlyTargetTest, FailsAndLeavesTheFile) {
    const ReadOnlyCase& c = GetParam();
    TempDir dir;
    const std::string file = dir.file("menu.txt");
    writeBytes(file, "kept");
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
    const struct stat before = statOf(file);
    std::string path = file;
    if (c.throughLink) {
        path = dir.file("link.txt");
        fs::create_symlink("menu.txt", path);
    }
    EXPECT_EQ(errorOf([&] { writeFileSafely(path, "replaced"); }), "Cannot create file " + path);
    EXPECT_EQ(errorOf([&] {
                  SafeFileWriter{path, FileAccess::Private};
              }),
              "Cannot create file " + path);
    EXPECT_EQ(readBytes(file), "kept");
    EXPECT_EQ(modeOf(file), c.mode);
    EXPECT_EQ(statOf(file).st_ino, before.st_ino);
    EXPECT_EQ(entriesIn(dir.path()), c.throughLink ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(ReadOnly, ReadOnlyTargetTest,
                         testing::Values(ReadOnlyCase{"AllRead", 0444, false},
                                         ReadOnlyCase{"OwnerReadOnly", 0400, false},
                                         ReadOnlyCase{"OthersMayWrite", 0466, false},
                                         ReadOnlyCase{"ThroughALink", 0444, true}),
                         caseName<ReadOnlyCase>);

// How a folder is made one where no new file can be made.
enum class Lock {
    Bits,      // mode 0555, which binds the superuser only through the program's own judgement
    Immutable, // the file system's immutable flag, which holds the superuser too
};

// Sets or clears a folder's immutable flag; false where the file system or the user may not.
bool setImmutable(const std::string& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Locks a folder for as long as it lives.
class LockedFolder {
public:
    LockedFolder(std::string folder, Lock lock) : m_folder(std::move(folder)), m_lock(lock) {
        m_locked = lock == Lock::Bits ? ::chmod(m_folder.c_str(), 0555) == 0
                                      : setImmutable(m_folder, true);
    }
    ~LockedFolder() {
        if (m_locked && m_lock == Lock::Immutable)
            setImmutable(m_folder, false);
        ::chmod(m_folder.c_str(), 0755);
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;
    bool locked() const { return m_locked; }

private:
    std::string m_folder;
    Lock m_lock;
    bool m_locked = false;
};

struct InPlaceCase {
    const char* name;
    Lock lock;
    std::string before;
    std::string after;
    bool throughLink; // written through a link from a folder that is not locked
};

class InPlaceTest : public testing::TestWithParam<InPlaceCase> {};

// A file that may be written, in a folder where nothing new can be made, is written over: the
// same file with the new bytes and nothing beyond them, its mode as it was, nothing left beside.
TEST_P(InPlaceTest, WritableFileInLockedFolderIsWrittenInPlace) {
    const InPlaceCase& c = GetParam();
    TempDir dir;
    const std::string folder = dir.file("locked");
    fs::create_directory(folder);
    const std::string file = folder + "/page.htm";
    writeBytes(file, c.before);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    const std::string path = c.throughLink ? dir.file("page.htm") : file;
    if (c.throughLink)
        fs::create_symlink("locked/page.htm", path);
    const ino_t inode = statOf(file).st_ino;
    const LockedFolder lock(folder, c.lock);
    if (!lock.locked())
        GTEST_SKIP() << "the folder cannot be locked here";

    SafeFileWriter writer(path, FileAccess::Private);
    writer.write(c.after.substr(0, c.after.size() / 2));
    writer.write(c.after.substr(c.after.size() / 2));
    EXPECT_EQ(readBytes(file), c.before) << "nothing is written before commit()";
    writer.commit();

    EXPECT_EQ(readBytes(file), c.after);
    EXPECT_EQ(statOf(file).st_ino, inode);
    EXPECT_EQ(modeOf(file), 0644u);
    EXPECT_EQ(entriesIn(folder), 1u);
    EXPECT_EQ(fs::is_symlink(path), c.throughLink);
}

INSTANTIATE_TEST_SUITE_P(
    InPlace, InPlaceTest,
    testing::Values(InPlaceCase{"Shorter", Lock::Bits, "a longer old text\n", "short", false},
                    InPlaceCase{"Longer", Lock::Bits, "x", std::string(100000, 'y'), false},
                    InPlaceCase{"Empty", Lock::Bits, "something", "", false},
                    InPlaceCase{"ThroughALink", Lock::Bits, "old text", "new", true},
                    InPlaceCase{"ImmutableFolder", Lock::Immutable, "old text", "new", false}),
    caseName<InPlaceCase>);

// Without a file to write over, nothing can be done in a locked folder.
TEST(TextFileTest, MissingFileInLockedFolderFails) {
    TempDir dir;
    const std::string path = dir.file("page.htm");
    const LockedFolder lock(dir.path(), Lock::Bits);
    ASSERT_TRUE(lock.locked());
    EXPECT_EQ(errorOf([&] { writeFileSafely(path, "new"); }), "Cannot create file " + path);
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

// A writer dropped before commit() leaves a file it would have written in place as it was.
TEST(TextFileTest, DroppedInPlaceWriterLeavesTheFile) {
    TempDir dir;
    const std::string path = dir.file("page.htm");
    writeBytes(path, "old text");
    const struct stat before = statOf(path);
    const LockedFolder lock(dir.path(), Lock::Bits);
    ASSERT_TRUE(lock.locked());
    {
        SafeFileWriter writer(path);
        writer.write("new");
    }
    EXPECT_EQ(readBytes(path), "old text");
    const struct stat after = statOf(path);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// A write in place that fails (here: the file size limit) reports it with the usual message
// and leaves nothing beside the file.
TEST(TextFileTest, FailedInPlaceWriteIsReported) {
    TempDir dir;
    const std::string path = dir.file("menu.txt");
    writeBytes(path, "previous content");
    const LockedFolder lock(dir.path(), Lock::Bits);
    ASSERT_TRUE(lock.locked());
    const int status = writeMebibyteOverLimit(path);
    EXPECT_EQ(status, 0) << "the failure was not reported with the right message";
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// What stands at the name removed, made in the test's folder: "target" is the name, "kept" a
// file that must survive.
struct RemoveCase {
    const char* name;
    std::function<void(const std::string& folder)> make;
    const char* target;
    bool removed;    // what removeFileIfPresent says
    bool stillThere; // whether something is left at the name
};

class RemoveFileTest : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveFileTest, RemovesFilesAndCountsMissingOnesAsRemoved) {
    const RemoveCase& c = GetParam();
    TempDir dir;
    writeBytes(dir.file("kept"), "kept");
    c.make(dir.path());
    const std::string path = dir.file(c.target);
    EXPECT_EQ(removeFileIfPresent(path), c.removed);
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), c.stillThere);
    EXPECT_EQ(readBytes(dir.file("kept")), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    Remove, RemoveFileTest,
    testing::Values(
        RemoveCase{"File", [](const std::string& d) { writeBytes(d + "/page.htm", "x"); },
                   "page.htm", true, false},
        RemoveCase{"Missing", [](const std::string&) {}, "page.htm", true, false},
        RemoveCase{"UnderAFile", [](const std::string&) {}, "kept/page.htm", true, false},
        RemoveCase{"LinkNotItsDestination",
                   [](const std::string& d) { fs::create_symlink("kept", d + "/page.htm"); },
                   "page.htm", true, false},
        RemoveCase{"Folder", [](const std::string& d) { fs::create_directory(d + "/page.htm"); },
                   "page.htm", false, true}),
    caseName<RemoveCase>);

} // namespace
} // namespace tarvinex
