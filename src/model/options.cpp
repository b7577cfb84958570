/*
 * Keeps the table of every generator option and the GeneratorOptions methods that read and change
 * their states. A table row gives an option's control name and kind, its radio group, how it is
 * stored, its value at creation and after Default Settings, its step in each procedure and its own
 * applet parameter line. Each set method checks the option's kind, returns early when nothing
 * would change and reports each real change through changed(). Radio buttons turn off the rest of
 * their group, spinners read their position from the linked text while it parses within range, and
 * the percent toggles change the range of the width or height spinner. The three procedure orders
 * are sorted from the table's steps once and then cached, and applyDefaults runs the defaults
 * order through the set methods before it empties the menu tree.
 */
#include "model/options.h"

#include "io/assertion.h"
#include "model/menu_tree.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

namespace tarvinex {

namespace {

using K = OptionKind;
using G = RadioGroup;
using S = StoredAs;

// OptionValue is built in field order: the on flag, the number, the text and, in offThroughOn
// only, the throughOn flag.
constexpr OptionValue on{true, 0, {}};
constexpr OptionValue off{false, 0, {}};
constexpr OptionValue num(int n) {
    return OptionValue{false, n, {}};
}
constexpr OptionValue txt(std::string_view t) {
    return OptionValue{false, 0, t};
}
constexpr OptionValue pick(int n, std::string_view t) {
    return OptionValue{false, n, t};
}
// applyDefaults turns an option with this value on first and then off. For PercentToggle this runs
// percentToggled through the percent range, where a width above kPercentMax is cut down, before
// the pixel maximum comes back.
constexpr OptionValue offThroughOn{false, 0, {}, true};
// Every row with this value has a Default Settings step of 0, so it is left out of defaultsOrder
// and applyDefaults never dereferences its empty optional.
constexpr std::optional<OptionValue> unchanged = std::nullopt;

// The parameter line of an option of its own: always, or only while it is on or not empty;
// guarded: only while a check box is on.
using P = ParamEncoding;
// always: the fourth field is false, so the line is written whatever the value is; whenSet sets it
// to true. Neither has a guard until guarded copies the parameter and adds the check box.
constexpr AppletParam always(int order, std::string_view name, ParamEncoding encoding) {
    return AppletParam{name, encoding, order, false, std::nullopt};
}
constexpr AppletParam whenSet(int order, std::string_view name, ParamEncoding encoding) {
    return AppletParam{name, encoding, order, true, std::nullopt};
}
constexpr AppletParam guarded(Opt checkBox, AppletParam param) {
    param.guard = checkBox;
    return param;
}

// Each row: the option, its control's name, kind and radio group; how and under which name it is
// stored; its value at creation and after Default Settings; its steps (Default Settings, save,
// load); its own parameter line, if any (the places between them belong to the parameters that
// combine several options, codegen/applet_params.cpp).
// clang-format off
const OptionInfo kOptions[] = {
    {Opt::isHorizontal,     "isHorizontal",     K::RadioButton,  G::Orientation, S::Bool,    "isHorizontal",     on,  on, {20, 10, 20}, always(50, "isHorizontal", P::Flag)},
    {Opt::isVertical,       "isVertical",       K::RadioButton,  G::Orientation, S::Bool,    "isVertical",       off, off, {30, 20, 30}},
    {Opt::AlignLeft,        "AlignLeft",        K::RadioButton,  G::Alignment,   S::Bool,    "AlignLeft",        on,  on, {40, 30, 40}},
    {Opt::AlignCenter,      "AlignCenter",      K::RadioButton,  G::Alignment,   S::Bool,    "AlignCenter",      off, off, {50, 40, 50}},
    {Opt::AlignRight,       "AlignRight",       K::RadioButton,  G::Alignment,   S::Bool,    "AlignRight",       off, off, {60, 50, 60}},
    {Opt::UseArrows,        "UseArrows",        K::CheckBox,     G::None,        S::Bool,    "UseArrows",        on,  off, {110, 130, 110}},
    {Opt::Arrow3D,          "Arrow3D",          K::RadioButton,  G::Arrows,      S::Bool,    "Arrow3D",          on,  on, {290, 310, 290}},
    {Opt::ArrowSolid,       "ArrowSolid",       K::RadioButton,  G::Arrows,      S::Bool,    "ArrowSolid",       off, off, {300, 320, 300}},
    {Opt::ButtonType,       "ButtonType",       K::ListChoice,   G::None,        S::Integer, "ButtonType",       num(-1), num(2), {390, 40, 40}, always(20, "buttonType", P::Number)},
    {Opt::popupOver,        "popupOver",        K::CheckBox,     G::None,        S::Bool,    "popupOver",        off, off, {70, 90, 70}, whenSet(30, "popupOver", P::Flag)},
    {Opt::Border3D,         "Border3D",         K::CheckBox,     G::None,        S::Bool,    "Border3D",         off, on, {100, 120, 100}, whenSet(40, "3DBorder", P::Flag)},
    {Opt::WidthUpDown,      "WidthUpDown",      K::Spinner,      G::None,        S::Integer, "WidthUpDown",      num(300), num(300), {360, 10, 10}},
    {Opt::WidthEdit,        "WidthEdit",        K::SpinnerText,  G::None,        S::Nothing, "",                 txt("300"), txt("300"), {0, 0, 0}},
    {Opt::HeightUpDown,     "HeightUpDown",     K::Spinner,      G::None,        S::Integer, "HeightUpDown",     num(20), num(20), {370, 20, 20}},
    {Opt::HeightEdit,       "HeightEdit",       K::SpinnerText,  G::None,        S::Nothing, "",                 txt("20"), txt("20"), {0, 0, 0}},
    {Opt::PercentToggle,    "PercentToggle",    K::CheckBox,     G::None,        S::Bool,    "PercentToggle",    off, offThroughOn, {130, 150, 130}},
    {Opt::PercentToggle2,   "PercentToggle2",   K::CheckBox,     G::None,        S::Bool,    "PercentToggle2",   off, unchanged, {0, 160, 140}},
    {Opt::UseSound,         "UseSound",         K::CheckBox,     G::None,        S::Bool,    "UseSound",         on,  off, {120, 140, 120}},
    {Opt::UseSoundfilename, "UseSoundfilename", K::Text,         G::None,        S::String,  "UseSoundfilename", txt(""), txt(""), {460, 80, 80}, guarded(Opt::UseSound, whenSet(90, "overSound", P::Text))},
    {Opt::UseSoundclick,    "UseSoundclick",    K::Text,         G::None,        S::String,  "UseSoundclick",    txt(""), txt(""), {540, 160, 160}, guarded(Opt::UseSound, whenSet(80, "clickSound", P::Text))},
    {Opt::ExternalFile,     "ExternalFile",     K::CheckBox,     G::None,        S::Bool,    "ExternalFile",     on,  unchanged, {0, 60, 360}},
    {Opt::ExternalFilename, "ExternalFilename", K::Text,         G::None,        S::String,  "ExternalFilename", txt("menuitems.txt"), unchanged, {0, 170, 170}},

    {Opt::BgColor,          "BgColor",          K::Text,         G::None,        S::String,  "BgColor",          txt("FFCC99"), txt("FFCC99"), {410, 10, 30}, always(100, "backColor", P::Colour)},
    {Opt::BgColorHigh,      "BgColorHigh",      K::Text,         G::None,        S::String,  "BgColorHigh",      txt("FF5D00"), txt("FF5D00"), {420, 20, 40}, always(110, "backHighColor", P::Colour)},
    {Opt::FontColor,        "FontColor",        K::Text,         G::None,        S::String,  "FontColor",        txt("DF7000"), txt("FF5D00"), {430, 30, 50}, always(120, "fontColor", P::Colour)},
    {Opt::FontColorHigh,    "FontColorHigh",    K::Text,         G::None,        S::String,  "FontColorHigh",    txt("FEEFE6"), txt("FFCC99"), {440, 40, 60}, always(130, "fontHighColor", P::Colour)},
    {Opt::ShadowCheck,      "ShadowCheck",      K::CheckBox,     G::None,        S::Bool,    "ShadowCheck",      off, unchanged, {0, 70, 370}},
    {Opt::ShadowColor,      "ShadowColor",      K::Text,         G::None,        S::String,  "ShadowColor",      txt("DF7000"), unchanged, {0, 50, 10}, guarded(Opt::ShadowCheck, always(140, "shadowColor", P::Colour))},
    {Opt::ShadowHighColor,  "ShadowHighColor",  K::Text,         G::None,        S::String,  "ShadowHighColor",  txt("FEEFE6"), unchanged, {0, 60, 20}, guarded(Opt::ShadowCheck, always(150, "shadowHighColor", P::Colour))},
    {Opt::Background,       "Background",       K::Text,         G::None,        S::String,  "Background",       txt(""), unchanged, {0, 180, 180}, whenSet(10, "backPic", P::Text)},
    {Opt::FontName,         "FontName",         K::Text,         G::None,        S::String,  "FontName",         txt("Arial"), txt("Arial"), {450, 70, 70}},
    {Opt::FontSizeUpdown,   "FontSizeUpdown",   K::Spinner,      G::None,        S::Integer, "FontSizeUpdown",   num(12), num(12), {380, 30, 30}},
    {Opt::FontSize,         "FontSize",         K::SpinnerText,  G::None,        S::Nothing, "",                 txt("12"), txt("12"), {0, 0, 0}},
    {Opt::BoldButton,       "BoldButton",       K::Toggle,       G::None,        S::Bool,    "BoldButton",       off, off, {150, 180, 160}},
    {Opt::ItalicButton,     "ItalicButton",     K::Toggle,       G::None,        S::Bool,    "ItalicButton",     off, off, {140, 170, 150}},
    {Opt::SubUsesSame,      "SubUsesSame",      K::CheckBox,     G::None,        S::Bool,    "SubUsesSame",      on,  off, {310, 330, 310}, whenSet(170, "systemSubFont", P::Flag)},
    {Opt::StatusString,     "StatusString",     K::Text,         G::None,        S::String,  "StatusString",     txt("Use this to navigate my website"), txt("Navigate my website using this menu ..."), {470, 90, 90}, always(180, "statusString", P::Text)},
    {Opt::ShowLink,         "ShowLink",         K::RadioButton,  G::Statusbar,   S::Bool,    "ShowLink",         on,  off, {170, 200, 180}},
    {Opt::ShowText,         "ShowText",         K::RadioButton,  G::Statusbar,   S::Bool,    "ShowText",         off, on, {180, 210, 190}},

    {Opt::PreAppletLines,   "PreAppletLines",   K::Lines,        G::None,        S::FragmentFile, "PreAppletHTML.txt",    txt(""), unchanged, {0, 10, 10}},
    {Opt::ParamLines,       "ParamLines",       K::Lines,        G::None,        S::FragmentFile, "AppletParamsHTML.txt", txt(""), unchanged, {0, 30, 30}},
    {Opt::PostAppletLines,  "PostAppletLines",  K::Lines,        G::None,        S::FragmentFile, "PostAppletHTML.txt",   txt(""), unchanged, {0, 20, 20}},
    {Opt::DefaultTarget,    "DefaultTarget",    K::EditableList, G::None,        S::Integer, "DefaultTarget",    pick(-1, kNoDefaultTarget), pick(2, "_self"), {400, 50, 50}},
    {Opt::MayScript,        "MayScript",        K::CheckBox,     G::None,        S::Bool,    "MayScript",        on,  on, {270, 290, 270}},
    {Opt::AppletCode,       "AppletCode",       K::Text,         G::None,        S::String,  "AppletCode",       txt("apPopupMenu"), txt("apPopupMenu"), {500, 120, 120}},
    {Opt::AppletArchive,    "AppletArchive",    K::Text,         G::None,        S::String,  "AppletArchive",    txt("apPopupMenu.jar"), txt("apPopupMenu.jar"), {510, 130, 130}},
    {Opt::AppletName,       "AppletName",       K::Text,         G::None,        S::String,  "AppletName",       txt("apPopmenuApplet"), txt("MyMenu"), {520, 140, 140}},
    {Opt::UseCodebase,      "UseCodebase",      K::CheckBox,     G::None,        S::Bool,    "UseCodebase",      off, off, {280, 300, 280}},
    {Opt::AppletCodebase,   "AppletCodebase",   K::Text,         G::None,        S::String,  "AppletCodebase",   txt(".\\"), txt(".\\"), {530, 150, 150}},
    {Opt::IMGUseFile,       "IMGUseFile",       K::RadioButton,  G::Image,       S::Bool,    "IMGUseFile",       on,  off, {210, 230, 210}},
    {Opt::IMGUseFilePath,   "IMGUseFilePath",   K::RadioButton,  G::Image,       S::Bool,    "IMGUseFilePath",   off, off, {220, 240, 220}},
    {Opt::IMGUseThisPath,   "IMGUseThisPath",   K::RadioButton,  G::Image,       S::Bool,    "IMGUseThisPath",   off, on, {230, 250, 230}},
    {Opt::DefaultIMGpath,   "DefaultIMGpath",   K::Text,         G::None,        S::String,  "DefaultIMGpath",   txt(""), txt("..\\images\\"), {480, 100, 100}},
    {Opt::SNDUseFile,       "SNDUseFile",       K::RadioButton,  G::SoundFile,   S::Bool,    "SNDUseFile",       on,  off, {240, 260, 240}},
    {Opt::SNDUseFilePath,   "SNDUseFilePath",   K::RadioButton,  G::SoundFile,   S::Bool,    "SNDUseFilePath",   off, off, {250, 270, 250}},
    {Opt::SNDUseThisPath,   "SNDUseThisPath",   K::RadioButton,  G::SoundFile,   S::Bool,    "SNDUseThisPath",   off, on, {260, 280, 260}},
    {Opt::DefaultSNDpath,   "DefaultSNDpath",   K::Text,         G::None,        S::String,  "DefaultSNDpath",   txt(""), txt("..\\sounds\\"), {490, 110, 110}},

    {Opt::IncludeBasicHTML, "IncludeBasicHTML", K::CheckBox,     G::None,        S::Bool,    "IncludeBasicHTML", off, off, {190, 220, 200}},
    {Opt::IncludeMenuScript, "IncludeMenuScript", K::CheckBox,   G::None,        S::Bool,    "IncludeMenuScript", off, off, {200, 380, 380}},
    {Opt::IncludePlainLinks, "IncludePlainLinks", K::CheckBox,   G::None,        S::Bool,    "IncludePlainLinks", off, off, {205, 390, 390}},

    {Opt::EnableHints,      "EnableHints",      K::CheckBox,     G::None,        S::Bool,    "EnableHints",      on,  on, {160, 190, 170}},
    {Opt::DefLang1,         "DefLang1",         K::RadioButton,  G::Generic,     S::Bool,    "DefLang1",         on,  on, {80, 100, 80}},
    {Opt::DefLang2,         "DefLang2",         K::RadioButton,  G::Generic,     S::Bool,    "DefLang2",         off, off, {90, 110, 90}},
    {Opt::NoNag,            "NoNag",            K::CheckBox,     G::None,        S::Bool,    "NoNagMode",        off, off, {10, 80, 10}},
    {Opt::AutoLoadSettings, "AutoLoadSettings", K::CheckBox,     G::None,        S::Bool,    "AutoLoadSettings", on,  on, {320, 340, 320}},
    {Opt::AutoLoadProject,  "AutoLoadProject",  K::CheckBox,     G::None,        S::Bool,    "AutoLoadProject",  off, on, {330, 350, 330}},
    {Opt::AutoSaveSettings, "AutoSaveSettings", K::CheckBox,     G::None,        S::Bool,    "AutoSaveSettings", on,  on, {340, 360, 340}},
    {Opt::AutoSaveProject,  "AutoSaveProject",  K::CheckBox,     G::None,        S::Bool,    "AutoSaveProject",  off, on, {350, 370, 350}},
};
// clang-format on
static_assert(std::size(kOptions) == kOptionCount);

// Entry i is ButtonType index i. setIndex stores -1 for any index outside this list, which is also
// the creation value, meaning no entry is picked.
constexpr std::string_view kButtonTypeEntries[] = {
    "0 - no buttons",
    "1 - flat buttons with mouseover effect",
    "2 - flat buttons w/o mouseover effect",
    "3 - fat buttons with mouseover effect",
    "4 - fat buttons w/o mouseover effect",
    "5 - fat buttons with FAT buttons mouseover effect",
};
// Default Settings picks index 2, "_self". The last entry is kNoDefaultTarget, which is also the
// creation text, paired with index -1.
constexpr std::string_view kDefaultTargetEntries[] = {"_blank", "_parent", "_self", "_top",
                                                      kNoDefaultTarget};

// The members of each radio group in table order, returned by groupMembers. setOn turns off the
// others in the array of the group named in the button's row, and imagePathMode and soundPathMode
// test their groups in this order.
constexpr Opt kOrientation[] = {Opt::isHorizontal, Opt::isVertical};
constexpr Opt kAlignment[] = {Opt::AlignLeft, Opt::AlignCenter, Opt::AlignRight};
constexpr Opt kArrows[] = {Opt::Arrow3D, Opt::ArrowSolid};
constexpr Opt kStatusbar[] = {Opt::ShowLink, Opt::ShowText};
constexpr Opt kGeneric[] = {Opt::DefLang1, Opt::DefLang2};
constexpr Opt kImage[] = {Opt::IMGUseFile, Opt::IMGUseFilePath, Opt::IMGUseThisPath};
constexpr Opt kSoundFile[] = {Opt::SNDUseFile, Opt::SNDUseFilePath, Opt::SNDUseThisPath};

// Kinds whose value is the on flag. Spinner and ListChoice values are numbers, and the text kinds
// are listed below.
bool isBoolKind(OptionKind k) {
    return k == K::CheckBox || k == K::RadioButton || k == K::Toggle;
}
bool isTextKind(OptionKind k) {
    return k == K::Text || k == K::Lines || k == K::SpinnerText || k == K::EditableList;
}

// A failed check names the option's control so the wrong call can be found.
void requireKind(Opt id, bool ok) {
    TARVINEX_ASSERT(ok, "option " + std::string(GeneratorOptions::info(id).name) +
                            " has no value of that kind");
}

} // namespace

// Accepts an optional sign and then decimal digits that fill the whole text. For example "+12"
// gives 12 and "-7" gives -7, while "", "+", "+-3", "12a" and any value outside int all give
// nullopt.
std::optional<int> parseWholeNumber(std::string_view text) {
    // An optional sign, then decimal digits only; from_chars itself takes "-" but not "+".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // A lone "+" or "+-" must be refused here, because from_chars would otherwise accept the
        // "-" that follows the stripped "+".
        if (text.empty() || text.front() == '-')
            return std::nullopt;
    }
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // ptr != last refuses trailing characters, and ec is set both for an empty text and for one
    // that overflows int.
    if (text.empty() || ec != std::errc{} || ptr != last)
        return std::nullopt;
    return value;
}

