// The conversion between the program's Windows-1251 bytes and the UTF-16 that every window
// toolkit speaks: plain, for titles and messages, and as the edit controls show and take text.
// A backend converts through these alone.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

std::u16string to_unicode(std::string_view cp1251);

// Each character that Windows-1251 lacks (a code point, so an emoji is one) becomes "?".
std::string to_cp1251(std::u16string_view unicode);

// What an edit control shows of a text: every byte one character, a control code by its
// picture (cp1251_shown) or, where the control's face lacks it, by its other form (ShownForms).
// A multi-line control breaks its lines where the text has CR LF, as a
// Windows memo does, so that a lone CR or LF, such as one in a code listing, is a character
// like any other. How it shows a line break is the toolkit's: a line box has none; Qt's memo
// breaks at LF, Windows' own edit control at CR LF. A line break the user makes (CR LF, or
// LF alone, whichever the toolkit gives) is CR LF in the text.
enum class LineBreaks { none, lf, crlf };

// The character each byte is shown by in one box: its picture (cp1251_shown), or where the
// box's face has no glyph for that, its other form (cp1251_shown_otherwise).
class ShownForms {
public:
    ShownForms(); // every byte by its picture
    explicit ShownForms(const std::function<bool(char16_t)>& face_has);
    char16_t operator[](unsigned char byte) const { return forms_[byte]; }
    bool operator==(const ShownForms&) const = default;

private:
    std::array<char16_t, 256> forms_;
};

std::u16string to_shown(std::string_view cp1251, LineBreaks breaks, const ShownForms& forms);
// And back, from what the user made of it: the pictures, and the other forms, are the codes
// again, whichever a box shows.
std::string from_shown(std::u16string_view shown, LineBreaks breaks);
// What a copy of shown text carries out of the box, to the clipboard or a drag: the characters
// the box holds (a control code, the soft hyphen), not the forms it shows them by.
std::u16string carried(std::u16string_view shown, LineBreaks breaks);
// A place in `shown` as the same place in to_shown(from_shown(shown)): a character beyond
// 16 bits is two code units there and one "?" here.
std::size_t taken_place(std::u16string_view shown, std::size_t place);

} // namespace platform
