/*
 * Tests how saveAllSettings writes the generator options, the remembered names and the HTML
 * fragment files, and how loadAllSettings reads them back into options, tree and remembered names
 * in place. Each test gets a fresh temporary folder through the fixture: a store file in a config
 * subfolder and a program folder for the fragment files. Helpers set every option away from its
 * creation value and compare two option sets kind by kind. Later tests hold the saved store text
 * and the order of change notifications against recorded files in the test data folder. Some run a
 * save under a file size limit to make its write fail.
 */
#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/saved_settings.h"
#include "store/settings_store.h"
#include "store/tree_file.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarvinex {
namespace {

// The names a save remembers, with only a tree file.
RememberedNames treeFileOnly(std::string treeFile) {
    // The other remembered names keep their default values, so such a save records only the tree
    // file.
    RememberedNames names;
    names.treeFile = std::move(treeFile);
    return names;
}

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Short name for the key that the tests read single values from after a save.
constexpr std::string_view K = kApplicationKey;

// Loading writes into options, tree and remembered, so a test can set them first and then see what
// a load replaces and what it leaves alone.
struct SavedSettingsTest : testing::Test {
    TempDir dir;
    SettingsStore store{dir.file("config/settings.reg")};
    // Ends in a slash because file names are appended to it directly, as in programDir +
    // "PreAppletHTML.txt".
    std::string programDir = dir.path() + "/program/";
    GeneratorOptions options;
    MenuTree tree;
    RememberedNames remembered;

    // The program folder must exist before a save, or writing the first fragment file fails, as
    // ErrorsStopWhereTheyOccur shows.
    SavedSettingsTest() { ::mkdir(programDir.c_str(), 0755); }

