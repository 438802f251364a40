// What only the Win32 backend's windows do: a window kept out from under the desktop's panel,
// and the session's end answered once however many of the windows the system tells. Built for
// Windows only, run under Wine. (Its controls as a person uses them are tested on every
// backend, through tests/driver.h.)
#include <windows.h>

#include "platform/Application.h"
#include "test_application.h"
#include "test_form.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

HWND test_window()
{
    return FindWindowW(L"TramzelForm", L"Проба");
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
    for (HWND window = FindWindowExW(nullptr, nullptr, L"TramzelForm", L"Проба"); window;
         window = FindWindowExW(nullptr, window, L"TramzelForm", L"Проба"))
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
