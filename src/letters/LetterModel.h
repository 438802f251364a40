// The letter model's constants: the symbols with their weights, the three sets the follow rules
// ask, and the rules' chances. The strip's walk (Unit2) and the stream tool's exact law
// (LetterLaw) are both made from these, so a change here changes both.
#pragma once

#include "text/Cp1251.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace letter_model {

// Most frequent first.
inline constexpr std::string_view symbols = " оеанитслврдмукпыйьягбзчжхшюцщфэъ"_cp1251;
// Occurrences per thousand characters of Russian text; laid out for 40, of which 33 are used.
inline constexpr double chast[40] = {
    177.848566527811,  80.1808825822547, 71.2035820097569, 60.8941658684368,
    59.6333340758726,  50.7273172796328, 47.4438083357465, 42.2891002650865,
    40.4134459022966,  37.8784166091198, 37.5531843799425, 29.7342451716379,
    28.0858078456706,  24.9849635784455, 24.3077677039941, 21.3717671693657,
    19.8748078679468,  18.2709229021407, 17.6961974560602, 16.4665523156089,
    15.6289679445768,  14.4483304003029, 14.3993228041255, 11.075716736094,
    9.48074224232028,  8.78127018778819, 6.89225011694994, 6.02347909380499,
    3.08747855917667,  1.71526586620926, 0.819763426967543, 0.788576774854647,
    0.0,
};
static_assert(symbols.size() == 33);

// A walk draws 1 to 1000 for each symbol in turn; an integer draw is at most a weight exactly
// when it is at most the weight's whole part, so that is what the draws are compared with.
inline constexpr int draw_range = 1000;
inline constexpr auto threshold = [] {
    std::array<int, symbols.size()> whole{};
    for (std::size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<int>(chast[i]);
    return whole;
}();

// A set of bytes, made from its text when compiling: plain byte membership, and code 0 is in no
// set. The rules ask up to four of these for every character, so they are tables.
class CharSet {
public:
    constexpr explicit CharSet(std::string_view text)
    {
        for (char c : text)
            member_[static_cast<unsigned char>(c)] = true;
    }
    constexpr bool contains(char c) const { return member_[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> member_{};
};

inline constexpr CharSet vowels("аяуюэеыио"_cp1251);
inline constexpr CharSet consonants("нтслврдмкпйьгбзчжхшцщфъ"_cp1251);
inline constexpr CharSet signs("ьъ"_cp1251);

// A vowel after a vowel, and a consonant after a consonant, is refused when a draw of
// 0 to `rule_range` - 1 comes out above these.
inline constexpr int rule_range = 10;
inline constexpr int vowel_after_vowel_refused_above = 5;
inline constexpr int consonant_after_consonant_refused_above = 8;

} // namespace letter_model
