// Saves that survive a crash: the real tarvinex-cli, killed with SIGKILL at random moments while
// it writes a large generated page or saves the settings with the three fragment files, and two
// copies saving at once.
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
// Rounds: TARVINEX_CRASH_ROUNDS scales them (default 1; 0.5 under AddressSanitizer).
#include "io/error.h"
#include "io/text_file.h"
#include "store/settings_store.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tarvinex {
namespace {

using test::BackgroundProcess;
using test::TempDir;
using test::writeBytes;
using Clock = std::chrono::steady_clock;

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
    std::string storePath = dir.file("config/Kelvaro Tarvinex/settings.reg");
    test::Environment env{{"XDG_CONFIG_HOME", dir.file("config")}};
    std::mt19937 rng{std::random_device{}()};

    SaveCrashTest() {
        std::filesystem::create_directories(bin);
        std::filesystem::copy_file(TARVINEX_CLI_PATH, program);
    }

    // Runs to the end; the seconds it took.
    double runToEnd(const std::vector<std::string>& args) {
        const auto start = Clock::now();
        BackgroundProcess p(program, args, env);
        EXPECT_EQ(p.wait(), 0);
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Generates the page of big.txt into out with the given background colour, so that two
    // colours give two pages that differ.
    std::vector<std::string> generateArgs(const std::string& out, const std::string& colour) {
        return {"generate", "--defaults",        "--tree", dir.file("big.txt"),
                "--set",    "BgColor=" + colour, "-o",     out};
    }

    // Starts the program and kills it after a random time below `limit` seconds. True when the
    // kill ended it (rather than the program ending first).
    bool runAndKill(const std::vector<std::string>& args, double limit) {
        BackgroundProcess p(program, args, env);
        std::this_thread::sleep_for(
            std::chrono::duration<double>(std::uniform_real_distribution<double>(0.0, limit)(rng)));
        p.kill();
        return p.wait() == -1;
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
        return leftovers(bin, binFiles) + leftovers(dir.file("config/Kelvaro Tarvinex"),
                                                    {"settings.reg", "settings.reg.lock"});
    }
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

TEST_F(SaveCrashTest, KilledGenerationLeavesTheOldPageOrTheNew) {
    writeBytes(dir.file("big.txt"), bigTree(120000));
    const std::string out = dir.file("page.htm");
    runToEnd(generateArgs(out, "AAAAAA"));
    const std::string pageA = readBytes(out);
    const double seconds = runToEnd(generateArgs(out, "BBBBBB"));
    const std::string pageB = readBytes(out);
    ASSERT_NE(pageA, pageB);

    int killed = 0, replaced = 0, temporaries = 0;
    for (int round = 0, n = rounds(16); round < n; ++round) {
        const bool toA = round % 2 == 0;
        const std::string before = readBytes(out);
        killed += runAndKill(generateArgs(out, toA ? "AAAAAA" : "BBBBBB"), seconds * 1.6);
        const std::string after = readBytes(out);
        ASSERT_TRUE(after == before || after == (toA ? pageA : pageB)) << "round " << round;
        replaced += after != before;
        temporaries += leftovers(dir.path(), {"big.txt", "page.htm", "bin", "config"});
    }
    EXPECT_GT(killed, 0);
    std::cout << "[          ] " << killed << " kills, " << replaced << " pages replaced, "
              << temporaries << " temporaries seen\n";
}

TEST_F(SaveCrashTest, KilledSaveLeavesAPrefixOfTheSave) {
    std::filesystem::create_directories(dir.file("config/Kelvaro Tarvinex"));
    writeBytes(storePath, kForeign);
    const auto argsA = saveArgs(dir, "A");
    const auto argsB = saveArgs(dir, "B");
    runToEnd(argsA);
    const std::vector<std::string> names = valueNames();
    ASSERT_GT(names.size(), 50u);
    const Saved savedA = current(names);
    const double seconds = runToEnd(argsB);
    const Saved savedB = current(names);
    ASSERT_NE(savedA, savedB);

    int killed = 0, temporaries = 0;
    for (int round = 0, n = rounds(12); round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool toA = round % 2 == 0;
        const Saved before = current(names);
        killed += runAndKill(toA ? argsA : argsB, seconds * 1.4);
        const Saved after = current(names);
        expectPrefixOfSave(after, before, toA ? savedA : savedB, names);
        EXPECT_EQ(valueNames(), names) << "each value once, none added";
        EXPECT_EQ(readBytes(storePath).rfind(kForeign, 0), 0u) << "foreign lines kept";
        temporaries += settingsLeftovers();
    }
    EXPECT_GT(killed, 0);
    std::cout << "[          ] " << killed << " kills, " << temporaries << " temporaries seen\n";
}

// Two copies saving at once. Every store write takes the lock, reads the file afresh and replaces
// one value, so neither copy can put back a value the other replaced with an old one: the store
// ends with a complete set in which each value is one copy's or the other's (a merge, or all of
// one when a save is one rewrite), each file is one copy's, and nothing is left over. Killed at
// random, each value and file is as before or one copy's, and the store parses.
TEST_F(SaveCrashTest, TwoCopiesSavingAtOnce) {
    std::filesystem::create_directories(dir.file("config/Kelvaro Tarvinex"));
    writeBytes(storePath, kForeign);
    const auto argsA = saveArgs(dir, "A");
    const auto argsB = saveArgs(dir, "B");
    runToEnd(argsA);
    const std::vector<std::string> names = valueNames();
    const Saved savedA = current(names);
    const double seconds = runToEnd(argsB);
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
    for (int round = 0, n = rounds(4); round < n; ++round) {
        SCOPED_TRACE("killed round " + std::to_string(round));
        const Saved before = current(names);
        {
            BackgroundProcess a(program, argsA, env);
            BackgroundProcess b(program, argsB, env);
            std::uniform_real_distribution<double> delay(0.0, seconds * 1.5);
            const double killA = delay(rng), killB = delay(rng);
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(killA, killB)));
            (killA < killB ? a : b).kill();
            std::this_thread::sleep_for(std::chrono::duration<double>(std::abs(killA - killB)));
            (killA < killB ? b : a).kill();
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
    runToEnd(publishArgs("AAAAAA"));
    const std::map<std::string, std::string> versionA = state();
    const double seconds = runToEnd(publishArgs("BBBBBB"));
    const std::map<std::string, std::string> versionB = state();

    int killed = 0;
    for (int round = 0, n = rounds(8); round < n; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool toA = round % 2 == 0; // the site is all B before an even round, all A after
        killed += runAndKill(publishArgs(toA ? "AAAAAA" : "BBBBBB"), seconds) ? 1 : 0;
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
