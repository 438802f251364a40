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

// `count` characters of `kind` into `out`, each following the one before, the first following
// `previous`; gives the last one (`previous` when none is written). Kind 1 is drawn by
// `letters(previous, out, count)`, which gives its last, and kind 2 by `letter_or_digit()`:
// the strip's generator draws them as the design says, the stream tool by the same laws in
// fewer draws. A run of one kind is one loop, so a long run does not choose its kind again for
// each character; and `out` is said not to alias the random source's state, which each store
// would otherwise make the loop read again.
template <class Letters, class LetterOrDigit>
inline char fill_kind(int kind, char previous, char* __restrict out, std::size_t count, Letters&& letters,
    LetterOrDigit&& letter_or_digit)
{
    switch (kind) {
    case 0:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = random_digit();
        break;
    case 1:
        return letters(previous, out, count);
    case 2:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = letter_or_digit();
        break;
    case 3:
        for (std::size_t i = 0; i < count; ++i)
            out[i] = random_byte();
        break;
    default:
        check_kind(kind);
    }
    return count > 0 ? out[count - 1] : previous;
}

// The character of `kind` that follows `previous`, kind 1's drawn by `letter(previous)`.
template <class Letter, class LetterOrDigit>
inline char kind_char(int kind, char previous, Letter&& letter, LetterOrDigit&& letter_or_digit)
{
    char next = previous;
    auto one_letter = [&](char before, char* out, std::size_t) { return *out = letter(before); };
    return fill_kind(kind, previous, &next, 1, one_letter, letter_or_digit);
}

} // namespace stream_rules
