// A click posted to a widget rather than delivered at once: the event processing of whatever
// runs next (a tick, typically) handles it, as it handles a person's click.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace test {

inline void post_click(QWidget* widget, QPointF at = QPointF(5, 5))
{
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, widget->mapToGlobal(at),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace test
