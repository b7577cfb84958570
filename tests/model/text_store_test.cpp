#include "model/text_store.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

using Place = TextStore::Place;

constexpr std::size_t kLong = std::size_t{1} << 24; // the first length kept outside the place

// Bytes that differ from position to position, so that a text read from a wrong offset shows.
std::string patterned(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

// A loaded buffer with a long text between short ones.
const std::string& loadedBuffer() {
    static const std::string buffer = patterned(kLong + 3 * 4096);
    return buffer;
}

struct SpanCase {
    const char* name;
    std::size_t offset;
    std::size_t length;
};

class TextStoreSpanTest : public testing::TestWithParam<SpanCase> {};

// Every length reads back whole, on both sides of the length the place itself can hold.
TEST_P(TextStoreSpanTest, AdoptedSpanReadsBack) {
    const SpanCase c = GetParam();
    TextStore store;
    store.reset(loadedBuffer());
    const Place place = store.adopt(c.offset, c.length);
    EXPECT_EQ(store.length(place), c.length);
    EXPECT_EQ(store.text(place), std::string_view(loadedBuffer()).substr(c.offset, c.length));
    EXPECT_EQ(store.garbage(), loadedBuffer().size() - c.length);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, TextStoreSpanTest,
    testing::Values(SpanCase{"Empty", 5, 0}, SpanCase{"OneByte", 0, 1},
                    SpanCase{"LongestShort", 17, kLong - 2}, SpanCase{"FirstLong", 3, kLong - 1},
                    SpanCase{"Long", 4096, kLong}, SpanCase{"LongerStill", 1, kLong + 8000},
                    SpanCase{"ShortAfterLong", kLong + 4096, 77}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

TEST(TextStoreTest, ReplaceInPlaceOrAppendedAndGarbageCounted) {
    TextStore store;
    Place a = store.append("alpha");
    const Place b = store.append("beta");
    EXPECT_EQ(store.chars(), "alphabeta");
    EXPECT_EQ(store.garbage(), 0u);

    EXPECT_FALSE(store.replace(a, "alp")); // shorter: stays, its tail is garbage
    EXPECT_EQ(store.chars(), "alphabeta");
    EXPECT_EQ(store.text(a), "alp");
    EXPECT_EQ(store.garbage(), 2u);

    EXPECT_FALSE(store.replace(a, store.text(a).substr(1))); // a part of itself
    EXPECT_EQ(store.text(a), "lp");
    EXPECT_EQ(store.garbage(), 3u);

    EXPECT_TRUE(store.replace(a, "alphabet")); // longer: appended, all of the old is garbage
    EXPECT_EQ(store.text(a), "alphabet");
    EXPECT_EQ(store.text(b), "beta");
    EXPECT_EQ(store.chars().size(), 17u);
    EXPECT_EQ(store.garbage(), 5u);

    store.release(b);
    EXPECT_EQ(store.garbage(), 9u);
}

// Compaction keeps exactly the live texts, long ones included, and tells each holder its place.
TEST(TextStoreTest, CompactionKeepsLiveTextsOnly) {
    const std::string huge = patterned(kLong + 10);
    TextStore store;
    std::vector<Place> live;
    std::vector<std::string> expected;
    for (int i = 0; i < 40; ++i) {
        const std::string text = std::to_string(i) + std::string(50000, 'x');
        const Place place = store.append(text);
        if (i % 3 == 0) {
            live.push_back(place);
            expected.push_back(text);
        } else {
            store.release(place);
        }
    }
    Place dropped = store.append(huge); // a long text that goes away
    live.push_back(store.append(huge.substr(3)));
    expected.push_back(huge.substr(3));
    store.replace(dropped, "");
    store.release(dropped);
    ASSERT_TRUE(store.worthCompacting());

    const std::size_t liveBytes = store.chars().size() - store.garbage();
    store.compact([&](const auto& move) {
        for (Place& place : live)
            move(place);
    });
    EXPECT_EQ(store.garbage(), 0u);
    EXPECT_EQ(store.chars().size(), liveBytes);
    ASSERT_EQ(live.size(), expected.size());
    for (std::size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(store.text(live[i]), expected[i]) << i;
    EXPECT_FALSE(store.worthCompacting());
}

// A long text's length is found by its offset: two long texts of one length each keep theirs,
// and one shrinking to a short text leaves the other alone.
TEST(TextStoreTest, LongTextsKeepTheirLengthsApart) {
    const std::string huge = patterned(kLong + 1);
    TextStore store;
    Place a = store.append(huge);
    const Place b = store.append(huge + "b");
    Place c = store.append(huge);
    EXPECT_EQ(store.length(a), huge.size());
    EXPECT_EQ(store.length(b), huge.size() + 1);
    store.replace(a, "short");
    EXPECT_EQ(store.text(a), "short");
    EXPECT_EQ(store.text(c), huge);
    store.replace(c, std::string_view(huge).substr(0, kLong)); // still long, in place
    EXPECT_EQ(store.text(c), std::string_view(huge).substr(0, kLong));
    EXPECT_EQ(store.text(b), huge + "b");
}

struct CompactionCase {
    const char* name;
    std::size_t live;
    std::size_t dropped;
    bool worth;
};

class TextStoreCompactionTest : public testing::TestWithParam<CompactionCase> {};

// Compaction pays only once the garbage is both a mebibyte and at least half of the buffer.
TEST_P(TextStoreCompactionTest, WorthCompacting) {
    const CompactionCase c = GetParam();
    TextStore store;
    store.append(std::string(c.live, 'l'));
    store.release(store.append(std::string(c.dropped, 'd')));
    EXPECT_EQ(store.worthCompacting(), c.worth);
}

constexpr std::size_t kMiB = std::size_t{1} << 20;
INSTANTIATE_TEST_SUITE_P(Thresholds, TextStoreCompactionTest,
                         testing::Values(CompactionCase{"SmallGarbage", 0, kMiB - 1, false},
                                         CompactionCase{"OneMebibyteAlone", 0, kMiB, true},
                                         CompactionCase{"HalfOfTheBuffer", kMiB, kMiB, true},
                                         CompactionCase{"LessThanHalf", kMiB + 1, kMiB, false},
                                         CompactionCase{"MostOfTheBuffer", 10, 3 * kMiB, true}),
                         [](const testing::TestParamInfo<CompactionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(TextStoreTest, ResetMakesTheBufferGarbageUntilAdopted) {
    TextStore store;
    store.append("old");
    store.reset("A\r\n\tBC\r\n");
    EXPECT_EQ(store.garbage(), 8u);
    const Place a = store.adopt(0, 1);
    const Place bc = store.adopt(4, 2);
    EXPECT_EQ(store.text(a), "A");
    EXPECT_EQ(store.text(bc), "BC");
    EXPECT_EQ(store.garbage(), 5u);
    EXPECT_EQ(store.text(Place{}), "");
}

// Offsets are recorded in 40 bits: a buffer may not grow past 1 TiB.
TEST(TextStoreTest, RoomEndsAtOneTebibyte) {
    TextStore store;
    store.append("abc");
    constexpr std::size_t kLimit = std::size_t{1} << 40;
    EXPECT_NO_THROW(store.checkRoom(kLimit - 4));
    EXPECT_THROW(store.checkRoom(kLimit - 3), std::length_error);
}

} // namespace
} // namespace tarvinex
