/*
 * Converts generator options to and from named applet parameter lines. Each option's table entry
 * (OptionInfo::param) can give one line of its own. A few parameters combine several options
 * through a writer and reader pair in kCombined. lines() merges both kinds into one list sorted by
 * order; it is built once and shared by writing, reading and listing. Reading never touches
 * GeneratorOptions directly: readAppletParam and readMissingAppletParams append OptionSettings,
 * and applySettings replays them later in list order, so the settings added last for an id are
 * applied last.
 */
#include "codegen/applet_params.h"

#include "io/assertion.h"
#include "model/ascii.h"

#include <algorithm>
#include <charconv>

namespace tarvinex {

namespace {

using P = ParamEncoding;
using Warnings = std::vector<std::string>;

// Strips only spaces, tabs and form feeds from both ends, leaving newlines in place, so " true\t"
// becomes "true".
std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\f'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isWord(std::string_view value, std::string_view word) {
    return ascii::equalsNoCase(trimmed(value), word);
}

bool isTrue(std::string_view value) {
    return isWord(value, "true");
}

// A control's name as words for a message: "ButtonType" -> "Button type".
std::string inWords(std::string_view controlName) {
    std::string words;
    for (const char c : controlName) {
        // A capital in first position keeps its case, and each later capital starts a new
        // lower-case word, so "ABC" becomes "A b c".
        if (c >= 'A' && c <= 'Z' && !words.empty()) {
            words += ' ';
            words += ascii::lower(c);
        } else {
            words += c;
        }
    }
    return words;
}

// ---- The parameters that combine several options: each writer beside its reader ----

// alignText: the alignment button that is on; "right" when none is.
void writeAlignment(const GeneratorOptions& o, ParamSink& out) {
    // Left wins over center when both are on; anything else, including no button on, writes
    // "right".
    out.param("alignText",
              {o.isOn(Opt::AlignLeft) ? "left" : (o.isOn(Opt::AlignCenter) ? "center" : "right")});
}

void readAlignment(std::string_view, std::string_view value, OptionSettings& s,
                   Warnings& warnings) {
    // Only the named button is switched on and the others are left as they are; an unknown word
    // adds just the warning.
    if (isWord(value, "left"))
        s.on(Opt::AlignLeft, true);
    else if (isWord(value, "center"))
        s.on(Opt::AlignCenter, true);
    else if (isWord(value, "right"))
        s.on(Opt::AlignRight, true);
    else
        warnings.push_back("Alignment \"" + std::string(value) + "\" is unknown, skipped");
}

// With arrows, solidArrows says which of the two kinds; without, showArrows="false".
void writeArrows(const GeneratorOptions& o, ParamSink& out) {
    // Arrow3D on writes "false", so solidArrows="false" stands for 3D arrows and "true" for solid
    // ones.
    if (o.isOn(Opt::UseArrows))
        out.param("solidArrows", {o.isOn(Opt::Arrow3D) ? "false" : "true"});
    else
        out.param("showArrows", {"false"});
}

void readArrows(std::string_view name, std::string_view value, OptionSettings& s, Warnings&) {
    // solidArrows implies that arrows are used, and any value other than a trimmed,
    // case-insensitive "true" selects Arrow3D. The only other name routed here is showArrows,
    // which turns arrows on only for "true".
    if (ascii::equalsNoCase(name, "solidArrows")) {
        s.on(Opt::UseArrows, true);
        s.on(isTrue(value) ? Opt::ArrowSolid : Opt::Arrow3D, true);
    } else {
        s.on(Opt::UseArrows, isTrue(value));
    }
}

// font: "name,size,style", the style a digit: 0 plain, 1 bold, 2 italic, 3 both. The name may hold
// commas of its own.
void writeFont(const GeneratorOptions& o, ParamSink& out) {
    // Bold adds 1 and italic adds 2, so bold italic writes '3'.
    const char style = static_cast<char>('0' + (o.isOn(Opt::BoldButton) ? 1 : 0) +
                                         (o.isOn(Opt::ItalicButton) ? 2 : 0));
    out.param("font", {o.text(Opt::FontName), ",", o.text(Opt::FontSize), ",",
                       std::string_view(&style, 1)});
}

void readFont(std::string_view, std::string_view value, OptionSettings& s, Warnings& warnings) {
    // Splits from the right so the name keeps its own commas: "Sans, Pro,12,1" gives last 12 and
    // middle 9, so the name is "Sans, Pro", the size "12" and the style "1".
    const std::size_t last = value.rfind(',');
    // The last == 0 case is tested first so that last - 1 cannot wrap around.
    const std::size_t middle = last == std::string_view::npos || last == 0
                                   ? std::string_view::npos
                                   : value.rfind(',', last - 1);
    const std::string_view style =
        last == std::string_view::npos ? std::string_view() : value.substr(last + 1);
    // Only the style digit is checked; the size between the two commas may be empty or not a
    // number.
    if (middle == std::string_view::npos || style.size() != 1 || style[0] < '0' || style[0] > '3') {
        warnings.push_back("Font \"" + std::string(value) +
                           "\" is not name, size and style, skipped");
        return;
    }
    s.text(Opt::FontName, value.substr(0, middle));
    s.text(Opt::FontSize, value.substr(middle + 1, last - middle - 1));
    // Both flags are set explicitly, so style '0' switches bold and italic off.
    s.on(Opt::BoldButton, style[0] == '1' || style[0] == '3');
    s.on(Opt::ItalicButton, style[0] == '2' || style[0] == '3');
}

// status: "text" when the status bar shows the status string, else "link" (the item's link).
void writeStatus(const GeneratorOptions& o, ParamSink& out) {
    out.param("status", {o.isOn(Opt::ShowText) ? "text" : "link"});
}

void readStatus(std::string_view, std::string_view value, OptionSettings& s, Warnings&) {
    // Any value other than "text", even a misspelt one, selects ShowLink without a warning.
    s.on(isWord(value, "text") ? Opt::ShowText : Opt::ShowLink, true);
}

struct Combined {
    int order; // among the options' own lines (OptionInfo::param)
    // The second name is empty when a parameter has only one; empty names are skipped when
    // matching and when listing.
    std::string_view names[2];
    void (*write)(const GeneratorOptions&, ParamSink&);
    void (*read)(std::string_view name, std::string_view value, OptionSettings&, Warnings&);
};

// Each order must differ from every other order here and from every option's param.order, which
// lines() asserts.
const Combined kCombined[] = {
    {60, {"alignText"}, writeAlignment, readAlignment},
    {70, {"solidArrows", "showArrows"}, writeArrows, readArrows},
    {160, {"font"}, writeFont, readFont},
    {190, {"status"}, writeStatus, readStatus},
};

// ---- The parameters of one option each, by the table ----

void writeOwn(const OptionInfo& info, const GeneratorOptions& o, ParamSink& out) {
    const AppletParam& p = info.param;
    // When the guard option is off, nothing is written for this option, whatever its encoding.
    if (p.guard && !o.isOn(*p.guard))
        return;
    switch (p.encoding) {
    case P::Flag:
        // onlyWhenSet leaves out false flags and empty texts; readMissingAppletParams supplies
        // those defaults when reading.
        if (const bool on = o.isOn(info.id); on || !p.onlyWhenSet)
            out.param(p.name, {on ? "true" : "false"});
        break;
    case P::Text:
    case P::Colour:
        if (const std::string& text = o.text(info.id); !text.empty() || !p.onlyWhenSet)
            out.param(p.name, {text});
        break;
    case P::Number: {
        char digits[16];
        // A negative index is written as 0; sixteen characters hold any int.
        const char* end =
            std::to_chars(digits, digits + sizeof digits, std::max(o.index(info.id), 0)).ptr;
        out.param(p.name, {std::string_view(digits, static_cast<std::size_t>(end - digits))});
        break;
    }
    case P::None:
        break;
    }
}

// The other button of a pair of radio buttons.
Opt partnerOf(const OptionInfo& info) {
    const std::span<const Opt> pair = GeneratorOptions::groupMembers(info.group);
    // The group must have exactly two members, or the partner would be ambiguous.
    TARVINEX_ASSERT(pair.size() == 2, "a flag parameter's radio button is one of a pair");
    return pair[0] == info.id ? pair[1] : pair[0];
}

void readOwn(const OptionInfo& info, std::string_view value, OptionSettings& s,
             Warnings& warnings) {
    const AppletParam& p = info.param;
    // A guarded parameter is only written while its guard is on, so finding it turns the guard on.
    if (p.guard)
        s.on(*p.guard, true);
    switch (p.encoding) {
    case P::Flag:
        // A radio button is turned off by turning its partner on.
        if (info.kind == OptionKind::RadioButton)
            s.on(isTrue(value) ? info.id : partnerOf(info), true);
        else
            s.on(info.id, isTrue(value));
        break;
    case P::Text:
    case P::Colour:
        s.text(info.id, value);
        break;
    case P::Number: {
        // The value is trimmed and must be a whole number from 0 to entries - 1: with 3 entries
        // "2" is stored, while "3", "-1" and "1x" give a warning that quotes the untrimmed value.
        const int entries = static_cast<int>(GeneratorOptions::entries(info.id).size());
        const std::string_view v = trimmed(value);
        int index = -1;
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), index);
        if (error != std::errc{} || end != v.data() + v.size() || index < 0 || index >= entries)
            warnings.push_back(inWords(info.name) + " \"" + std::string(value) +
                               "\" is not one of 0 to " + std::to_string(entries - 1) +
                               ", skipped");
        else
            s.index(info.id, index);
        break;
    }
    case P::None:
        break;
    }
}

