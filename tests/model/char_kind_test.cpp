/*
 * Checks charKind against one code point per row, sorting each into Word, Space, Mark or Other. A
 * tab and an underscore count as Other, and 0x110000, past the last code point, falls to Other
 * too.
 */
#include "model/char_kind.h"

#include <gtest/gtest.h>

namespace tarvinex {
namespace {

struct KindCase {
    char32_t c;
    CharKind kind;
};

TEST(CharKindTest, FromTheUnicodeCategories) {
    const KindCase cases[] = {
        {U'a', CharKind::Word},      {U'7', CharKind::Word},     {U' ', CharKind::Space},
        {U'\t', CharKind::Other},    {U'_', CharKind::Other},    {U'-', CharKind::Other},
        {0x85, CharKind::Space},     {0xA0, CharKind::Space},    {0xE9, CharKind::Word},
        {0x0301, CharKind::Mark},    {0x0663, CharKind::Word},   {0x0903, CharKind::Mark},
        {0x20DD, CharKind::Mark},    {0x2014, CharKind::Other},  {0x2028, CharKind::Space},
        {0x3000, CharKind::Space},   {0x4E2D, CharKind::Word},   {0x20AC, CharKind::Other},
        {0x1F600, CharKind::Other},  {0x1F3FD, CharKind::Other}, {0x10FFFF, CharKind::Other},
        {0x110000, CharKind::Other}, {0xE0100, CharKind::Mark},  {0x2B740, CharKind::Word},
    };
    // The code point is printed in hex on a failure, so the failing row shows at once.
    for (const KindCase& k : cases)
        EXPECT_EQ(charKind(k.c), k.kind) << std::hex << static_cast<unsigned>(k.c);
}

} // namespace
} // namespace tarvinex
