// The stream tool's exact law of the letter model, held against the walk the strip makes: the
// same letters and the same pairs come up as often, over millions of characters.
#include "src/letters/LetterLaw.h"
#include "src/Unit2.h"
#include "text/Cp1251.h"
#include "runtime/Random.h"
#include "support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

constexpr std::size_t samples = 2'000'000;

std::string walk_text()
{
    platform::set_random_seed(101);
    std::string text(samples, ' ');
    char posl = ' ';
    for (char& c : text)
        posl = c = generate(posl);
    return text;
}

std::string law_text(const LetterLaw& law)
{
    platform::set_random_seed(202);
    std::string text(samples, ' ');
    law.Run(' ', text.data(), text.size());
    return text;
}

// Two samples of the same size from one law: over the cells seen at least 20 times in all,
// sum (a - b)^2 / (a + b) follows chi-square with a degree of freedom a cell (less one).
// A shift of a letter's chance by a tenth, or of a rule's, puts it far beyond the bound.
void expect_same_law(const std::map<std::string, long>& a, const std::map<std::string, long>& b, const char* what)
{
    std::map<std::string, std::pair<long, long>> cells;
    for (auto& [cell, count] : a)
        cells[cell].first = count;
    for (auto& [cell, count] : b)
        cells[cell].second = count;
    double statistic = 0;
    int degrees = -1;
    for (auto& [cell, counts] : cells) {
        auto [x, y] = counts;
        if (x + y < 20) {
            EXPECT_LT(std::abs(x - y), 20) << what << ": cell " << cell;
            continue;
        }
        statistic += static_cast<double>((x - y) * (x - y)) / static_cast<double>(x + y);
        ++degrees;
    }
    EXPECT_LT(statistic, degrees + 6 * std::sqrt(2.0 * degrees)) << what << " over " << degrees << " degrees";
}

std::map<std::string, long> cells_of(const std::string& text, std::size_t width)
{
    std::map<std::string, long> cells;
    for (std::size_t i = 0; i + width <= text.size(); ++i)
        ++cells[text.substr(i, width)];
    return cells;
}

TEST(StreamLaw, TheLettersAndPairsComeUpAsInTheWalk)
{
    LetterLaw law;
    std::string walk = walk_text();
    std::string drawn = law_text(law);
    expect_same_law(cells_of(walk, 1), cells_of(drawn, 1), "letters");
    expect_same_law(cells_of(walk, 2), cells_of(drawn, 2), "pairs");
}

TEST(StreamLaw, EachFollowingLawIsWholeAndKeepsTheRules)
{
    LetterLaw law;
    constexpr std::string_view symbols = " оеанитслврдмукпыйьягбзчжхшюцщфэъ"_cp1251;
    for (char pred : " ая_ьн"_cp1251) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(pred)));
        double total = 0;
        for (char next : symbols)
            total += law.Chance(pred, next);
        EXPECT_NEAR(total, 1.0, 1e-12);
        for (char never : "фэъ"_cp1251)
            EXPECT_EQ(law.Chance(pred, never), 0.0);
    }
    EXPECT_EQ(law.Chance(' ', ' '), 0.0);
    EXPECT_EQ(law.Chance(' ', "ь"_cp1251[0]), 0.0);
    // A vowel after a vowel is accepted six times in ten: against the same vowel after a
    // character no rule looks at, its chance relative to the space's falls to 0.6.
    char o = "о"_cp1251[0];
    EXPECT_NEAR((law.Chance("а"_cp1251[0], o) / law.Chance("а"_cp1251[0], ' ')) / (law.Chance('_', o) / law.Chance('_', ' ')),
        0.6, 1e-12);
}

} // namespace
