// The characters of one kind, as many at a time as asked for: the stream tool's source. Kind 1
// is drawn by the letter model's exact law, one draw a character; the others as the strip
// draws them.
#pragma once

#include "src/letters/LetterLaw.h"

#include <cstddef>

class StreamSource {
public:
    // `kind` is 0 to 3; throws std::out_of_range for another.
    explicit StreamSource(int kind);

    // `count` characters into `out`, each following the one before, the first the character
    // given last (a space at first, as after an empty strip).
    void Fill(char* out, std::size_t count);

private:
    int kind_;
    LetterLaw law_;
    char previous_ = ' ';
};
