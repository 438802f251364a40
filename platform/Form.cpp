#include "platform/Form.h"

#include "platform/ErrorDisplay.h"
#include "platform/Layouts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

namespace platform {

class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm& form) : form_(form) {}

    // Qt would go on using the window the server no longer has, and show nothing.
    void ForgetNativeWindow()
    {
        const QPoint place = pos();
        destroy(true, true);
        hide();
        move(place);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        form_.Close();
    }

private:
    TForm& form_;
};

} // namespace platform

namespace {

// The title bar's buttons: the system menu (and with it close) unless the layout adds
// biMinimize or biMaximize.
Qt::WindowFlags window_flags(const QString& border_icons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (border_icons.contains("biSystemMenu"))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (border_icons.contains("biMinimize"))
        flags |= Qt::WindowMinimizeButtonHint;
    if (border_icons.contains("biMaximize"))
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// A window whose place would put part of it off the screen (a small screen, a large scale) is
// moved just enough to fit, or to the screen's top left corner when it is larger than the
// screen; wherever it fits, its place stays as it is.
void fit_on_screen(QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QPoint place = frame.topLeft();
    place.setX(std::max(available.left(), std::min(place.x(), available.right() + 1 - frame.width())));
    place.setY(std::max(available.top(), std::min(place.y(), available.bottom() + 1 - frame.height())));
    if (place != frame.topLeft())
        window.move(place);
}

void apply_form_properties(QWidget* form)
{
    if (QVariant icons = form->property("BorderIcons"); icons.isValid())
        form->setWindowFlags(window_flags(icons.toString()));
    if (QVariant position = form->property("Position"); position.isValid())
        form->move(position.toPoint());
    if (form->property("BorderStyle").toString() == "bsSingle")
        form->setFixedSize(form->size());
    if (QVariant colour = form->property("Color"); colour.isValid()) {
        QPalette palette = form->palette();
        palette.setColor(QPalette::Window, colour.value<QColor>());
        form->setPalette(palette);
        form->setAutoFillBackground(true);
    }
}

} // namespace

// The owner is the application, which keeps the window in its list of windows itself.
TForm::TForm(TComponent* /*Owner*/, const std::string& layout)
    : layout_(layout), widget_(std::make_unique<platform::FormWidget>(*this))
{
    platform::setup_layout(layout, widget_.get());
    apply_form_properties(widget_.get());
}

TForm::~TForm() = default;

void TForm::BeforeDestruction()
{
    if (!OnDestroy)
        return;
    auto handler = std::move(OnDestroy);
    OnDestroy = nullptr;
    try {
        handler(this);
    } catch (...) {
        platform::show_exception();
    }
}

void TForm::Show()
{
    if (!widget_->isVisible())
        fit_on_screen(*widget_);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

void TForm::WindowDestroyed()
{
    widget_->ForgetNativeWindow();
}

void TForm::Hide()
{
    widget_->hide();
}

void TForm::Close()
{
    if (OnCloseEndsProgram)
        OnCloseEndsProgram();
    Hide();
}

QWidget* TForm::Widget() const
{
    return widget_.get();
}

bool TForm::GetVisible() const
{
    return widget_->isVisible();
}

QWidget* TForm::FindWidget(const std::string& name) const
{
    auto* widget = widget_->findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
    if (!widget)
        throw std::logic_error(layout_ + ": the layout has no control " + name);
    return widget;
}

void TForm::Adopt(const std::string& name, std::unique_ptr<TControl> control)
{
    controls_.emplace_back(name, std::move(control));
}

void TForm::BindEvent(QWidget* widget, const std::string& owner, const NamedEvent& event, std::set<std::string>& used)
{
    QVariant bound = widget->property(event.name);
    if (!bound.isValid())
        return;
    std::string name = bound.toString().toStdString();
    auto handler = handlers_.find(name);
    if (handler == handlers_.end())
        throw std::logic_error(layout_ + ": the layout binds " + owner + "." + event.name + " to "
            + name + ", which the form lacks");
    *event.handler = handler->second;
    used.insert(name);
}

void TForm::BindEvents()
{
    std::set<std::string> used;
    BindEvent(widget_.get(), layout_, {"OnDestroy", &OnDestroy}, used);
    std::set<QString> bound_controls;
    for (auto& [name, control] : controls_) {
        for (const NamedEvent& event : control->Events())
            BindEvent(control->Widget(), name, event, used);
        bound_controls.insert(QString::fromStdString(name));
    }
    for (QWidget* child : widget_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->objectName().startsWith("qt_") && !bound_controls.count(child->objectName()))
            throw std::logic_error(layout_ + ": the layout declares " + child->objectName().toStdString()
                + ", which the form does not bind");
    }
    for (const auto& handler : handlers_) {
        if (!used.count(handler.first))
            throw std::logic_error(layout_ + ": the handler " + handler.first + " is bound to nothing");
    }
}
