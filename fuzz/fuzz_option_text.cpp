// Option texts as `--set NAME=VALUE` gives them: lines of the input, each NAME=VALUE, set in turn
// the way the settings store reads values, then the command line run with the same arguments.
// After each set the option holds what its kind makes of the text, a radio group has at most one
// member on, every spinner's position lies in its range, and a full page generates. The command
// line ends with one error line, or, having made the page, with nothing or the one line that
// warns of the colours' contrast.
#include "cli/cli.h"
#include "codegen/generator.h"
#include "fuzz_check.h"
#include "model/contrast.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/option_text.h"
#include "store/value_text.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tarvinex;

void checkSet(const GeneratorOptions& o, Opt id, std::string_view text) {
    const OptionInfo& info = GeneratorOptions::info(id);
    switch (info.kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton:
    case OptionKind::Toggle:
        FUZZ_CHECK(o.isOn(id) == textToBool(text));
        break;
    case OptionKind::Spinner: {
        const int wanted = std::clamp(textToInteger(text), 0, o.maximum(id));
        FUZZ_CHECK(o.position(id) == wanted);
        FUZZ_CHECK(o.text(GeneratorOptions::linkedText(id)) == std::to_string(wanted));
        break;
    }
    case OptionKind::ListChoice:
    case OptionKind::EditableList: {
        const std::int32_t index = textToInteger(text);
        const auto entries = GeneratorOptions::entries(id);
        const bool valid = index >= 0 && static_cast<std::size_t>(index) < entries.size();
        FUZZ_CHECK(o.index(id) == (valid ? index : -1));
        if (info.kind == OptionKind::EditableList)
            FUZZ_CHECK(o.text(id) == (valid ? entries[static_cast<std::size_t>(index)] : ""));
        break;
    }
    case OptionKind::Text:
    case OptionKind::Lines:
    case OptionKind::SpinnerText:
        FUZZ_CHECK(o.text(id) == text);
        break;
    }
}

void checkWhole(const GeneratorOptions& o) {
    for (const OptionInfo& info : GeneratorOptions::all()) {
        if (info.kind == OptionKind::RadioButton) {
            int on = 0;
            for (Opt member : GeneratorOptions::groupMembers(info.group))
                on += o.isOn(member) ? 1 : 0;
            FUZZ_CHECK(on <= 1);
        } else if (info.kind == OptionKind::Spinner) {
            FUZZ_CHECK(o.position(info.id) >= 0 && o.position(info.id) <= o.maximum(info.id));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    std::vector<std::string> args{"generate"};
    GeneratorOptions o;
    std::size_t pos = 0;
    while (pos <= input.size() && args.size() < 40) {
        std::size_t end = input.find('\n', pos);
        if (end == std::string_view::npos)
            end = input.size();
        const std::string_view line = input.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view name = line.substr(0, eq);
        const std::string_view text = line.substr(eq + 1);
        auto id = GeneratorOptions::findByName(name);
        if (!id)
            id = GeneratorOptions::findByStoredName(name);
        args.push_back("--set");
        args.emplace_back(line);
        if (!id)
            continue;
        setOptionFromText(o, *id, text);
        checkSet(o, *id, text);
        checkWhole(o);
    }
    MenuTree tree;
    tree.appendChild(kNoNode, "Home[Start],index.htm");
    repairButtonType(o);
    FUZZ_CHECK(generate(o, tree, GenerationMode::FullPage, 1).lineCount() > 3);

    std::ostringstream out, err;
    const int status = cli::run(args, out, err);
    FUZZ_CHECK(status == 0 || status == 2);
    const std::string message = err.str();
    if (status == 0) {
        const MenuContrast contrast = menuContrast(o);
        const std::string warning = contrastWarning(contrast);
        FUZZ_CHECK(message == (warning.empty()
                                   ? std::string()
                                   : "tarvinex-cli: warning: " + contrastSummary(contrast) + ". " +
                                         warning + "\n"));
    } else {
        FUZZ_CHECK(message.rfind("tarvinex-cli: ", 0) == 0 &&
                   std::count(message.begin(), message.end(), '\n') == 1);
    }
    return 0;
}
