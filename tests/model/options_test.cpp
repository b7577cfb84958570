/*
 * Tests GeneratorOptions, the option model, and applyDefaults, which resets it and empties a
 * MenuTree. They check that the option table is indexed by id, and that each option's step counts
 * for the defaults, save and load procedures agree with its kind and storage. applyDefaults is
 * checked against expected values written out here, which are independent of the table. Other
 * tests cover radio-group exclusivity, how the percent toggles narrow the width spinner's range,
 * and the link between a spinner and its text. Observers such as Recorder show that notifications
 * come only from real changes and arrive in a fixed order.
 */
#include "model/menu_tree.h"
#include "model/options.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

// Logs each notification by the option's table name, in arrival order. A spinner's pending move is
// logged with a "changing " prefix, so tests can compare whole event sequences.
struct Recorder : OptionsObserver {
    std::vector<std::string> events;
    void optionChanged(Opt id) override {
        events.push_back(std::string(GeneratorOptions::info(id).name));
    }
    void spinnerPositionChanging(Opt id) override {
        events.push_back("changing " + std::string(GeneratorOptions::info(id).name));
    }
};

// all()[i].id must equal i so that info(id) can read the table by position. findByStoredName
// accepts only the stored name, such as "NoNagMode", and not the plain name. Unknown names give an
// empty result.
TEST(OptionsTest, TableIsIndexedById) {
    for (std::size_t i = 0; i < kOptionCount; ++i)
        EXPECT_EQ(static_cast<std::size_t>(GeneratorOptions::all()[i].id), i);
    EXPECT_EQ(GeneratorOptions::findByName("NoNag"), Opt::NoNag);
    EXPECT_EQ(GeneratorOptions::findByStoredName("NoNagMode"), Opt::NoNag);
    EXPECT_FALSE(GeneratorOptions::findByStoredName("NoNag"));
    EXPECT_FALSE(GeneratorOptions::findByName("nosuch"));
}

// The procedures that walk every option take their steps from the table: every option that
// Default Settings sets has a step there (a spinner's text follows its spinner), and every stored
// value has a save and a load step, and nothing else has.
TEST(OptionsTest, EveryProcedureStepComesFromTheTable) {
    for (const OptionInfo& info : GeneratorOptions::all()) {
        SCOPED_TRACE(std::string(info.name));
        const bool setByDefaults = info.afterDefaults && info.kind != OptionKind::SpinnerText;
        EXPECT_EQ(info.steps.defaults > 0, setByDefaults);
        const bool stored = info.storedAs != StoredAs::Nothing;
        EXPECT_EQ(info.steps.save > 0, stored);
        EXPECT_EQ(info.steps.load > 0, stored);
    }
    const auto contains = [](std::span<const Opt> order, Opt id) {
        return std::find(order.begin(), order.end(), id) != order.end();
    };
    // Spot checks on the derived orders: NoNag leads the defaults order, and a spinner text such
    // as WidthEdit has no load step.
    EXPECT_EQ(GeneratorOptions::defaultsOrder().front(), Opt::NoNag);
    EXPECT_TRUE(contains(GeneratorOptions::saveOrder(), Opt::PreAppletLines));
    EXPECT_FALSE(contains(GeneratorOptions::loadOrder(), Opt::WidthEdit));
}

// What Default Settings leaves, option by option, written out here rather than taken from the
// option table the procedure itself reads; every option is in one of the lists.
struct Flag {
    Opt id;
    bool on;
};
// PercentToggle is listed here as ending off, yet the preparation below also sets it explicitly.
constexpr Flag kDefaultFlags[] = {
    {Opt::NoNag, false},
    {Opt::isHorizontal, true},
    {Opt::isVertical, false},
    {Opt::AlignLeft, true},
    {Opt::AlignCenter, false},
    {Opt::AlignRight, false},
    {Opt::popupOver, false},
    {Opt::DefLang1, true},
    {Opt::DefLang2, false},
    {Opt::Border3D, true},
    {Opt::UseArrows, false},
    {Opt::UseSound, false},
    {Opt::PercentToggle, false},
    {Opt::ItalicButton, false},
    {Opt::BoldButton, false},
    {Opt::EnableHints, true},
    {Opt::ShowLink, false},
    {Opt::ShowText, true},
    {Opt::IncludeBasicHTML, false},
    {Opt::IncludeMenuScript, false},
    {Opt::IncludePlainLinks, false},
    {Opt::IMGUseFile, false},
    {Opt::IMGUseFilePath, false},
    {Opt::IMGUseThisPath, true},
    {Opt::SNDUseFile, false},
    {Opt::SNDUseFilePath, false},
    {Opt::SNDUseThisPath, true},
    {Opt::MayScript, true},
    {Opt::UseCodebase, false},
    {Opt::Arrow3D, true},
    {Opt::ArrowSolid, false},
    {Opt::SubUsesSame, false},
    {Opt::AutoLoadSettings, true},
    {Opt::AutoLoadProject, true},
    {Opt::AutoSaveSettings, true},
    {Opt::AutoSaveProject, true},
};
struct Number {
    Opt id;
    int value;
};
constexpr Number kDefaultPositions[] = {
    {Opt::WidthUpDown, 300}, {Opt::HeightUpDown, 20}, {Opt::FontSizeUpdown, 12}};
