#include "model/options.h"

#include "io/assertion.h"
#include "model/menu_tree.h"

#include <algorithm>
#include <charconv>

namespace tarvinex {

namespace {

using K = OptionKind;
using G = RadioGroup;
using S = StoredAs;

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
constexpr std::optional<OptionValue> unchanged = std::nullopt;

// clang-format off
const OptionInfo kOptions[] = {
    {Opt::isHorizontal,     "isHorizontal",     K::RadioButton,  G::Orientation, S::Bool,    "isHorizontal",     on,  on},
    {Opt::isVertical,       "isVertical",       K::RadioButton,  G::Orientation, S::Bool,    "isVertical",       off, off},
    {Opt::AlignLeft,        "AlignLeft",        K::RadioButton,  G::Alignment,   S::Bool,    "AlignLeft",        on,  on},
    {Opt::AlignCenter,      "AlignCenter",      K::RadioButton,  G::Alignment,   S::Bool,    "AlignCenter",      off, off},
    {Opt::AlignRight,       "AlignRight",       K::RadioButton,  G::Alignment,   S::Bool,    "AlignRight",       off, off},
    {Opt::UseArrows,        "UseArrows",        K::CheckBox,     G::None,        S::Bool,    "UseArrows",        on,  off},
    {Opt::Arrow3D,          "Arrow3D",          K::RadioButton,  G::Arrows,      S::Bool,    "Arrow3D",          on,  on},
    {Opt::ArrowSolid,       "ArrowSolid",       K::RadioButton,  G::Arrows,      S::Bool,    "ArrowSolid",       off, off},
    {Opt::ButtonType,       "ButtonType",       K::ListChoice,   G::None,        S::Integer, "ButtonType",       num(-1), num(2)},
    {Opt::popupOver,        "popupOver",        K::CheckBox,     G::None,        S::Bool,    "popupOver",        off, off},
    {Opt::Border3D,         "Border3D",         K::CheckBox,     G::None,        S::Bool,    "Border3D",         off, on},
    {Opt::WidthUpDown,      "WidthUpDown",      K::Spinner,      G::None,        S::Integer, "WidthUpDown",      num(300), num(300)},
    {Opt::WidthEdit,        "WidthEdit",        K::SpinnerText,  G::None,        S::Nothing, "",                 txt("300"), txt("300")},
    {Opt::HeightUpDown,     "HeightUpDown",     K::Spinner,      G::None,        S::Integer, "HeightUpDown",     num(20), num(20)},
    {Opt::HeightEdit,       "HeightEdit",       K::SpinnerText,  G::None,        S::Nothing, "",                 txt("20"), txt("20")},
    {Opt::PercentToggle,    "PercentToggle",    K::CheckBox,     G::None,        S::Bool,    "PercentToggle",    off, off},
    {Opt::PercentToggle2,   "PercentToggle2",   K::CheckBox,     G::None,        S::Bool,    "PercentToggle2",   off, unchanged},
    {Opt::UseSound,         "UseSound",         K::CheckBox,     G::None,        S::Bool,    "UseSound",         on,  off},
    {Opt::UseSoundfilename, "UseSoundfilename", K::Text,         G::None,        S::String,  "UseSoundfilename", txt(""), txt("")},
    {Opt::UseSoundclick,    "UseSoundclick",    K::Text,         G::None,        S::String,  "UseSoundclick",    txt(""), txt("")},
    {Opt::ExternalFile,     "ExternalFile",     K::CheckBox,     G::None,        S::Bool,    "ExternalFile",     on,  unchanged},
    {Opt::ExternalFilename, "ExternalFilename", K::Text,         G::None,        S::String,  "ExternalFilename", txt("menuitems.txt"), unchanged},

    {Opt::BgColor,          "BgColor",          K::Text,         G::None,        S::String,  "BgColor",          txt("FFCC99"), txt("FFCC99")},
    {Opt::BgColorHigh,      "BgColorHigh",      K::Text,         G::None,        S::String,  "BgColorHigh",      txt("FF5D00"), txt("FF5D00")},
    {Opt::FontColor,        "FontColor",        K::Text,         G::None,        S::String,  "FontColor",        txt("DF7000"), txt("FF5D00")},
    {Opt::FontColorHigh,    "FontColorHigh",    K::Text,         G::None,        S::String,  "FontColorHigh",    txt("FEEFE6"), txt("FFCC99")},
    {Opt::ShadowCheck,      "ShadowCheck",      K::CheckBox,     G::None,        S::Bool,    "ShadowCheck",      off, unchanged},
    {Opt::ShadowColor,      "ShadowColor",      K::Text,         G::None,        S::String,  "ShadowColor",      txt("DF7000"), unchanged},
    {Opt::ShadowHighColor,  "ShadowHighColor",  K::Text,         G::None,        S::String,  "ShadowHighColor",  txt("FEEFE6"), unchanged},
    {Opt::Background,       "Background",       K::Text,         G::None,        S::String,  "Background",       txt(""), unchanged},
    {Opt::FontName,         "FontName",         K::Text,         G::None,        S::String,  "FontName",         txt("Arial"), txt("Arial")},
    {Opt::FontSizeUpdown,   "FontSizeUpdown",   K::Spinner,      G::None,        S::Integer, "FontSizeUpdown",   num(12), num(12)},
    {Opt::FontSize,         "FontSize",         K::SpinnerText,  G::None,        S::Nothing, "",                 txt("12"), txt("12")},
    {Opt::BoldButton,       "BoldButton",       K::Toggle,       G::None,        S::Bool,    "BoldButton",       off, off},
    {Opt::ItalicButton,     "ItalicButton",     K::Toggle,       G::None,        S::Bool,    "ItalicButton",     off, off},
    {Opt::SubUsesSame,      "SubUsesSame",      K::CheckBox,     G::None,        S::Bool,    "SubUsesSame",      on,  off},
    {Opt::StatusString,     "StatusString",     K::Text,         G::None,        S::String,  "StatusString",     txt("Use this to navigate my website"), txt("Navigate my website using this menu ...")},
    {Opt::ShowLink,         "ShowLink",         K::RadioButton,  G::Statusbar,   S::Bool,    "ShowLink",         on,  off},
    {Opt::ShowText,         "ShowText",         K::RadioButton,  G::Statusbar,   S::Bool,    "ShowText",         off, on},

    {Opt::PreAppletLines,   "PreAppletLines",   K::Lines,        G::None,        S::FragmentFile, "PreAppletHTML.txt",    txt(""), unchanged},
    {Opt::ParamLines,       "ParamLines",       K::Lines,        G::None,        S::FragmentFile, "AppletParamsHTML.txt", txt(""), unchanged},
    {Opt::PostAppletLines,  "PostAppletLines",  K::Lines,        G::None,        S::FragmentFile, "PostAppletHTML.txt",   txt(""), unchanged},
    {Opt::DefaultTarget,    "DefaultTarget",    K::EditableList, G::None,        S::Integer, "DefaultTarget",    pick(-1, kNoDefaultTarget), pick(2, "_self")},
    {Opt::MayScript,        "MayScript",        K::CheckBox,     G::None,        S::Bool,    "MayScript",        on,  on},
    {Opt::AppletCode,       "AppletCode",       K::Text,         G::None,        S::String,  "AppletCode",       txt("apPopupMenu"), txt("apPopupMenu")},
    {Opt::AppletArchive,    "AppletArchive",    K::Text,         G::None,        S::String,  "AppletArchive",    txt("apPopupMenu.jar"), txt("apPopupMenu.jar")},
    {Opt::AppletName,       "AppletName",       K::Text,         G::None,        S::String,  "AppletName",       txt("apPopmenuApplet"), txt("MyMenu")},
    {Opt::UseCodebase,      "UseCodebase",      K::CheckBox,     G::None,        S::Bool,    "UseCodebase",      off, off},
    {Opt::AppletCodebase,   "AppletCodebase",   K::Text,         G::None,        S::String,  "AppletCodebase",   txt(".\\"), txt(".\\")},
    {Opt::IMGUseFile,       "IMGUseFile",       K::RadioButton,  G::Image,       S::Bool,    "IMGUseFile",       on,  off},
    {Opt::IMGUseFilePath,   "IMGUseFilePath",   K::RadioButton,  G::Image,       S::Bool,    "IMGUseFilePath",   off, off},
    {Opt::IMGUseThisPath,   "IMGUseThisPath",   K::RadioButton,  G::Image,       S::Bool,    "IMGUseThisPath",   off, on},
    {Opt::DefaultIMGpath,   "DefaultIMGpath",   K::Text,         G::None,        S::String,  "DefaultIMGpath",   txt(""), txt("..\\images\\")},
    {Opt::SNDUseFile,       "SNDUseFile",       K::RadioButton,  G::SoundFile,   S::Bool,    "SNDUseFile",       on,  off},
    {Opt::SNDUseFilePath,   "SNDUseFilePath",   K::RadioButton,  G::SoundFile,   S::Bool,    "SNDUseFilePath",   off, off},
    {Opt::SNDUseThisPath,   "SNDUseThisPath",   K::RadioButton,  G::SoundFile,   S::Bool,    "SNDUseThisPath",   off, on},
    {Opt::DefaultSNDpath,   "DefaultSNDpath",   K::Text,         G::None,        S::String,  "DefaultSNDpath",   txt(""), txt("..\\sounds\\")},

    {Opt::IncludeBasicHTML, "IncludeBasicHTML", K::CheckBox,     G::None,        S::Bool,    "IncludeBasicHTML", off, off},
    {Opt::IncludeMenuScript, "IncludeMenuScript", K::CheckBox,   G::None,        S::Bool,    "IncludeMenuScript", off, off},

    {Opt::EnableHints,      "EnableHints",      K::CheckBox,     G::None,        S::Bool,    "EnableHints",      on,  on},
    {Opt::DefLang1,         "DefLang1",         K::RadioButton,  G::Generic,     S::Bool,    "DefLang1",         on,  on},
    {Opt::DefLang2,         "DefLang2",         K::RadioButton,  G::Generic,     S::Bool,    "DefLang2",         off, off},
    {Opt::NoNag,            "NoNag",            K::CheckBox,     G::None,        S::Bool,    "NoNagMode",        off, off},
    {Opt::AutoLoadSettings, "AutoLoadSettings", K::CheckBox,     G::None,        S::Bool,    "AutoLoadSettings", on,  on},
    {Opt::AutoLoadProject,  "AutoLoadProject",  K::CheckBox,     G::None,        S::Bool,    "AutoLoadProject",  off, on},
    {Opt::AutoSaveSettings, "AutoSaveSettings", K::CheckBox,     G::None,        S::Bool,    "AutoSaveSettings", on,  on},
    {Opt::AutoSaveProject,  "AutoSaveProject",  K::CheckBox,     G::None,        S::Bool,    "AutoSaveProject",  off, on},
};
// clang-format on
static_assert(std::size(kOptions) == kOptionCount);

constexpr std::string_view kButtonTypeEntries[] = {
    "0 - no buttons",
    "1 - flat buttons with mouseover effect",
    "2 - flat buttons w/o mouseover effect",
    "3 - fat buttons with mouseover effect",
    "4 - fat buttons w/o mouseover effect",
    "5 - fat buttons with FAT buttons mouseover effect",
};
constexpr std::string_view kDefaultTargetEntries[] = {"_blank", "_parent", "_self", "_top",
                                                      kNoDefaultTarget};

constexpr Opt kOrientation[] = {Opt::isHorizontal, Opt::isVertical};
constexpr Opt kAlignment[] = {Opt::AlignLeft, Opt::AlignCenter, Opt::AlignRight};
constexpr Opt kArrows[] = {Opt::Arrow3D, Opt::ArrowSolid};
constexpr Opt kStatusbar[] = {Opt::ShowLink, Opt::ShowText};
constexpr Opt kGeneric[] = {Opt::DefLang1, Opt::DefLang2};
constexpr Opt kImage[] = {Opt::IMGUseFile, Opt::IMGUseFilePath, Opt::IMGUseThisPath};
constexpr Opt kSoundFile[] = {Opt::SNDUseFile, Opt::SNDUseFilePath, Opt::SNDUseThisPath};

bool isBoolKind(OptionKind k) {
    return k == K::CheckBox || k == K::RadioButton || k == K::Toggle;
}
bool isTextKind(OptionKind k) {
    return k == K::Text || k == K::Lines || k == K::SpinnerText || k == K::EditableList;
}

void requireKind(Opt id, bool ok) {
    TARVINEX_ASSERT(ok, "option " + std::string(GeneratorOptions::info(id).name) +
                            " has no value of that kind");
}

} // namespace

std::optional<int> parseWholeNumber(std::string_view text) {
    // An optional sign, then decimal digits only; from_chars itself takes "-" but not "+".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-')
            return std::nullopt;
    }
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    if (text.empty() || ec != std::errc{} || ptr != last)
        return std::nullopt;
    return value;
}

