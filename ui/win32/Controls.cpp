// The control peers: each control's window of Windows' own classes, what it shows and what its
// messages tell.
#include "ui/win32/Controls.h"

#include "text/Codec.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Text.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>
#include <utility>

namespace platform::win32 {

namespace {

COLORREF rgb(const Colour& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

} // namespace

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
        // Checked by the layer, which keeps the window's radio buttons one group: Windows' own
        // auto radio button unchecks the others of its group by their stacking, which here is
        // the layout's and not the group's.
        return style | BS_RADIOBUTTON;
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

std::vector<FieldLack> fields_windows_lacks(const LayoutControl& control)
{
    const ControlKind kind = control.kind;
    const bool memo = kind == ControlKind::memo;
    const bool button = kind == ControlKind::button || kind == ControlKind::speed_button
        || kind == ControlKind::check_box || kind == ControlKind::radio_button;
    return {
        // Tab moves between the controls in every box.
        {"tab_changes_focus", memo && !control.tab_changes_focus},
        // An edit control has its scroll bars always or never.
        {"vertical_scroll_bar", memo && control.vertical_scroll_bar == ScrollBar::as_needed},
        {"horizontal_scroll_bar", memo && control.horizontal_scroll_bar == ScrollBar::as_needed},
        // A speed button is drawn flat here, raised only under the mouse.
        {"flat", kind == ControlKind::speed_button && !control.flat},
        // Only a button can be kept from the focus (a click on it gives the focus back).
        {"takes_focus", !button && !control.takes_focus},
        // A button's caption is drawn in the system's colours (under visual styles whatever
        // its window says), a push button's face too; a track bar has no text.
        {"font_colour", (button || kind == ControlKind::track_bar) && control.font_colour.has_value()},
        {"colour", (kind == ControlKind::button || kind == ControlKind::speed_button) && control.colour.has_value()},
        {"font", kind == ControlKind::track_bar && control.font.has_value()},
    };
}

Native::Native(const ControlBasis& basis, ControlCallbacks callbacks)
    : window_(basis.window), callbacks_(std::move(callbacks)), gone_(basis.gone),
      font_description_(basis.layout.font ? *basis.layout.font : basis.form_font),
      font_stand_ins_(basis.font_stand_ins), font_(make_font(font_description_, basis.dpi, font_stand_ins_))
{
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (basis.layout.colour) {
        background_ = rgb(*basis.layout.colour);
        brush_ = CreateSolidBrush(background_);
    }
    if (basis.layout.font_colour)
        ink_ = rgb(*basis.layout.font_colour);
    if (!basis.layout.accessible_name.empty()) {
        basis.names.name(window_, from_utf8(basis.layout.accessible_name));
        named_by_ = &basis.names;
    }
    if (basis.layout.shortcut) {
        basis.names.keyboard_shortcut(window_, from_utf8(shortcut_text(basis.layout.shortcut)));
        named_by_ = &basis.names;
    }
}

Native::~Native()
{
    if (gone_)
        gone_(window_);
    if (class_procedure_) {
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(class_procedure_));
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    }
    // A control that goes takes the keyboard with it. Handed to its window, which hands it on
    // to the next tab stop, the focus would pass through every control of a window taken down
    // (the program's end takes them one by one), each told of it and drawn focused as it goes.
    if (GetFocus() == window_)
        SetFocus(nullptr);
    if (named_by_)
        named_by_->forget(window_);
    DestroyWindow(window_);
    DeleteObject(font_);
    if (brush_)
        DeleteObject(brush_);
}

void Native::rescale(int dpi)
{
    HFONT old = font_;
    font_ = make_font(font_description_, dpi, font_stand_ins_);
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    DeleteObject(old);
}

void Native::subclass()
{
    // comctl32's SetWindowSubclass finds its procedures by a property of the window, which
    // Wine looks up through wineserver at each of the window's messages; the peer is found
    // in the process.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    class_procedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Native::subclassed)));
}

LRESULT CALLBACK Native::subclassed(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return reinterpret_cast<Native*>(GetWindowLongPtrW(window, GWLP_USERDATA))->procedure(message, w, l);
}

LRESULT Native::procedure(UINT message, WPARAM w, LPARAM l)
{
    return CallWindowProcW(class_procedure_, window_, message, w, l);
}

bool Native::erase(HDC dc) const
{
    if (!brush_)
        return false;
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, brush_);
    return true;
}