// DefaultTarget appears here and in kDefaultTexts: index 2 is the list entry "_self", so both
// checks must hold.
constexpr Number kDefaultIndexes[] = {{Opt::ButtonType, 2}, {Opt::DefaultTarget, 2}};
struct Text {
    Opt id;
    std::string_view text;
};
constexpr Text kDefaultTexts[] = {
    {Opt::WidthEdit, "300"},
    {Opt::HeightEdit, "20"},
    {Opt::FontSize, "12"},
    {Opt::DefaultTarget, "_self"},
    {Opt::BgColor, "FFCC99"},
    {Opt::BgColorHigh, "FF5D00"},
    {Opt::FontColor, "FF5D00"},
    {Opt::FontColorHigh, "FFCC99"},
    {Opt::FontName, "Arial"},
    {Opt::UseSoundfilename, ""},
    {Opt::StatusString, "Navigate my website using this menu ..."},
    {Opt::DefaultIMGpath, "..\\images\\"},
    {Opt::DefaultSNDpath, "..\\sounds\\"},
    {Opt::AppletCode, "apPopupMenu"},
    {Opt::AppletArchive, "apPopupMenu.jar"},
    {Opt::AppletName, "MyMenu"},
    {Opt::AppletCodebase, ".\\"},
    {Opt::UseSoundclick, ""},
};
// Left as they were.
constexpr Opt kUntouchedFlags[] = {Opt::ShadowCheck, Opt::PercentToggle2, Opt::ExternalFile};
// Free-text options that applyDefaults must leave holding whatever the test wrote.
constexpr Opt kUntouchedTexts[] = {Opt::PreAppletLines,  Opt::ParamLines,      Opt::PostAppletLines,
                                   Opt::ShadowColor,     Opt::ShadowHighColor, Opt::Background,
                                   Opt::ExternalFilename};

TEST(OptionsTest, DefaultSettingsSetTheDefaultsAndLeaveTheRest) {
    std::set<Opt> listed;
    for (const Flag& f : kDefaultFlags)
        listed.insert(f.id);
    for (const Number& n : kDefaultPositions)
        listed.insert(n.id);
    for (const Number& n : kDefaultIndexes)
        listed.insert(n.id);
    for (const Text& t : kDefaultTexts)
        listed.insert(t.id);
    listed.insert(std::begin(kUntouchedFlags), std::end(kUntouchedFlags));
    listed.insert(std::begin(kUntouchedTexts), std::end(kUntouchedTexts));
    // The set removes the duplicate DefaultTarget, so its size counts distinct options. A smaller
    // count means some option is in none of the lists.
    EXPECT_EQ(listed.size(), kOptionCount) << "an option missing from the lists";

    // Every value away from its default first.
    GeneratorOptions o;
    // Defaults that are on are turned off first, then defaults that are off are turned on. Turning
    // a radio member on turns its group's others off, so each group ends with a non-default member
    // on.
    for (const Flag& f : kDefaultFlags) {
        if (f.on)
            o.setOn(f.id, false);
    }
    for (const Flag& f : kDefaultFlags) {
        if (!f.on)
            o.setOn(f.id, true);
    }
    // The second pass turned PercentToggle on; this puts it back to off so the width spinner's
    // range is 0..2000 again.
    o.setOn(Opt::PercentToggle, false);
    // Each setPosition also rewrites its spinner's text, so WidthEdit, HeightEdit and FontSize
    // read "7" without a setText of their own.
    for (const Number& n : kDefaultPositions)
        o.setPosition(n.id, 7);
    // 5 and 0 both differ from the expected index 2.
    o.setIndex(Opt::ButtonType, 5);
    o.setIndex(Opt::DefaultTarget, 0);
    // Only plain Text options are written here; options of other kinds were moved away from their
    // defaults by the position and index calls above.
    for (const Text& t : kDefaultTexts) {
        if (GeneratorOptions::info(t.id).kind == OptionKind::Text)
            o.setText(t.id, "changed");
    }
    for (const Opt id : kUntouchedFlags)
        o.setOn(id, true);
    for (const Opt id : kUntouchedTexts)
        o.setText(id, "kept " + std::string(GeneratorOptions::info(id).name));
    // A one-node tree, so the emptiness check after applyDefaults proves that it clears the tree.
    MenuTree tree;
    tree.appendChild(kNoNode, "Home[Start]");

    applyDefaults(o, tree);

    EXPECT_TRUE(tree.empty());
    for (const Flag& f : kDefaultFlags)
        EXPECT_EQ(o.isOn(f.id), f.on) << GeneratorOptions::info(f.id).name;
    for (const Number& n : kDefaultPositions)
        EXPECT_EQ(o.position(n.id), n.value) << GeneratorOptions::info(n.id).name;
    for (const Number& n : kDefaultIndexes)
        EXPECT_EQ(o.index(n.id), n.value) << GeneratorOptions::info(n.id).name;
    for (const Text& t : kDefaultTexts)
        EXPECT_EQ(o.text(t.id), t.text) << GeneratorOptions::info(t.id).name;
    for (const Opt id : kUntouchedFlags)
        EXPECT_TRUE(o.isOn(id)) << GeneratorOptions::info(id).name;
    for (const Opt id : kUntouchedTexts)
        EXPECT_EQ(o.text(id), "kept " + std::string(GeneratorOptions::info(id).name));
}

