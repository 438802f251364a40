// The Windows program (tramzel.exe) under Wine, on an X server of its own, used as a person
// uses it: through the server's input (XTest), its clipboard and its pixels.
//   wine-window [--rounds N] SCENARIO XVFB TRAMZEL_EXE SCALE SOURCE_DIR [WINDOW-MANAGER]
// WINEPREFIX names a prefix made by tests/wine_prefix.sh, at the dpi that SCALE (1, 1.5 or 2) gives.
// Each of the N rounds (1 unless told) starts the program afresh. With WINE_NEIGHBOUR_PREFIX,
// another copy of the program runs meanwhile in that prefix, as on a machine shared with
// others, and must neither be seen nor be touched.
#include "platform/Cp1251.h"
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace x_session;

namespace {

double scale = 1;

int at(int pixels)
{
    return static_cast<int>(std::lround(pixels * scale));
}

void check(bool condition, const std::string& what)
{
    if (!condition)
        throw Failure(what);
}

// What the scenarios are told of where they run.
struct Context {
    const char* source_dir;
    const char* window_manager; // null without one
};

// The text of `path`, or what of it could be read: a file of /proc whose process ends while it
// is read fails the read, which the standard library raises as an exception.
std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(file), {});
    } catch (const std::ios_base::failure&) {
    }
    return text;
}

// The processes named `name` (a Windows program's file name) that run in the Wine prefix
// `prefix`. A test looks at its own prefix's alone: other copies of the program may run on the
// machine, in prefixes of their own.
std::vector<pid_t> processes_in_prefix(const std::string& name, const std::string& prefix)
{
    const std::string in_prefix = std::string(1, '\0') + "WINEPREFIX=" + prefix + '\0';
    std::vector<pid_t> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that has ended meanwhile reads as empty, or in part.
        if (file_text(entry.path() / "comm") == name + "\n"
            && ('\0' + file_text(entry.path() / "environ")).find(in_prefix) != std::string::npos)
            found.push_back(std::stoi(pid));
    }
    return found;
}

std::string own_prefix()
{
    const char* prefix = std::getenv("WINEPREFIX");
    if (!prefix)
        throw Failure("WINEPREFIX names no prefix");
    return prefix;
}

void no_program_is_left()
{
    const std::vector<pid_t> left = processes_in_prefix("tramzel.exe", own_prefix());
    check(left.empty(), "a process of the program is left: " + std::to_string(left.empty() ? 0 : left.front()));
}

// A text from the clipboard (UTF-8) in the program's Windows-1251; -1 for a character it lacks.
std::vector<int> cp1251_codes(const std::string& utf8)
{
    std::vector<int> codes;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = static_cast<unsigned char>(utf8[i]);
        int extra = code < 0x80 ? 0 : code < 0xE0 ? 1 : code < 0xF0 ? 2 : 3;
        code &= extra == 0 ? 0x7F : 0x3F >> extra;
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        int byte = -1;
        for (int b = 0; b < 256 && byte < 0; ++b) {
            if (platform::cp1251_shown(static_cast<unsigned char>(b)) == code)
                byte = b;
        }
        codes.push_back(byte);
    }
    return codes;
}

// The main window's text boxes, read as a person reads them: with the lock on, so that a click
// does not reset the strip or take a copy, the box clicked and its text copied.
std::string read_box(Session& session, int x, int y)
{
    session.Click(at(x), at(y));
    return session.CopyFocusedText();
}

// How often the strip changes on the screen over `seconds`, looked at every 10 ms.
int strip_changes(Session& session, double seconds)
{
    using clock = std::chrono::steady_clock;
    const auto end = clock::now() + std::chrono::duration<double>(seconds);
    auto look = [&] { return session.Image(at(strip_left), at(strip_top), at(strip_width), at(strip_height)); };
    int changes = 0;
    for (auto last = look(); clock::now() < end;) {
        std::this_thread::sleep_for(10ms);
        auto now = look();
        changes += now != last;
        last = std::move(now);
    }
    return changes;
}

void lock(Session& session)
{
    session.Click(at(lock_x), at(lock_y));
}