HBRUSH Native::colour(HDC dc, HBRUSH form_brush, COLORREF form_colour) const
{
    SetTextColor(dc, ink_);
    if (brush_) {
        SetBkColor(dc, background_);
        return brush_;
    }
    SetBkColor(dc, form_colour);
    return form_brush;
}

Edit::Edit(const ControlBasis& basis, ControlCallbacks callbacks)
    : Control(basis, std::move(callbacks)),
      line_breaks_(basis.layout.kind == ControlKind::memo ? LineBreaks::crlf : LineBreaks::none)
{
    // A native edit box holds any length asked of it.
    SendMessageW(window_, EM_SETLIMITTEXT, 0, 0);
    forms_ = forms_in(font());
    // The layout's lines end in LF, as the user's may: shown as the control shows the text.
    show(to_shown(from_shown(from_utf8(basis.layout.text), line_breaks_), line_breaks_, forms_));
    subclass();
}

std::u16string Edit::shown() const
{
    return window_text(window_);
}

void Edit::show(std::u16string_view text)
{
    showing_ = true;
    SetWindowTextW(window_, wide(std::u16string(text)));
    showing_ = false;
}

EditSelection Edit::selection() const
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

void Edit::select(EditSelection selection)
{
    SendMessageW(window_, EM_SETSEL, selection.anchor, selection.cursor);
}

int Edit::frame_ms() const
{
    HDC screen = GetDC(nullptr);
    int rate = GetDeviceCaps(screen, VREFRESH);
    ReleaseDC(nullptr, screen);
    return rate > 1 ? (1000 + rate - 1) / rate : 17;
}

void Edit::notified(WORD code)
{
    if (code == EN_CHANGE && !showing_ && callbacks_.edited && !mid_character())
        callbacks_.edited(shown());
}

void Edit::rescale(int dpi)
{
    Native::rescale(dpi);
    forms_ = forms_in(font());
}

void Edit::copy() const
{
    DWORD start = 0, end = 0;
    SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string shown = window_text(window_);
    if (start >= end || end > shown.size() || !OpenClipboard(window_))
        return;
    const std::u16string text = carried(std::u16string_view(shown).substr(start, end - start), line_breaks_);
    EmptyClipboard();
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t))) {
        auto* units = static_cast<char16_t*>(GlobalLock(memory));
        std::copy(text.begin(), text.end(), units);
        units[text.size()] = u'\0';
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

void Edit::paste() const
{
    if (!OpenClipboard(window_))
        return;
    std::u16string text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const char16_t*>(GlobalLock(memory))) {
            text = units;
            GlobalUnlock(memory);
        }
    }
    CloseClipboard();
    const std::u16string shown = to_shown(from_shown(text, line_breaks_), line_breaks_, forms_);
    SendMessageW(window_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide(shown)));
}

bool Edit::mid_character() const
{
    DWORD start = 0, end = 0;
    SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    if (start != end || start == 0)
        return false;
    const std::u16string text = window_text(window_);
    return start <= text.size() && IS_HIGH_SURROGATE(text[start - 1]);
}