GeneratorOptions::GeneratorOptions() {
    for (const OptionInfo& o : kOptions) {
        State& s = state(o.id);
        s.on = o.creation.on;
        s.number = o.creation.number;
        s.text = o.creation.text;
    }
    state(Opt::WidthUpDown).maximum = kPixelMax;
    state(Opt::HeightUpDown).maximum = kPixelMax;
    state(Opt::FontSizeUpdown).maximum = kFontSizeMax;
}

const OptionInfo& GeneratorOptions::info(Opt id) {
    return kOptions[static_cast<std::size_t>(id)];
}

std::span<const OptionInfo> GeneratorOptions::all() {
    return kOptions;
}

std::optional<Opt> GeneratorOptions::findByName(std::string_view controlName) {
    for (const OptionInfo& o : kOptions) {
        if (o.name == controlName)
            return o.id;
    }
    return std::nullopt;
}

std::optional<Opt> GeneratorOptions::findByStoredName(std::string_view storedName) {
    for (const OptionInfo& o : kOptions) {
        if (o.storedAs != S::Nothing && o.storedAs != S::FragmentFile && o.storedName == storedName)
            return o.id;
    }
    return std::nullopt;
}

std::span<const std::string_view> GeneratorOptions::entries(Opt list) {
    if (list == Opt::ButtonType)
        return kButtonTypeEntries;
    if (list == Opt::DefaultTarget)
        return kDefaultTargetEntries;
    return {};
}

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

