/*
 * Looks a layout's font up by exact family name in the program's own list, then settles from the
 * entry found which family and kind of face a backend asks for.
 */
#include "ui/FontRequest.h"

#include <algorithm>

namespace platform {

namespace {

const FontStandIn* stand_in(const std::string& family, const std::vector<FontStandIn>& fonts)
{
    auto known = std::find_if(fonts.begin(), fonts.end(), [&](const FontStandIn& font) { return font.family == family; });
    return known == fonts.end() ? nullptr : &*known;
}

} // namespace

FontKind font_kind(const std::string& family, const std::vector<FontStandIn>& fonts)
{
    const FontStandIn* known = stand_in(family, fonts);
    return known ? known->kind : FontKind::sans_serif;
}

FontRequest font_request(const std::string& family, const std::vector<FontStandIn>& fonts,
    const std::function<bool(const std::string&)>& installed)
{
    const FontStandIn* known = stand_in(family, fonts);
    // `installed` is asked only about a listed font that has a substitute; a listed font without
    // one keeps its name, and its kind goes along.
    if (known && !known->substitute.empty() && !installed(family))
        return {known->substitute, known->kind};
    return {family, known ? known->kind : FontKind::sans_serif};
}

} // namespace platform
