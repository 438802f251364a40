// The layout's colours, fonts and keys as Qt's.
#include "ui/qt/LayoutValues.h"

namespace platform::qt {

QColor qt_colour(const Colour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// Qt asks fontconfig for the family, and where that lacks it, for a face of the hinted kind
// (its substitutes it tries first: QtApplication).
QFont qt_font(const Font& declared, const std::vector<FontStandIn>& fonts)
{
    QFont font;
    font.setFamilies({QString::fromStdString(declared.family)});
    if (font_kind(declared.family, fonts) == FontKind::fixed_pitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else {
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSize(declared.point_size);
    if (declared.bold)
        font.setBold(true);
    if (declared.italic)
        font.setItalic(true);
    return font;
}

QKeySequence key_sequence(const Shortcut& shortcut)
{
    return QKeySequence(QString::fromStdString(shortcut_text(shortcut)), QKeySequence::PortableText);
}

} // namespace platform::qt
