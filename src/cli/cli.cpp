/*
 * Runs tarvinex-cli: run hands the arguments to dispatch, which chooses a command by its first
 * word, or first two for import and item, and passes the whole vector on. Each command walks the
 * rest with Args and throws UsageError on wrong usage. The option-building commands share an
 * OptionsRecipe: takeOptionArgument records --defaults or --stored and the ordered --set, --pre,
 * --params and --post steps. buildProject applies them to a Project only after parsing is done, so
 * a usage error comes before any settings or fragment file is read. run turns UsageError into exit
 * 2 and Error or any other std::exception into exit 1, each as one line on standard error.
 */
#include "cli/cli.h"

#include "codegen/generator.h"
#include "codegen/menu_script.h"
#include "import/nav_import.h"
#include "import/page_import.h"
#include "import/registry_import.h"
#include "io/error.h"
#include "io/program_directory.h"
#include "io/text_file.h"
#include "model/contrast.h"
#include "model/item_text.h"
#include "model/label_characters.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "publish/link_check.h"
#include "publish/publish.h"
#include "publish/sitemap.h"
#include "store/code_files.h"
#include "store/menu_script_file.h"
#include "store/option_text.h"
#include "store/project.h"
#include "store/saved_settings.h"
#include "store/settings_store.h"
#include "store/tree_file.h"

#include <algorithm>
#include <dtl/dtl.hpp>
#include <filesystem>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <system_error>
#include <variant>

