// A radio button that Qt does not group: the layer keeps the window's radio buttons one group
// (platform/Controls.h), and Qt's own auto-exclusive buttons would keep a second rule beside it.
// It keeps what the keyboard and the mouse do to Qt's radio buttons: a click on the checked
// one leaves it checked, an arrow key moves the focus to the nearest radio button of the window
// that way and checks it when the one it leaves was checked, and Tab stops at the group's last
// focused one alone.
#pragma once

#include <QRadioButton>

class QAccessibleInterface;

namespace platform::qt {

class RadioWidget : public QRadioButton {
    Q_OBJECT

public:
    explicit RadioWidget(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QList<RadioWidget*> group() const;
    RadioWidget* nearest(int key) const;
};

// What assistive technology is told of `object` when it is a RadioWidget: a radio button (Qt
// tells it of a button that is not auto-exclusive as a check box); nothing otherwise.
QAccessibleInterface* radio_description(QObject* object);

} // namespace platform::qt
