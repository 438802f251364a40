// The character table of kind 2, the laws of the four kinds, and the strip's text rule.
#include "Unit2.h"
#include "platform/Cp1251.h"
#include "platform/Random.h"
#include "support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks the generator from its parts up: the table sims and the seeded random source, then how
// often generate_char yields each byte, and last how extend_text appends a character and trims the
// strip. sims and the random seed are shared by the whole program, so tests that need a known
// state set it first. The sample is 126 times 10'000, so each table slot is expected 10'000 times
// in kind 2.
constexpr long samples = 1'260'000;

TEST(Sims, HoldsLatinCapitalsTwiceCyrillicLettersAndDigits)
{
    // No expected character is 0x7F, so a slot that fill_sims leaves alone still shows it. The 126
    // slots in use are 26 + 26 + 64 + 10.
    std::fill(std::begin(sims), std::end(sims), '\x7F');
    fill_sims();
    const std::string expected = std::string(test::latin_capitals) + std::string(test::latin_capitals)
        + std::string(test::cyrillic_letters) + std::string(test::digits);
    EXPECT_EQ(std::string(sims, 126), expected);
    // Only the slots in use are filled.
    EXPECT_EQ(std::string(sims + 126, 74), std::string(74, '\x7F'));
}

TEST(Sims, TheWorkerFillsItWhenConstructed)
{
    // Clearing the table first keeps contents left by an earlier test from passing for the
    // constructor's work.
    std::fill(std::begin(sims), std::end(sims), '\0');
    TTextBox strip;
    pisuk worker(true, strip);
    EXPECT_EQ(sims[0], 'A');
    EXPECT_EQ(sims[125], '9');
    EXPECT_EQ(sims[126], '\0');
    EXPECT_EQ(worker.TMax.load(), 0.0);
}

TEST(Random, ZeroGivesZeroAndSeedsRepeat)
{
    platform::set_random_seed(7);
    EXPECT_EQ(random(0), 0);
    EXPECT_EQ(random(1), 0);
    std::vector<int> first, second;
    platform::set_random_seed(99);
    for (int i = 0; i < 100; ++i)
        first.push_back(random(1'000'000));
    platform::set_random_seed(99);
    for (int i = 0; i < 100; ++i)
        second.push_back(random(1'000'000));
    EXPECT_EQ(first, second);
}

TEST(Random, RandomizeSeedsFromTheClockInWholeSeconds)
{
    test::DrivenClock clock;
    auto sequence = [] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i)
            values.push_back(random(1 << 30));
        return values;
    };
    const double second = 1.0 / 86'400;
    // The clock counts in days. Readings at 100.1 and 100.9 seconds must give one seed and 101.1
    // another; staying a tenth off the boundary keeps rounding of the doubles from changing the
    // second.
    clock.now = 46000.0 + 100 * second + 0.1 * second;
    randomize();
    auto early = sequence();
    clock.now = 46000.0 + 100 * second + 0.9 * second;
    randomize();
    EXPECT_EQ(sequence(), early);
    clock.now = 46000.0 + 101 * second + 0.1 * second;
    randomize();
    EXPECT_NE(sequence(), early);
}

TEST(Random, SpreadsEvenlyOverTheThirtyOneBits)
{
    platform::set_random_seed(3);
    // The top bit of 31 and the lowest bit are each set half the time.
    long high = 0, low = 0;
    const long n = 400'000;
    for (long i = 0; i < n; ++i) {
        int value = random(0x7FFFFFFF);
        // The values stay below 2^31, so shifting by 30 leaves only the top bit, 0 or 1, and the
        // sum counts how often it is set.
        high += value >> 30;
        low += value & 1;
    }
    EXPECT_NEAR(static_cast<double>(high) / n, 0.5, 0.005);
    EXPECT_NEAR(static_cast<double>(low) / n, 0.5, 0.005);
}

class Kinds : public testing::Test {
protected:
    void SetUp() override
    {
        platform::set_random_seed(1251);
        fill_sims();
    }
    static test::ByteCounts draw(int kind)
    {
        return test::count_bytes(samples, [kind] { return generate_char(kind, ' '); });
    }
};

TEST_F(Kinds, ZeroGivesAllTenDigitsEvenly)
{
    test::expect_law(draw(0), {{test::digits, 0.1}});
}

TEST_F(Kinds, TwoGivesLatinCapitalsTwiceAsOftenAsCyrillicAndDigits)
{
    // Ё and ё are not among the Cyrillic letters.
    test::expect_law(draw(2), {{test::latin_capitals, 2.0 / 126}, {test::cyrillic_letters, 1.0 / 126},
        {test::digits, 1.0 / 126}});
}

TEST_F(Kinds, ThreeGivesEveryByteIncludingZero)
{
    test::expect_law(draw(3), {{test::all_bytes(), 1.0 / 256}});
}

TEST_F(Kinds, AnUnknownKindIsAnError)
{
    EXPECT_THROW(generate_char(4, ' '), std::out_of_range);
}

TEST(ExtendText, GrowsToTheWindowAndKeepsItThere)
{
    struct Case {
        const char* name;
        std::size_t before;
        std::size_t after;
        bool new_character_kept;
    };
    // The character is appended first; a text that then has 100 or more loses its first character
    // and is cut to 100. So 99 grows to 100 and ends at 99, while 101 grows to 102 and its new
    // last character falls past the cut.
    const Case cases[] = {
        {"empty", 0, 1, true},
        {"short", 50, 51, true},
        {"one_short_of_99", 98, 99, true},
        {"99_reaches_100_and_drops_to_99", 99, 99, true},
        {"full", 100, 100, true},
        {"one_too_long_drops_the_new_character", 101, 100, false},
        {"pasted_long_text", 150, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string original;
        // Lower-case letters cannot be mistaken for the digit that kind 0 appends, and neighbours
        // differ, so a shift by one shows.
        for (std::size_t i = 0; i < c.before; ++i)
            original += static_cast<char>('a' + i % 26);
        std::string txt = original;
        extend_text(txt, 0);
        ASSERT_EQ(txt.size(), c.after);
        if (c.new_character_kept) {
            char added = txt.back();
            EXPECT_TRUE(added >= '0' && added <= '9');
            std::string extended = original + added;
            EXPECT_EQ(txt, extended.size() >= 100 ? extended.substr(1) : extended);
        } else {
            EXPECT_EQ(txt, original.substr(1, 100));
        }
    }
}

TEST(ExtendText, AnEmptyStripFollowsASpace)
{
    platform::set_random_seed(5);
    // Without the rule a space would come up in over a quarter of the draws, so this many tries
    // cannot miss it by luck.
    for (int i = 0; i < 20'000; ++i) {
        std::string txt;
        extend_text(txt, 1);
        ASSERT_EQ(txt.size(), 1u);
        EXPECT_NE(txt[0], ' ');
        EXPECT_NE(txt[0], "ь"_cp1251[0]);
    }
}

TEST(ExtendText, KindOneFollowsTheLastCharacterOfTheText)
{
    platform::set_random_seed(6);
    for (int i = 0; i < 20'000; ++i) {
        std::string txt = "абв ";
        extend_text(txt, 1);
        EXPECT_NE(txt.back(), ' ');
    }
}

} // namespace