// Whatever the starting state, each of the seven groups ends with exactly one member on, counted
// through groupMembers. The last loop names which member that is.
TEST(OptionsTest, DefaultsLeaveOneMemberOnInEveryGroup) {
    GeneratorOptions o;
    for (Opt id : {Opt::isHorizontal, Opt::AlignLeft, Opt::Arrow3D, Opt::ShowLink, Opt::DefLang1,
                   Opt::IMGUseFile, Opt::SNDUseFile})
        o.setOn(id, false); // every group empty
    MenuTree tree;
    applyDefaults(o, tree);
    for (RadioGroup g :
         {RadioGroup::Orientation, RadioGroup::Alignment, RadioGroup::Arrows, RadioGroup::Statusbar,
          RadioGroup::Generic, RadioGroup::Image, RadioGroup::SoundFile}) {
        int on = 0;
        for (Opt m : GeneratorOptions::groupMembers(g))
            on += o.isOn(m) ? 1 : 0;
        EXPECT_EQ(on, 1);
    }
    for (Opt id : {Opt::isHorizontal, Opt::AlignLeft, Opt::Arrow3D, Opt::ShowText, Opt::DefLang1,
                   Opt::IMGUseThisPath, Opt::SNDUseThisPath})
        EXPECT_TRUE(o.isOn(id)) << GeneratorOptions::info(id).name;
}

// Watches the width text with the range it was written under.
struct WidthWatch : OptionsObserver {
    GeneratorOptions* o = nullptr;
    std::vector<std::string> seen;
    // Records the text together with the width maximum in force at that moment, so the test can
    // tell a clamp from a later spinner step.
    void optionChanged(Opt id) override {
        if (id == Opt::WidthEdit)
            seen.push_back(o->text(Opt::WidthEdit) + "/" +
                           std::to_string(o->maximum(Opt::WidthUpDown)));
    }
};

TEST(OptionsTest, DefaultsRunThePercentReactionOnAndOff) {
    GeneratorOptions o;
    // 500 exceeds the percent maximum of 100, so turning PercentToggle on must clamp the width and
    // rewrite its text.
    o.setPosition(Opt::WidthUpDown, 500);
    WidthWatch watch;
    watch.o = &o;
    o.setObserver(&watch);
    MenuTree tree;
    applyDefaults(o, tree);
    // Percent on clamps 500 to 100, off keeps "100" under 0..2000, then the spinner step sets 300.
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"100/100", "300/2000"}));
    EXPECT_FALSE(o.isOn(Opt::PercentToggle));
    EXPECT_EQ(o.maximum(Opt::WidthUpDown), 2000);
}

// Only PercentToggle is a default flag; PercentToggle2 is one of the untouched flags. Height
// therefore keeps its 0..100 range, and 20 fits inside it.
TEST(OptionsTest, DefaultsWithPercentOn) {
    GeneratorOptions o;
    o.setOn(Opt::PercentToggle, true);
    o.setOn(Opt::PercentToggle2, true);
    MenuTree tree;
    applyDefaults(o, tree);
    EXPECT_FALSE(o.isOn(Opt::PercentToggle));
    EXPECT_EQ(o.maximum(Opt::WidthUpDown), 2000);
    EXPECT_EQ(o.text(Opt::WidthEdit), "300");
    EXPECT_TRUE(o.isOn(Opt::PercentToggle2));
    EXPECT_EQ(o.maximum(Opt::HeightUpDown), 100);
    EXPECT_EQ(o.text(Opt::HeightEdit), "20");
}

