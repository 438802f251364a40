// The Win32 backend's application: the message loop, a hidden window that takes the wakes from
// other threads, the timers and the session's end, and the standard error box.
//
// What the Win32 backend (32-bit Windows, and Wine) carries:
// - Of the layout (ui/Layout.h, built in Win32Form.cpp and Controls.cpp): the window's
//   client size, place, caption, font, colour, single border (no sizing frame) and title-bar
//   buttons, its pixels scaled to the dpi of the screen it is on; each control's kind (an edit
//   control, a multi-line one, a track bar, a push button, a flat button drawn by the backend,
//   a check box, a radio button), place, font, colours, visibility, accessible name (oleacc's
//   annotation, which screen readers read through MSAA), focus, text and check, a memo's
//   wrapping and scroll bars, a track bar's range, position, steps, ticks and selection; the
//   stacking order and the tab order. A field that a control's kind cannot show, or that
//   Windows' controls cannot show as the layout sets it, refuses the window, by the control's
//   and the field's names, when it is built: a memo that types Tab (Tab moves on from every box
//   here), a memo's scroll bars shown as needed (an edit control has them always or never), a
//   speed button that is not flat, a box or track bar kept from the focus, a button's ink and a
//   push or speed button's colour (the system draws those), a track bar's font; and title-bar
//   buttons without the system menu, which Windows shows only with it.
// - Of the backend's API (ui/Backend.h): the display opened (where no window can be made,
//   one line and exit code 1); windows and their close requests (the close button, Alt+F4,
//   WM_CLOSE from another program); the controls and their callbacks; single-shot timers; the
//   message loop and processing what is pending; wakes from any thread; the session's end,
//   told to any of the program's windows and run once; the error box.
// What it does not, and why:
// - `end_requested` is never called: Windows has no signals, and asks a program to end by its
//   session's end (`session_ending`) or by closing its windows.
// - Nothing is watched for the display to go or the main window to be destroyed by another
//   program: Windows has no display connection to lose, and no other program can destroy the
//   program's windows.
// - Under Wine (8.0) a track bar's selection is not drawn, and the accessible names are not
//   kept (its oleacc answers E_NOTIMPL): both are Wine's lacks, not the backend's.
#include "ui/BackendEntry.h"
#include "text/Codec.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Keyboard.h"
#include "ui/win32/State.h"
#include "ui/win32/Text.h"
#include "ui/win32/TopLevel.h"
#include "ui/win32/Win32Form.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <utility>

namespace platform::win32 {

namespace {

constexpr UINT wake_message = WM_APP + 1;

class Application;

// Each SetTimer and KillTimer is a request to wineserver under Wine, and Windows' timers repeat
// by themselves: a timer restarted from its own firing at the interval it has goes on as it is,
// its next firing that interval after this one, and Windows' timer is killed only where it has
// one.
class WindowTimer : public Timer {
public:
    WindowTimer(HWND helper, UINT_PTR id, std::function<void()> fired, std::map<UINT_PTR, WindowTimer*>& timers)
        : helper_(helper), id_(id), fired_(std::move(fired)), timers_(timers)
    {
        timers_[id_] = this;
    }
    ~WindowTimer() override
    {
        kill();
        timers_.erase(id_);
    }

    // A timer of no time is due at the next look at the messages, as it is on other systems
    // (Windows' own timers wait 10 ms at least).
    void start(int ms) override
    {
        if (ms <= 0) {
            kill();
            active_ = PostMessageW(helper_, WM_TIMER, id_, 0) != 0;
            return;
        }
        const UINT interval = static_cast<UINT>(std::max(ms, int(USER_TIMER_MINIMUM)));
        if (!(firing_ && interval == interval_))
            interval_ = SetTimer(helper_, id_, interval, nullptr) ? interval : 0;
        active_ = interval_ != 0;
    }
    bool active() const override { return active_; }
    void stop() override
    {
        kill();
        active_ = false;
    }

