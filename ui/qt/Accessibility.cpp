#include "ui/qt/Accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

namespace platform::qt {

namespace {

QString application_name;

// Qt would call the application by its name, which is the application ID here: the desktop
// matches windows by it.
class NamedApplication : public QAccessibleApplication {
public:
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? application_name : QAccessibleApplication::text(kind);
    }
};

// A window is a plain widget, which Qt would report as a filler. Its description is asked for
// while the window is being made, before it is a FormWindow; no other window of the program
// is a plain widget.
QAccessibleInterface* described(const QString&, QObject* object)
{
    if (!object)
        return nullptr;
    if (object == QCoreApplication::instance())
        return new NamedApplication;
    if (object->isWidgetType() && object->metaObject() == &QWidget::staticMetaObject
        && static_cast<QWidget*>(object)->isWindow())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

const QObject* quiet_box = nullptr;
QAccessible::UpdateHandler outer_handler = nullptr;

void all_but_caret_moves(QAccessibleEvent* event)
{
    if (event->object() == quiet_box
        && (event->type() == QAccessible::TextCaretMoved || event->type() == QAccessible::TextSelectionChanged))
        return;
    // With no handler of ours installed, Qt hands the event to the accessibility bridge.
    QAccessible::installUpdateHandler(outer_handler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(all_but_caret_moves);
}

} // namespace

void describe_for_assistive_technology(const QString& name)
{
    application_name = name;
    QAccessible::removeFactory(described);
    QAccessible::installFactory(described);
}

QuietCaret::QuietCaret(const QObject* box)
{
    quiet_box = box;
    outer_handler = QAccessible::installUpdateHandler(all_but_caret_moves);
}

QuietCaret::~QuietCaret()
{
    QAccessible::installUpdateHandler(outer_handler);
    quiet_box = nullptr;
}

} // namespace platform::qt