    void load() { loadAllSettings(store, options, tree, remembered, programDir); }
};

// Every option set away from its creation value.
void setEverything(GeneratorOptions& o) {
    // Booleans are flipped from their creation value; texts get quotes, a backslash and a
    // non-ASCII letter so their escaping in the store is exercised; multi-line texts get CRLF line
    // ends.
    for (const OptionInfo& info : GeneratorOptions::all()) {
        switch (info.kind) {
        case OptionKind::CheckBox:
        case OptionKind::Toggle:
            o.setOn(info.id, !info.creation.on);
            break;
        case OptionKind::Text:
            o.setText(info.id, "text of " + std::string(info.name) + " \"quoted\" \\ ü");
            break;
        case OptionKind::Lines:
            o.setText(info.id, "<p>\r\n" + std::string(info.name) + "\r\n");
            break;
        // Radio buttons, spinners and lists are left to the explicit settings after the loop.
        default:
            break;
        }
    }
    // One button of each radio group is turned on by hand, and chosen spinners and lists get a
    // position or index.
    o.setOn(Opt::isVertical, true);
    o.setOn(Opt::AlignRight, true);
    o.setOn(Opt::ArrowSolid, true);
    o.setOn(Opt::ShowText, true);
    o.setOn(Opt::DefLang2, true);
    o.setOn(Opt::IMGUseThisPath, true);
    o.setOn(Opt::SNDUseFilePath, true);
    o.setPosition(Opt::WidthUpDown, 80); // under percent: 0..100
    // 1500 stays below the height maximum of 2000 that HandEditedValues shows a load clamping to.
    o.setPosition(Opt::HeightUpDown, 1500);
    o.setPosition(Opt::FontSizeUpdown, 17);
    o.setIndex(Opt::ButtonType, 5);
    o.setIndex(Opt::DefaultTarget, 3);
}

// Each kind is compared by what it stores: spinners by position and maximum, editable lists by
// both index and text.
void expectSameOptions(const GeneratorOptions& a, const GeneratorOptions& b) {
    for (const OptionInfo& info : GeneratorOptions::all()) {
        // Names the option in any failure, since one loop covers the whole table.
        SCOPED_TRACE(std::string(info.name));
        switch (info.kind) {
        case OptionKind::CheckBox:
        case OptionKind::RadioButton:
        case OptionKind::Toggle:
            EXPECT_EQ(a.isOn(info.id), b.isOn(info.id));
            break;
        case OptionKind::Spinner:
            EXPECT_EQ(a.position(info.id), b.position(info.id));
            EXPECT_EQ(a.maximum(info.id), b.maximum(info.id));
            break;
        case OptionKind::ListChoice:
            EXPECT_EQ(a.index(info.id), b.index(info.id));
            break;
        case OptionKind::EditableList:
            EXPECT_EQ(a.index(info.id), b.index(info.id));
            EXPECT_EQ(a.text(info.id), b.text(info.id));
            break;
        case OptionKind::Text:
        case OptionKind::Lines:
        case OptionKind::SpinnerText:
            EXPECT_EQ(a.text(info.id), b.text(info.id));
            break;
        }
    }
}

TEST_F(SavedSettingsTest, SaveThenLoadGivesEveryOptionBack) {
    GeneratorOptions saved;
    setEverything(saved);
    // The three remembered names carry quotes, spaces and non-ASCII letters, which must come back
    // unchanged.
    saveAllSettings(store, saved,
                    {"/srv/menu.txt", "/srv/site \"new\" ü", "https://example.com/ü \"x\""},
                    programDir);
    // The pre-applet lines go to their own file in the program folder, byte for byte with their
    // CRLF line ends.
    EXPECT_EQ(readBytes(programDir + "PreAppletHTML.txt"), "<p>\r\nPreAppletLines\r\n");

    load();
    expectSameOptions(options, saved);
    EXPECT_EQ(remembered.treeFile, "/srv/menu.txt");
    EXPECT_EQ(remembered.publishFolder, "/srv/site \"new\" ü");
    EXPECT_EQ(remembered.sitemapBaseUrl, "https://example.com/ü \"x\"");
    // The NoNag option is read back under the store name NoNagMode.
    EXPECT_EQ(store.readBool(K, "NoNagMode"), saved.isOn(Opt::NoNag));
}

TEST_F(SavedSettingsTest, TheThreeExceptions) {
    GeneratorOptions saved;
    // A typed target that is not taken over by the save comes back after loading as no selection
    // and empty text.
    saved.setText(Opt::DefaultTarget, "typed");
    // A spinner text that is not a number is not loaded back; the edit shows 300 instead of 12x.
    saved.setText(Opt::WidthEdit, "12x");
    // With AutoLoadProject on, loading replaces the tree with the contents of the remembered tree
    // file.
    saved.setOn(Opt::AutoLoadProject, true);
    MenuTree onDisk;
    onDisk.appendChild(kNoNode, "From[File]");
    writeTreeFile(onDisk, dir.file("menu.txt"));
    saveAllSettings(store, saved, treeFileOnly(dir.file("menu.txt")), programDir);

    // This unsaved node must be gone after loading, so the load replaces the tree rather than
    // adding to it.
    tree.appendChild(kNoNode, "Unsaved[Edit]");
    load();
    EXPECT_EQ(options.index(Opt::DefaultTarget), -1);
    EXPECT_EQ(options.text(Opt::DefaultTarget), "");
    EXPECT_EQ(options.text(Opt::WidthEdit), "300");
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.text(tree.firstTopLevel()), "From[File]");
}

// A save takes the typed spinner text into the spinner's position when it parses as a number, and
// stores that position.
TEST_F(SavedSettingsTest, SavingReadsTypedSpinnerTexts) {
    GeneratorOptions saved;
    saved.setText(Opt::WidthEdit, "640");
    saveAllSettings(store, saved, {}, programDir);
    EXPECT_EQ(store.readInteger(K, "WidthUpDown"), 640);
    // An unparsable text leaves the position alone, so the stored value does not change.
    saved.setText(Opt::WidthEdit, "wide");
    saveAllSettings(store, saved, {}, programDir);
    EXPECT_EQ(store.readInteger(K, "WidthUpDown"), 640) << "the first save took 640 over";
}