// Copies every row's creation value into its state. Only the three spinners get a maximum here,
// and every other option keeps the maximum that State starts with.
GeneratorOptions::GeneratorOptions() {
    for (const OptionInfo& o : kOptions) {
        State& s = state(o.id);
        s.on = o.creation.on;
        s.number = o.creation.number;
        s.text = o.creation.text;
    }
    // The width and height spinners start with the pixel range because both percent toggles start
    // off.
    state(Opt::WidthUpDown).maximum = kPixelMax;
    state(Opt::HeightUpDown).maximum = kPixelMax;
    state(Opt::FontSizeUpdown).maximum = kFontSizeMax;
}

// Indexes the table by the enum's value, so the rows must stay in the order of Opt. The
// static_assert checks only their number.
const OptionInfo& GeneratorOptions::info(Opt id) {
    return kOptions[static_cast<std::size_t>(id)];
}

std::span<const OptionInfo> GeneratorOptions::all() {
    return kOptions;
}

// A linear search over the control names. It returns nullopt when no row matches.
std::optional<Opt> GeneratorOptions::findByName(std::string_view controlName) {
    for (const OptionInfo& o : kOptions) {
        if (o.name == controlName)
            return o.id;
    }
    return std::nullopt;
}

// Skips spinner texts, which have an empty stored name, and fragment files, whose stored name is a
// file name. Neither can be found by a stored setting name.
std::optional<Opt> GeneratorOptions::findByStoredName(std::string_view storedName) {
    for (const OptionInfo& o : kOptions) {
        if (o.storedAs != S::Nothing && o.storedAs != S::FragmentFile && o.storedName == storedName)
            return o.id;
    }
    return std::nullopt;
}

