// The control peers of the Qt backend.
#include "ui/qt/Controls.h"

#include "ui/qt/Accessibility.h"
#include "ui/qt/LayoutValues.h"
#include "ui/qt/LineWidget.h"
#include "ui/qt/MemoWidget.h"
#include "ui/qt/RadioWidget.h"
#include "ui/qt/Text.h"
#include "ui/qt/TrackBarWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGlyphRun>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace platform::qt {

namespace {

// What every control peer of this backend is, besides its kind's peer: a widget.
class WidgetHolder {
public:
    // The widget is borrowed: the holder never deletes it, because its parent window does.
    explicit WidgetHolder(QWidget* widget) : widget_(widget) {}
    virtual ~WidgetHolder() = default;
    QWidget* widget() const { return widget_; }

private:
    QWidget* widget_;
};

// Gives the widget as the class a peer needs. qobject_cast yields null for another class, and that
// becomes a logic_error naming the object, its real class and the wanted one.
template <class Widget>
Widget* as(QWidget* widget)
{
    if (auto* typed = qobject_cast<Widget*>(widget))
        return typed;
    throw std::logic_error(widget->objectName().toStdString() + " is a " + widget->metaObject()->className()
        + ", not a " + Widget::staticMetaObject.className());
}

// `as_needed` leaves the switch and shares the return at the end, so the function gives a policy
// on every path.
Qt::ScrollBarPolicy qt_policy(ScrollBar bar)
{
    switch (bar) {
    case ScrollBar::always_off: return Qt::ScrollBarAlwaysOff;
    case ScrollBar::always_on: return Qt::ScrollBarAlwaysOn;
    case ScrollBar::as_needed: break;
    }
    return Qt::ScrollBarAsNeeded;
}

// A click on an edit box: the left button released over it.
class ClickFilter : public QObject {
public:
    // The filter is a child of `owner`, the peer's context, so it is deleted with the peer, and Qt
    // then takes it off the target. `clicked` is called unchecked and so must hold a function.
    ClickFilter(QObject* owner, QWidget* target, std::function<void()> clicked)
        : QObject(owner), clicked_(std::move(clicked))
    {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            // The widget that took the press also gets the release, even when the mouse has been
            // dragged off it, so the position is checked against the widget's own rectangle.
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
                clicked_();
        }
        // False passes the event on, so the widget still handles it as usual after the callback.
        return false;
    }

private:
    std::function<void()> clicked_;
};

// What is about to edit a box: a key, an input method, a mouse button (a middle-click paste, a
// drop's start), the context menu (its Paste) or a drop.
class EditingFilter : public QObject {
public:
    EditingFilter(QObject* owner, QWidget* target, std::function<void()> editing)
        : QObject(owner), editing_(std::move(editing))
    {
        target->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // A filter sees an event before its target does, so whatever the callback shows in the box
        // is there when the edit is applied.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            // The callback comes straight from ControlCallbacks, where it may be unset, and
            // calling an empty std::function would throw.
            if (editing_)
                editing_();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void()> editing_;
};

// The part every control peer shares: the widget, what the layout says of every control (its
// colours, accessible name, focus and visibility; its place the window gave it), and a
// context that the peer's connections hang on, so that they end with the peer even though the
// widget lives on until its window goes.
template <class Peer>
class Control : public Peer, public WidgetHolder {
public:
    // Changes only what the layout sets and leaves the rest as the widget has it. The callbacks
    // are moved into the member here, so the derived constructors must use `callbacks_`, not their
    // emptied parameter.
    Control(QWidget* widget, const LayoutControl& layout, ControlCallbacks callbacks)
        : WidgetHolder(widget), callbacks_(std::move(callbacks))
    {
        if (!layout.accessible_name.empty())
            widget->setAccessibleName(QString::fromStdString(layout.accessible_name));
        if (!layout.takes_focus)
            widget->setFocusPolicy(Qt::NoFocus);
        // Starts from the widget's current palette, so a layout that sets one colour keeps the
        // others.
        QPalette palette = widget->palette();
        if (layout.colour)
            palette.setColor(QPalette::Base, qt_colour(*layout.colour));
        if (layout.font_colour)
            palette.setColor(QPalette::Text, qt_colour(*layout.font_colour));
        widget->setPalette(palette);
        // Only hiding needs a call: a child widget that was not hidden explicitly appears together
        // with its window.
        if (!layout.visible)
            widget->setVisible(false);
    }