    void fire()
    {
        if (!active_)
            return;
        active_ = false;
        firing_ = true;
        struct Fired {
            WindowTimer& timer;
            ~Fired()
            {
                timer.firing_ = false;
                if (!timer.active_)
                    timer.kill();
            }
        } fired{*this};
        fired_();
    }

private:
    void kill()
    {
        if (interval_ != 0)
            KillTimer(helper_, id_);
        interval_ = 0;
    }

    HWND helper_;
    UINT_PTR id_;
    std::function<void()> fired_;
    std::map<UINT_PTR, WindowTimer*>& timers_;
    bool active_ = false;
    bool firing_ = false;
    // Windows' timer's, while it has one.
    UINT interval_ = 0;
};

class Application : public ApplicationPeer {
public:
    Application(const Product& product, const std::string& title, ApplicationCallbacks callbacks)
        : product_(product), title_(title), callbacks_(std::move(callbacks))
    {
        state_.session_ending = callbacks_.session_ending;
        state_.instance = GetModuleHandleW(nullptr);
        state_.font_stand_ins = product.fonts;
        state_.icon = from_utf8(product.icon);
        state_.form_class = from_utf8(product.application_id) + u".Form";
        state_.helper_class = from_utf8(product.application_id) + u".Helper";
    }

    ~Application() override
    {
        if (helper_)
            DestroyWindow(helper_);
        // So that an application made after this one registers them again.
        UnregisterClassW(wide(state_.helper_class), state_.instance);
        UnregisterClassW(wide(state_.form_class), state_.instance);
    }

    void open_display(const std::vector<std::string>&) override
    {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        state_.dpi = system_dpi();
        state_.accessible_names.open();

        // A top-level window, never shown, so that it hears of the session's end too.
        if (register_window_class(state_, state_.helper_class, procedure)
            && register_window_class(state_, state_.form_class, form_procedure))
            helper_ = CreateWindowExW(WS_EX_TOOLWINDOW, wide(state_.helper_class), L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                nullptr, state_.instance, this);
        if (!helper_) {
            std::fprintf(stderr, "%s: cannot make a window, so none can be shown%s%s\n", title_.c_str(),
                product_.without_display.empty() ? "" : "; ", product_.without_display.c_str());
            std::exit(1);
        }
    }


    std::unique_ptr<FormPeer> form(const WindowLayout& layout, std::function<void()> close_requested) override
    {
        return make_form(state_, layout, std::move(close_requested));
    }

    std::unique_ptr<Timer> timer(std::function<void()> fired) override
    {
        return std::make_unique<WindowTimer>(helper_, ++last_timer_, std::move(fired), timers_);
    }

    void run(FormPeer& /*main_window*/) override
    {
        quitting_ = false;
        MSG message;
        while (!quitting_) {
            if (batch_due_) {
                // The next batch of hand-offs runs from here, after a look at the queue, with no
                // wake message to post and fetch: two requests to wineserver under Wine.
                if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                    run_woken(true);
                    continue;
                }
                // A message to a window first, which may open a loop of its own (a window
                // moved, a message box): that loop takes the batch by the wake message, as it
                // takes any. The hidden window's own (the timers', the quit's) open none.
                if (message.hwnd != helper_) {
                    batch_due_ = false;
                    post_wake();
                }
            } else if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
                break;
            }
            if (message.message == WM_QUIT)
                break;
            if (is_wake(message))
                run_woken(true);
            else
                dispatch(message);
        }
        // What comes after the loop hears of the batch as the loops it may run do.
        if (batch_due_) {
            batch_due_ = false;
            post_wake();
        }
    }

    void quit() override
    {
        quitting_ = true;
        if (helper_)
            PostMessageW(helper_, WM_NULL, 0, 0);
    }