namespace {

// The options that have a step in a procedure (step(o) > 0), by step; with kindFirst, ordered by
// kind of stored value first.
template <class Step>
std::vector<Opt> orderBy(Step step, bool kindFirst) {
    // Options whose step in this procedure is 0 take no part in it and are left out.
    std::vector<const OptionInfo*> rows;
    for (const OptionInfo& o : kOptions) {
        if (step(o) > 0)
            rows.push_back(&o);
    }
    const auto key = [&](const OptionInfo* o) {
        // With kindFirst false, every key starts with StoredAs::Nothing, so only the step orders
        // them. With kindFirst true, each kind of stored value forms one block, and within a block
        // the rows go by step.
        return std::pair(kindFirst ? o->storedAs : StoredAs::Nothing, step(*o));
    };
    // A stable sort keeps equal keys in table order. In defaults order, for example, NoNag (step
    // 10) comes before isHorizontal (step 20) although it comes later in the table.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const OptionInfo* a, const OptionInfo* b) { return key(a) < key(b); });
    std::vector<Opt> ids;
    for (const OptionInfo* o : rows)
        ids.push_back(o->id);
    return ids;
}

} // namespace

// Each order is built on the first call and held in a function-local static. The returned span
// points into it for the rest of the program.
std::span<const Opt> GeneratorOptions::defaultsOrder() {
    static const std::vector<Opt> order =
        orderBy([](const OptionInfo& o) { return o.steps.defaults; }, false);
    return order;
}

