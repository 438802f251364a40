// What a line box that the program rewrites does with the user's place in it: whoever reads,
// selects or types in the moving strip keeps their place. The cursor and the selection move
// left with the characters under them, as far as the new text continues the old one (a text
// longer than the window also loses its end); where it does not (a reset), they start over at
// the left, as after a fresh text.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Where a box's selection starts and where its cursor is (the same place: no selection), in
// characters.
struct EditSelection {
    std::size_t anchor = 0;
    std::size_t cursor = 0;
    bool operator==(const EditSelection&) const = default;
};

// How far `now` has moved left against `before`: the least shift from which `now` continues
// what `before` held, the whole of `before` when it continues none of it.
std::size_t shift_left(std::string_view before, std::string_view now);

// `selection` moved left by `shift` in a text of `length` characters. A selection moved wholly
// off the left end is gone: the cursor stands at the start.
EditSelection moved_left(EditSelection selection, std::size_t shift, std::size_t length);

} // namespace platform
