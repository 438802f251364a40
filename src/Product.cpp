/*
 * Fills a new product record on every call and returns it by value; the window layouts come from
 * program_window_layouts().
 */
#include "Product.h"

#include "forms/Layouts.h"

platform::Product tramzel_product()
{
    platform::Product product;
    product.name = "tramzel";
    product.display_name = "Трамзель";
    product.application_id = TRAMZEL_APP_ID;
    product.icon = "tramzel";
    // The windows' font, which only Windows has.
    product.font_substitutes = {{"MS Sans Serif", "Liberation Sans"}};
    product.without_display = "tramzel-stream --strip shows the strip in a terminal";
    product.layouts = program_window_layouts();
    return product;
}