void starting_window(Session& session, const Context& context)
{
    const char* window_manager = context.window_manager ? context.window_manager : "no window manager";
    const XRectangle place = session.Place(session.MainWindow());
    check(place.width == at(718) && place.height == at(214),
        "the client area is " + std::to_string(place.width) + "x" + std::to_string(place.height));
    // Without a window manager Wine's window is the client area, inside the frame that stands
    // at the declared place; with one, the manager's frame comes around it there.
    const int left = at(216), top = at(113);
    check(place.x > left && place.x < left + 12 && place.y > top && place.y < top + 50,
        "the client area stands at " + std::to_string(place.x) + "," + std::to_string(place.y));
    auto pixel = [&](int x, int y) { return session.Image(at(x), at(y), 1, 1).at(0) & 0xFFFFFF; };
    struct Colour {
        const char* where;
        int x, y;
        unsigned long rgb;
    };
    const Colour colours[] = {
        {"the window", 360, 183, 0xC0DCC0}, // between the boxes and the buttons
        {"the strip", 708, 19, 0xFFFBF0}, // past its last character
        {"the copy box", 400, 75, 0xFFFBF0},
        {"the code listing", 400, 150, 0xFFFBF0},
    };
    // Once the window is drawn whole, read a few times over a second: a box must not show
    // another colour even for a moment (as it would while Windows erased it with its class's
    // white before painting it).
    eventually([&] {
        return std::all_of(std::begin(colours), std::end(colours), [&](const Colour& c) { return pixel(c.x, c.y) == c.rgb; });
    }, 20s);
    for (int look = 0; look < 20; ++look) {
        for (const Colour& c : colours)
            check(pixel(c.x, c.y) == c.rgb, std::string(c.where) + " is coloured " + std::to_string(pixel(c.x, c.y)));
        std::this_thread::sleep_for(50ms);
    }

    // The strip at the starting pace, as a person sees it: it changes every 86.4 ms.
    const double seconds = 3;
    const int changes = strip_changes(session, seconds);
    const double expected = seconds / 0.0864;
    check(std::abs(changes - expected) < 0.25 * expected,
        "the strip changed " + std::to_string(changes) + " times in " + std::to_string(seconds) + " s");
    std::printf("wine window (%s): %dx%d at %d,%d; the strip changed %d times in %.0f s (%.0f expected)\n",
        window_manager, place.width, place.height, place.x, place.y, changes, seconds, expected);
}

// The four kinds, by their radio buttons (in their order on the screen) and the characters each
// gives; "any byte" gives any.
struct Kind {
    const char* name;
    int radio_x;
    std::string allowed;
};