// An edit box erased in its own colour; what is about to edit it, and a click on it: the left
// button released over it.
LRESULT Edit::procedure(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_ERASEBKGND:
        if (erase(reinterpret_cast<HDC>(w)))
            return 1;
        break;
    case WM_COPY:
        copy();
        return 0;
    case WM_CUT:
        fire(callbacks_.editing);
        copy();
        SendMessageW(window_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
        return 0;
    case WM_PASTE:
        fire(callbacks_.editing);
        if (line_breaks_ != LineBreaks::none)
            break;
        paste();
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_IME_CHAR:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_LBUTTONDOWN:
    case WM_CONTEXTMENU:
        fire(callbacks_.editing);
        break;
    case WM_LBUTTONUP: {
        LRESULT result = Native::procedure(message, w, l);
        RECT client;
        GetClientRect(window_, &client);
        POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        if (PtInRect(&client, at))
            fire(callbacks_.clicked);
        return result;
    }
    default:
        break;
    }
    return Native::procedure(message, w, l);
}

TrackBar::TrackBar(const ControlBasis& basis, ControlCallbacks callbacks)
    : Control(basis, std::move(callbacks))
{
    const LayoutControl& layout = basis.layout;
    SendMessageW(window_, TBM_SETRANGEMIN, FALSE, layout.minimum);
    SendMessageW(window_, TBM_SETRANGEMAX, FALSE, layout.maximum);
    SendMessageW(window_, TBM_SETLINESIZE, 0, layout.line_size);
    SendMessageW(window_, TBM_SETPAGESIZE, 0, layout.page_size);
    if (layout.tick_interval > 0)
        SendMessageW(window_, TBM_SETTICFREQ, static_cast<WPARAM>(layout.tick_interval), 0);
    SendMessageW(window_, TBM_SETSEL, FALSE, MAKELPARAM(layout.selection_start, layout.selection_end));
    set_thumb_length(basis.dpi);
    SendMessageW(window_, TBM_SETPOS, TRUE, layout.position);
    position_ = layout.position;
}

void TrackBar::rescale(int dpi)
{
    Native::rescale(dpi);
    set_thumb_length(dpi);
}

int TrackBar::position() const
{
    return static_cast<int>(SendMessageW(window_, TBM_GETPOS, 0, 0));
}

void TrackBar::set_position(int position)
{
    SendMessageW(window_, TBM_SETPOS, TRUE, position);
    notified(0);
}

void TrackBar::notified(WORD)
{
    int now = position();
    if (now != position_) {
        position_ = now;
        fire(callbacks_.changed);
    }
}

void TrackBar::set_thumb_length(int dpi)
{
    SendMessageW(window_, TBM_SETTHUMBLENGTH, static_cast<WPARAM>(scaled(16, dpi)), 0);
}

Button::Button(const ControlBasis& basis, ControlCallbacks callbacks)
    : Control(basis, std::move(callbacks)), radio_(basis.layout.kind == ControlKind::radio_button),
      flat_(basis.layout.flat || !basis.layout.takes_focus)
{
    SetWindowTextW(window_, wide(from_utf8(basis.layout.text)));
    SendMessageW(window_, BM_SETCHECK, basis.layout.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (flat_)
        subclass();
}

bool Button::checked() const
{
    return SendMessageW(window_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Button::set_checked(bool checked)
{
    SendMessageW(window_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Button::notified(WORD code)
{
    if (code != BN_CLICKED)
        return;
    // A radio button checks nothing by itself; a click on the one checked already checks
    // nothing at all.
    if (radio_) {
        if (checked())
            return;
        set_checked(true);
    }
    fire(callbacks_.clicked);
}

HWND window_of(const ControlPeer& control)
{
    return dynamic_cast<const Native&>(control).window();
}

void Button::draw(const DRAWITEMSTRUCT& item, HBRUSH form_brush) const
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

void Button::hover(bool over)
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

// A flat button is clicked, never focused, and raised under the mouse.
LRESULT Button::procedure(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
    case WM_SETFOCUS:
        // Give the focus back to where it was.
        if (w)
            SetFocus(reinterpret_cast<HWND>(w));
        return 0;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        hover(message == WM_MOUSEMOVE);
        break;
    default:
        break;
    }
    return Native::procedure(message, w, l);
}

} // namespace platform::win32
