// What only the Win32 backend's windows do: a window kept out from under the desktop's panel,
// the session's end answered once however many of the windows the system tells, and not at all
// when it is called off, a memo's lines broken at CR LF, a layout field Windows' controls cannot
// show refused by name, the controls' names for assistive technology, the window classes named
// by the product and their arrow, the check controls' background, and the focus given back to a
// window active again. Built for Windows
// only, run under Wine. (Its controls as a person uses them are tested on every backend, through
// tests/support/driver.h.)
#include <windows.h>

#include <oleacc.h>

#include "src/Product.h"
#include "driver.h"
#include "platform/Application.h"
#include "ui/Backend.h"
#include "text/Codec.h"
#include "text/Cp1251.h"
#include "test_application.h"
#include "ui/win32/Controls.h"
#include "ui/win32/Text.h"
#include "ui/win32/Win32Form.h"
#include "test_form.h"
#include "window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The test layout's window, by its title.
HWND test_window()
{
    return FindWindowW(nullptr, L"Проба");
}

// Runs the program's messages until `done` holds, for a few seconds at most.
bool eventually(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Application->ProcessMessages();
        Sleep(5);
    }
    return true;
}

// The window's first edit control that is a memo (`multi_line`) or a line box.
HWND edit_of(HWND window, bool multi_line)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t kind[64];
        GetClassNameW(child, kind, 64);
        if (lstrcmpiW(kind, L"EDIT") == 0 && ((GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE) != 0) == multi_line)
            return child;
    }
    return nullptr;
}

std::wstring text_of(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The name that assistive technology reads for `control` (MSAA's), with the system's answer.
std::wstring accessible_name(HWND control, HRESULT& answer)
{
    IAccessible* accessible = nullptr;
    answer = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
        reinterpret_cast<void**>(&accessible));
    if (FAILED(answer) || !accessible)
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    answer = accessible->get_accName(self, &name);
    std::wstring text = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
    SysFreeString(name);
    accessible->Release();
    return text;
}

// Whether this system's oleacc keeps a name a program gives a control of its own: its answer
// for a window of the test's own.
HRESULT annotation_answer()
{
    // oleacc's CAccPropServices (MinGW's libraries lack its definition).
    constexpr CLSID services_class = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
    HWND probe = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    IAccPropServices* services = nullptr;
    HRESULT answer = CoCreateInstance(services_class, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
        reinterpret_cast<void**>(&services));
    if (SUCCEEDED(answer)) {
        answer = services->SetHwndPropStr(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, L"probe");
        MSAAPROPID named = PROPID_ACC_NAME;
        services->ClearHwndProps(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &named, 1);
        services->Release();
    }
    DestroyWindow(probe);
    return answer;
}

} // namespace

// Run with a panel on the desktop (WINE_WORK_AREA, "X Y WIDTH HEIGHT", left and above the
// window's declared place 40, 30): the window is moved just enough to lie within the work area
// the panel leaves.
TEST(WorkArea, AWindowShownLiesWithinTheAreaThePanelLeaves)
{
    const char* given = std::getenv("WINE_WORK_AREA");
    if (!given)
        GTEST_SKIP() << "no panel on this desktop";
    long x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(std::sscanf(given, "%ld %ld %ld %ld", &x, &y, &width, &height), 4);
    const RECT work{x, y, x + width, y + height};
    auto form = std::make_unique<TTestForm>();
    form->Show();
    HWND window = test_window();
    ASSERT_NE(window, nullptr);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
    ASSERT_TRUE(EqualRect(&monitor.rcWork, &work)) << "the system does not see the panel";
    RECT frame;
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, work.left);
    EXPECT_EQ(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);
}