namespace tarvinex::cli {

namespace {

// The help text. The manual page tarvinex-cli(1) is made from it at build time, so it follows
// the layout help2man reads: the usage lines, "Commands:", "Options:" with one heading a
// command, then the exit status.
constexpr std::string_view kUsage =
    R"(Usage: tarvinex-cli generate [OPTION]...
  or:  tarvinex-cli save-settings [OPTION]...
  or:  tarvinex-cli script [-o DIR]
  or:  tarvinex-cli import page FILE [OPTION]...
  or:  tarvinex-cli import nav FILE [OPTION]...
  or:  tarvinex-cli import registry FILE
  or:  tarvinex-cli item decode [--level N] [--] TEXT
  or:  tarvinex-cli item compose [OPTION]...
  or:  tarvinex-cli publish SITE [OPTION]...
  or:  tarvinex-cli check SITE [OPTION]...
  or:  tarvinex-cli options
  or:  tarvinex-cli --help | --version
Write the HTML that places the apPopupMenu applet, a drop-down menu, on a web page: the
engine of the window program tarvinex, with the settings it saves. With
--set IncludeMenuScript=1 the page loads the menu script apmenu.js from beside it, and
the menu then works in browsers without Java. Errors are one line on standard error.

Commands:
  generate        write the applet code of a menu to standard output, or to a file
                  with -o: the HTML before the applet, the applet tag, one parameter
                  line an option, the menu items and the HTML after it, each line
                  ended by CR LF; text colours that read poorly against their
                  backgrounds (a contrast below 4.5:1) give a warning on standard
                  error, and so does the first label that breaks the menu (one
                  holding a comma or a square or curly bracket, or beginning with |)
  save-settings   build the options as generate does and save them as the window
                  does: the values into the settings store, the three HTML fragments
                  into their files in the data folder
  script          write the menu script apmenu.js, which shows the menu in browsers
                  without Java, to standard output or into a folder with -o
  import page     read a web page that holds the menu applet: write its menu as a tree
                  file to standard output, or to a file with -o, and warn on standard
                  error of what could not be taken
  import nav      make a menu of a page's navigation list: the first <nav> element's
                  list, or the first list in no other list, as a tree file
  import registry  take the program's settings from a registry export of Windows
                  (REGEDIT4 or version 5.00) into the settings store: all of them or,
                  when the export is bad, none
  item decode     print the five fields of an item text, one a line: Label1, Label2,
                  Link, Target and Image
  item compose    build an item text from its fields and print it, then the target
                  field after composing
  publish         put the menu into every page of the folder SITE (and its
                  sub-folders) that holds the menu applet: the applet element and the
                  script line after it are replaced by the block the options and the
                  tree make now, with each page's links made right for its folder and
                  its own item marked as the current page; nothing else of a page
                  changes. Prints "N pages updated, M already current, K without the
                  menu", then each page that failed with the reason; the broken links
                  that check finds are warnings on standard error
  check           check the menu's addresses against the folder SITE, reading nothing
                  outside it and using no network: each item's link (in both
                  languages), the pictures of top-level items, the sounds and the
                  background picture must lead to a file of SITE (names compared case
                  by case; a folder needs its index.html or index.htm), and a #fragment
                  to an id or an <a name> on its page. One line a finding: "item
                  path<TAB>address<TAB>what is wrong", the broken ones first, then the
                  addresses not checked (https:, mailto:, javascript:, ...), then the
                  pages of SITE that no item reaches ("not in the menu"); then
                  "N broken, M not checked, K pages not in the menu" on standard error
  options         list every NAME that --set takes, with the value it takes and, where
                  the settings store names it otherwise, that name too

Options:
generate and save-settings:
  --defaults          start from Default Settings rather than from the values the
                      window has when it opens
  --stored            start from the settings the program saved, and the remembered
                      tree file when they have "Auto load project" on; not with
                      --defaults
  --set NAME=VALUE    set one option, in the order given. NAME is the option's control
                      name (WidthEdit, BgColor, ...) or its stored name (NoNagMode).
                      Check boxes, radio buttons and toggles take 1 or 0, spinners a
                      position, ButtonType and DefaultTarget an entry index, texts the
                      text as given. save-settings also takes MRUTreeFile=FILE, the
                      remembered tree file
  --pre FILE          the HTML lines before the applet, from FILE
  --params FILE       the extra parameter lines of the applet, from FILE
  --post FILE         the HTML lines after the applet, from FILE

generate:
  --tree FILE         the menu tree, from a tab-indented tree file
  --lang 1|2          the labels of language 1 (the default) or 2
  --items-only        write the menu item lines alone
  --menu-file         write the one-line external menu file; not with --items-only
  -o FILE             write to FILE; it is replaced only once all is written

script:
  -o DIR              write apmenu.js into the folder DIR

import page and import nav:
  --lang 1|2          the labels go to language 1 (the default) or 2
  -o FILE             write the tree file to FILE; it is replaced only once all is
                      written

import page:
  --other FILE        the labels of the other language, from the same menu on a second
                      page; menus of different shapes are an error
  --name NAME         the applet of that name, when the page holds several
  --save-settings     also save the page's options and HTML fragments as save-settings
                      does, so that generate --stored --tree TREEFILE writes the page
                      again

import nav:
  --select ID         the list of the element with that id

publish:
  --defaults          start from Default Settings, as for generate
  --stored            start from the settings the program saved, as for generate
  --set NAME=VALUE    set one option, as for generate
  --params FILE       the extra parameter lines of the applet, from FILE
  --tree FILE         the menu tree, from a tab-indented tree file
  --lang 1|2          the labels of language 1 (the default) or 2
  --name NAME         the applet of that name, in pages that hold several
  --dry-run           write nothing: list each page that would change
  --diff              print a unified diff of each page that changes
  --sitemap BASE_URL  also write sitemap.xml into SITE for search engines: each page
                      the menu reaches, as BASE_URL (an http: or https: address) and its
                      path, with the time of its file; more than 50 000 pages make
                      sitemap1.xml, sitemap2.xml, ... and sitemap.xml their index

check:
  --defaults          start from Default Settings, as for generate
  --stored            start from the settings the program saved, as for generate
  --set NAME=VALUE    set one option, as for generate
  --tree FILE         the menu tree, from a tab-indented tree file
  --lang 1|2          the labels of the item paths: language 1 (the default) or 2

item decode:
  --level N           the level of the item in the tree: 0 (the default) for the top
  --                  the next argument is the TEXT, even when it begins with "--"

item compose:
  --label1 TEXT       the label in language 1
  --label2 TEXT       the label in language 2
  --link TEXT         the link or script
  --target TEXT       the target frame
  --image TEXT        the image, for an item of the top level
  --default-target TEXT
                      the default target, which a link gets in place of its own
                      target; "<don't use default>" (the default) for none
  --image-mode file|path|this|none
                      write the image's file name (the default), its full path, the
                      --image-path before its file name, or no image
  --image-path PATH   the default image path for --image-mode this

Other options:
  -h, --help          print this help and exit
  --version           print the version and exit

Exit status:
  0   done; for publish: every page that holds the menu is current (or would be);
      for check: no address is broken
  1   a file or data operation failed; for publish: a page could not be read or
      written; for check: an address is broken
  2   wrong usage
)";