std::span<const Opt> GeneratorOptions::saveOrder() {
    static const std::vector<Opt> order =
        orderBy([](const OptionInfo& o) { return o.steps.save; }, true);
    return order;
}

std::span<const Opt> GeneratorOptions::loadOrder() {
    static const std::vector<Opt> order =
        orderBy([](const OptionInfo& o) { return o.steps.load; }, true);
    return order;
}

// Only ButtonType and DefaultTarget have entries, and they are the only options of a list kind.
// Any other option gets an empty span.
std::span<const std::string_view> GeneratorOptions::entries(Opt list) {
    if (list == Opt::ButtonType)
        return kButtonTypeEntries;
    if (list == Opt::DefaultTarget)
        return kDefaultTargetEntries;
    return {};
}

// G::None gives an empty span, so turning on a radio button without a group turns nothing else
// off.
std::span<const Opt> GeneratorOptions::groupMembers(RadioGroup group) {
    switch (group) {
    case G::Orientation:
        return kOrientation;
    case G::Alignment:
        return kAlignment;
    case G::Arrows:
        return kArrows;
    case G::Statusbar:
        return kStatusbar;
    case G::Generic:
        return kGeneric;
    case G::Image:
        return kImage;
    case G::SoundFile:
        return kSoundFile;
    case G::None:
        break;
    }
    return {};
}