// Windows' memo breaks its lines at CR LF, where the program's text has them: it shows the
// layout's text and the program's so, a lone CR or LF by its picture (or its other form, where
// the memo's face lacks the picture), and what the user puts there, whether its lines end in
// CR LF or in LF alone, reaches the program with CR LF.
TEST(Memo, BreaksItsLinesAtCrLfAsTheTextDoes)
{
    TTestForm form;
    HWND memo = edit_of(test_window(), true);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(text_of(memo), L"первая\r\nвторая") << "the layout's text";
    EXPECT_EQ(std::string(form.Memo1->Text), platform::to_cp1251(u"первая\r\nвторая"));

    auto form_of = [&](unsigned char code) {
        const char16_t picture = platform::cp1251_shown(code);
        return static_cast<wchar_t>(test::drive::face_has(form.Memo1, picture) ? picture : platform::cp1251_shown_otherwise(code));
    };
    form.Memo1->Text = "a\r\nb\rc\nd";
    const std::wstring expected = L"a\r\nb" + std::wstring(1, form_of('\r')) + L"c" + std::wstring(1, form_of('\n')) + L"d";
    EXPECT_TRUE(eventually([&] { return text_of(memo) == expected; }))
        << "the memo shows " << platform::to_cp1251(std::u16string(text_of(memo).begin(), text_of(memo).end()));

    // As a paste does it: the user's edit, replacing the whole text.
    SendMessageW(memo, EM_SETSEL, 0, -1);
    SendMessageW(memo, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x\r\ny\nz"));
    EXPECT_EQ(std::string(form.Memo1->Text), "x\r\ny\r\nz");
}

// A layout that sets a field Windows' own controls cannot show as it sets it is refused when
// the window is built, naming the control (or the window) and the field (forms_test.cpp has
// the fields a kind of control lacks on every backend).
TEST(LayoutRefusal, AFieldTheBackendCannotShowIsRefusedByName)
{
    const struct {
        const char* control; // empty: the window
        const char* field;
        std::function<void(platform::LayoutDescription&, platform::LayoutControl&)> set;
    } cases[] = {
        {"Memo1", "tab_changes_focus", [](auto&, auto& c) { c.tab_changes_focus = false; }},
        {"Memo1", "vertical_scroll_bar", [](auto&, auto& c) { c.vertical_scroll_bar = platform::ScrollBar::as_needed; }},
        {"Memo1", "horizontal_scroll_bar", [](auto&, auto& c) { c.horizontal_scroll_bar = platform::ScrollBar::as_needed; }},
        {"SpeedButton1", "flat", [](auto&, auto& c) { c.flat = false; }},
        {"Edit1", "takes_focus", [](auto&, auto& c) { c.takes_focus = false; }},
        {"CheckBox1", "font_colour", [](auto&, auto& c) { c.font_colour = platform::Colour{1, 2, 3}; }},
        {"Button1", "colour", [](auto&, auto& c) { c.colour = platform::Colour{1, 2, 3}; }},
        {"TrackBar1", "font", [](auto&, auto& c) { c.font = platform::Font{"Liberation Sans", 9}; }},
        {"", "maximize_button", [](auto& w, auto&) { w.system_menu = false; w.minimize_button = false; w.maximize_button = true; }},
    };
    const platform::WindowLayout declared = Application->Layout("TTestForm");
    EXPECT_NO_THROW(Application->Peer().form(declared, [] {})) << "the layout as declared builds";
    for (const auto& test : cases) {
        const std::string control = *test.control ? test.control : declared.description.name;
        SCOPED_TRACE(control + "." + test.field);
        platform::WindowLayout layout = declared;
        auto named = std::find_if(layout.description.controls.begin(), layout.description.controls.end(),
            [&](const platform::LayoutControl& c) { return c.name == (*test.control ? test.control : "Edit1"); });
        ASSERT_NE(named, layout.description.controls.end());
        test.set(layout.description, *named);
        try {
            Application->Peer().form(layout, [] {});
            ADD_FAILURE() << "the window was built";
        } catch (const std::logic_error& error) {
            const std::string says = control + ": the Win32 backend has no " + test.field;
            EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
        }
    }
}

// Each control the layout names is named so for assistive technology, as on Linux: a
// screen reader reads the line box's name, not its text. Where the system's oleacc keeps no
// names given to controls (Wine's answers E_NOTIMPL), what it reads instead is shown.
TEST(AccessibleNames, ANamedLineBoxIsReadByItsName)
{
    TTestForm form;
    HWND edit = edit_of(test_window(), false);
    ASSERT_NE(edit, nullptr);
    HRESULT read = E_FAIL;
    const std::wstring name = accessible_name(edit, read);
    ASSERT_TRUE(SUCCEEDED(read)) << "MSAA does not read the line box: " << std::hex << read;
    const HRESULT annotation = annotation_answer();
    if (annotation == E_NOTIMPL)
        GTEST_SKIP() << "this system's oleacc keeps no names given to controls (IAccPropServices::SetHwndPropStr answers"
                        " E_NOTIMPL); it reads the line box as \""
                     << platform::to_cp1251(std::u16string(name.begin(), name.end())) << "\" (Windows-1251)";
    ASSERT_EQ(annotation, S_OK);
    EXPECT_EQ(name, L"Строка");
}

// The layer knows no product: the windows' classes, the program's windows' and the hidden
// one's, are named by the product the program hands it.
TEST(WindowClasses, AreNamedByTheProduct)
{
    TTestForm form;
    HWND window = test_window();
    ASSERT_NE(window, nullptr);
    wchar_t name[256];
    ASSERT_GT(GetClassNameW(window, name, 256), 0);
    const std::string id = tramzel_product().application_id;
    const std::wstring form_class(id.begin(), id.end());
    EXPECT_EQ(std::wstring(name), form_class + L".Form");
    EXPECT_NE(FindWindowW((form_class + L".Helper").c_str(), nullptr), nullptr) << "no hidden window of the product's class";
}

namespace {

// What the program did, kept in a file of the test's first process, which a process the test
// starts again (with that process's environment) writes to.
std::string record_file()
{
    char file[MAX_PATH];
    if (GetEnvironmentVariableA("TRAMZEL_TEST_RECORD", file, MAX_PATH))
        return file;
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string chosen = std::string(folder) + "tramzel-session-end-" + std::to_string(GetCurrentProcessId()) + ".txt";
    SetEnvironmentVariableA("TRAMZEL_TEST_RECORD", chosen.c_str());
    return chosen;
}
std::string recorded_in;

void record(const std::string& what)
{
    if (std::FILE* file = std::fopen(recorded_in.c_str(), "ab")) {
        std::fputs(what.c_str(), file);
        std::fclose(file);
    }
}

std::string recorded()
{
    std::string text;
    if (std::FILE* file = std::fopen(recorded_in.c_str(), "rb")) {
        char buffer[512];
        while (std::size_t read = std::fread(buffer, 1, sizeof buffer, file))
            text.append(buffer, read);
        std::fclose(file);
    }
    return text;
}

// A window of the program's (the application destroys it at the end) that, when it is
// destroyed, says so; the first of them to go has the system tell the
// other one that the session ends, as it tells each of a program's windows in turn.
TTestForm* telling_form(const std::string& name, HWND* tell)
{
    auto* form = new TTestForm;
    form->after_event = [form, name, tell](TObject* Sender) {
        if (Sender != form)
            return;
        record(name + " destroyed;");
        if (HWND other = *tell) {
            *tell = nullptr;
            SendMessageW(other, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageW(other, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
            // What a window does after that is still its own: the end is not run again inside.
            record(name + " went on;");
        }
    };
    ApplicationRestart::Adopt(*Application, std::unique_ptr<TForm>(form));
    return form;
}

HWND other_test_window(HWND than)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, nullptr, L"Проба"); window;
         window = FindWindowExW(nullptr, window, nullptr, L"Проба"))
        if (window != than)
            return window;
    return nullptr;
}

void end_the_session_with_two_windows()
{
    HWND tell = nullptr;
    TTestForm* first = telling_form("first", &tell);
    first->Show();
    HWND first_window = test_window();
    TTestForm* second = telling_form("second", &tell);
    second->Show();
    HWND second_window = other_test_window(first_window);
    if (!first_window || !second_window)
        std::exit(4);
    // The newer window is told first; while its end runs, the system tells the other one.
    tell = first_window;
    SendMessageW(second_window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendMessageW(second_window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    record("the program went on after the session's end;");
    std::exit(3);
}

} // namespace

// The program's windows go, the newest first, each once and each to the end of its own
// clean-up, and the program ends with code 0.
TEST(SessionEnd, IsAnsweredOnceWhenTwoWindowsAreTold)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The test runs again in a process of its own, up to the end of the session there.
    recorded_in = record_file();
    DeleteFileA(recorded_in.c_str());
    EXPECT_EXIT(end_the_session_with_two_windows(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(recorded(), "second destroyed;second went on;first destroyed;");
    DeleteFileA(recorded_in.c_str());
}

namespace {

using ProgramWindows = test::Windows;

HWND window_of(const TForm* form)
{
    return platform::win32::window_of(form->Peer());
}

HWND window_of(const TControl* control)
{
    return platform::win32::window_of(control->Peer());
}

// The program's top-level windows: its three and the hidden one, each of which the system tells
// of the session's end.
std::vector<HWND> top_level_windows()
{
    const std::string id = tramzel_product().application_id;
    return {window_of(Form1), window_of(Form3), window_of(Form4),
        FindWindowW((std::wstring(id.begin(), id.end()) + L".Helper").c_str(), nullptr)};
}

} // namespace

// The session's end called off (another program refused it): the program goes on, its windows
// and its stream. Run in a process of its own, which exits with code 7 only then.
TEST_F(ProgramWindows, GoOnWhenTheSessionsEndIsCalledOff)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto call_the_end_off = [] {
        const std::vector<HWND> windows = top_level_windows();
        for (HWND window : windows) {
            SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
            SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
        }
        if (!std::all_of(windows.begin(), windows.end(), [](HWND window) { return IsWindow(window); }))
            std::exit(4);
        const std::u16string before = test::drive::shown(Form1->Edit1);
        if (!run_until([&] { return test::drive::shown(Form1->Edit1) != before; }))
            std::exit(5);
        std::exit(7);
    };
    EXPECT_EXIT(call_the_end_off(), testing::ExitedWithCode(7), "");
}

// The pointer is the arrow over each of the program's windows, whatever shape it had before.
TEST_F(ProgramWindows, ShowTheArrowOverEachWindow)
{
    const auto arrow = reinterpret_cast<ULONG_PTR>(LoadCursorW(nullptr, IDC_ARROW));
    for (const TForm* form : {static_cast<TForm*>(Form1), static_cast<TForm*>(Form3), static_cast<TForm*>(Form4)}) {
        SCOPED_TRACE(platform::to_cp1251(test::drive::caption(form)));
        EXPECT_EQ(GetClassLongPtrW(window_of(form), GCLP_HCURSOR), arrow);
    }
}

// The check box and the radio buttons stand on the window's colour, as its other controls do:
// the brush they are given, and the colour most of their pixels show.
TEST_F(ProgramWindows, TheCheckControlsStandOnTheWindowsColour)
{
    const platform::Colour declared = *Application->Layout("TForm1").description.colour;
    const COLORREF form_colour = RGB(declared.red, declared.green, declared.blue);
    ASSERT_TRUE(test::drive::comes_to_front(Form1));
    for (const TControl* control : {static_cast<TControl*>(Form1->CheckBox1), static_cast<TControl*>(Form1->RadioButton1),
             static_cast<TControl*>(Form1->RadioButton2), static_cast<TControl*>(Form1->RadioButton3),
             static_cast<TControl*>(Form1->RadioButton4)}) {
        HWND button = window_of(control);
        SCOPED_TRACE(platform::to_cp1251(test::drive::caption(control)));
        HDC dc = GetDC(button);
        for (UINT message : {WM_CTLCOLORSTATIC, WM_CTLCOLORBTN}) {
            auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(button), message, reinterpret_cast<WPARAM>(dc),
                reinterpret_cast<LPARAM>(button)));
            LOGBRUSH described{};
            ASSERT_EQ(GetObjectW(brush, sizeof described, &described), int(sizeof described)) << "no brush for " << message;
            EXPECT_EQ(described.lbColor, form_colour) << "the brush for " << message;
            EXPECT_EQ(GetBkColor(dc), form_colour) << "the background for " << message;
        }
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT area;
        GetClientRect(button, &area);
        std::map<COLORREF, int> seen;
        for (int y = 0; y < area.bottom; ++y)
            for (int x = 0; x < area.right; ++x)
                ++seen[GetPixel(dc, x, y)];
        ReleaseDC(button, dc);
        const auto most = std::max_element(seen.begin(), seen.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
        ASSERT_NE(most, seen.end());
        EXPECT_EQ(most->first, form_colour) << "most of its pixels are " << std::hex << most->first;
    }
}

// A window active again gives the focus back to the control that had it, or, where that one
// is hidden or disabled now, to the next tab stop that can take it.
TEST_F(ProgramWindows, GiveTheFocusBackToTheNextTabStopWhereItsControlCannotTakeIt)
{
    const struct {
        const char* what;
        TControl* focused;
        std::function<void()> meanwhile;
        TControl* given;
    } cases[] = {
        {"the memo, hidden by a button", Form4->Memo2, [] { Form4->Button3Click(nullptr); }, Form4->Memo3},
        {"a button, disabled", Form4->Button3, [] { EnableWindow(window_of(Form4->Button3), FALSE); }, Form4->Button4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form4->Show();
        Form4->Button2Click(nullptr);
        EnableWindow(window_of(Form4->Button3), TRUE);
        test::drive::focus(c.focused);
        ASSERT_TRUE(test::drive::has_focus(c.focused));
        test::drive::focus(Form1->Edit2);
        c.meanwhile();
        SetForegroundWindow(window_of(Form4));
        ASSERT_TRUE(test::drive::comes_to_front(Form4));
        EXPECT_TRUE(run_until([&] { return test::drive::has_focus(c.given); }))
            << "the focus is on " << platform::to_cp1251(platform::win32::window_text(GetFocus()));
    }
}

namespace {

// Each control that the system tells it has the keyboard, by its class, in the record.
LRESULT CALLBACK record_focus_given(int code, WPARAM w, LPARAM l)
{
    const auto& message = *reinterpret_cast<const CWPSTRUCT*>(l);
    if (code == HC_ACTION && message.message == WM_SETFOCUS && (GetWindowLongW(message.hwnd, GWL_STYLE) & WS_CHILD)) {
        char kind[64];
        GetClassNameA(message.hwnd, kind, sizeof kind);
        record(std::string(kind) + ";");
    }
    return CallNextHookEx(nullptr, code, w, l);
}

} // namespace

// The session's end takes the windows down, the main one's focused line box among them: the
// keyboard goes with the controls, and no control is given it as they go.
TEST_F(ProgramWindows, TheSessionsEndGivesNoControlTheKeyboardAsTheWindowsGo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    recorded_in = record_file();
    DeleteFileA(recorded_in.c_str());
    auto end_the_session = [] {
        test::drive::focus(Form1->Edit1);
        if (!test::drive::has_focus(Form1->Edit1))
            std::exit(4);
        SetWindowsHookExW(WH_CALLWNDPROC, record_focus_given, nullptr, GetCurrentThreadId());
        SendMessageW(window_of(Form1), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageW(window_of(Form1), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        std::exit(3);
    };
    EXPECT_EXIT(end_the_session(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(recorded(), "") << "given the keyboard as the windows went";
    DeleteFileA(recorded_in.c_str());
}