// Derived from std::runtime_error rather than from Error, and caught first in run, so only these
// exits are 2 and carry the "(see tarvinex-cli --help)" hint.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Walks the arguments after the command words.
class Args {
public:
    // first is the index of the first argument after the command words: 1 for one-word commands
    // such as generate, 2 for "import page" or "item decode". The vector is held by reference, so
    // it must outlive this Args.
    Args(const std::vector<std::string>& args, std::size_t first) : m_args(args), m_pos(first) {}
    bool done() const { return m_pos >= m_args.size(); }
    // No bounds check: callers test done() first, or go through value.
    const std::string& next() { return m_args[m_pos++]; }
    // Takes the argument after an option as its value; "-o" as the last argument throws "option -o
    // needs a value".
    const std::string& value(const std::string& option) {
        if (done())
            throw UsageError("option " + option + " needs a value");
        return next();
    }

private:
    const std::vector<std::string>& m_args;
    std::size_t m_pos;
};

// Without an id the value is the remembered tree file, accepted only when the recipe's
// remembersTreeFile is set.
struct SetStep {
    std::optional<Opt> id; // none: the remembered tree file
    std::string value;
};
// Only the path is kept; the fragment file is read in buildProject, after every argument is
// parsed.
struct FragmentStep {
    Opt id;
    std::string path;
};
using Step = std::variant<SetStep, FragmentStep>;

// Creation leaves the Project as it is constructed, Defaults applies Default Settings, Stored
// loads the saved settings.
enum class Start { Creation, Defaults, Stored };

struct OptionsRecipe {
    Start start = Start::Creation;
    // The steps stay in command-line order, so a later --set of the same option overrides an
    // earlier one, and a fragment step and a set step on the same text apply in the order given.
    std::vector<Step> steps;
    bool remembersTreeFile = false; // --set MRUTreeFile=F is allowed
};

// Takes the option-building arguments shared by the commands; false when `arg` is not one.
bool takeOptionArgument(const std::string& arg, Args& args, OptionsRecipe& recipe) {
    // A second start flag always finds start changed, so "--defaults --defaults" is refused as
    // well as "--defaults --stored".
    if (arg == "--defaults" || arg == "--stored") {
        if (recipe.start != Start::Creation)
            throw UsageError("give at most one of --defaults and --stored");
        recipe.start = arg == "--defaults" ? Start::Defaults : Start::Stored;
        return true;
    }
    if (arg == "--set") {
        const std::string& assignment = args.value(arg);
        // The split is at the first '=', so the value may hold '=' itself: "NAME=a=b" gives name
        // "NAME" and value "a=b", and "NAME=" gives an empty value.
        const std::size_t eq = assignment.find('=');
        if (eq == std::string::npos)
            throw UsageError("--set takes NAME=VALUE, not '" + assignment + "'");
        const std::string name = assignment.substr(0, eq);
        // The remembered-tree name is tested before the option tables, so it is never looked up as
        // an option, and only save-settings lets it through.
        if (name == kRememberedTreeValue) {
            if (!recipe.remembersTreeFile)
                throw UsageError(name + " can only be set for save-settings");
            recipe.steps.push_back(SetStep{std::nullopt, assignment.substr(eq + 1)});
            return true;
        }
        // The control name is tried first, so a name that is one option's control name and
        // another's stored name picks the control name's option.
        auto id = GeneratorOptions::findByName(name);
        if (!id)
            id = GeneratorOptions::findByStoredName(name);
        if (!id)
            throw UsageError("unknown option name '" + name + "'");
        recipe.steps.push_back(SetStep{*id, assignment.substr(eq + 1)});
        return true;
    }
    // Each fragment flag takes a path as its value and becomes a FragmentStep for its option's
    // text.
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
    // False lets the calling command try its own arguments next.
    return false;
}

// Stored reads the settings store at its default path and the fragment files of the program's data
// folder; the recorded steps are then applied over the starting values.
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
            // setOptionFromText turns the text into the option's kind, as the --set help says: 1
            // or 0, a position, an entry index or the text itself.
            if (set->id)
                setOptionFromText(p.options(), *set->id, set->value);
            else
                p.setRememberedTreeFile(set->value);
        } else if (const auto* fragment = std::get_if<FragmentStep>(&step)) {
            // The fragment file's content replaces the option's text, so a read failure throws
            // here, after parsing and before anything is generated.
            p.options().setText(fragment->id, readFragmentFile(fragment->path));
        }
    }
}

