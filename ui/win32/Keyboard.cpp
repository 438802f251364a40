// Keyboard navigation among a window's controls.
#include "ui/win32/Keyboard.h"

#include "ui/win32/Controls.h"

#include <algorithm>
#include <utility>

namespace platform::win32 {

KeyboardNavigation::KeyboardNavigation(State& state, HWND window, std::vector<HWND> tab_order, std::vector<HWND> radios,
    std::vector<WindowKey> keys)
    : state_(state), window_(window), tab_order_(std::move(tab_order)), radios_(std::move(radios)), keys_(std::move(keys))
{
    state_.keyboards[window_] = this;
}

KeyboardNavigation::~KeyboardNavigation()
{
    state_.keyboards.erase(window_);
}

void KeyboardNavigation::tab(bool backward)
{
    if (HWND next = tab_stop_after(GetFocus(), backward))
        SetFocus(next);
}

// The layout stacks the controls in its own order, which is not the screen's, so Windows' own
// walk through the group in that stacking order is not used.
bool KeyboardNavigation::arrow(HWND from, bool backward)
{
    std::vector<HWND> group;
    for (HWND window : radios_) {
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

void KeyboardNavigation::keep_focus()
{
    HWND focus = GetFocus();
    if (focus && IsChild(window_, focus))
        focused_ = focus;
}

void KeyboardNavigation::give_focus_back()
{
    const bool usable = focused_ && IsWindow(focused_) && IsChild(window_, focused_) && IsWindowVisible(focused_)
        && IsWindowEnabled(focused_);
    // One that cannot take it now hands it on as Tab would from there.
    if (HWND control = usable ? focused_ : tab_stop_after(focused_, false))
        SetFocus(control);
}

namespace {

WPARAM virtual_key_of(const Shortcut& shortcut)
{
    switch (shortcut.key) {
    case Shortcut::Key::character: return static_cast<WPARAM>(shortcut.code); // 'A' to 'Z' and '0' to '9' are their own
    case Shortcut::Key::function: return static_cast<WPARAM>(VK_F1 + shortcut.code - 1);
    case Shortcut::Key::escape: return VK_ESCAPE;
    case Shortcut::Key::none: break;
    }
    return 0;
}

bool held(int virtual_key)
{
    return (GetKeyState(virtual_key) & 0x8000) != 0;
}

} // namespace

bool KeyboardNavigation::window_key(WPARAM virtual_key)
{
    auto pressed = std::find_if(keys_.begin(), keys_.end(), [&](const WindowKey& key) {
        return virtual_key_of(key.key) == virtual_key && key.key.control == held(VK_CONTROL)
            && key.key.shift == held(VK_SHIFT) && key.key.alt == held(VK_MENU);
    });
    if (pressed == keys_.end())
        return false;
    // The button's click comes as a click on it does, without the focus, which a flat button
    // never takes.
    if (!pressed->button)
        SendMessageW(window_, WM_CLOSE, 0, 0);
    else if (IsWindowVisible(pressed->button) && IsWindowEnabled(pressed->button))
        SendMessageW(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(pressed->button), BN_CLICKED),
            reinterpret_cast<LPARAM>(pressed->button));
    return true;
}

// The control that Tab reaches from `from` (from before the first, when `from` is none of the
// tab order): a visible and enabled one, and of the radio buttons the checked one only.
HWND KeyboardNavigation::tab_stop_after(HWND from, bool backward) const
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

// A radio button that Tab passes over: the group is entered at its checked one.
bool KeyboardNavigation::unchecked_radio(HWND control) const
{
    if (std::find(radios_.begin(), radios_.end(), control) == radios_.end()
        || SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED)
        return false;
    return std::any_of(radios_.begin(), radios_.end(),
        [](HWND other) { return SendMessageW(other, BM_GETCHECK, 0, 0) == BST_CHECKED; });
}

bool dialog_message(const State& state, MSG& message)
{
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    auto window = state.keyboards.find(root);
    if (!root || window == state.keyboards.end())
        return false;
    KeyboardNavigation& keyboard = *window->second;
    // Before the control sees the key, and before TranslateMessage makes a character of it: an
    // edit box would type Ctrl+U's control character.
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && keyboard.window_key(message.wParam))
        return true;
    // Tab and the arrows among radio buttons follow the layout's order and the screen's, which
    // are not the order the controls are stacked in.
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB && !held(VK_CONTROL)) {
        keyboard.tab(held(VK_SHIFT));
        return true;
    }
    if (message.message == WM_KEYDOWN
        && (message.wParam == VK_LEFT || message.wParam == VK_UP || message.wParam == VK_RIGHT
            || message.wParam == VK_DOWN)
        && keyboard.arrow(message.hwnd, message.wParam == VK_LEFT || message.wParam == VK_UP))
        return true;
    return IsDialogMessageW(root, &message);
}

} // namespace platform::win32
