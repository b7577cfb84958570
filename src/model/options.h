#pragma once

#include "model/item_text.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Generator options: every value the user sets on the main window, named after its control.
//
// The model holds the values and enforces the rules that hold whoever sets them: a set that does
// not change a value does nothing; turning a radio button on turns the rest of its group off, and
// turning one off touches nothing else; a spinner's linked text follows its position, and its
// position follows a valid number typed into the text when it is next read (settleSpinner);
// the "Use percent" boxes switch the width and height ranges. Every real change is reported to the
// observer, which is where the window mirrors values into controls and runs the reactions that only
// it can (hints, the CodeBase field, the Sample button).

namespace tarvinex {

class MenuTree;

enum class Opt {
    // Page 1
    isHorizontal,
    isVertical,
    AlignLeft,
    AlignCenter,
    AlignRight,
    UseArrows,
    Arrow3D,
    ArrowSolid,
    ButtonType,
    popupOver,
    Border3D,
    WidthUpDown,
    WidthEdit,
    HeightUpDown,
    HeightEdit,
    PercentToggle,
    PercentToggle2,
    UseSound,
    UseSoundfilename,
    UseSoundclick,
    ExternalFile,
    ExternalFilename,
    // Page 2
    BgColor,
    BgColorHigh,
    FontColor,
    FontColorHigh,
    ShadowCheck,
    ShadowColor,
    ShadowHighColor,
    Background,
    FontName,
    FontSizeUpdown,
    FontSize,
    BoldButton,
    ItalicButton,
    SubUsesSame,
    StatusString,
    ShowLink,
    ShowText,
    // Page 4
    PreAppletLines,
    ParamLines,
    PostAppletLines,
    DefaultTarget,
    MayScript,
    AppletCode,
    AppletArchive,
    AppletName,
    UseCodebase,
    AppletCodebase,
    IMGUseFile,
    IMGUseFilePath,
    IMGUseThisPath,
    DefaultIMGpath,
    SNDUseFile,
    SNDUseFilePath,
    SNDUseThisPath,
    DefaultSNDpath,
    // Page 5
    IncludeBasicHTML,
    IncludeMenuScript,
    IncludePlainLinks,
    // Page 7
    EnableHints,
    DefLang1,
    DefLang2,
    NoNag,
    AutoLoadSettings,
    AutoLoadProject,
    AutoSaveSettings,
    AutoSaveProject,
};
inline constexpr std::size_t kOptionCount = static_cast<std::size_t>(Opt::AutoSaveProject) + 1;

enum class OptionKind {
    CheckBox,
    RadioButton,
    Toggle,       // a tool button that stays down
    Text,         // one line
    Lines,        // multi-line; lines separated by CR LF
    Spinner,      // position of an up-down control
    SpinnerText,  // the text linked to a spinner
    ListChoice,   // index into a fixed list, -1 for none
    EditableList, // free text plus the index of the entry last picked
};

enum class RadioGroup {
    None,
    Orientation,
    Alignment,
    Arrows,
    Statusbar,
    Generic,
    Image,
    SoundFile
};

enum class StoredAs { Nothing, Bool, Integer, String, FragmentFile };

// A value of any kind: `on` for check boxes, radio buttons and toggles; `number` for spinner
// positions and list indexes; `text` for texts (and an editable list's text). `throughOn`: Default
// Settings turns the option on before it sets `on`, so that its reaction runs both ways.
struct OptionValue {
    bool on = false;
    int number = 0;
    std::string_view text;
    bool throughOn = false;
};

// Where an option's step comes in the three procedures that walk every option: Default Settings,
// saving and loading the settings. Steps run from the lowest number up; 0: the option has no step
// of its own there. Saving and loading go by kind of stored value first (booleans, integers,
// texts; fragment files on their own), then by these numbers.
struct OptionSteps {
    int defaults = 0;
    int save = 0;
    int load = 0;
};

// How an option becomes a <param> line of the applet on its own; codegen/applet_params.h writes
// and reads the lines by this. Options that make a parameter only together with others (the
// alignment, the arrows, the font, the status bar) have none here.
enum class ParamEncoding {
    None,   // no parameter of its own
    Flag,   // "true" or "false"; read as on for "true" in any case (a radio button read as off
            // turns the other of its pair on)
    Text,   // the text as it stands
    Colour, // the colour's six hexadecimal digits, as they stand
    Number, // the index of a list's entry; a list with no entry chosen is written as 0
};

struct AppletParam {
    std::string_view name; // as the generator writes it; a page's names are read in any case
    ParamEncoding encoding = ParamEncoding::None;
    int order = 0; // the parameters are written from the lowest number up
    // Written only while the option is on, or its text not empty: a page without the parameter
    // reads as off or empty (unless the parameter has a guard, which explains its absence).
    bool onlyWhenSet = false;
    // Written only while this check box is on: a page with the parameter has the box on, a page
    // with none of the box's parameters has it off and leaves their options as they are.
    std::optional<Opt> guard;
};

struct OptionInfo {
    Opt id;
    std::string_view name; // the control's name
    OptionKind kind;
    RadioGroup group;
    StoredAs storedAs;
    std::string_view storedName; // value name in the settings store, or the fragment file name
    OptionValue creation;
    std::optional<OptionValue> afterDefaults; // none: Default Settings leaves it unchanged
    OptionSteps steps;
    AppletParam param{}; // encoding None: no parameter line of its own
};

class OptionsObserver {
public:
    virtual ~OptionsObserver() = default;
    // A value really changed (whoever changed it). For spinners also a new maximum.
    virtual void optionChanged(Opt id) = 0;
    // Program code is about to move a spinner to a new position.
    virtual void spinnerPositionChanging(Opt /*spinner*/) {}
};

class GeneratorOptions {
public:
    static constexpr int kPixelMax = 2000;
    static constexpr int kPercentMax = 100;
    static constexpr int kFontSizeMax = 200;