const std::string digits = "0123456789";
const std::string letters(" оеанитслврдмукпыйьягбзчжхшюцщ"_cp1251);
const std::string letters_and_digits(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя0123456789"_cp1251);
const Kind kinds[] = {
    {"digits", 14, digits},
    {"letters", 118, letters},
    {"letters and digits", 214, letters_and_digits},
    {"any byte", 318, {}},
};
constexpr int radio_y = 192;

bool all_of_kind(const std::vector<int>& codes, const std::string& allowed)
{
    return std::all_of(codes.begin(), codes.end(), [&](int code) { return allowed.find(static_cast<char>(code)) != std::string::npos; });
}

// The codes of the strip's characters, as a person reads them: the strip copied into the copy
// box by a click, and the copy listed in the code listing by another. `what` names the read.
std::vector<int> listed_codes(Session& session, const std::string& what)
{
    session.Click(at(400), at(75));
    session.Click(at(400), at(150));
    const std::string listing = session.CopyFocusedText();
    std::vector<int> listed;
    // "code:character " for each character of the copy.
    for (std::size_t i = 0; i < listing.size();) {
        std::size_t colon = listing.find(':', i);
        check(colon != std::string::npos && colon > i, what + ": the listing is " + listing);
        int code = std::stoi(listing.substr(i, colon - i));
        std::size_t length = 1 + (static_cast<unsigned char>(listing[colon + 1]) >= 0xC0)
            + (static_cast<unsigned char>(listing[colon + 1]) >= 0xE0) + (static_cast<unsigned char>(listing[colon + 1]) >= 0xF0);
        const std::vector<int> shown = cp1251_codes(listing.substr(colon + 1, length));
        check(shown.size() == 1 && shown[0] == code, what + ": code " + std::to_string(code)
            + " is listed with another character");
        listed.push_back(code);
        i = colon + 1 + length;
        check(i < listing.size() && listing[i] == ' ', what + ": an entry does not end in a space");
        ++i;
    }
    return listed;
}

// Which kind the newest 50 of `codes` are of: the smallest set that holds them all, or "any
// byte" when one is of no other kind; null while they mix two kinds of letters.
const Kind* kind_of_newest(const std::vector<int>& codes)
{
    const std::vector<int> newest(codes.end() - std::min<std::ptrdiff_t>(50, std::ssize(codes)), codes.end());
    for (const Kind* kind : {&kinds[0], &kinds[1], &kinds[2]}) {
        if (all_of_kind(newest, kind->allowed))
            return kind;
    }
    const bool any_byte = std::any_of(newest.begin(), newest.end(), [](int code) {
        return !all_of_kind({code}, letters) && !all_of_kind({code}, letters_and_digits);
    });
    return any_byte ? &kinds[3] : nullptr;
}

// Each kind's characters, read back through the copy box and the code listing.
void each_kind_gives_its_characters(Session& session, const Context&)
{
    session.Click(at(slider_x), at(slider_y));
    session.Keys({XK_End}); // the fastest pace: a full strip of the new kind at once
    for (const Kind& kind : kinds) {
        session.Click(at(kind.radio_x), at(radio_y));
        // A second for the strip to fill with the new kind; then the copy, and its listing.
        std::this_thread::sleep_for(1s);
        const std::vector<int> listed = listed_codes(session, kind.name);
        // A code 0 ends the strip's text, as it does a Windows edit box's: kind 3's strip loses
        // its last character for each.
        check(listed.size() == 100 || (kind.allowed.empty() && listed.size() >= 90),
            std::string(kind.name) + ": " + std::to_string(listed.size()) + " codes listed");
        const std::vector<int> last(listed.end() - 50, listed.end());
        if (!kind.allowed.empty()) {
            for (int code : last)
                check(kind.allowed.find(static_cast<char>(code)) != std::string::npos,
                    std::string(kind.name) + ": code " + std::to_string(code) + " came up");
        } else {
            check(!all_of_kind(last, letters_and_digits), "any byte: only letters and digits came up");
        }
        std::printf("wine window: %s: %zu codes listed, the last 50 of the kind\n", kind.name, listed.size());
    }
}

// Whether a radio button shows its dot, as the screen shows it: its circle's middle is dark.
bool radio_checked(Session& session, const Kind& kind)
{
    const std::vector<unsigned long> middle = session.Image(at(kind.radio_x), at(radio_y), 1, 1);
    if (middle.empty())
        return false;
    const unsigned long rgb = middle[0];
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 0x60;
}

// The four radio buttons are one group that the arrows walk in their order on the screen,
// round from either end to the other, each choice running its click handler as a click does.
void arrows_walk_the_kinds(Session& session, const Context&)
{
    session.Click(at(slider_x), at(slider_y));
    session.Keys({XK_End}); // the fastest pace: the strip shows a new kind within a second
    session.Click(at(kinds[1].radio_x), at(radio_y));
    struct Step {
        KeySym key;
        const char* name;
        int kind; // the kind chosen, by its place in `kinds`
    };
    // From "letters": both ways, round both ends, every key.
    const Step steps[] = {
        {XK_Left, "Left", 0},
        {XK_Left, "Left", 3},
        {XK_Up, "Up", 2},
        {XK_Down, "Down", 3},
        {XK_Right, "Right", 0},
        {XK_Right, "Right", 1},
        {XK_Right, "Right", 2},
    };
    std::string path = kinds[1].name;
    for (const Step& step : steps) {
        const Kind& chosen = kinds[step.kind];
        session.Keys({step.key});
        path += std::string(" -") + step.name + "-> " + chosen.name;
        check(eventually([&] {
            return std::all_of(std::begin(kinds), std::end(kinds), [&](const Kind& k) { return radio_checked(session, k) == (&k == &chosen); });
        }, 10s), path + ": the radio buttons do not show that one alone checked");
        const Kind* shown = nullptr;
        check(eventually([&] { return (shown = kind_of_newest(listed_codes(session, path))) == &chosen; }, 20s),
            path + ": the strip shows " + (shown ? shown->name : "a mixture"));
        // The listing took the keyboard; a click on the chosen button (the checked one: it
        // chooses the same kind again) gives it back.
        session.Click(at(chosen.radio_x), at(radio_y));
    }
    std::printf("wine window: the arrows went %s, each choosing its kind\n", path.c_str());
}

// A reset click leaves the strip reset; with the lock on, a typed word stays and moves along.
void clicks_and_the_lock(Session& session, const Context&)
{
    session.Click(at(slider_x), at(slider_y));
    session.Keys({XK_Home}); // the slowest pace: a character every 2.3 s
    for (int click = 0; click < 5; ++click) {
        session.Click(at(strip_x), at(strip_y));
        session.Click(at(400), at(75));
        std::string copy;
        check(eventually([&] {
            copy = read_box(session, 400, 75);
            return copy.rfind(std::string(90, '_'), 0) == 0;
        }, 10s), "a reset click did not stay: " + copy);
    }
    lock(session);
    session.Click(at(strip_x), at(strip_y));
    session.Type("word");
    std::string strip;
    check(eventually([&] { return (strip = session.CopyFocusedText()).find("word") != std::string::npos; }, 10s),
        "the typed word is not in the strip: " + strip);
    std::this_thread::sleep_for(3s);
    strip = session.CopyFocusedText();
    check(strip.find("word") != std::string::npos, "the typed word went: " + strip);
    // The lock keeps the copy box as it was.
    const std::string copy = read_box(session, 400, 75);
    check(copy.find("word") == std::string::npos, "the copy box took a copy with the lock on");
    std::printf("wine window: 5 reset clicks stayed; with the lock on the typed word stayed\n");
}

// The slider's keys change the pace: at its slowest the strip holds still for seconds, at its
// fastest it changes whole in a second.
void the_slider_sets_the_pace(Session& session, const Context&)
{
    auto changes_at = [&](KeySym key) {
        session.Click(at(slider_x), at(slider_y));
        session.Keys({key});
        std::this_thread::sleep_for(500ms);
        return strip_changes(session, 3);
    };
    // Home: a character every 2.3 s. End: as fast as the ticks come, which the screen shows
    // at every look.
    const int slow = changes_at(XK_Home);
    check(slow <= 3, "at the slowest pace the strip changed " + std::to_string(slow) + " times in 3 s");
    const int fast = changes_at(XK_End);
    check(fast >= 100, "at the fastest pace the strip changed only " + std::to_string(fast) + " times in 3 s");
    std::printf("wine window: in 3 s the strip changed %d times at Home, %d times at End\n", slow, fast);
}

std::string without_carriage_returns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

Window open_window(Session& session, int x, int y, const std::string& title)
{
    session.Click(at(x), at(y));
    Window window = 0;
    check(eventually([&] { return (window = session.ShownWindow(title)) != 0; }, 20s), title + " did not open");
    return window;
}

// About and Sources open at their places, About with its text, Sources with each file whole.
void the_other_windows(Session& session, const Context& context)
{
    const char* source_dir = context.source_dir;
    struct Opened {
        std::string title;
        int button_x;
        int width, height, x, y;
    };
    const Opened windows[] = {{"О программе...", 596, 322, 186, 336, 239}, {"Исходник", 676, 410, 379, 292, 134}};
    auto opened = [&](const Opened& o) {
        Window window = open_window(session, o.button_x, 195, o.title);
        const XRectangle place = session.Place(window);
        check(place.width == at(o.width) && place.height == at(o.height),
            o.title + ": the client area is " + std::to_string(place.width) + "x" + std::to_string(place.height));
        check(place.x > at(o.x) && place.x < at(o.x) + 12 && place.y > at(o.y) && place.y < at(o.y) + 50,
            o.title + " stands at " + std::to_string(place.x) + "," + std::to_string(place.y));
        return window;
    };
    // About first: Sources, when it opens, covers it.
    Window about = opened(windows[0]);
    session.Click(about, at(150), at(100));
    const std::string about_text = session.CopyFocusedText();
    const std::string expected_about = std::string("Программа написана\n  ") + TRAMZEL_AUTHOR + "\n  " + TRAMZEL_WRITTEN
        + "\nЗаходите на сайт:\n  " + TRAMZEL_SITE + "\nИ пишите:\n  " + TRAMZEL_EMAIL;
    check(without_carriage_returns(about_text) == expected_about, "About says: " + about_text);
    Window sources = opened(windows[1]);
    const char* files[] = {"Unit1.h", "Unit1.cpp", "Unit2.h", "Unit2.cpp"};
    for (int i = 0; i < 4; ++i) {
        const std::string expected = file_text(std::string(source_dir) + "/src/" + files[i]);
        // A click that a window manager took to bring the window forward is clicked again.
        std::string shown;
        check(eventually([&] {
            session.Click(sources, at(45), at(20 + 32 * i));
            session.Click(sources, at(240), at(200));
            return (shown = without_carriage_returns(session.CopyFocusedText())) == expected;
        }, 30s), std::string(files[i]) + " is not shown whole: " + std::to_string(shown.size()) + " bytes of "
            + std::to_string(expected.size()) + ", from " + shown.substr(0, 60));
    }
    std::printf("wine window: About and Sources at their places; About's text and the four files whole\n");
}

// What the focused box holds, or "(no box)" when the keys go to none.
std::string focused_text(Session& session)
{
    try {
        return session.CopyFocusedText();
    } catch (const Failure&) {
        return "(no box)";
    }
}

// A window that is active again gives the keyboard back to the control that had it; one that
// opens gives it to its first tab stop.
void the_focus_comes_back(Session& session, const Context& context)
{
    session.Click(at(slider_x), at(slider_y));
    session.Keys({XK_Home}); // the slowest pace: a character every 2.3 s
    struct Opened {
        std::string title;
        int button_x;
    };
    const Opened windows[] = {{"О программе...", 596}, {"Исходник", 676}};
    for (const Opened& o : windows) {
        Window window = open_window(session, o.button_x, 195, o.title);
        // Typed at once, as a person does: into the window's memo. A window manager gives the
        // new window the keyboard first; without one the keys go to whichever of the
        // program's windows Windows holds active.
        if (context.window_manager)
            check(eventually([&] { return session.Focused(window); }, 20s), o.title + " did not get the keyboard");
        session.Type("typed");
        const std::string text = focused_text(session);
        check(text.find("typed") != std::string::npos, o.title + ": what was typed is not in its memo: " + text.substr(0, 60));
    }
    // The main window made active again, as a person does it: its title bar clicked, or
    // without a window manager (and so without a title bar) a bare place of the window.
    if (context.window_manager)
        session.Click(at(300), -8);
    else
        session.Click(at(400), at(3));
    if (context.window_manager)
        check(eventually([&] { return session.Focused(session.MainWindow()); }, 20s), "the main window did not get the keyboard");
    // The slider has the keyboard again: End takes it to the fastest pace.
    session.Keys({XK_End});
    const int changes = strip_changes(session, 3);
    check(changes >= 100, "End did not reach the slider: the strip changed " + std::to_string(changes) + " times in 3 s");
    std::printf("wine window: typed into About and Sources as they opened; back in the main window End moved the "
                "slider (the strip changed %d times in 3 s)\n", changes);
}

void closing_ends_with_code_zero(Session& session, const Context&)
{
    session.Close();
    auto code = session.WaitForExit(30s);
    check(code.has_value(), "the program did not end when its window was closed");
    check(*code == 0, "the program ended with exit code " + std::to_string(*code));
    no_program_is_left();
    std::printf("wine window: closing the main window ended the program with exit code 0\n");
}

// Ends every program of the prefix: the next test's must not find them on another display.
void end_the_prefix()
{
    [[maybe_unused]] int ended = std::system("wineserver -k 2>/dev/null");
}

// The session ending (Wine's `wineboot --end-session`) ends the program as closing it does,
// and before Windows would end it: wineboot says when it does (its trace).
void the_session_ending_ends_it(Session& session, const Context&)
{
    const auto start = std::chrono::steady_clock::now();
    std::string said;
    {
        FILE* wineboot = popen("WINEDEBUG=+wineboot wineboot --end-session 2>&1", "r");
        check(wineboot != nullptr, "wineboot did not start");
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, wineboot)) > 0;)
            said.append(buffer, n);
        pclose(wineboot);
    }
    auto code = session.WaitForExit(30s);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    check(code.has_value(), "the program did not end with the session");
    check(said.find("terminating process") == std::string::npos, "Windows ended the program, which had not ended itself");
    check(*code == 0, "the program ended with exit code " + std::to_string(*code) + " with the session: " + session.Errors());
    no_program_is_left();
    std::printf("wine window: the session's end ended the program with exit code 0 within %.1f s\n", seconds);
}

