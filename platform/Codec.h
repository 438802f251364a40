// The conversion between the program's Windows-1251 bytes and the UTF-16 that every window
// toolkit speaks: plain, for titles and messages, and as the edit controls show and take text.
// A backend converts through these alone.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string to_unicode(std::string_view cp1251);

// Each character that Windows-1251 lacks (a code point, so an emoji is one) becomes "?".
std::string to_cp1251(std::u16string_view unicode);

// What an edit control shows of a text: every byte one character, a control code by its
// picture (cp1251_shown). A multi-line control breaks its lines where the text has CR LF, as a
// Windows memo does, so that a lone CR or LF, such as one in a code listing, is a character
// like any other. How it shows a line break is the toolkit's: a line box has none; Qt's memo
// breaks at LF, Windows' own edit control at CR LF. A line break the user makes (CR LF, or
// LF alone, whichever the toolkit gives) is CR LF in the text.
enum class LineBreaks { none, lf, crlf };
std::u16string to_shown(std::string_view cp1251, LineBreaks breaks);
// And back, from what the user made of it: the pictures are the codes again.
std::string from_shown(std::u16string_view shown, LineBreaks breaks);
// A place in `shown` as the same place in to_shown(from_shown(shown)): a character beyond
// 16 bits is two code units there and one "?" here.
std::size_t taken_place(std::u16string_view shown, std::size_t place);

} // namespace platform
