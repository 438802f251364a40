#include "ui/qt/QtForm.h"

#include "ui/Fit.h"
#include "ui/LayoutFields.h"
#include "ui/WindowShortcuts.h"
#include "ui/qt/Accessibility.h"
#include "ui/qt/ActivationReturn.h"
#include "ui/qt/FormWindow.h"
#include "ui/qt/LineWidget.h"
#include "ui/qt/MemoWidget.h"
#include "ui/qt/Text.h"
#include "ui/qt/TrackBarWidget.h"
#include "ui/qt/Wayland.h"
#include "ui/qt/WaylandTitleBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGlyphRun>
#include <QTextLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace platform::qt {

void FormWindow::forget_destroyed_window()
{
    const QPoint place = pos();
    destroy(true, true);
    hide();
    move(place);
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    close_requested_();
}

namespace {

// What every control peer of this backend is, besides its kind's peer: a widget.
class WidgetHolder {
public:
    explicit WidgetHolder(QWidget* widget) : widget_(widget) {}
    virtual ~WidgetHolder() = default;
    QWidget* widget() const { return widget_; }

private:
    QWidget* widget_;
};

template <class Widget>
Widget* as(QWidget* widget)
{
    if (auto* typed = qobject_cast<Widget*>(widget))
        return typed;
    throw std::logic_error(widget->objectName().toStdString() + " is a " + widget->metaObject()->className()
        + ", not a " + Widget::staticMetaObject.className());
}

QColor qt_colour(const Colour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// Qt asks fontconfig for the family, and where that lacks it, for a face of the hinted kind
// (its substitutes it tries first: QtApplication).
QFont qt_font(const Font& declared, const std::vector<FontStandIn>& fonts)
{
    QFont font;
    font.setFamilies({QString::fromStdString(declared.family)});
    if (font_kind(declared.family, fonts) == FontKind::fixed_pitch) {
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
    } else {
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPointSize(declared.point_size);
    if (declared.bold)
        font.setBold(true);
    if (declared.italic)
        font.setItalic(true);
    return font;
}

Qt::ScrollBarPolicy qt_policy(ScrollBar bar)
{
    switch (bar) {
    case ScrollBar::always_off: return Qt::ScrollBarAlwaysOff;
    case ScrollBar::always_on: return Qt::ScrollBarAlwaysOn;
    case ScrollBar::as_needed: break;
    }
    return Qt::ScrollBarAsNeeded;
}

// The widget of each kind of control, made bare: its peer applies the rest of the layout.
QWidget* make_widget(ControlKind kind, QWidget* window)
{
    switch (kind) {
    case ControlKind::edit: return new LineWidget(window);
    case ControlKind::memo: return new MemoWidget(window);
    case ControlKind::track_bar: return new TrackBarWidget(window);
    case ControlKind::button: return new QPushButton(window);
    case ControlKind::speed_button: return new QToolButton(window);
    case ControlKind::check_box: return new QCheckBox(window);
    case ControlKind::radio_button: return new QRadioButton(window);
    }
    throw std::logic_error("a control of no known kind");
}

// A layout that sets a field for a control that cannot show it is refused, by the field's
// name, when the window is built, rather than shown without it.
void refuse_what_the_kind_lacks(const LayoutControl& control)
{
    if (const char* field = field_the_kind_lacks(control))
        throw std::logic_error(control.name + ": the Qt backend has no " + field + " for this kind of control");
}

QKeySequence key_sequence(const Shortcut& shortcut)
{
    return QKeySequence(QString::fromStdString(shortcut_text(shortcut)), QKeySequence::PortableText);
}

// The window's own keys come before a control's binding of the same key: a line box would take
// Ctrl+U to delete its line (QKeySequence::DeleteCompleteLine), and the window's Ctrl+U would
// never fire while one has the focus, as a native edit box, which has no such binding, lets it.
class WindowKeysFirst : public QObject {
public:
    WindowKeysFirst(QObject* owner, QList<QKeySequence> keys) : QObject(owner), keys_(std::move(keys)) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        if (!keys_.contains(QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination())))
            return false;
        // Not the control's: the shortcut goes on to the window's.
        event->ignore();
        return true;
    }

private:
    QList<QKeySequence> keys_;
};

// A click on an edit box: the left button released over it.
class ClickFilter : public QObject {
public:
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
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint()))
                clicked_();
        }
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
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
        case QEvent::Drop:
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
    Control(QWidget* widget, const LayoutControl& layout, ControlCallbacks callbacks)
        : WidgetHolder(widget), callbacks_(std::move(callbacks))
    {
        if (!layout.accessible_name.empty())
            widget->setAccessibleName(QString::fromStdString(layout.accessible_name));
        if (!layout.takes_focus)
            widget->setFocusPolicy(Qt::NoFocus);
        QPalette palette = widget->palette();
        if (layout.colour)
            palette.setColor(QPalette::Base, qt_colour(*layout.colour));
        if (layout.font_colour)
            palette.setColor(QPalette::Text, qt_colour(*layout.font_colour));
        widget->setPalette(palette);
        if (!layout.visible)
            widget->setVisible(false);
    }

    bool visible() const override { return !widget()->isHidden(); }
    void set_visible(bool visible) override { widget()->setVisible(visible); }