std::string described(const XRectangle& place, int screen_width, int screen_height)
{
    return std::to_string(place.width) + "x" + std::to_string(place.height) + " at " + std::to_string(place.x) + ","
        + std::to_string(place.y) + " on " + std::to_string(screen_width) + "x" + std::to_string(screen_height);
}

// On a screen narrower than the main window at this scale (1.5 times the pixels on 1024 x 768,
// twice on 1280 x 1024), the window starts at the screen's left edge, at its declared height,
// its whole height on the screen and the screen's whole width covered by it; the rest of it lies
// off the screen's right edge. About, and Sources where its button is on the screen, fit and
// open wholly on it.
void a_window_wider_than_the_screen_starts_at_its_left(Session& session, const Context&)
{
    const XRectangle place = session.Place(session.MainWindow());
    const int screen_width = DisplayWidth(session.X(), DefaultScreen(session.X()));
    const int screen_height = DisplayHeight(session.X(), DefaultScreen(session.X()));
    const std::string where = described(place, screen_width, screen_height);
    // The client area, inside the frame (Wine's or the window manager's) at the screen's edge.
    check(place.x >= 0 && place.x < 12, "the main window does not start at the left edge: " + where);
    check(place.x + place.width >= screen_width, "the main window does not reach across the screen: " + where);
    check(place.height == at(214), "the main window's client area is " + where);
    const int top = at(113);
    check(place.y > top && place.y < top + 50, "the main window left its declared height: " + where);
    check(place.y + place.height <= screen_height, "the main window runs off the screen's bottom: " + where);
    struct Button {
        const char* opens;
        int x;
    };
    for (const Button& button : {Button{"О программе...", 596}, Button{"Исходник", 676}}) {
        if (place.x + at(button.x) >= screen_width)
            continue;
        const XRectangle opened = session.Place(open_window(session, button.x, 195, button.opens));
        check(opened.x >= 0 && opened.y >= 0 && opened.x + opened.width <= screen_width
                && opened.y + opened.height <= screen_height,
            std::string(button.opens) + " is not wholly on the screen: " + described(opened, screen_width, screen_height));
        std::printf("wine window: %s opened at %s\n", button.opens, described(opened, screen_width, screen_height).c_str());
    }
    std::printf("wine window: on %dx%d at %.0f dpi the main window's client area is %s\n", screen_width,
        screen_height, 96 * scale, where.c_str());
}

