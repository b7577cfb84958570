/*
 * Tests how programFoldersFor picks the data, help and documents folders from an executable's
 * folder and a variable lookup. The fixture builds app/bin/ and a home under a temporary root and
 * answers lookups from a map, so each test sets HOME and XDG_DATA_HOME itself. A writable build
 * folder keeps everything beside the executable, while a read-only or installed copy writes to a
 * user data folder. The last test checks programDirectory against the running test binary.
 */
#include "io/program_directory.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace tarvinex {
namespace {

namespace fs = std::filesystem;

// A program copy in <tmp>/app/bin/ with a home of its own and a chosen environment.
class ProgramFoldersTest : public ::testing::Test {
protected:
    // The executable folder keeps its trailing slash, since the expected paths below append names
    // to it.
    ProgramFoldersTest() : m_exeDir(m_root.path() + "/app/bin/"), m_home(m_root.path() + "/home") {
        fs::create_directories(m_exeDir);
        fs::create_directories(m_home);
        m_env["HOME"] = m_home;
    }
    // A test may have made the executable folder read-only, and giving the owner full rights back
    // lets its contents be removed later.
    ~ProgramFoldersTest() override { fs::permissions(m_exeDir, fs::perms::owner_all); }

    ProgramFolders folders() {
        // A name missing from the map reads as an empty string, which the cases below treat like
        // an unset variable.
        return programFoldersFor(m_exeDir, [this](const char* name) {
            const auto it = m_env.find(name);
            return it == m_env.end() ? std::string() : it->second;
        });
    }
    void makeExeDirReadOnly() {
        fs::permissions(m_exeDir, fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    }

    test::TempDir m_root;
    std::string m_exeDir;
    std::string m_home;
    std::map<std::string, std::string> m_env;
};

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Keeps the permission bits with the setuid, setgid and sticky bits and drops the file type.
    return st.st_mode & 07777;
}

TEST_F(ProgramFoldersTest, WritableBuildFolderKeepsEverythingBesideTheExecutable) {
    const ProgramFolders f = folders();
    EXPECT_EQ(f.data, m_exeDir);
    EXPECT_EQ(f.help, m_exeDir + "helpfiles/");
    EXPECT_EQ(f.documents, m_exeDir);
    EXPECT_FALSE(fs::exists(m_home + "/.local")) << "no user data folder for a writable copy";
}

// The expectations hold whoever runs the test, so the superuser's freedom to write anyway must not
// count as writable.
TEST_F(ProgramFoldersTest, ReadOnlyFolderIsNotWritableEvenForTheSuperuser) {
    EXPECT_TRUE(folderWritable(m_exeDir));
    makeExeDirReadOnly();
    EXPECT_FALSE(folderWritable(m_exeDir));
    EXPECT_FALSE(folderWritable(m_root.path() + "/missing"));
}

TEST_F(ProgramFoldersTest, ReadOnlyFolderSendsDataToTheUserDataFolder) {
    makeExeDirReadOnly();
    m_env["XDG_DATA_HOME"] = m_root.path() + "/xdg";
    const ProgramFolders f = folders();
    EXPECT_EQ(f.data, m_root.path() + "/xdg/Kelvaro Tarvinex/");
    EXPECT_TRUE(fs::is_directory(f.data));
    // The folder is created private, with mode 0700.
    EXPECT_EQ(modeOf(f.data), 0700u);
    EXPECT_EQ(modeOf(m_root.path() + "/xdg"), 0700u) << "a missing parent is created private too";
    EXPECT_EQ(f.help, m_exeDir + "helpfiles/");
}

TEST_F(ProgramFoldersTest, ExistingDataFolderIsUsedAsItIs) {
    makeExeDirReadOnly();
    const std::string data = m_home + "/.local/share/Kelvaro Tarvinex/";
    fs::create_directories(data);
    // Mode 0750 differs from the 0700 a newly made folder gets, so the checks below show the
    // folder is neither made again nor changed.
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    test::writeBytes(data + "PreAppletHTML.txt", "<p>kept</p>");

    EXPECT_EQ(folders().data, data);
    EXPECT_EQ(modeOf(data), 0750u);
    EXPECT_EQ(test::readBytes(data + "PreAppletHTML.txt"), "<p>kept</p>");
}

TEST_F(ProgramFoldersTest, InstalledCopyFindsItsHelpAndWritesToTheUserDataFolder) {
    // <prefix>/bin is writable here, as for an installation into the user's own folders; an
    // installed copy still keeps its written files out of the folder of executables.
    fs::create_directories(m_exeDir + TARVINEX_INSTALLED_HELP);
    const ProgramFolders f = folders();
    // The help lies one level above bin, in share/tarvinex/helpfiles/.
    EXPECT_EQ(f.help, m_root.path() + "/app/share/tarvinex/helpfiles/")
        << "with the usual install folders bin and share";
    EXPECT_EQ(f.data, m_home + "/.local/share/Kelvaro Tarvinex/");
    EXPECT_TRUE(fs::is_directory(f.data));
    EXPECT_EQ(f.documents, m_home + "/") << "dialogs start at home, not in the hidden folder";
}

TEST_F(ProgramFoldersTest, HelpBesideTheExecutableWhenNoInstalledHelpExists) {
    fs::create_directories(m_exeDir + "helpfiles");
    fs::create_directories(m_root.path() + "/app/share/tarvinex"); // no helpfiles below it
    EXPECT_EQ(folders().help, m_exeDir + "helpfiles/");
}

// XDG_DATA_HOME as set (or not) -> where the data go, below the temporary root.
struct DataHomeCase {
    const char* name;
    const char* xdgDataHome; // nullptr: unset; "@" stands for the temporary root
    const char* expected;    // below the temporary root
};

void PrintTo(const DataHomeCase& c, std::ostream* os) {
    *os << c.name;
}

class DataHomeTest : public ProgramFoldersTest,
                     public ::testing::WithParamInterface<DataHomeCase> {};

// Only the first '@' is replaced by the root, and text without one comes back unchanged.
std::string expand(const std::string& text, const std::string& root) {
    std::string out = text;
    if (const auto at = out.find('@'); at != std::string::npos)
        out.replace(at, 1, root);
    return out;
}

TEST_P(DataHomeTest, ReadOnlyCopy) {
    const DataHomeCase& c = GetParam();
    if (c.xdgDataHome)
        m_env["XDG_DATA_HOME"] = expand(c.xdgDataHome, m_root.path());
    makeExeDirReadOnly();
    const ProgramFolders f = folders();
    EXPECT_EQ(f.data, m_root.path() + c.expected);
    EXPECT_TRUE(fs::is_directory(f.data));
}

// XDG_DATA_HOME counts only as an absolute path. An empty or relative value falls back to HOME
// like an unset one, and a trailing slash is not doubled.
INSTANTIATE_TEST_SUITE_P(
    ProgramFolders, DataHomeTest,
    ::testing::Values(DataHomeCase{"Set", "@/data", "/data/Kelvaro Tarvinex/"},
                      DataHomeCase{"SetWithTrailingSlash", "@/data/", "/data/Kelvaro Tarvinex/"},
                      DataHomeCase{"Empty", "", "/home/.local/share/Kelvaro Tarvinex/"},
                      DataHomeCase{"Unset", nullptr, "/home/.local/share/Kelvaro Tarvinex/"},
                      DataHomeCase{"RelativeIsIgnored", "data",
                                   "/home/.local/share/Kelvaro Tarvinex/"}),
    [](const ::testing::TestParamInfo<DataHomeCase>& info) { return info.param.name; });

// Wherever the test program lies: its folder holds, under the name it was started by, the very
// file that runs.
TEST(ProgramFolders, RunningProgramFindsItsOwnFolder) {
    const std::string exeDir = programDirectory();
    ASSERT_FALSE(exeDir.empty());
    EXPECT_EQ(exeDir.back(), '/');
    // The name the program was started by, as glibc keeps it. It may be a path relative to the
    // current folder.
    const std::string started = program_invocation_name;
    struct stat running {
    }, found{};
    ASSERT_EQ(::stat(started.c_str(), &running), 0) << started;
    // The name after the last slash is joined to the found folder. With no slash, npos + 1 wraps
    // to 0 and the whole name is kept.
    ASSERT_EQ(::stat((exeDir + started.substr(started.find_last_of('/') + 1)).c_str(), &found), 0)
        << exeDir;
    // The same device and inode mean both names lead to the same file, even when one of them
    // reaches it through a link.
    EXPECT_EQ(found.st_dev, running.st_dev);
    EXPECT_EQ(found.st_ino, running.st_ino);
}

} // namespace
} // namespace tarvinex
