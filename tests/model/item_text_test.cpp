/*
 * Tests the text of a menu item, label1[label2] followed by comma-separated link, target and
 * image. decodeItem splits a text into the five ItemFields, composeItem writes fields back under a
 * default target and an image path mode, and smaller helpers find the labels, the remainder and
 * the parts of a path. The last test decodes what composeItem wrote and composes it again, and
 * expects the same text at levels 0 to 2.
 */
#include "model/item_text.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

// The first label is what precedes the first '['. The second runs from there to the first ']'
// after it, so a second '[' stays in it as "b[c". A text with a ']' but no '[' has only a second
// label.
struct DecodeCase {
    const char* name;
    const char* text;
    int level;
    ItemFields expected;

    // Names each case by its name field in test output.
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeTest : public testing::TestWithParam<DecodeCase> {};

// At level 0, a lone field after the labels is the image if it contains .gif in any case, and the
// link otherwise. With more fields, the image takes everything after the target. At levels 1 and
// up, the first field is the link and the rest, commas included, is the target.
TEST_P(DecodeTest, GivesTheFiveFields) {
    const DecodeCase& c = GetParam();
    // The fields come from every comma of the whole text, not only those after ']'. In
    // "Home,Sweet[Start],index.htm" the first comma makes "Sweet[Start]" the link and "index.htm"
    // the target, while the labels still come from the brackets.
    EXPECT_EQ(decodeItem(c.text, c.level), c.expected);
}

// The worked examples; "any level" rows are checked at levels 0 and 2.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DecodeTest,
    testing::Values(
        DecodeCase{"LabelsOnly0", "Home[Start]", 0, {"Home", "Start", "", "", ""}},
        DecodeCase{"LabelsOnly2", "Home[Start]", 2, {"Home", "Start", "", "", ""}},
        DecodeCase{"Link0", "Home[Start],index.htm", 0, {"Home", "Start", "index.htm", "", ""}},
        DecodeCase{"Link2", "Home[Start],index.htm", 2, {"Home", "Start", "index.htm", "", ""}},
        DecodeCase{"LinkTarget0",
                   "Home[Start],index.htm,_top",
                   0,
                   {"Home", "Start", "index.htm", "_top", ""}},
        DecodeCase{"LinkTarget2",
                   "Home[Start],index.htm,_top",
                   2,
                   {"Home", "Start", "index.htm", "_top", ""}},
        DecodeCase{"AllTopLevel",
                   "Home[Start],index.htm,_top,home.gif",
                   0,
                   {"Home", "Start", "index.htm", "_top", "home.gif"}},
        DecodeCase{"AllSubLevel",
                   "Home[Start],index.htm,_top,home.gif",
                   1,
                   {"Home", "Start", "index.htm", "_top,home.gif", ""}},
        DecodeCase{
            "ImageTopLevel", "Home[Start],home.gif", 0, {"Home", "Start", "", "", "home.gif"}},
        DecodeCase{
            "ImageSubLevel", "Home[Start],home.gif", 1, {"Home", "Start", "home.gif", "", ""}},
        DecodeCase{"LinkImageNoTarget",
                   "Home[Start],index.htm,home.gif",
                   0,
                   {"Home", "Start", "index.htm", "home.gif", ""}},
        DecodeCase{"Separator0", "-[-]", 0, {"-", "-", "", "", ""}},
        DecodeCase{"Separator3", "-[-]", 3, {"-", "-", "", "", ""}},
        DecodeCase{"NoBrackets", "Home", 0, {"", "", "", "", ""}},
        DecodeCase{"OnlyLabel2", "[Start]", 1, {"", "Start", "", "", ""}},
        DecodeCase{"CommaInLabel",
                   "Home,Sweet[Start],index.htm",
                   0,
                   {"Home,Sweet", "Start", "Sweet[Start]", "index.htm", ""}},
        // Edge cases beyond the examples.
        DecodeCase{"Empty", "", 0, {"", "", "", "", ""}},
        DecodeCase{
            "GifTestIgnoresCase", "A[B],Page.GiF.htm", 0, {"A", "B", "", "", "Page.GiF.htm"}},
        DecodeCase{"ExtraCommasStayInImage", "A[B],l,t,i,j", 0, {"A", "B", "l", "t", "i,j"}},
        DecodeCase{"CloseBeforeOpen", "a]b[c", 0, {"a]b", "", "", "", ""}},
        DecodeCase{"CloseWithoutOpen", "ab]c", 0, {"", "ab", "", "", ""}},
        DecodeCase{"SecondOpenBracketLost", "a[b[c]", 0, {"a", "b[c", "", "", ""}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// targetAfter is the target composeItem settles on, which it reports even when the text leaves it
// out.
struct ComposeCase {
    const char* name;
    ItemFields fields;
    const char* defaultTarget;
    ImagePathMode mode;
    const char* defaultPath;
    const char* text;
    const char* targetAfter;

    friend void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }
};

class ComposeTest : public testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeTest, GivesTextAndTarget) {
    const ComposeCase& c = GetParam();
    // The labels are written first, then link, target and image, with empty ones left out; a
    // target is written only after a link.
    const ComposedItem item = composeItem(c.fields, c.defaultTarget, c.mode, c.defaultPath);
    EXPECT_EQ(item.text, c.text);
    EXPECT_EQ(item.target, c.targetAfter);
}

// Any default target other than this text replaces the typed one. Even an empty text replaces it,
// which then leaves no target at all.
constexpr const char* kNone = "<don't use default>";
// FileNameOnly keeps what follows the last '\\' or '/', and FullPath keeps the image text as
// typed.
constexpr auto kFile = ImagePathMode::FileNameOnly;
constexpr auto kFull = ImagePathMode::FullPath;
// DefaultPath keeps the image's file name and puts the default path before it as it stands, adding
// no separator: "img" and s.gif give imgs.gif.
constexpr auto kThis = ImagePathMode::DefaultPath;

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ComposeTest,
    testing::Values(
        ComposeCase{
            "NothingButLabels", {"Home", "Start", "", "", ""}, kNone, kFull, "", "Home[Start]", ""},
        ComposeCase{"Link",
                    {"Home", "Start", "index.htm", "", ""},
                    kNone,
                    kFull,
                    "",
                    "Home[Start],index.htm",
                    ""},
        ComposeCase{"TargetWithoutLinkNotWritten",
                    {"Home", "Start", "", "_top", ""},
                    kNone,
                    kFull,
                    "",
                    "Home[Start]",
                    "_top"},
        ComposeCase{"DefaultTargetReplacesTyped",
                    {"Home", "Start", "index.htm", "_top", ""},
                    "_self",
                    kFull,
                    "",
                    "Home[Start],index.htm,_self",
                    "_self"},
        ComposeCase{"FileNameOnly",
                    {"Home", "Start", "", "", "C:\\web\\img\\home.gif"},
                    kNone,
                    kFile,
                    "",
                    "Home[Start],home.gif",
                    ""},
        ComposeCase{"FullPath",
                    {"Home", "Start", "", "", "C:\\web\\img\\home.gif"},
                    kNone,
                    kFull,
                    "",
                    "Home[Start],C:\\web\\img\\home.gif",
                    ""},
        ComposeCase{"DefaultPath",
                    {"Home", "Start", "index.htm", "_top", "C:\\web\\img\\home.gif"},
                    kNone,
                    kThis,
                    "..\\images\\",
                    "Home[Start],index.htm,_top,..\\images\\home.gif",
                    "_top"},
        // Edge cases beyond the examples.
        ComposeCase{"NoModeDropsImage",
                    {"Home", "Start", "x.htm", "", "a.gif"},
                    kNone,
                    ImagePathMode::None,
                    "",
                    "Home[Start],x.htm",
                    ""},
        ComposeCase{"DefaultTargetEmptyTextIsATarget",
                    {"A", "B", "l", "_top", ""},
                    "",
                    kFull,
                    "",
                    "A[B],l",
                    ""},
        ComposeCase{"DefaultPathWithoutSeparator",
                    {"A", "B", "", "", "c:\\x\\s.gif"},
                    kNone,
                    kThis,
                    "img",
                    "A[B],imgs.gif",
                    ""},
        // "/" ends a folder too, so an image under a "/" default path is not prefixed twice.
        ComposeCase{"SlashDefaultPathIsStable",
                    {"A", "B", "", "", "img/a.gif"},
                    kNone,
                    kThis,
                    "img/",
                    "A[B],img/a.gif",
                    ""},
        ComposeCase{"SlashPathFileNameOnly",
                    {"A", "B", "", "", "/home/ann/site/a.gif"},
                    kNone,
                    kFile,
                    "",
                    "A[B],a.gif",
                    ""}),
    [](const testing::TestParamInfo<ComposeCase>& info) { return std::string(info.param.name); });