// linkedText and spinnerOf are inverse pairs over the three spinners and their texts. Any other
// option fails the assertion.
Opt GeneratorOptions::linkedText(Opt spinner) {
    switch (spinner) {
    case Opt::WidthUpDown:
        return Opt::WidthEdit;
    case Opt::HeightUpDown:
        return Opt::HeightEdit;
    case Opt::FontSizeUpdown:
        return Opt::FontSize;
    default:
        TARVINEX_FAIL("option " + std::string(info(spinner).name) + " is not a spinner");
    }
}

Opt GeneratorOptions::spinnerOf(Opt linkedText) {
    switch (linkedText) {
    case Opt::WidthEdit:
        return Opt::WidthUpDown;
    case Opt::HeightEdit:
        return Opt::HeightUpDown;
    case Opt::FontSize:
        return Opt::FontSizeUpdown;
    default:
        TARVINEX_FAIL("option " + std::string(info(linkedText).name) + " is not a spinner text");
    }
}

// Reports are dropped while no observer is set.
void GeneratorOptions::changed(Opt id) {
    if (m_observer)
        m_observer->optionChanged(id);
}

bool GeneratorOptions::isOn(Opt id) const {
    requireKind(id, isBoolKind(info(id).kind));
    return state(id).on;
}

// Returns before reporting when the value does not change. A repeated setOn therefore neither
// reports anything nor runs the percent handling again.
void GeneratorOptions::setOn(Opt id, bool on) {
    const OptionInfo& o = info(id);
    requireKind(id, isBoolKind(o.kind));
    State& s = state(id);
    if (s.on == on)
        return;
    s.on = on;
    // Only turning a button on affects its group, and every other member that was on gets its own
    // report first. Turning a button off leaves the whole group off.
    if (on && o.kind == K::RadioButton) {
        for (Opt other : groupMembers(o.group)) {
            if (other != id && state(other).on) {
                state(other).on = false;
                changed(other);
            }
        }
    }
    changed(id);
    // The percent toggles re-derive their spinner's range after the toggle's own change has been
    // reported.
    if (id == Opt::PercentToggle)
        percentToggled(id, Opt::WidthUpDown);
    else if (id == Opt::PercentToggle2)
        percentToggled(id, Opt::HeightUpDown);
}