    void process_events() override
    {
        // A wake runs the pending hand-offs, whose batch, when it ends by time, posts the next
        // wake: handled as it came, each wake would bring another, and the queue would never be
        // found empty while a worker keeps handing calls over. The wake pending now is handled
        // once, after the other messages.
        bool woken = batch_due_;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quitting_ = true;
                break;
            }
            if (is_wake(message))
                woken = true;
            else
                dispatch(message);
        }
        if (woken)
            run_woken(false);
    }

    void wake() noexcept override
    {
        // A batch that ends by time inside the loop's own run is taken up by the loop itself.
        if (GetCurrentThreadId() == ui_thread_ && batch_from_loop_)
            batch_due_ = true;
        else
            post_wake();
    }

    void show_error(const std::string& title, const std::string& message) override
    {
        if (helper_)
            MessageBoxW(nullptr, wide(to_unicode(message)), wide(to_unicode(title)), MB_OK | MB_ICONERROR);
        else
            std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
    }

    void tell(const std::string& title, const std::string& text) override
    {
        // A window program started from a console gets no standard output (the console's
        // prompt is back before the program has started): only one sent into a file or a
        // pipe is read, and the rest is said in a box, as Windows' own window programs say it.
        HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        const DWORD type = output && output != INVALID_HANDLE_VALUE ? GetFileType(output) : FILE_TYPE_UNKNOWN;
        if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
            MessageBoxW(nullptr, wide(to_unicode(text)), wide(to_unicode(title)), MB_OK | MB_ICONINFORMATION);
            return;
        }
        // UTF-8, as the Linux program writes it, with Windows' line ends.
        std::string crlf;
        for (char byte : text)
            crlf += byte == '\n' ? std::string("\r\n") : std::string(1, byte);
        const std::string lines = to_utf8(to_unicode(crlf));
        DWORD written = 0;
        WriteFile(output, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    }

private:
    void post_wake() noexcept
    {
        // Several wakes before the UI thread gets to them are one.
        if (!wake_posted_.exchange(true))
            PostMessageW(helper_, wake_message, 0, 0);
    }

    bool is_wake(const MSG& message) const { return message.hwnd == helper_ && message.message == wake_message; }

    // `from_loop`: run by run()'s loop, which runs the next batch too.
    void run_woken(bool from_loop)
    {
        wake_posted_ = false;
        batch_due_ = false;
        const bool outer = std::exchange(batch_from_loop_, from_loop);
        callbacks_.woken();
        batch_from_loop_ = outer;
    }

    void dispatch(MSG& message)
    {
        if (dialog_message(state_, message))
            return;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l)
    {
        if (message == WM_NCCREATE)
            SetWindowLongPtrW(window, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
        auto* application = reinterpret_cast<Application*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (!application)
            return DefWindowProcW(window, message, w, l);
        if (LRESULT answer; answer_session_end(application->state_, message, w, answer))
            return answer;
        switch (message) {
        case wake_message:
            application->run_woken(false);
            return 0;
        case WM_TIMER:
            if (auto timer = application->timers_.find(w); timer != application->timers_.end())
                timer->second->fire();
            return 0;
        default:
            return DefWindowProcW(window, message, w, l);
        }
    }

    const Product& product_;
    std::string title_;
    ApplicationCallbacks callbacks_;
    State state_;
    HWND helper_ = nullptr;
    std::map<UINT_PTR, WindowTimer*> timers_;
    UINT_PTR last_timer_ = 0;
    const DWORD ui_thread_ = GetCurrentThreadId();
    std::atomic<bool> wake_posted_{false};
    // UI thread only: a batch is to run from the loop, which has no wake message for it.
    bool batch_due_ = false;
    bool batch_from_loop_ = false;
    bool quitting_ = false;
};

} // namespace

} // namespace platform::win32

std::unique_ptr<platform::ApplicationPeer> platform::make_application_peer(
    const Product& product, const std::string& title, ApplicationCallbacks callbacks)
{
    return std::make_unique<win32::Application>(product, title, std::move(callbacks));
}
