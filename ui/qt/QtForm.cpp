// The Qt backend's windows: each built from its layout's description (its controls' widgets made
// in the description's order, the tab order, the window's keys, title-bar buttons, place, size
// and colour), and shown and hidden as the layer asks.
#include "ui/qt/QtForm.h"

#include "ui/LayoutFields.h"
#include "ui/WindowShortcuts.h"
#include "ui/qt/ActivationReturn.h"
#include "ui/qt/Controls.h"
#include "ui/qt/FormWindow.h"
#include "ui/qt/LayoutValues.h"
#include "ui/qt/ScreenFit.h"
#include "ui/qt/Wayland.h"
#include "ui/qt/WaylandTitleBar.h"

#include <QKeyEvent>
#include <QPalette>
#include <QShortcut>
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::qt {

namespace {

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
            refuse_what_the_backend_lacks(control, "Qt");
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
        return make_edit(made(control.name), control, std::move(callbacks));
    }

    std::unique_ptr<TrackBarPeer> track_bar(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return make_track_bar(made(control.name), control, std::move(callbacks));
    }

    std::unique_ptr<ButtonPeer> button(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return make_button(made(control.name), control, std::move(callbacks));
    }

    void show() override
    {
        activation_.opening();
        screen_fit_.showing();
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
    ActivationReturn activation_{*window_};
    ScreenFit screen_fit_{*window_};
};

} // namespace

std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested,
    const std::vector<FontStandIn>& fonts)
{
    return std::make_unique<Form>(layout, fonts, std::move(close_requested));
}

QWidget* window_of(const FormPeer& form)
{
    return static_cast<const Form&>(form).window();
}

} // namespace platform::qt
