// Checking a menu's addresses against small sites built in a temporary folder: each case lists
// the site's files, the menu and the lines the check gives, in order.
#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "publish/link_check.h"
#include "store/project.h"
#include "store/tree_file.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace tarvinex {
namespace {

using test::TempDir;
namespace fs = std::filesystem;

// A site in "site/" of a temporary folder, with "outside/" beside it holding a page that no
// check may read.
struct Site {
    // The temporary folder that holds both "site/" and "outside/"; every path the cases write is
    // under it.
    TempDir dir;
    // Holds the options and the menu tree the check reads; `check` fills the tree and the cases
    // change options on it.
    Project project;

    // The defaults come first, then the background is cleared and sound turned off, so no default
    // option value adds findings of its own; a case that wants them sets them back through `texts`
    // and `sounds`.
    Site() {
        project.applyDefaults();
        GeneratorOptions& o = project.options();
        o.setText(Opt::Background, "");
        o.setOn(Opt::UseSound, false);
        fs::create_directories(dir.file("site"));
        fs::create_directories(dir.file("outside"));
        // The page outside has an id "x", so the "Sibling" and "Out" cases, which ask for "#x",
        // can only fail as "outside the site" and never through a missing fragment.
        test::writeBytes(dir.file("outside/secret.htm"), "<p id=\"x\">secret</p>");
    }

    // The folder handed to `checkSiteLinks` as the site's root; every address in a menu is judged
    // against it.
    std::string root() const { return dir.file("site"); }

    // A path ending in "/" is a folder; bytes "->TARGET" make a link, "|fifo" a named pipe.
    void put(const std::string& path, const std::string& bytes) const {
        // `path` is relative to the site's root, for example "docs/index.html" becomes
        // ".../site/docs/index.html".
        const std::string file = root() + "/" + path;
        // A folder entry creates the folder alone and writes no file, so an empty folder can be
        // part of a case.
        if (path.back() == '/') {
            fs::create_directories(file);
            return;
        }
        // Parent folders are made first, so nested names such as "pics/a.gif" need no folder entry
        // of their own.
        fs::create_directories(fs::path(file).parent_path());
        // A prefix test: the target after "->" is stored as given, and a relative target resolves
        // from the link's own folder, so "->../outside/secret.htm" put at "out.htm" points at
        // "outside/secret.htm" beside the site.
        if (bytes.rfind("->", 0) == 0)
            fs::create_symlink(bytes.substr(2), file);
        else if (bytes == "|fifo")
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
        else
            test::writeBytes(file, bytes);
    }