struct Scenario {
    const char* name;
    void (*run)(Session&, const Context&);
    // A screen too narrow for the main window at the scale, rather than one it fits on.
    bool narrow_screen = false;
};

constexpr Scenario scenarios[] = {
    {"window", starting_window},
    {"kinds", each_kind_gives_its_characters},
    {"kind-arrows", arrows_walk_the_kinds},
    {"clicks", clicks_and_the_lock},
    {"slider", the_slider_sets_the_pace},
    {"other-windows", the_other_windows},
    {"focus", the_focus_comes_back},
    {"closing", closing_ends_with_code_zero},
    {"session-end", the_session_ending_ends_it},
    {"narrow-screen", a_window_wider_than_the_screen_starts_at_its_left, true},
};

// Another copy of the program, in a Wine prefix of its own on an X server of its own.
class Neighbour {
public:
    Neighbour(const char* xvfb, const char* program, std::string prefix) : server_(xvfb), prefix_(std::move(prefix))
    {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("WINEPREFIX", prefix_.c_str(), 1);
            setenv("DISPLAY", server_.Name().c_str(), 1);
            const int nowhere = open("/dev/null", O_WRONLY);
            dup2(nowhere, STDOUT_FILENO);
            dup2(nowhere, STDERR_FILENO);
            execlp("wine", "wine", program, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (!eventually([&] { return Running(); }, 60s))
            throw Failure("the neighbour did not start");
    }
    ~Neighbour()
    {
        // Its prefix's programs end with it.
        const pid_t ender = fork();
        if (ender == 0) {
            setenv("WINEPREFIX", prefix_.c_str(), 1);
            execlp("wineserver", "wineserver", "-k", static_cast<char*>(nullptr));
            _exit(127);
        }
        waitpid(ender, nullptr, 0);
        waitpid(pid_, nullptr, 0);
    }
    Neighbour(const Neighbour&) = delete;
    Neighbour& operator=(const Neighbour&) = delete;

    bool Running() const { return !processes_in_prefix("tramzel.exe", prefix_).empty(); }

private:
    XServer server_;
    std::string prefix_;
    pid_t pid_ = -1;
};

// One round: the program started afresh in the prefix (under the window manager, if any) and
// the scenario run. Gives whether it passed.
bool run_round(const Scenario& scenario, const char* xvfb, const char* program, const Context& context)
{
    // Nothing of the prefix may run on another display: its clipboard and desktop go with it.
    end_the_prefix();
    pid_t manager = -1;
    bool passed = true;
    try {
        // At 1.5 times the pixels the main window needs a wider screen to stand at its place.
        const char* screen = scale > 1 ? "1920x1200x24" : "1280x1024x24";
        if (scenario.narrow_screen)
            screen = scale >= 2 ? "1280x1024x24" : "1024x768x24";
        Session session(xvfb, {"wine", program}, screen, [&](const std::string& display) {
            if (!context.window_manager)
                return;
            manager = fork();
            if (manager == 0) {
                setenv("DISPLAY", display.c_str(), 1);
                execlp(context.window_manager, context.window_manager, static_cast<char*>(nullptr));
                _exit(127);
            }
        });
        scenario.run(session, context);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "wine window: %s: %s\n", scenario.name, failure.what());
        passed = false;
    }
    if (manager > 0) {
        kill(manager, SIGTERM);
        waitpid(manager, nullptr, 0);
    }
    end_the_prefix();
    return passed;
}

} // namespace