    // Tells the control's own state. isVisible() would be false for every control while the window
    // is hidden, although the layout wants the control shown.
    bool visible() const override { return !widget()->isHidden(); }
    void set_visible(bool visible) override { widget()->setVisible(visible); }

protected:
    // Connections made with this object as their context, and filters made as its children, end
    // when the peer is destroyed.
    QObject* context() { return &context_; }
    void fire(const std::function<void()>& callback)
    {
        if (callback)
            callback();
    }

    ControlCallbacks callbacks_;

private:
    // Declared after `callbacks_` and so destroyed before it: the connections and filters are gone
    // before the functions they call.
    QObject context_;
};

// The forms that `font` draws by a glyph, of its family or of a face Qt falls back on for a
// character the family lacks (QFontMetrics::inFont asks the family alone).
ShownForms forms_in(const QFont& font)
{
    // Lays out the one character and looks at the glyphs chosen for it. Glyph index 0 is a font's
    // missing-glyph box, so a form counts as drawn only when there are glyphs and none of them is
    // 0.
    return ShownForms([&](char16_t form) {
        QTextLayout layout(QString(QChar(form)), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        // all_of is true for an empty list, so having no runs at all is ruled out separately.
        return !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
            const QList<quint32> glyphs = run.glyphIndexes();
            return !glyphs.isEmpty() && !glyphs.contains(0);
        });
    });
}

// Milliseconds per picture, rounded up so that the interval is not shorter than a frame: 60 Hz
// gives 16.67, so 17, and 144 Hz gives 6.94, so 7. Without a screen or a usable rate, 60 Hz is
// assumed.
int frame_ms_of(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return static_cast<int>(std::ceil(1000.0 / rate));
}

class LineEdit : public Control<EditPeer> {
public:
    // The base is initialised first, so as<QLineEdit> has already thrown for a wrong widget before
    // the unchecked static_cast to the same class runs.
    LineEdit(QWidget* widget, const LayoutControl& layout, ControlCallbacks callbacks)
        : Control(as<QLineEdit>(widget), layout, std::move(callbacks)), line_(static_cast<QLineEdit*>(widget))
    {
        // A native edit box has no length limit of its own; Qt's default would cut at 32767.
        line_->setMaxLength(INT_MAX);
        line_->setText(QString::fromStdString(layout.text));
        // textEdited is sent for the user's edits and not for setText, so show() needs no flag to
        // keep its own text from being reported, as the memo does.
        QObject::connect(line_, &QLineEdit::textEdited, context(), [this](const QString& text) {
            if (callbacks_.edited)
                callbacks_.edited(to_u16(text));
        });
        // No pointer is kept, because the context owns the filter. Going through fire() makes an
        // unset callback harmless.
        new ClickFilter(context(), line_, [this] { fire(callbacks_.clicked); });
        new EditingFilter(context(), line_, callbacks_.editing);
    }

    LineBreaks line_breaks() const override { return LineBreaks::none; }
    const ShownForms& forms() const override { return forms_; }
    std::u16string shown() const override { return line_->text().toStdU16String(); }
    void show(std::u16string_view text) override
    {
        // setText drops the selection and moves the cursor to the end, and this keeps that move
        // from being announced. A caller that wants the old selection back must call select()
        // afterwards.
        QuietCaret quiet(line_);
        line_->setText(to_qstring(text));
    }
    int frame_ms() const override { return frame_ms_of(line_); }

    EditSelection selection() const override
    {
        const auto cursor = static_cast<std::size_t>(line_->cursorPosition());
        // Without a selection Qt gives -1 as its start, which would turn into a huge std::size_t,
        // so this case returns the cursor for both ends.
        if (!line_->hasSelectedText())
            return {cursor, cursor};
        const auto start = static_cast<std::size_t>(line_->selectionStart());
        const auto end = static_cast<std::size_t>(line_->selectionEnd());
        // Qt gives the ends in text order, and the anchor is the end where the cursor is not. For
        // a selection from 2 to 5, a cursor at 2 gives {5, 2} and a cursor at 5 gives {2, 5}.
        return {cursor == start ? end : start, cursor};
    }

    void select(EditSelection selection) override
    {
        QuietCaret quiet(line_);
        // A negative length selects backwards and leaves the cursor at the front: anchor 5 and
        // cursor 2 make setSelection(5, -3).
        const int anchor = static_cast<int>(selection.anchor);
        const int cursor = static_cast<int>(selection.cursor);
        if (anchor == cursor)
            line_->setCursorPosition(cursor);
        else
            line_->setSelection(anchor, cursor - anchor);
    }

private:
    QLineEdit* line_;
    // Worked out once, from the font the widget has when the peer is made, so the font must be set
    // on the widget before that. It reads `line_`, which must stay declared above it.
    const ShownForms forms_ = forms_in(line_->font());
};

