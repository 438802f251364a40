// Qt's strings and the layer's UTF-16, which are the same code units.
#pragma once

#include <QString>
#include <string_view>

namespace platform::qt {

inline QString to_qstring(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string_view to_u16(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

} // namespace platform::qt