int main(int argc, char** argv)
{
    int rounds = 1;
    if (argc > 2 && std::strcmp(argv[1], "--rounds") == 0) {
        rounds = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 6 || rounds < 1) {
        std::fprintf(stderr, "usage: wine-window [--rounds N] SCENARIO XVFB TRAMZEL_EXE SCALE SOURCE_DIR [WINDOW-MANAGER]\n");
        return 2;
    }
    auto scenario = std::find_if(std::begin(scenarios), std::end(scenarios),
        [&](const Scenario& s) { return std::strcmp(s.name, argv[1]) == 0; });
    if (scenario == std::end(scenarios)) {
        std::fprintf(stderr, "wine window: no scenario %s\n", argv[1]);
        return 2;
    }
    scale = std::atof(argv[4]);
    const Context context{argv[5], argc > 6 ? argv[6] : nullptr};
    try {
        std::optional<Neighbour> neighbour;
        if (const char* prefix = std::getenv("WINE_NEIGHBOUR_PREFIX"))
            neighbour.emplace(argv[2], argv[3], prefix);
        int passed = 0;
        for (int round = 0; round < rounds; ++round)
            passed += run_round(*scenario, argv[2], argv[3], context);
        if (rounds > 1)
            std::printf("wine window: %s: %d of %d rounds passed\n", scenario->name, passed, rounds);
        check(!neighbour || neighbour->Running(), "the copy of the program in the other prefix has ended");
        return passed == rounds ? 0 : 1;
    } catch (const Failure& failure) {
        std::fprintf(stderr, "wine window: %s: %s\n", scenario->name, failure.what());
        end_the_prefix();
        return 1;
    }
}