// One parameter line's place: an option's own, or one that combines several.
struct Line {
    int order;
    const OptionInfo* option;
    const Combined* combined;
};

const std::vector<Line>& lines() {
    // Built on the first call only; the list holds pointers into the options from
    // GeneratorOptions::all() and into kCombined.
    static const std::vector<Line> ordered = [] {
        std::vector<Line> v;
        for (const OptionInfo& info : GeneratorOptions::all()) {
            if (info.param.encoding != P::None)
                v.push_back({info.param.order, &info, nullptr});
        }
        for (const Combined& c : kCombined)
            v.push_back({c.order, nullptr, &c});
        // Sorting by order alone puts equal orders side by side, which is what the adjacent_find
        // check relies on.
        std::sort(v.begin(), v.end(),
                  [](const Line& a, const Line& b) { return a.order < b.order; });
        const auto samePlace = [](const Line& a, const Line& b) { return a.order == b.order; };
        TARVINEX_ASSERT(std::adjacent_find(v.begin(), v.end(), samePlace) == v.end(),
                        "two parameter lines have one place");
        return v;
    }();
    return ordered;
}

} // namespace

void writeAppletParams(const GeneratorOptions& options, ParamSink& out) {
    // Own and combined lines come out interleaved in ascending order.
    for (const Line& line : lines()) {
        if (line.option)
            writeOwn(*line.option, options, out);
        else
            line.combined->write(options, out);
    }
}

