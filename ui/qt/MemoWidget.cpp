// A box of several lines that carries the characters it holds, not the forms it shows them by.
#include "ui/qt/MemoWidget.h"

#include "text/Codec.h"
#include "ui/qt/Text.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

namespace platform::qt {

namespace {

// Qt's raw text ends a line with a paragraph or line separator.
QString with_line_feeds(QString text)
{
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = u'\n';
    }
    return text;
}

} // namespace

QString MemoWidget::shownText() const
{
    return with_line_feeds(document()->toRawText());
}

QMimeData* MemoWidget::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(to_qstring(carried(to_u16(with_line_feeds(textCursor().selectedText())), LineBreaks::lf)));
    return data;
}

// What is pasted or dropped breaks its lines at CR LF or LF, and holds any other CR as a code:
// Qt's own insertion would break a line at that CR as well.
void MemoWidget::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    const std::string held = from_shown(to_u16(source->text()), LineBreaks::crlf);
    insertPlainText(to_qstring(to_shown(held, LineBreaks::lf, forms_)));
}

} // namespace platform::qt
