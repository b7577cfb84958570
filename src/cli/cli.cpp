#include "cli/cli.h"

#include "codegen/generator.h"
#include "codegen/menu_script.h"
#include "io/error.h"
#include "io/program_directory.h"
#include "io/text_file.h"
#include "model/contrast.h"
#include "model/item_text.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/code_files.h"
#include "store/menu_script_file.h"
#include "store/option_text.h"
#include "store/project.h"
#include "store/saved_settings.h"
#include "store/settings_store.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <variant>

namespace tarvinex::cli {

namespace {

constexpr std::string_view kUsage =
    R"(Usage:
  tarvinex-cli generate [--defaults | --stored] [--tree FILE] [--set NAME=VALUE]...
                        [--pre FILE] [--params FILE] [--post FILE] [--lang 1|2]
                        [--items-only | --menu-file] [-o FILE]
  tarvinex-cli save-settings [--defaults | --stored] [--set NAME=VALUE]...
                        [--pre FILE] [--params FILE] [--post FILE]
  tarvinex-cli script [-o DIR]
  tarvinex-cli item decode [--level N] [--] TEXT
  tarvinex-cli item compose [--label1 T] [--label2 T] [--link T] [--target T] [--image T]
                        [--default-target T] [--image-mode file|path|this|none]
                        [--image-path P]
  tarvinex-cli --help

generate writes the applet code of a menu to standard output (or to FILE with -o).
  A page whose text colours read poorly against their backgrounds (a contrast below
  4.5:1) is made all the same, with a warning on standard error.
  The options start from the window's values on creation; --defaults applies Default
  Settings to them first; --stored loads the settings the program saved (and the
  remembered tree file when the saved settings ask for it). --set NAME=VALUE then sets one option, in the order given: NAME is
  the option's control name (WidthEdit, BgColor, ...) or its stored name (NoNagMode). Check
  boxes, radio buttons and toggles take 1 or 0, spinners a position, ButtonType and
  DefaultTarget an entry index, texts the text as given. --pre, --params and --post load
  the pre-applet, parameter and post-applet lines from a file. --tree reads the menu tree
  from a tab-indented tree file. The output is the full page in label language --lang
  (default 1), each line ended by CR LF; --items-only gives the menu item lines alone,
  --menu-file the one-line external menu file.

save-settings builds the options the same way and saves them as the program does: the
values in the settings store ($XDG_CONFIG_HOME/Kelvaro Tarvinex/settings.reg) and the three
HTML fragment files beside the program. --set MRUTreeFile=FILE sets the remembered tree file.

script writes the menu script apmenu.js into the folder DIR (or to standard output). With
  --set IncludeMenuScript=1 the generated page loads it from beside the page, and the
  menu then works in browsers without Java.

item decode prints the five fields of an item text; item compose builds one from its
fields and prints it, then the target field after composing.

Exit status: 0 done, 1 a file or data operation failed, 2 wrong usage.
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks the arguments after the command words.
class Args {
public:
    Args(const std::vector<std::string>& args, std::size_t first) : m_args(args), m_pos(first) {}
    bool done() const { return m_pos >= m_args.size(); }
    const std::string& next() { return m_args[m_pos++]; }
    const std::string& value(const std::string& option) {
        if (done())
            throw UsageError("option " + option + " needs a value");
        return next();
    }

private:
    const std::vector<std::string>& m_args;
    std::size_t m_pos;
};

struct SetStep {
    std::optional<Opt> id; // none: the remembered tree file
    std::string value;
};
struct FragmentStep {
    Opt id;
    std::string path;
};
using Step = std::variant<SetStep, FragmentStep>;

enum class Start { Creation, Defaults, Stored };

struct OptionsRecipe {
    Start start = Start::Creation;
    std::vector<Step> steps;
    bool remembersTreeFile = false; // --set MRUTreeFile=F is allowed
};

// Takes the option-building arguments shared by the commands; false when `arg` is not one.
bool takeOptionArgument(const std::string& arg, Args& args, OptionsRecipe& recipe) {
    if (arg == "--defaults" || arg == "--stored") {
        if (recipe.start != Start::Creation)
            throw UsageError("give at most one of --defaults and --stored");
        recipe.start = arg == "--defaults" ? Start::Defaults : Start::Stored;
        return true;
    }
    if (arg == "--set") {
        const std::string& assignment = args.value(arg);
        const std::size_t eq = assignment.find('=');
        if (eq == std::string::npos)
            throw UsageError("--set takes NAME=VALUE, not '" + assignment + "'");
        const std::string name = assignment.substr(0, eq);
        if (name == kRememberedTreeValue) {
            if (!recipe.remembersTreeFile)
                throw UsageError(name + " can only be set for save-settings");
            recipe.steps.push_back(SetStep{std::nullopt, assignment.substr(eq + 1)});
            return true;
        }
        auto id = GeneratorOptions::findByName(name);
        if (!id)
            id = GeneratorOptions::findByStoredName(name);
        if (!id)
            throw UsageError("unknown option name '" + name + "'");
        recipe.steps.push_back(SetStep{*id, assignment.substr(eq + 1)});
        return true;
    }
    static constexpr std::pair<std::string_view, Opt> kFragments[] = {
        {"--pre", Opt::PreAppletLines},
        {"--params", Opt::ParamLines},
        {"--post", Opt::PostAppletLines},
    };
    for (const auto& [flag, id] : kFragments) {
        if (arg == flag) {
            recipe.steps.push_back(FragmentStep{id, args.value(arg)});
            return true;
        }
    }
    return false;
}

void buildProject(const OptionsRecipe& recipe, Project& p) {
    switch (recipe.start) {
    case Start::Creation:
        break;
    case Start::Defaults:
        p.applyDefaults();
        break;
    case Start::Stored:
        p.loadSettings(SettingsStore(SettingsStore::defaultFilePath()), programFolders().data);
        break;
    }
    for (const Step& step : recipe.steps) {
        if (const auto* set = std::get_if<SetStep>(&step)) {
            if (set->id)
                setOptionFromText(p.options(), *set->id, set->value);
            else
                p.setRememberedTreeFile(set->value);
        } else if (const auto* fragment = std::get_if<FragmentStep>(&step)) {
            p.options().setText(fragment->id, readFragmentFile(fragment->path));
        }
    }
}

// Generated bytes kept until the generation has succeeded.
class StringSink : public CodeSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Hands the generated bytes to the output file (written safely, as every file) as they are made,
// or to standard output once all are made, so that a failed generation writes nothing.
template <class Generate>
void emit(const std::optional<std::string>& outPath, std::ostream& out, Generate&& generateTo) {
    if (outPath) {
        SafeFileWriter file(*outPath);
        FileCodeSink sink(file);
        generateTo(sink);
        file.commit();
    } else {
        StringSink sink;
        generateTo(sink);
        out.write(sink.text.data(), static_cast<std::streamsize>(sink.text.size()));
    }
}

// After a page is made: a colour pair below the contrast readers need, on standard error.
void warnAboutContrast(const GeneratorOptions& options, std::ostream& err) {
    const MenuContrast contrast = menuContrast(options);
    const std::string warning = contrastWarning(contrast);
    if (!warning.empty())
        err << "tarvinex-cli: warning: " << contrastSummary(contrast) << ". " << warning << '\n';
}

int generateCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    enum class Output { FullPage, ItemsOnly, MenuFile };
    OptionsRecipe recipe;
    std::optional<std::string> treePath;
    std::optional<std::string> outPath;
    int language = 1;
    Output output = Output::FullPage;
    bool outputChosen = false;