void OptionSettings::on(Opt id, bool value) {
    // Each call appends without merging, so several settings for one id are all kept and replayed
    // in sequence.
    list.push_back({id, OptionSetting::Kind::Switch, value, 0, {}});
}

void OptionSettings::index(Opt id, int value) {
    list.push_back({id, OptionSetting::Kind::Index, false, value, {}});
}

void OptionSettings::text(Opt id, std::string_view value) {
    list.push_back({id, OptionSetting::Kind::Text, false, 0, std::string(value)});
}

void applySettings(GeneratorOptions& options, std::span<const OptionSetting> settings) {
    for (const OptionSetting& s : settings) {
        switch (s.kind) {
        case OptionSetting::Kind::Switch:
            options.setOn(s.id, s.on);
            break;
        case OptionSetting::Kind::Index:
            options.setIndex(s.id, s.index);
            break;
        case OptionSetting::Kind::Text:
            options.setText(s.id, s.text);
            break;
        }
    }
}

void readMissingAppletParams(OptionSettings& s) {
    // Remembers the guards already reset, so a guard shared by several options is switched off
    // only once.
    std::vector<Opt> guards;
    for (const Line& line : lines()) {
        if (!line.option)
            continue;
        const OptionInfo& info = *line.option;
        // A guarded option only has its guard reset, not its own value. An unguarded onlyWhenSet
        // option gets false or an empty text. Options that are always written need no default.
        if (const std::optional<Opt> guard = info.param.guard) {
            if (std::find(guards.begin(), guards.end(), *guard) == guards.end()) {
                guards.push_back(*guard);
                s.on(*guard, false);
            }
        } else if (info.param.onlyWhenSet) {
            if (info.param.encoding == P::Flag)
                s.on(info.id, false);
            else
                s.text(info.id, "");
        }
    }
}

bool readAppletParam(std::string_view name, std::string_view value, OptionSettings& settings,
                     std::vector<std::string>& warnings) {
    // Scans in line order and hands the value to the first case-insensitive name match. An unknown
    // name returns false and adds no warning.
    for (const Line& line : lines()) {
        if (line.option) {
            if (ascii::equalsNoCase(name, line.option->param.name)) {
                readOwn(*line.option, value, settings, warnings);
                return true;
            }
            continue;
        }
        for (const std::string_view own : line.combined->names) {
            if (!own.empty() && ascii::equalsNoCase(name, own)) {
                line.combined->read(name, value, settings, warnings);
                return true;
            }
        }
    }
    return false;
}

std::span<const AppletParamName> appletParamNames() {
    // Built once and listed in write order; each combined name has a null option pointer, and each
    // option line points to its OptionInfo.
    static const std::vector<AppletParamName> names = [] {
        std::vector<AppletParamName> v;
        for (const Line& line : lines()) {
            if (line.option) {
                v.push_back({line.option->param.name, line.option});
                continue;
            }
            for (const std::string_view name : line.combined->names) {
                if (!name.empty())
                    v.push_back({name, nullptr});
            }
        }
        return v;
    }();
    return names;
}

} // namespace tarvinex
