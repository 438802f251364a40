// The Win32 backend's windows, made with CreateWindowExW from the layout's description, and the
// routing of their messages to the controls: the declared pixels are the client area's, scaled
// to the dpi of the screen the window is on, and laid out again when it moves to a screen of
// another.
#include "ui/Fit.h"
#include "ui/WindowShortcuts.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Keyboard.h"
#include "ui/win32/Text.h"
#include "ui/win32/TopLevel.h"
#include "ui/win32/Win32Form.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace platform::win32 {

namespace {

// WM_GETDPISCALEDSIZE, which Windows 10 sends before WM_DPICHANGED (its headers declare it only
// for programs that need Windows 10).
constexpr UINT dpi_scaled_size_message = 0x02E4;

class Form : public FormPeer {
public:
    Form(State& state, const WindowLayout& layout, std::function<void()> close_requested)
        : state_(state), layout_(layout.description), close_requested_(std::move(close_requested)), dpi_(state.dpi)
    {
        const LayoutDescription& declared = layout_;
        // The title bar's buttons come with the system menu, or not at all.
        if ((declared.minimize_button || declared.maximize_button) && !declared.system_menu)
            throw std::logic_error(declared.name + ": the Win32 backend has no "
                + (declared.minimize_button ? "minimize_button" : "maximize_button") + " without system_menu");
        for (const LayoutControl& control : declared.controls)
            refuse_what_the_backend_lacks(control, "Win32", fields_windows_lacks(control));
        style_ = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
        if (declared.system_menu)
            style_ |= WS_SYSMENU;
        if (declared.minimize_button)
            style_ |= WS_MINIMIZEBOX;
        if (declared.maximize_button)
            style_ |= WS_MAXIMIZEBOX;
        if (!declared.single_border)
            style_ |= WS_THICKFRAME;
        const Point place = declared.position.value_or(Point{});
        colour_ = declared.colour ? RGB(declared.colour->red, declared.colour->green, declared.colour->blue)
                                  : GetSysColor(COLOR_BTNFACE);
        brush_ = CreateSolidBrush(colour_);
        const SIZE outer = outer_size(dpi_);
        window_ = CreateWindowExW(0, wide(state_.form_class), wide(from_utf8(declared.caption)), style_,
            declared.position ? scaled(place.x, dpi_) : CW_USEDEFAULT, declared.position ? scaled(place.y, dpi_) : CW_USEDEFAULT,
            outer.cx, outer.cy, nullptr, nullptr, state_.instance, this);
        if (!window_)
            throw std::runtime_error(declared.name + ": cannot make the window");
        if (!state_.icon.empty()) {
            HICON icon = LoadIconW(state_.instance, wide(state_.icon));
            SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        }
        // Every control is made now, in the description's order (which stacks them, and is
        // the order Tab follows), and handed to the layer's control when it binds it.
        bool first_radio = true;
        std::vector<HWND> radios;
        for (const LayoutControl& control : declared.controls) {
            DWORD style = control_style(control);
            if (control.kind == ControlKind::radio_button && first_radio) {
                // The radio buttons of a window are one group.
                style |= WS_GROUP;
                first_radio = false;
            }
            const Rect& at = control.geometry;
            HWND child = CreateWindowExW(control.kind == ControlKind::edit || control.kind == ControlKind::memo ? WS_EX_CLIENTEDGE : 0,
                control_class(control.kind), L"", style, scaled(at.x, dpi_), scaled(at.y, dpi_), scaled(at.width, dpi_), scaled(at.height, dpi_),
                window_, nullptr, state_.instance, nullptr);
            if (!child)
                throw std::runtime_error(declared.name + ": cannot make the control " + control.name);
            // Each control stands over those declared before it, as where the layouts come from.
            SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            made_[control.name] = child;
            if (control.kind == ControlKind::radio_button)
                radios.push_back(child);
        }
        keyboard_.emplace(state_, window_, tab_order(), std::move(radios), window_keys());
        // Made on a screen of another dpi than the system's, the window is laid out for its own.
        if (const int dpi = window_dpi(window_, dpi_); dpi != dpi_) {
            rescale(dpi);
            resize(nullptr);
        }
    }