    GeneratorOptions(); // the creation values

    void setObserver(OptionsObserver* observer) { m_observer = observer; }

    static const OptionInfo& info(Opt id);
    static std::span<const OptionInfo> all();
    static std::optional<Opt> findByName(std::string_view controlName);
    static std::optional<Opt> findByStoredName(std::string_view storedName);
    static std::span<const std::string_view> entries(Opt list); // ButtonType, DefaultTarget
    static std::span<const Opt> groupMembers(RadioGroup group);
    // The options in the order of each procedure's steps (see OptionSteps).
    static std::span<const Opt> defaultsOrder();
    static std::span<const Opt> saveOrder();
    static std::span<const Opt> loadOrder();
    static Opt linkedText(Opt spinner);
    static Opt spinnerOf(Opt linkedText);

    // Check boxes, radio buttons, toggle buttons.
    bool isOn(Opt id) const;
    void setOn(Opt id, bool on);

    // Texts, lines, spinner texts and the editable list's text. Setting an editable list's text
    // counts as typing: no entry is picked afterwards.
    const std::string& text(Opt id) const;
    void setText(Opt id, std::string_view text);

    // Spinners. A whole number within 0..maximum typed into the linked text becomes the
    // position when the position is next read. Reading is two steps: settleSpinner takes the
    // typed number over (silently; any other text leaves the last position), then position()
    // returns it. Readers settle first; setPosition and the "Use percent" reaction do so
    // themselves.
    void settleSpinner(Opt spinner);
    // The position as settling would leave it; changes nothing.
    int position(Opt spinner) const;
    // Settles, then clamps to 0..maximum and writes the number into the linked text.
    void setPosition(Opt spinner, int position);
    int maximum(Opt spinner) const;
    // Changes the range only: position and text stay as they are.
    void setMaximum(Opt spinner, int maximum);

    // List choice and editable list. An index outside the list chooses no entry (-1); for the
    // editable list that also empties its text, and a valid index puts the entry's text in.
    int index(Opt list) const;
    void setIndex(Opt list, int index);

    ImagePathMode imagePathMode() const;
    ImagePathMode soundPathMode() const;

    // Every value at one moment, to go back to later (an undo). Restoring sets each value that
    // differs as it was and reports it as changed; radio groups and ranges come back as they
    // were, without rules applied between them.
    class Snapshot;
    Snapshot snapshot() const;
    void restore(const Snapshot& snapshot);

private:
    struct State {
        bool on = false;
        int number = 0; // spinner position or list index
        int maximum = 0;
        std::string text;
    };

    State& state(Opt id) { return m_states[static_cast<std::size_t>(id)]; }
    const State& state(Opt id) const { return m_states[static_cast<std::size_t>(id)]; }
    void changed(Opt id);
    void percentToggled(Opt toggle, Opt spinner);

    std::array<State, kOptionCount> m_states;
    OptionsObserver* m_observer = nullptr;
};

class GeneratorOptions::Snapshot {
public:
    bool operator==(const Snapshot& other) const;

private:
    friend class GeneratorOptions;
    std::array<State, kOptionCount> m_states;
};

// Default Settings: sets every option the procedure touches to its default, in its fixed order,
// and clears the menu tree. (Centring the window, the procedure's second step, is the window's.)
void applyDefaults(GeneratorOptions& options, MenuTree& tree);

// Parses a spinner text: a whole number (optional sign, decimal digits) or nothing.
std::optional<int> parseWholeNumber(std::string_view text);

} // namespace tarvinex
