// The layout's colours, fonts and keys as Qt's: what both a window and its controls are set with.
#pragma once

#include "ui/FontRequest.h"
#include "ui/Layout.h"

#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <vector>

namespace platform::qt {

QColor qt_colour(const Colour& colour);
// `fonts`: the program's word on the fonts the layout names.
QFont qt_font(const Font& declared, const std::vector<FontStandIn>& fonts);
QKeySequence key_sequence(const Shortcut& shortcut);

} // namespace platform::qt