// When the toggle is on, setMaximum first narrows the range, so settleSpinner no longer accepts
// typed text above kPercentMax. For example, with "300" typed and kPercentMax below 300, the
// stored number keeps an old value that may lie above the new maximum, and setPosition brings it
// down to kPercentMax.
void GeneratorOptions::percentToggled(Opt toggle, Opt spinner) {
    if (isOn(toggle)) {
        setMaximum(spinner, kPercentMax);
        settleSpinner(spinner);
        if (position(spinner) > kPercentMax)
            setPosition(spinner, kPercentMax);
    } else {
        // Turning the toggle off widens the range back to pixels without moving the position.
        setMaximum(spinner, kPixelMax);
        settleSpinner(spinner);
    }
    // The linked text is always rewritten to the settled position. setText reports only when the
    // text differs.
    setText(linkedText(spinner), std::to_string(position(spinner)));
}

const std::string& GeneratorOptions::text(Opt id) const {
    requireKind(id, isTextKind(info(id).kind));
    return state(id).text;
}

void GeneratorOptions::setText(Opt id, std::string_view text) {
    const OptionKind kind = info(id).kind;
    requireKind(id, isTextKind(kind));
    State& s = state(id);
    // Typing into an editable list always clears the picked index, even when the typed text equals
    // an entry. With "_self" picked at index 2, typing "_self" sets the index to -1 and reports
    // the change.
    if (kind == K::EditableList) {
        // Typing: whatever the text, no entry counts as picked.
        const bool indexChanged = s.number != -1;
        const bool textChanged = s.text != text;
        if (!indexChanged && !textChanged)
            return;
        s.number = -1;
        s.text = text;
        changed(id);
        return;
    }
    if (s.text == text)
        return;
    s.text = text;
    changed(id);
}

