// A control that sets a field its backend cannot show is refused by the control's, the
// backend's and the field's names: first a field its kind lacks on every backend, then the
// first field the backend's controls lack as the control sets it (program/forms_test.cpp has
// every field on every kind).
#include "ui/LayoutFields.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

platform::LayoutControl control_of(platform::ControlKind kind, const char* name)
{
    platform::LayoutControl control;
    control.kind = kind;
    control.name = name;
    return control;
}

TEST(LayoutRefusal, TheKindsLackComesBeforeTheBackendsAndTheFirstLackingIsNamed)
{
    using platform::ControlKind;
    platform::LayoutControl track_bar_with_text = control_of(ControlKind::track_bar, "TrackBar1");
    track_bar_with_text.text.push_back('x');
    const struct {
        const char* name;
        platform::LayoutControl control;
        std::vector<platform::FieldLack> backend_lacks;
        const char* refusal; // null: built
    } cases[] = {
        {"NothingLacking", control_of(ControlKind::edit, "Edit1"), {{"font", false}}, nullptr},
        {"NoTableOfTheBackends", control_of(ControlKind::memo, "Memo1"), {}, nullptr},
        {"TheKindsLackFirst", track_bar_with_text, {{"font", true}},
            "TrackBar1: the Test backend has no text for this kind of control"},
        {"TheFirstLackingOfTheBackends", control_of(ControlKind::edit, "Edit1"),
            {{"colour", false}, {"font", true}, {"takes_focus", true}},
            "Edit1: the Test backend has no font as the layout sets it"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            platform::refuse_what_the_backend_lacks(test.control, "Test", test.backend_lacks);
            EXPECT_EQ(test.refusal, nullptr) << "not refused";
        } catch (const std::logic_error& error) {
            ASSERT_NE(test.refusal, nullptr) << error.what();
            EXPECT_EQ(std::string(error.what()), test.refusal);
        }
    }
}

} // namespace
