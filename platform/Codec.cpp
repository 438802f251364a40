#include "platform/Codec.h"

#include "platform/Cp1251.h"

namespace platform {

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
        // Cyrillic А to я is most of what the program shows, so it skips the table search.
        int byte = unit >= 0x0410 && unit <= 0x044F ? 0xC0 + (unit - 0x0410) : cp1251_byte(unit);
        bytes += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return bytes;
}

} // namespace platform