protected:
    QObject* context() { return &context_; }
    void fire(const std::function<void()>& callback)
    {
        if (callback)
            callback();
    }

    ControlCallbacks callbacks_;

private:
    QObject context_;
};

// The forms that `font` draws by a glyph, of its family or of a face Qt falls back on for a
// character the family lacks (QFontMetrics::inFont asks the family alone).
ShownForms forms_in(const QFont& font)
{
    return ShownForms([&](char16_t form) {
        QTextLayout layout(QString(QChar(form)), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        return !runs.isEmpty() && std::all_of(runs.begin(), runs.end(), [](const QGlyphRun& run) {
            const QList<quint32> glyphs = run.glyphIndexes();
            return !glyphs.isEmpty() && !glyphs.contains(0);
        });
    });
}

int frame_ms_of(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return static_cast<int>(std::ceil(1000.0 / rate));
}

class LineEdit : public Control<EditPeer> {
public:
    LineEdit(QWidget* widget, const LayoutControl& layout, ControlCallbacks callbacks)
        : Control(as<QLineEdit>(widget), layout, std::move(callbacks)), line_(static_cast<QLineEdit*>(widget))
    {
        // A native edit box has no length limit of its own; Qt's default would cut at 32767.
        line_->setMaxLength(INT_MAX);
        line_->setText(QString::fromStdString(layout.text));
        QObject::connect(line_, &QLineEdit::textEdited, context(), [this](const QString& text) {
            if (callbacks_.edited)
                callbacks_.edited(to_u16(text));
        });
        new ClickFilter(context(), line_, [this] { fire(callbacks_.clicked); });
        new EditingFilter(context(), line_, callbacks_.editing);
    }

    LineBreaks line_breaks() const override { return LineBreaks::none; }
    const ShownForms& forms() const override { return forms_; }
    std::u16string shown() const override { return line_->text().toStdU16String(); }
    void show(std::u16string_view text) override
    {
        QuietCaret quiet(line_);
        line_->setText(to_qstring(text));
    }
    int frame_ms() const override { return frame_ms_of(line_); }

    EditSelection selection() const override
    {
        const auto cursor = static_cast<std::size_t>(line_->cursorPosition());
        if (!line_->hasSelectedText())
            return {cursor, cursor};
        const auto start = static_cast<std::size_t>(line_->selectionStart());
        const auto end = static_cast<std::size_t>(line_->selectionEnd());
        return {cursor == start ? end : start, cursor};
    }

    void select(EditSelection selection) override
    {
        QuietCaret quiet(line_);
        const int anchor = static_cast<int>(selection.anchor);
        const int cursor = static_cast<int>(selection.cursor);
        if (anchor == cursor)
            line_->setCursorPosition(cursor);
        else
            line_->setSelection(anchor, cursor - anchor);
    }

private:
    QLineEdit* line_;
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
        memo_->setPlainText(QString::fromStdString(layout.text));
        memo_->set_forms(forms_);
        QObject::connect(memo_, &QPlainTextEdit::textChanged, context(), [this] {
            if (!showing_ && callbacks_.edited)
                callbacks_.edited(to_u16(memo_->shownText()));
        });
        new ClickFilter(context(), memo_->viewport(), [this] { fire(callbacks_.clicked); });
        new EditingFilter(context(), memo_, callbacks_.editing);
        new EditingFilter(context(), memo_->viewport(), callbacks_.editing);
    }

    LineBreaks line_breaks() const override { return LineBreaks::lf; }
    const ShownForms& forms() const override { return forms_; }
    std::u16string shown() const override { return memo_->shownText().toStdU16String(); }
    int frame_ms() const override { return frame_ms_of(memo_); }

    void show(std::u16string_view text) override
    {
        QuietCaret quiet(memo_);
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
        slider_->setMinimum(layout.minimum);
        slider_->setMaximum(layout.maximum);
        slider_->setValue(layout.position);
        slider_->setSingleStep(layout.line_size);
        slider_->setPageStep(layout.page_size);
        slider_->setTickPosition(layout.ticks_below ? QSlider::TicksBelow : QSlider::NoTicks);
        slider_->setTickInterval(layout.tick_interval);
        slider_->setSelStart(layout.selection_start);
        slider_->setSelEnd(layout.selection_end);
        QObject::connect(slider_, &QSlider::valueChanged, context(), [this] { fire(callbacks_.changed); });
    }

    int position() const override { return slider_->value(); }
    void set_position(int position) override { slider_->setValue(position); }

private:
    TrackBarWidget* slider_;
};

