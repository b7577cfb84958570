// Publishing to a site in a temporary folder: pages of many shapes, each checked byte for byte
// after the run against the block written out by hand here.
#include "io/text_file.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "publish/publish.h"
#include "store/project.h"
#include "store/tree_file.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvinex {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// The menu: a folder link (Café Ω), a link out of the site, one that goes elsewhere.
const char* const kTree = "Home[Start],index.htm\r\n"
                          "Products[Produkte],products.htm\r\n"
                          "\tTools[Werkzeuge],docs/tools.htm,_self\r\n"
                          "Caf\xC3\xA9 \xCE\xA9[Caf\xC3\xA9 \xCE\xA9],docs/api/\r\n"
                          "Other[Andere],../other.htm\r\n"
                          "Mail[Post],mailto:a@example.com\r\n";

// The block for that menu with the default settings, the background picture, the plain links and
// the script, as the generator writes it: {UP} stands for the page's way up to the site's folder,
// {Cn} for the current page's mark on item n.
const char* const kBlock =
    R"(<applet code="apPopupMenu" archive="apPopupMenu.jar" name="MyMenu" width="300" height="20" MAYSCRIPT>
        <param name="Copyright" value="Menu applet code made with Tarvinex - https://www.example.com/tarvinex/">
        <param name="backPic" value="{UP}pics/back.gif">
        <param name="buttonType" value="2">
        <param name="3DBorder" value="true">
        <param name="isHorizontal" value="true">
        <param name="alignText" value="left">
        <param name="showArrows" value="false">
        <param name="backColor" value="FFCC99">
        <param name="backHighColor" value="FF5D00">
        <param name="fontColor" value="FF5D00">
        <param name="fontHighColor" value="FFCC99">
        <param name="font" value="Arial,12,0">
        <param name="statusString" value="Navigate my website using this menu ...">
        <param name="status" value="text">
        <param name="menuItems"	value="
{Home,{UP}index.htm}
{Products,{UP}products.htm}
{|Tools,{UP}docs/tools.htm,_self}
{Café Ω,{UP}docs/api/}
{Other,{UP}../other.htm}
{Mail,mailto:a@example.com}
">
<ul>
<li><a href="{UP}index.htm"{C0}>Home</a></li>
<li><a href="{UP}products.htm"{C1}>Products</a>
<ul>
<li><a href="{UP}docs/tools.htm" target="_self"{C2}>Tools</a></li>
</ul></li>
<li><a href="{UP}docs/api/"{C3}>Café Ω</a></li>
<li><a href="{UP}../other.htm"{C4}>Other</a></li>
<li><a href="mailto:a@example.com">Mail</a></li>
</ul>
</applet>
<script src="{UP}apmenu.js"></script>)";

// Searching resumes just past the inserted text, so a replacement that contains `from` is never
// expanded again: replacing "a" with "aa" in "aa" gives "aaaa" and stops.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The page encodings that block() can turn the expected UTF-8 block into.
enum class Enc { Utf8, Windows1252, Koi8r };

// The block as a page at depth with current item `current` (-1: none) gets it.
std::string block(int depth, int current, std::string_view lineEnd = "\n",
                  Enc encoding = Enc::Utf8) {
    // Fills the {UP} and {Cn} placeholders of kBlock, then recodes the result for the page's line
    // ends and encoding.
    std::string text = kBlock;
    // depth 2 gives "../../", and depth 0 gives an empty prefix, so root pages link as written.
    std::string up;
    for (int i = 0; i < depth; ++i)
        up += "../";
    replaceAll(text, "{UP}", up);
    // Only items 0 to 4 carry a mark. The mailto item has no {C} placeholder, so current = -1 or
    // any number above 4 leaves every item unmarked.
    for (int i = 0; i < 5; ++i) {
        replaceAll(text, "{C" + std::to_string(i) + "}",
                   i == current ? R"( aria-current="page")" : "");
    }
    // Each newline, including those inside the raw string, becomes lineEnd. With "\r\n" this
    // matches what crlf() makes of the page's head and tail.
    replaceAll(text, "\n", "\x01");
    replaceAll(text, "\x01", lineEnd);
    // The first of the menu's two non-ASCII characters becomes its single byte in that code page.
    // The second, which the code page cannot hold, becomes a numeric character reference.
    if (encoding == Enc::Windows1252) {
        replaceAll(text, "\xC3\xA9", "\xE9");
        replaceAll(text, "\xCE\xA9", "&#937;");
    } else if (encoding == Enc::Koi8r) {
        replaceAll(text, "\xC3\xA9", "&#233;");
        replaceAll(text, "\xCE\xA9", "&#937;");
    }
    return text;
}