// Typed text wins when it is a whole number from 0 to the maximum. Otherwise, as with "abc", "-5"
// or a number above the maximum, the stored number is used.
int GeneratorOptions::position(Opt spinner) const {
    requireKind(spinner, info(spinner).kind == K::Spinner);
    const State& s = state(spinner);
    if (const auto typed = parseWholeNumber(state(linkedText(spinner)).text);
        typed && *typed >= 0 && *typed <= s.maximum)
        return *typed;
    return s.number;
}

// Folds an accepted typed text into the stored number without a report, so later comparisons see
// one value.
void GeneratorOptions::settleSpinner(Opt spinner) {
    state(spinner).number = position(spinner);
}

// The value is clamped to 0..maximum first, so -3 becomes 0. spinnerPositionChanging comes before
// the number changes, while the observer can still read the old position.
void GeneratorOptions::setPosition(Opt spinner, int value) {
    requireKind(spinner, info(spinner).kind == K::Spinner);
    value = std::clamp(value, 0, state(spinner).maximum);
    settleSpinner(spinner);
    // The comparison is made after settling, so a typed text that already equals value causes no
    // position report. The text is then rewritten either way.
    if (position(spinner) != value) {
        if (m_observer)
            m_observer->spinnerPositionChanging(spinner);
        state(spinner).number = value;
        changed(spinner);
    }
    setText(linkedText(spinner), std::to_string(value));
}

int GeneratorOptions::maximum(Opt spinner) const {
    requireKind(spinner, info(spinner).kind == K::Spinner);
    return state(spinner).maximum;
}

// The new maximum does not clamp the current position. percentToggled does that itself.
void GeneratorOptions::setMaximum(Opt spinner, int maximum) {
    requireKind(spinner, info(spinner).kind == K::Spinner);
    State& s = state(spinner);
    if (s.maximum == maximum)
        return;
    s.maximum = maximum;
    changed(spinner);
}