void GeneratorOptions::changed(Opt id) {
    if (m_observer)
        m_observer->optionChanged(id);
}

bool GeneratorOptions::isOn(Opt id) const {
    requireKind(id, isBoolKind(info(id).kind));
    return state(id).on;
}

void GeneratorOptions::setOn(Opt id, bool on) {
    const OptionInfo& o = info(id);
    requireKind(id, isBoolKind(o.kind));
    State& s = state(id);
    if (s.on == on)
        return;
    s.on = on;
    if (on && o.kind == K::RadioButton) {
        for (Opt other : groupMembers(o.group)) {
            if (other != id && state(other).on) {
                state(other).on = false;
                changed(other);
            }
        }
    }
    changed(id);
    if (id == Opt::PercentToggle)
        percentToggled(id, Opt::WidthUpDown);
    else if (id == Opt::PercentToggle2)
        percentToggled(id, Opt::HeightUpDown);
}

void GeneratorOptions::percentToggled(Opt toggle, Opt spinner) {
    if (isOn(toggle)) {
        setMaximum(spinner, kPercentMax);
        settleSpinner(spinner);
        if (position(spinner) > kPercentMax)
            setPosition(spinner, kPercentMax);
    } else {
        setMaximum(spinner, kPixelMax);
        settleSpinner(spinner);
    }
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

int GeneratorOptions::position(Opt spinner) const {
    requireKind(spinner, info(spinner).kind == K::Spinner);
    const State& s = state(spinner);
    if (const auto typed = parseWholeNumber(state(linkedText(spinner)).text);
        typed && *typed >= 0 && *typed <= s.maximum)
        return *typed;
    return s.number;
}

void GeneratorOptions::settleSpinner(Opt spinner) {
    state(spinner).number = position(spinner);
}

void GeneratorOptions::setPosition(Opt spinner, int value) {
    requireKind(spinner, info(spinner).kind == K::Spinner);
    value = std::clamp(value, 0, state(spinner).maximum);
    settleSpinner(spinner);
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
    const std::string_view newText = valid ? list_entries[static_cast<std::size_t>(index)] : "";
    if (s.number == index && s.text == newText)
        return;
    s.number = index;
    s.text = newText;
    changed(list);
}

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

void GeneratorOptions::requestWindowCentre() {
    if (m_observer)
        m_observer->windowCentreRequested();
}

void applyDefaults(GeneratorOptions& o, MenuTree& tree) {
    o.setOn(Opt::NoNag, false);
    o.requestWindowCentre();
    o.setOn(Opt::isHorizontal, true);
    o.setOn(Opt::isVertical, false);
    o.setOn(Opt::AlignLeft, true);
    o.setOn(Opt::AlignCenter, false);
    o.setOn(Opt::AlignRight, false);
    o.setOn(Opt::popupOver, false);
    o.setOn(Opt::DefLang1, true);
    o.setOn(Opt::DefLang2, false);
    o.setOn(Opt::Border3D, true);
    o.setOn(Opt::UseArrows, false);
    o.setOn(Opt::UseSound, false);
    o.setOn(Opt::PercentToggle, true);
    o.setOn(Opt::PercentToggle, false);
    o.setOn(Opt::ItalicButton, false);
    o.setOn(Opt::BoldButton, false);
    o.setOn(Opt::EnableHints, true);
    o.setOn(Opt::ShowLink, false);
    o.setOn(Opt::ShowText, true);
    o.setOn(Opt::IncludeBasicHTML, false);
    o.setOn(Opt::IncludeMenuScript, false);
    o.setOn(Opt::IMGUseFile, false);
    o.setOn(Opt::IMGUseFilePath, false);
    o.setOn(Opt::IMGUseThisPath, true);
    o.setOn(Opt::SNDUseFile, false);
    o.setOn(Opt::SNDUseFilePath, false);
    o.setOn(Opt::SNDUseThisPath, true);
    o.setOn(Opt::MayScript, true);
    o.setOn(Opt::UseCodebase, false);
    o.setOn(Opt::Arrow3D, true);
    o.setOn(Opt::ArrowSolid, false);
    o.setOn(Opt::SubUsesSame, false);
    o.setOn(Opt::AutoLoadSettings, true);
    o.setOn(Opt::AutoLoadProject, true);
    o.setOn(Opt::AutoSaveSettings, true);
    o.setOn(Opt::AutoSaveProject, true);
    o.setPosition(Opt::WidthUpDown, 300);
    o.setPosition(Opt::HeightUpDown, 20);
    o.setPosition(Opt::FontSizeUpdown, 12);
    o.setIndex(Opt::ButtonType, 2);
    o.setIndex(Opt::DefaultTarget, 2);
    o.setText(Opt::BgColor, "FFCC99");
    o.setText(Opt::BgColorHigh, "FF5D00");
    o.setText(Opt::FontColor, "FF5D00");
    o.setText(Opt::FontColorHigh, "FFCC99");
    o.setText(Opt::FontName, "Arial");
    o.setText(Opt::UseSoundfilename, "");
    o.setText(Opt::StatusString, "Navigate my website using this menu ...");
    o.setText(Opt::DefaultIMGpath, "..\\images\\");
    o.setText(Opt::DefaultSNDpath, "..\\sounds\\");
    o.setText(Opt::AppletCode, "apPopupMenu");
    o.setText(Opt::AppletArchive, "apPopupMenu.jar");
    o.setText(Opt::AppletName, "MyMenu");
    o.setText(Opt::AppletCodebase, ".\\");
    o.setText(Opt::UseSoundclick, "");
    tree.clear();
}

} // namespace tarvinex