class Memo : public Control<EditPeer> {
public:
    Memo(QWidget* widget, const LayoutControl& layout, ControlCallbacks callbacks)
        : Control(as<MemoWidget>(widget), layout, std::move(callbacks)), memo_(static_cast<MemoWidget*>(widget))
    {
        memo_->setTabChangesFocus(layout.tab_changes_focus);
        memo_->setVerticalScrollBarPolicy(qt_policy(layout.vertical_scroll_bar));
        memo_->setHorizontalScrollBarPolicy(qt_policy(layout.horizontal_scroll_bar));
        memo_->setLineWrapMode(layout.wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // Set before textChanged is connected, so the layout's own text is not reported as an
        // edit.
        memo_->setPlainText(QString::fromStdString(layout.text));
        memo_->set_forms(forms_);
        // textChanged is sent for every change, the program's included, so `showing_` tells show()
        // apart from the user's typing.
        QObject::connect(memo_, &QPlainTextEdit::textChanged, context(), [this] {
            if (!showing_ && callbacks_.edited)
                callbacks_.edited(to_u16(memo_->shownText()));
        });
        // In a scrolling widget the mouse events go to the viewport, so a filter on the memo
        // itself would miss the clicks.
        new ClickFilter(context(), memo_->viewport(), [this] { fire(callbacks_.clicked); });
        new EditingFilter(context(), memo_, callbacks_.editing);
        // Keys reach the memo, while mouse presses and drops reach its viewport, so both are
        // watched.
        new EditingFilter(context(), memo_->viewport(), callbacks_.editing);
    }

    LineBreaks line_breaks() const override { return LineBreaks::lf; }
    const ShownForms& forms() const override { return forms_; }
    std::u16string shown() const override { return memo_->shownText().toStdU16String(); }
    int frame_ms() const override { return frame_ms_of(memo_); }

    void show(std::u16string_view text) override
    {
        QuietCaret quiet(memo_);
        // setPlainText sends textChanged before it returns, so the flag has to be up only around
        // this call.
        showing_ = true;
        memo_->setPlainText(to_qstring(text));
        showing_ = false;
    }

    EditSelection selection() const override
    {
        const QTextCursor cursor = memo_->textCursor();
        return {static_cast<std::size_t>(cursor.anchor()), static_cast<std::size_t>(cursor.position())};
    }

    void select(EditSelection selection) override
    {
        QuietCaret quiet(memo_);
        // textCursor() gives a copy. The first setPosition moves anchor and cursor together, the
        // second moves the cursor alone, and the memo changes only at setTextCursor.
        QTextCursor cursor = memo_->textCursor();
        cursor.setPosition(static_cast<int>(selection.anchor));
        cursor.setPosition(static_cast<int>(selection.cursor), QTextCursor::KeepAnchor);
        memo_->setTextCursor(cursor);
    }

private:
    MemoWidget* memo_;
    const ShownForms forms_ = forms_in(memo_->font());
    bool showing_ = false;
};

class TrackBar : public Control<TrackBarPeer> {
public:
    TrackBar(QWidget* widget, const LayoutControl& layout, ControlCallbacks callbacks)
        : Control(as<TrackBarWidget>(widget), layout, std::move(callbacks)), slider_(static_cast<TrackBarWidget*>(widget))
    {
        // The range comes before the position, because setValue clamps to the range in force: with
        // Qt's default maximum of 99, a position of 150 would be cut to 99 even if the layout's
        // maximum is 200.
        slider_->setMinimum(layout.minimum);
        slider_->setMaximum(layout.maximum);
        slider_->setValue(layout.position);
        slider_->setSingleStep(layout.line_size);
        slider_->setPageStep(layout.page_size);
        slider_->setTickPosition(layout.ticks_below ? QSlider::TicksBelow : QSlider::NoTicks);
        slider_->setTickInterval(layout.tick_interval);
        slider_->setSelStart(layout.selection_start);
        slider_->setSelEnd(layout.selection_end);
        // Connected last, so setting up the layout's values reports nothing. Afterwards
        // valueChanged comes for the user's moves and for set_position alike, but not when the
        // value stays the same.
        QObject::connect(slider_, &QSlider::valueChanged, context(), [this] { fire(callbacks_.changed); });
    }

