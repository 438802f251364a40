// The Win32 backend's windows at the dpi of the screen they are on: the manifest makes the
// program aware of each screen's dpi (per-monitor v2), and a window that the system moves to a
// screen of another dpi (WM_DPICHANGED) is laid out again at that dpi, as it would have been
// made there, rather than stretched as a picture. Built for Windows only, run under Wine, which
// reads the program's manifest as Windows does but has one dpi for every screen: the move is the
// message Windows sends.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#include <windows.h>

#include <commctrl.h>

#include "platform/Application.h"
#include "test_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Place {
    long x, y, width, height;
    bool operator<(const Place& other) const
    {
        return std::tie(x, y, width, height) < std::tie(other.x, other.y, other.width, other.height);
    }
    bool operator==(const Place&) const = default;
};

void PrintTo(const Place& place, std::ostream* out)
{
    *out << place.width << "x" << place.height << "+" << place.x << "+" << place.y;
}

long at(int pixels, int dpi)
{
    return MulDiv(pixels, dpi, 96);
}

const platform::LayoutDescription& test_layout()
{
    return Application->Layout("TTestForm").description;
}

// Where the layout puts each control at `dpi`, and the height of each one's font, in order.
std::vector<Place> declared_places(int dpi)
{
    std::vector<Place> places;
    for (const platform::LayoutControl& control : test_layout().controls) {
        const platform::Rect& r = control.geometry;
        places.push_back({at(r.x, dpi), at(r.y, dpi), at(r.width, dpi), at(r.height, dpi)});
    }
    std::sort(places.begin(), places.end());
    return places;
}

// A track bar writes nothing, and keeps no font.
std::vector<long> declared_font_heights(int dpi)
{
    std::vector<long> heights;
    for (const platform::LayoutControl& control : test_layout().controls)
        if (control.kind != platform::ControlKind::track_bar)
            heights.push_back(-MulDiv((control.font ? *control.font : test_layout().font).point_size, dpi, 72));
    std::sort(heights.begin(), heights.end());
    return heights;
}

std::vector<HWND> children(HWND window)
{
    std::vector<HWND> found;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

std::vector<Place> child_places(HWND window)
{
    std::vector<Place> places;
    for (HWND child : children(window)) {
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
        places.push_back({r.left, r.top, r.right - r.left, r.bottom - r.top});
    }
    std::sort(places.begin(), places.end());
    return places;
}

std::vector<long> child_font_heights(HWND window)
{
    std::vector<long> heights;
    for (HWND child : children(window)) {
        wchar_t kind[64];
        GetClassNameW(child, kind, 64);
        if (lstrcmpiW(kind, TRACKBAR_CLASSW) == 0)
            continue;
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), sizeof font, &font);
        heights.push_back(font.lfHeight);
    }
    std::sort(heights.begin(), heights.end());
    return heights;
}

SIZE client_size(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

HWND test_window()
{
    return FindWindowW(nullptr, L"Проба");
}

// What the system does when it moves the window to a screen of `dpi`: it tells the window,
// with the place it proposes there.
void move_to_a_screen_of(HWND window, int dpi, POINT proposed_corner)
{
    RECT proposed;
    GetWindowRect(window, &proposed);
    OffsetRect(&proposed, proposed_corner.x - proposed.left, proposed_corner.y - proposed.top);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&proposed));
}

// The track bar's handle is 16 pixels long at 96 dpi.
void expect_handle_of_the_length_at(HWND window, int dpi)
{
    for (HWND child : children(window)) {
        wchar_t kind[64];
        GetClassNameW(child, kind, 64);
        if (lstrcmpiW(kind, TRACKBAR_CLASSW) == 0) {
            EXPECT_EQ(SendMessageW(child, TBM_GETTHUMBLENGTH, 0, 0), at(16, dpi)) << "at " << dpi << " dpi";
        }
    }
}

void expect_laid_out_at(HWND window, int dpi)
{
    EXPECT_EQ(child_places(window), declared_places(dpi)) << "at " << dpi << " dpi";
    EXPECT_EQ(child_font_heights(window), declared_font_heights(dpi)) << "at " << dpi << " dpi";
    expect_handle_of_the_length_at(window, dpi);
    const SIZE client = client_size(window);
    EXPECT_EQ(client.cx, at(test_layout().geometry.width, dpi)) << "at " << dpi << " dpi";
    EXPECT_EQ(client.cy, at(test_layout().geometry.height, dpi)) << "at " << dpi << " dpi";
}

} // namespace

// This test program carries the program's own manifest. Wine 8 reports the process aware of
// each screen's dpi, but does not tell the second version of that awareness apart from the
// first: the manifest's first choice is read back as the system's own parser took it.
TEST(Dpi, TheProgramIsAwareOfEachScreensDpi)
{
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
    wchar_t asked[64]{};
    ASSERT_TRUE(QueryActCtxSettingsW(0, nullptr, L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
        L"dpiAwareness", asked, 64, nullptr));
    std::wstring first(asked, wcscspn(asked, L", "));
    EXPECT_EQ(CompareStringOrdinal(first.c_str(), -1, L"PerMonitorV2", -1, TRUE), CSTR_EQUAL)
        << "the first choice is not per-monitor v2";
}

TEST(Dpi, AWindowMovedToAScreenOfAnotherDpiIsLaidOutAgain)
{
    TTestForm form;
    form.Show();
    HWND window = test_window();
    ASSERT_NE(window, nullptr);
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    expect_laid_out_at(window, dpi);

    for (int other : {192, 144, dpi}) {
        move_to_a_screen_of(window, other, {40, 30});
        expect_laid_out_at(window, other);
        RECT outer;
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, 40) << "at " << other << " dpi";
        EXPECT_EQ(outer.top, 30) << "at " << other << " dpi";
    }
}
