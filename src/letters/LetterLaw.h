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
    // One column of the alias table of one class. The classes of both symbols are kept beside
    // them, so the next character's table is known without looking its class up: that lookup
    // would lengthen the chain from one character to the next, which is what limits the speed.
    struct Column {
        std::uint32_t keep; // the column's own symbol below this, its alias from here
        char own;
        char alias;
        std::uint8_t own_table; // class times columns: where the next character's table starts
        std::uint8_t alias_table;
    };

    std::array<Column, classes * columns> columns_;
    std::array<std::array<double, columns>, classes> chance_;
    std::array<unsigned char, 256> class_of_;
};
