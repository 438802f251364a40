#include "LetterLaw.h"

#include "LetterModel.h"
#include "runtime/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace letter_model;

enum PredClass { after_space, after_vowel, after_consonant, after_other };

// A character of each class, for asking the rules: a space, а, н, and the underscore.
constexpr char representative[LetterLaw::classes] = {' ', "а"_cp1251[0], "н"_cp1251[0], '_'};

int class_of(char c)
{
    return c == ' ' ? after_space : vowels.contains(c) ? after_vowel : consonants.contains(c) ? after_consonant : after_other;
}

// The chance that the follow rules let `rt` follow `pred`, in the walk's order of the rules.
long double accepted(char rt, char pred)
{
    if (rt == ' ' && pred == ' ')
        return 0;
    long double chance = 1;
    if (vowels.contains(rt) && vowels.contains(pred))
        chance *= (vowel_after_vowel_refused_above + 1) / static_cast<long double>(rule_range);
    if (consonants.contains(rt) && consonants.contains(pred))
        chance *= (consonant_after_consonant_refused_above + 1) / static_cast<long double>(rule_range);
    if (signs.contains(rt) && pred == ' ')
        return 0;
    return chance;
}

// The chance that one walk chooses each symbol: its own draw succeeds after every earlier
// symbol's failed.
std::array<long double, LetterLaw::columns> walk_chances()
{
    std::array<long double, LetterLaw::columns> chances{};
    long double none_yet = 1;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        long double own = threshold[i] / static_cast<long double>(draw_range);
        if (i < chances.size())
            chances[i] = none_yet * own;
        none_yet *= 1 - own;
    }
    static_assert(threshold[symbols.size() - 1] == 0, "the last symbol, left out of the columns, never comes up");
    return chances;
}

} // namespace

LetterLaw::LetterLaw()
{
    for (int c = 0; c < 256; ++c)
        class_of_[c] = static_cast<unsigned char>(class_of(static_cast<char>(c)));
    const auto walk = walk_chances();
    for (int k = 0; k < classes; ++k) {
        // A walk that chose nothing or a refused symbol starts over, so the law is the walk's
        // chances of the accepted symbols, scaled to add up to one.
        std::array<long double, columns> law{};
        long double total = 0;
        for (int i = 0; i < columns; ++i)
            total += law[i] = walk[i] * accepted(symbols[i], representative[k]);
        for (int i = 0; i < columns; ++i)
            chance_[k][i] = static_cast<double>(law[i] /= total);

        // Vose's alias method: every column holds 1/columns of chance, its own symbol's and
        // the rest of one larger symbol's.
        Column* table = &columns_[k * columns];
        std::array<long double, columns> share{};
        std::vector<int> small, large;
        for (int i = 0; i < columns; ++i) {
            share[i] = law[i] * columns;
            table[i].own = table[i].alias = symbols[i];
            table[i].keep = UINT32_MAX; // full, until it lends
            (share[i] < 1 ? small : large).push_back(i);
        }
        while (!small.empty() && !large.empty()) {
            int lacking = small.back(), giving = large.back();
            small.pop_back();
            table[lacking].keep = static_cast<std::uint32_t>(
                std::min<long long>(std::llround(share[lacking] * 4294967296.0L), UINT32_MAX));
            table[lacking].alias = symbols[giving];
            share[giving] -= 1 - share[lacking];
            if (share[giving] < 1) {
                large.pop_back();
                small.push_back(giving);
            }
        }
        // What is left is full to rounding, and keeps its own symbol whatever the draw.
    }
    for (Column& column : columns_) {
        column.own_table = static_cast<std::uint8_t>(class_of(column.own) * columns);
        column.alias_table = static_cast<std::uint8_t>(class_of(column.alias) * columns);
    }
}

double LetterLaw::Chance(char pred, char next) const
{
    auto at = letter_model::symbols.find(next);
    return at < columns ? chance_[class_of_[static_cast<unsigned char>(pred)]][at] : 0.0;
}

char LetterLaw::Run(char pred, char* __restrict out, std::size_t count) const
{
    unsigned table = class_of_[static_cast<unsigned char>(pred)] * columns;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t draw = random_bits();
        const Column& column = columns_[table + static_cast<unsigned>(draw >> 59)];
        bool own = static_cast<std::uint32_t>(draw) < column.keep;
        out[i] = own ? column.own : column.alias;
        table = own ? column.own_table : column.alias_table;
    }
    return count > 0 ? out[count - 1] : pred;
}
