#include "platform/Codec.h"

#include "platform/Cp1251.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// The bytes that are shown by a picture rather than by their character, by picture.
constexpr auto pictures = [] {
    std::array<std::pair<char16_t, char>, 34> table{};
    std::size_t n = 0;
    for (int byte = 0; byte < 256; ++byte) {
        auto b = static_cast<unsigned char>(byte);
        if (cp1251_shown(b) != cp1251_unicode(b))
            table[n++] = {cp1251_shown(b), static_cast<char>(b)};
    }
    if (n != table.size())
        throw "the table of pictures has the wrong size";
    std::sort(table.begin(), table.end());
    return table;
}();

// `unicode` as bytes; with `shown`, the pictures of codes are the codes again, and with CR LF
// line breaks a line break is CR LF.
std::string convert(QStringView unicode, bool shown, LineBreaks breaks)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(unicode.size()));
    for (qsizetype i = 0; i < unicode.size(); ++i) {
        char16_t unit = unicode[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < unicode.size()
            && QChar::isLowSurrogate(unicode[i + 1].unicode())) {
            ++i;
            bytes += '?';
            continue;
        }
        if (breaks == LineBreaks::crlf && unit == '\n') {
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

QString to_unicode(std::string_view cp1251)
{
    QString unicode(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
    QChar* out = unicode.data();
    for (char c : cp1251)
        *out++ = QChar(cp1251_unicode(static_cast<unsigned char>(c)));
    return unicode;
}

std::string to_cp1251(QStringView unicode)
{
    return convert(unicode, false, LineBreaks::none);
}

QString to_shown(std::string_view cp1251, LineBreaks breaks)
{
    QString shown;
    shown.reserve(static_cast<qsizetype>(cp1251.size()));
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        if (breaks == LineBreaks::crlf && cp1251.substr(i, 2) == "\r\n") {
            shown += QChar('\n');
            ++i;
        } else {
            shown += QChar(cp1251_shown(static_cast<unsigned char>(cp1251[i])));
        }
    }
    return shown;
}

std::string from_shown(QStringView shown, LineBreaks breaks)
{
    return convert(shown, true, breaks);
}

} // namespace platform
