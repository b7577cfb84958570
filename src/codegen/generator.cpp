#include "codegen/generator.h"

#include "codegen/menu_script.h"
#include "model/item_text.h"
#include "model/lines.h"
#include "model/menu_tree.h"
#include "model/options.h"

#include <algorithm>
#include <string>

namespace tarvinex {

namespace {

constexpr std::string_view kParamIndent = "        ";

void appendMemoLines(GeneratedCode& out, std::string_view memo) {
    forEachLine(memo, false, [&](std::string_view line) { out.appendLine(line); });
}

// `<param name="NAME" value="VALUE">` with the parameter indentation.
void param(GeneratedCode& out, std::string_view name, std::string_view value) {
    out.add(kParamIndent);
    out.add(R"(<param name=")");
    out.add(name);
    out.add(R"(" value=")");
    out.add(value);
    out.add(R"(">)");
    out.finishLine();
}

void appletTag(GeneratedCode& out, const GeneratorOptions& o) {
    out.add(R"(<applet code=")");
    out.add(o.text(Opt::AppletCode));
    out.add('"');
    if (const std::string& archive = o.text(Opt::AppletArchive); !archive.empty()) {
        out.add(R"( archive=")");
        out.add(archive);
        out.add('"');
    }
    if (const std::string& name = o.text(Opt::AppletName); !name.empty()) {
        out.add(R"( name=")");
        out.add(name);
        out.add('"');
    }
    if (o.isOn(Opt::UseCodebase)) {
        out.add(R"( codebase=")");
        out.add(o.text(Opt::AppletCodebase));
        out.add('"');
    }
    const auto dimension = [&](std::string_view attribute, Opt percent, Opt edit) {
        out.add(' ');
        out.add(attribute);
        if (o.isOn(percent)) {
            out.add('=');
            out.add(o.text(edit));
            out.add('%');
        } else {
            out.add(R"(=")");
            out.add(o.text(edit));
            out.add('"');
        }
    };
    dimension("width", Opt::PercentToggle, Opt::WidthEdit);
    dimension("height", Opt::PercentToggle2, Opt::HeightEdit);
    out.add(o.isOn(Opt::MayScript) ? " MAYSCRIPT>" : ">");
    out.finishLine();
}

char styleDigit(const GeneratorOptions& o) {
    const bool bold = o.isOn(Opt::BoldButton);
    const bool italic = o.isOn(Opt::ItalicButton);
    if (bold && italic)
        return '3';
    if (bold)
        return '1';
    if (italic)
        return '2';
    return '0';
}

} // namespace

void appendMenuItemLines(GeneratedCode& out, const MenuTree& tree, int language) {
    tree.forEachPreorder([&](NodeId id, int level) {
        const std::string_view text = tree.text(id);
        out.add('{');
        for (int i = 0; i < level; ++i)
            out.add('|');
        out.add(languageLabel(text, language));
        out.add(itemRemainder(text));
        out.add('}');
        out.finishLine();
    });
}

std::string menuItemsFileBytes(const MenuTree& tree, int language) {
    GeneratedCode items;
    items.reserve(tree.bulkText().size() + tree.size() * 8, tree.size());
    appendMenuItemLines(items, tree, language);
    std::string bytes = items.joined();
    bytes += "\r\n";
    return bytes;
}

void repairButtonType(GeneratorOptions& options) {
    if (options.index(Opt::ButtonType) < 0)
        options.setIndex(Opt::ButtonType, 0);
}

GeneratedCode generate(const GeneratorOptions& o, const MenuTree& tree, GenerationMode mode,
                       int language) {
    GeneratedCode out;
    // Item lines take at most their text plus braces and bars; the block around them ~2 KiB.
    out.reserve(tree.size() * 64 + 4096, tree.size() + 64);

    if (mode == GenerationMode::MenuItemsOnly) {
        appendMenuItemLines(out, tree, language);
        return out;
    }

    if (o.isOn(Opt::IncludeBasicHTML))
        appendMemoLines(out, o.text(Opt::PreAppletLines));
    appletTag(out, o);
    appendMemoLines(out, o.text(Opt::ParamLines));
    param(out, "Copyright", kNoticeText);
    if (const std::string& background = o.text(Opt::Background); !background.empty())
        param(out, "backPic", background);
    param(out, "buttonType", std::to_string(std::max(o.index(Opt::ButtonType), 0)));
    if (o.isOn(Opt::popupOver))
        param(out, "popupOver", "true");
    if (o.isOn(Opt::Border3D))
        param(out, "3DBorder", "true");
    param(out, "isHorizontal", o.isOn(Opt::isHorizontal) ? "true" : "false");
    param(out, "alignText",
          o.isOn(Opt::AlignLeft) ? "left" : (o.isOn(Opt::AlignCenter) ? "center" : "right"));
    if (o.isOn(Opt::UseArrows))
        param(out, "solidArrows", o.isOn(Opt::Arrow3D) ? "false" : "true");
    else
        param(out, "showArrows", "false");
    if (o.isOn(Opt::UseSound)) {
        if (const std::string& click = o.text(Opt::UseSoundclick); !click.empty())
            param(out, "clickSound", click);
        if (const std::string& over = o.text(Opt::UseSoundfilename); !over.empty())
            param(out, "overSound", over);
    }
    param(out, "backColor", o.text(Opt::BgColor));
    param(out, "backHighColor", o.text(Opt::BgColorHigh));
    param(out, "fontColor", o.text(Opt::FontColor));
    param(out, "fontHighColor", o.text(Opt::FontColorHigh));
    if (o.isOn(Opt::ShadowCheck)) {
        param(out, "shadowColor", o.text(Opt::ShadowColor));
        param(out, "shadowHighColor", o.text(Opt::ShadowHighColor));
    }
    std::string font = o.text(Opt::FontName);
    font += ',';
    font += o.text(Opt::FontSize);
    font += ',';
    font += styleDigit(o);
    param(out, "font", font);
    if (o.isOn(Opt::SubUsesSame))
        param(out, "systemSubFont", "true");
    param(out, "statusString", o.text(Opt::StatusString));
    param(out, "status", o.isOn(Opt::ShowText) ? "text" : "link");

    out.add(kParamIndent);
    out.add("<param name=\"menuItems\"\tvalue=\"");
    out.finishLine();
    appendMenuItemLines(out, tree, language);
    out.appendLine("\">");
    out.appendLine("</applet>");
    if (o.isOn(Opt::IncludeMenuScript))
        out.appendLine(kMenuScriptLine);

    if (o.isOn(Opt::IncludeBasicHTML))
        appendMemoLines(out, o.text(Opt::PostAppletLines));
    return out;
}

} // namespace tarvinex
