// The test driver on Win32: the system's own input (SendInput: the mouse moved and its button
// pressed on the screen, keys by their virtual-key codes, text as Unicode keystrokes), handled
// by the program's message loop as a person's is, and what the native controls show, read with
// their own messages (WM_GETTEXT, EM_GETSEL, BM_GETCHECK, TBM_GETPOS). Everything reaches the
// controls through the system's input queue; nothing is posted to them.
#include "driver.h"

#include "platform/Application.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Text.h"
#include "ui/win32/Win32Form.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <utility>
#include <vector>

namespace test::drive {

using platform::win32::window_of;
using platform::win32::window_text;

namespace {

using Clock = std::chrono::steady_clock;

HWND native(const TControl* control)
{
    return window_of(control->Peer());
}

bool multi_line(HWND edit)
{
    return (GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE) != 0;
}

// The program's messages run until the system's input queue holds nothing for the program,
// and what handling it posted (the characters of the keys) has run too.
void settle()
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    do
        Application->ProcessMessages();
    while (HIWORD(GetQueueStatus(QS_INPUT)) != 0 && Clock::now() < deadline);
    Application->ProcessMessages();
}

// Waits, for a few seconds at most, for `window` to be the one in front.
bool in_front_soon(HWND window)
{
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (GetForegroundWindow() != window && Clock::now() < deadline)
        run_for(5);
    return GetForegroundWindow() == window;
}

// The input goes to the window in front, and there to the focused control: the control's
// window is brought to the front first, as a person would click it.
void in_front(HWND control)
{
    HWND window = GetAncestor(control, GA_ROOT);
    if (GetForegroundWindow() == window)
        return;
    SetForegroundWindow(window);
    EXPECT_TRUE(in_front_soon(window)) << "the window is not in front";
}

void send_later(std::vector<INPUT> inputs)
{
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    EXPECT_EQ(sent, inputs.size()) << "the system took only part of the input";
}

void send(std::vector<INPUT> inputs)
{
    send_later(std::move(inputs));
    settle();
}

INPUT key_input(WORD code, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (code) {
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    return input;
}

WORD virtual_key(Key key)
{
    switch (key) {
    case Key::home:
        return VK_HOME;
    case Key::end:
        return VK_END;
    case Key::left:
        return VK_LEFT;
    case Key::right:
        return VK_RIGHT;
    case Key::up:
        return VK_UP;
    case Key::down:
        return VK_DOWN;
    case Key::page_up:
        return VK_PRIOR;
    case Key::page_down:
        return VK_NEXT;
    case Key::space:
        return VK_SPACE;
    case Key::enter:
        return VK_RETURN;
    case Key::tab:
        return VK_TAB;
    case Key::escape:
        return VK_ESCAPE;
    case Key::f1:
        return VK_F1;
    case Key::c:
        return 'C';
    case Key::u:
        return 'U';
    case Key::v:
        return 'V';
    case Key::x:
        return 'X';
    }
    return 0;
}

// The mouse over `at` of `control`, and the input for `buttons` pressed or released there.
std::vector<INPUT> mouse_at(HWND control, Point at, std::vector<DWORD> buttons)
{
    in_front(control);
    POINT on_screen{at.x, at.y};
    ClientToScreen(control, &on_screen);
    SetCursorPos(on_screen.x, on_screen.y);
    std::vector<INPUT> inputs;
    for (DWORD button : buttons) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = button;
        inputs.push_back(input);
    }
    return inputs;
}

// An edit box's text has CR LF where a memo breaks its lines; a person sees a line break.
std::u16string as_seen(std::u16string text)
{
    for (auto at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at))
        text.erase(at, 1);
    return text;
}

DWORD selection_end(HWND edit, bool end)
{
    DWORD start = 0, stop = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
    return end ? stop : start;
}

} // namespace

Point size_of(const TControl* control)
{
    RECT client;
    GetClientRect(native(control), &client);
    return {client.right, client.bottom};
}

void click(TControl* control)
{
    const Point size = size_of(control);
    click(control, {size.x / 2, size.y / 2});
}

void click(TControl* control, Point at)
{
    press(control, at);
    release(control, at);
}

void click_later(TControl* control)
{
    const Point size = size_of(control);
    send_later(mouse_at(native(control), {size.x / 2, size.y / 2}, {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP}));
}

void press(TControl* control, Point at)
{
    send(mouse_at(native(control), at, {MOUSEEVENTF_LEFTDOWN}));
}

void release(TControl* control, Point at)
{
    send(mouse_at(native(control), at, {MOUSEEVENTF_LEFTUP}));
}

void focus(TControl* control)
{
    HWND window = native(control);
    in_front(window);
    if (GetFocus() != window) {
        SetFocus(window);
        settle();
    }
}

bool has_focus(const TControl* control)
{
    return GetFocus() == native(control);
}

void key(TControl* control, Key key, unsigned modifiers)
{
    focus(control);
    std::vector<INPUT> inputs;
    if (modifiers & shift)
        inputs.push_back(key_input(VK_SHIFT, false));
    if (modifiers & drive::control)
        inputs.push_back(key_input(VK_CONTROL, false));
    inputs.push_back(key_input(virtual_key(key), false));
    inputs.push_back(key_input(virtual_key(key), true));
    if (modifiers & drive::control)
        inputs.push_back(key_input(VK_CONTROL, true));
    if (modifiers & shift)
        inputs.push_back(key_input(VK_SHIFT, true));
    send(inputs);
}