// languageLabel gives an empty text when the asked-for label is empty or the text has no brackets.
// itemRemainder keeps what follows the first ']', or the whole text when there is none.
TEST(ItemTextTest, LabelsAndRemainder) {
    EXPECT_EQ(languageLabel("Home", 1), "");
    EXPECT_EQ(itemRemainder("Home"), "Home");
    EXPECT_EQ(languageLabel("[x]y", 1), "");
    EXPECT_EQ(languageLabel("a[]b", 2), "");
    EXPECT_EQ(itemRemainder("a[b]"), "");
    EXPECT_EQ(itemRemainder("a[b],c]d"), ",c]d");
}

// The one-pass search agrees with the two extractions for brackets anywhere in texts of every
// length around the sixteen-byte blocks it reads, and for repeated brackets.
TEST(ItemTextTest, LabelAndRemainderInOnePass) {
    // Compares labelAndRemainder with the two separate calls for both languages, stopping the test
    // at the first difference.
    const auto check = [](const std::string& text) {
        for (const int language : {1, 2}) {
            const LabelAndRemainder both = labelAndRemainder(text, language);
            ASSERT_EQ(both.label, languageLabel(text, language)) << text << " " << language;
            ASSERT_EQ(both.remainder, itemRemainder(text)) << text;
        }
    };
    // Sizes up to 40 give texts shorter than, as long as and longer than two sixteen-byte blocks.
    // An index equal to size leaves that bracket out, and when open equals close the ']'
    // overwrites the '['.
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t open = 0; open <= size; ++open) {
            for (std::size_t close = 0; close <= size; ++close) {
                std::string text(size, 'x');
                if (open < size)
                    text[open] = '[';
                if (close < size)
                    text[close] = ']';
                check(text);
                // Only texts with both brackets, at different places, get the extra pair.
                if (open < size && close < size && open != close) {
                    text.push_back(']'); // a later bracket counts for nothing
                    // The added '[' goes in the middle, which in some texts is before the first
                    // bracket, so repeated brackets are met in either order.
                    text.insert(text.begin() + static_cast<std::ptrdiff_t>(size / 2), '[');
                    check(text);
                }
            }
        }
    }
}