class Button : public Control<ButtonPeer> {
public:
    Button(QAbstractButton* button, const LayoutControl& layout, ControlCallbacks callbacks)
        : Control(button, layout, std::move(callbacks)), button_(button)
    {
        button_->setText(QString::fromStdString(layout.text));
        // A key of the whole window that clicks the button, which Qt also tells assistive
        // technology of as the button's key binding.
        if (layout.shortcut)
            button_->setShortcut(key_sequence(layout.shortcut));
        if (auto* speed_button = qobject_cast<QToolButton*>(button_))
            speed_button->setAutoRaise(layout.flat);
        // Checked before the peer hears of changes: the layout's check is no click.
        button_->setChecked(layout.checked);
        // A check box that changes, and a radio button that becomes checked, by whatever means
        // (the mouse, a key, assistive technology, the program), is clicked once, as a native one
        // is; a click on a radio button already checked changes nothing.
        if (qobject_cast<QCheckBox*>(button_))
            QObject::connect(button_, &QAbstractButton::toggled, context(), [this] { fire(callbacks_.clicked); });
        else if (qobject_cast<QRadioButton*>(button_))
            QObject::connect(button_, &QAbstractButton::toggled, context(), [this](bool checked) {
                if (checked)
                    fire(callbacks_.clicked);
            });
        else
            QObject::connect(button_, &QAbstractButton::clicked, context(), [this] { fire(callbacks_.clicked); });
    }

    bool checked() const override { return button_->isChecked(); }
    void set_checked(bool checked) override { button_->setChecked(checked); }

private:
    QAbstractButton* button_;
};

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

// The title bar's buttons: the system menu (and with it close), minimise and maximise, as the
// layout asks.
Qt::WindowFlags window_flags(const LayoutDescription& layout)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout.system_menu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (layout.minimize_button)
        flags |= Qt::WindowMinimizeButtonHint;
    if (layout.maximize_button)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

Rect rect_of(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Moves the window, frame and all, onto the screen its middle is on (platform/Fit.h).
void fit_on_screen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const Point place = fitted_place(rect_of(frame), rect_of(screen->availableGeometry()));
    if (place.x != frame.x() || place.y != frame.y())
        window.move(place.x, place.y);
}

// A window manager frames a window only once it is first mapped, so the first fit knows only
// the client area: this fits the window once more when its frame is first known (the manager
// then moves the window into its frame).
class FitWhenFramed : public QObject {
public:
    explicit FitWhenFramed(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Move && window_.frameGeometry() != window_.geometry()) {
            window_.removeEventFilter(this);
            fit_on_screen(window_);
            deleteLater();
        }
        return false;
    }

private:
    QWidget& window_;
};

