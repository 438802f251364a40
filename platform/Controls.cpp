#include "platform/Controls.h"

#include "platform/Codec.h"
#include "platform/ErrorDisplay.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

template <class Widget>
Widget* as(QWidget* widget)
{
    if (auto* typed = qobject_cast<Widget*>(widget))
        return typed;
    throw std::logic_error(widget->objectName().toStdString() + " is a "
        + widget->metaObject()->className() + ", not a "
        + Widget::staticMetaObject.className());
}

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

// The layout's colours: `Color` is the background of the control's text, `FontColor` its ink.
void apply_colours(QWidget* widget)
{
    QPalette palette = widget->palette();
    if (QVariant colour = widget->property("Color"); colour.isValid())
        palette.setColor(QPalette::Base, colour.value<QColor>());
    if (QVariant ink = widget->property("FontColor"); ink.isValid())
        palette.setColor(QPalette::Text, ink.value<QColor>());
    widget->setPalette(palette);
}

platform::LineBreaks line_breaks(bool multi_line)
{
    return multi_line ? platform::LineBreaks::crlf : platform::LineBreaks::none;
}

int frame_ms(const QWidget* widget)
{
    const QScreen* screen = widget->screen();
    double rate = screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0;
    return static_cast<int>(std::ceil(1000.0 / rate));
}

} // namespace

TControl::TControl(QWidget* widget) : widget_(widget), context_(std::make_unique<QObject>())
{
    apply_colours(widget);
    if (QVariant visible = widget->property("Visible"); visible.isValid())
        widget->setVisible(visible.toBool());
}

TControl::~TControl() = default;

void TControl::Fire(const TNotifyEvent& event)
{
    if (!event)
        return;
    try {
        event(this);
    } catch (...) {
        platform::show_exception();
    }
}

bool TControl::GetVisible() const
{
    return !widget_->isHidden();
}

void TControl::SetVisible(const bool& visible)
{
    widget_->setVisible(visible);
}

TCustomEdit::TCustomEdit(QWidget* widget, bool multi_line)
    : TControl(widget), multi_line_(multi_line), frame_timer_(new QTimer(Context())), frame_ms_(frame_ms(widget))
{
    frame_timer_->setSingleShot(true);
    frame_timer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(frame_timer_, &QTimer::timeout, Context(), [this] { ShowPendingText(); });
}

std::vector<NamedEvent> TCustomEdit::Events()
{
    return {{"OnClick", &OnClick}, {"OnChange", &OnChange}};
}

void TCustomEdit::TakeUserText(const QString& text)
{
    shown_ = platform::from_shown(text, line_breaks(multi_line_));
    SetText(shown_);
}

void TCustomEdit::TextChanged()
{
    if (!frame_timer_->isActive()) {
        using namespace std::chrono;
        auto since = duration_cast<milliseconds>(steady_clock::now() - shown_at_).count();
        frame_timer_->start(static_cast<int>(std::clamp<long long>(frame_ms_ - since, 0, frame_ms_)));
    }
    Fire(OnChange);
}

void TCustomEdit::ShowPendingText()
{
    std::string text = GetText();
    if (text != shown_) {
        shown_ = text;
        ShowText(platform::to_shown(text, line_breaks(multi_line_)));
    }
    shown_at_ = std::chrono::steady_clock::now();
}

TEdit::TEdit(QWidget* widget) : TCustomEdit(widget, false)
{
    auto* line = as<QLineEdit>(widget);
    // A native edit box has no length limit of its own; Qt's default would cut at 32767.
    line->setMaxLength(INT_MAX);
    TakeUserText(line->text());
    QObject::connect(line, &QLineEdit::textEdited, Context(), [this](const QString& text) { TakeUserText(text); });
    new ClickFilter(Context(), line, [this] { Fire(OnClick); });
}

void TEdit::ShowText(const QString& text)
{
    // Whoever reads, selects or types in the moving strip keeps their place: the cursor and the
    // selection move left with the characters under them, as far as the new text continues the
    // old one (a text longer than the window also loses its end). Where it does not (a reset),
    // they start over at the left, as after a fresh text.
    auto* line = static_cast<QLineEdit*>(Widget());
    const QString old = line->text();
    qsizetype shift = 0;
    while (shift < old.size() && !text.startsWith(QStringView(old).mid(shift).left(text.size())))
        ++shift;
    auto moved = [&](qsizetype position) {
        return static_cast<int>(std::clamp<qsizetype>(position - shift, 0, text.size()));
    };
    const int cursor = line->cursorPosition();
    const bool selected = line->hasSelectedText();
    const int start = line->selectionStart();
    const int end = line->selectionEnd();
    line->setText(text);
    if (!selected || moved(end) <= moved(start)) {
        line->setCursorPosition(moved(cursor));
        return;
    }
    if (cursor == start)
        line->setSelection(moved(end), moved(start) - moved(end));
    else
        line->setSelection(moved(start), moved(end) - moved(start));
}

TMemo::TMemo(QWidget* widget) : TCustomEdit(widget, true)
{
    auto* memo = as<QPlainTextEdit>(widget);
    TakeUserText(memo->toPlainText());
    QObject::connect(memo, &QPlainTextEdit::textChanged, Context(), [this, memo] {
        if (!showing_)
            TakeUserText(memo->toPlainText());
    });
    new ClickFilter(Context(), memo->viewport(), [this] { Fire(OnClick); });
}

void TMemo::ShowText(const QString& text)
{
    showing_ = true;
    static_cast<QPlainTextEdit*>(Widget())->setPlainText(text);
    showing_ = false;
}

TTrackBar::TTrackBar(QWidget* widget) : TControl(widget)
{
    auto* slider = as<QSlider>(widget);
    QObject::connect(slider, &QSlider::valueChanged, Context(), [this] { Fire(OnChange); });
}

std::vector<NamedEvent> TTrackBar::Events()
{
    return {{"OnChange", &OnChange}};
}

int TTrackBar::GetPosition() const
{
    return static_cast<QSlider*>(Widget())->value();
}

void TTrackBar::SetPosition(const int& position)
{
    static_cast<QSlider*>(Widget())->setValue(position);
}

TButtonControl::TButtonControl(QWidget* widget) : TControl(widget)
{
    auto* button = as<QAbstractButton>(widget);
    QObject::connect(button, &QAbstractButton::clicked, Context(), [this] { Fire(OnClick); });
}

std::vector<NamedEvent> TButtonControl::Events()
{
    return {{"OnClick", &OnClick}};
}

TButton::TButton(QWidget* widget) : TButtonControl(widget)
{
    as<QPushButton>(widget);
}

TSpeedButton::TSpeedButton(QWidget* widget) : TButtonControl(widget)
{
    as<QToolButton>(widget);
}

TCheckControl::TCheckControl(QWidget* widget) : TButtonControl(widget) {}

bool TCheckControl::GetChecked() const
{
    return static_cast<QAbstractButton*>(Widget())->isChecked();
}

void TCheckControl::SetChecked(const bool& checked)
{
    static_cast<QAbstractButton*>(Widget())->setChecked(checked);
}

TCheckBox::TCheckBox(QWidget* widget) : TCheckControl(widget)
{
    as<QCheckBox>(widget);
}

TRadioButton::TRadioButton(QWidget* widget) : TCheckControl(widget)
{
    as<QRadioButton>(widget);
}
