// The letter model's exact law, for the stream tool. The walk of Unit2 makes some thirty draws
// a character; its outcome depends only on the class of the previous character (a space, a
// vowel, a consonant, anything else), so for each class the chance of every next character can
// be computed from the model's constants, and a character drawn from it with one 64-bit draw
// (an alias table: a column, then the column's own symbol or its alias). Same law as the walk,
// other draws: a seed gives another text than the strip's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class LetterLaw {
public:
    LetterLaw();

    // The chance that `next` follows `pred`.
    double Chance(char pred, char next) const;
    // `count` characters into `out`, each following the one before, the first `pred`; gives
    // the last one written (`pred` when none is).
    char Run(char pred, char* out, std::size_t count) const;

    static constexpr int classes = 4;
    static constexpr int columns = 32;

private:
    struct Table {
        std::array<std::uint32_t, columns> keep; // the column's own symbol below this
        std::array<char, columns> own;
        std::array<char, columns> alias;
    };

    std::array<Table, classes> tables_;
    std::array<std::array<double, columns>, classes> chance_;
    std::array<unsigned char, 256> class_of_;
};
