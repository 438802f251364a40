// The controls' fonts, made for a screen's dpi.
#include "ui/win32/Fonts.h"

#include "ui/win32/Text.h"

namespace platform::win32 {

namespace {

int CALLBACK font_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, as one match is enough; with none, the caller's flag stays false.
    return 0;
}

bool font_installed(const std::string& family)
{
    LOGFONTW wanted{};
    // Matches the family in whatever character sets it has, so a face without Cyrillic counts as
    // installed too.
    wanted.lfCharSet = DEFAULT_CHARSET;
    // Cuts a name to 31 characters and the terminator.
    lstrcpynW(wanted.lfFaceName, wide(from_utf8(family)), LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, font_found, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

} // namespace

HFONT make_font(const Font& font, int dpi, const FontStandIns& stand_ins)
{
    const FontRequest request = font_request(font.family, stand_ins, font_installed);
    // GDI's mapper weighs the pitch and the family only when the face named is missing.
    const BYTE pitch_and_family = request.kind == FontKind::fixed_pitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS;
    // A negative height sets the em height, not the cell's: 10 points give -13 at 96 dpi and -20
    // at 144.
    return CreateFontW(-MulDiv(font.point_size, dpi, 72), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
        font.italic, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        pitch_and_family, wide(from_utf8(request.family)));
}

ShownForms forms_in(HFONT font)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, font);
    ShownForms forms([&](char16_t form) {
        WORD glyph = 0;
        const WCHAR character = form;
        // Without the flag, a missing character would give the face's default glyph and pass for
        // present.
        return GetGlyphIndicesW(dc, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) == 1 && glyph != 0xFFFF;
    });
    // The font is the caller's, so it leaves the DC before the DC is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return forms;
}

} // namespace platform::win32