// A path's folder ends at its last '\\', '/' or ':', so C:home.gif loses its drive letter.
// folderPart keeps that separator and is empty for a bare name.
TEST(ItemTextTest, PathParts) {
    EXPECT_EQ(fileNamePart("C:\\web\\img\\home.gif"), "home.gif");
    EXPECT_EQ(folderPart("C:\\web\\img\\home.gif"), "C:\\web\\img\\");
    EXPECT_EQ(fileNamePart("C:home.gif"), "home.gif");
    EXPECT_EQ(fileNamePart("/srv/www/a.gif"), "a.gif");
    EXPECT_EQ(folderPart("/srv/www/a.gif"), "/srv/www/");
    EXPECT_EQ(fileNamePart("plain.gif"), "plain.gif");
    EXPECT_EQ(folderPart("plain.gif"), "");
}

// Decoding what composing wrote and composing it again changes nothing, at every level, under
// the conditions the round trip promises.
TEST(ItemTextTest, DecodeComposeRoundTrip) {
    const struct {
        ItemFields fields;
        ImagePathMode mode;
        const char* path;
    } cases[] = {
        {{"Home", "Start", "index.htm", "_top", "home.gif"}, kFile, ""},
        {{"Home", "Start", "index.htm", "", "C:\\img\\home.gif"}, kFull, ""},
        {{"Home", "Start", "", "", "x.gif"}, kThis, "..\\images\\"},
        {{"Home", "Start", "index.htm", "_blank", ""}, kFile, ""},
        {{"Home", "", "", "", ""}, kFile, ""},
        {{"Home", "Start", "", "", "pics/x.gif"}, kThis, "pics/"},
    };
    // The composed texts are compared, not the fields, because the fields can differ by level.
    // "Home[Start],..\\images\\x.gif" decodes to an image at level 0 and to a link at level 1, yet
    // both compose back to the same text.
    for (const auto& c : cases) {
        const std::string text = composeItem(c.fields, kNone, c.mode, c.path).text;
        for (int level = 0; level <= 2; ++level) {
            const ItemFields decoded = decodeItem(text, level);
            EXPECT_EQ(composeItem(decoded, kNone, c.mode, c.path).text, text)
                << text << " at level " << level;
        }
    }
}

} // namespace
} // namespace tarvinex
