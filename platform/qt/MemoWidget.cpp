#include "platform/qt/MemoWidget.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>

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
    data->setText(with_line_feeds(textCursor().selectedText()));
    return data;
}
