/*
 * Reads the window program's own command line in two passes. infoRequest scans the raw arguments,
 * Qt's options included, for --help or --version up to a "--". readCommandLine then reads the
 * arguments Qt left into at most one tree file, or into a one-line usage error. Both passes share
 * one rule through isOption: an argument longer than one character that begins with "-" is an
 * option. helpText hands out a view of the fixed help text, which lasts for the whole program.
 */
#include "app/command_line.h"

namespace tarvinex::app {

namespace {

// In the layout help2man reads: the usage line, a description, "Options:", the exit status.
constexpr std::string_view kHelp =
    R"(Usage: tarvinex [OPTION]... [FILE]
Design a drop-down menu for a web page and write the HTML that places it there: the
apPopupMenu applet tag with its parameters and menu items, and a script that shows the
same menu in browsers without Java.

The window opens with the settings of the last run, as its preferences say. A FILE
given is then loaded as the menu tree, as "Load Tree" on page 3 loads it, and becomes
the remembered tree file: the name that "Save Tree" offers and that the settings keep.

Options:
  -h, --help          print this help and exit
  --version           print the version and exit
  --                  the next argument is the FILE, even when it begins with "-"

Qt's own options, read by Qt first; among them:
  -platform NAME      the window system: xcb (X11), wayland or offscreen
  -display DISPLAY    the X server to show the window on
  -style NAME         the widget style, such as Fusion
  -reverse            lay the window out from right to left

Exit status:
  0   the window was closed
  2   wrong usage
)";

// A lone "-" is one character long, so it is not an option and becomes the FILE; "-x" or "--foo"
// before "--" is refused as an unknown option.
bool isOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

} // namespace

InfoRequest infoRequest(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        // Stopping at "--" means "tarvinex -- --help" loads a file named --help instead of
        // printing the help.
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return InfoRequest::Help;
        if (arg == "--version")
            return InfoRequest::Version;
    }
    return InfoRequest::None;
}

CommandLine readCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsEnd = false;
    bool haveFile = false;
    for (const std::string& arg : args) {
        // Only the first "--" ends the options; a second one is taken as the FILE, so "-- --"
        // gives the FILE "--".
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (!optionsEnd && isOption(arg)) {
            line.error = "unknown option '" + arg + "'";
            return line;
        }
        // This runs after the option test, so "a -x" reports the unknown option while "a b"
        // reports the second FILE.
        if (haveFile) {
            line.error = "give at most one FILE";
            return line;
        }
        line.treeFile = arg;
        haveFile = true;
    }
    // An empty argument still counts as the FILE given, so it is refused here instead of being
    // read as no file at all.
    if (haveFile && line.treeFile.empty())
        line.error = "the FILE name is empty";
    return line;
}

std::string_view helpText() {
    return kHelp;
}

} // namespace tarvinex::app