// Generated bytes kept until the generation has succeeded.
class StringSink : public CodeSink {
public:
    // Collects the whole output in memory; text is read only after generation returns.
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Hands the generated bytes to the output file (written safely, as every file) as they are made,
// or to standard output once all are made, so that a failed generation writes nothing.
template <class Generate>
void emit(const std::optional<std::string>& outPath, std::ostream& out, Generate&& generateTo) {
    // With -o the bytes go to a SafeFileWriter as they are made, and commit is reached only when
    // generateTo returns without throwing.
    if (outPath) {
        SafeFileWriter file(*outPath);
        FileCodeSink sink(file);
        generateTo(sink);
        file.commit();
    } else {
        // Without -o everything is buffered first, so standard output receives nothing from a
        // generation that throws.
        StringSink sink;
        generateTo(sink);
        out.write(sink.text.data(), static_cast<std::streamsize>(sink.text.size()));
    }
}

// After a page is made: a colour pair below the contrast readers need, on standard error.
void warnAboutContrast(const GeneratorOptions& options, std::ostream& err) {
    // The contrast of the options' colour pairs; an empty warning text means no pair falls below
    // the threshold, and nothing is printed.
    const MenuContrast contrast = menuContrast(options);
    const std::string warning = contrastWarning(contrast);
    if (!warning.empty())
        err << "tarvinex-cli: warning: " << contrastSummary(contrast) << ". " << warning << '\n';
}

// After the menu is made: the first item whose label breaks it, on standard error.
void warnAboutLabel(const UnfitLabel& unfit, std::ostream& err) {
    // unfit.item is zero-based and printed plus one, so the first item reads "item 1"; leadingOnly
    // picks "begins with" over "holds" for a character that only breaks the menu at the start.
    const LabelLookAlike& rule = lookAlikeOf(unfit.character);
    err << "tarvinex-cli: warning: The label of item " << unfit.item + 1 << " \"" << unfit.text
        << "\" " << (rule.leadingOnly ? "begins with" : "holds") << " \"" << unfit.character
        << "\", which breaks the menu; \"" << rule.lookAlike << "\" looks the same.\n";
}

int generateCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    enum class Output { FullPage, ItemsOnly, MenuFile };
    OptionsRecipe recipe;
    std::optional<std::string> treePath;
    std::optional<std::string> outPath;
    int language = 1;
    Output output = Output::FullPage;
    // Kept apart from output because FullPage is already the default, so "--items-only
    // --items-only" is refused too.
    bool outputChosen = false;