void type(TControl* control, std::u16string_view text)
{
    focus(control);
    for (char16_t unit : text) {
        INPUT input[2]{};
        for (INPUT& stroke : input) {
            stroke.type = INPUT_KEYBOARD;
            stroke.ki.wScan = unit;
            stroke.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        send({input[0], input[1]});
    }
}

std::u16string shown(const TCustomEdit* box)
{
    return as_seen(window_text(native(box)));
}

std::u16string selected(const TCustomEdit* box)
{
    HWND edit = native(box);
    const std::u16string text = window_text(edit);
    const DWORD start = selection_end(edit, false), end = selection_end(edit, true);
    return as_seen(text.substr(start, end - start));
}

std::size_t cursor(const TCustomEdit* box)
{
    HWND edit = native(box);
    return as_seen(window_text(edit).substr(0, selection_end(edit, true))).size();
}

void place_cursor(TCustomEdit* box, std::size_t place)
{
    HWND edit = native(box);
    const std::u16string text = window_text(edit);
    std::size_t at = 0;
    for (std::size_t seen = 0; seen < place && at < text.size(); ++seen)
        at += text.compare(at, 2, u"\r\n") == 0 && multi_line(edit) ? 2 : 1;
    SendMessageW(edit, EM_SETSEL, at, at);
}

int lines(const TCustomEdit* box)
{
    return static_cast<int>(SendMessageW(native(box), EM_GETLINECOUNT, 0, 0));
}

bool checked(const TCheckControl* control)
{
    return SendMessageW(native(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void (*const screen_reader_toggle)(TCheckControl* control) = nullptr;

int position(const TTrackBar* track_bar)
{
    return static_cast<int>(SendMessageW(native(track_bar), TBM_GETPOS, 0, 0));
}

const bool track_bar_keys_go_the_windows_way = true;

void prepare_the_backend()
{
    // The Win32 backend's windows need nothing set before they are made.
}

const char* const slow_listing_of_a_huge_paste =
    "under Wine the Win32 memo takes more than 5 minutes of processor time to show the listing of 100,000 "
    "characters (500,000 characters in one line), where the strip takes the paste in 2.5 s";

Point beside_the_handle(const TTrackBar* track_bar, int beside)
{
    RECT channel, handle;
    SendMessageW(native(track_bar), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(native(track_bar), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&handle));
    return {beside > 0 ? handle.right + beside : handle.left + beside, (channel.top + channel.bottom) / 2};
}

std::u16string caption(const TControl* button)
{
    return window_text(native(button));
}

std::u16string caption(const TForm* form)
{
    return window_text(window_of(form->Peer()));
}

bool comes_to_front(TForm* form)
{
    return in_front_soon(window_of(form->Peer()));
}

void close(TForm* form)
{
    // Alt+F4 on the window in front: the system makes it the close button's request.
    HWND window = window_of(form->Peer());
    in_front(window);
    send({key_input(VK_MENU, false), key_input(VK_F4, false), key_input(VK_F4, true), key_input(VK_MENU, true)});
}

namespace {

// A device context with the box's font in it, for `measure`.
template <class Measure>
auto with_font_of(const TCustomEdit* box, Measure measure)
{
    HWND window = native(box);
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    auto result = measure(dc);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return result;
}

} // namespace

// GDI's table of the characters the face has.
bool face_has(const TCustomEdit* box, char16_t character)
{
    return with_font_of(box, [&](HDC dc) {
        std::vector<char> table(GetFontUnicodeRanges(dc, nullptr));
        auto* ranges = reinterpret_cast<GLYPHSET*>(table.data());
        if (table.empty() || !GetFontUnicodeRanges(dc, ranges))
            return false;
        for (DWORD i = 0; i < ranges->cRanges; ++i) {
            const WCRANGE& range = ranges->ranges[i];
            if (character >= range.wcLow && character - range.wcLow < range.cGlyphs)
                return true;
        }
        return false;
    });
}

int width_of(const TCustomEdit* box, std::u16string_view text)
{
    const std::wstring units(text.begin(), text.end());
    return with_font_of(box, [&](HDC dc) {
        SIZE size{};
        GetTextExtentPoint32W(dc, units.c_str(), static_cast<int>(units.size()), &size);
        return static_cast<int>(size.cx);
    });
}

void set_clipboard(std::u16string_view text)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto* units = static_cast<char16_t*>(GlobalLock(memory));
    text.copy(units, text.size());
    units[text.size()] = u'\0';
    GlobalUnlock(memory);
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, memory));
    CloseClipboard();
}

std::u16string clipboard()
{
    std::u16string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const char16_t*>(GlobalLock(memory));
        GlobalUnlock(memory);
    }
    CloseClipboard();
    return text;
}

void run_for(int ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (auto now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left) + 1, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        Application->ProcessMessages();
    }
}

} // namespace test::drive
