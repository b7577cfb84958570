#include "model/item_text.h"
#include "model/label_characters.h"
#include "model/menu_tree.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// The look-alikes, spelled out: U+201A, U+2045, U+2046, U+2774, U+2775, U+01C0.
#define LOW_COMMA "\xE2\x80\x9A"
#define LEFT_SQUARE "\xE2\x81\x85"
#define RIGHT_SQUARE "\xE2\x81\x86"
#define LEFT_CURLY "\xE2\x9D\xB4"
#define RIGHT_CURLY "\xE2\x9D\xB5"
#define BAR "\xC7\x80"

struct LabelCase {
    const char* name;
    std::string_view label;
    std::size_t firstUnfit;
    std::string_view fitted;
};

void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelRule : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelRule, FindsAndReplacesWhatALabelCannotCarry) {
    const LabelCase& c = GetParam();
    EXPECT_EQ(firstUnfitCharacter(c.label), c.firstUnfit);
    // In a longer text, as the generator reads it: what follows the label does not count.
    const std::string line = std::string(c.label) + "{,[]}" + std::string(16, ',');
    EXPECT_EQ(firstUnfitCharacter(std::string_view(line).substr(0, c.label.size()),
                                  line.data() + line.size()),
              c.firstUnfit);
    const std::string fitted = fitLabel(c.label);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_EQ(firstUnfitCharacter(fitted), npos);
}

const LabelCase kLabels[] = {
    {"plain", "Home", npos, "Home"},
    {"empty", "", npos, ""},
    {"comma", "A, B", 1, "A" LOW_COMMA " B"},
    {"square brackets", "x[1]", 1, "x" LEFT_SQUARE "1" RIGHT_SQUARE},
    {"a closing square bracket alone", "a]b", 1, "a" RIGHT_SQUARE "b"},
    {"curly brackets", "Hello {x} World", 6, "Hello " LEFT_CURLY "x" RIGHT_CURLY " World"},
    {"a closing curly bracket alone", "x}", 1, "x" RIGHT_CURLY},
    {"a navigation list's target name", "{arm,thumb}v4t-none-eabi", 0,
     LEFT_CURLY "arm" LOW_COMMA "thumb" RIGHT_CURLY "v4t-none-eabi"},
    {"a leading bar", "|x", 0, BAR "x"},
    {"only the first of leading bars", "||x", 0, BAR "|x"},
    {"a bar inside", "a|b", npos, "a|b"},
    {"a bar after a blank", " |x", npos, " |x"},
    {"after multi-byte characters",
     "Stra\xC3\x9F"
     "e,x",
     7,
     "Stra\xC3\x9F"
     "e" LOW_COMMA "x"},
    {"sixteen bytes, the last unfit", "abcdefghijklmno}", 15, "abcdefghijklmno" RIGHT_CURLY},
    {"longer than sixteen bytes", "abcdefghijklmnopq,", 17, "abcdefghijklmnopq" LOW_COMMA},
    {"other punctuation", "(a) <b> & \"c\" ; -", npos, "(a) <b> & \"c\" ; -"},
};

INSTANTIATE_TEST_SUITE_P(Labels, LabelRule, testing::ValuesIn(kLabels));

// Labels of every length around the sixteen-byte blocks they are read in, with one character a
// label cannot carry at every place (or none), read three ways: with nothing readable past the
// label, with exactly the label readable, and inside a longer line whose rest is all commas.
TEST(LabelCharactersTest, EveryPlaceInLabelsOfEveryLength) {
    for (std::size_t size = 1; size <= 70; ++size) {
        for (std::size_t at = 0; at <= size; ++at) {
            for (const char unfit : {',', '[', ']', '{', '}', '|'}) {
                std::string line(size, 'a');
                if (at < size)
                    line[at] = unfit;
                // A bar is unfit only first; nothing after the label counts.
                const std::size_t expected = at < size && (unfit != '|' || at == 0) ? at : npos;
                line.append(20, ',');
                const std::string_view label = std::string_view(line).substr(0, size);
                SCOPED_TRACE(std::string(label));
                EXPECT_EQ(firstUnfitCharacter(label), expected);
                EXPECT_EQ(firstUnfitCharacter(label, label.data() + size), expected);
                EXPECT_EQ(firstUnfitCharacter(label, line.data() + line.size()), expected);
            }
        }
    }
}

// A look-alike is plain text to everything that reads item texts and menu items: no ASCII byte,
// so no bracket, comma, bar, quote or blank, and a label of look-alikes is itself fine.
TEST(LabelCharactersTest, LookAlikesAreOutsideAscii) {
    for (const LabelLookAlike& entry : kLabelLookAlikes) {
        SCOPED_TRACE(entry.character);
        ASSERT_FALSE(entry.lookAlike.empty());
        for (const char byte : entry.lookAlike)
            EXPECT_GE(static_cast<unsigned char>(byte), 0x80);
        EXPECT_EQ(&lookAlikeOf(entry.character), &entry);
    }
}

// A fitted label composes into an item text that decodes to the same label, at the start and
// anywhere else, in either language.
TEST(LabelCharactersTest, FittedLabelsSurviveTheItemText) {
    for (const LabelCase& c : kLabels) {
        const std::string fitted = fitLabel(c.label);
        const ItemFields fields{fitted, fitted, "a.htm", "_top", {}};
        const ComposedItem item =
            composeItem(fields, kNoDefaultTarget, ImagePathMode::FullPath, {});
        EXPECT_EQ(decodeItem(item.text, 0), fields) << c.name;
    }
}

TEST(LabelCharactersTest, TheFirstItemWithSuchALabelIsFoundPerLanguage) {
    MenuTree tree;
    tree.appendChild(kNoNode, "Home[Start],index.htm");
    const NodeId products = tree.appendChild(kNoNode, "Products[Produkte, Teile],p.htm");
    tree.appendChild(products, "Tools {x}[Werkzeuge]");
    tree.appendChild(products, "|Bar[|Balken]");

    EXPECT_EQ(firstUnfitLabel(tree, 1), (UnfitLabel{2, "Tools {x}[Werkzeuge]", '{'}));
    EXPECT_EQ(firstUnfitLabel(tree, 2), (UnfitLabel{1, "Products[Produkte, Teile],p.htm", ','}));

    MenuTree fine;
    fine.appendChild(kNoNode, "-[-]");
    fine.appendChild(kNoNode, "Home,index.htm"); // no brackets: empty labels, all remainder
    fine.appendChild(kNoNode, "a|b[c|d],x.htm?a=1,_top");
    EXPECT_EQ(firstUnfitLabel(fine, 1), std::nullopt);
    EXPECT_EQ(firstUnfitLabel(fine, 2), std::nullopt);
    const MenuTree empty;
    EXPECT_EQ(firstUnfitLabel(empty, 1), std::nullopt);
}

} // namespace
} // namespace tarvinex