// The stale menu every page starts with. It carries a menuItems param but none of the generated
// settings, plain links or script.
const char* const kOldBlock = "<applet code=\"apPopupMenu\" width=\"300\" height=\"20\">\n"
                              "<param name=\"menuItems\" value=\"{Old,old.htm}\">\n"
                              "</applet>";

// A temporary site folder and a project whose settings make the generated block match kBlock byte
// for byte.
struct Site {
    TempDir dir;
    Project project;

    Site() {
        // The defaults come first, so the four settings below override them rather than being
        // overwritten.
        project.applyDefaults();
        GeneratorOptions& o = project.options();
        o.setOn(Opt::IncludeBasicHTML, false);
        o.setOn(Opt::IncludePlainLinks, true);
        o.setOn(Opt::IncludeMenuScript, true);
        o.setText(Opt::Background, "pics/back.gif");
        // The menu is read into the project's tree once, so every page of the site gets the same
        // block.
        readTreeText(project.tree(), kTree);
    }

    std::string file(const std::string& path) const { return dir.path() + "/" + path; }
    void put(const std::string& path, std::string_view bytes) const {
        // Creates missing folders so nested pages such as "a/b/c/x.htm" can be written directly.
        fs::create_directories(fs::path(file(path)).parent_path());
        test::writeBytes(file(path), bytes);
    }
    std::string get(const std::string& path) const { return readWholeFile(file(path)); }

    // An empty name leaves the applet choice to the planner. A name picks the applet carrying it,
    // as the second_applet_by_name case shows.
    SitePlan plan(const std::string& name = {}) const {
        return planSite({dir.path(), &project.options(), &project.tree(), 1, name});
    }
};

// Keys the planned actions by page path. Comparing against a std::map therefore does not depend on
// the order in which the planner lists pages.
std::map<std::string, PageAction> actions(const SitePlan& plan) {
    std::map<std::string, PageAction> out;
    for (const PlannedPage& page : plan.pages())
        out[page.path] = page.action;
    return out;
}

// One page shape: the bytes written before planning, the bytes expected after publishing, and the
// action the planner must choose.
struct PageCase {
    const char* name;
    const char* path;
    std::string before;
    std::string after; // the same as before: left alone
    PageAction action;
    // Passed to plan(). Empty means no applet name is asked for.
    const char* appletName = "";
};

class PageShapeTest : public testing::TestWithParam<PageCase> {};

// Each case goes through the whole cycle. The page is written and the plan must hold exactly that
// page with the expected action, printing the planner's reason if not. Then the plan is written
// without failures and the bytes are compared. A second plan must find nothing left to update.
TEST_P(PageShapeTest, OnlyTheBlockChanges) {
    const PageCase& c = GetParam();
    Site site;
    site.put(c.path, c.before);
    const SitePlan plan = site.plan(c.appletName);
    ASSERT_EQ(plan.pages().size(), 1u);
    EXPECT_EQ(plan.pages()[0].action, c.action) << plan.pages()[0].reason;
    const PublishResult result = writePlan(plan);
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(site.get(c.path), c.after);
    // Published once, the page is current.
    const SitePlan again = site.plan(c.appletName);
    EXPECT_EQ(again.count(PageAction::Update), 0u);
}

// Puts a zero byte after each byte. This is UTF-16LE only for ASCII input: "<p>" becomes
// "<\0p\0>\0".
std::string utf16le(std::string_view utf8Ascii) {
    std::string out;
    for (const char c : utf8Ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The UTF-8 text as UTF-16LE, for the characters the tests use.
std::string toUtf16le(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\xC3\xA9") == 0) {
            out += std::string("\xE9\0", 2);
            // Skips the second byte of the sequence just consumed.
            ++i;
        } else if (text.compare(i, 2, "\xCE\xA9") == 0) {
            out += std::string("\xA9\x03", 2);
            ++i;
        } else {
            out += utf16le(text.substr(i, 1));
        }
    }
    return out;
}