// Trace: the default width is 300. Turning the toggle on caps the maximum at 100 and clamps the
// position and text to 100. Turning it off restores a maximum of 2000 but keeps 100. Position 50
// fits under 100, so turning it on again leaves 50 unchanged.
TEST(OptionsTest, PercentToggleClampsAndKeeps) {
    GeneratorOptions o;
    o.setOn(Opt::PercentToggle, true); // 300 -> 100
    EXPECT_EQ(o.position(Opt::WidthUpDown), 100);
    EXPECT_EQ(o.text(Opt::WidthEdit), "100");
    o.setOn(Opt::PercentToggle, false); // stays 100
    EXPECT_EQ(o.maximum(Opt::WidthUpDown), 2000);
    EXPECT_EQ(o.text(Opt::WidthEdit), "100");
    o.setPosition(Opt::WidthUpDown, 50);
    o.setOn(Opt::PercentToggle, true);
    EXPECT_EQ(o.text(Opt::WidthEdit), "50");
}

// Turning AlignRight on first reports AlignLeft, which was on and is now off. AlignCenter was
// already off, so nothing is reported for it. AlignRight is reported next, and once more when it
// is turned off, leaving the group empty.
TEST(OptionsTest, RadioGroupRules) {
    GeneratorOptions o;
    Recorder r;
    o.setObserver(&r);
    o.setOn(Opt::AlignRight, true);
    EXPECT_FALSE(o.isOn(Opt::AlignLeft));
    EXPECT_FALSE(o.isOn(Opt::AlignCenter));
    o.setOn(Opt::AlignRight, false); // turning off touches nothing else
    for (Opt m : GeneratorOptions::groupMembers(RadioGroup::Alignment))
        EXPECT_FALSE(o.isOn(m));
    EXPECT_EQ(r.events, (std::vector<std::string>{"AlignLeft", "AlignRight", "AlignRight"}));
}

// Each call writes the value a fresh GeneratorOptions already holds; index -1 and the out-of-list
// 99 both mean no selection. An empty event log shows that unchanged values raise no notification.
TEST(OptionsTest, SettingTheSameValueRunsNothing) {
    GeneratorOptions o;
    Recorder r;
    o.setObserver(&r);
    o.setOn(Opt::isHorizontal, true);
    o.setOn(Opt::UseArrows, true);
    o.setText(Opt::BgColor, "FFCC99");
    o.setPosition(Opt::WidthUpDown, 300);
    o.setIndex(Opt::ButtonType, -1);
    o.setIndex(Opt::ButtonType, 99); // outside the list: none, as it already is
    o.setMaximum(Opt::WidthUpDown, 2000);
    EXPECT_TRUE(r.events.empty());
}

// Typed text moves the width spinner only when it reads as a whole number within 0..2000. "+7" is
// accepted, while "2001", "-1", "1,000" and "" leave 450. Settling afterwards does not move the
// position, and the text stays as typed.
TEST(OptionsTest, SpinnerFollowsValidTypedText) {
    GeneratorOptions o;
    const struct {
        const char* typed;
        int position;
    } cases[] = {{"450", 450}, {"abc", 450}, {"2001", 450}, {"-1", 450},   {"1,000", 450},
                 {"", 450},    {"+7", 7},    {"0", 0},      {"2000", 2000}};
    for (const auto& c : cases) {
        o.setText(Opt::WidthEdit, c.typed);
        EXPECT_EQ(o.position(Opt::WidthUpDown), c.position) << c.typed;
        o.settleSpinner(Opt::WidthUpDown);
        EXPECT_EQ(o.position(Opt::WidthUpDown), c.position) << c.typed;
        EXPECT_EQ(o.text(Opt::WidthEdit), c.typed) << "typed text is kept as typed";
    }
}

