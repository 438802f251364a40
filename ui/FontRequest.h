// What a backend asks the system for when a layout names a font: the font itself where the
// system has it; where it lacks it, the substitute the program names, or else the same name with
// the face's kind, so that the system's mapper picks a face of that kind (a fixed-pitch one for a
// strip of characters that must line up) rather than whatever its default is.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class FontKind { sans_serif, fixed_pitch };

// A font the layouts name, the kind of face it is, and the font to use where the system lacks
// it (none: the system's mapper picks one of the kind).
struct FontStandIn {
    std::string family;
    FontKind kind = FontKind::sans_serif;
    std::string substitute;
};

struct FontRequest {
    std::string family;
    FontKind kind = FontKind::sans_serif;
    bool operator==(const FontRequest&) const = default;
};

// The kind of face `family` is; a font the program says nothing of is a sans-serif one.
FontKind font_kind(const std::string& family, const std::vector<FontStandIn>& fonts);

// The request for `family`, which `installed` tells whether the system has. A font the program
// says nothing of is asked for as it is.
FontRequest font_request(const std::string& family, const std::vector<FontStandIn>& fonts,
    const std::function<bool(const std::string&)>& installed);

} // namespace platform
