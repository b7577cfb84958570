/*
 * Runs the command-line program as a separate process for each case and checks its exit status,
 * standard output, standard error and the files it leaves behind. Most tests write their inputs
 * into a TempDir, such as tree files, HTML fragments or whole site folders, then call cli or
 * InstalledCli::run and compare exact bytes or search for substrings. The FailureCase table feeds
 * one parameterised test that expects exactly one error line, with status 2 for wrong usage and 1
 * for input that cannot be read or written. InstalledCli copies the executable into a private bin
 * folder and points XDG_CONFIG_HOME at a private folder. This lets save-settings, --stored and
 * import read and write their own store and fragment files.
 */
#include "model/options.h"
#include "store/saved_settings.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace tarvinex {
namespace {

using test::ProcessResult;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Every test outside InstalledCli starts the program here, with no environment entries added to
// what test::runProcess passes by default.
ProcessResult cli(const std::vector<std::string>& args) {
    return test::runProcess(TARVINEX_CLI_PATH, args);
}

// Count of lines ("\n"-ended) in standard error: errors must be one line.
int lineCount(const std::string& s) {
    // Counts only "\n" characters, so an error message that lacks its final newline counts as 0
    // lines and fails the one-line check.
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

// Five CRLF-ended items whose leading tabs give levels 0, 0, 1, 2 and 1. The brackets hold the
// second-language label, and the fields after them are link and target. Level shows in the output
// as that many '|' marks, so "\t\tTools" becomes "{||Tools,tools.html}" and "\t-[-]" becomes
// "{|-}".
const char* const kTree = "Home[Start],index.html\r\n"
                          "Products[Produkte],products.html,_self\r\n"
                          "\tSoftware[Software],soft.html,_blank\r\n"
                          "\t\tTools[Werkzeuge],tools.html\r\n"
                          "\t-[-]\r\n";

TEST(CliTest, GeneratesTheWorkedExample) {
    TempDir dir;
    writeBytes(dir.file("menu.txt"), kTree);
    const ProcessResult r = cli(
        {"generate",        "--tree", dir.file("menu.txt"), "--set", "AppletName=MyMenu", "--set",
         "PercentToggle=1", "--set",  "WidthEdit=100",      "--set", "ButtonType=2",      "--set",
         "Border3D=1",      "--set",  "AlignCenter=1",      "--set", "ArrowSolid=1",      "--set",
         "UseSound=0",      "--set",  "BoldButton=1",       "--set", "SubUsesSame=0"});
    // A failed run stops here, so the byte comparisons below never run on an error page.
    ASSERT_EQ(r.status, 0) << r.err;
    // The new menu's colours read poorly: the page comes as it is, with a warning beside it.
    EXPECT_EQ(r.err, "tarvinex-cli: warning: Contrast: normal 2.2:1, highlighted 2.7:1. Both "
                     "below 3:1, too low even for large bold text.\n");
    // Every param line of the page begins with this eight-space indent and ends with CRLF.
    const std::string P = "        ";
    // PercentToggle=1 with WidthEdit=100 makes the width an unquoted "100%", while the height
    // keeps its quotes.
    const std::string expectedStart =
        "<applet code=\"apPopupMenu\" archive=\"apPopupMenu.jar\" name=\"MyMenu\" width=100% "
        "height=\"20\" MAYSCRIPT>\r\n" +
        P + "<param name=\"Copyright\" value=\"";
    EXPECT_EQ(r.out.substr(0, expectedStart.size()), expectedStart);
    // In menuItems, fields that an item does not have are left out rather than written empty. Home
    // has no target and gives "{Home,index.html}", while Products keeps its ",_self". The value
    // opens with a tab before value= and puts each item on its own CRLF line.
    const std::string expectedEnd = P + "<param name=\"buttonType\" value=\"2\">\r\n" + P +
                                    "<param name=\"3DBorder\" value=\"true\">\r\n" + P +
                                    "<param name=\"isHorizontal\" value=\"true\">\r\n" + P +
                                    "<param name=\"alignText\" value=\"center\">\r\n" + P +
                                    "<param name=\"solidArrows\" value=\"true\">\r\n" + P +
                                    "<param name=\"backColor\" value=\"FFCC99\">\r\n" + P +
                                    "<param name=\"backHighColor\" value=\"FF5D00\">\r\n" + P +
                                    "<param name=\"fontColor\" value=\"DF7000\">\r\n" + P +
                                    "<param name=\"fontHighColor\" value=\"FEEFE6\">\r\n" + P +
                                    "<param name=\"font\" value=\"Arial,12,1\">\r\n" + P +
                                    "<param name=\"statusString\" value=\"Use this to navigate "
                                    "my website\">\r\n" +
                                    P + "<param name=\"status\" value=\"link\">\r\n" + P +
                                    "<param name=\"menuItems\"\tvalue=\"\r\n"
                                    "{Home,index.html}\r\n"
                                    "{Products,products.html,_self}\r\n"
                                    "{|Software,soft.html,_blank}\r\n"
                                    "{||Tools,tools.html}\r\n"
                                    "{|-}\r\n"
                                    "\">\r\n"
                                    "</applet>\r\n";
    // Without this guard, r.out.size() - expectedEnd.size() would wrap around on a short output
    // and substr would throw out_of_range instead of failing the test.
    ASSERT_GE(r.out.size(), expectedEnd.size());
    EXPECT_EQ(r.out.substr(r.out.size() - expectedEnd.size()), expectedEnd);
}

// The contrast warning: one line on standard error after a full page is made, never in the page,
// never for the menu items alone; a colour text that is not a colour shows no ratio.
TEST(CliTest, ContrastWarning) {
    TempDir dir;
    writeBytes(dir.file("menu.txt"), kTree);
    // White on black text and white on a dark highlight: both pairs pass, so no warning is
    // expected.
    const std::vector<std::string> readable = {
        "--set", "BgColor=FFFFFF",     "--set", "FontColor=000000",
        "--set", "BgColorHigh=003366", "--set", "FontColorHigh=FFFFFF"};
    // err is the exact standard error expected, and "" means no warning at all. The 4.4:1 case
    // shows where the thresholds sit: normal text needs 4.5:1, and 3:1 is enough only for large
    // bold text. The "GGCC" case shows that an unreadable colour gets no ratio and only the other
    // pair is judged. The items-only and menu-file cases show that the warning is given only for a
    // full page.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* err;
    } cases[] = {
        {"Default Settings",
         {"--defaults"},
         "tarvinex-cli: warning: Contrast: normal 2.1:1, highlighted 2.1:1. Both below 3:1, too "
         "low even for large bold text.\n"},
        {"readable colours", readable, ""},
        {"large bold text only",
         {"--set", "BgColor=FFFFFF", "--set", "FontColor=777777", "--set", "BgColorHigh=003366",
          "--set", "FontColorHigh=FFFFFF"},
         "tarvinex-cli: warning: Contrast: normal 4.4:1, highlighted 12.6:1. Normal below 4.5:1, "
         "enough for large bold text only.\n"},
        {"a colour text that is not a colour",
         {"--set", "BgColor=FFFFFF", "--set", "FontColor=GGCC", "--set", "BgColorHigh=FFCC99",
          "--set", "FontColorHigh=FF5D00"},
         "tarvinex-cli: warning: Contrast: normal: colour not readable, highlighted 2.1:1. "
         "Highlighted below 3:1, too low even for large bold text.\n"},
        {"items only", {"--defaults", "--items-only"}, ""},
        {"menu file", {"--defaults", "--menu-file"}, ""},
    };
    // Each case runs twice, once to standard output and once with -o. The warning must match both
    // times, and the file must equal the first run's output, which proves that the warning never
    // lands in the page.
    for (const auto& c : cases) {
        std::vector<std::string> args = {"generate", "--tree", dir.file("menu.txt")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult toStdout = cli(args);
        EXPECT_EQ(toStdout.status, 0) << c.name;
        EXPECT_EQ(toStdout.err, c.err) << c.name;
        EXPECT_EQ(toStdout.out.find("warning"), std::string::npos) << c.name;
        // -o goes after all the other options, so its place on the command line does not matter.
        args.insert(args.end(), {"-o", dir.file("page.htm")});
        const ProcessResult toFile = cli(args);
        EXPECT_EQ(toFile.err, c.err) << c.name;
        EXPECT_EQ(toFile.out, "") << c.name;
        EXPECT_EQ(readBytes(dir.file("page.htm")), toStdout.out) << c.name;
    }
}

// A label the menu cannot carry: one warning line, naming the first such item of the language
// generated, in every output; the output and the exit status stay what they were.
TEST(CliTest, LabelWarning) {
    TempDir dir;
    const std::vector<std::string> readable = {
        "--set", "BgColor=FFFFFF",     "--set", "FontColor=000000",
        "--set", "BgColorHigh=003366", "--set", "FontColorHigh=FFFFFF"};
    // In the first language, item 3's label holds braces. In the second language, item 2's label
    // holds a comma. Which item the warning names therefore depends on --lang. Items are numbered
    // from 1 by line, whatever their level.
    const char* const curly = "Home[Start],index.htm\r\n"
                              "Products[Pro,dukte],p.htm\r\n"
                              "\tHello {x} World[Hallo],h.htm\r\n";
    // A first label that begins with '|' would be read in the menu as a level mark.
    const char* const bar = "|Bar[Balken]\r\n";
    // itemLine is the item as it still appears in the output. The label is written unchanged even
    // though it breaks the menu, so the warning does not alter the output.
    const struct {
        const char* name;
        const char* tree;
        std::vector<std::string> args;
        const char* itemLine;
        const char* err;
    } cases[] = {
        {"language 1, a page", curly, readable, "{|Hello {x} World,h.htm}\r\n",
         "tarvinex-cli: warning: The label of item 3 \"Hello {x} World[Hallo],h.htm\" holds "
         "\"{\", which breaks the menu; \"\xE2\x9D\xB4\" looks the same.\n"},
        {"language 2, items only",
         curly,
         {"--lang", "2", "--items-only"},
         "{Pro,dukte,p.htm}\r\n",
         "tarvinex-cli: warning: The label of item 2 \"Products[Pro,dukte],p.htm\" holds \",\", "
         "which breaks the menu; \"\xE2\x80\x9A\" looks the same.\n"},
        {"a leading bar, the menu file",
         bar,
         {"--menu-file"},
         "{|Bar}\r\n",
         "tarvinex-cli: warning: The label of item 1 \"|Bar[Balken]\" begins with \"|\", which "
         "breaks the menu; \"\xC7\x80\" looks the same.\n"},
        {"labels it can carry", kTree, readable, "{|Software,soft.html,_blank}\r\n", ""},
    };
    // Each case overwrites the one tree file in the shared TempDir before running.
    for (const auto& c : cases) {
        writeBytes(dir.file("menu.txt"), c.tree);
        std::vector<std::string> args = {"generate", "--tree", dir.file("menu.txt")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult toStdout = cli(args);
        EXPECT_EQ(toStdout.status, 0) << c.name;
        EXPECT_EQ(toStdout.err, c.err) << c.name;
        EXPECT_NE(toStdout.out.find(c.itemLine), std::string::npos) << c.name;
        args.insert(args.end(), {"-o", dir.file("page.htm")});
        const ProcessResult toFile = cli(args);
        EXPECT_EQ(toFile.status, 0) << c.name;
        EXPECT_EQ(toFile.err, c.err) << c.name;
        EXPECT_EQ(readBytes(dir.file("page.htm")), toStdout.out) << c.name;
    }
}

TEST(CliTest, OutputModes) {
    TempDir dir;
    writeBytes(dir.file("menu.txt"), kTree);
    // With --lang 2 the bracketed labels are used. --items-only prints the menu lines alone, each
    // ended by CRLF.
    ProcessResult r =
        cli({"generate", "--tree", dir.file("menu.txt"), "--items-only", "--lang", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{Start,index.html}\r\n{Produkte,products.html,_self}\r\n"
                     "{|Software,soft.html,_blank}\r\n{||Werkzeuge,tools.html}\r\n{|-}\r\n");

    // The menu-file form joins the items with no breaks between them and ends them with a single
    // CRLF. With -o, standard output stays empty.
    r = cli(
        {"generate", "--tree", dir.file("menu.txt"), "--menu-file", "-o", dir.file("items.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readBytes(dir.file("items.txt")),
              "{Home,index.html}{Products,products.html,_self}{|Software,soft.html,_blank}"
              "{||Tools,tools.html}{|-}\r\n");
}

// A tree file of the Windows program holds Windows-1252; the page gets its labels in UTF-8.
TEST(CliTest, Windows1252TreeFileGivesUtf8Labels) {
    TempDir dir;
    // The tree bytes here are single-byte Windows-1252, not UTF-8. The expected output shows them
    // as UTF-8 in both labels and links.
    writeBytes(dir.file("menu.txt"), "Caf\xe9[Kaffee],caf\xe9.htm\r\n"
                                     "\tM\xfcller \x96 Team[\x93Wir\x94],\x80.htm\r\n");
    ProcessResult r = cli({"generate", "--tree", dir.file("menu.txt"), "--items-only"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{Caf\xc3\xa9,caf\xc3\xa9.htm}\r\n"
                     "{|M\xc3\xbcller \xe2\x80\x93 Team,\xe2\x82\xac.htm}\r\n");
    // The second-language page is searched for the two item lines followed by the closing quote of
    // menuItems, which also shows that the last item ends the list.
    r = cli(
        {"generate", "--tree", dir.file("menu.txt"), "--lang", "2", "-o", dir.file("page.htm")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(readBytes(dir.file("page.htm"))
                  .find("{Kaffee,caf\xc3\xa9.htm}\r\n"
                        "{|\xe2\x80\x9cWir\xe2\x80\x9d,\xe2\x82\xac.htm}\r\n\">\r\n"),
              std::string::npos);
}

TEST(CliTest, DefaultsThenSetsInOrderAndFragments) {
    TempDir dir;
    // The fragments use LF endings, a lone CR and a missing final newline. The expected page has
    // CRLF everywhere, with a line break added after the pre fragment.
    writeBytes(dir.file("pre.htm"), "<html>\n<body>");
    writeBytes(dir.file("post.htm"), "</body>\r</html>\r\n");
    writeBytes(dir.file("params.htm"), "<param name=\"x\" value=\"y\">\n");
    // Options apply in order: --defaults first, then each --set. So AlignCenter, given after
    // AlignRight, decides the alignment ("center"). FontSize=14, given after the fragment options,
    // still reaches the font value "Arial,14,0".
    const ProcessResult r = cli({"generate", "--defaults", "--set", "IncludeBasicHTML=1", "--set",
                                 "AlignRight=1", "--set", "AlignCenter=1", "--set", "NoNagMode=1",
                                 "--pre", dir.file("pre.htm"), "--params", dir.file("params.htm"),
                                 "--post", dir.file("post.htm"), "--set", "FontSize=14"});
    ASSERT_EQ(r.status, 0) << r.err;
    // rfind(text, 0) == 0 is a starts-with test. The pre fragment comes first, then the applet
    // tag, then the params fragment right after it.
    EXPECT_EQ(
        r.out.rfind("<html>\r\n<body>\r\n<applet code=\"apPopupMenu\" archive=\"apPopupMenu.jar\" "
                    "name=\"MyMenu\" width=\"300\" height=\"20\" MAYSCRIPT>\r\n"
                    "<param name=\"x\" value=\"y\">\r\n",
                    0),
        0u)
        << r.out;
    EXPECT_NE(r.out.find("value=\"center\""), std::string::npos);
    EXPECT_NE(r.out.find("\"buttonType\" value=\"2\""), std::string::npos);
    EXPECT_NE(r.out.find("Arial,14,0"), std::string::npos);
    EXPECT_NE(r.out.find("\"status\" value=\"text\""), std::string::npos);
    // The post fragment follows </applet>, with its lone CR turned into CRLF.
    const std::string end = "\">\r\n</applet>\r\n</body>\r\n</html>\r\n";
    ASSERT_GE(r.out.size(), end.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size()), end);
}

// The script command hands out apmenu.js as it is; with IncludeMenuScript the page loads it.
TEST(CliTest, MenuScript) {
    const std::string source = readBytes(TARVINEX_MENU_SCRIPT_SOURCE);
    TempDir dir;
    // With -o DIR the script is written as apmenu.js into that folder, and nothing is printed.
    ProcessResult r = cli({"script", "-o", dir.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readBytes(dir.file("apmenu.js")), source);

    // Without -o the same bytes go to standard output.
    r = cli({"script"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, source);

    const std::string end = "\">\r\n</applet>\r\n";
    const std::string line = "<script src=\"apmenu.js\"></script>\r\n";
    // With IncludeMenuScript, the script tag is the last line of the page, after </applet>.
    r = cli({"generate", "--defaults", "--set", "IncludeMenuScript=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.out.size(), end.size() + line.size());
    EXPECT_EQ(r.out.substr(r.out.size() - end.size() - line.size()), end + line);

    const ProcessResult off = cli({"generate", "--defaults"});
    // Without the option the page is the same, byte for byte, minus that one line.
    EXPECT_EQ(off.out, r.out.substr(0, r.out.size() - line.size())) << "off: unchanged";
}

TEST(CliTest, ItemDecodeAndCompose) {
    // For a four-field item, everything after the link goes into Target (here "_top,home.gif") and
    // Image stays empty.
    ProcessResult r =
        cli({"item", "decode", "Home[Start],index.htm,_top,home.gif", "--level", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Label1=Home\nLabel2=Start\nLink=index.htm\nTarget=_top,home.gif\nImage=\n");

    // With a single field after the labels, that field becomes Image and Link stays empty.
    r = cli({"item", "decode", "Home[Start],home.gif"});
    EXPECT_EQ(r.out, "Label1=Home\nLabel2=Start\nLink=\nTarget=\nImage=home.gif\n");

    // Image mode "this" replaces the image's folder with --image-path, which gives
    // "..\\images\\home.gif". The second output line is the target.
    r = cli({"item", "compose", "--label1", "Home", "--label2", "Start", "--link", "index.htm",
             "--target", "_top", "--image", "C:\\web\\img\\home.gif", "--image-mode", "this",
             "--image-path", "..\\images\\"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Home[Start],index.htm,_top,..\\images\\home.gif\n_top\n");

    // With --default-target, the item gets that target instead of --target. A missing second label
    // is written as "[]", and without an image mode only the image's file name is kept.
    r = cli({"item", "compose", "--label1", "Home", "--link", "a.htm", "--target", "_top",
             "--default-target", "_self", "--image", "/srv/img/x.gif"});
    EXPECT_EQ(r.out, "Home[],a.htm,_self,x.gif\n_self\n");
}

// A tree file that turns out faulty half way leaves the output file as it was, for every output.
TEST(CliTest, FaultyTreeKeepsTheOutputFile) {
    TempDir dir;
    std::string tree;
    // The 100000 valid lines put the faulty line far into the file, after output could already
    // have begun.
    for (int i = 0; i < 100000; ++i)
        tree += "Item" + std::to_string(i) + "[Punkt],page.htm\r\n";
    tree += "\t\t\tTooDeep\r\n";
    writeBytes(dir.file("tree.txt"), tree);
    writeBytes(dir.file("out.htm"), "old page");
    // "--defaults" stands for the full page here. Each output form must fail with status 1 and
    // leave out.htm holding its old bytes.
    for (const std::string output : {"--items-only", "--menu-file", "--defaults"}) {
        const ProcessResult r =
            cli({"generate", "--tree", dir.file("tree.txt"), output, "-o", dir.file("out.htm")});
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_NE(r.err.find("Invalid level (3) for item \"TooDeep\""), std::string::npos) << r.err;
        EXPECT_EQ(readBytes(dir.file("out.htm")), "old page") << output;
    }
}

// args may contain "@deep" or "@nofolder", which the test replaces with paths inside its own
// TempDir. message is a substring that must appear in the single error line.
struct FailureCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* message; // part of the one error line

    // Lets googletest print a failing parameter by its name instead of dumping raw bytes.
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class CliFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(CliFailureTest, ReportsOneLineAndStatus) {
    TempDir dir;
    // A level-0 item followed by a level-3 item, which is the invalid level that the InvalidLevel
    // and ImportNoApplet cases rely on.
    writeBytes(dir.file("deep.txt"), "A\r\n\t\t\tB\r\n");
    std::vector<std::string> args;
    for (const std::string& a : GetParam().args)
        args.push_back(a == "@deep"       ? dir.file("deep.txt")
                       : a == "@nofolder" ? dir.file("no/out.txt")
                                          : a);
    const ProcessResult r = cli(args);
    // Each failure writes nothing to standard output and exactly one line to standard error.
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Status 2 marks mistakes in the command line itself. Status 1 marks a tree, fragment, folder or
// page that cannot be opened, read or written. The final lambda names each instance after its name
// field, so names must stay unique and consist of letters, digits or underscores, as googletest
// requires.
INSTANTIATE_TEST_SUITE_P(
    Errors, CliFailureTest,
    testing::Values(
        FailureCase{"NoCommand", {}, 2, "no command"},
        FailureCase{"UnknownCommand", {"frobnicate"}, 2, "unknown command"},
        FailureCase{
            "UnknownOption", {"generate", "--set", "Nope=1"}, 2, "unknown option name 'Nope'"},
        FailureCase{"SetWithoutEquals", {"generate", "--set", "BgColor"}, 2, "NAME=VALUE"},
        FailureCase{"BadLanguage", {"generate", "--lang", "3"}, 2, "--lang"},
        FailureCase{"MissingValue", {"generate", "--tree"}, 2, "needs a value"},
        FailureCase{"TwoOutputs", {"generate", "--items-only", "--menu-file"}, 2, "at most one"},
        FailureCase{"BadLevel", {"item", "decode", "x", "--level", "a"}, 2, "--level"},
        FailureCase{"BadImageMode", {"item", "compose", "--image-mode", "x"}, 2, "--image-mode"},
        FailureCase{"MissingTree",
                    {"generate", "--tree", "/nonexistent/t.txt"},
                    1,
                    "Cannot open file /nonexistent/t.txt"},
        FailureCase{"MissingFragment",
                    {"generate", "--pre", "/nonexistent/p.htm"},
                    1,
                    "Cannot open file /nonexistent/p.htm"},
        FailureCase{
            "InvalidLevel", {"generate", "--tree", "@deep"}, 1, "Invalid level (3) for item \"B\""},
        FailureCase{"UncreatableOutput", {"generate", "-o", "@nofolder"}, 1, "Cannot create file"},
        FailureCase{
            "ScriptIntoMissingFolder", {"script", "-o", "@nofolder"}, 1, "Cannot create file"},
        FailureCase{"ScriptUnknownArgument", {"script", "--all"}, 2, "unknown argument '--all'"},
        FailureCase{"ImportWhat", {"import", "pictures", "x"}, 2, "unknown import 'pictures'"},
        FailureCase{"ImportWithoutFile", {"import", "page"}, 2, "needs the FILE"},
        FailureCase{"ImportNavTakesNoName",
                    {"import", "nav", "x", "--name", "n"},
                    2,
                    "unknown argument '--name'"},
        FailureCase{"PublishWithoutSite", {"publish", "--dry-run"}, 2, "needs the SITE"},
        FailureCase{"PublishTakesNoPre", {"publish", "x", "--pre", "p"}, 2, "--pre does not go"},
        FailureCase{"PublishTakesNoPost", {"publish", "x", "--post", "p"}, 2, "--post does not go"},
        FailureCase{"PublishTakesNoOutput", {"publish", "x", "-o", "p"}, 2, "-o does not go"},
        FailureCase{"PublishTakesNoItemsOnly", {"publish", "x", "--items-only"}, 2, "does not go"},
        FailureCase{"PublishTakesNoMenuFile", {"publish", "x", "--menu-file"}, 2, "does not go"},
        FailureCase{"PublishMissingSite",
                    {"publish", "/nonexistent/site"},
                    1,
                    "Cannot open folder /nonexistent/site"},
        FailureCase{"PublishSitemapElsewhere",
                    {"publish", "x", "--sitemap", "ftp://example.com/"},
                    2,
                    "does not begin with http:// or https://"},
        FailureCase{"PublishSitemapRelative",
                    {"publish", "x", "--sitemap", "site/"},
                    2,
                    "--sitemap: The base URL of a sitemap"},
        FailureCase{"PublishSitemapWithoutUrl", {"publish", "x", "--sitemap"}, 2, "needs a value"},
        FailureCase{"CheckWithoutSite", {"check", "--defaults"}, 2, "check needs the SITE"},
        FailureCase{"CheckTakesNoPre", {"check", "x", "--pre", "p"}, 2, "--pre does not go"},
        FailureCase{"CheckTakesNoSitemap",
                    {"check", "x", "--sitemap", "https://example.com/"},
                    2,
                    "--sitemap does not go with check"},
        FailureCase{"CheckBadLanguage", {"check", "x", "--lang", "0"}, 2, "--lang takes 1 or 2"},
        FailureCase{"CheckMissingSite",
                    {"check", "/nonexistent/site", "--defaults"},
                    1,
                    "Cannot open folder /nonexistent/site"},
        FailureCase{"ImportNoApplet",
                    {"import", "page", "@deep"},
                    1,
                    "The page holds no apPopupMenu applet"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A site of three pages: a dry run lists and shows what would change and writes nothing; the run
// writes, names the page it could not write and says so in its status.
TEST(CliTest, PublishToASite) {
    // The site holds two menu pages that can be written, one read-only menu page and one page
    // without the applet. The colours are set to pass the contrast check, so standard error
    // carries only the read-only error.
    TempDir dir;
    writeBytes(dir.file("menu.txt"), "Home[Start],index.htm\r\n");
    const std::string site = dir.file("site");
    std::filesystem::create_directories(site + "/docs");
    const std::string page = "<body>\n<applet code=apPopupMenu></applet>\n</body>\n";
    writeBytes(site + "/index.htm", page);
    writeBytes(site + "/docs/a.htm", page);
    writeBytes(site + "/docs/locked.htm", page);
    // Leaves only the owner's read permission, so the program cannot rewrite this page.
    std::filesystem::permissions(site + "/docs/locked.htm", std::filesystem::perms::owner_read);
    writeBytes(site + "/plain.html", "<p>no menu</p>");
    const std::vector<std::string> run = {"publish",
                                          site,
                                          "--defaults",
                                          "--tree",
                                          dir.file("menu.txt"),
                                          "--set",
                                          "BgColor=FFFFFF",
                                          "--set",
                                          "FontColor=000000",
                                          "--set",
                                          "BgColorHigh=000000",
                                          "--set",
                                          "FontColorHigh=FFFFFF"};

    std::vector<std::string> dry = run;
    dry.push_back("--dry-run");
    dry.push_back("--diff");
    // A dry run still reports the read-only page and exits with 1. It prints a unified diff of
    // each page it would update.
    const ProcessResult preview = cli(dry);
    EXPECT_EQ(preview.status, 1);
    EXPECT_EQ(preview.err, "tarvinex-cli: docs/locked.htm: the file is read-only\n");
    EXPECT_NE(preview.out.find("would update docs/a.htm\n--- a/docs/a.htm\n+++ b/docs/a.htm\n"
                               "@@ -1,3 +1,20 @@\n <body>\n-<applet code=apPopupMenu></applet>\n"
                               "+<applet code=\"apPopupMenu\""),
              std::string::npos)
        << preview.out;
    // Links are made relative to each page's folder: a page in docs/ gets "../index.htm".
    EXPECT_NE(preview.out.find("+{Home,../index.htm}\n"), std::string::npos);
    EXPECT_NE(preview.out.find("would update index.htm\n"), std::string::npos);
    // The summary is the text after the last "</body>\n" of the diffs. The read-only page counts
    // as neither updated nor current.
    EXPECT_EQ(preview.out.substr(preview.out.rfind("</body>\n") + 8),
              "2 pages would be updated, 0 already current, 1 without the menu\n");
    // The dry run has left the pages untouched.
    EXPECT_EQ(readBytes(site + "/index.htm"), page);

    const ProcessResult written = cli(run);
    EXPECT_EQ(written.status, 1);
    EXPECT_EQ(written.out, "2 pages updated, 0 already current, 1 without the menu\n");
    EXPECT_EQ(written.err, "tarvinex-cli: docs/locked.htm: the file is read-only\n");
    EXPECT_NE(readBytes(site + "/docs/a.htm").find("{Home,../index.htm}"), std::string::npos);

    std::filesystem::remove(site + "/docs/locked.htm");
    // With the read-only page gone, a second run finds both pages already holding the same menu,
    // updates none and exits with 0.
    const ProcessResult again = cli(run);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "0 pages updated, 2 already current, 1 without the menu\n");
}

// check lists what is broken, then what it does not check, then the pages not in the menu, one
// line each with three fields; its status says whether anything is broken.
TEST(CliTest, CheckASite) {
    TempDir dir;
    const std::string site = dir.file("site");
    std::filesystem::create_directories(site + "/docs");
    writeBytes(site + "/index.htm", "<h1 id=\"top\">Home</h1>");
    writeBytes(site + "/docs/Tools.htm", "<h2 id=\"use\">Use</h2>");
    writeBytes(site + "/lone.html", "<p>alone</p>");
    // This tree contains a case-only name mismatch, a missing anchor, a folder without an index
    // page, a path leading outside the site and a mailto link.
    writeBytes(dir.file("menu.txt"), "Home[Start],index.htm\r\n"
                                     "Products[Produkte],docs/\r\n"
                                     "\tTools[Werkzeuge],docs/tools.htm#use\r\n"
                                     "\tUse[Gebrauch],docs/Tools.htm#usage\r\n"
                                     "Mail[Post],mailto:a@example.com\r\n"
                                     "Out[Raus],../../etc/passwd\r\n");
    const std::vector<std::string> args = {"check", site, "--defaults", "--tree",
                                           dir.file("menu.txt")};
    // Output rows are tab-separated: the item path joined by " > ", the link, and the finding.
    // Broken links come first in menu order, then unchecked links, then pages no item links to,
    // with an empty first field. The summary goes to standard error.
    const ProcessResult r = cli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Products\tdocs/\tthe folder \"docs/\" has no index.html or index.htm\n"
                     "Products > Tools\tdocs/tools.htm#use\tno such file (\"Tools.htm\" differs "
                     "in case)\n"
                     "Products > Use\tdocs/Tools.htm#usage\tno id or name \"usage\" on the page\n"
                     "Out\t../../etc/passwd\toutside the site\n"
                     "Mail\tmailto:a@example.com\tnot checked (mailto:)\n"
                     "\tlone.html\tnot in the menu\n");
    EXPECT_EQ(r.err, "tarvinex-cli: 4 broken, 1 not checked, 1 page not in the menu\n");

    // The item paths in the other language; the background picture checked too.
    std::vector<std::string> german = args;
    // --lang 2 builds the item paths from the second-language labels. Setting Background adds a
    // "(background picture)" row, checked as a file in the site.
    german.insert(german.end(), {"--lang", "2", "--set", "Background=back.gif"});
    const ProcessResult other = cli(german);
    EXPECT_EQ(other.status, 1);
    EXPECT_NE(other.out.find("Produkte > Werkzeuge\tdocs/tools.htm#use\t"), std::string::npos)
        << other.out;
    EXPECT_NE(other.out.find("Raus\t../../etc/passwd\toutside the site\n"
                             "(background picture)\tback.gif\tno such file\n"),
              std::string::npos)
        << other.out;

    // Nothing broken: status 0, whatever is not checked or not in the menu.
    writeBytes(dir.file("menu.txt"), "Home[Start],index.htm#top\r\n"
                                     "Web[Netz],https://example.com/\r\n");
    const ProcessResult fine = cli(args);
    EXPECT_EQ(fine.status, 0) << fine.err;
    EXPECT_EQ(fine.out, "Web\thttps://example.com/\tnot checked (https:)\n"
                        "\tdocs/Tools.htm\tnot in the menu\n"
                        "\tlone.html\tnot in the menu\n");
    EXPECT_EQ(fine.err, "tarvinex-cli: 0 broken, 1 not checked, 2 pages not in the menu\n");
}

// The time of a file's last change as a sitemap gives it.
std::string w3cTime(const std::string& file) {
    // Uses the file's modification time in UTC with an explicit +00:00 offset, the form the
    // expected lastmod values take. The 32-byte buffer holds the 25-character result.
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    std::tm utc{};
    gmtime_r(&st.st_mtime, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S+00:00", &utc);
    return text;
}

// publish names the broken links as warnings and publishes all the same; with --sitemap it
// writes sitemap.xml after the pages, which a dry run only names.
TEST(CliTest, PublishWarnsOfBrokenLinksAndWritesASitemap) {
    TempDir dir;
    const std::string site = dir.file("site");
    // The folder name contains a space to test URL encoding in the sitemap.
    std::filesystem::create_directories(site + "/my docs");
    const std::string page = "<body>\n<applet code=apPopupMenu></applet>\n</body>\n";
    writeBytes(site + "/index.htm", page);
    writeBytes(site + "/my docs/index.html", page);
    writeBytes(site + "/robots.txt", "User-agent: *\n");
    // gone.htm does not exist. publish warns about it on standard error but still exits with 0.
    writeBytes(dir.file("menu.txt"), "Home[Start],index.htm\r\n"
                                     "Docs[Doku],my docs/\r\n"
                                     "Gone[Weg],gone.htm\r\n");
    std::vector<std::string> args = {"publish",
                                     site,
                                     "--defaults",
                                     "--tree",
                                     dir.file("menu.txt"),
                                     "--set",
                                     "BgColor=FFFFFF",
                                     "--set",
                                     "FontColor=000000",
                                     "--set",
                                     "BgColorHigh=000000",
                                     "--set",
                                     "FontColorHigh=FFFFFF",
                                     "--sitemap",
                                     "https://example.com/~me"};
    args.push_back("--dry-run");
    // The dry run names the sitemap and its page count without creating the file.
    const ProcessResult dry = cli(args);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.err, "tarvinex-cli: warning: Gone: \"gone.htm\": no such file\n");
    EXPECT_EQ(dry.out, "would update index.htm\nwould update my docs/index.html\n"
                       "would write sitemap.xml (2 pages)\n"
                       "2 pages would be updated, 0 already current, 0 without the menu\n");
    EXPECT_FALSE(std::filesystem::exists(site + "/sitemap.xml"));

    // Removes "--dry-run", which was pushed last, so the same arguments now do the real run.
    args.pop_back();
    const ProcessResult written = cli(args);
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, dry.err);
    EXPECT_EQ(written.out, "wrote sitemap.xml (2 pages)\n"
                           "2 pages updated, 0 already current, 0 without the menu\n");
    // The base URL gets a "/" before each page path. A folder's index page is listed as the folder
    // URL, and the space is written as "%20".
    EXPECT_EQ(readBytes(site + "/sitemap.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
              "<url><loc>https://example.com/~me/</loc><lastmod>" +
                  w3cTime(site + "/index.htm") +
                  "</lastmod></url>\n"
                  "<url><loc>https://example.com/~me/my%20docs/</loc><lastmod>" +
                  w3cTime(site + "/my docs/index.html") +
                  "</lastmod></url>\n"
                  "</urlset>\n");
    // Files other than the pages and sitemap.xml, such as robots.txt, are left unchanged.
    EXPECT_EQ(readBytes(site + "/robots.txt"), "User-agent: *\n");
}

TEST(CliTest, HelpPrintsUsage) {
    const ProcessResult r = cli({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("tarvinex-cli generate"), std::string::npos);
    EXPECT_NE(r.out.find("tarvinex-cli item compose"), std::string::npos);
    EXPECT_NE(r.out.find("tarvinex-cli script [-o DIR]"), std::string::npos);
}

TEST(CliTest, VersionIsTheProjectVersion) {
    const ProcessResult r = cli({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("tarvinex-cli ") + TARVINEX_PROJECT_VERSION + "\n");
    EXPECT_EQ(r.err, "");
}

// The options list names every option of the table once, with its stored name where --set
// takes that as well, and --set takes every name it lists.
TEST(CliTest, OptionsListsEveryNameSetTakes) {
    const ProcessResult r = cli({"options"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each output line is split at its first space. emplace failing on a repeated name catches an
    // option listed twice.
    std::map<std::string, std::string> lines; // first word -> the rest of the line
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
        const std::size_t end = line.find(' ');
        ASSERT_NE(end, std::string::npos) << line;
        EXPECT_TRUE(lines.emplace(line.substr(0, end), line.substr(end)).second) << line;
    }
    // One extra line beyond the option table, for the remembered-tree name, which only
    // save-settings takes.
    EXPECT_EQ(lines.size(), GeneratorOptions::all().size() + 1);
    ASSERT_TRUE(lines.contains(std::string(kRememberedTreeValue)));
    EXPECT_NE(lines[std::string(kRememberedTreeValue)].find("save-settings only"),
              std::string::npos);

    std::vector<std::string> sets = {"generate", "--items-only"};
    for (const OptionInfo& option : GeneratorOptions::all()) {
        const std::string name(option.name);
        ASSERT_TRUE(lines.contains(name)) << name;
        // The stored name shows as "also NAME" only when it differs from the option name and
        // findByStoredName resolves it.
        const bool storedToo = option.storedName != option.name &&
                               GeneratorOptions::findByStoredName(option.storedName);
        const std::string also = " also " + std::string(option.storedName);
        EXPECT_EQ(lines[name].find(also) != std::string::npos, storedToo) << lines[name];
        // Only check box, radio button and toggle options show " 1|0" as their values.
        const bool onOff = option.kind == OptionKind::CheckBox ||
                           option.kind == OptionKind::RadioButton ||
                           option.kind == OptionKind::Toggle;
        EXPECT_EQ(lines[name].find(" 1|0") != std::string::npos, onOff) << name;
        sets.insert(sets.end(), {"--set", name + "=1"});
        if (storedToo)
            sets.insert(sets.end(), {"--set", std::string(option.storedName) + "=1"});
    }
    // A single generate call sets every listed name (and every accepted stored name) to 1. A
    // status of 0 shows that --set accepts each of them.
    const ProcessResult set = cli(sets);
    EXPECT_EQ(set.status, 0) << set.err;
    // options takes no arguments, so an extra one is a usage error.
    EXPECT_EQ(cli({"options", "--all"}).status, 2);
}

} // namespace
} // namespace tarvinex

namespace tarvinex {
namespace {

// The command line with its own program folder (where the fragment files live) and its own
// settings store, as a user's installation would have.
struct InstalledCli : testing::Test {
    // dir is declared first, so it exists before program and config are built from it in member
    // order.
    TempDir dir;
    std::string program = dir.file("bin/tarvinex-cli");
    std::string config = dir.file("config");

    // The fragment files go beside the executable, so the copy keeps them out of the build folder.
    InstalledCli() {
        std::filesystem::create_directories(dir.file("bin"));
        std::filesystem::copy_file(TARVINEX_CLI_PATH, program);
    }
    ProcessResult run(const std::vector<std::string>& args) {
        // XDG_CONFIG_HOME points the settings store into this test's folder.
        return test::runProcess(program, args, {{"XDG_CONFIG_HOME", config}});
    }
    std::string storeText() { return readBytes(config + "/Kelvaro Tarvinex/settings.reg"); }
};

TEST_F(InstalledCli, SaveSettingsThenGenerateStored) {
    writeBytes(dir.file("menu.txt"), "Home[Start],index.html\r\n");
    writeBytes(dir.file("pre.htm"), "<html>\n<body>\n");
    // MRUTreeFile may be set only with save-settings. The --pre fragment is saved beside the
    // program with CRLF line endings.
    ProcessResult r = run({"save-settings", "--defaults", "--set", "BgColor=123456", "--set",
                           "IncludeBasicHTML=1", "--set", "MRUTreeFile=" + dir.file("menu.txt"),
                           "--pre", dir.file("pre.htm")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(storeText().find("\"BgColor\"=\"123456\"\n"), std::string::npos);
    EXPECT_NE(storeText().find("\"MRUTreeFile\"=\"" + dir.file("menu.txt") + "\"\n"),
              std::string::npos);
    EXPECT_EQ(readBytes(dir.file("bin/PreAppletHTML.txt")), "<html>\r\n<body>\r\n");

    // --stored takes the stored settings, the stored fragment and the remembered tree.
    r = run({"generate", "--stored"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<html>\r\n<body>\r\n<applet code=\"apPopupMenu\"", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\"backColor\" value=\"123456\""), std::string::npos);
    EXPECT_NE(r.out.find("{Home,index.html}\r\n"), std::string::npos) << "remembered tree";

    writeBytes(dir.file("other.txt"), "Other[Andere]\r\n");
    // An explicit --tree overrides the remembered tree, and --items-only still applies on top of
    // --stored.
    r = run({"generate", "--stored", "--items-only", "--tree", dir.file("other.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{Other}\r\n");
}

// The remembered tree, which is read whole rather than streamed, is looked at the same way.
TEST_F(InstalledCli, StoredTreeWithALabelTheMenuCannotCarry) {
    // A level-1 label containing "}". Its second-language label is UTF-8, which must come through
    // unchanged.
    writeBytes(dir.file("menu.txt"), "Home[Start]\r\n\tBack}[Zur\xC3\xBC\x63k]\r\n");
    ASSERT_EQ(run({"save-settings", "--defaults", "--set", "MRUTreeFile=" + dir.file("menu.txt"),
                   "--set", "FontColor=000000", "--set", "BgColor=FFFFFF", "--set",
                   "FontColorHigh=FFFFFF", "--set", "BgColorHigh=003366"})
                  .status,
              0);
    const ProcessResult r = run({"generate", "--stored"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The label is written as it is, with the warning only on standard error, as for a streamed
    // tree.
    EXPECT_NE(r.out.find("{|Back}}\r\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "tarvinex-cli: warning: The label of item 2 \"Back}[Zur\xC3\xBC\x63k]\" "
                     "holds \"}\", which breaks the menu; \"\xE2\x9D\xB5\" looks the same.\n");
}

TEST_F(InstalledCli, StoredFailures) {
    // Outside save-settings, setting MRUTreeFile is a usage error.
    ProcessResult r = run({"generate", "--set", "MRUTreeFile=x"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("only be set for save-settings"), std::string::npos);

    std::filesystem::create_directories(config + "/Kelvaro Tarvinex");
    // A store whose BgColor has a hex value instead of a string: reading it fails with status 1.
    writeBytes(config + "/Kelvaro Tarvinex/settings.reg",
               "REGEDIT4\n\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\n\"BgColor\"=hex:00\n");
    r = run({"generate", "--stored"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarvinex-cli: Invalid data type for 'BgColor'\n");
}

// A page written by the command line comes back as its tree file and its settings: generating
// from them writes the page again, byte for byte; a second page gives the other language.
TEST_F(InstalledCli, ImportedPageGeneratesThePageAgain) {
    writeBytes(dir.file("menu.txt"), kTree);
    writeBytes(dir.file("pre.htm"), "<html><body>\n<h1>Menu</h1>\n");
    const std::vector<std::string> look = {
        "--defaults",        "--set",  "AppletName=Site",   "--set", "PercentToggle=1",    "--set",
        "WidthEdit=80",      "--set",  "ShadowCheck=1",     "--set", "IncludeBasicHTML=1", "--pre",
        dir.file("pre.htm"), "--tree", dir.file("menu.txt")};
    // page1 is in the first language and page2 in the second. Together they hold both labels of
    // each item.
    std::vector<std::string> generate1 = {"generate", "-o", dir.file("page1.htm")};
    generate1.insert(generate1.end(), look.begin(), look.end());
    ASSERT_EQ(run(generate1).status, 0);
    std::vector<std::string> generate2 = generate1;
    // Index 2 is the value after "-o", so only the output file changes.
    generate2[2] = dir.file("page2.htm");
    generate2.push_back("--lang");
    generate2.push_back("2");
    ASSERT_EQ(run(generate2).status, 0);

    ProcessResult r =
        run({"import", "page", dir.file("page1.htm"), "--other", dir.file("page2.htm"), "-o",
             dir.file("imported.txt"), "--save-settings"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readBytes(dir.file("imported.txt")), kTree);

    r = run({"generate", "--stored", "--tree", dir.file("imported.txt")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Generating again from the imported tree and settings reproduces page1 exactly.
    EXPECT_EQ(r.out, readBytes(dir.file("page1.htm")));
}

TEST_F(InstalledCli, ImportNavWarnsOnStandardError) {
    writeBytes(dir.file("nav.htm"), "<nav><ul><li><a href=\"a.htm\">A, B</a></li>"
                                    "<li>Text<ul><li><a href=\"c.htm\" target=\"_top\">C</a></li>"
                                    "</ul></li></ul></nav>");
    const ProcessResult r = run({"import", "nav", dir.file("nav.htm"), "--lang", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // With --lang 2, labels go into the brackets with an empty first label. The comma is replaced
    // by a look-alike character, and list text without a link becomes an item with no link. The
    // nested list adds a tab, and target is kept.
    EXPECT_EQ(r.out, "[A\xE2\x80\x9A B],a.htm\r\n[Text]\r\n\t[C],c.htm,_top\r\n");
    EXPECT_EQ(r.err.rfind("tarvinex-cli: warning: Label \"A, B\"", 0), 0u) << r.err;
}

TEST_F(InstalledCli, ImportRegistryFillsTheStore) {
    writeBytes(dir.file("old.reg"), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro "
                                    "Tarvinex]\r\n\"BgColor\"=\"ABCDEF\"\r\n\"Size\"=dword:1\r\n");
    // String values go into the store. The dword value is skipped with one warning, and the run
    // still exits with 0.
    ProcessResult r = run({"import", "registry", dir.file("old.reg")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "tarvinex-cli: warning: \"Size\": a number (dword), skipped\n");
    EXPECT_NE(storeText().find("\"BgColor\"=\"ABCDEF\""), std::string::npos);

    // A file without the key header fails with status 1, and the store keeps the value from the
    // earlier import.
    writeBytes(dir.file("bad.reg"), "REGEDIT4\r\n\"BgColor\"=\"000000\"\r\n");
    r = run({"import", "registry", dir.file("bad.reg")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(storeText().find("\"BgColor\"=\"ABCDEF\""), std::string::npos);
}

} // namespace
} // namespace tarvinex