// A minimal page around the menu block, with LF line ends. The cases build every page from these
// pieces.
const std::string kHead = "<!DOCTYPE html>\n<html><head><title>T</title></head><body>\n";
const std::string kTail = "\n<p>After</p>\n</body></html>\n";

// Because replaceAll resumes after the inserted "\r\n", each newline becomes CRLF exactly once.
std::string crlf(std::string text) {
    replaceAll(text, "\n", "\r\n");
    return text;
}

// The cases cover line ends (LF, CRLF), encodings (declared, guessed from bytes, converted with
// iconv, byte order marks) and depths from the root to three folders down. They also cover the
// current item, chosen by path, including a folder's index page. Applets inside comments, script
// strings and templates are ignored. Hand-edited, unclosed or broken blocks are replaced up to
// where they end, as is a following empty script line. A script with content is kept.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageShapeTest,
    testing::Values(
        PageCase{"lf_utf8_at_the_root_is_home", "index.htm", kHead + kOldBlock + kTail,
                 kHead + block(0, 0) + kTail, PageAction::Update},
        PageCase{"crlf_one_down_with_script_line", "docs/tools.htm",
                 crlf(kHead + kOldBlock + "\n<script src=\"apmenu.js\"></script>" + kTail),
                 crlf(kHead) + block(1, 2, "\r\n") + crlf(kTail), PageAction::Update},
        PageCase{"windows1252_declared", "products.htm",
                 "<meta charset=windows-1252>\n<p>Caf\xE9</p>\n" + std::string(kOldBlock) + kTail,
                 "<meta charset=windows-1252>\n<p>Caf\xE9</p>\n" +
                     block(0, 1, "\n", Enc::Windows1252) + kTail,
                 PageAction::Update},
        PageCase{"windows1252_by_its_bytes", "a.htm",
                 "<p>Caf\xE9 \x80</p>\n" + std::string(kOldBlock) + kTail,
                 "<p>Caf\xE9 \x80</p>\n" + block(0, -1, "\n", Enc::Windows1252) + kTail,
                 PageAction::Update},
        PageCase{"koi8r_through_iconv", "b.htm",
                 "<meta charset=koi8-r>\n<p>\xF0\xD2\xC9\xD7\xC5\xD4</p>\n" +
                     std::string(kOldBlock) + "\n<p>\xF0\xD2</p>\n",
                 "<meta charset=koi8-r>\n<p>\xF0\xD2\xC9\xD7\xC5\xD4</p>\n" +
                     block(0, -1, "\n", Enc::Koi8r) + "\n<p>\xF0\xD2</p>\n",
                 PageAction::Update},
        PageCase{"utf8_mark_two_down_folder_index", "docs/api/index.htm",
                 "\xEF\xBB\xBF" + kHead + kOldBlock + kTail,
                 "\xEF\xBB\xBF" + kHead + block(2, 3) + kTail, PageAction::Update},
        PageCase{"utf16_mark", "c.htm",
                 "\xFF\xFE" + toUtf16le(kHead + "<p>\xC3\xA9</p>" + kOldBlock + kTail),
                 "\xFF\xFE" + toUtf16le(kHead + "<p>\xC3\xA9</p>" + block(0, -1) + kTail),
                 PageAction::Update},
        PageCase{"three_down_no_item", "a/b/c/x.htm", kHead + kOldBlock + kTail,
                 kHead + block(3, -1) + kTail, PageAction::Update},
        PageCase{"second_applet_by_name", "d.htm",
                 kHead + "<applet code=apPopupMenu name=First></applet>\n" +
                     "<applet code=apPopupMenu name=Second></applet>" + kTail,
                 kHead + "<applet code=apPopupMenu name=First></applet>\n" + block(0, -1) + kTail,
                 PageAction::Update, "Second"},
        PageCase{"no_applet_of_that_name", "d.htm",
                 kHead + "<applet code=apPopupMenu name=First></applet>" + kTail,
                 kHead + "<applet code=apPopupMenu name=First></applet>" + kTail,
                 PageAction::NoMenu, "Second"},
        PageCase{"in_a_comment", "e.htm", kHead + "<!-- " + kOldBlock + " -->" + kTail,
                 kHead + "<!-- " + kOldBlock + " -->" + kTail, PageAction::NoMenu},
        PageCase{"in_a_script_string", "e.htm",
                 kHead + "<script>var s = '" + "<applet code=apPopupMenu></applet>" +
                     "';</script>" + kTail,
                 kHead + "<script>var s = '" + "<applet code=apPopupMenu></applet>" +
                     "';</script>" + kTail,
                 PageAction::NoMenu},
        PageCase{"in_a_template", "e.htm", kHead + "<template>" + kOldBlock + "</template>" + kTail,
                 kHead + "<template>" + kOldBlock + "</template>" + kTail, PageAction::NoMenu},
        PageCase{"comment_before_the_real_one", "f.htm",
                 kHead + "<!-- " + kOldBlock + " -->\n" + kOldBlock + kTail,
                 kHead + "<!-- " + kOldBlock + " -->\n" + block(0, -1) + kTail, PageAction::Update},
        PageCase{"hand_edited", "g.htm",
                 kHead +
                     "<APPLET CODE=apPopupMenu.class WIDTH=300><PARAM NAME=menuItems "
                     "VALUE='{x}'>\n  <Param name=font value=\"Arial,9,0\"></APPLET >  \n"
                     "<SCRIPT SRC='js/apmenu.js' defer></SCRIPT>" +
                     kTail,
                 kHead + block(0, -1) + kTail, PageAction::Update},
        PageCase{"missing_end_tag", "h.htm",
                 kHead + "<applet code=apPopupMenu><param name=menuItems value=\"{x}\">" + kTail,
                 kHead + block(0, -1) + kTail, PageAction::Update},
        PageCase{"broken_block_in_a_table", "i.htm",
                 kHead + "<table><tr><applet code=apPopupMenu><param name=menuItems value=\"{x\">" +
                     "<li>stray</applet><td>cell</table>" + kTail,
                 kHead + "<table><tr>" + block(0, -1) + "<td>cell</table>" + kTail,
                 PageAction::Update},
        PageCase{"script_line_with_content_stays", "j.htm",
                 kHead + kOldBlock + "\n<script src=\"apmenu.js\">go()</script>" + kTail,
                 kHead + block(0, -1) + "\n<script src=\"apmenu.js\">go()</script>" + kTail,
                 PageAction::Update},
        PageCase{"already_current", "index.htm", kHead + block(0, 0) + kTail,
                 kHead + block(0, 0) + kTail, PageAction::Current},
        PageCase{"no_menu", "k.htm", kHead + "<p>Nothing</p>" + kTail,
                 kHead + "<p>Nothing</p>" + kTail, PageAction::NoMenu}),
    [](const auto& info) { return std::string(info.param.name); });

