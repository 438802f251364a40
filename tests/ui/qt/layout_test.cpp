// What the backend makes of a layout: every property the window descriptions carry, applied
// once, on the layer's own test layout (forms_test.cpp has the fields a kind of control cannot
// show refused by name). (The converter's own tests check that the description holds what the
// .ui file declares.)
#include "platform/Application.h"
#include "text/Codec.h"
#include "ui/qt/QtForm.h"
#include "ui/qt/Text.h"
#include "qt_widgets.h"
#include "test_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using platform::qt::widget_of;

namespace {

// A QColor made of three components is opaque, so comparing with it also demands full alpha.
QColor qt_colour(const platform::Colour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// pointSize() is -1 for a font sized in pixels, so this also fails if the backend sets the size in
// pixels.
void expect_font(const QFont& font, const platform::Font& declared)
{
    EXPECT_EQ(font.family().toStdString(), declared.family);
    EXPECT_EQ(font.pointSize(), declared.point_size);
    EXPECT_EQ(font.bold(), declared.bold);
    EXPECT_EQ(font.italic(), declared.italic);
}

Qt::ScrollBarPolicy qt_policy(platform::ScrollBar bar)
{
    switch (bar) {
    case platform::ScrollBar::always_off: return Qt::ScrollBarAlwaysOff;
    case platform::ScrollBar::always_on: return Qt::ScrollBarAlwaysOn;
    default: return Qt::ScrollBarAsNeeded;
    }
}

// The last branch casts without a check, so a widget that is neither a line edit, a memo nor a
// button must not be passed in; the caller leaves out the track bar for this reason.
std::string shown_text(QWidget* widget)
{
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        text = line->text();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        text = memo->toPlainText();
    else
        text = static_cast<QAbstractButton*>(widget)->text();
    return text.toStdString();
}

// The widget class the backend makes for each kind of control.
const char* widget_class(platform::ControlKind kind)
{
    // The names are as Qt's meta-object gives them, with their namespace. The switch has no
    // default, so a compiler can warn when a new kind is not handled here.
    switch (kind) {
    case platform::ControlKind::edit: return "QLineEdit";
    case platform::ControlKind::memo: return "platform::qt::MemoWidget";
    case platform::ControlKind::track_bar: return "platform::qt::TrackBarWidget";
    case platform::ControlKind::button: return "QPushButton";
    case platform::ControlKind::speed_button: return "QToolButton";
    case platform::ControlKind::check_box: return "QCheckBox";
    case platform::ControlKind::radio_button: return "platform::qt::RadioWidget";
    }
    // Reached for a value outside the cases; no widget class has this name, so the comparison
    // fails.
    return "";
}

// Each test gets a form of its own, built from the layout registered under "TTestForm", and
// compares the widgets with that same description. A change to the test layout therefore needs no
// change here, except where a test states a number or a flag itself.
class Layout : public testing::Test {
protected:
    TTestForm form;
    const platform::LayoutDescription& declared = Application->Layout("TTestForm").description;
};

TEST_F(Layout, TheWindowIsAsDeclared)
{
    QWidget* window = widget_of(&form);
    EXPECT_EQ(window->windowTitle().toStdString(), declared.caption);
    // size() leaves out the window's frame, so the declared width and height are those of the
    // inside.
    EXPECT_EQ(window->size(), QSize(declared.geometry.width, declared.geometry.height));
    // Ends the test here if no position is declared, as it is dereferenced below.
    ASSERT_TRUE(declared.single_border && declared.position);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "a single border is not resizable";
    EXPECT_EQ(window->pos(), QPoint(declared.position->x, declared.position->y));
    ASSERT_TRUE(declared.colour);
    EXPECT_EQ(window->palette().color(QPalette::Window), qt_colour(*declared.colour));
    expect_font(window->font(), declared.font);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(static_cast<bool>(flags & Qt::WindowCloseButtonHint), declared.system_menu);
    EXPECT_EQ(static_cast<bool>(flags & Qt::WindowMinimizeButtonHint), declared.minimize_button);
    EXPECT_EQ(static_cast<bool>(flags & Qt::WindowMaximizeButtonHint), declared.maximize_button);
    // The test layout asks for each of these to differ from the default, so each is seen applied.
    EXPECT_TRUE(declared.minimize_button && !declared.maximize_button);
}

TEST_F(Layout, EveryControlIsAsDeclared)
{
    // Without the count, an empty list would pass the loop with nothing checked. A control added
    // to the test layout has to be counted here.
    ASSERT_EQ(declared.controls.size(), 8u);
    for (const platform::LayoutControl& control : declared.controls) {
        SCOPED_TRACE(control.name);
        // The object name is the one link between a widget and its description, so the backend
        // must set it to the control's name.
        auto* widget = widget_of(&form)->findChild<QWidget*>(QString::fromStdString(control.name));
        ASSERT_NE(widget, nullptr);
        // className() names the widget's own class, not a base: a plain QPlainTextEdit in place of
        // the MemoWidget would fail.
        EXPECT_STREQ(widget->metaObject()->className(), widget_class(control.kind));
        const auto& place = control.geometry;
        EXPECT_EQ(widget->geometry(), QRect(place.x, place.y, place.width, place.height));
        // A control that declares no font has to show the window's.
        expect_font(widget->font(), control.font ? *control.font : declared.font);
        // The colours are optional; where none is declared, the palette is left unchecked.
        if (control.colour) {
            EXPECT_EQ(widget->palette().color(QPalette::Base), qt_colour(*control.colour));
        }
        if (control.font_colour) {
            EXPECT_EQ(widget->palette().color(QPalette::Text), qt_colour(*control.font_colour));
        }
        // isHidden() tells the widget's own state. isVisible() would be false for all of them
        // here, as the test does not show the window.
        EXPECT_EQ(!widget->isHidden(), control.visible);
        EXPECT_EQ(widget->accessibleName().toStdString(), control.accessible_name);
        EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, control.takes_focus);
        // A slider has no text, and shown_text would cast it to a button.
        if (control.kind != platform::ControlKind::track_bar) {
            EXPECT_EQ(shown_text(widget), control.text);
        }
        // From here on the casts choose the checks: a null result skips a block, and a tool button
        // passes through both this one and the next.
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->isChecked(), control.checked);
        }
        if (auto* tool = qobject_cast<QToolButton*>(widget)) {
            EXPECT_EQ(tool->autoRaise(), control.flat);
        }
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            EXPECT_EQ(memo->tabChangesFocus(), control.tab_changes_focus);
            EXPECT_EQ(memo->lineWrapMode() == QPlainTextEdit::WidgetWidth, control.wraps);
            EXPECT_EQ(memo->verticalScrollBarPolicy(), qt_policy(control.vertical_scroll_bar));
            EXPECT_EQ(memo->horizontalScrollBarPolicy(), qt_policy(control.horizontal_scroll_bar));
        }
        if (auto* slider = qobject_cast<QSlider*>(widget)) {
            EXPECT_EQ(slider->minimum(), control.minimum);
            EXPECT_EQ(slider->maximum(), control.maximum);
            EXPECT_EQ(slider->value(), control.position);
            EXPECT_EQ(slider->singleStep(), control.line_size);
            EXPECT_EQ(slider->pageStep(), control.page_size);
            EXPECT_EQ(slider->tickPosition() == QSlider::TicksBelow, control.ticks_below);
            EXPECT_EQ(slider->tickInterval(), control.tick_interval);
            // Read by name, as QSlider has no getters for a selection. A property the widget lacks
            // reads as 0, so a declared value other than 0 shows that it was really set.
            EXPECT_EQ(slider->property("selStart").toInt(), control.selection_start);
            EXPECT_EQ(slider->property("selEnd").toInt(), control.selection_end);
        }
    }
}