// A valid typed number counts as the position only for as long as the text holds it. After "big",
// the spinner reverts to its last settled position: 12 before settleSpinner is called, 30 after.
TEST(OptionsTest, OnlySettlingTakesTheTypedNumberOver) {
    GeneratorOptions o;
    Recorder r;
    o.setObserver(&r);
    o.setText(Opt::FontSize, "30");
    EXPECT_EQ(o.position(Opt::FontSizeUpdown), 30);
    o.setText(Opt::FontSize, "big");
    EXPECT_EQ(o.position(Opt::FontSizeUpdown), 12) << "reading alone kept nothing";

    o.setText(Opt::FontSize, "30");
    o.settleSpinner(Opt::FontSizeUpdown);
    o.setText(Opt::FontSize, "big");
    EXPECT_EQ(o.position(Opt::FontSizeUpdown), 30);
    EXPECT_EQ(r.events, (std::vector<std::string>(4, "FontSize"))) << "settling is silent";

    // Setting a position settles first: the typed number counts as the old position.
    o.setText(Opt::FontSize, "40");
    o.setPosition(Opt::FontSizeUpdown, 40);
    // The fifth event is the setText of "40"; setPosition(40) compares against the settled 40 and
    // reports nothing.
    EXPECT_EQ(r.events.size(), 5u) << "no change to report";
    o.setText(Opt::FontSize, "big");
    EXPECT_EQ(o.position(Opt::FontSizeUpdown), 40);
}

// The font-size maximum is 200, so 300 is clamped. A position set in code reports the pending
// change, then the spinner, then its text, in that order.
TEST(OptionsTest, SpinnerPositionSetByCode) {
    GeneratorOptions o;
    Recorder r;
    o.setObserver(&r);
    o.setPosition(Opt::FontSizeUpdown, 300); // clamped to the range
    EXPECT_EQ(o.position(Opt::FontSizeUpdown), 200);
    EXPECT_EQ(o.text(Opt::FontSize), "200");
    EXPECT_EQ(r.events,
              (std::vector<std::string>{"changing FontSizeUpdown", "FontSizeUpdown", "FontSize"}));
    o.setPosition(Opt::WidthUpDown, 1000);
    EXPECT_EQ(o.text(Opt::WidthEdit), "1000");
}

// Each call uses an option of the wrong kind. linkedText accepts only a spinner, and spinnerOf
// only a spinner text.
TEST(OptionsDeathTest, MisuseIsAProgrammingError) {
    GeneratorOptions o;
    EXPECT_DEATH(o.isOn(Opt::BgColor), "option BgColor has no value of that kind");
    EXPECT_DEATH(o.setText(Opt::WidthUpDown, "1"), "option WidthUpDown has no value of that kind");
    EXPECT_DEATH(o.setIndex(Opt::FontName, 0), "option FontName has no value of that kind");
    EXPECT_DEATH(GeneratorOptions::linkedText(Opt::WidthEdit), "WidthEdit is not a spinner");
    EXPECT_DEATH(GeneratorOptions::spinnerOf(Opt::BgColor), "BgColor is not a spinner text");
}

// DefaultTarget starts with no selection (-1), showing "<don't use default>", which is also the
// text of list entry 4. Typing a text not in the list clears the index. An index past the list
// gives -1 and empty text.
TEST(OptionsTest, EditableListIndexAndText) {
    GeneratorOptions o;
    EXPECT_EQ(o.index(Opt::DefaultTarget), -1);
    EXPECT_EQ(o.text(Opt::DefaultTarget), "<don't use default>");
    o.setIndex(Opt::DefaultTarget, 2);
    EXPECT_EQ(o.text(Opt::DefaultTarget), "_self");
    o.setText(Opt::DefaultTarget, "main");
    EXPECT_EQ(o.index(Opt::DefaultTarget), -1);
    EXPECT_EQ(o.text(Opt::DefaultTarget), "main");
    o.setIndex(Opt::DefaultTarget, 7);
    EXPECT_EQ(o.index(Opt::DefaultTarget), -1);
    EXPECT_EQ(o.text(Opt::DefaultTarget), "");
    o.setIndex(Opt::DefaultTarget, 4);
    EXPECT_EQ(o.text(Opt::DefaultTarget), "<don't use default>");
}

// With no member of the image group on, imagePathMode reports None, because turning IMGUseThisPath
// off turns no other member on. The sound group reports through the same ImagePathMode values.
TEST(OptionsTest, PathModes) {
    GeneratorOptions o;
    EXPECT_EQ(o.imagePathMode(), ImagePathMode::FileNameOnly);
    o.setOn(Opt::IMGUseThisPath, true);
    EXPECT_EQ(o.imagePathMode(), ImagePathMode::DefaultPath);
    o.setOn(Opt::IMGUseThisPath, false);
    EXPECT_EQ(o.imagePathMode(), ImagePathMode::None);
    o.setOn(Opt::SNDUseFilePath, true);
    EXPECT_EQ(o.soundPathMode(), ImagePathMode::FullPath);
}

} // namespace
} // namespace tarvinex