class Form : public FormPeer {
public:
    Form(const WindowLayout& layout, const std::vector<FontStandIn>& fonts, std::function<void()> close_requested)
        : window_(std::make_unique<FormWindow>(std::move(close_requested)))
    {
        const LayoutDescription& declared = layout.description;
        window_->setObjectName(QString::fromStdString(declared.name));
        window_->resize(declared.geometry.width, declared.geometry.height);
        window_->setFont(qt_font(declared.font, fonts));
        window_->setWindowTitle(QString::fromStdString(declared.caption));
        // Every control is made now, in the description's order, which stacks them (each over
        // those before it), and handed to the layer's control when it binds it.
        for (const LayoutControl& control : declared.controls) {
            refuse_what_the_kind_lacks(control);
            QWidget* widget = make_widget(control.kind, window_.get());
            widget->setObjectName(QString::fromStdString(control.name));
            const Rect& at = control.geometry;
            widget->setGeometry(at.x, at.y, at.width, at.height);
            if (control.font)
                widget->setFont(qt_font(*control.font, fonts));
            made_.emplace_back(control.name, widget);
        }
        for (std::size_t i = 1; i < declared.tab_order.size(); ++i)
            QWidget::setTabOrder(made(declared.tab_order[i - 1]), made(declared.tab_order[i]));
        if (declared.close_shortcut)
            new QShortcut(key_sequence(declared.close_shortcut), window_.get(), window_.get(), &QWidget::close);
        put_window_keys_first(declared);
        window_->setWindowFlags(window_flags(declared));
        if (declared.system_menu && !declared.minimize_button && !declared.maximize_button && on_wayland())
            add_title_bar(*window_);
        if (declared.position)
            window_->move(declared.position->x, declared.position->y);
        if (declared.single_border)
            fix_size(*window_);
        if (declared.colour) {
            QPalette palette = window_->palette();
            palette.setColor(QPalette::Window, qt_colour(*declared.colour));
            window_->setPalette(palette);
            window_->setAutoFillBackground(true);
        }
    }

    std::unique_ptr<EditPeer> edit(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        if (control.kind == ControlKind::memo)
            return std::make_unique<Memo>(made(control.name), control, std::move(callbacks));
        return std::make_unique<LineEdit>(made(control.name), control, std::move(callbacks));
    }

    std::unique_ptr<TrackBarPeer> track_bar(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return std::make_unique<TrackBar>(made(control.name), control, std::move(callbacks));
    }

    std::unique_ptr<ButtonPeer> button(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return std::make_unique<Button>(button_widget(made(control.name), control.kind), control, std::move(callbacks));
    }

    void show() override
    {
        activation_.opening();
        if (!window_->isVisible()) {
            fit_on_screen(*window_);
            if (!framed_once_ && window_->frameGeometry() == window_->geometry())
                new FitWhenFramed(*window_);
            framed_once_ = true;
        }
        window_->show();
        window_->raise();
        window_->activateWindow();
    }

    void hide() override { activation_.hide(); }
    bool visible() const override { return window_->isVisible(); }

    FormWindow* window() const { return window_.get(); }

private:
    void put_window_keys_first(const LayoutDescription& declared)
    {
        QList<QKeySequence> keys;
        for (const WindowShortcut& shortcut : window_shortcuts(declared))
            keys.append(key_sequence(shortcut.key));
        if (keys.isEmpty())
            return;
        auto* filter = new WindowKeysFirst(window_.get(), keys);
        for (const auto& control : made_)
            control.second->installEventFilter(filter);
    }

    QWidget* made(const std::string& name) const
    {
        auto widget = std::find_if(made_.begin(), made_.end(), [&](const auto& control) { return control.first == name; });
        if (widget == made_.end())
            throw std::logic_error(window_->objectName().toStdString() + ": the window has no control " + name);
        return widget->second;
    }

    std::unique_ptr<FormWindow> window_;
    // The controls' widgets, in the description's order; the window owns them.
    std::vector<std::pair<std::string, QWidget*>> made_;
    bool framed_once_ = false;
    ActivationReturn activation_{*window_};
};

} // namespace

std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested,
    const std::vector<FontStandIn>& fonts)
{
    return std::make_unique<Form>(layout, fonts, std::move(close_requested));
}

QWidget* widget_of(const ControlPeer& control)
{
    return dynamic_cast<const WidgetHolder&>(control).widget();
}

QWidget* window_of(const FormPeer& form)
{
    return static_cast<const Form&>(form).window();
}

} // namespace platform::qt
