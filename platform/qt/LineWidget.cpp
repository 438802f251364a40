/*
 * Routes the copy and cut shortcuts and the context menu's Copy and Cut to copy_held and cut_held,
 * which put the converted selection on the clipboard. Other keys and menu entries keep Qt's
 * behaviour.
 */
#include "platform/qt/LineWidget.h"

#include "platform/Codec.h"
#include "platform/qt/Text.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace platform::qt {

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
            // Drops the action's connections to this box first, or Qt's own copy would run as well
            // and put the shown characters on the clipboard.
            QObject::disconnect(action, &QAction::triggered, this, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { copy_held(); });
        } else if (action->objectName() == QLatin1String("edit-cut")) {
            QObject::disconnect(action, &QAction::triggered, this, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { cut_held(); });
        }
    }
    // popup returns at once, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void LineWidget::copy_held() const
{
    if (hasSelectedText() && echoMode() == Normal)
        QGuiApplication::clipboard()->setText(to_qstring(carried(to_u16(selectedText()), LineBreaks::none)));
}

void LineWidget::cut_held()
{
    if (!hasSelectedText() || isReadOnly())
        return;
    // Copy first: del removes the selection that copy_held reads.
    copy_held();
    del();
}

} // namespace platform::qt