TEST_F(Layout, TheControlsStackInTheDeclaredOrder)
{
    // Qt stacks a window's children in the order of its list, the last on top.
    std::vector<std::string> stacked;
    for (const QObject* child : widget_of(&form)->children()) {
        // The list also holds objects that are not widgets and may hold unnamed helpers; neither
        // is in the layout, so they are passed over.
        if (child->isWidgetType() && !child->objectName().isEmpty())
            stacked.push_back(child->objectName().toStdString());
    }
    std::vector<std::string> names;
    for (const platform::LayoutControl& control : declared.controls)
        names.push_back(control.name);
    // Comparing the whole lists also catches a named widget too many or too few.
    EXPECT_EQ(stacked, names);
}

// On Qt the radio group is entered at the button the layout's Tab order names, whether checked
// or not (Windows enters it at its checked one).
TEST_F(Layout, TabMovesInTheDeclaredOrder)
{
    form.Show();
    // Without an active window no widget has the focus, and focusWidget() below would be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget_of(&form)));
    // The walk starts here, so the declared Tab order has to start with TrackBar1 as well.
    widget_of(form.TrackBar1)->setFocus();
    std::vector<std::string> reached;
    for (std::size_t i = 0; i < declared.tab_order.size(); ++i) {
        // The name is noted before Tab is pressed, so the starting control counts as the first
        // stop and wherever the last press leads is not recorded.
        reached.push_back(QApplication::focusWidget()->objectName().toStdString());
        // A memo in the order must have tab_changes_focus set, or it would take the Tab as text,
        // keep the focus and be noted twice.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(reached, declared.tab_order);
}

} // namespace