    Args args(argv, 1);
    while (!args.done()) {
        const std::string& arg = args.next();
        if (takeOptionArgument(arg, args, recipe))
            continue;
        if (arg == "--tree") {
            treePath = args.value(arg);
        } else if (arg == "--lang") {
            const std::string& lang = args.value(arg);
            if (lang != "1" && lang != "2")
                throw UsageError("--lang takes 1 or 2, not '" + lang + "'");
            language = lang == "1" ? 1 : 2;
        } else if (arg == "--items-only" || arg == "--menu-file") {
            if (outputChosen)
                throw UsageError("give at most one of --items-only and --menu-file");
            outputChosen = true;
            output = arg == "--items-only" ? Output::ItemsOnly : Output::MenuFile;
        } else if (arg == "-o") {
            outPath = args.value(arg);
        } else {
            throw UsageError("unknown argument '" + arg + "'");
        }
    }

    Project p;
    buildProject(recipe, p);
    GeneratorOptions& options = p.options();
    const MenuTree& tree = p.tree();
    const auto mode =
        output == Output::FullPage ? GenerationMode::FullPage : GenerationMode::MenuItemsOnly;
    if (output == Output::FullPage)
        repairButtonType(options);

    if (treePath) {
        // A tree file's lines are the tree's nodes in order: its items are made as it is read.
        std::error_code unknown;
        const auto size = static_cast<std::size_t>(std::filesystem::file_size(*treePath, unknown));
        emit(outPath, out, [&](CodeSink& sink) {
            if (output == Output::MenuFile) {
                TreeTextGenerator generator(sink, language, unknown ? 0 : size);
                generateFromTreeFile(generator, *treePath);
            } else {
                TreeTextGenerator generator(sink, options, mode, language, unknown ? 0 : size);
                generateFromTreeFile(generator, *treePath);
            }
        });
    } else if (output == Output::MenuFile) {
        emit(outPath, out, [&](CodeSink& sink) { menuItemsFileInto(sink, tree, language); });
    } else {
        emit(outPath, out,
             [&](CodeSink& sink) { generateInto(sink, options, tree, mode, language); });
    }
    if (output == Output::FullPage)
        warnAboutContrast(options, err);
    return 0;
}

int saveSettingsCommand(const std::vector<std::string>& argv) {
    OptionsRecipe recipe;
    recipe.remembersTreeFile = true;
    Args args(argv, 1);
    while (!args.done()) {
        const std::string& arg = args.next();
        if (!takeOptionArgument(arg, args, recipe))
            throw UsageError("unknown argument '" + arg + "'");
    }
    Project p;
    buildProject(recipe, p);
    p.saveSettings(SettingsStore(SettingsStore::defaultFilePath()), programFolders().data);
    return 0;
}

int scriptCommand(const std::vector<std::string>& argv, std::ostream& out) {
    std::optional<std::string> folder;
    Args args(argv, 1);
    while (!args.done()) {
        const std::string& arg = args.next();
        if (arg == "-o")
            folder = args.value(arg);
        else
            throw UsageError("unknown argument '" + arg + "'");
    }
    if (folder) {
        writeMenuScript(*folder);
    } else {
        const std::string_view script = menuScript();
        out.write(script.data(), static_cast<std::streamsize>(script.size()));
    }
    return 0;
}

int decodeCommand(const std::vector<std::string>& argv, std::ostream& out) {
    std::optional<std::string> text;
    int level = 0;
    Args args(argv, 2);
    while (!args.done()) {
        const std::string& arg = args.next();
        if (arg == "--level") {
            const std::string& value = args.value(arg);
            const auto parsed = parseWholeNumber(value);
            if (!parsed || *parsed < 0)
                throw UsageError("--level takes a whole number from 0 up, not '" + value + "'");
            level = *parsed;
        } else if (arg == "--" && !args.done() && !text) {
            text = args.next(); // a TEXT that itself begins with "--"
        } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
            throw UsageError("unknown argument '" + arg + "'");
        } else if (!text) {
            text = arg;
        } else {
            throw UsageError("item decode takes one TEXT");
        }
    }
    if (!text)
        throw UsageError("item decode needs the item TEXT");
    const ItemFields f = decodeItem(*text, level);
    out << "Label1=" << f.label1 << '\n'
        << "Label2=" << f.label2 << '\n'
        << "Link=" << f.link << '\n'
        << "Target=" << f.target << '\n'
        << "Image=" << f.image << '\n';
    return 0;
}

