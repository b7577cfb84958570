#include "codegen/applet_params.h"
#include "model/options.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

struct Line {
    std::string name;
    std::string value;
};

struct Lines : ParamSink {
    std::vector<Line> lines;
    void param(std::string_view name, std::initializer_list<std::string_view> value) override {
        Line line{std::string(name), {}};
        for (const std::string_view piece : value)
            line.value += piece;
        lines.push_back(line);
    }
    const Line* find(std::string_view name) const {
        const auto it =
            std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.name == name; });
        return it == lines.end() ? nullptr : &*it;
    }
};

Lines linesOf(const GeneratorOptions& o) {
    Lines out;
    writeAppletParams(o, out);
    return out;
}

// The lines read back as a page import reads them: missing ones first, then the lines in order.
void readBack(const Lines& written, GeneratorOptions& into) {
    OptionSettings settings;
    readMissingAppletParams(settings);
    std::vector<std::string> warnings;
    for (const Line& line : written.lines)
        EXPECT_TRUE(readAppletParam(line.name, line.value, settings, warnings)) << line.name;
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    applySettings(into, settings.list);
}

std::string lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<const OptionInfo*> ownParams() {
    std::vector<const OptionInfo*> rows;
    for (const AppletParamName& p : appletParamNames()) {
        if (p.option)
            rows.push_back(p.option);
    }
    return rows;
}

