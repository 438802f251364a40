/*
 * Finds how far a rewritten text slid left and moves a selection along with it.
 */
#include "text/EditView.h"

#include <algorithm>

namespace platform {

std::size_t shift_left(std::string_view before, std::string_view now)
{
    std::size_t shift = 0;
    // From "abcd" to "cdef" the shift is 2, where "cd" begins the new text.
    while (shift < before.size() && !now.starts_with(before.substr(shift, now.size())))
        ++shift;
    return shift;
}

EditSelection moved_left(EditSelection selection, std::size_t shift, std::size_t length)
{
    auto moved = [&](std::size_t place) { return std::min(place > shift ? place - shift : 0, length); };
    return {moved(selection.anchor), moved(selection.cursor)};
}

} // namespace platform
