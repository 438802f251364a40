// A line box whose copy, cut and X11 selection carry the characters it holds.
#include "ui/qt/LineWidget.h"

#include "text/Codec.h"
#include "ui/qt/Text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace platform::qt {

LineWidget::LineWidget(QWidget* parent) : QLineEdit(parent)
{
    // Qt puts the selected text in X11's selection itself, from several places (a drag, a
    // double or triple click, Shift and a key), each time announcing it: there it is replaced.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        connect(clipboard, &QClipboard::selectionChanged, this, [this] { carry_in_selection(); });
}

void LineWidget::keyPressEvent(QKeyEvent* event)
{
    if (event == QKeySequence::Copy) {
        copy_held();
        event->accept();
    } else if (event == QKeySequence::Cut) {
        cut_held();
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

// Qt's own menu, in its own words, with its Copy and Cut doing this box's.
void LineWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-copy")) {
            QObject::disconnect(action, &QAction::triggered, this, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { copy_held(); });
        } else if (action->objectName() == QLatin1String("edit-cut")) {
            QObject::disconnect(action, &QAction::triggered, this, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { cut_held(); });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

QString LineWidget::held_selection() const
{
    return to_qstring(carried(to_u16(selectedText()), LineBreaks::none));
}

void LineWidget::copy_held() const
{
    if (hasSelectedText() && echoMode() == Normal)
        QGuiApplication::clipboard()->setText(held_selection());
}

void LineWidget::cut_held()
{
    if (!hasSelectedText() || isReadOnly())
        return;
    copy_held();
    del();
}

// Only the selection this box has just given, as it showed it: another box's, or another
// program's, stays as it is, and the replacement, announced in turn, is left alone.
void LineWidget::carry_in_selection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!hasSelectedText() || echoMode() != Normal || !clipboard->ownsSelection())
        return;
    const QString shown = selectedText();
    const QString held = held_selection();
    if (held != shown && clipboard->text(QClipboard::Selection) == shown)
        clipboard->setText(held, QClipboard::Selection);
}

} // namespace platform::qt