    Args args(argv, 1);
    while (!args.done()) {
        const std::string& arg = args.next();
        // The shared option-building arguments are tried first, before generate's own.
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
    // MenuFile also maps to MenuItemsOnly here, but the menu-file branches below never pass mode
    // on.
    const auto mode =
        output == Output::FullPage ? GenerationMode::FullPage : GenerationMode::MenuItemsOnly;
    // Only full-page output has its button type repaired; items-only and menu-file output use the
    // options as built.
    if (output == Output::FullPage)
        repairButtonType(options);

    std::optional<UnfitLabel> unfitLabel;
    // With --tree the file is streamed through the generator and the project's tree is not used.
    if (treePath) {
        // A tree file's lines are the tree's nodes in order: its items are made as it is read.
        std::error_code unknown;
        // The error_code form of file_size does not throw; when the size cannot be read, 0 is
        // passed to the generator in its place.
        const auto size = static_cast<std::size_t>(std::filesystem::file_size(*treePath, unknown));
        emit(outPath, out, [&](CodeSink& sink) {
            if (output == Output::MenuFile) {
                // The menu-file generator takes neither the options nor the mode, only the sink,
                // the language and the size.
                TreeTextGenerator generator(sink, language, unknown ? 0 : size);
                generateFromTreeFile(generator, *treePath);
                // Read inside the lambda because the generator lives only there; if generation
                // throws, unfitLabel stays empty and the exception passes through emit up to run.
                unfitLabel = generator.firstUnfitLabel();
            } else {
                TreeTextGenerator generator(sink, options, mode, language, unknown ? 0 : size);
                generateFromTreeFile(generator, *treePath);
                unfitLabel = generator.firstUnfitLabel();
            }
        });
    } else {
        // Without --tree the project's own tree is written, the one buildProject left in it.
        if (output == Output::MenuFile)
            emit(outPath, out, [&](CodeSink& sink) { menuItemsFileInto(sink, tree, language); });
        else
            emit(outPath, out,
                 [&](CodeSink& sink) { generateInto(sink, options, tree, mode, language); });
        // Checked after emit, so the warning follows the output.
        unfitLabel = firstUnfitLabel(tree, language);
    }
    // Reached only when generation succeeded, since a throw skips every warning below.
    if (unfitLabel)
        warnAboutLabel(*unfitLabel, err);
    // Only a full page carries the colours, so only it warns about contrast.
    if (output == Output::FullPage)
        warnAboutContrast(options, err);
    return 0;
}

int saveSettingsCommand(const std::vector<std::string>& argv) {
    OptionsRecipe recipe;
    // The only command that lets --set MRUTreeFile=FILE through.
    recipe.remembersTreeFile = true;
    Args args(argv, 1);
    while (!args.done()) {
        const std::string& arg = args.next();
        // Every argument must be an option-building one; save-settings has none of its own.
        if (!takeOptionArgument(arg, args, recipe))
            throw UsageError("unknown argument '" + arg + "'");
    }
    Project p;
    buildProject(recipe, p);
    // Writes the built values into the settings store and the three HTML fragments into the data
    // folder.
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
    // With -o the script goes into the folder through writeMenuScript; otherwise its text goes
    // straight to standard output.
    if (folder) {
        writeMenuScript(*folder);
    } else {
        const std::string_view script = menuScript();
        out.write(script.data(), static_cast<std::streamsize>(script.size()));
    }
    return 0;
}

// The tree file of an imported menu, to -o or standard output.
void writeImportedTree(const TreeCopy& copy, const std::optional<std::string>& outPath,
                       std::ostream& out) {
    // The imported copy is assigned to a fresh tree so the tree-file writer used elsewhere
    // produces the bytes.
    MenuTree tree;
    tree.assign(copy);
    if (outPath) {
        writeTreeFile(tree, *outPath);
    } else {
        const std::string bytes = treeFileBytes(tree);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void warn(std::ostream& err, const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings)
        err << "tarvinex-cli: warning: " << w << '\n';
}

// The same rule and message as generate's own check: "1" gives 1, "2" gives 2, anything else is
// wrong usage.
int languageArgument(Args& args, const std::string& option) {
    const std::string& lang = args.value(option);
    if (lang != "1" && lang != "2")
        throw UsageError("--lang takes 1 or 2, not '" + lang + "'");
    return lang == "1" ? 1 : 2;
}

// A base URL that sitemapBaseUrl refuses becomes a UsageError naming the option, so it exits 2
// with a message like "--sitemap: ...".
std::string sitemapArgument(Args& args, const std::string& option) {
    const std::string& url = args.value(option);
    try {
        return sitemapBaseUrl(url);
    } catch (const Error& e) {
        throw UsageError(option + ": " + e.what());
    }
}

int importCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    // argv[0] is "import" and argv[1] the kind, so the kind's own arguments start at index 2.
    if (argv.size() < 2)
        throw UsageError("import needs page, nav or registry");
    const std::string& kind = argv[1];
    if (kind != "page" && kind != "nav" && kind != "registry")
        throw UsageError("unknown import '" + kind + "'");
    std::optional<std::string> file;
    std::optional<std::string> outPath;
    std::optional<std::string> other;
    std::string name;
    std::string select;
    int language = 1;
    bool saveSettings = false;
    Args args(argv, 2);
    while (!args.done()) {
        const std::string& arg = args.next();
        // Each option counts only for the kinds it belongs to; otherwise it falls through to the
        // FILE or unknown-argument branches: "import registry -o y" refuses "-o", and "import
        // registry x -o" refuses "-o" as a second argument.
        if (arg == "--lang" && kind != "registry")
            language = languageArgument(args, arg);
        else if (arg == "-o" && kind != "registry")
            outPath = args.value(arg);
        else if (arg == "--other" && kind == "page")
            other = args.value(arg);
        else if (arg == "--name" && kind == "page")
            name = args.value(arg);
        else if (arg == "--save-settings" && kind == "page")
            saveSettings = true;
        else if (arg == "--select" && kind == "nav")
            select = args.value(arg);
        else if (!file && (arg.empty() || arg[0] != '-'))
            file = arg;
        else
            throw UsageError("unknown argument '" + arg + "'");
    }
    // Options alone, with no FILE, are wrong usage for every kind.
    if (!file)
        throw UsageError("import " + kind + " needs the FILE to read");

    if (kind == "registry") {
        // A registry import prints what importRegistryExport reports as warnings and exits 0
        // unless it throws.
        warn(err, importRegistryExport(SettingsStore(SettingsStore::defaultFilePath()), *file));
        return 0;
    }
    if (kind == "nav") {
        // The nav import takes the language and the --select id; an empty id leaves the choice of
        // list to readNavigationList.
        const ImportedNavigation nav = readNavigationList(readWholeFile(*file), {language, select});
        warn(err, nav.warnings);
        writeImportedTree(nav.tree, outPath, out);
        return 0;
    }
    ImportedPage page = readAppletPage(readWholeFile(*file), {language, name});
    if (other) {
        // 3 - language is the other language: 1 gives 2 and 2 gives 1, so the second page's labels
        // go to the side the first page does not fill.
        const ImportedPage second = readAppletPage(readWholeFile(*other), {3 - language, name});
        // The second page's warnings are printed before the first page's.
        warn(err, second.warnings);
        // Merged before importedTree, so the written tree holds both languages.
        addOtherLanguage(page, second);
    }
    warn(err, page.warnings);
    writeImportedTree(importedTree(page), outPath, out);
    // Runs after the tree is written, so a failure writing the tree leaves the settings untouched.
    if (saveSettings) {
        // The page's options over the stored ones, so that the user's other settings stay.
        const SettingsStore store(SettingsStore::defaultFilePath());
        const std::string dataDir = programFolders().data;
        Project p;
        p.loadSettings(store, dataDir, false);
        applyImportedSettings(p.options(), page);
        // Saved to the same store and data folder they were loaded from.
        p.saveSettings(store, dataDir);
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
            // parseWholeNumber rejects anything that is not an optional sign and decimal digits;
            // "-1" parses but is refused below, and "1x" fails to parse.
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
    // The level is passed on because the image field belongs to top-level items only, as the
    // --image help says.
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
    // Starts at the "no default target" value, which the help shows as "<don't use default>".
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
    // Prints the composed item text, then the target field as it stands after composing.
    const ComposedItem item = composeItem(fields, defaultTarget, mode, imagePath);
    out << item.text << '\n' << item.target << '\n';
    return 0;
}

// A unified diff of a page's old and new bytes, line by line.
void printDiff(const std::string& path, std::string_view before, std::string_view after,
               std::ostream& out) {
    // Splits at '\n' with the '\r' kept in each line; a final newline adds no empty line, so
    // "a\nb\n" and "a\nb" give the same two lines.
    const auto lines = [](std::string_view text) {
        std::vector<std::string> list;
        for (std::size_t from = 0; from < text.size();) {
            // find gives npos when no '\n' is left, and min turns that into the text's end.
            const std::size_t end = std::min(text.find('\n', from), text.size());
            list.emplace_back(text.substr(from, end - from));
            from = end + 1;
        }
        return list;
    };
    // compose must run before composeUnifiedHunks, which works from the edit sequence it builds;
    // the hunks are printed after the file headers.
    dtl::Diff<std::string> diff(lines(before), lines(after));
    diff.compose();
    diff.composeUnifiedHunks();
    out << "--- a/" << path << '\n' << "+++ b/" << path << '\n';
    diff.printUnifiedFormat(out);
}

// A broken address, as a warning.
void warnAboutLink(const LinkFinding& finding, std::ostream& err) {
    err << "tarvinex-cli: warning: " << finding.itemPath << ": \"" << finding.address
        << "\": " << finding.problem << '\n';
}

int publishCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    OptionsRecipe recipe;
    std::optional<std::string> site;
    std::optional<std::string> treePath;
    std::optional<std::string> sitemapBase;
    std::string name;
    int language = 1;
    bool dryRun = false;
    bool diff = false;
    Args args(argv, 1);
    while (!args.done()) {
        const std::string& arg = args.next();
        // These flags are refused by name with a reason, before takeOptionArgument, which would
        // otherwise accept --pre and --post.
        if (arg == "--pre" || arg == "--post" || arg == "--items-only" || arg == "--menu-file" ||
            arg == "-o")
            throw UsageError(arg +
                             " does not go with publish, which writes the applet block alone");
        if (takeOptionArgument(arg, args, recipe))
            continue;
        if (arg == "--tree")
            treePath = args.value(arg);
        else if (arg == "--lang")
            language = languageArgument(args, arg);
        else if (arg == "--name")
            name = args.value(arg);
        else if (arg == "--dry-run")
            dryRun = true;
        else if (arg == "--diff")
            diff = true;
        else if (arg == "--sitemap")
            sitemapBase = sitemapArgument(args, arg);
        else if (!site && (arg.empty() || arg[0] != '-'))
            site = arg;
        else
            throw UsageError("unknown argument '" + arg + "'");
    }
    if (!site)
        throw UsageError("publish needs the SITE folder");

    Project p;
    buildProject(recipe, p);
    // The tree file is read after buildProject, into the project's tree.
    if (treePath)
        readTreeFile(p.tree(), *treePath);
    // Always repaired, since publish writes the applet block as a full page does.
    repairButtonType(p.options());
    // planSite gets pointers to the project's options and tree, which stay alive until the
    // function returns; the plan is made before any page is written.
    const SitePlan plan = planSite({*site, &p.options(), &p.tree(), language, name});
    if (const std::optional<UnfitLabel> unfit = firstUnfitLabel(p.tree(), language))
        warnAboutLabel(*unfit, err);
    warnAboutContrast(p.options(), err);
    // The links are checked against the site as it is before anything is written: publishing
    // changes no file an address leads to.
    const LinkCheck check = checkSiteLinks({*site, &p.options(), &p.tree(), language});
    // Only Broken findings are printed, as warnings; they do not change the exit status of
    // publish.
    for (const LinkFinding& finding : check.findings) {
        if (finding.kind == FindingKind::Broken)
            warnAboutLink(finding, err);
    }
    for (const PlannedPage& page : plan.pages()) {
        // Only pages the plan will update are listed or diffed; pages already current or without
        // the menu are skipped.
        if (page.action != PageAction::Update)
            continue;
        if (dryRun)
            out << "would update " << page.path << '\n';
        if (diff) {
            // pageChange may give nothing, and then no diff is printed for that page.
            if (const std::optional<PageChange> change = pageChange(plan, page))
                printDiff(page.path, change->before, change->after, out);
        }
    }
    if (dryRun && plan.script() == ScriptAction::Write)
        out << "would write " << kMenuScriptFileName << '\n';

    // A dry run takes the result from the plan without writing anything.
    const PublishResult result = dryRun ? plannedResult(plan) : writePlan(plan);
    if (!dryRun && result.scriptWritten)
        out << "wrote " << kMenuScriptFileName << '\n';
    // Pages passed over go to standard output; failed pages go to standard error after the
    // summary.
    for (const PageFailure& passed : result.passedOver)
        out << "passed over " << passed.path << ": " << passed.reason << '\n';
    bool sitemapFailed = false;
    if (sitemapBase) {
        // After the pages, so that each page's time is that of its new text.
        try {
            // Uses the folder and the reached pages found by the link check, and passes dryRun on
            // so that a dry run writes no sitemap file.
            const SitemapResult sitemap =
                writeSitemap({check.folder, *sitemapBase, &check.reachedPages, {}, dryRun});
            for (const SitemapFile& file : sitemap.files)
                out << sitemapFileLine(file, !dryRun) << '\n';
            if (sitemap.files.empty())
                err << "tarvinex-cli: warning: the menu reaches no page of the site: no sitemap\n";
            for (const std::string& page : sitemap.tooLong)
                err << "tarvinex-cli: warning: " << page << ": its URL is longer than "
                    << kSitemapUrlLength << " characters, which a sitemap does not take\n";
        } catch (const Error& e) {
            // A sitemap error does not stop publish: it is printed, the summary still follows, and
            // the exit status becomes 1.
            err << "tarvinex-cli: " << e.what() << '\n';
            sitemapFailed = true;
        }
    }
    out << publishSummary(result, !dryRun) << '\n';
    for (const PageFailure& failure : result.failed)
        err << "tarvinex-cli: " << failure.path << ": " << failure.reason << '\n';
    // Exit 1 when any page failed or the sitemap failed; broken links alone leave it 0.
    return result.failed.empty() && !sitemapFailed ? 0 : 1;
}

int checkCommand(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
    OptionsRecipe recipe;
    std::optional<std::string> site;
    std::optional<std::string> treePath;
    int language = 1;
    Args args(argv, 1);
    while (!args.done()) {
        const std::string& arg = args.next();
        // Refuses every flag that writes or selects output, with one reason, before the shared
        // option arguments are tried.
        if (arg == "--pre" || arg == "--post" || arg == "--params" || arg == "--items-only" ||
            arg == "--menu-file" || arg == "-o" || arg == "--name" || arg == "--dry-run" ||
            arg == "--diff" || arg == "--sitemap")
            throw UsageError(arg + " does not go with check, which writes nothing and looks at "
                                   "the menu's addresses alone");
        if (takeOptionArgument(arg, args, recipe))
            continue;
        if (arg == "--tree")
            treePath = args.value(arg);
        else if (arg == "--lang")
            language = languageArgument(args, arg);
        else if (!site && (arg.empty() || arg[0] != '-'))
            site = arg;
        else
            throw UsageError("unknown argument '" + arg + "'");
    }
    if (!site)
        throw UsageError("check needs the SITE folder");

    Project p;
    buildProject(recipe, p);
    if (treePath)
        readTreeFile(p.tree(), *treePath);
    // Unlike publish, the button type is not repaired, since check writes nothing.
    const LinkCheck check = checkSiteLinks({*site, &p.options(), &p.tree(), language});
    for (const LinkFinding& finding : check.findings)
        out << findingLine(finding) << '\n';
    err << "tarvinex-cli: " << checkSummary(check) << '\n';
    // Exit 1 as soon as one finding is broken; findings that are only not checked, or pages not in
    // the menu, leave it 0.
    return check.count(FindingKind::Broken) == 0 ? 0 : 1;
}

// What --set takes for an option, in the words of the help.
std::string valueKind(const OptionInfo& option) {
    switch (option.kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton:
    case OptionKind::Toggle:
        return "1|0";
    case OptionKind::Spinner:
        return "position";
    case OptionKind::ListChoice:
    case OptionKind::EditableList:
        // The highest index is the entry count minus one, so an option with three entries shows
        // "index 0-2".
        return "index 0-" + std::to_string(GeneratorOptions::entries(option.id).size() - 1);
    case OptionKind::Lines:
        return "lines";
    case OptionKind::Text:
    case OptionKind::SpinnerText:
        // Text and SpinnerText leave the switch and are described as "text".
        break;
    }
    return "text";
}

// One line an option: its control name, the value it takes and its stored name where --set
// takes that too, in columns. The shell completion is made from this list.
int optionsCommand(const std::vector<std::string>& argv, std::ostream& out) {
    if (argv.size() > 1)
        throw UsageError("unknown argument '" + argv[1] + "'");
    // The value column starts at 20 characters, or two spaces after a longer name; the note column
    // starts at 34, or two spaces after a longer value: a 9-character name and an 8-character
    // value put the note at 34.
    const auto line = [&out](std::string_view name, std::string_view value, std::string_view note) {
        std::string text(name);
        text.resize(std::max<std::size_t>(text.size() + 2, 20), ' ');
        text += value;
        if (!note.empty()) {
            text.resize(std::max<std::size_t>(text.size() + 2, 34), ' ');
            text += note;
        }
        out << text << '\n';
    };
    for (const OptionInfo& option : GeneratorOptions::all()) {
        // The stored name is shown only when it differs and findByStoredName finds it, that is,
        // when --set would take it as well.
        const bool storedNameToo = option.storedName != option.name &&
                                   GeneratorOptions::findByStoredName(option.storedName);
        line(option.name, valueKind(option),
             storedNameToo ? "also " + std::string(option.storedName) : std::string());
    }
    // The remembered tree file comes last, since it is not in the option table.
    line(kRememberedTreeValue, "file", "save-settings only");
    return 0;
}

int dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // An empty argument list is wrong usage, exit 2.
    if (args.empty())
        throw UsageError("no command given");
    const std::string& command = args[0];
    // "help" is taken as a command word as well as the two flags, only in first place.
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return 0;
    }
    if (command == "--version") {
        // The version comes from the TARVINEX_VERSION macro set at build time.
        out << "tarvinex-cli " << TARVINEX_VERSION << '\n';
        return 0;
    }
    if (command == "generate")
        return generateCommand(args, out, err);
    if (command == "save-settings")
        return saveSettingsCommand(args);
    if (command == "script")
        return scriptCommand(args, out);
    if (command == "import")
        return importCommand(args, out, err);
    if (command == "publish")
        return publishCommand(args, out, err);
    if (command == "check")
        return checkCommand(args, out, err);
    if (command == "options")
        return optionsCommand(args, out);
    // Item commands need a second word; decode and compose then read their arguments from index 2.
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
