// The stream's rules, the same for the window's strip (Unit1, Unit2) and the stream tool: how
// long the strip is, how fast it moves, and which character each kind appends.
#pragma once

#include "Kinds.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace stream_rules {

// The strip keeps the last this many characters.
inline constexpr std::size_t strip_width = 100;

// Days between two characters at start-up (1E-6 day is 86.4 ms), before the slider is touched.
inline constexpr double starting_period = 1E-6;

// Days between two characters with the slider at `position`.
inline double period_at(int position)
{
    return std::pow(0.9, position);
}

// The kinds: 0 digits, 1 Russian-like letters, 2 letters and digits, 3 any byte. Throws
// std::out_of_range for a number that is no kind.
inline void check_kind(int kind)
{
    if (kind < 0 || kind > 3)
        throw std::out_of_range("there is no kind " + std::to_string(kind));
}

// The character of `kind` that follows `previous`. Kind 1 is drawn by `letter(previous)` and
// kind 2 by `letter_or_digit()`: the strip's generator draws them as the design says, the stream
// tool by the same laws in fewer draws.
template <class Letter, class LetterOrDigit>
inline char kind_char(int kind, char previous, Letter&& letter, LetterOrDigit&& letter_or_digit)
{
    switch (kind) {
    case 0:
        return random_digit();
    case 1:
        return letter(previous);
    case 2:
        return letter_or_digit();
    case 3:
        return random_byte();
    default:
        check_kind(kind);
        return previous;
    }
}

} // namespace stream_rules
