// The Qt radio button without Qt's own grouping, and what it tells assistive technology.
#include "ui/qt/RadioWidget.h"

#include <QAccessibleWidget>
#include <QKeyEvent>

namespace platform::qt {

namespace {

class RadioDescription : public QAccessibleWidget {
public:
    explicit RadioDescription(RadioWidget* radio) : QAccessibleWidget(radio, QAccessible::RadioButton), radio_(radio) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && radio_->accessibleName().isEmpty())
            return QString(radio_->text()).remove(u'&');
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = radio_->isChecked();
        return state;
    }

    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        // As a click: the checked one stays checked.
        if (action == toggleAction())
            radio_->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    RadioWidget* radio_;
};

} // namespace

QAccessibleInterface* radio_description(QObject* object)
{
    auto* radio = dynamic_cast<RadioWidget*>(object);
    return radio ? new RadioDescription(radio) : nullptr;
}

RadioWidget::RadioWidget(QWidget* parent) : QRadioButton(parent)
{
    setAutoExclusive(false);
}

void RadioWidget::nextCheckState()
{
    if (!isChecked())
        setChecked(true);
}

QList<RadioWidget*> RadioWidget::group() const
{
    return parentWidget() ? parentWidget()->findChildren<RadioWidget*>(Qt::FindDirectChildrenOnly) : QList<RadioWidget*>{};
}

// The radio button the arrow `key` reaches, as Qt chooses among the auto-exclusive buttons of a
// window: of those that way, one in line with this one first, the nearest along the key's way
// and then across it; otherwise the nearest of all. None past the group's end.
RadioWidget* RadioWidget::nearest(int key) const
{
    const QRect from = rect().translated(mapToGlobal(QPoint(0, 0)));
    const QPoint goal = from.center();
    RadioWidget* candidate = nullptr;
    qint64 best = 0;
    for (RadioWidget* radio : group()) {
        if (radio == this || !radio->isEnabled() || radio->isHidden())
            continue;
        const QRect to = radio->rect().translated(radio->mapToGlobal(QPoint(0, 0)));
        const QPoint p = to.center();
        const bool vertical = key == Qt::Key_Up || key == Qt::Key_Down;
        const qint64 along = vertical ? qAbs(p.y() - goal.y()) : qAbs(p.x() - goal.x());
        const qint64 across = vertical ? qAbs(p.x() - goal.x()) : qAbs(p.y() - goal.y());
        const bool in_line = vertical ? to.x() < from.right() && from.x() < to.right()
                                      : to.y() < from.bottom() && from.y() < to.bottom();
        const qint64 score = in_line ? (along << 16) + across : (qint64(1) << 30) + along * along + across * across;
        const bool that_way = (key == Qt::Key_Up && p.y() < goal.y()) || (key == Qt::Key_Down && p.y() > goal.y())
            || (key == Qt::Key_Left && p.x() < goal.x()) || (key == Qt::Key_Right && p.x() > goal.x());
        if (that_way && (!candidate || score <= best)) {
            candidate = radio;
            best = score;
        }
    }
    return candidate;
}

void RadioWidget::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Left && key != Qt::Key_Right) {
        QRadioButton::keyPressEvent(event);
        return;
    }
    RadioWidget* next = nearest(key);
    if (!next) {
        event->ignore();
        return;
    }
    // A click, as the user's own on it: the layer hears of the check as of any.
    if (isChecked())
        next->click();
    next->setFocus(key == Qt::Key_Up || key == Qt::Key_Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void RadioWidget::focusInEvent(QFocusEvent* event)
{
    for (RadioWidget* radio : group()) {
        const int policy = radio->focusPolicy();
        radio->setFocusPolicy(Qt::FocusPolicy(radio == this ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
    QRadioButton::focusInEvent(event);
}

} // namespace platform::qt
