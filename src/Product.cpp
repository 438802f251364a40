/*
 * Fills in one value with the names, icon, fonts, layouts and the hint for running without a
 * display, built anew on each call.
 */
#include "Product.h"

#include "program_layouts.h"

platform::Product tramzel_product()
{
    platform::Product product;
    product.name = "tramzel";
    product.display_name = "Трамзель";
    product.application_id = TRAMZEL_APP_ID;
    product.icon = "tramzel";
    // The windows' font only Windows has; the boxes' characters line up in columns.
    product.fonts = {
        {"MS Sans Serif", platform::FontKind::sans_serif, "Liberation Sans"},
        {"Arial", platform::FontKind::sans_serif, ""},
        {"Courier New", platform::FontKind::fixed_pitch, ""},
    };
    product.without_display = "tramzel-stream --strip shows the strip in a terminal";
    // Each entry holds a layout description alone, without the building function that the Qt
    // backend's list adds.
    product.layouts = {{program_layouts::TForm1()}, {program_layouts::TForm3()}, {program_layouts::TForm4()}};
    return product;
}