int GeneratorOptions::index(Opt list) const {
    const OptionKind kind = info(list).kind;
    requireKind(list, kind == K::ListChoice || kind == K::EditableList);
    return state(list).number;
}

// An index outside the entries becomes -1, so setIndex(DefaultTarget, 7) stores -1. A ListChoice
// keeps only the index.
void GeneratorOptions::setIndex(Opt list, int index) {
    const OptionKind kind = info(list).kind;
    requireKind(list, kind == K::ListChoice || kind == K::EditableList);
    const auto list_entries = entries(list);
    const bool valid = index >= 0 && static_cast<std::size_t>(index) < list_entries.size();
    if (!valid)
        index = -1;
    State& s = state(list);
    if (kind == K::ListChoice) {
        if (s.number == index)
            return;
        s.number = index;
        changed(list);
        return;
    }
    // An editable list also takes the picked entry's text, or an empty text for -1, and reports
    // when either the index or the text changes.
    const std::string_view newText = valid ? list_entries[static_cast<std::size_t>(index)] : "";
    if (s.number == index && s.text == newText)
        return;
    s.number = index;
    s.text = newText;
    changed(list);
}

// Returns the first member of the group that is on, in group order, and None when setOn has left
// every member off. soundPathMode does the same over the sound group.
ImagePathMode GeneratorOptions::imagePathMode() const {
    if (isOn(Opt::IMGUseFile))
        return ImagePathMode::FileNameOnly;
    if (isOn(Opt::IMGUseFilePath))
        return ImagePathMode::FullPath;
    if (isOn(Opt::IMGUseThisPath))
        return ImagePathMode::DefaultPath;
    return ImagePathMode::None;
}

ImagePathMode GeneratorOptions::soundPathMode() const {
    if (isOn(Opt::SNDUseFile))
        return ImagePathMode::FileNameOnly;
    if (isOn(Opt::SNDUseFilePath))
        return ImagePathMode::FullPath;
    if (isOn(Opt::SNDUseThisPath))
        return ImagePathMode::DefaultPath;
    return ImagePathMode::None;
}

// The snapshot holds a copy of every option's state, including the spinner maximums.
GeneratorOptions::Snapshot GeneratorOptions::snapshot() const {
    Snapshot s;
    s.m_states = m_states;
    return s;
}

// Assigns each option whose state differs in any of the four fields and reports it, in enum order.
// It does not run the radio group or percent handling, and it does not report
// spinnerPositionChanging.
void GeneratorOptions::restore(const Snapshot& snapshot) {
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const State& from = snapshot.m_states[i];
        State& to = m_states[i];
        if (to.on == from.on && to.number == from.number && to.maximum == from.maximum &&
            to.text == from.text)
            continue;
        to = from;
        changed(static_cast<Opt>(i));
    }
}

// Compares the same four fields that restore uses to decide whether a state changed.
bool GeneratorOptions::Snapshot::operator==(const Snapshot& other) const {
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        const State& a = m_states[i];
        const State& b = other.m_states[i];
        if (a.on != b.on || a.number != b.number || a.maximum != b.maximum || a.text != b.text)
            return false;
    }
    return true;
}

// Runs every option with a Default Settings step through the set methods, so group exclusion,
// percent handling and reports happen as for a user's change. Order matters: isHorizontal (20)
// turns on and turns isVertical off, so the later setOn(isVertical, false) does nothing.
void applyDefaults(GeneratorOptions& o, MenuTree& tree) {
    for (const Opt id : GeneratorOptions::defaultsOrder()) {
        const OptionInfo& info = GeneratorOptions::info(id);
        const OptionValue& value = *info.afterDefaults;
        switch (info.kind) {
        case K::CheckBox:
        case K::RadioButton:
        case K::Toggle:
            // throughOn sets the option on before its final value, so it passes through the on
            // state even when it is already off.
            if (value.throughOn)
                o.setOn(id, true);
            o.setOn(id, value.on);
            break;
        case K::Spinner:
            o.setPosition(id, value.number);
            break;
        case K::ListChoice:
        case K::EditableList:
            o.setIndex(id, value.number);
            break;
        case K::Text:
        case K::Lines:
        case K::SpinnerText:
            o.setText(id, value.text);
            break;
        }
    }
    // Default Settings also empties the menu tree, once all options are set.
    tree.clear();
}

} // namespace tarvinex
