// The letter model's law, measured by seeded sampling. The tolerances are several standard
// deviations wide, yet well inside what a wrong weight, rule or comparison would shift.
#include "src/Unit2.h"
#include "text/Cp1251.h"
#include "runtime/Random.h"
#include "support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>
#include <string_view>

namespace {

constexpr long samples = 1'000'000;
constexpr std::string_view vowels = "аяуюэеыио"_cp1251;
constexpr std::string_view consonants = "нтслврдмкпйьгбзчжхшцщфъ"_cp1251;

unsigned char byte(std::string_view one) { return static_cast<unsigned char>(one[0]); }

double share(const test::ByteCounts& counts, std::string_view set)
{
    long in = 0, all = 0;
    for (int b = 0; b < 256; ++b) {
        all += counts[b];
        if (set.find(static_cast<char>(b)) != set.npos)
            in += counts[b];
    }
    return static_cast<double>(in) / static_cast<double>(all);
}

class LetterModel : public testing::Test {
protected:
    void SetUp() override { platform::set_random_seed(20261222); }

    // What follows the underscore: no rule applies, so this is the walk's choice as it is.
    test::ByteCounts unfiltered() { return test::count_bytes(samples, [] { return generate('_'); }); }
};

TEST_F(LetterModel, AWalkChoosesNothingAboutOneTimeInThreeAndAHalf)
{
    auto counts = test::count_bytes(samples, [] { return generate_candidate(); });
    EXPECT_NEAR(static_cast<double>(counts['_']) / samples, 0.361, 0.003);
}

TEST_F(LetterModel, EverySymbolIsChosenWithItsChanceInTheWalkNotItsWeight)
{
    // The threshold column, typed here apart from the program's table, in table order: symbol i
    // is chosen in a walk with chance t(i)/1000 times the chance that none before it was; a
    // walk that chose nothing is walked again. So the space takes about 27.7 %, not 17.8 %.
    const std::pair<std::string_view, int> column[] = {
        {" ", 177}, {"о"_cp1251, 80}, {"е"_cp1251, 71}, {"а"_cp1251, 60}, {"н"_cp1251, 59},
        {"и"_cp1251, 50}, {"т"_cp1251, 47}, {"с"_cp1251, 42}, {"л"_cp1251, 40}, {"в"_cp1251, 37},
        {"р"_cp1251, 37}, {"д"_cp1251, 29}, {"м"_cp1251, 28}, {"у"_cp1251, 24}, {"к"_cp1251, 24},
        {"п"_cp1251, 21}, {"ы"_cp1251, 19}, {"й"_cp1251, 18}, {"ь"_cp1251, 17}, {"я"_cp1251, 16},
        {"г"_cp1251, 15}, {"б"_cp1251, 14}, {"з"_cp1251, 14}, {"ч"_cp1251, 11}, {"ж"_cp1251, 9},
        {"х"_cp1251, 8}, {"ш"_cp1251, 6}, {"ю"_cp1251, 6}, {"ц"_cp1251, 3}, {"щ"_cp1251, 1},
        {"ф"_cp1251, 0}, {"э"_cp1251, 0}, {"ъ"_cp1251, 0},
    };
    std::vector<double> chosen;
    double none_yet = 1;
    for (auto [symbol, threshold] : column) {
        chosen.push_back(none_yet * threshold / 1000.0);
        none_yet *= 1 - threshold / 1000.0;
    }
    auto counts = unfiltered();
    for (std::size_t i = 0; i < std::size(column); ++i) {
        SCOPED_TRACE(static_cast<int>(byte(column[i].first)));
        double p = chosen[i] / (1 - none_yet);
        EXPECT_NEAR(static_cast<double>(counts[byte(column[i].first)]) / samples, p,
            6 * std::sqrt(p * (1 - p) / samples) + 1e-12);
    }
}

TEST_F(LetterModel, ProducesOnlySpacesAndTheLettersAboveWeightOne)
{
    for (char pred : {'_', ' ', 'A', '\0'}) {
        auto counts = test::count_bytes(samples / 4, [pred] { return generate(pred); });
        EXPECT_EQ(test::bytes_outside(counts, test::model_letters), std::vector<int>{});
    }
}

TEST_F(LetterModel, CharactersOutsideTheSetsLetTheFirstChoiceThrough)
{
    // Code 0 is no member of any set, although C strings end with it.
    auto base = unfiltered();
    for (char pred : {'A', '5', '\xC0', '\0'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(pred)));
        auto counts = test::count_bytes(samples, [pred] { return generate(pred); });
        EXPECT_NEAR(counts[' '], base[' '], 0.01 * samples);
        EXPECT_NEAR(share(counts, vowels), share(base, vowels), 0.004);
    }
}

TEST_F(LetterModel, ASpaceIsFollowedByNeitherASpaceNorASign)
{
    auto counts = test::count_bytes(samples, [] { return generate(' '); });
    EXPECT_EQ(counts[' '], 0);
    EXPECT_EQ(counts[byte("ь"_cp1251)], 0);
    EXPECT_EQ(counts[byte("ъ"_cp1251)], 0);
    EXPECT_GT(counts[byte("о"_cp1251)], 0);
}

TEST_F(LetterModel, FollowRulesRefuseTheirShareOfRepeats)
{
    // A vowel after a vowel survives six times in ten, a consonant after a consonant (ь counts
    // as one) nine times in ten; what is refused is drawn again from the same walk law.
    auto base = unfiltered();
    struct Case {
        const char* name;
        std::string_view pred;
        std::string_view set;
        double survives;
    };
    const Case cases[] = {
        {"vowel_after_vowel", "а"_cp1251, vowels, 0.6},
        {"consonant_after_consonant", "н"_cp1251, consonants, 0.9},
        {"consonant_after_soft_sign", "ь"_cp1251, consonants, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double p = share(base, c.set);
        double expected = c.survives * p / (c.survives * p + (1 - p));
        char pred = c.pred[0];
        auto counts = test::count_bytes(samples, [pred] { return generate(pred); });
        EXPECT_NEAR(share(counts, c.set), expected, 0.003);
    }
}

TEST_F(LetterModel, AVowelIsTakenAtOnceAfterTheSoftSign)
{
    auto base = unfiltered();
    auto counts = test::count_bytes(samples, [] { return generate("ь"_cp1251[0]); });
    double p = share(base, consonants);
    double vowels_expected = share(base, vowels) / (1 - 0.1 * p);
    EXPECT_NEAR(share(counts, vowels), vowels_expected, 0.003);
}

} // namespace