// Walks the whole site. Pages are matched by extension whatever its case, including inside a
// folder whose name looks like a page. Hidden folders and non-page files are skipped. A link to a
// page inside the site counts as that page, not twice. A link out is passed over, and links to
// folders are never entered.
TEST(PublishTest, EveryPageOfTheSiteOnceAndTheScriptBesideThem) {
    Site site;
    site.put("index.htm", kHead + kOldBlock + kTail);
    site.put("docs/tools.htm", kHead + kOldBlock + kTail);
    site.put("docs/readme.txt", kOldBlock);
    site.put("UPPER.HTM", kHead + kOldBlock + kTail);
    site.put(".git/hidden.htm", kHead + kOldBlock + kTail);
    site.put("x.htm/inside.html", kHead + kOldBlock + kTail); // a folder named like a page
    // A link to a page in the site is that page; one out of the site is passed over; links to
    // folders are not followed.
    TempDir outside;
    test::writeBytes(outside.file("out.htm"), kHead + kOldBlock + kTail);
    // The symlink targets are relative to the link's own folder, so alias.htm leads to
    // docs/tools.htm inside the site.
    fs::create_symlink("docs/tools.htm", site.file("alias.htm"));
    fs::create_symlink(outside.file("out.htm"), site.file("out.htm"));
    // Both folder links, one leading out of the site and one looping back to docs, must add no
    // pages to the plan.
    fs::create_symlink(outside.path(), site.file("away"));
    fs::create_symlink(site.file("docs"), site.file("again"));

    const SitePlan plan = site.plan();
    EXPECT_EQ(actions(plan), (std::map<std::string, PageAction>{
                                 {"UPPER.HTM", PageAction::Update},
                                 {"docs/tools.htm", PageAction::Update},
                                 {"index.htm", PageAction::Update},
                                 {"out.htm", PageAction::PassedOver},
                                 {"x.htm/inside.html", PageAction::Update},
                             }));
    // The script file does not exist yet, so the plan writes it.
    EXPECT_EQ(plan.script(), ScriptAction::Write);
    const PublishResult result = writePlan(plan);
    // Four pages are updated, because out.htm is passed over and not counted.
    EXPECT_EQ(result.updated, 4u);
    EXPECT_TRUE(result.scriptWritten);
    EXPECT_EQ(publishSummary(result), "4 pages updated, 0 already current, 0 without the menu");
    EXPECT_EQ(site.get("docs/tools.htm"), kHead + block(1, 2) + kTail);
    // The page was written through its own path, so alias.htm remains a link and sees the new
    // content.
    EXPECT_TRUE(fs::is_symlink(site.file("alias.htm")));
    // The page sits one folder down, and no menu item leads to it, so it gets depth 1 and no
    // current mark.
    EXPECT_EQ(site.get("x.htm/inside.html"), kHead + block(1, -1) + kTail);
    EXPECT_EQ(site.get(".git/hidden.htm"), kHead + kOldBlock + kTail);
    EXPECT_EQ(readWholeFile(outside.file("out.htm")), kHead + kOldBlock + kTail);
    // The script is written only into the site folder, never beside a page reached through a link
    // out.
    EXPECT_FALSE(fs::exists(outside.file("apmenu.js")));
    EXPECT_TRUE(fs::exists(site.file("apmenu.js")));

    // Nothing changed: nothing to write, the script too.
    const SitePlan again = site.plan();
    EXPECT_EQ(again.count(PageAction::Update), 0u);
    EXPECT_EQ(again.count(PageAction::Current), 4u);
    EXPECT_EQ(again.script(), ScriptAction::Current);
}