    ~Form() override
    {
        keyboard_.reset();
        for (const auto& [window, control] : natives_)
            control->outlived();
        natives_.clear();
        DestroyWindow(window_);
        DeleteObject(brush_);
    }

    std::unique_ptr<EditPeer> edit(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return adopt(std::make_unique<Edit>(basis(control), std::move(callbacks)));
    }

    std::unique_ptr<TrackBarPeer> track_bar(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return adopt(std::make_unique<TrackBar>(basis(control), std::move(callbacks)));
    }

    std::unique_ptr<ButtonPeer> button(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return adopt(std::make_unique<Button>(basis(control), std::move(callbacks)));
    }

    void show() override
    {
        if (!IsWindowVisible(window_))
            fit_on_screen();
        ShowWindow(window_, SW_SHOW);
        SetForegroundWindow(window_);
    }

    void hide() override { ShowWindow(window_, SW_HIDE); }
    bool visible() const override { return IsWindowVisible(window_) != FALSE; }
    HWND window() const { return window_; }

private:
    // Tab goes through the declared order, then through the other controls that take it.
    std::vector<HWND> tab_order() const
    {
        std::vector<HWND> order;
        for (const std::string& name : layout_.tab_order)
            order.push_back(made_.at(name));
        for (const LayoutControl& control : layout_.controls) {
            HWND child = made_.at(control.name);
            if ((control_style(control) & WS_TABSTOP) && std::find(order.begin(), order.end(), child) == order.end())
                order.push_back(child);
        }
        return order;
    }

    std::vector<WindowKey> window_keys() const
    {
        std::vector<WindowKey> keys;
        for (const WindowShortcut& shortcut : window_shortcuts(layout_))
            keys.push_back({shortcut.key, shortcut.control ? made_.at(shortcut.control->name) : nullptr});
        return keys;
    }

    friend LRESULT CALLBACK win32::form_procedure(HWND window, UINT message, WPARAM w, LPARAM l);

