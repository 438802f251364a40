// What assistive technology is told of the program.
#include "ui/qt/Accessibility.h"

#include "ui/qt/RadioWidget.h"
#include "ui/qt/State.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

namespace platform::qt {

namespace {

// Qt would call the application by its name, which is the application ID here: the desktop
// matches windows by it.
class NamedApplication : public QAccessibleApplication {
public:
    QString text(QAccessible::Text kind) const override
    {
        const State* held = qt::state();
        return kind == QAccessible::Name && held ? held->application_name : QAccessibleApplication::text(kind);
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
    return radio_description(object);
}

// Installed while a QuietCaret lives (and the state does).
void all_but_caret_moves(QAccessibleEvent* event)
{
    const State& held = *state();
    if (event->object() == held.quiet_box
        && (event->type() == QAccessible::TextCaretMoved || event->type() == QAccessible::TextSelectionChanged))
        return;
    // With no handler of ours installed, Qt hands the event to the accessibility bridge.
    QAccessible::installUpdateHandler(held.outer_handler);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(all_but_caret_moves);
}

} // namespace

void describe_for_assistive_technology(State& state, const QString& name)
{
    state.application_name = name;
    QAccessible::removeFactory(described);
    QAccessible::installFactory(described);
}

QuietCaret::QuietCaret(const QObject* box) : state_(state())
{
    state_->quiet_box = box;
    state_->outer_handler = QAccessible::installUpdateHandler(all_but_caret_moves);
}

QuietCaret::~QuietCaret()
{
    QAccessible::installUpdateHandler(state_->outer_handler);
    state_->quiet_box = nullptr;
}

} // namespace platform::qt
