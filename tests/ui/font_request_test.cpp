// What a backend asks the system for, for a font a layout names.
#include "ui/FontRequest.h"

#include <gtest/gtest.h>

namespace {

using platform::FontKind;
using platform::FontRequest;

TEST(FontRequest, ASubstituteStandsInOnlyWhereTheFontIsMissingAndAMissingFontIsAskedForByItsKind)
{
    // A family's name, its kind and the family that stands in for it.
    const std::vector<platform::FontStandIn> fonts = {
        {"MS Sans Serif", FontKind::sans_serif, "Liberation Sans"},
        {"Courier New", FontKind::fixed_pitch, ""},
    };
    struct Case {
        const char* name;
        std::string family;
        bool installed;
        FontRequest request;
    };
    // The kind goes along with whichever name is asked for, so a missing Courier New is still
    // requested as fixed_pitch. Tahoma is not in the table: it keeps its own name and gets
    // sans_serif.
    const Case cases[] = {
        {"present_with_a_substitute", "MS Sans Serif", true, {"MS Sans Serif", FontKind::sans_serif}},
        {"missing_with_a_substitute", "MS Sans Serif", false, {"Liberation Sans", FontKind::sans_serif}},
        {"present_fixed_pitch", "Courier New", true, {"Courier New", FontKind::fixed_pitch}},
        {"missing_fixed_pitch", "Courier New", false, {"Courier New", FontKind::fixed_pitch}},
        {"unknown_to_the_program", "Tahoma", false, {"Tahoma", FontKind::sans_serif}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback plays the system's font list. It must be asked about the layout's own
        // family, not the substitute: Liberation Sans is requested without a check that it is
        // there.
        EXPECT_EQ(platform::font_request(c.family, fonts, [&](const std::string& family) {
            EXPECT_EQ(family, c.family) << "asked whether another font is installed";
            return c.installed;
        }), c.request);
    }
}

} // namespace
