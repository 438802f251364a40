#include "text/Codec.h"

#include "text/Cp1251.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// The bytes that are shown by a picture or another form rather than by their character, by
// that picture or form.
constexpr auto pictures = [] {
    std::array<std::pair<char16_t, char>, 69> table{};
    std::size_t n = 0;
    for (int byte = 0; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        if (cp1251_shown(b) != cp1251_unicode(b))
            table[n++] = {cp1251_shown(b), static_cast<char>(b)};
        if (cp1251_shown_otherwise(b) != cp1251_shown(b))
            table[n++] = {cp1251_shown_otherwise(b), static_cast<char>(b)};
    }
    if (n != table.size())
        throw "the table of pictures has the wrong size";
    for (const auto& [form, byte] : table) {
        if (cp1251_byte(form) >= 0)
            throw "a shown form is a character of its own";
    }
    std::sort(table.begin(), table.end());
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i - 1].first == table[i].first)
            throw "two bytes share a shown form";
    }
    return table;
}();

constexpr bool high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// `unicode` as bytes; with `shown`, the pictures of codes are the codes again, and with line
// breaks a line break is CR LF.
std::string convert(std::u16string_view unicode, bool shown, LineBreaks breaks)
{
    std::string bytes;
    bytes.reserve(unicode.size());
    for (std::size_t i = 0; i < unicode.size(); ++i) {
        char16_t unit = unicode[i];
        if (high_surrogate(unit) && i + 1 < unicode.size() && low_surrogate(unicode[i + 1])) {
            ++i;
            bytes += '?';
            continue;
        }
        // A toolkit that breaks at CR LF shows a line break as the pair; a lone LF (pasted, or
        // Qt's own) is one too.
        const bool pair = breaks == LineBreaks::crlf && unit == '\r' && i + 1 < unicode.size() && unicode[i + 1] == '\n';
        if (breaks != LineBreaks::none && (unit == '\n' || pair)) {
            i += pair;
            bytes += "\r\n";
            continue;
        }
        if (shown) {
            auto picture = std::lower_bound(pictures.begin(), pictures.end(), std::pair(unit, '\0'),
                [](const auto& a, const auto& b) { return a.first < b.first; });
            if (picture != pictures.end() && picture->first == unit) {
                bytes += picture->second;
                continue;
            }
        }
        // Cyrillic А to я is most of what the program shows, so it skips the table search.
        int byte = unit >= 0x0410 && unit <= 0x044F ? 0xC0 + (unit - 0x0410) : cp1251_byte(unit);
        bytes += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return bytes;
}

} // namespace

std::u16string to_unicode(std::string_view cp1251)
{
    std::u16string unicode(cp1251.size(), u'\0');
    for (std::size_t i = 0; i < cp1251.size(); ++i)
        unicode[i] = cp1251_unicode(static_cast<unsigned char>(cp1251[i]));
    return unicode;
}

std::string to_cp1251(std::u16string_view unicode)
{
    return convert(unicode, false, LineBreaks::none);
}

ShownForms::ShownForms() : ShownForms([](char16_t) { return true; }) {}

ShownForms::ShownForms(const std::function<bool(char16_t)>& face_has)
{
    for (int byte = 0; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        // A byte with one form alone is a character every face has, or none stands in for.
        const bool one_form = cp1251_shown_otherwise(b) == cp1251_shown(b);
        forms_[b] = one_form || face_has(cp1251_shown(b)) ? cp1251_shown(b) : cp1251_shown_otherwise(b);
    }
}

std::u16string to_shown(std::string_view cp1251, LineBreaks breaks, const ShownForms& forms)
{
    std::u16string shown;
    shown.reserve(cp1251.size());
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        if (breaks != LineBreaks::none && cp1251.substr(i, 2) == "\r\n") {
            shown += breaks == LineBreaks::crlf ? u"\r\n" : u"\n";
            ++i;
        } else {
            shown += forms[static_cast<unsigned char>(cp1251[i])];
        }
    }
    return shown;
}

std::string from_shown(std::u16string_view shown, LineBreaks breaks)
{
    return convert(shown, true, breaks);
}

std::u16string carried(std::u16string_view shown, LineBreaks breaks)
{
    return to_unicode(from_shown(shown, breaks));
}

std::size_t taken_place(std::u16string_view shown, std::size_t place)
{
    std::size_t taken = 0;
    for (std::size_t i = 0; i < std::min(place, shown.size()); ++i, ++taken) {
        if (high_surrogate(shown[i]) && i + 1 < place && i + 1 < shown.size() && low_surrogate(shown[i + 1]))
            ++i;
    }
    return taken;
}

} // namespace platform