TEST_F(SavedSettingsTest, StoreWithOnlySessionFlags) {
    // RunBefore is written too but is no option; only the four auto flags are expected on after
    // loading.
    for (const char* flag : {"RunBefore", "AutoLoadSettings", "AutoLoadProject", "AutoSaveSettings",
                             "AutoSaveProject"})
        store.writeBool(K, flag, true);
    // Set before loading to show what a load without saved values leaves: the parameter text
    // stays, the pre-applet text is replaced from its file, and the tree stays because no tree
    // file is remembered.
    options.setText(Opt::ParamLines, "kept");
    writeBytes(programDir + "PreAppletHTML.txt", "pre");
    tree.appendChild(kNoNode, "stays");
    load();

    for (const OptionInfo& info : GeneratorOptions::all()) {
        SCOPED_TRACE(std::string(info.name));
        const bool flag = info.id == Opt::AutoLoadSettings || info.id == Opt::AutoLoadProject ||
                          info.id == Opt::AutoSaveSettings || info.id == Opt::AutoSaveProject;
        switch (info.kind) {
        case OptionKind::CheckBox:
        case OptionKind::RadioButton:
        case OptionKind::Toggle:
            EXPECT_EQ(options.isOn(info.id), flag);
            break;
        case OptionKind::Spinner:
            // A missing spinner value loads as position 0, and the linked edit text follows with
            // "0".
            EXPECT_EQ(options.position(info.id), 0);
            EXPECT_EQ(options.text(GeneratorOptions::linkedText(info.id)), "0");
            break;
        case OptionKind::Text:
            EXPECT_EQ(options.text(info.id), "");
            break;
        default:
            break;
        }
    }
    // Lists fall back to index 0; the target list then shows its first entry, _blank.
    EXPECT_EQ(options.index(Opt::ButtonType), 0);
    EXPECT_EQ(options.index(Opt::DefaultTarget), 0);
    EXPECT_EQ(options.text(Opt::DefaultTarget), "_blank");
    EXPECT_EQ(options.text(Opt::PreAppletLines), "pre");
    EXPECT_EQ(options.text(Opt::ParamLines), "kept");
    EXPECT_EQ(remembered.treeFile, "");
    EXPECT_EQ(remembered.publishFolder, "");
    EXPECT_EQ(remembered.sitemapBaseUrl, "");
    EXPECT_EQ(tree.size(), 1u);
}

TEST_F(SavedSettingsTest, HandEditedValues) {
    // Values as a user might edit them by hand: three buttons of one radio group on, a negative
    // and an out-of-range list index, the percent toggle, and two spinner positions.
    store.writeBool(K, "AlignLeft", true);
    store.writeBool(K, "AlignCenter", true);
    store.writeBool(K, "AlignRight", true);
    store.writeInteger(K, "DefaultTarget", -1);
    store.writeInteger(K, "ButtonType", 9);
    store.writeBool(K, "PercentToggle", true);
    store.writeInteger(K, "WidthUpDown", 100);
    store.writeInteger(K, "HeightUpDown", 99999);
    load();
    // A radio group keeps a single button on; here AlignRight wins over the two others.
    EXPECT_FALSE(options.isOn(Opt::AlignLeft));
    EXPECT_FALSE(options.isOn(Opt::AlignCenter));
    EXPECT_TRUE(options.isOn(Opt::AlignRight));
    // Index -1 leaves the target list with no selection and empty text; the out-of-range index 9
    // also ends as -1.
    EXPECT_EQ(options.text(Opt::DefaultTarget), "");
    EXPECT_EQ(options.index(Opt::ButtonType), -1);
    EXPECT_EQ(options.position(Opt::WidthUpDown), 100) << "percent range set before the width";
    EXPECT_EQ(options.maximum(Opt::WidthUpDown), 100);
    EXPECT_EQ(options.text(Opt::HeightEdit), "2000") << "an out-of-range position is clamped";
}

TEST_F(SavedSettingsTest, FragmentFiles) {
    GeneratorOptions saved;
    saved.setText(Opt::PreAppletLines, "<html>\r\n<body>");
    saveAllSettings(store, saved, {}, programDir);
    EXPECT_EQ(readBytes(programDir + "AppletParamsHTML.txt"), "") << "empty text, zero bytes";
    EXPECT_EQ(readBytes(programDir + "PreAppletHTML.txt"), "<html>\r\n<body>");

    // A hand-written file with LF line ends; loading turns each LF into CRLF, and the next save
    // writes the CRLF text.
    writeBytes(programDir + "PostAppletHTML.txt", "</body>\n</html>\n");
    // Without its file, the parameter text keeps what the options held, and the following save
    // makes the file again from it.
    std::remove((programDir + "AppletParamsHTML.txt").c_str());
    options.setText(Opt::ParamLines, "mine");
    load();
    EXPECT_EQ(options.text(Opt::PostAppletLines), "</body>\r\n</html>\r\n");
    EXPECT_EQ(options.text(Opt::ParamLines), "mine") << "a deleted file leaves the text alone";
    saveAllSettings(store, options, {}, programDir);
    EXPECT_EQ(readBytes(programDir + "PostAppletHTML.txt"), "</body>\r\n</html>\r\n");
    EXPECT_EQ(readBytes(programDir + "AppletParamsHTML.txt"), "mine");
}