    LRESULT handle(UINT message, WPARAM w, LPARAM l)
    {
        if (LRESULT answer; answer_session_end(state_, message, w, answer))
            return answer;
        switch (message) {
        case WM_CLOSE:
            close_requested_();
            return 0;
        case WM_ACTIVATE:
            if (keyboard_ && LOWORD(w) == WA_INACTIVE)
                keyboard_->keep_focus();
            else if (keyboard_ && !HIWORD(w)) // not while minimised
                keyboard_->give_focus_back();
            return 0;
        case WM_SETFOCUS:
            if (keyboard_)
                keyboard_->give_focus_back();
            return 0;
        case dpi_scaled_size_message:
            // The size the window will have on a screen of another dpi: its client area scaled,
            // not its whole frame, so that the system's proposed place fits what it becomes.
            *reinterpret_cast<SIZE*>(l) = outer_size(static_cast<int>(w));
            return TRUE;
        case WM_DPICHANGED: {
            rescale(HIWORD(w));
            const RECT& proposed = *reinterpret_cast<const RECT*>(l);
            const POINT corner{proposed.left, proposed.top};
            resize(&corner);
            InvalidateRect(window_, nullptr, TRUE);
            return 0;
        }
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window_, &client);
            FillRect(reinterpret_cast<HDC>(w), &client, brush_);
            return 1;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            if (Native* control = native(reinterpret_cast<HWND>(l)))
                return reinterpret_cast<LRESULT>(control->colour(reinterpret_cast<HDC>(w), brush_, colour_));
            break;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            if (auto* button = dynamic_cast<Button*>(native(item.hwndItem))) {
                button->draw(item, brush_);
                return TRUE;
            }
            break;
        }
        case WM_COMMAND:
        case WM_HSCROLL:
            if (Native* control = native(reinterpret_cast<HWND>(l))) {
                control->notified(message == WM_COMMAND ? HIWORD(w) : 0);
                return 0;
            }
            break;
        default:
            break;
        }
        return DefWindowProcW(window_, message, w, l);
    }

    HWND take(const LayoutControl& control) const
    {
        auto made = made_.find(control.name);
        if (made == made_.end())
            throw std::logic_error(layout_.name + ": the window has no control " + control.name);
        return made->second;
    }

    ControlBasis basis(const LayoutControl& control)
    {
        return {take(control), control, layout_.font, state_.font_stand_ins, state_.accessible_names, dpi_,
            [this](HWND window) { natives_.erase(window); }};
    }

    template <class Peer>
    std::unique_ptr<Peer> adopt(std::unique_ptr<Peer> peer)
    {
        natives_[peer->window()] = peer.get();
        return peer;
    }

    Native* native(HWND window) const
    {
        auto found = natives_.find(window);
        return found == natives_.end() ? nullptr : found->second;
    }

    // The window's size, frame and all, with its client area laid out at `dpi`.
    SIZE outer_size(int dpi) const
    {
        RECT outer{0, 0, scaled(layout_.geometry.width, dpi), scaled(layout_.geometry.height, dpi)};
        adjust_window_rect(outer, style_, dpi);
        return {outer.right - outer.left, outer.bottom - outer.top};
    }

    // The window's size set for its client area at its dpi, and its top left corner moved to
    // `corner` where one is given. The frame is measured as the system drew it: under Wine it
    // keeps the system's dpi on every screen.
    void resize(const POINT* corner)
    {
        const SIZE outer = outer_size(dpi_);
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (corner ? 0 : SWP_NOMOVE);
        SetWindowPos(window_, nullptr, corner ? corner->x : 0, corner ? corner->y : 0, outer.cx, outer.cy, flags);
        RECT client;
        GetClientRect(window_, &client);
        const LONG width = scaled(layout_.geometry.width, dpi_), height = scaled(layout_.geometry.height, dpi_);
        if (client.right != width || client.bottom != height)
            SetWindowPos(window_, nullptr, 0, 0, outer.cx + width - client.right, outer.cy + height - client.bottom,
                SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Every control at its declared place and size, and with its fonts, at `dpi`.
    void rescale(int dpi)
    {
        dpi_ = dpi;
        for (const LayoutControl& control : layout_.controls) {
            const Rect& at = control.geometry;
            SetWindowPos(made_.at(control.name), nullptr, scaled(at.x, dpi), scaled(at.y, dpi), scaled(at.width, dpi),
                scaled(at.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
        }
        for (const auto& [window, control] : natives_)
            control->rescale(dpi);
    }

    // A window whose place would put part of it off the screen's work area is moved just
    // enough to fit; one wider (or taller) than the work area starts at its left (or top)
    // edge, and the rest of it lies off the screen. Wherever it fits, it stays.
    void fit_on_screen()
    {
        RECT outer, work;
        GetWindowRect(window_, &outer);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor))
            return;
        work = monitor.rcWork;
        const Point place = fitted_place({outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top},
            {work.left, work.top, work.right - work.left, work.bottom - work.top});
        if (place.x != outer.left || place.y != outer.top)
            SetWindowPos(window_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    State& state_;
    const LayoutDescription& layout_;
    std::function<void()> close_requested_;
    DWORD style_ = 0;
    int dpi_;
    COLORREF colour_ = 0;
    HBRUSH brush_ = nullptr;
    HWND window_ = nullptr;
    std::map<std::string, HWND> made_;
    std::map<HWND, Native*> natives_;
    std::optional<KeyboardNavigation> keyboard_;
};

} // namespace

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        created->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form)
        return form->handle(message, w, l);
    return DefWindowProcW(window, message, w, l);
}

std::unique_ptr<FormPeer> make_form(State& state, const WindowLayout& layout, std::function<void()> close_requested)
{
    return std::make_unique<Form>(state, layout, std::move(close_requested));
}

HWND window_of(const FormPeer& form)
{
    return static_cast<const Form&>(form).window();
}

} // namespace platform::win32
