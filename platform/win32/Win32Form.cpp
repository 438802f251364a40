// The Win32 backend's windows and controls, made with CreateWindowExW from the layout's
// description: the declared pixels are the client area's, scaled to the dpi of the screen the
// window is on, and laid out again when it moves to a screen of another.
#include "platform/Fit.h"
#include "platform/win32/Text.h"
#include "platform/win32/Win32.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace platform::win32 {

namespace {

constexpr wchar_t form_class[] = L"TramzelForm";
// WM_GETDPISCALEDSIZE, which Windows 10 sends before WM_DPICHANGED (its headers declare it only
// for programs that need Windows 10).
constexpr UINT dpi_scaled_size_message = 0x02E4;

COLORREF rgb(const Colour& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

int CALLBACK font_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool font_installed(const std::u16string& family)
{
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, wide(family), LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, font_found, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

HFONT make_font(const Font& font, int dpi)
{
    std::string family = font.family;
    if (!font_installed(from_utf8(family))) {
        for (const auto& [missing, substitute] : environment().font_substitutes) {
            if (missing == family)
                family = substitute;
        }
    }
    return CreateFontW(-MulDiv(font.point_size, dpi, 72), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL,
        font.italic, FALSE, FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, wide(from_utf8(family)));
}

// What Windows 10 and later tell of a window's own dpi, looked up by name so that the program
// still starts on older systems, which have one dpi for every screen.
template <class Function>
Function* user32_function(const char* name)
{
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The dpi of the screen `window` is on.
int window_dpi(HWND window)
{
    static auto* dpi_for_window = user32_function<UINT WINAPI(HWND)>("GetDpiForWindow");
    const UINT dpi = dpi_for_window ? dpi_for_window(window) : 0;
    return dpi ? static_cast<int>(dpi) : environment().dpi;
}

// `client` grown by the frame that a window of `style` has at `dpi`.
void adjust_window_rect(RECT& client, DWORD style, int dpi)
{
    static auto* adjust_for_dpi = user32_function<BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    if (!adjust_for_dpi || !adjust_for_dpi(&client, style, FALSE, 0, static_cast<UINT>(dpi)))
        AdjustWindowRectEx(&client, style, FALSE, 0);
}

class Form;

bool radio(HWND control)
{
    return (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// What every control of this backend has: its window, its font and colours, and the events its
// window's messages bring.
class Native {
public:
    Native(HWND window, const LayoutControl& layout, const Font& form_font, int dpi, ControlCallbacks callbacks)
        : window_(window), callbacks_(std::move(callbacks)), font_description_(layout.font ? *layout.font : form_font),
          font_(make_font(font_description_, dpi))
    {
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        if (layout.colour) {
            background_ = rgb(*layout.colour);
            brush_ = CreateSolidBrush(background_);
        }
        if (layout.font_colour)
            ink_ = rgb(*layout.font_colour);
    }
    virtual ~Native()
    {
        DestroyWindow(window_);
        DeleteObject(font_);
        if (brush_)
            DeleteObject(brush_);
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    HWND window() const { return window_; }
    // The window has moved to a screen of `dpi`: the control's font and sizes of its own follow
    // (its place and size are the window's to set).
    virtual void rescale(int dpi)
    {
        HFONT old = font_;
        font_ = make_font(font_description_, dpi);
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        DeleteObject(old);
    }
    // Erases the control in its own colour, never in its class's white first.
    bool erase(HDC dc) const
    {
        if (!brush_)
            return false;
        RECT client;
        GetClientRect(window_, &client);
        FillRect(dc, &client, brush_);
        return true;
    }
    // A WM_COMMAND or WM_HSCROLL notification from the control.
    virtual void notified(WORD /*code*/) {}
    // WM_CTLCOLOR*: the control's own colours, where the layout gives them; otherwise the
    // form's background.
    HBRUSH colour(HDC dc, HBRUSH form_brush, COLORREF form_colour) const
    {
        SetTextColor(dc, ink_);
        if (brush_) {
            SetBkColor(dc, background_);
            return brush_;
        }
        SetBkColor(dc, form_colour);
        return form_brush;
    }

protected:
    void fire(const std::function<void()>& callback) const
    {
        if (callback)
            callback();
    }

    HWND window_;
    ControlCallbacks callbacks_;

private:
    Font font_description_;
    HFONT font_;
    HBRUSH brush_ = nullptr;
    COLORREF background_ = 0;
    COLORREF ink_ = GetSysColor(COLOR_WINDOWTEXT);
};

template <class Peer>
class Control : public Peer, public Native {
public:
    using Native::Native;
    bool visible() const override { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }
    void set_visible(bool visible) override { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }
};

// A click on an edit box is the left button released over it; a flat button never takes the
// focus. Both are seen by subclassing the control's window.
LRESULT CALLBACK subclassed(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR data);

class Edit : public Control<EditPeer> {
public:
    Edit(HWND window, const LayoutControl& layout, const Font& form_font, int dpi, ControlCallbacks callbacks)
        : Control(window, layout, form_font, dpi, std::move(callbacks)), multi_line_(layout.kind == ControlKind::memo)
    {
        // A native edit box holds any length asked of it.
        SendMessageW(window_, EM_SETLIMITTEXT, 0, 0);
        showing_ = true;
        SetWindowTextW(window_, wide(native_text(from_utf8(layout.text))));
        showing_ = false;
        SetWindowSubclass(window_, subclassed, 1, reinterpret_cast<DWORD_PTR>(this));
    }
    ~Edit() override { RemoveWindowSubclass(window_, subclassed, 1); }

    std::u16string shown() const override { return layer_text(window_text(window_)); }

    void show(std::u16string_view text) override
    {
        showing_ = true;
        SetWindowTextW(window_, wide(native_text(std::u16string(text))));
        showing_ = false;
    }

    EditSelection selection() const override
    {
        DWORD start = 0, end = 0;
        SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // EM_GETSEL gives the two ends in order; the cursor is at the start of a selection the
        // user made leftwards, where the caret stands.
        POINT caret;
        if (start != end && GetFocus() == window_ && GetCaretPos(&caret)) {
            const LRESULT at = SendMessageW(window_, EM_POSFROMCHAR, start, 0);
            if (GET_X_LPARAM(at) == caret.x && GET_Y_LPARAM(at) == caret.y)
                return {end, start};
        }
        return {start, end};
    }

    void select(EditSelection selection) override
    {
        SendMessageW(window_, EM_SETSEL, selection.anchor, selection.cursor);
    }

    int frame_ms() const override
    {
        HDC screen = GetDC(nullptr);
        int rate = GetDeviceCaps(screen, VREFRESH);
        ReleaseDC(nullptr, screen);
        return rate > 1 ? (1000 + rate - 1) / rate : 17;
    }

    void notified(WORD code) override
    {
        if (code == EN_CHANGE && !showing_ && callbacks_.edited && !mid_character())
            callbacks_.edited(shown());
    }

    void released() const { fire(callbacks_.clicked); }
    void editing() const { fire(callbacks_.editing); }

private:
    // A character beyond 16 bits comes as two WM_CHARs: after the first half, the edit is
    // the user's once the second comes.
    bool mid_character() const
    {
        DWORD start = 0, end = 0;
        SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        if (start != end || start == 0)
            return false;
        const std::u16string text = window_text(window_);
        return start <= text.size() && IS_HIGH_SURROGATE(text[start - 1]);
    }

    // A memo's lines end in CR LF on Windows, in LF in the layer's text.
    std::u16string native_text(std::u16string text) const
    {
        if (!multi_line_)
            return text;
        std::u16string native;
        for (char16_t c : text) {
            if (c == u'\n')
                native += u'\r';
            native += c;
        }
        return native;
    }
    std::u16string layer_text(std::u16string native) const
    {
        if (!multi_line_)
            return native;
        std::u16string text;
        for (std::size_t i = 0; i < native.size(); ++i) {
            if (native[i] == u'\r' && i + 1 < native.size() && native[i + 1] == u'\n')
                continue;
            text += native[i];
        }
        return text;
    }

    const bool multi_line_;
    bool showing_ = false;
};

class TrackBar : public Control<TrackBarPeer> {
public:
    TrackBar(HWND window, const LayoutControl& layout, const Font& form_font, int dpi, ControlCallbacks callbacks)
        : Control(window, layout, form_font, dpi, std::move(callbacks))
    {
        SendMessageW(window_, TBM_SETRANGEMIN, FALSE, layout.minimum);
        SendMessageW(window_, TBM_SETRANGEMAX, FALSE, layout.maximum);
        SendMessageW(window_, TBM_SETLINESIZE, 0, layout.line_size);
        SendMessageW(window_, TBM_SETPAGESIZE, 0, layout.page_size);
        if (layout.tick_interval > 0)
            SendMessageW(window_, TBM_SETTICFREQ, static_cast<WPARAM>(layout.tick_interval), 0);
        SendMessageW(window_, TBM_SETSEL, FALSE, MAKELPARAM(layout.selection_start, layout.selection_end));
        set_thumb_length(dpi);
        SendMessageW(window_, TBM_SETPOS, TRUE, layout.position);
        position_ = layout.position;
    }

    void rescale(int dpi) override
    {
        Native::rescale(dpi);
        set_thumb_length(dpi);
    }

    int position() const override { return static_cast<int>(SendMessageW(window_, TBM_GETPOS, 0, 0)); }

    // A position the program sets is a change as much as one the user makes.
    void set_position(int position) override
    {
        SendMessageW(window_, TBM_SETPOS, TRUE, position);
        notified(0);
    }

    void notified(WORD) override
    {
        int now = position();
        if (now != position_) {
            position_ = now;
            fire(callbacks_.changed);
        }
    }

private:
    void set_thumb_length(int dpi) { SendMessageW(window_, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(scaled(16, dpi)), 0); }

    int position_;
};

class Button : public Control<ButtonPeer> {
public:
    Button(HWND window, const LayoutControl& layout, const Font& form_font, int dpi, ControlCallbacks callbacks)
        : Control(window, layout, form_font, dpi, std::move(callbacks)), flat_(layout.flat || !layout.takes_focus),
          was_checked_(layout.checked)
    {
        SetWindowTextW(window_, wide(from_utf8(layout.text)));
        SendMessageW(window_, BM_SETCHECK, layout.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (flat_)
            SetWindowSubclass(window_, subclassed, 2, reinterpret_cast<DWORD_PTR>(this));
    }
    ~Button() override
    {
        if (flat_)
            RemoveWindowSubclass(window_, subclassed, 2);
    }

    bool checked() const override { return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void set_checked(bool checked) override;
    // Another radio button of the window was checked.
    void uncheck()
    {
        SendMessageW(window_, BM_SETCHECK, BST_UNCHECKED, 0);
        was_checked_ = false;
    }

    // A flat button: its caption on the window's colour, an edge raised under the mouse and
    // sunk while pressed.
    void draw(const DRAWITEMSTRUCT& item, HBRUSH form_brush) const
    {
        RECT area = item.rcItem;
        FillRect(item.hDC, &area, form_brush);
        if (item.itemState & ODS_SELECTED)
            DrawEdge(item.hDC, &area, BDR_SUNKENOUTER, BF_RECT);
        else if (hovered_)
            DrawEdge(item.hDC, &area, BDR_RAISEDINNER, BF_RECT);
        std::u16string caption = window_text(window_);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
        if (item.itemState & ODS_SELECTED)
            OffsetRect(&area, 1, 1);
        DrawTextW(item.hDC, wide(caption), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    void hover(bool over)
    {
        if (over == hovered_)
            return;
        hovered_ = over;
        if (over) {
            TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window_, 0};
            TrackMouseEvent(&leave);
        }
        InvalidateRect(window_, nullptr, TRUE);
    }
    void notified(WORD code) override;

    Form* form = nullptr;

private:
    bool flat_;
    bool hovered_ = false;
    // Whether a radio button was checked before Windows checks it for a click.
    bool was_checked_;
};

LRESULT CALLBACK subclassed(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id, DWORD_PTR data)
{
    if (id == 1 && message == WM_ERASEBKGND && reinterpret_cast<const Edit*>(data)->erase(reinterpret_cast<HDC>(w)))
        return 1;
    if (id == 1) {
        switch (message) {
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_IME_CHAR:
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case WM_UNDO:
        case WM_LBUTTONDOWN:
        case WM_CONTEXTMENU:
            reinterpret_cast<const Edit*>(data)->editing();
            break;
        default:
            break;
        }
    }
    if (id == 1 && message == WM_LBUTTONUP) {
        LRESULT result = DefSubclassProc(window, message, w, l);
        RECT client;
        GetClientRect(window, &client);
        POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (PtInRect(&client, at))
            reinterpret_cast<const Edit*>(data)->released();
        return result;
    }
    if (id == 2 && message == WM_SETFOCUS) {
        // Give the focus back to where it was: a flat button is clicked, never focused.
        if (w)
            SetFocus(reinterpret_cast<HWND>(w));
        return 0;
    }
    if (id == 2 && (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE))
        reinterpret_cast<Button*>(data)->hover(message == WM_MOUSEMOVE);
    return DefSubclassProc(window, message, w, l);
}

DWORD control_style(const LayoutControl& control)
{
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (control.visible ? WS_VISIBLE : 0);
    if (control.takes_focus && !control.flat)
        style |= WS_TABSTOP;
    switch (control.kind) {
    case ControlKind::edit:
        return style | ES_AUTOHSCROLL;
    case ControlKind::memo:
        style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        if (control.vertical_scroll_bar == ScrollBar::always_on)
            style |= WS_VSCROLL;
        if (control.horizontal_scroll_bar == ScrollBar::always_on)
            style |= WS_HSCROLL;
        if (!control.wraps)
            style |= ES_AUTOHSCROLL;
        return style;
    case ControlKind::track_bar:
        style |= TBS_HORZ | TBS_FIXEDLENGTH | TBS_ENABLESELRANGE;
        if (control.ticks_below)
            style |= TBS_BOTTOM | TBS_AUTOTICKS;
        else
            style |= TBS_NOTICKS;
        return style;
    case ControlKind::button:
        return style | BS_PUSHBUTTON;
    case ControlKind::speed_button:
        // Drawn by the button itself: flat on the window, raised only under the mouse.
        return style | BS_OWNERDRAW;
    case ControlKind::check_box:
        return style | BS_AUTOCHECKBOX;
    case ControlKind::radio_button:
        return style | BS_AUTORADIOBUTTON;
    }
    return style;
}

const wchar_t* control_class(ControlKind kind)
{
    switch (kind) {
    case ControlKind::edit:
    case ControlKind::memo:
        return L"EDIT";
    case ControlKind::track_bar:
        return TRACKBAR_CLASSW;
    default:
        return L"BUTTON";
    }
}

class Form;
// The program's windows, for the keys that move between their controls.
std::map<HWND, Form*>& form_windows()
{
    static std::map<HWND, Form*> windows;
    return windows;
}

class Form : public FormPeer {
public:
    Form(const WindowLayout& layout, std::function<void()> close_requested)
        : layout_(layout.description), close_requested_(std::move(close_requested)), dpi_(environment().dpi)
    {
        register_class();
        const LayoutDescription& declared = layout_;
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
        colour_ = declared.colour ? rgb(*declared.colour) : GetSysColor(COLOR_BTNFACE);
        brush_ = CreateSolidBrush(colour_);
        const SIZE outer = outer_size(dpi_);
        window_ = CreateWindowExW(0, form_class, wide(from_utf8(declared.caption)), style_,
            declared.position ? scaled(place.x, dpi_) : CW_USEDEFAULT, declared.position ? scaled(place.y, dpi_) : CW_USEDEFAULT,
            outer.cx, outer.cy, nullptr, nullptr, environment().instance, this);
        if (!window_)
            throw std::runtime_error(declared.name + ": cannot make the window");
        if (!environment().icon.empty()) {
            HICON icon = LoadIconW(environment().instance, wide(environment().icon));
            SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
            SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        }
        // Every control is made now, in the description's order (which stacks them, and is
        // the order Tab follows), and handed to the layer's control when it binds it.
        bool first_radio = true;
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
                window_, nullptr, environment().instance, nullptr);
            if (!child)
                throw std::runtime_error(declared.name + ": cannot make the control " + control.name);
            // Each control stands over those declared before it, as where the layouts come from.
            SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            made_[control.name] = child;
        }
        // Tab goes through the declared order, then through the other controls that take it.
        for (const std::string& name : declared.tab_order)
            tab_order_.push_back(made_.at(name));
        for (const LayoutControl& control : declared.controls) {
            HWND child = made_.at(control.name);
            if ((control_style(control) & WS_TABSTOP) && std::find(tab_order_.begin(), tab_order_.end(), child) == tab_order_.end())
                tab_order_.push_back(child);
        }
        form_windows()[window_] = this;
        // Made on a screen of another dpi than the system's, the window is laid out for its own.
        if (const int dpi = window_dpi(window_); dpi != dpi_) {
            rescale(dpi);
            resize(nullptr);
        }
    }

    // Moves the focus to the next control that Tab reaches from the focused one (the previous
    // with Shift).
    void tab(bool backward)
    {
        if (HWND next = tab_stop_after(GetFocus(), backward))
            SetFocus(next);
    }

    // An arrow key on a radio button selects the next of the window's radio buttons in their
    // order on the screen (the previous with Left and Up), round from the last to the first, and
    // clicks it as the user would; gives whether `from` was one. The layout stacks the controls
    // in its own order, which is not the screen's, so Windows' own walk through the group in
    // that stacking order is not used.
    bool arrow(HWND from, bool backward)
    {
        std::vector<HWND> group;
        for (const Button* button : radios_) {
            HWND window = button->window();
            if (window == from || (IsWindowVisible(window) && IsWindowEnabled(window)))
                group.push_back(window);
        }
        if (std::find(group.begin(), group.end(), from) == group.end())
            return false;
        std::sort(group.begin(), group.end(), [](HWND a, HWND b) {
            RECT first, second;
            GetWindowRect(a, &first);
            GetWindowRect(b, &second);
            return std::pair(first.top, first.left) < std::pair(second.top, second.left);
        });
        const auto at = std::find(group.begin(), group.end(), from);
        const auto count = static_cast<long>(group.size());
        HWND next = group[static_cast<std::size_t>(((at - group.begin() + (backward ? -1 : 1)) % count + count) % count)];
        SetFocus(next);
        if (SendMessageW(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
            SendMessageW(next, BM_CLICK, 0, 0);
        return true;
    }

    ~Form() override
    {
        form_windows().erase(window_);
        natives_.clear();
        DestroyWindow(window_);
        DeleteObject(brush_);
    }

    std::unique_ptr<EditPeer> edit(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return adopt(std::make_unique<Edit>(take(control), control, layout_.font, dpi_, std::move(callbacks)));
    }

    std::unique_ptr<TrackBarPeer> track_bar(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        return adopt(std::make_unique<TrackBar>(take(control), control, layout_.font, dpi_, std::move(callbacks)));
    }

    std::unique_ptr<ButtonPeer> button(const LayoutControl& control, ControlCallbacks callbacks) override
    {
        auto button = std::make_unique<Button>(take(control), control, layout_.font, dpi_, std::move(callbacks));
        button->form = this;
        if (control.kind == ControlKind::radio_button)
            radios_.push_back(button.get());
        return adopt(std::move(button));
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

    // Checking one radio button unchecks the window's others.
    void checked(const Button* radio)
    {
        for (Button* other : radios_) {
            if (other != radio)
                other->uncheck();
        }
    }

    HWND window() const { return window_; }

private:
    // The control that Tab reaches from `from` (from before the first, when `from` is none of
    // the tab order): a visible and enabled one, and of the radio buttons the checked one only.
    HWND tab_stop_after(HWND from, bool backward) const
    {
        const auto count = static_cast<long>(tab_order_.size());
        auto at = std::find(tab_order_.begin(), tab_order_.end(), from);
        long start = at == tab_order_.end() ? (backward ? 0 : -1) : at - tab_order_.begin();
        for (long step = 1; step <= count; ++step) {
            HWND next = tab_order_[static_cast<std::size_t>(((start + (backward ? -step : step)) % count + count) % count)];
            if (IsWindowVisible(next) && IsWindowEnabled(next) && !unchecked_radio(next))
                return next;
        }
        return nullptr;
    }

    // What Windows' dialog manager does for its dialogs, and a window does not do by itself:
    // a window that goes inactive keeps in mind which of its controls had the focus, and
    // gives it back when it is active again; one that has none to give back (it opens, or that
    // control is hidden now) gives it to its first tab stop.
    void keep_focus()
    {
        HWND focus = GetFocus();
        if (focus && IsChild(window_, focus))
            focused_ = focus;
    }
    void give_focus_back()
    {
        const bool usable = focused_ && IsWindow(focused_) && IsChild(window_, focused_) && IsWindowVisible(focused_)
            && IsWindowEnabled(focused_);
        if (HWND control = usable ? focused_ : tab_stop_after(nullptr, false))
            SetFocus(control);
    }

    static void register_class()
    {
        static const bool registered = [] {
            WNDCLASSEXW window_class{};
            window_class.cbSize = sizeof window_class;
            window_class.lpfnWndProc = procedure;
            window_class.hInstance = environment().instance;
            window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            window_class.lpszClassName = form_class;
            return RegisterClassExW(&window_class) != 0;
        }();
        if (!registered)
            throw std::runtime_error("cannot register the windows' class");
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l)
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

    LRESULT handle(UINT message, WPARAM w, LPARAM l)
    {
        switch (message) {
        case WM_CLOSE:
            close_requested_();
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(w) == WA_INACTIVE)
                keep_focus();
            else if (!HIWORD(w)) // not while minimised
                give_focus_back();
            return 0;
        case WM_SETFOCUS:
            give_focus_back();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (w)
                end_with_the_session();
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

    // A radio button that Tab passes over: the group is entered at its checked one.
    bool unchecked_radio(HWND control) const
    {
        if (!radio(control) || SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return false;
        return std::any_of(made_.begin(), made_.end(), [&](const auto& made) {
            return radio(made.second) && SendMessageW(made.second, BM_GETCHECK, 0, 0) == BST_CHECKED;
        });
    }

    HWND take(const LayoutControl& control)
    {
        auto made = made_.find(control.name);
        if (made == made_.end())
            throw std::logic_error(layout_.name + ": the window has no control " + control.name);
        return made->second;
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

    const LayoutDescription& layout_;
    std::function<void()> close_requested_;
    DWORD style_ = 0;
    int dpi_;
    COLORREF colour_ = 0;
    HBRUSH brush_ = nullptr;
    HWND window_ = nullptr;
    std::map<std::string, HWND> made_;
    std::map<HWND, Native*> natives_;
    std::vector<Button*> radios_;
    std::vector<HWND> tab_order_;
    HWND focused_ = nullptr;
};

void Button::set_checked(bool checked)
{
    const bool was_checked = this->checked();
    const bool is_radio = radio(window_);
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    was_checked_ = checked;
    if (checked && form && is_radio)
        form->checked(this);
    // As when the user does it: a check box that changes, a radio button that becomes checked.
    if (checked != was_checked && (checked || !is_radio))
        fire(callbacks_.clicked);
}

void Button::notified(WORD code)
{
    if (code != BN_CLICKED)
        return;
    // Windows unchecks the others of a radio button's group by their stacking, which here is
    // the layout's and not the group's. A radio button that was checked already is not
    // clicked again.
    if (radio(window_)) {
        const bool again = was_checked_;
        was_checked_ = checked();
        if (form && was_checked_)
            form->checked(this);
        if (again)
            return;
    }
    fire(callbacks_.clicked);
}

} // namespace

std::unique_ptr<FormPeer> make_form(const WindowLayout& layout, std::function<void()> close_requested)
{
    return std::make_unique<Form>(layout, std::move(close_requested));
}

HWND window_of(const FormPeer& form)
{
    return static_cast<const Form&>(form).window();
}

HWND window_of(const ControlPeer& control)
{
    return dynamic_cast<const Native&>(control).window();
}

bool dialog_message(MSG& message)
{
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    auto form = form_windows().find(root);
    if (!root || form == form_windows().end())
        return false;
    // Tab and the arrows among radio buttons follow the layout's order and the screen's, which
    // are not the order the controls are stacked in.
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        form->second->tab(GetKeyState(VK_SHIFT) & 0x8000);
        return true;
    }
    if (message.message == WM_KEYDOWN && (message.wParam == VK_LEFT || message.wParam == VK_UP
            || message.wParam == VK_RIGHT || message.wParam == VK_DOWN)
        && form->second->arrow(message.hwnd, message.wParam == VK_LEFT || message.wParam == VK_UP))
        return true;
    return IsDialogMessageW(root, &message);
}

} // namespace platform::win32