    int position() const override { return slider_->value(); }
    // A position outside the range is clamped by the slider.
    void set_position(int position) override { slider_->setValue(position); }

private:
    TrackBarWidget* slider_;
};

class Button : public Control<ButtonPeer> {
public:
    Button(QAbstractButton* button, const LayoutControl& layout, ControlCallbacks callbacks)
        : Control(button, layout, std::move(callbacks)), button_(button)
    {
        // Must come before the shortcut is set: setText replaces the button's shortcut with the
        // one its text marks by an ampersand, or clears it when there is none.
        button_->setText(QString::fromStdString(layout.text));
        // A key of the whole window that clicks the button, which Qt also tells assistive
        // technology of as the button's key binding.
        if (layout.shortcut)
            button_->setShortcut(key_sequence(layout.shortcut));
        if (auto* speed_button = qobject_cast<QToolButton*>(button_))
            speed_button->setAutoRaise(layout.flat);
        // Checked before the peer hears of changes: the layout's check is no click.
        button_->setChecked(layout.checked);
        // A check box that the user changes, and a radio button that the user checks, by
        // whatever means (the mouse, a key, assistive technology), is clicked once.
        if (qobject_cast<QCheckBox*>(button_))
            QObject::connect(button_, &QAbstractButton::toggled, context(), [this] {
                // toggled is sent for set_checked too, and `showing_` filters that out.
                if (!showing_)
                    fire(callbacks_.clicked);
            });
        else if (qobject_cast<QRadioButton*>(button_))
            QObject::connect(button_, &QAbstractButton::toggled, context(), [this](bool checked) {
                // The toggle to unchecked is passed over, so a radio button that loses its check
                // reports no click.
                if (checked && !showing_)
                    fire(callbacks_.clicked);
            });
        else
            QObject::connect(button_, &QAbstractButton::clicked, context(), [this] { fire(callbacks_.clicked); });
    }

    bool checked() const override { return button_->isChecked(); }
    void set_checked(bool checked) override
    {
        // setChecked sends toggled before it returns, so the handlers connected in the constructor
        // see the flag up.
        showing_ = true;
        button_->setChecked(checked);
        showing_ = false;
    }

private:
    QAbstractButton* button_;
    bool showing_ = false;
};

// Checks that the widget's class suits the declared kind before a Button is built on it; the kinds
// that are no buttons throw.
QAbstractButton* button_widget(QWidget* widget, ControlKind kind)
{
    switch (kind) {
    case ControlKind::button: return as<QPushButton>(widget);
    case ControlKind::speed_button: return as<QToolButton>(widget);
    case ControlKind::check_box: return as<QCheckBox>(widget);
    case ControlKind::radio_button: return as<QRadioButton>(widget);
    default: throw std::logic_error(widget->objectName().toStdString() + " is not a button");
    }
}

} // namespace

// The window becomes the widget's parent and so its owner. The same kind must later choose the
// peer, or the class check in as() throws.
QWidget* make_widget(ControlKind kind, QWidget* window)
{
    switch (kind) {
    case ControlKind::edit: return new LineWidget(window);
    case ControlKind::memo: return new MemoWidget(window);
    case ControlKind::track_bar: return new TrackBarWidget(window);
    case ControlKind::button: return new QPushButton(window);
    case ControlKind::speed_button: return new QToolButton(window);
    case ControlKind::check_box: return new QCheckBox(window);
    case ControlKind::radio_button: return new RadioWidget(window);
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    throw std::logic_error("a control of no known kind");
}

// Every kind but the memo goes to LineEdit, whose own class check throws when the widget is no
// line box.
std::unique_ptr<EditPeer> make_edit(QWidget* widget, const LayoutControl& control, ControlCallbacks callbacks)
{
    if (control.kind == ControlKind::memo)
        return std::make_unique<Memo>(widget, control, std::move(callbacks));
    return std::make_unique<LineEdit>(widget, control, std::move(callbacks));
}

std::unique_ptr<TrackBarPeer> make_track_bar(QWidget* widget, const LayoutControl& control, ControlCallbacks callbacks)
{
    return std::make_unique<TrackBar>(widget, control, std::move(callbacks));
}

std::unique_ptr<ButtonPeer> make_button(QWidget* widget, const LayoutControl& control, ControlCallbacks callbacks)
{
    return std::make_unique<Button>(button_widget(widget, control.kind), control, std::move(callbacks));
}

// ControlPeer and WidgetHolder are unrelated bases of the same object, so only a dynamic_cast can
// cross from one to the other. On a peer that is no WidgetHolder it throws std::bad_cast.
QWidget* widget_of(const ControlPeer& control)
{
    return dynamic_cast<const WidgetHolder&>(control).widget();
}

} // namespace platform::qt