// Loading replaces the tree only when AutoLoadProject is on and the remembered path names an
// existing regular file; in each of these three cases the remembered path itself is still loaded.
TEST_F(SavedSettingsTest, RememberedTreeFileRules) {
    MenuTree onDisk;
    onDisk.appendChild(kNoNode, "Disk");
    writeTreeFile(onDisk, dir.file("menu.txt"));
    tree.appendChild(kNoNode, "Current");

    GeneratorOptions saved;
    saved.setOn(Opt::AutoLoadProject, false);
    saveAllSettings(store, saved, treeFileOnly(dir.file("menu.txt")), programDir);
    load();
    EXPECT_EQ(tree.text(tree.firstTopLevel()), "Current") << "AutoLoadProject off";
    EXPECT_EQ(remembered.treeFile, dir.file("menu.txt"));

    saved.setOn(Opt::AutoLoadProject, true);
    saveAllSettings(store, saved, treeFileOnly(dir.file("gone.txt")), programDir);
    load();
    EXPECT_EQ(tree.text(tree.firstTopLevel()), "Current") << "the file no longer exists";
    EXPECT_EQ(remembered.treeFile, dir.file("gone.txt"));

    saveAllSettings(store, saved, treeFileOnly(dir.path()), programDir);
    load();
    EXPECT_EQ(tree.text(tree.firstTopLevel()), "Current") << "a folder is not a tree file";
}

