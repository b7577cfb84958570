// Saves that survive a crash: the real tarvinex-cli, killed with SIGKILL while it writes a large
// generated page or saves the settings with the three fragment files, and two copies saving at
// once.
//
// What a kill may leave: every file is the one before or the one being written, byte for byte.
// The settings store is rewritten once per value (each rewrite atomic, under the store's lock), so
// a save cut short leaves the values saved so far: a save is a sequence (the values in save
// order, then "PreAppletHTML.txt", "PostAppletHTML.txt", "AppletParamsHTML.txt") and what is on
// disk is always a prefix of it done, the rest as before. A save made as one store rewrite is the
// case of a prefix of none or all of the values. The store always parses, and keeps lines it did
// not write. A killed save may leave a hidden temporary beside its file (".NAME.tmp-XXXXXX"),
// which no reader opens; a save that ends leaves none.
//
// The kills follow the program's own steps, never a clock: the test watches the folders (inotify)
// and kills when a temporary file appears, which every write of the safe writer makes first (an
// unnamed file, "#<inode>" to inotify, named ".NAME.tmp-XXXXXX" just before its rename; or that
// named file from the start where the system has no unnamed files). Some rounds hold the program
// where it cannot end on its own, so that the kill is certain on any machine: a page generated
// from a tree that comes through a pipe, cut at a random byte, and a save waiting for the store's
// lock, which the test holds.
//
// The random choices come from one seed, printed at the start of each test; TARVINEX_CRASH_SEED
// repeats a run's choices. TARVINEX_CRASH_ROUNDS scales the rounds (default 1; 0.5 under
// AddressSanitizer).
#include "io/error.h"
#include "io/text_file.h"
#include "store/settings_store.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvinex {
namespace {

using test::BackgroundProcess;
using test::TempDir;
using test::writeBytes;

std::string readBytes(const std::string& path) {
    return readWholeFile(path);
}

int rounds(int normal) {
    double scale = 1.0;
#if defined(__SANITIZE_ADDRESS__)
    scale = 0.5;
#endif
    if (const char* text = std::getenv("TARVINEX_CRASH_ROUNDS"); text && *text)
        scale = std::atof(text);
    return std::max(2, static_cast<int>(normal * scale));
}

std::uint32_t crashSeed() {
    static const std::uint32_t seed = [] {
        if (const char* text = std::getenv("TARVINEX_CRASH_SEED"); text && *text)
            return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
        return static_cast<std::uint32_t>(std::random_device{}());
    }();
    return seed;
}

// A file event in a watched folder.
struct FileEvent {
    std::uint32_t mask;
    std::string name;
};

// A temporary file of the safe writer appearing: an unnamed one opened, or a hidden named one
// made (".NAME.tmp-XXXXXX").
bool temporaryAppears(const FileEvent& e) {
    return ((e.mask & IN_OPEN) && e.name.rfind('#', 0) == 0) ||
           ((e.mask & IN_CREATE) && e.name.rfind('.', 0) == 0 &&
            e.name.find(".tmp-") != std::string::npos);
}

// Files opened, made and renamed into some folders, as inotify reports them.
class FolderWatch {
public:
    explicit FolderWatch(const std::vector<std::string>& folders)
        : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        EXPECT_GE(m_fd, 0);
        for (const std::string& folder : folders)
            EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_CREATE | IN_MOVED_TO),
                      0)
                << folder;
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits for an event that `wanted` accepts, passing over the others. False when the program
    // has ended and no such event came from it.
    bool waitFor(const BackgroundProcess& program,
                 const std::function<bool(const FileEvent&)>& wanted) {
        if (program.endDescriptor() < 0) {
            ADD_FAILURE() << "the system cannot tell when the program ends (pidfd_open)";
            return false;
        }
        for (;;) {
            while (!m_pending.empty()) {
                const FileEvent e = std::move(m_pending.front());
                m_pending.pop_front();
                if (wanted(e))
                    return true;
            }
            pollfd fds[] = {{m_fd, POLLIN, 0}, {program.endDescriptor(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return false;
            readEvents();
            if (m_pending.empty() && (fds[1].revents & POLLIN))
                return false;
        }
    }

    // Waits for the `count`-th temporary file to appear, counting from the last wait.
    bool waitForTemporary(const BackgroundProcess& program, int count) {
        for (int i = 0; i < count; ++i) {
            if (!waitFor(program, temporaryAppears))
                return false;
        }
        return true;
    }

private:
    void readEvents() {
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                m_pending.push_back({e->mask, e->len ? std::string(e->name) : std::string()});
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

    int m_fd;
    std::deque<FileEvent> m_pending;
};

// The fragment files in their save order.
const std::vector<std::string> kFragments = {"PreAppletHTML.txt", "PostAppletHTML.txt",
                                             "AppletParamsHTML.txt"};
const std::string kForeign = "; kept by every save\n"
                             "[HKEY_CURRENT_USER\\SOFTWARE\\Other Program]\n"
                             "\"BgColor\"=\"not ours\"\n\n";

// What the save writes: value texts by name, and the fragment files' bytes.
struct Saved {
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> fragments;
    bool operator==(const Saved&) const = default;
};

// The command line installed in a folder of its own (the fragment files live beside it) with a
// settings store of its own.
struct SaveCrashTest : testing::Test {
    TempDir dir;
    std::string bin = dir.file("bin");
    std::string program = dir.file("bin/tarvinex-cli");
    std::string configFolder = dir.file("config/Kelvaro Tarvinex");
    std::string storePath = configFolder + "/settings.reg";
    test::Environment env{{"XDG_CONFIG_HOME", dir.file("config")}};
    std::mt19937 rng{crashSeed()};
    testing::ScopedTrace seedTrace{__FILE__, __LINE__,
                                   "TARVINEX_CRASH_SEED=" + std::to_string(crashSeed())};

    SaveCrashTest() {
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(configFolder);
        std::filesystem::copy_file(TARVINEX_CLI_PATH, program);
        RecordProperty("seed", std::to_string(crashSeed()));
        std::cout << "[          ] seed " << crashSeed() << " (TARVINEX_CRASH_SEED repeats it)\n";
    }

    int randomBelow(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void runToEnd(const std::vector<std::string>& args) {
        BackgroundProcess p(program, args, env);
        EXPECT_EQ(p.wait(), 0);
    }

    // Runs to the end while watching the folders; how many temporary files appeared.
    int temporariesOfARun(const std::vector<std::string>& args,
                          const std::vector<std::string>& folders) {
        FolderWatch watch(folders);
        BackgroundProcess p(program, args, env);
        int count = 0;
        while (watch.waitForTemporary(p, 1))
            ++count;
        EXPECT_EQ(p.wait(), 0);
        return count;
    }

    // Starts the program and kills it when the `at`-th temporary file appears in the folders.
    // True when the kill ended it, false when the program ended first.
    bool killAtTemporary(const std::vector<std::string>& args,
                         const std::vector<std::string>& folders, int at) {
        FolderWatch watch(folders);
        BackgroundProcess p(program, args, env);
        watch.waitForTemporary(p, at);
        p.kill();
        return p.wait() == -1;
    }

    // Generates the page of big.txt (or of `tree`) into out with the given background colour, so
    // that two colours give two pages that differ.
    std::vector<std::string> generateArgs(const std::string& out, const std::string& colour,
                                          const std::string& tree = {}) {
        return {
            "generate", "--defaults",        "--tree", tree.empty() ? dir.file("big.txt") : tree,
            "--set",    "BgColor=" + colour, "-o",     out};
    }

    // Names of the store's values, in the order they stand in the file.
    std::vector<std::string> valueNames() {
        std::vector<std::string> names;
        const std::string text = readBytes(storePath);
        std::size_t pos = text.find("[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]");
        while (pos != std::string::npos && (pos = text.find("\n\"", pos)) != std::string::npos) {
            pos += 2;
            names.push_back(text.substr(pos, text.find('"', pos) - pos));
        }
        return names;
    }

    // Reads every value through the store (which must parse) and the fragment files.
    Saved current(const std::vector<std::string>& names) {
        Saved s;
        SettingsKey key(SettingsStore(storePath), kApplicationKey);
        for (const std::string& name : names) {
            const std::optional<std::string> text = key.readText(name);
            EXPECT_TRUE(text.has_value()) << name << " is missing";
            s.values[name] = text.value_or("(missing)");
        }
        for (const std::string& f : kFragments)
            s.fragments[f] = readBytes(bin + "/" + f);
        return s;
    }

    // Files in a folder other than the expected ones must be hidden temporaries of those.
    int leftovers(const std::string& folder, const std::set<std::string>& expected) {
        int count = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (expected.count(name))
                continue;
            bool temporary = false;
            for (const std::string& base : expected)
                temporary = temporary || name.rfind("." + base + ".tmp-", 0) == 0;
            EXPECT_TRUE(temporary) << "unexpected file " << name;
            ++count;
        }
        return count;
    }

    int settingsLeftovers() {
        std::set<std::string> binFiles(kFragments.begin(), kFragments.end());
        binFiles.insert("tarvinex-cli");
        return leftovers(bin, binFiles) +
               leftovers(configFolder, {"settings.reg", "settings.reg.lock"});
    }
};

// The store's lock, held by the test.
class StoreLock {
public:
    explicit StoreLock(const std::string& storePath)
        : m_fd(::open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_GE(m_fd, 0);
        EXPECT_EQ(::flock(m_fd, LOCK_EX), 0);
    }
    ~StoreLock() { release(); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    void release() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

bool opensTheLock(const FileEvent& e) {
    return (e.mask & IN_OPEN) && e.name == "settings.reg.lock";
}

// A pipe by name, held open for reading and writing so that opening it never waits, and fed
// without waiting on a reader that has ended.
class TreePipe {
public:
    explicit TreePipe(const std::string& path) : m_path(path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        m_fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_fd, 0);
    }
    ~TreePipe() {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    TreePipe(const TreePipe&) = delete;
    TreePipe& operator=(const TreePipe&) = delete;

    // Writes the bytes as the program reads them; false when it ended first.
    bool feed(std::string_view bytes, const BackgroundProcess& reader) {
        while (!bytes.empty()) {
            pollfd fds[] = {{m_fd, POLLOUT, 0}, {reader.endDescriptor(), POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return false;
            if (fds[1].revents & POLLIN)
                return false;
            const ssize_t n =
                ::write(m_fd, bytes.data(), std::min<std::size_t>(bytes.size(), 65536));
            if (n > 0)
                bytes.remove_prefix(static_cast<std::size_t>(n));
            else if (errno != EAGAIN && errno != EINTR)
                return false;
        }
        return true;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

std::string bigTree(std::size_t nodes) {
    std::string out;
    int level = 0;
    for (std::size_t i = 0; i < nodes; ++i) {
        level = i == 0 ? 0 : static_cast<int>((i * 7919) % static_cast<std::size_t>(level + 2));
        out.append(static_cast<std::size_t>(level), '\t');
        out += "Item" + std::to_string(i) + "[Punkt],page" + std::to_string(i % 97) + ".htm\r\n";
    }
    return out;
}

std::string fragment(const std::string& tag) {
    std::string out;
    for (int i = 0; i < 2000; ++i)
        out += "<!-- " + tag + " line " + std::to_string(i) + " -->\r\n";
    return out;
}

// The arguments of a save of version `tag` ("A" or "B"), its fragment files made on the way.
std::vector<std::string> saveArgs(const TempDir& dir, const std::string& tag) {
    const std::string colour = tag == "A" ? "AAAAAA" : "BBBBBB";
    std::vector<std::string> args = {
        "save-settings", "--defaults",
        "--set",         "BgColor=" + colour,
        "--set",         "FontName=Font " + tag,
        "--set",         "WidthUpDown=" + std::string(tag == "A" ? "123" : "456"),
        "--set",         std::string(tag == "A" ? "AlignLeft" : "AlignRight") + "=1",
        "--set",         "MRUTreeFile=/site/" + tag + ".txt"};
    for (const char* kind : {"pre", "params", "post"}) {
        const std::string path = dir.file(std::string(kind) + tag + ".htm");
        writeBytes(path, fragment(std::string(kind) + " " + tag));
        args.insert(args.end(), {std::string("--") + kind, path});
    }
    return args;
}

// Every value and file is the one before or the target, and the done ones form a prefix of the
// save order (values in file order, then the fragment files).
void expectPrefixOfSave(const Saved& now, const Saved& before, const Saved& target,
                        const std::vector<std::string>& names) {
    bool stillDoing = true; // nothing found yet that is still as before
    const auto step = [&](const std::string& what, const std::string& value, const std::string& old,
                          const std::string& wanted) {
        EXPECT_TRUE(value == old || value == wanted) << what << " is neither old nor new";
        if (old == wanted)
            return;
        if (value == wanted)
            EXPECT_TRUE(stillDoing) << what << " was saved after an earlier step was not";
        else
            stillDoing = false;
    };
    for (const std::string& name : names)
        step(name, now.values.at(name), before.values.at(name), target.values.at(name));
    for (const std::string& f : kFragments)
        step(f, now.fragments.at(f), before.fragments.at(f), target.fragments.at(f));
}

// Half the rounds read the tree through a pipe that the test feeds up to a random byte: the
// program has made its page's temporary file and begun to read the tree (it opens the pipe after
// the file), cannot end before the rest comes, and is killed there; the old page stays, whole.
// The other half kill when the last temporary file of a whole generation appears, just before it
// replaces the page: the old page or the new one.
TEST_F(SaveCrashTest, KilledGenerationLeavesTheOldPageOrTheNew) {
    const std::string tree = bigTree(120000);
    writeBytes(dir.file("big.txt"), tree);
    const std::string out = dir.file("page.htm");
    runToEnd(generateArgs(out, "AAAAAA"));
    const std::string pageA = readBytes(out);
    const int temporaries = temporariesOfARun(generateArgs(out, "BBBBBB"), {dir.path()});
    const std::string pageB = readBytes(out);
    ASSERT_NE(pageA, pageB);
    ASSERT_GT(temporaries, 0) << "no temporary file seen in a whole generation";

    const std::string pipe = dir.file("tree.pipe");
    const std::set<std::string> files = {"big.txt", "page.htm", "bin", "config"};
    int cutKills = 0, commitKills = 0, replaced = 0, leftBehind = 0;
    const int n = rounds(16);
    for (int round = 0; round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string colour = round % 2 == 0 ? "AAAAAA" : "BBBBBB";
        const std::string before = readBytes(out);
        if (round % 4 < 2) {
            const std::size_t cut = std::uniform_int_distribution<std::size_t>(0, tree.size())(rng);
            SCOPED_TRACE("cut at byte " + std::to_string(cut));
            TreePipe feed(pipe);
            FolderWatch watch({dir.path()});
            BackgroundProcess p(program, generateArgs(out, colour, pipe), env);
            ASSERT_TRUE(watch.waitFor(p, [](const FileEvent& e) {
                return (e.mask & IN_OPEN) && e.name == "tree.pipe";
            })) << "the program ended before it read the tree";
            ASSERT_TRUE(feed.feed(std::string_view(tree).substr(0, cut), p))
                << "the program ended before the tree did";
            p.kill();
            const bool killed = p.wait() == -1;
            EXPECT_TRUE(killed) << "the program ended without the rest of its tree";
            cutKills += killed;
            EXPECT_EQ(readBytes(out), before);
        } else {
            commitKills += killAtTemporary(generateArgs(out, colour), {dir.path()}, temporaries);
            const std::string after = readBytes(out);
            ASSERT_TRUE(after == before || after == (colour == "AAAAAA" ? pageA : pageB));
            replaced += after != before;
        }
        leftBehind += leftovers(dir.path(), files);
    }
    EXPECT_GT(cutKills, 0);
    std::cout << "[          ] " << cutKills << " kills while the tree came in, " << commitKills
              << " kills at the last temporary file of " << n - cutKills << ", " << replaced
              << " pages replaced, " << leftBehind << " temporaries seen\n";
}

// A third of the rounds start while the test holds the store's lock: the program opens the lock
// file, waits, and is killed there (nothing saved). The others kill when a temporary file appears,
// the first to the last of those a whole save makes (the store's, then the fragment files').
TEST_F(SaveCrashTest, KilledSaveLeavesAPrefixOfTheSave) {
    writeBytes(storePath, kForeign);
    const auto argsA = saveArgs(dir, "A");
    const auto argsB = saveArgs(dir, "B");
    runToEnd(argsA);
    const std::vector<std::string> names = valueNames();
    ASSERT_GT(names.size(), 50u);
    const Saved savedA = current(names);
    const int temporaries = temporariesOfARun(argsB, {configFolder, bin});
    const Saved savedB = current(names);
    ASSERT_NE(savedA, savedB);
    ASSERT_GE(temporaries, 4) << "a temporary file for the store and each fragment file";

    int lockKills = 0, kills = 0, leftBehind = 0;
    const int n = rounds(12);
    for (int round = 0; round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool toA = round % 2 == 0;
        const Saved before = current(names);
        if (round % 3 == 0) {
            StoreLock lock(storePath);
            FolderWatch watch({configFolder});
            BackgroundProcess p(program, toA ? argsA : argsB, env);
            ASSERT_TRUE(watch.waitFor(p, opensTheLock)) << "the save took no lock";
            p.kill();
            const bool killed = p.wait() == -1;
            EXPECT_TRUE(killed) << "the save ended while the test held the lock";
            lockKills += killed;
            lock.release();
            EXPECT_EQ(current(names), before);
        } else {
            const int at = 1 + randomBelow(temporaries);
            SCOPED_TRACE("killed at temporary file " + std::to_string(at));
            kills += killAtTemporary(toA ? argsA : argsB, {configFolder, bin}, at);
            expectPrefixOfSave(current(names), before, toA ? savedA : savedB, names);
        }
        EXPECT_EQ(valueNames(), names) << "each value once, none added";
        EXPECT_EQ(readBytes(storePath).rfind(kForeign, 0), 0u) << "foreign lines kept";
        leftBehind += settingsLeftovers();
    }
    EXPECT_GT(lockKills, 0);
    std::cout << "[          ] " << lockKills << " kills while waiting for the lock, " << kills
              << " at a temporary file of " << n - (n + 2) / 3 << ", " << leftBehind
              << " temporaries seen\n";
}

// Two copies saving at once. Every store write takes the lock, reads the file afresh and replaces
// one value, so neither copy can put back a value the other replaced with an old one: the store
// ends with a complete set in which each value is one copy's or the other's (a merge, or all of
// one when a save is one rewrite), each file is one copy's, and nothing is left over. Killed when
// temporary files appear, each value and file is as before or one copy's, and the store parses.
TEST_F(SaveCrashTest, TwoCopiesSavingAtOnce) {
    writeBytes(storePath, kForeign);
    const auto argsA = saveArgs(dir, "A");
    const auto argsB = saveArgs(dir, "B");
    runToEnd(argsA);
    const std::vector<std::string> names = valueNames();
    const Saved savedA = current(names);
    const int temporaries = temporariesOfARun(argsB, {configFolder, bin});
    const Saved savedB = current(names);
    const auto eitherCopy = [&](const Saved& now, const Saved* before) {
        for (const std::string& name : names) {
            const std::string& v = now.values.at(name);
            EXPECT_TRUE(v == savedA.values.at(name) || v == savedB.values.at(name) ||
                        (before && v == before->values.at(name)))
                << name << " is " << v;
        }
        for (const std::string& f : kFragments) {
            const std::string& bytes = now.fragments.at(f);
            EXPECT_TRUE(bytes == savedA.fragments.at(f) || bytes == savedB.fragments.at(f) ||
                        (before && bytes == before->fragments.at(f)))
                << f;
        }
        EXPECT_EQ(valueNames(), names);
        EXPECT_EQ(readBytes(storePath).rfind(kForeign, 0), 0u);
    };

    writeBytes(dir.file("big.txt"), bigTree(30000));
    const std::string page = dir.file("page.htm");
    runToEnd(generateArgs(page, "AAAAAA"));
    const std::string pageA = readBytes(page);
    runToEnd(generateArgs(page, "BBBBBB"));
    const std::string pageB = readBytes(page);

    for (int round = 0, n = rounds(3); round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            BackgroundProcess a(program, argsA, env);
            BackgroundProcess b(program, argsB, env);
            BackgroundProcess pa(program, generateArgs(page, "AAAAAA"), env);
            BackgroundProcess pb(program, generateArgs(page, "BBBBBB"), env);
            EXPECT_EQ(a.wait(), 0);
            EXPECT_EQ(b.wait(), 0);
            EXPECT_EQ(pa.wait(), 0);
            EXPECT_EQ(pb.wait(), 0);
        }
        eitherCopy(current(names), nullptr);
        EXPECT_TRUE(readBytes(page) == pageA || readBytes(page) == pageB);
        EXPECT_EQ(settingsLeftovers(), 0);
    }
    // Both copies start while the test holds the lock, so that both are under way when it lets
    // go; the first copy is killed when a random one of the temporary files of both saves
    // appears, the second at a later one.
    for (int round = 0, n = rounds(4); round < n; ++round) {
        SCOPED_TRACE("killed round " + std::to_string(round));
        const Saved before = current(names);
        {
            StoreLock lock(storePath);
            FolderWatch watch({configFolder, bin});
            // One after the other: inotify merges two like events that follow each other unread.
            BackgroundProcess a(program, argsA, env);
            ASSERT_TRUE(watch.waitFor(a, opensTheLock));
            BackgroundProcess b(program, argsB, env);
            ASSERT_TRUE(watch.waitFor(b, opensTheLock));
            lock.release();
            const int first = 1 + randomBelow(2 * temporaries);
            const int second = first + randomBelow(2 * temporaries - first + 1);
            SCOPED_TRACE("killed at temporary files " + std::to_string(first) + " and " +
                         std::to_string(second));
            BackgroundProcess& firstKilled = round % 2 == 0 ? a : b;
            BackgroundProcess& secondKilled = round % 2 == 0 ? b : a;
            watch.waitForTemporary(firstKilled, first);
            firstKilled.kill();
            watch.waitForTemporary(secondKilled, second - first);
            secondKilled.kill();
        }
        eitherCopy(current(names), &before);
    }
}

// Publishing a site killed part-way: every page is the one before or the one the run makes, and
// what a killed run leaves beside the pages is hidden; a run to the end then finishes the site.
TEST_F(SaveCrashTest, KilledPublishLeavesEachPageOldOrNew) {
    writeBytes(dir.file("big.txt"), bigTree(3000));
    const std::string site = dir.file("site");
    std::vector<std::string> pages;
    for (int i = 0; i < 30; ++i) {
        const std::string page = std::string(i % 3 == 0   ? ""
                                             : i % 3 == 1 ? "a/"
                                                          : "a/b/") +
                                 "p" + std::to_string(i) + ".htm";
        std::filesystem::create_directories(std::filesystem::path(site + "/" + page).parent_path());
        writeBytes(site + "/" + page, "<html><body>\n<h1>Page " + std::to_string(i) +
                                          "</h1>\n<applet code=apPopupMenu></applet>\n</body>\n");
        pages.push_back(page);
    }
    const auto publishArgs = [&](const std::string& colour) {
        return std::vector<std::string>{"publish",           site,    "--defaults",       "--tree",
                                        dir.file("big.txt"), "--set", "BgColor=" + colour};
    };
    const auto state = [&] {
        std::map<std::string, std::string> bytes;
        for (const std::string& page : pages)
            bytes[page] = readBytes(site + "/" + page);
        return bytes;
    };
    const std::vector<std::string> folders = {site, site + "/a", site + "/a/b"};
    runToEnd(publishArgs("AAAAAA"));
    const std::map<std::string, std::string> versionA = state();
    const int temporaries = temporariesOfARun(publishArgs("BBBBBB"), folders);
    const std::map<std::string, std::string> versionB = state();
    ASSERT_GT(temporaries, 0) << "no temporary file seen in a whole publish";

    int killed = 0;
    for (int round = 0, n = rounds(8); round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool toA = round % 2 == 0; // the site is all B before an even round, all A after
        // Killed when one of the pages' temporary files appears, the first to the last.
        killed += killAtTemporary(publishArgs(toA ? "AAAAAA" : "BBBBBB"), folders,
                                  1 + randomBelow(temporaries))
                      ? 1
                      : 0;
        int changed = 0;
        for (const auto& [page, now] : state()) {
            const bool old = now == (toA ? versionB : versionA).at(page);
            const bool made = now == (toA ? versionA : versionB).at(page);
            EXPECT_TRUE(old || made) << page << " is torn";
            changed += made ? 1 : 0;
        }
        for (const char* folder : {"", "a", "a/b"}) {
            std::set<std::string> names;
            for (const std::string& page : pages) {
                const std::filesystem::path path(page);
                if (path.parent_path() == folder)
                    names.insert(path.filename().string());
            }
            if (*folder == 0)
                names.insert("a");
            if (std::string(folder) == "a")
                names.insert("b");
            leftovers(site + (*folder ? "/" + std::string(folder) : ""), names);
        }
        runToEnd(publishArgs(toA ? "AAAAAA" : "BBBBBB"));
        EXPECT_EQ(state(), toA ? versionA : versionB);
    }
    EXPECT_GT(killed, 0);
}

} // namespace
} // namespace tarvinex