int composeCommand(const std::vector<std::string>& argv, std::ostream& out) {
    ItemFields fields;
    std::string defaultTarget(kNoDefaultTarget);
    std::string imagePath;
    ImagePathMode mode = ImagePathMode::FileNameOnly;

    Args args(argv, 2);
    while (!args.done()) {
        const std::string& arg = args.next();
        if (arg == "--label1")
            fields.label1 = args.value(arg);
        else if (arg == "--label2")
            fields.label2 = args.value(arg);
        else if (arg == "--link")
            fields.link = args.value(arg);
        else if (arg == "--target")
            fields.target = args.value(arg);
        else if (arg == "--image")
            fields.image = args.value(arg);
        else if (arg == "--default-target")
            defaultTarget = args.value(arg);
        else if (arg == "--image-path")
            imagePath = args.value(arg);
        else if (arg == "--image-mode") {
            const std::string& value = args.value(arg);
            if (value == "file")
                mode = ImagePathMode::FileNameOnly;
            else if (value == "path")
                mode = ImagePathMode::FullPath;
            else if (value == "this")
                mode = ImagePathMode::DefaultPath;
            else if (value == "none")
                mode = ImagePathMode::None;
            else
                throw UsageError("--image-mode takes file, path, this or none, not '" + value +
                                 "'");
        } else {
            throw UsageError("unknown argument '" + arg + "'");
        }
    }
    const ComposedItem item = composeItem(fields, defaultTarget, mode, imagePath);
    out << item.text << '\n' << item.target << '\n';
    return 0;
}

int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty())
        throw UsageError("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return 0;
    }
    if (command == "generate")
        return generateCommand(args, out, err);
    if (command == "save-settings")
        return saveSettingsCommand(args);
    if (command == "script")
        return scriptCommand(args, out);
    if (command == "item") {
        if (args.size() < 2)
            throw UsageError("item needs decode or compose");
        if (args[1] == "decode")
            return decodeCommand(args, out);
        if (args[1] == "compose")
            return composeCommand(args, out);
        throw UsageError("unknown item command '" + args[1] + "'");
    }
    throw UsageError("unknown command '" + command + "'");
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        return dispatch(args, out, err);
    } catch (const UsageError& e) {
        err << "tarvinex-cli: " << e.what() << " (see tarvinex-cli --help)\n";
        return 2;
    } catch (const Error& e) {
        err << "tarvinex-cli: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "tarvinex-cli: " << e.what() << '\n';
        return 1;
    }
}

} // namespace tarvinex::cli
