// The character table of kind 2, the laws of the four kinds, and the strip's text rule.
#include "src/Unit2.h"
#include "text/Cp1251.h"
#include "runtime/Random.h"
#include "support.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// These tests pin down the random text generator from the bottom up: the character table, the
// random numbers under it, the frequencies with which each kind's characters come, and how a strip
// of text grows by one character. The table and the generator's state are shared by the whole
// process, so tests that depend on either fill the table or set the seed first. The product behind
// the random numbers is compared with a slower second computation, and the frequencies are
// measured over many draws.
constexpr long samples = 1'260'000;

TEST(Sims, HoldsLatinCapitalsTwiceCyrillicLettersAndDigits)
{
    // The filler occurs nowhere in the expected text, so an unwritten slot or a write past slot
    // 125 shows.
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
    std::fill(std::begin(sims), std::end(sims), '\0');
    // Declared before the worker, which takes it, so that it is destroyed after the worker.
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

// The 64 x 64-bit product's high and low halves xored, worked out as on paper, by 16-bit digits
// whose sums cannot overflow: what the generator's own product must give on every processor
// (on i686 it is built from 32-bit pieces whose carries are easy to drop).
std::uint64_t folded_product_by_digits(std::uint64_t a, std::uint64_t b)
{
    // The digit products reach only index 6. Index 8 is there for the carry step, which writes to
    // k + 1 with k up to 7.
    std::uint64_t digits[9] = {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digits[i + j] += ((a >> (16 * i)) & 0xFFFF) * ((b >> (16 * j)) & 0xFFFF);
    // Each column holds at most four products below 2^32 plus a carry. Carries must go from the
    // lowest digit up, since each one changes the digit above before that is split.
    for (int k = 0; k < 8; ++k) {
        digits[k + 1] += digits[k] >> 16;
        digits[k] &= 0xFFFF;
    }
    std::uint64_t low = 0, high = 0;
    for (int k = 0; k < 4; ++k) {
        low |= digits[k] << (16 * k);
        high |= digits[k + 4] << (16 * k);
    }
    return high ^ low;
}

TEST(Random, TheProductIsTheWhole128BitProduct)
{
    struct Case {
        const char* name;
        std::uint64_t a, b;
    };
    // Worked example for "ones": the high half is 0xFFFFFFFFFFFFFFFE and the low half 1, so the
    // fold is all ones. For "high_bits" the halves are 0x4000000000000000 and 0x8000000000000000,
    // giving 0xC000000000000000.
    const Case edges[] = {
        {"zero", 0, 0xFFFFFFFFFFFFFFFFULL},
        {"ones", 0xFFFFFFFFFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL},
        {"low_halves_full", 0xFFFFFFFFULL, 0xFFFFFFFFULL},
        {"middle_carries", 0xFFFFFFFF00000001ULL, 0x00000001FFFFFFFFULL},
        {"high_bits", 0x8000000000000000ULL, 0x8000000000000001ULL},
        {"generator_constants", 0xA0761D6478BD642FULL, 0xE7037ED1A0B428DBULL},
    };
    for (const Case& c : edges) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::detail::folded_product(c.a, c.b), folded_product_by_digits(c.a, c.b));
    }
    // And many more, of every size.
    std::uint64_t x = 1;
    int wrong = 0;
    for (int i = 0; i < 200'000; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift runs from 0 to 63, so a goes from full width down to a single bit; a shift by
        // 64 would be undefined.
        const std::uint64_t a = x >> (i % 64), b = x * 0x9E3779B97F4A7C15ULL;
        wrong += platform::detail::folded_product(a, b) != folded_product_by_digits(a, b);
    }
    EXPECT_EQ(wrong, 0) << "of 200000 products";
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
    // The clock counts in days, so a second is 1/86,400.
    const double second = 1.0 / 86'400;
    // Moments 0.1 and 0.9 into the same second must seed alike. Staying off the exact boundary
    // keeps rounding of the double from moving a moment into the neighbouring second.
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
        // Bit 30 is the highest a value below 0x7FFFFFFF can have, so the shift leaves 0 or 1.
        high += value >> 30;
        low += value & 1;
    }
    // The standard error of 400,000 fair bits is about 0.0008, so the tolerance is some six times
    // that.
    EXPECT_NEAR(static_cast<double>(high) / n, 0.5, 0.005);
    EXPECT_NEAR(static_cast<double>(low) / n, 0.5, 0.005);
}

class Kinds : public testing::Test {
protected:
    // The fixed seed makes the counts repeat from run to run, and the table has to be filled
    // before kind 2 is drawn.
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

// The shares add up to one: 26 capitals in two slots each, 64 Cyrillic letters and 10 digits make
// 52 + 64 + 10 = 126.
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
    // One character is added, then the first is dropped if the length has reached 100, then the
    // rest is cut to 100. So 99 goes to 100 and back to 99, while 101 goes to 102, 101 and 100,
    // and the cut takes the new character.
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
        // Neighbouring letters differ, so a text shifted by the wrong amount does not compare
        // equal; kind 0 adds a digit, which cannot be mistaken for them.
        for (std::size_t i = 0; i < c.before; ++i)
            original += static_cast<char>('a' + i % 26);
        std::string txt = original;
        extend_text(txt, 0);
        // Stops here on a wrong length, before back() could be called on an empty text.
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
    // A forbidden character might be missed in a few draws, so the rule is tried 20,000 times.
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