// A full save is one rewrite of the store: when it cannot be written, the previous store stays
// whole (no mix of old and new values), and the error names the first value of the save.
TEST_F(SavedSettingsTest, SaveIsOneTransaction) {
    GeneratorOptions old;
    saveAllSettings(store, old, treeFileOnly("/old/menu.txt"), programDir);
    const std::string before = readBytes(store.filePath());
    GeneratorOptions changed;
    setEverything(changed);
    changed.setText(Opt::StatusString, std::string(4000, 's')); // the new store is larger
    // The limit lets through the old store's size plus 100 bytes, which the larger new store
    // exceeds. The status is 0 for the expected error, 2 for any other message and 1 when the save
    // does not fail.
    const int status = test::runWithFileSizeLimit(before.size() + 100, [&] {
        try {
            saveAllSettings(store, changed, treeFileOnly("/new/menu.txt"), programDir);
        } catch (const Error& e) {
            return std::string(e.what()) == "Failed to set data for 'isHorizontal'" ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(readBytes(store.filePath()), before);
    // The whole save lands when it can.
    saveAllSettings(store, changed, treeFileOnly("/new/menu.txt"), programDir);
    load();
    EXPECT_EQ(options.text(Opt::StatusString), changed.text(Opt::StatusString));
    EXPECT_EQ(remembered.treeFile, "/new/menu.txt");
}

// The menu script option is stored under its own name after every older boolean, so settings
// saved before it existed load with it off and generate the page they always did.
TEST_F(SavedSettingsTest, MenuScriptOption) {
    GeneratorOptions saved;
    saved.setOn(Opt::IncludeMenuScript, true);
    saveAllSettings(store, saved, {}, programDir);
    const std::string text = readBytes(store.filePath());
    // Finds where a quoted value name followed by = starts in the store text.
    const auto at = [&](const char* value) { return text.find(std::string("\"") + value + "\"="); };
    ASSERT_NE(at("IncludeMenuScript"), std::string::npos);
    EXPECT_NE(text.find("\"IncludeMenuScript\"=\"1\""), std::string::npos);
    // The new value sits after AutoSaveProject and before WidthUpDown, the first spinner value.
    EXPECT_LT(at("AutoSaveProject"), at("IncludeMenuScript"));
    EXPECT_LT(at("IncludeMenuScript"), at("WidthUpDown"));
    load();
    EXPECT_TRUE(options.isOn(Opt::IncludeMenuScript));

    // A store without the value, as one saved before the option existed: loading leaves the option
    // off while the older options still load.
    writeBytes(store.filePath(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n"
                                 "\"IncludeBasicHTML\"=\"1\"\n");
    load();
    EXPECT_FALSE(options.isOn(Opt::IncludeMenuScript));
    EXPECT_TRUE(options.isOn(Opt::IncludeBasicHTML));
}

TEST_F(SavedSettingsTest, ErrorsStopWhereTheyOccur) {
    GeneratorOptions saved;
    const std::string missingDir = dir.path() + "/no-such-program-dir/";
    try {
        // The save fails at the first fragment file, and the message names its full path in the
        // missing folder.
        saveAllSettings(store, saved, {}, missingDir);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + missingDir + "PreAppletHTML.txt");
    }
    EXPECT_TRUE(store.readBool(K, "MayScript")) << "store values are written before the files";

    ::mkdir(dir.file("config").c_str(), 0700);
    // A text value followed by a dword value: loading sets the first and stops with an error at
    // the second.
    writeBytes(store.filePath(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n"
                                 "\"isVertical\"=\"1\"\n\"AlignLeft\"=dword:00000001\n");
    try {
        load();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid data type for 'AlignLeft'");
    }
    EXPECT_TRUE(options.isOn(Opt::isVertical)) << "values read before the error stay set";
}

// The option table gives the order of every procedure that walks the options. Saved stores,
// and the changes Default Settings and loading make one after the other, are held against what
// the program has always written and done (files in data/).
std::string fixture(const char* name) {
    // Reads a recorded file from the folder named by TARVINEX_STORE_TEST_DATA.
    return readBytes(std::string(TARVINEX_STORE_TEST_DATA) + "/" + name);
}

// Records each notification as one line holding the option's table name, with spinner
// notifications sent before a position changes marked "changing", so a whole sequence compares as
// one text.
struct ChangeLog : OptionsObserver {
    std::string lines;
    void optionChanged(Opt id) override {
        lines += std::string(GeneratorOptions::info(id).name) + "\n";
    }
    void spinnerPositionChanging(Opt id) override {
        lines += "changing " + std::string(GeneratorOptions::info(id).name) + "\n";
    }
};

TEST_F(SavedSettingsTest, SavedStoresAreTheOnesTheProgramAlwaysWrote) {
    GeneratorOptions defaults;
    applyDefaults(defaults, tree);
    // The tree path is fixed so the saved text can match the recorded file.
    saveAllSettings(store, defaults, treeFileOnly("/home/user/menu.txt"), programDir);
    EXPECT_EQ(readBytes(store.filePath()), fixture("saved_defaults.reg"));

    GeneratorOptions everything;
    setEverything(everything);
    ::unlink(store.filePath().c_str());
    saveAllSettings(store, everything, {"/srv/menu.txt", "/srv/site", "https://example.com/site/"},
                    programDir);
    EXPECT_EQ(readBytes(store.filePath()), fixture("saved_everything.reg"));
}

TEST_F(SavedSettingsTest, DefaultsAndLoadingChangeOptionsInTheirFixedOrder) {
    // Installs a ChangeLog for the length of one procedure and returns the lines it recorded,
    // detaching it afterwards.
    const auto changesOf = [](GeneratorOptions& o, const auto& procedure) {
        ChangeLog log;
        o.setObserver(&log);
        procedure();
        o.setObserver(nullptr);
        return log.lines;
    };
    GeneratorOptions fromCreation;
    EXPECT_EQ(changesOf(fromCreation, [&] { applyDefaults(fromCreation, tree); }),
              fixture("defaults_changes_from_creation.txt"));
    GeneratorOptions fromEverything;
    setEverything(fromEverything);
    EXPECT_EQ(changesOf(fromEverything, [&] { applyDefaults(fromEverything, tree); }),
              fixture("defaults_changes_from_everything.txt"));

    ::mkdir(dir.file("config").c_str(), 0700);
    writeBytes(store.filePath(), fixture("saved_everything.reg"));
    // The fragment files come from fromEverything as it stands after applyDefaults.
    writeFragmentFiles(fromEverything, programDir);
    // The load starts from a fresh fixture, so the recorded changes lead from creation values to
    // the saved state.
    EXPECT_EQ(changesOf(options, [&] { load(); }), fixture("load_changes_everything.txt"));
}

} // namespace
} // namespace tarvinex