// One page is refused for its file mode, one for its folder's mode and one as too deeply nested to
// parse. The remaining pages are still written, and failures are listed by path with a reason.
TEST(PublishTest, PagesThatCannotBeWrittenAreNamedAndTheOthersWritten) {
    Site site;
    site.put("a.htm", kHead + kOldBlock + kTail);
    site.put("locked.htm", kHead + kOldBlock + kTail);
    site.put("ro/page.htm", kHead + kOldBlock + kTail);
    // A page nested past what the parser is given: the one pass reads it (as it reads any page
    // in time proportional to its size), but one it leaves to the parser (here for its select
    // box) is refused.
    std::string nested;
    // 600 nested divs, more than the 512 the parser is given according to the reason checked
    // below.
    for (int i = 0; i < 600; ++i)
        nested += "<div>";
    site.put("deep.htm", kHead + "<select></select>" + nested + kOldBlock + kTail);
    site.put("deep_plain.htm", kHead + nested + kOldBlock + kTail);
    ::chmod(site.file("locked.htm").c_str(), 0444);
    ::chmod(site.file("a.htm").c_str(), 0640);
    ::chmod(site.file("ro").c_str(), 0555); // the page may be written, but not replaced

    // These expectations hold only while the modes set above deny writing.
    const SitePlan plan = site.plan();
    EXPECT_EQ(actions(plan), (std::map<std::string, PageAction>{
                                 {"a.htm", PageAction::Update},
                                 {"deep.htm", PageAction::CannotRead},
                                 {"deep_plain.htm", PageAction::Update},
                                 {"locked.htm", PageAction::CannotWrite},
                                 {"ro/page.htm", PageAction::CannotWrite},
                             }));
    const PublishResult result = writePlan(plan);
    ::chmod(site.file("ro").c_str(), 0755);
    // Only a.htm and deep_plain.htm are written.
    EXPECT_EQ(result.updated, 2u);
    EXPECT_EQ(site.get("deep_plain.htm"), kHead + nested + block(0, -1) + kTail);
    // Pages the plan could not read or write are reported as failed too, three in all.
    ASSERT_EQ(result.failed.size(), 3u);
    EXPECT_EQ(result.failed[0].path, "deep.htm");
    EXPECT_NE(result.failed[0].reason.find("512"), std::string::npos) << result.failed[0].reason;
    EXPECT_EQ(result.failed[1].path, "locked.htm");
    EXPECT_EQ(result.failed[2].path, "ro/page.htm");
    EXPECT_EQ(site.get("locked.htm"), kHead + kOldBlock + kTail);
    EXPECT_EQ(site.get("ro/page.htm"), kHead + kOldBlock + kTail);
    struct stat st {};
    ASSERT_EQ(::stat(site.file("a.htm").c_str(), &st), 0);
    // The rewritten page keeps the mode it had before, 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(site.get("a.htm"), kHead + block(0, -1) + kTail);
}

