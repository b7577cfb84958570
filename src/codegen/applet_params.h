#pragma once

#include "model/options.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The applet's parameter lines, both ways: the options become <param name="..." value="...">
// lines, and such lines read from a page become option settings again.
//
// Most parameters carry one option each. The option table describes them (OptionInfo::param: the
// name, the encoding, when the line is written, its place among the lines), and writing and
// reading both go by that description. The few that combine several options (the alignment, the
// arrows, the font, the status bar) are written and read by hand, each writer beside its reader
// in applet_params.cpp. The generator's own notice comes before these lines, the menu items after
// them.

namespace tarvinex {

class GeneratorOptions;

// Receives the parameter lines in order. A value comes in pieces, to be written one after another.
class ParamSink {
public:
    virtual ~ParamSink() = default;
    virtual void param(std::string_view name, std::initializer_list<std::string_view> value) = 0;
};

// Writes every parameter line the options make, in order.
void writeAppletParams(const GeneratorOptions& options, ParamSink& out);

// One option as a page sets it.
struct OptionSetting {
    enum class Kind { Switch, Index, Text };
    Opt id{};
    Kind kind = Kind::Text;
    bool on = false;
    int index = 0;
    std::string text;
};

// The options a page sets, in the order they are to be applied.
struct OptionSettings {
    std::vector<OptionSetting> list;
    void on(Opt id, bool value);
    void index(Opt id, int value);
    void text(Opt id, std::string_view value);
};

// Sets each option in turn, so that the options react as to a user's change.
void applySettings(GeneratorOptions& options, std::span<const OptionSetting> settings);

// What a page says by leaving parameters out: one written only while set reads as off or empty,
// and a check box that guards parameters as off. The page's own parameters are read after these.
void readMissingAppletParams(OptionSettings& settings);

// Reads one parameter line (its name in any case) into settings; what cannot be taken goes to
// warnings. Returns false for a parameter the options do not make.
bool readAppletParam(std::string_view name, std::string_view value, OptionSettings& settings,
                     std::vector<std::string>& warnings);

// Every parameter the options make, in the order they are written; option is null for one that
// combines several options.
struct AppletParamName {
    std::string_view name;
    const OptionInfo* option;
};
std::span<const AppletParamName> appletParamNames();

} // namespace tarvinex
