// The controls' fonts, made for a screen's dpi.
#include "platform/win32/Fonts.h"

#include "platform/win32/Text.h"

namespace platform::win32 {

namespace {

int CALLBACK font_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, as one match is enough.
    return 0;
}

bool font_installed(const std::u16string& family)
{
    LOGFONTW wanted{};
    // With this value the name is matched in any character set, so a font without Cyrillic counts
    // as installed too.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, wide(family), LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, font_found, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

} // namespace

HFONT make_font(const Font& font, int dpi, const FontSubstitutes& substitutes)
{
    std::string family = font.family;
    if (!font_installed(from_utf8(family))) {
        // The search goes on after a match, so substitutes chain in list order: A to B, then B to
        // C, gives C; listed the other way round, A ends at B.
        for (const auto& [missing, substitute] : substitutes) {
            if (missing == family)
                family = substitute;
        }
    }
    // A negative height sets the characters' height, not the cell's: 9 points give -12 at 96 dpi
    // and -18 at 144.
    return CreateFontW(-MulDiv(font.point_size, dpi, 72), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
        font.italic, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, wide(from_utf8(family)));
}

} // namespace platform::win32
