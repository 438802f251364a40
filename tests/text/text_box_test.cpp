// The bare text box the tick needs.
#include "text/TextBox.h"
#include "support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Counts the calls of the box's change hook, so a test can tell a write that changed the text from
// one that did not.
class CountingBox : public TTextBox {
public:
    int changes = 0;

private:
    void TextChanged() override { ++changes; }
};

TEST(TextBox, KeepsTextUpToTheFirstCodeZeroAndEveryOtherByte)
{
    struct Case {
        const char* name;
        std::string written;
        std::string read;
    };
    // The strings with a zero inside are given their length, as a bare literal would end at that
    // zero and the box would never see the rest.
    const Case cases[] = {
        {"every_other_byte", test::every_byte_but_zero(), test::every_byte_but_zero()},
        {"zero_in_the_middle", std::string("ab\0cd", 5), "ab"},
        {"zero_first", std::string("\0abc", 4), ""},
        {"zero_last", std::string("abc\0", 4), "abc"},
        {"long", std::string(1 << 20, 'x'), std::string(1 << 20, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTextBox box;
        box.Text = c.written;
        EXPECT_EQ(std::string(box.Text), c.read);
    }
}

TEST(TextBox, WritingTheSameTextChangesNothing)
{
    CountingBox box;
    box.Text = "abc";
    box.Text = "abc";
    // Cut at its zero this is "abc" again, so the count stays at 1: what is compared is the text
    // as kept, not as written.
    box.Text = std::string("abc\0def", 7);
    EXPECT_EQ(box.changes, 1);
    box.Text = "abd";
    EXPECT_EQ(box.changes, 2);
}

} // namespace
