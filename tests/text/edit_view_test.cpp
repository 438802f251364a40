// Where the user's cursor and selection go as the program rewrites a line box.
#include "text/EditView.h"

#include <gtest/gtest.h>

namespace {

// A shift fits when the old text from that place on and the new text agree over the shorter of the
// two, and the least one that fits is expected. For "abcdef" and "bcd", 0 fails at a against b,
// and 1 compares "bcd" with "bcd". Where nothing fits, the shift is the whole old length, 4 for
// the reset.
TEST(EditView, TheShiftIsHowFarTheNewTextContinuesTheOld)
{
    struct Case {
        const char* name;
        const char* before;
        const char* now;
        std::size_t shift;
    };
    const Case cases[] = {
        {"unchanged", "abcd", "abcd", 0},
        {"one_appended", "abc", "abcd", 0},
        {"moved_left_by_one", "abcd", "bcde", 1},
        {"moved_left_by_three", "abcdef", "defghi", 3},
        {"shortened_at_the_end", "abcdef", "bcd", 1},
        {"reset", "abcd", "____", 4},
        {"from_empty", "", "abc", 0},
        {"to_empty", "abc", "", 0},
        {"repeated_letters_take_the_least_shift", "aaaa", "aaab", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::shift_left(c.before, c.now), c.shift);
    }
}

// Both ends go down by the shift, stop at 0 and are cut to the length: {1, 6} by 3 gives {0, 3},
// and {90, 99} in 50 characters gives {50, 50}. The ends are not sorted, so {9, 4} stays backward
// as {6, 1}.
TEST(EditView, TheSelectionMovesWithItsCharactersAndIsGoneWhenTheyAre)
{
    using platform::EditSelection;
    struct Case {
        const char* name;
        EditSelection selection;
        std::size_t shift, length;
        EditSelection moved;
    };
    const Case cases[] = {
        {"cursor_alone", {5, 5}, 2, 100, {3, 3}},
        {"selection_forward", {4, 9}, 3, 100, {1, 6}},
        {"selection_backward_keeps_its_anchor", {9, 4}, 3, 100, {6, 1}},
        {"partly_off_the_left", {1, 6}, 3, 100, {0, 3}},
        {"wholly_off_the_left", {1, 3}, 5, 100, {0, 0}},
        {"past_a_shorter_end", {90, 99}, 0, 50, {50, 50}},
        {"reset_puts_the_cursor_at_the_start", {40, 60}, 100, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::moved_left(c.selection, c.shift, c.length), c.moved);
    }
}

} // namespace