// The plan remembers what each page held. A page edited between planning and writing is refused
// and kept with its edit, while the other pages are written.
TEST(PublishTest, APageChangedAfterThePlanIsLeftAsItIs) {
    Site site;
    site.put("a.htm", kHead + kOldBlock + kTail);
    site.put("b.htm", kHead + kOldBlock + kTail);
    const SitePlan plan = site.plan();
    site.put("a.htm", kHead + kOldBlock + "<p>edited</p>" + kTail);
    const PublishResult result = writePlan(plan);
    EXPECT_EQ(result.updated, 1u);
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_EQ(result.failed[0].path, "a.htm");
    EXPECT_EQ(site.get("a.htm"), kHead + kOldBlock + "<p>edited</p>" + kTail);
    EXPECT_EQ(site.get("b.htm"), kHead + block(0, -1) + kTail);
}

// The callback runs before each page with the number already written. Returning false when written
// reaches 2 stops the run. The two pages already written are whole and new, and the third is
// untouched.
TEST(PublishTest, CancellingLeavesEveryPageOldOrNew) {
    Site site;
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        site.put(name, kHead + kOldBlock + kTail);
    const SitePlan plan = site.plan();
    std::vector<std::size_t> seen;
    const PublishResult result = writePlan(plan, [&](const PublishProgress& progress) {
        seen.push_back(progress.written);
        EXPECT_EQ(progress.total, 3u);
        // true continues. The first false, at written == 2, cancels before c.htm.
        return progress.written < 2;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.updated, 2u);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(site.get("a.htm"), kHead + block(0, -1) + kTail);
    EXPECT_EQ(site.get("b.htm"), kHead + block(0, -1) + kTail);
    EXPECT_EQ(site.get("c.htm"), kHead + kOldBlock + kTail);
}

TEST(PublishTest, ACancelledPlanWritesNothing) {
    Site site;
    for (const char* name : {"a.htm", "b.htm", "c.htm"})
        site.put(name, kHead + kOldBlock + kTail);
    // The planning callback gets the pages read so far and the total found. Returning false after
    // the first read cancels planning with one page planned.
    const SitePlan plan =
        planSite({site.dir.path(), &site.project.options(), &site.project.tree(), 1, {}},
                 [](std::size_t read, std::size_t pages) {
                     EXPECT_EQ(pages, 3u);
                     return read < 1;
                 });
    EXPECT_TRUE(plan.cancelled());
    ASSERT_EQ(plan.pages().size(), 1u);
    // Writing a cancelled plan changes no page and writes no script, even though one page was
    // planned.
    const PublishResult result = writePlan(plan);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.updated, 0u);
    EXPECT_EQ(site.get("a.htm"), kHead + kOldBlock + kTail);
    EXPECT_FALSE(fs::exists(site.file("apmenu.js")));
}

// With the script option off, the plan has no script action. pageChange shows the old and new
// page, and the plan alone leaves the site untouched.
TEST(PublishTest, ChangesShowTheOldAndNewPage) {
    Site site;
    site.put("a.htm", kHead + kOldBlock + kTail);
    site.project.options().setOn(Opt::IncludeMenuScript, false);
    const SitePlan plan = site.plan();
    EXPECT_EQ(plan.script(), ScriptAction::None);
    ASSERT_EQ(plan.pages().size(), 1u);
    const std::optional<PageChange> change = pageChange(plan, plan.pages()[0]);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->before, kHead + kOldBlock + kTail);
    // The expected block without its last line, the script tag, which this setting omits.
    std::string expected = block(0, -1);
    expected.resize(expected.rfind("\n<script"));
    EXPECT_EQ(change->after, kHead + expected + kTail);
    // Passing false asks for the "would be" wording, and a count of one uses the singular "page".
    EXPECT_EQ(publishSummary(plannedResult(plan), false),
              "1 page would be updated, 0 already current, 0 without the menu");
    EXPECT_EQ(site.get("a.htm"), kHead + kOldBlock + kTail); // a plan writes nothing
    EXPECT_FALSE(fs::exists(site.file("apmenu.js")));
}

} // namespace
} // namespace tarvinex