    // The tree text is read into the project's tree before the check, so the findings' `node`
    // values refer to that tree. Language 1 names items by their first label and 2 by the
    // bracketed one: "Products[Produkte]" gives "Products" or "Produkte".
    LinkCheck check(const std::string& tree, int language = 1) {
        readTreeText(project.tree(), tree);
        return checkSiteLinks({root(), &project.options(), &project.tree(), language});
    }
};

// One tab-separated line per finding, in the order the check gave them: item path, address,
// problem. A page not in the menu has an empty item path, so its line begins with a tab.
std::vector<std::string> lines(const LinkCheck& check) {
    std::vector<std::string> out;
    for (const LinkFinding& finding : check.findings)
        out.push_back(findingLine(finding));
    return out;
}

// One site, its menu, and the finding lines expected from it.
struct SiteCase {
    const char* name;
    // Files are put in this order, so a folder or link target can come before the entries that
    // need it.
    std::vector<std::pair<std::string, std::string>> files;
    std::string tree;
    // Compared whole and in order, so an extra, missing or reordered finding fails the case.
    std::vector<std::string> findings;
    // Applied after the files and before the check; an empty list keeps the cleared background
    // from `Site`.
    std::vector<std::pair<Opt, std::string>> texts = {}; // options set as text
    // Always written to `Opt::UseSound` before the check, so false keeps the sound options unread
    // even when `texts` sets them, as in "SoundsOff".
    bool sounds = false;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const SiteCase& c, std::ostream* os) {
    *os << c.name;
}

class SiteCaseTest : public testing::TestWithParam<SiteCase> {};

TEST_P(SiteCaseTest, FindsWhatIsWrong) {
    const SiteCase& c = GetParam();
    Site site;
    for (const auto& [path, bytes] : c.files)
        site.put(path, bytes);
    for (const auto& [id, text] : c.texts)
        site.project.options().setText(id, text);
    // Set after the texts, so a case can give sound file names and still have sound off.
    site.project.options().setOn(Opt::UseSound, c.sounds);
    const LinkCheck check = site.check(c.tree);
    EXPECT_EQ(lines(check), c.findings);
    // No progress callback is given here, so nothing can stop the check part way.
    EXPECT_FALSE(check.cancelled);
}

// One page for every fragment case: an id and an `a` name that count, a `div` name and an id
// inside `template` that do not, and a UTF-8 id that is matched whether the menu types it or
// percent-encodes it.
const std::string kPage = "<!DOCTYPE html><html><head><title>T</title></head><body>\n"
                          "<h2 id=\"intro\">Intro</h2><p><a name=\"old\">Old</a></p>\n"
                          "<div name=\"div-name\"></div>\n"
                          "<template><p id=\"inert\">x</p></template>\n"
                          "<p id=\"caf\xC3\xA9\">Caf\xC3\xA9</p>\n"
                          "</body></html>\n";

// The expected lines show the check's order: broken addresses first, then addresses not checked,
// then pages not in the menu, each group in menu order. Pages not in the menu come sorted by
// bytes, so "B.HTM" precedes "b/c.html" and "docs/INDEX.HTML" precedes "docs/a.htm". Files that
// are no page, such as "style.css", and anything under a folder starting with "." are never called
// not in the menu. When a folder has both index files, index.html is the one used.
INSTANTIATE_TEST_SUITE_P(
    Sites, SiteCaseTest,
    testing::Values(
        SiteCase{"FolderWithIndexHtml",
                 {{"docs/index.html", kPage}, {"docs/index.htm", kPage}},
                 "Docs[Doku],docs/\r\n",
                 {"\tdocs/index.htm\tnot in the menu"}},
        SiteCase{
            "FolderWithIndexHtmAlone", {{"docs/index.htm", kPage}}, "Docs[Doku],docs/\r\n", {}},
        SiteCase{"FolderNamedWithoutSlash", {{"docs/index.htm", kPage}}, "Docs[Doku],docs\r\n", {}},
        SiteCase{"FolderWithoutIndex",
                 {{"docs/a.htm", kPage}, {"docs/INDEX.HTML", kPage}},
                 "Docs[Doku],docs/\r\n",
                 {"Docs\tdocs/\tthe folder \"docs/\" has no index.html or index.htm",
                  "\tdocs/INDEX.HTML\tnot in the menu", "\tdocs/a.htm\tnot in the menu"}},
        SiteCase{"SiteFolderWithoutIndex",
                 {{"a.htm", kPage}},
                 "Home[Start],./\r\nA[A],a.htm\r\n",
                 {"Home\t./\tthe site's folder has no index.html or index.htm"}},
        SiteCase{"NameInOtherCase",
                 {{"Tools.htm", kPage}},
                 "Tools[Werkzeuge],tools.htm\r\n",
                 {"Tools\ttools.htm\tno such file (\"Tools.htm\" differs in case)",
                  "\tTools.htm\tnot in the menu"}},
        SiteCase{"FolderInOtherCase",
                 {{"docs/a.htm", kPage}},
                 "A[A],Docs/a.htm\r\n",
                 {"A\tDocs/a.htm\tno folder \"Docs/\" (\"docs\" differs in case)",
                  "\tdocs/a.htm\tnot in the menu"}},
        SiteCase{"MissingFileAndFolder",
                 {{"a.htm", kPage}},
                 "A[A],a.htm\r\nB[B],b.htm\r\nC[C],none/c.htm\r\nD[D],a.htm/d.htm\r\n",
                 {"B\tb.htm\tno such file", "C\tnone/c.htm\tno folder \"none/\"",
                  "D\ta.htm/d.htm\tno folder \"a.htm/\""}},
        SiteCase{"FragmentsByIdAndByName",
                 {{"a.htm", kPage}},
                 "Id[Id],a.htm#intro\r\nName[Name],a.htm#old\r\nTop[Oben],a.htm#top\r\n"
                 "Empty[Leer],a.htm#\r\nEncoded[Kodiert],a.htm#caf%C3%A9\r\n"
                 "Typed[Getippt],a.htm#caf\xC3\xA9\r\n",
                 {}},
        SiteCase{"FragmentsNamingNothing",
                 {{"a.htm", kPage}},
                 "Missing[Fehlt],a.htm#nope\r\nCase[Fall],a.htm#Intro\r\n"
                 "DivName[Div],a.htm#div-name\r\nTemplate[Vorlage],a.htm#inert\r\n",
                 {"Missing\ta.htm#nope\tno id or name \"nope\" on the page",
                  "Case\ta.htm#Intro\tno id or name \"Intro\" on the page",
                  "DivName\ta.htm#div-name\tno id or name \"div-name\" on the page",
                  "Template\ta.htm#inert\tno id or name \"inert\" on the page"}},
        SiteCase{"FragmentOfAFileThatIsNoPage",
                 {{"doc.pdf", "%PDF"}},
                 "Manual[Handbuch],doc.pdf#page=2\r\n",
                 {}},
        SiteCase{"EncodedNames",
                 {{"my page.htm", kPage}, {"100%.htm", kPage}, {"caf\xC3\xA9.htm", kPage}},
                 "Escaped[Kodiert],my%20page.htm\r\nBlank[Leer],my page.htm\r\n"
                 "Percent[Prozent],100%25.htm\r\nUtf8[Utf8],caf%C3%A9.htm\r\n",
                 {}},
        SiteCase{"EscapedSlashNamesNoFile",
                 {{"docs/a.htm", kPage}},
                 "A[A],docs%2Fa.htm\r\nB[B],docs/a.htm\r\n",
                 {"A\tdocs%2Fa.htm\tno such file"}},
        SiteCase{"QueriesSetAside",
                 {{"a.htm", kPage}},
                 "Query[Abfrage],a.htm?x=1&y=2\r\nBoth[Beide],a.htm?x=1#intro\r\n"
                 "Missing[Fehlt],b.htm?x=1\r\n",
                 {"Missing\tb.htm?x=1\tno such file"}},
        SiteCase{"RootedAddresses",
                 {{"docs/a.htm", kPage}},
                 "A[A],/docs/a.htm\r\nB[B],/docs/b.htm\r\nBack[Zurueck],\\docs\\a.htm\r\n",
                 {"B\t/docs/b.htm\tno such file"}},
        SiteCase{"AddressesLeavingTheSite",
                 {{"a.htm", kPage}},
                 "A[A],a.htm\r\nPasswd[Passwd],../../etc/passwd\r\n"
                 "Sibling[Nachbar],../outside/secret.htm#x\r\n"
                 "Back[Zurueck],docs/../../site/a.htm\r\n",
                 {"Passwd\t../../etc/passwd\toutside the site",
                  "Sibling\t../outside/secret.htm#x\toutside the site",
                  "Back\tdocs/../../site/a.htm\toutside the site"}},
        SiteCase{"LinksLeavingTheSite",
                 {{"a.htm", kPage},
                  {"out.htm", "->../outside/secret.htm"},
                  {"ext", "->../outside"},
                  {"gone.htm", "->nowhere.htm"},
                  {"alias.htm", "->a.htm"}},
                 "Out[Raus],out.htm#x\r\nExt[Ext],ext/secret.htm\r\nGone[Weg],gone.htm\r\n"
                 "Alias[Alias],alias.htm#intro\r\n",
                 {"Out\tout.htm#x\toutside the site", "Ext\text/secret.htm\toutside the site",
                  "Gone\tgone.htm\tno such file"}},
        SiteCase{"NoFile",
                 {{"pipe.htm", "|fifo"}},
                 "Pipe[Rohr],pipe.htm\r\n",
                 {"Pipe\tpipe.htm\tnot a file"}},
        SiteCase{"AddressesElsewhereAfterTheBroken",
                 {{"a.htm", kPage}},
                 "Web[Netz],https://example.com/\r\nMail[Post],mailto:a@example.com\r\n"
                 "Script[Skript],javascript:go(1, 2)\r\nCdn[Cdn],//cdn.example.com/x.htm\r\n"
                 "Place[Stelle],#top\r\nSelf[Selbst],?lang=de\r\nA[A],gone.htm\r\n"
                 "Upper[Gross],HTTP://EXAMPLE.COM/\r\n",
                 {"A\tgone.htm\tno such file", "Web\thttps://example.com/\tnot checked (https:)",
                  "Mail\tmailto:a@example.com\tnot checked (mailto:)",
                  "Script\tjavascript:go(1, 2)\tnot checked (javascript:)",
                  "Cdn\t//cdn.example.com/x.htm\tnot checked (another host)",
                  "Place\t#top\tnot checked (a place on each page)",
                  "Self\t?lang=de\tnot checked (each page itself)",
                  "Upper\tHTTP://EXAMPLE.COM/\tnot checked (http:)", "\ta.htm\tnot in the menu"}},
        SiteCase{"PicturesOfTopLevelItems",
                 {{"a.htm", kPage}, {"pics/a.gif", "GIF89a"}},
                 "A[A],a.htm,_top,pics/a.gif\r\nB[B],a.htm,_top,pics/b.gif\r\n"
                 "\tSub[Unter],a.htm,_top,pics/sub.gif\r\nPic[Bild],pics/c.png\r\n",
                 {"B\tpics/b.gif\tno such file", "Pic\tpics/c.png\tno such file"}},
        SiteCase{"BackgroundAndSounds",
                 {{"a.htm", kPage}, {"sounds/over.au", "snd"}},
                 "A[A],a.htm\r\n",
                 {"(background picture)\tpics/back.gif\tno folder \"pics/\"",
                  "(click sound)\tsounds/click.au\tno such file",
                  "(mouse-over sound)\thttps://example.com/o.au\tnot checked (https:)"},
                 {{Opt::Background, "pics/back.gif"},
                  {Opt::UseSoundclick, "sounds/click.au"},
                  {Opt::UseSoundfilename, "https://example.com/o.au"}},
                 true},
        SiteCase{"SoundsOff",
                 {{"a.htm", kPage}},
                 "A[A],a.htm\r\n",
                 {},
                 {{Opt::UseSoundclick, "sounds/click.au"}, {Opt::UseSoundfilename, "o.au"}},
                 false},
        SiteCase{"ItemPathsAndBothLanguages",
                 {{"a.htm", kPage}},
                 "Products[Produkte],a.htm\r\n\tTools[Werkzeuge],gone.htm\r\n"
                 "\t\tDeep[Tief],gone.htm\r\n\t-[-]\r\nLabel,x.htm[Label],y.htm\r\n"
                 "[Nur],gone.htm\r\n",
                 {"Products > Tools\tgone.htm\tno such file",
                  "Products > Tools > Deep\tgone.htm\tno such file",
                  "Label,x.htm\tx.htm\tno such file", "Label,x.htm\ty.htm\tno such file",
                  "(no label)\tgone.htm\tno such file"}},
        SiteCase{"HiddenAndNotInTheMenu",
                 {{"a.htm", kPage},
                  {"b/c.html", kPage},
                  {".git/x.htm", kPage},
                  {"B.HTM", kPage},
                  {"style.css", "p{}"},
                  {".drafts/d.htm", kPage}},
                 "D[D],.drafts/d.htm\r\nA[A],./a.htm\r\n",
                 {"\tB.HTM\tnot in the menu", "\tb/c.html\tnot in the menu"}}),
    [](const testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

// The check says which item each finding is for, in the tree it was given.
TEST(LinkCheckTest, FindingsNameTheirItem) {
    Site site;
    site.put("a.htm", kPage);
    // Language 2, so item paths are built from the bracketed labels.
    const LinkCheck check =
        site.check("Products[Produkte],a.htm\r\n\tTools[Werkzeuge],gone.htm\r\n"
                   "\tMore[Mehr],a.htm,_top,x.gif\r\nHome[Start],a.htm,_top,home.gif\r\n",
                   2);
    // Only two findings: "Tools" with "gone.htm", and the picture "home.gif" of "Home". The
    // picture "x.gif" belongs to the sub-item "More", and only top-level items have their pictures
    // checked, as "PicturesOfTopLevelItems" also shows.
    ASSERT_EQ(check.findings.size(), 2u);
    const MenuTree& tree = site.project.tree();
    const LinkFinding& link = check.findings[0];
    EXPECT_EQ(link.itemPath, "Produkte > Werkzeuge");
    EXPECT_EQ(link.role, AddressRole::Link);
    // `item` counts the tree's lines from 0: Products 0, Tools 1, More 2, Home 3.
    EXPECT_EQ(link.item, 1u);
    EXPECT_EQ(link.node, tree.nodeAt(1));
    EXPECT_EQ(tree.text(link.node), "Tools[Werkzeuge],gone.htm");
    const LinkFinding& picture = check.findings[1];
    EXPECT_EQ(picture.itemPath, "Start");
    EXPECT_EQ(picture.role, AddressRole::Picture);
    // Home is the fourth line of the tree, so its index is 3.
    EXPECT_EQ(picture.item, 3u);
    EXPECT_EQ(tree.text(picture.node), "Home[Start],a.htm,_top,home.gif");
    // Both findings are broken addresses; nothing is skipped and every page in the site is
    // reached.
    EXPECT_EQ(checkSummary(check), "2 broken, 0 not checked, 0 pages not in the menu");
}

// The pages the menu reaches, for a sitemap: each once, in the order the menu first reaches
// it, by the address a web server shows it at; no picture, no file that is no page.
TEST(LinkCheckTest, ReachedPagesOnceEach) {
    Site site;
    for (const char* path : {"index.html", "docs/index.htm", "my page.htm", "pics/a.gif", "doc.pdf",
                             "b.htm", "sub/index.htm"})
        site.put(path, kPage);
    // A link inside the site: "sub/" takes index.html over index.htm, and this index.html leads to
    // "b.htm", so "sub/index.htm" is the one page left unreached.
    site.put("sub/index.html", "->../b.htm");
    const LinkCheck check = site.check("Home[Start],index.html,_top,pics/a.gif\r\n"
                                       "Docs[Doku],docs/\r\n"
                                       "\tAgain[Nochmal],docs/index.htm#top\r\n"
                                       "Mine[Meins],my%20page.htm?x=1\r\n"
                                       "Root[Wurzel],/\r\n"
                                       "Pdf[Pdf],doc.pdf\r\n"
                                       "Sub[Unter],sub/\r\n"
                                       "B[B],b.htm\r\n");
    // The picture, the PDF and the second path to index.html raise no finding, because all of them
    // exist.
    EXPECT_EQ(lines(check), std::vector<std::string>{"\tsub/index.htm\tnot in the menu"});
    std::vector<std::pair<std::string, std::string>> reached;
    for (const ReachedPage& page : check.reachedPages)
        reached.emplace_back(page.path, page.address);
    // The root page has the empty address, a folder's index page is shown as its folder, and the
    // query is dropped while the blank stays encoded. "b.htm" appears once, although both "sub/"
    // and "b.htm" reach it. "/" adds nothing new, and the picture and PDF are not pages.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"index.html", ""},
        {"docs/index.htm", "docs/"},
        {"my page.htm", "my%20page.htm"},
        {"b.htm", "b.htm"},
    };
    EXPECT_EQ(reached, expected);
}

TEST(LinkCheckTest, ProgressMayStopIt) {
    Site site;
    site.put("a.htm", kPage);
    site.put("b.htm", kPage);
    readTreeText(site.project.tree(), "A[A],gone.htm\r\nB[B],gone.htm\r\nC[C],gone.htm\r\n");
    std::vector<std::size_t> seen;
    // The callback gets the items done so far and the item count; it returns whether to go on.
    const LinkCheck check =
        checkSiteLinks({site.root(), &site.project.options(), &site.project.tree(), 1},
                       [&](std::size_t done, std::size_t items) {
                           EXPECT_EQ(items, 3u);
                           seen.push_back(done);
                           // Returns false at done == 2, so the check stops before the third item,
                           // after the callback has run for 0, 1 and 2.
                           return done < 2;
                       });
    EXPECT_TRUE(check.cancelled);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2}));
    // The items before the stop, and no page called not in the menu on half a check.
    EXPECT_EQ(lines(check),
              (std::vector<std::string>{"A\tgone.htm\tno such file", "B\tgone.htm\tno such file"}));
}

TEST(LinkCheckTest, RefusesWhatCannotBeChecked) {
    Site site;
    readTreeText(site.project.tree(), "A[A],a.htm\r\n");
    // A site folder that does not exist is refused with `Error`, not reported as findings.
    EXPECT_THROW(checkSiteLinks(
                     {site.dir.file("nothing"), &site.project.options(), &site.project.tree(), 1}),
                 Error);
    // No options to read is refused the same way.
    EXPECT_THROW(checkSiteLinks({site.root(), nullptr, &site.project.tree(), 1}), Error);
}

TEST(LinkCheckTest, FindingLinesKeepTheirThreeFields) {
    LinkFinding finding;
    finding.itemPath = "Tab\there";
    finding.address = "line\r\nend";
    finding.problem = "no such file";
    // Tabs and line breaks inside a field each become one space, so "line\r\nend" turns into "line
    // end" with two spaces, and the line keeps exactly three tab-separated fields.
    EXPECT_EQ(findingLine(finding), "Tab here\tline  end\tno such file");
}

} // namespace
} // namespace tarvinex
