/*
 * Tests the settings store, a text file in registry export form: a REGEDIT4 header, bracketed key
 * headers and one quoted name="text" line per value. Values are read and written through
 * SettingsStore, an open SettingsKey with optional batches, or a SettingsWrites collection
 * committed in one rewrite. The cases cover the exact text written, escaping, hand-edited and
 * foreign value types, lines the store did not write, deletion lines, and the last line for a name
 * winning. They also cover write failures from a size limit, file and folder permissions, an
 * unusable path, a symlinked file and two writers at once, and finally the default file location.
 */
#include "io/error.h"
#include "store/settings_store.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

constexpr std::string_view K = kApplicationKey;

// The store's folder does not exist until a test or the store's first operation makes it.
struct StoreTest : testing::Test {
    TempDir dir;
    std::string folder = dir.file("Kelvaro Tarvinex");
    SettingsStore store{folder + "/settings.reg"};

    // A test that made the folder read-only leaves it removable, however it ended.
    ~StoreTest() override { ::chmod(folder.c_str(), 0700); }

    // Makes the folder and writes a store whose only key is the application key, with the given
    // lines under its header.
    void writeStoreFile(const std::string& body) {
        ::mkdir(folder.c_str(), 0700);
        writeBytes(store.filePath(),
                   "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n" + body);
    }
    // Returns the message of the Error that f throws, or "(no error)"; other exception types pass
    // through.
    std::string expectError(auto&& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_F(StoreTest, FreshStoreGivesDefaults) {
    EXPECT_FALSE(store.readBool(K, "RunBefore"));
    EXPECT_EQ(store.readString(K, "MRUTreeFile"), "");
    EXPECT_EQ(store.readInteger(K, "Form1_Left"), 0);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0) << "the folder is made on the first operation";
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(StoreTest, WritesRegistryExportText) {
    store.writeBool(K, "RunBefore", true);
    store.writeInteger(K, "Form1_Left", -5);
    store.writeString(K, "MRUTreeFile", "/home/ann/site/menu.txt");
    // Booleans and integers are both written as quoted texts, true as "1", and new values follow
    // in the order written.
    EXPECT_EQ(readBytes(store.filePath()), "REGEDIT4\n"
                                           "\n"
                                           "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n"
                                           "\"RunBefore\"=\"1\"\n"
                                           "\"Form1_Left\"=\"-5\"\n"
                                           "\"MRUTreeFile\"=\"/home/ann/site/menu.txt\"\n");
    struct stat st {};
    ASSERT_EQ(::stat(store.filePath().c_str(), &st), 0);
    // The file is made readable and writable only by its owner.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    store.writeBool(K, "RunBefore", false);
    EXPECT_FALSE(store.readBool(K, "RunBefore"));
    EXPECT_EQ(store.readInteger(K, "Form1_Left"), -5);
}

TEST_F(StoreTest, TextsRoundTripByteForByte) {
    // Backslashes, quotes, each kind of line end, non-ASCII text and text shaped like more
    // name=value pairs must all read back exactly.
    const std::string texts[] = {
        "",
        "C:\\web\\img\\",
        "say \"hi\"",
        "two\r\nlines\nand\rmore",
        "\\r is not a line end",
        "Ünïcødé ✓",
        "trailing space ",
        "=\"looks\"=\"like\"=\"a value\"",
    };
    int i = 0;
    for (const std::string& t : texts)
        store.writeString(K, "T" + std::to_string(i++), t);
    i = 0;
    for (const std::string& t : texts)
        EXPECT_EQ(store.readString(K, "T" + std::to_string(i++)), t);
    // Line ends inside values are written escaped, so the file holds no carriage return at all.
    EXPECT_EQ(readBytes(store.filePath()).find('\r'), std::string::npos);
}

TEST_F(StoreTest, ReadsHandEditedValues) {
    writeStoreFile("\"A\"=\" 42\"\n\"B\"=\"$10\"\n\"C\"=\"abc\"\n\"D\"=\"2\"\n\"E\"=\"\"\n"
                   "\"F\"=\"yes\"\n\"G\"=\"-1\"\r\n\"g2\"=\"7\"\n");
    // Integer reads skip a leading space, take a $ prefix as hexadecimal ($10 is 16) and give 0
    // for text that is not a number.
    EXPECT_EQ(store.readInteger(K, "A"), 42);
    EXPECT_EQ(store.readInteger(K, "B"), 16);
    EXPECT_EQ(store.readInteger(K, "C"), 0);
    // A boolean read is true for any nonzero number, so "2" and "-1" are true while "yes" and
    // empty text are false.
    EXPECT_TRUE(store.readBool(K, "D"));
    EXPECT_FALSE(store.readBool(K, "E"));
    EXPECT_FALSE(store.readBool(K, "F"));
    EXPECT_TRUE(store.readBool(K, "G"));
    EXPECT_EQ(store.readString(K, "E"), "");
    // The line for G ends in CRLF and still reads as its own line, followed by g2.
    EXPECT_EQ(store.readInteger(K, "G2"), 7) << "value names ignore case";
}

TEST_F(StoreTest, OtherTypesFailToRead) {
    writeStoreFile("\"Form1_Left\"=dword:00000010\n\"X\"=hex:01,02\n"
                   "\"Path\"=hex(2):25,00,48,00\n");
    // A dword or hex value fails text, boolean and integer reads with the same message.
    EXPECT_EQ(expectError([&] { store.readInteger(K, "Form1_Left"); }),
              "Invalid data type for 'Form1_Left'");
    EXPECT_EQ(expectError([&] { store.readBool(K, "X"); }), "Invalid data type for 'X'");
    EXPECT_EQ(expectError([&] { store.readString(K, "X"); }), "Invalid data type for 'X'");
    // Four stored bytes give a three-byte text here; the final zero byte is not part of the
    // result.
    EXPECT_EQ(store.readString(K, "Path"), std::string("%\0H", 3))
        << "an expandable text comes back as stored";
}

TEST_F(StoreTest, KeepsWhatItDidNotWrite) {
    ::mkdir(folder.c_str(), 0700);
    const std::string original = "REGEDIT4\n"
                                 "; a comment\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
                                 "\"BgColor\"=\"000000\"\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n"
                                 "\"Form1_Left\"=dword:00000010\n"
                                 "\"Blob\"=hex:01,02,\\\n"
                                 "  03,04\n"
                                 "\"bgcolor\"=\"111111\"\n"
                                 "\n"
                                 "[HKEY_CURRENT_USER\\SOFTWARE\\Third]\n"
                                 "\"Z\"=\"1\"\n";
    writeBytes(store.filePath(), original);
    // BgColor in the other key is untouched, while bgcolor in the application key is rewritten in
    // the written spelling. The comment, the other keys, the dword and the continued hex value are
    // kept byte for byte, and the new value follows the key's last line.
    store.writeString(K, "BgColor", "FFCC99");
    store.writeString(K, "New", "x");
    EXPECT_EQ(readBytes(store.filePath()), "REGEDIT4\n"
                                           "; a comment\n"
                                           "\n"
                                           "[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n"
                                           "\"BgColor\"=\"000000\"\n"
                                           "\n"
                                           "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n"
                                           "\"Form1_Left\"=dword:00000010\n"
                                           "\"Blob\"=hex:01,02,\\\n"
                                           "  03,04\n"
                                           "\"BgColor\"=\"FFCC99\"\n"
                                           "\"New\"=\"x\"\n"
                                           "\n"
                                           "[HKEY_CURRENT_USER\\SOFTWARE\\Third]\n"
                                           "\"Z\"=\"1\"\n");
    // Another key is read by its own name.
    EXPECT_EQ(store.readString("Other", "BgColor"), "000000");
}

// Many values in one batch: each is found by its name (without regard to case), a repeated name
// rewrites its line, the new ones follow the key's last line in the order written.
TEST_F(StoreTest, ManyValuesInOneBatch) {
    writeStoreFile(
        "\"Old\"=\"1\"\n\"old\"=\"2\"\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Next]\n\"V7\"=\"x\"\n");
    SettingsWrites writes;
    // Twenty thousand new names, one of which, V7, is written again later as v7.
    for (int i = 0; i < 20000; ++i)
        writes.writeString("V" + std::to_string(i), "text " + std::to_string(i));
    // v7 replaces the V7 entry written earlier in the same batch, and OLD replaces the later of
    // the two existing lines for that name.
    writes.writeString("v7", "again");
    writes.writeString("OLD", "3");
    writes.commit(store, K);

    // The first Old line stays; only the last line for the name is rewritten, taking the new
    // spelling.
    std::string expected = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n"
                           "\"Old\"=\"1\"\n\"OLD\"=\"3\"\n";
    for (int i = 0; i < 20000; ++i) {
        expected += i == 7 ? std::string("\"v7\"=\"again\"\n")
                           : "\"V" + std::to_string(i) + "\"=\"text " + std::to_string(i) + "\"\n";
    }
    // V7 in the Next key is a different value and keeps its text.
    expected += "\n[HKEY_CURRENT_USER\\SOFTWARE\\Next]\n\"V7\"=\"x\"\n";
    EXPECT_EQ(readBytes(store.filePath()), expected);

    {
        const SettingsKey key(store, K);
        EXPECT_EQ(key.readString("old"), "3") << "the last of two lines of one name";
        EXPECT_EQ(key.readString("V7"), "again");
        EXPECT_EQ(key.readString("V19999"), "text 19999");
    }
    EXPECT_EQ(store.readString("Next", "v7"), "x");
}

// A value of another type cut short after a backslash, last in the key: the value written after
// it is a line of its own, not the cut value's next line, and reads back.
TEST_F(StoreTest, ValueAfterACutContinuationReadsBack) {
    // The file ends right after the continuation backslash, so no next line can be joined to it.
    writeStoreFile("\"Blob\"=hex:01,02,\\\n");
    store.writeString(K, "MRUTreeFile", "/site/menu.txt");
    EXPECT_EQ(store.readString(K, "MRUTreeFile"), "/site/menu.txt");
    // Here a quoted name line follows the backslash and starts a value of its own instead of
    // continuing the hex one.
    writeStoreFile("\"Blob\"=hex:01,\\\n\"Path\"=\"C:\\\\x\"\n");
    EXPECT_EQ(store.readString(K, "Path"), "C:\\x");
    EXPECT_EQ(expectError([&] { store.readString(K, "Blob"); }), "Invalid data type for 'Blob'");
}

// A write that fails (here: the file size limit) reports it and leaves the previous store.
TEST_F(StoreTest, FailedWriteKeepsPreviousStore) {
    store.writeString(K, "Keep", "me");
    const std::string before = readBytes(store.filePath());
    // A 1024-byte limit cannot hold a 100000-byte value, so the rewrite fails; the status is 0
    // only for the expected message.
    const int status = test::runWithFileSizeLimit(1024, [&] {
        try {
            store.writeString(K, "Big", std::string(100000, 'x'));
        } catch (const Error& e) {
            return std::string(e.what()) == "Failed to set data for 'Big'" ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(store.filePath()), before);
}

TEST_F(StoreTest, UnwritableLocationFails) {
    writeBytes(dir.file("plain-file"), "");
    // The store's folder would have to be made under a regular file, which cannot be done.
    const SettingsStore blocked(dir.file("plain-file") + "/sub/settings.reg");
    EXPECT_EQ(expectError([&] { blocked.writeBool(K, "RunBefore", true); }),
              "Failed to set data for 'RunBefore'");
    // Reads from a store that cannot exist give defaults, not an error.
    EXPECT_FALSE(blocked.readBool(K, "RunBefore"));
}

// A store file kept with the user's other dotfiles and linked into the config folder stays a
// link; the value goes to the file it points to, which keeps its permissions.
TEST_F(StoreTest, LinkedStoreFileStaysALink) {
    ::mkdir(folder.c_str(), 0700);
    const std::string dotfiles = dir.file("dotfiles");
    ::mkdir(dotfiles.c_str(), 0755);
    const std::string destination = dotfiles + "/settings.reg";
    writeBytes(destination, "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n\"A\"=\"1\"\n");
    ::chmod(destination.c_str(), 0644);
    // A relative link, so the value must reach the file the link resolves to from the config
    // folder.
    ASSERT_EQ(::symlink("../dotfiles/settings.reg", store.filePath().c_str()), 0);

    store.writeString(K, "MRUTreeFile", "/home/ann/site/menu.txt");

    struct stat st {};
    ASSERT_EQ(::lstat(store.filePath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    const std::string bytes = readBytes(destination);
    EXPECT_NE(bytes.find("\"MRUTreeFile\"=\"/home/ann/site/menu.txt\"\n"), std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("\"A\"=\"1\"\n"), std::string::npos) << "other keys are kept";
    ASSERT_EQ(::stat(destination.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(store.readString(K, "MRUTreeFile"), "/home/ann/site/menu.txt");
}

// Two copies of the program writing at once lose none of each other's values.
TEST_F(StoreTest, ConcurrentWritersLoseNothing) {
    // Each child writes 120 values under its own prefix, one write at a time, so the two processes
    // rewrite the same file many times over.
    constexpr int kValues = 120;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_NE(children[c], -1);
        if (children[c] == 0) {
            int failures = 0;
            for (int i = 0; i < kValues; ++i) {
                try {
                    store.writeInteger(K, "P" + std::to_string(c) + "_" + std::to_string(i), i);
                } catch (const Error&) {
                    ++failures;
                }
            }
            // _exit skips atexit handlers and static destructors, which belong to the parent test
            // process.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsKey key(store, K);
    int found = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kValues; ++i)
            found += key.readText("P" + std::to_string(c) + "_" + std::to_string(i)) ==
                     std::optional<std::string>(std::to_string(i));
    EXPECT_EQ(found, 2 * kValues);
}

// Lines of the key -> what the reads give. The last line for a name wins, whatever it holds; a
// deletion line ("A"=-, as a registry export writes one) leaves the value missing, so the reads
// give their defaults.
struct ReadCase {
    const char* name;
    const char* lines;
    std::optional<std::string> text; // nothing: the value is missing
    bool boolean;
    int integer;
    const char* error; // the message every read fails with, or nullptr

    // Lets test output show the case's name instead of its raw bytes.
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class StoreReadTest : public StoreTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(StoreReadTest, LastLineForANameWins) {
    const ReadCase& c = GetParam();
    writeStoreFile(c.lines);
    // A failing case must fail every read with the same message.
    if (c.error) {
        EXPECT_EQ(expectError([&] { store.readString(K, "A"); }), c.error);
        EXPECT_EQ(expectError([&] { store.readBool(K, "A"); }), c.error);
        EXPECT_EQ(expectError([&] { store.readInteger(K, "A"); }), c.error);
        return;
    }
    // readText tells a missing value from an empty one; readString gives empty text for both.
    EXPECT_EQ(SettingsKey(store, K).readText("A"), c.text);
    EXPECT_EQ(store.readString(K, "A"), c.text.value_or(""));
    EXPECT_EQ(store.readBool(K, "A"), c.boolean);
    EXPECT_EQ(store.readInteger(K, "A"), c.integer);
}

// A deletion after a dword line leaves the value missing rather than a type error, and a dword
// line after a text hides the text and makes every read fail.
INSTANTIATE_TEST_SUITE_P(
    Lines, StoreReadTest,
    testing::Values(
        ReadCase{"Value", "\"A\"=\"5\"\n", "5", true, 5, nullptr},
        ReadCase{"EmptyText", "\"A\"=\"\"\n", "", false, 0, nullptr},
        ReadCase{"NoLine", "\"B\"=\"5\"\n", std::nullopt, false, 0, nullptr},
        ReadCase{"DeletionAlone", "\"A\"=-\n", std::nullopt, false, 0, nullptr},
        ReadCase{"DeletionAfterValue", "\"A\"=\"5\"\n\"A\"=-\n", std::nullopt, false, 0, nullptr},
        ReadCase{"DeletionInOtherCase", "\"A\"=\"5\"\n\"a\"=-\n", std::nullopt, false, 0, nullptr},
        ReadCase{"ValueAfterDeletion", "\"A\"=-\n\"A\"=\"7\"\n", "7", true, 7, nullptr},
        ReadCase{"LaterValue", "\"A\"=\"5\"\n\"a\"=\"0\"\n", "0", false, 0, nullptr},
        ReadCase{"DeletionInAnotherKey",
                 "\"A\"=\"5\"\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Other]\n\"A\"=-\n", "5", true, 5,
                 nullptr},
        ReadCase{"DeletionOfAnotherType", "\"A\"=dword:00000001\n\"A\"=-\n", std::nullopt, false, 0,
                 nullptr},
        ReadCase{"ValueAfterAnotherType", "\"A\"=hex:01\n\"A\"=\"-3\"\n", "-3", true, -3, nullptr},
        ReadCase{"AnotherTypeAfterValue", "\"A\"=\"5\"\n\"A\"=dword:00000005\n", std::nullopt,
                 false, 0, "Invalid data type for 'A'"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A write after a deletion line replaces that line, so the value written is the one read back;
// a write of another value leaves the deleted one missing.
TEST_F(StoreTest, WritesAfterADeletionLine) {
    writeStoreFile("\"A\"=\"5\"\n\"A\"=-\n");
    // Writing another name appends a line and leaves A deleted.
    store.writeString(K, "B", "x");
    EXPECT_EQ(SettingsKey(store, K).readText("A"), std::nullopt);
    // Writing A replaces its deletion line, the last line for A; the earlier "5" line stays but is
    // hidden.
    store.writeInteger(K, "A", 9);
    EXPECT_EQ(store.readInteger(K, "A"), 9);
    EXPECT_EQ(readBytes(store.filePath()), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro "
                                           "Tarvinex]\n\"A\"=\"5\"\n\"A\"=\"9\"\n\"B\"=\"x\"\n");
}

// The exact file writeStoreFile makes from the single Keep line, used to check that failed writes
// left it unchanged.
const std::string kKept = "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n"
                          "\"Keep\"=\"me\"\n";

// A store file the user may not write (by its permission bits, which hold for the superuser too)
// is not replaced: writes fail with the program's message and leave every byte, reads go on.
TEST_F(StoreTest, ReadOnlyStoreFile) {
    writeStoreFile("\"Keep\"=\"me\"\n");
    // 0400 lets the owner read the file but not write it.
    ASSERT_EQ(::chmod(store.filePath().c_str(), 0400), 0);
    EXPECT_EQ(expectError([&] { store.writeString(K, "New", "x"); }),
              "Failed to set data for 'New'");
    // Rewriting an existing value fails just as adding a new one does.
    EXPECT_EQ(expectError([&] { store.writeBool(K, "Keep", false); }),
              "Failed to set data for 'Keep'");
    EXPECT_EQ(readBytes(store.filePath()), kKept);
    EXPECT_EQ(store.readString(K, "Keep"), "me");
    EXPECT_FALSE(store.readBool(K, "New"));
}

// In a folder where no file may be made (again by its bits), a missing store cannot be made:
// the write fails with the program's message and leaves no store and no temporary file. An
// existing store the user may write is rewritten in place, as every such file is; a read-only one
// fails as anywhere.
TEST_F(StoreTest, ReadOnlyFolder) {
    ::mkdir(folder.c_str(), 0700);
    // The lock file is made while the folder is still writable; with mode 0500 no new entry can be
    // made in it.
    const std::string lock = store.filePath() + ".lock";
    writeBytes(lock, "");
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    EXPECT_EQ(expectError([&] { store.writeString(K, "New", "x"); }),
              "Failed to set data for 'New'");
    EXPECT_FALSE(store.readBool(K, "New"));
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files.push_back(entry.path().string());
    EXPECT_EQ(files, std::vector<std::string>{lock}) << "nothing but the lock file";

    writeStoreFile("\"Keep\"=\"me\"\n");
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    // The store file already exists and may be written, so the write succeeds despite the folder's
    // mode.
    store.writeString(K, "New", "x");
    EXPECT_EQ(readBytes(store.filePath()), kKept + "\"New\"=\"x\"\n");

    ASSERT_EQ(::chmod(store.filePath().c_str(), 0400), 0);
    EXPECT_EQ(expectError([&] { store.writeString(K, "Other", "y"); }),
              "Failed to set data for 'Other'");
    EXPECT_EQ(readBytes(store.filePath()), kKept + "\"New\"=\"x\"\n");
    EXPECT_EQ(store.readString(K, "New"), "x");
}

// After a write that failed, the next one that succeeds writes only its own value over what the
// file held: nothing of the failed write comes along, whichever way the values were written.
struct FailedWriteCase {
    const char* name;
    // Writes "Lost"="1" and must fail; then, with the store writable again, writes "Next"="2".
    void (*writeTwice)(const SettingsStore& store, const std::function<void()>& allowWrites);

    friend void PrintTo(const FailedWriteCase& c, std::ostream* os) { *os << c.name; }
};

class FailedWriteTest : public StoreTest, public testing::WithParamInterface<FailedWriteCase> {};

TEST_P(FailedWriteTest, LeavesNothingForTheNextWrite) {
    writeStoreFile("\"Keep\"=\"me\"\n");
    // The read-only file makes the first write fail; allowWrites checks the file is unchanged and
    // then makes it writable.
    ASSERT_EQ(::chmod(store.filePath().c_str(), 0400), 0);
    const auto allowWrites = [&] {
        EXPECT_EQ(readBytes(store.filePath()), kKept) << "the failed write changed the file";
        ASSERT_EQ(::chmod(store.filePath().c_str(), 0600), 0);
    };
    GetParam().writeTwice(store, allowWrites);
    // Only Next is added: Lost must not come back, whether it was pending in an open key, a batch
    // or a SettingsWrites.
    EXPECT_EQ(readBytes(store.filePath()), kKept + "\"Next\"=\"2\"\n");
}

// Any Error counts; the message is not checked.
void expectFailure(const std::function<void()>& write) {
    EXPECT_THROW(write(), Error);
}

// Four entry points: a store call, a write through an open key, a batch committed with
// commitBatch, and a SettingsWrites reused after its failed commit.
INSTANTIATE_TEST_SUITE_P(
    EntryPoints, FailedWriteTest,
    testing::Values(
        FailedWriteCase{"Store",
                        [](const SettingsStore& store, const std::function<void()>& allowWrites) {
                            expectFailure([&] { store.writeString(K, "Lost", "1"); });
                            allowWrites();
                            store.writeString(K, "Next", "2");
                        }},
        FailedWriteCase{"OpenKey",
                        [](const SettingsStore& store, const std::function<void()>& allowWrites) {
                            SettingsKey key(store, K);
                            expectFailure([&] { key.writeString("Lost", "1"); });
                            allowWrites();
                            key.writeString("Next", "2");
                        }},
        FailedWriteCase{"Batch",
                        [](const SettingsStore& store, const std::function<void()>& allowWrites) {
                            SettingsKey key(store, K);
                            key.beginBatch();
                            key.writeString("Lost", "1");
                            expectFailure([&] { key.commitBatch(); });
                            allowWrites();
                            key.writeString("Next", "2");
                        }},
        FailedWriteCase{"GatheredWrites",
                        [](const SettingsStore& store, const std::function<void()>& allowWrites) {
                            SettingsWrites writes;
                            writes.writeString("Lost", "1");
                            expectFailure([&] { writes.commit(store, K); });
                            allowWrites();
                            // The same SettingsWrites gets the next value after its failed commit,
                            // so nothing of Lost may stay pending in it.
                            writes.writeString("Next", "2");
                            writes.commit(store, K);
                        }}),
    [](const testing::TestParamInfo<FailedWriteCase>& info) {
        return std::string(info.param.name);
    });

TEST(StoreLocationTest, FollowsXdgConfigHome) {
    // The environment is saved and restored at the end, since setenv changes it for every later
    // test in the process.
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_EQ(SettingsStore::defaultFilePath(), "/x/config/Kelvaro Tarvinex/settings.reg");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    ::setenv("HOME", "/home/ann", 1);
    // An empty XDG_CONFIG_HOME counts as unset, and the path falls back to .config under HOME.
    EXPECT_EQ(SettingsStore::defaultFilePath(), "/home/ann/.config/Kelvaro Tarvinex/settings.reg");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(SettingsStore::defaultFilePath(), "/home/ann/.config/Kelvaro Tarvinex/settings.reg");
    // Restores each variable, unsetting HOME if it was not set before.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

} // namespace
} // namespace tarvinex