// What the generator, the page import and the menu script rely on in every row: an encoding the
// option's kind can carry, a name no other parameter has in any case, a check box as the guard.
TEST(AppletParamsTest, EveryRowFitsItsOption) {
    std::vector<std::string> names;
    for (const AppletParamName& p : appletParamNames()) {
        SCOPED_TRACE(std::string(p.name));
        names.push_back(lowered(p.name));
        if (!p.option)
            continue;
        const OptionInfo& info = *p.option;
        switch (info.param.encoding) {
        case ParamEncoding::Flag:
            if (info.kind == OptionKind::RadioButton) {
                EXPECT_EQ(GeneratorOptions::groupMembers(info.group).size(), 2u);
            } else {
                EXPECT_TRUE(info.kind == OptionKind::CheckBox || info.kind == OptionKind::Toggle);
            }
            break;
        case ParamEncoding::Text:
        case ParamEncoding::Colour:
            EXPECT_EQ(info.kind, OptionKind::Text);
            break;
        case ParamEncoding::Number:
            EXPECT_EQ(info.kind, OptionKind::ListChoice);
            EXPECT_FALSE(info.param.onlyWhenSet);
            break;
        case ParamEncoding::None:
            ADD_FAILURE() << "listed without an encoding";
        }
        if (info.param.guard) {
            EXPECT_EQ(GeneratorOptions::info(*info.param.guard).kind, OptionKind::CheckBox);
        }
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

class OwnParam : public testing::TestWithParam<const OptionInfo*> {};

// A value other than the new menu's, or the option unset (off, empty).
void setValue(GeneratorOptions& o, const OptionInfo& info, bool set) {
    switch (info.param.encoding) {
    case ParamEncoding::Flag:
        if (info.kind == OptionKind::RadioButton) {
            const auto pair = GeneratorOptions::groupMembers(info.group);
            const Opt other = pair[0] == info.id ? pair[1] : pair[0];
            o.setOn(set ? info.id : other, true);
        } else {
            o.setOn(info.id, set);
        }
        break;
    case ParamEncoding::Text:
        o.setText(info.id, set ? "some text, \xC3\xA9 <b>" : "");
        break;
    case ParamEncoding::Colour:
        o.setText(info.id, set ? "0A0B0C" : "");
        break;
    case ParamEncoding::Number:
        o.setIndex(info.id,
                   set ? static_cast<int>(GeneratorOptions::entries(info.id).size()) - 1 : 0);
        break;
    case ParamEncoding::None:
        break;
    }
}

bool sameValue(const GeneratorOptions& a, const GeneratorOptions& b, const OptionInfo& info) {
    switch (info.param.encoding) {
    case ParamEncoding::Flag:
        return a.isOn(info.id) == b.isOn(info.id);
    case ParamEncoding::Number:
        return a.index(info.id) == b.index(info.id);
    default:
        return a.text(info.id) == b.text(info.id);
    }
}

// Whether a line under the check box is among the lines.
bool anyUnder(const Lines& written, Opt guard) {
    return std::any_of(written.lines.begin(), written.lines.end(), [&](const Line& line) {
        const auto names = appletParamNames();
        const auto p = std::find_if(names.begin(), names.end(),
                                    [&](const AppletParamName& n) { return n.name == line.name; });
        return p != names.end() && p->option && p->option->param.guard == guard;
    });
}

// Each option's line, read back, sets the option as it was, set and unset, in options that start
// at the other value. A line written only while set is not there for an unset option: its absence
// reads as unset, or under a guard leaves the option alone. A guard is read as on exactly when a
// line under it is there.
TEST_P(OwnParam, ComesBackAsWritten) {
    const OptionInfo& info = *GetParam();
    const std::optional<Opt> guard = info.param.guard;
    for (const bool set : {true, false}) {
        SCOPED_TRACE(set ? "set" : "unset");
        GeneratorOptions o;
        if (guard)
            o.setOn(*guard, true);
        setValue(o, info, set);
        const Lines written = linesOf(o);
        const bool absent = !set && info.param.onlyWhenSet;
        EXPECT_EQ(written.find(info.param.name) == nullptr, absent);

        GeneratorOptions into;
        setValue(into, info, !set);
        const GeneratorOptions before = into;
        if (guard)
            into.setOn(*guard, false);
        readBack(written, into);
        EXPECT_TRUE(sameValue(into, absent && guard ? before : o, info));
        if (guard) {
            EXPECT_EQ(into.isOn(*guard), anyUnder(written, *guard));
        }
    }
    if (guard) {
        GeneratorOptions o;
        setValue(o, info, true);
        o.setOn(*guard, false);
        const Lines written = linesOf(o);
        EXPECT_EQ(written.find(info.param.name), nullptr);
        GeneratorOptions into;
        into.setOn(*guard, true);
        readBack(written, into);
        EXPECT_FALSE(into.isOn(*guard));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRow, OwnParam, testing::ValuesIn(ownParams()),
                         [](const testing::TestParamInfo<const OptionInfo*>& p) {
                             return std::string(p.param->name);
                         });

// A page's own spelling: names in any case, values with spaces around a word; a name the options
// do not make is left to the caller.
TEST(AppletParamsTest, PagesAreReadInAnyCase) {
    struct Case {
        const char* name;
        const char* value;
        Opt id;
        bool on;
    };
    const Case cases[] = {
        {"ISHORIZONTAL", " FALSE ", Opt::isVertical, true},
        {"popupover", "True", Opt::popupOver, true},
        {"3dBorder", "yes", Opt::Border3D, false},
        {"STATUS", " Text", Opt::ShowText, true},
        {"solidarrows", "TRUE", Opt::ArrowSolid, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionSettings settings;
        std::vector<std::string> warnings;
        ASSERT_TRUE(readAppletParam(c.name, c.value, settings, warnings));
        GeneratorOptions o;
        o.setOn(c.id, !c.on);
        applySettings(o, settings.list);
        EXPECT_EQ(o.isOn(c.id), c.on);
    }
    OptionSettings settings;
    std::vector<std::string> warnings;
    EXPECT_FALSE(readAppletParam("menuLabel", "Main menu", settings, warnings));
    EXPECT_FALSE(readAppletParam("", "x", settings, warnings));
    EXPECT_TRUE(settings.list.empty());
}

} // namespace
} // namespace tarvinex
