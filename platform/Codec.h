// The conversion between the program's Windows-1251 bytes and Qt's Unicode, used by every
// widget that shows or takes text. Nothing else in the program converts text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString to_unicode(std::string_view cp1251);

// Each character that Windows-1251 lacks (a code point, so an emoji is one) becomes "?".
std::string to_cp1251(QStringView unicode);

} // namespace platform
