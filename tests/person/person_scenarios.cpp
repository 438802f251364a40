#include "person_scenarios.h"

#include "text/Cp1251.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using x_session::eventually;
using x_session::Failure;
using x_session::Session;

namespace person {

void check(bool holds, const std::string& what)
{
    if (!holds)
        throw Failure(what);
}

std::string text_of(const XRectangle& place)
{
    return std::to_string(place.width) + "x" + std::to_string(place.height) + " at " + std::to_string(place.x) + ","
        + std::to_string(place.y);
}

namespace {

const platform::LayoutDescription& form1() { return places::main_window(); }

places::Box of_form1(const Launched& launched, const char* control)
{
    return launched.at(places::control(form1(), control));
}

// A point on a control of the main window at the scale: its middle, or for a check box or a
// radio button, the middle of the box or circle at its left.
void click(Launched& launched, const char* control)
{
    const places::Box box = of_form1(launched, control);
    launched.session.Click(box.centre_x(), box.centre_y());
}

places::Box indicator(const Launched& launched, const char* control)
{
    const places::Box box = places::control(form1(), control);
    return launched.at(places::Box{box.x + 6, box.centre_y(), 1, 1});
}

void click_indicator(Launched& launched, const char* control)
{
    const places::Box spot = indicator(launched, control);
    launched.session.Click(spot.x, spot.y);
}

// The slider given the keyboard and taken to one end by its key.
void slider_to(Launched& launched, KeySym end)
{
    click(launched, "TrackBar1");
    launched.session.Keys({end});
}

std::string file_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::string without_carriage_returns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// At the starting pace, before the slider is touched, a character comes every 86.4 ms.
constexpr double starting_seconds_per_character = 0.0864;

// How often the strip changed on the screen over some seconds, looked at every 10 ms, and how
// often it was looked at.
struct StripChanges {
    int changes = 0;
    int looks = 0;
    double seconds = 0;

    // Whether it changed as at the fastest pace, as often as the ticks come: at nearly every
    // look on an idle machine. A busy one starves the program's idle-priority worker, or lets
    // the test look less often; even then the strip changes more than twice as often as the
    // starting pace's characters could, or at 2 looks in 5.
    bool at_the_fastest_pace() const
    {
        return changes >= std::min(2 * seconds / starting_seconds_per_character, looks * 2.0 / 5);
    }
    std::string text() const
    {
        return std::to_string(changes) + " times in " + std::to_string(looks) + " looks";
    }
};

StripChanges strip_changes(Launched& launched, double seconds)
{
    using clock = std::chrono::steady_clock;
    const places::Box strip = of_form1(launched, "Edit1");
    const auto end = clock::now() + std::chrono::duration<double>(seconds);
    auto look = [&] { return launched.session.Image(strip.x, strip.y, strip.width, strip.height); };
    StripChanges seen{.seconds = seconds};
    for (auto last = look(); clock::now() < end; ++seen.looks) {
        std::this_thread::sleep_for(10ms);
        auto now = look();
        seen.changes += now != last;
        last = std::move(now);
    }
    return seen;
}

// What the box `control` holds, read as a person reads it: clicked, and its text copied (with
// the lock on, a click neither resets the strip nor takes a copy).
std::string read_box(Launched& launched, const char* control)
{
    click(launched, control);
    return launched.session.CopyFocusedText();
}

bool stands_inside(const Launched& launched, const XRectangle& place, int left, int top)
{
    const Launched::Inset& inset = launched.inset;
    return place.x >= left + inset.left_min && place.x <= left + inset.left_max && place.y >= top + inset.top_min
        && place.y <= top + inset.top_max;
}

} // namespace

Window open_window(Launched& launched, const char* button, const platform::LayoutDescription& opened)
{
    click(launched, button);
    Window window = 0;
    check(eventually([&] { return (window = launched.session.ShownWindow(opened.caption)) != 0; }, 20s),
        opened.caption + " did not open");
    return window;
}

void check_place(Launched& launched, Window window, const std::string& what, const places::Box& frame)
{
    const XRectangle place = launched.session.Place(window);
    check(place.width == frame.width && place.height == frame.height && stands_inside(launched, place, frame.x, frame.y),
        what + "'s client area is " + text_of(place));
}

namespace {

// The main window where the layout puts it, at its size and in its colours, and the strip at
// the starting pace.
void starting_window(Launched& launched)
{
    Session& session = launched.session;
    check_place(launched, session.MainWindow(), "the main window", launched.at(places::declared_place(form1())));
    auto pixel = [&](int x, int y) { return session.Image(x, y, 1, 1).at(0) & 0xFFFFFF; };
    struct Colour {
        const char* where;
        int x, y;
        unsigned long rgb;
    };
    const places::Box strip = of_form1(launched, "Edit1"), copy = of_form1(launched, "Edit2"),
                      listing = of_form1(launched, "Memo1"), radio = of_form1(launched, "RadioButton1");
    const Colour colours[] = {
        {"the window", listing.centre_x(), (listing.bottom() + radio.y) / 2, places::rgb(*form1().colour)},
        {"the strip", strip.right() - launched.at(5), strip.centre_y(), places::rgb(*places::control_of(form1(), "Edit1").colour)},
        {"the copy box", copy.centre_x(), copy.centre_y(), places::rgb(*places::control_of(form1(), "Edit2").colour)},
        {"the code listing", listing.centre_x(), listing.y + listing.height * 2 / 3,
            places::rgb(*places::control_of(form1(), "Memo1").colour)},
    };
    // Once the window is drawn whole, read a few times over a second: a box must not show
    // another colour even for a moment (as it would while it was erased with another colour
    // before being painted).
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
    const int changes = strip_changes(launched, seconds).changes;
    const double expected = seconds / starting_seconds_per_character;
    check(std::abs(changes - expected) < 0.25 * expected,
        "the strip changed " + std::to_string(changes) + " times in " + std::to_string(seconds) + " s");
    std::printf("%s (%s): the main window's client area is %s; the strip changed %d times in %.0f s (%.0f expected)\n",
        launched.who, launched.window_manager ? launched.window_manager : "no window manager",
        text_of(session.Place(session.MainWindow())).c_str(), changes, seconds, expected);
}

void closing_ends_with_code_zero(Launched& launched)
{
    const auto start = std::chrono::steady_clock::now();
    launched.session.Close();
    const std::optional<int> code = launched.session.WaitForExit(30s);
    check(code.has_value(), "the program did not end when its window was closed");
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // What it said is read only on a failure: the read waits for all that hold its standard
    // error to close it.
    if (*code != 0)
        throw Failure("the program ended with exit code " + std::to_string(*code) + ": " + launched.session.Errors());
    launched.after_exit();
    std::printf("%s: closing the main window ended the program in %lld ms with exit code 0\n", launched.who,
        static_cast<long long>(took.count()));
}

// Each reset click stays: before it the strip is made to start with an "x" (typed over all of
// it), which the stream (Russian-like text) never writes, at the slowest pace (a character
// every 2.3 s, so that what the strip shows at its left stays there for minutes, even when the
// program is starved for seconds). The ticks still come back to back, each with its event
// processing, so a tick that wrote back what it read before the events would lose a click or a
// key at this pace as at any other. The box shows a new text at the next frame of the screen,
// so the copy is taken again until the reset shows; one that a tick overwrote never does.
void every_reset_click_stays(Launched& launched)
{
    Session& session = launched.session;
    slider_to(launched, XK_Home);
    for (int round = 0; round < 20; ++round) {
        click(launched, "Edit1");
        session.Keys({XK_Control_L, XK_a});
        session.Type("x");
        std::string copy = session.CopyFocusedText();
        check(copy.rfind("x", 0) == 0, "typing over the strip did not stay: " + copy);
        click(launched, "Edit1");
        const bool reset = eventually([&] {
            copy = session.CopyFocusedText();
            return copy.rfind("_", 0) == 0 && copy.find('x') == std::string::npos;
        }, 10s);
        check(reset, "click " + std::to_string(round) + " did not leave the strip reset: " + copy);
    }
    std::printf("%s: 20 reset clicks of 20 stayed\n", launched.who);
}

// With the lock on, words typed into the strip stay whole.
void typed_letters_stay(Launched& launched)
{
    click_indicator(launched, "CheckBox1");
    for (int attempt = 0; attempt < 10; ++attempt) {
        click(launched, "Edit1");
        launched.session.Type("qwertyuiop");
        const std::string copy = launched.session.CopyFocusedText();
        check(copy.find("qwertyuiop") != std::string::npos,
            "attempt " + std::to_string(attempt) + ": the typed letters are not all in the strip: " + copy);
    }
    std::printf("%s: 10 typed words of 10 stayed whole\n", launched.who);
}

// A reset click leaves the strip reset, as the copy box shows it; with the lock on, a typed
// word stays and moves along, and a click on the copy box takes no copy.
void clicks_and_the_lock(Launched& launched)
{
    Session& session = launched.session;
    slider_to(launched, XK_Home); // the slowest pace: a character every 2.3 s
    for (int round = 0; round < 5; ++round) {
        click(launched, "Edit1");
        click(launched, "Edit2");
        std::string copy;
        const bool stayed = eventually([&] {
            copy = read_box(launched, "Edit2");
            return copy.rfind(std::string(90, '_'), 0) == 0;
        }, 10s);
        check(stayed, "a reset click did not stay: " + copy);
    }
    click_indicator(launched, "CheckBox1");
    click(launched, "Edit1");
    session.Type("word");
    std::string strip;
    const bool typed = eventually([&] { return (strip = session.CopyFocusedText()).find("word") != std::string::npos; }, 10s);
    check(typed, "the typed word is not in the strip: " + strip);
    // A word that a tick loses would be gone within a character or two (2.3 s each).
    std::this_thread::sleep_for(3s);
    strip = session.CopyFocusedText();
    check(strip.find("word") != std::string::npos, "the typed word went: " + strip);
    const std::string copy = read_box(launched, "Edit2");
    check(copy.find("word") == std::string::npos, "the copy box took a copy with the lock on");
    std::printf("%s: 5 reset clicks stayed; with the lock on the typed word stayed\n", launched.who);
}

// The four kinds, by their radio buttons (in their order on the screen) and the characters each
// gives; "any byte" gives any.
struct Kind {
    const char* name;
    const char* radio;
    std::string allowed;
};

const std::string digits = "0123456789";
const std::string letters(" оеанитслврдмукпыйьягбзчжхшюцщ"_cp1251);
const std::string letters_and_digits(
    "ABCDEFGHIJKLMNOPQRSTUVWXYZАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя0123456789"_cp1251);
const Kind kinds[] = {
    {"digits", "RadioButton4", digits},
    {"letters", "RadioButton1", letters},
    {"letters and digits", "RadioButton2", letters_and_digits},
    {"any byte", "RadioButton3", {}},
};

bool all_of_kind(const std::vector<int>& codes, const std::string& allowed)
{
    return std::all_of(codes.begin(), codes.end(), [&](int code) { return allowed.find(static_cast<char>(code)) != std::string::npos; });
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
        // A copy carries the characters a box holds, control codes and all, not the forms it
        // shows them by.
        const int byte = platform::cp1251_byte(code);
        codes.push_back(byte);
    }
    return codes;
}

// The codes of the strip's characters, as a person reads them: the strip copied into the copy
// box by a click, and the copy listed in the code listing by another. `what` names the read.
std::vector<int> listed_codes(Launched& launched, const std::string& what)
{
    click(launched, "Edit2");
    click(launched, "Memo1");
    const std::string listing = launched.session.CopyFocusedText();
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
void each_kind_gives_its_characters(Launched& launched)
{
    slider_to(launched, XK_End); // the fastest pace: a full strip of the new kind at once
    for (const Kind& kind : kinds) {
        click_indicator(launched, kind.radio);
        // The strip holds the new kind alone once its newest 50 are of it.
        std::vector<int> listed;
        const bool of_kind = eventually([&] {
            listed = listed_codes(launched, kind.name);
            return listed.size() >= 50 && kind_of_newest(listed) == &kind;
        }, 20s);
        check(of_kind, std::string(kind.name) + ": the strip does not show the kind");
        // A code 0 ends the strip's text, as it does a Windows edit box's: kind 3's strip may
        // lose its last character for each.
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
        std::printf("%s: %s: %zu codes listed, the last 50 of the kind\n", launched.who, kind.name, listed.size());
    }
}

bool is_control_code(int code)
{
    return (code >= 0 && code < 0x20) || code == 0x7F;
}

// Whether the lock's box shows its check mark, as the screen shows it: dark strokes inside the
// box, whose frame and inside are light.
bool lock_shown_checked(Launched& launched)
{
    const places::Box box = places::control(form1(), "CheckBox1");
    const places::Box inside = launched.at(places::Box{box.x + 2, box.y + 2, 11, box.height - 4});
    const std::vector<unsigned long> pixels = launched.session.Image(inside.x, inside.y, inside.width, inside.height);
    const auto dark = std::count_if(pixels.begin(), pixels.end(), [](unsigned long rgb) {
        return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 0x60;
    });
    return dark >= 4;
}

// Text of kind «Все символы» selected in the strip with the mouse (the lock on) is X11's
// selection as the strip holds it, control codes and all, not the forms the strip shows them
// by; a middle click pastes it into the copy box, where it stays those characters.
void the_mouse_selection_carries_what_the_strip_holds(Launched& launched)
{
    Session& session = launched.session;
    slider_to(launched, XK_End); // a full strip of the kind at once
    click_indicator(launched, kinds[3].radio);
    // Full: the change of kind starts the strip afresh with underscores, which a slow machine may
    // still show at its left end (of 100 random bytes, 10 are underscores but once in 10^11 strips).
    check(eventually([&] {
        const std::vector<int> listed = listed_codes(launched, kinds[3].name);
        return kind_of_newest(listed) == &kinds[3] && std::count(listed.begin(), listed.end(), '_') < 10;
    }, 20s), "the strip does not fill with any byte");
    slider_to(launched, XK_Home); // then a character every 2.3 s, so that the text stays put
    click_indicator(launched, "CheckBox1");
    // The drag's release is a click on the strip: it must come once the lock is on, as a person
    // sees it (on a loaded machine the click on the lock may take a moment to show).
    check(eventually([&] { return lock_shown_checked(launched); }, 10s), "the lock does not show its check");
    const places::Box strip = of_form1(launched, "Edit1");
    // The code listing's own selection (it is read by selecting it all) is X11's until the
    // strip's takes its place.
    const std::string before = session.Selection("PRIMARY");
    session.Drag(strip.x + strip.width * 15 / 100, strip.x + strip.width * 95 / 100, strip.centre_y());
    std::string primary;
    const bool selected = eventually([&] {
        primary = session.Selection("PRIMARY");
        return !primary.empty() && primary != before;
    }, 10s);
    check(selected, "the selection in the strip is not X11's selection: " + primary);
    const std::vector<int> codes = cp1251_codes(primary);
    check(std::all_of(codes.begin(), codes.end(), [](int code) { return code >= 0; }),
        "X11's selection carries a form the strip shows a byte by: " + primary);
    // Any byte, 80 of them: a control code among them but once in 60,000 strips.
    check(std::any_of(codes.begin(), codes.end(), is_control_code), "no control code was selected: " + primary);

    const places::Box copy_box = of_form1(launched, "Edit2");
    session.MiddleClick(copy_box.centre_x(), copy_box.centre_y());
    std::string pasted;
    const bool pasted_it = eventually([&] { return (pasted = read_box(launched, "Edit2")).find(primary) != std::string::npos; }, 10s);
    check(pasted_it, "the middle click pasted into the copy box something else than " + primary + ": " + pasted);
    const std::string held = read_box(launched, "Edit1");
    check(held.find(primary) != std::string::npos, "the strip holds " + held + ", not " + primary);
    std::printf("%s: %zu characters selected, %ld of them control codes, carried as the strip holds them and pasted "
                "by a middle click\n", launched.who, codes.size(), static_cast<long>(std::count_if(codes.begin(), codes.end(), is_control_code)));
}

// Whether a radio button shows its dot, as the screen shows it: its circle's middle is dark.
bool radio_checked(Launched& launched, const Kind& kind)
{
    const places::Box middle_spot = indicator(launched, kind.radio);
    const std::vector<unsigned long> middle = launched.session.Image(middle_spot.x, middle_spot.y, 1, 1);
    if (middle.empty())
        return false;
    const unsigned long rgb = middle[0];
    return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 0x60;
}

// The four radio buttons are one group that the arrows walk in their order on the screen,
// round from either end to the other, each choice running its click handler as a click does.
void arrows_walk_the_kinds(Launched& launched)
{
    slider_to(launched, XK_End); // the fastest pace: the strip shows a new kind within a second
    click_indicator(launched, kinds[1].radio);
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
        launched.session.Keys({step.key});
        path += std::string(" -") + step.name + "-> " + chosen.name;
        check(eventually([&] {
            return std::all_of(std::begin(kinds), std::end(kinds), [&](const Kind& k) { return radio_checked(launched, k) == (&k == &chosen); });
        }, 10s), path + ": the radio buttons do not show that one alone checked");
        const Kind* shown = nullptr;
        const bool of_chosen = eventually([&] { return (shown = kind_of_newest(listed_codes(launched, path))) == &chosen; }, 20s);
        check(of_chosen, path + ": the strip shows " + (shown ? shown->name : "a mixture"));
        // The listing took the keyboard; a click on the chosen button (the checked one: it
        // chooses the same kind again) gives it back.
        click_indicator(launched, chosen.radio);
    }
    std::printf("%s: the arrows went %s, each choosing its kind\n", launched.who, path.c_str());
}

// The slider's keys change the pace: at its slowest the strip holds still for seconds, at its
// fastest it changes whole in a second.
void the_slider_sets_the_pace(Launched& launched)
{
    auto changes_at = [&](KeySym key) {
        slider_to(launched, key);
        // The character the strip was waiting for when the key came may still arrive.
        std::this_thread::sleep_for(500ms);
        return strip_changes(launched, 3);
    };
    // Home: a character every 2.3 s. End: as fast as the ticks come.
    const int slow = changes_at(XK_Home).changes;
    check(slow <= 3, "at the slowest pace the strip changed " + std::to_string(slow) + " times in 3 s");
    const StripChanges fast = changes_at(XK_End);
    check(fast.at_the_fastest_pace(), "at the fastest pace the strip changed only " + fast.text() + " in 3 s");
    std::printf("%s: in 3 s the strip changed %d times at Home, %s at End\n", launched.who, slow, fast.text().c_str());
}

// The slider's pixels, row by row, as the server shows them: the rows above the tick marks,
// whose shade follows the window's state (active, hovered) in some styles.
std::vector<unsigned long> slider_image(Launched& launched)
{
    const places::Box slider = of_form1(launched, "TrackBar1");
    return launched.session.Image(slider.x, slider.y, slider.width, slider.height - launched.at(6));
}

} // namespace

void slider_pages_toward_clicks(Launched& launched, int right_row, int left_row)
{
    Session& session = launched.session;
    // A change shows over a frame or two (the focus, then the handle), so a picture is taken
    // once it has held still for a few looks.
    auto settled = [&] {
        std::vector<unsigned long> last = slider_image(launched), now;
        for (int same = 0; same < 5; same = now == last ? same + 1 : 0) {
            std::this_thread::sleep_for(20ms);
            last = std::exchange(now, slider_image(launched));
        }
        return now;
    };
    auto changes_from = [&](const std::vector<unsigned long>& before) {
        check(eventually([&] { return slider_image(launched) != before; }, 10s),
            "a click on the slider off its handle did not move it");
        return settled();
    };
    const places::Box slider = of_form1(launched, "TrackBar1");
    const auto at_start = settled();
    session.Click(slider.right() - launched.at(60), right_row);
    const auto right = changes_from(at_start);
    session.Click(slider.x + launched.at(20), left_row);
    changes_from(right);
    session.Click(slider.right() - launched.at(60), right_row);
    check(eventually([&] { return slider_image(launched) == right; }, 10s), "a click at the left did not page back to the left");
}

namespace {

// A click on the slider's groove off its handle pages toward the click, as on a native track
// bar: right, left and right again come back to the same picture.
void the_slider_pages_toward_a_click(Launched& launched)
{
    const int groove = of_form1(launched, "TrackBar1").centre_y();
    slider_pages_toward_clicks(launched, groove, groove);
    std::printf("%s: the slider paged right, left and right\n", launched.who);
}

// About and Sources open where their layouts put them, About with its text, Sources with each
// file whole.
void the_other_windows(Launched& launched)
{
    Session& session = launched.session;
    auto opened = [&](const char* button, const platform::LayoutDescription& layout) {
        Window window = open_window(launched, button, layout);
        check_place(launched, window, layout.caption, launched.at(places::declared_place(layout)));
        return window;
    };
    auto click_in = [&](Window window, const platform::LayoutDescription& layout, const char* control) {
        const places::Box box = launched.at(places::control(layout, control));
        session.Click(window, box.centre_x(), box.centre_y());
    };
    // Copies what the window's memo shows into `shown` until it is `expected`, clicking
    // `button` (if any) and the memo before each copy: a click that a window manager took to
    // bring the window forward, or keys that came before the window had the keyboard, went
    // elsewhere, and a person tries again.
    auto memo_shows = [&](Window window, const platform::LayoutDescription& layout, const char* button,
                          const std::string& expected, std::string& shown) {
        return eventually([&] {
            if (button)
                click_in(window, layout, button);
            click_in(window, layout, "Memo1");
            return (shown = without_carriage_returns(session.CopyFocusedText())) == expected;
        }, 30s);
    };
    // About first: Sources, when it opens, covers it.
    const Window about = opened("SpeedButton1", places::about_window());
    const std::string expected_about = std::string("Программа написана\n  ") + TRAMZEL_AUTHOR + "\n  " + TRAMZEL_WRITTEN
        + "\nЗаходите на сайт:\n  " + TRAMZEL_SITE + "\nИ пишите:\n  " + TRAMZEL_EMAIL;
    std::string about_text;
    const bool about_says_it = memo_shows(about, places::about_window(), nullptr, expected_about, about_text);
    check(about_says_it, "About says: " + about_text);
    const Window sources = opened("SpeedButton2", places::sources_window());
    const char* files[] = {"Unit1.h", "Unit1.cpp", "Unit2.h", "Unit2.cpp"};
    for (int i = 0; i < 4; ++i) {
        const std::string expected = file_text(std::string(TRAMZEL_SOURCE_DIR) + "/src/" + files[i]);
        const std::string button = "Button" + std::to_string(i + 1);
        std::string shown;
        const bool whole = memo_shows(sources, places::sources_window(), button.c_str(), expected, shown);
        check(whole, std::string(files[i]) + " is not shown whole: " + std::to_string(shown.size()) + " bytes of "
            + std::to_string(expected.size()) + ", from " + shown.substr(0, 60));
    }
    std::printf("%s: About and Sources at their places; About's text and the four files whole\n", launched.who);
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

// At the keyboard alone: from each tab stop of the main window, reached by Tab from the strip,
// F1 opens About and Ctrl+U Sources (even where Sources' button lies off the screen), Escape
// closes each, and the copy box with the focus keeps what was typed into it through Ctrl+U.
void the_windows_keys(Launched& launched)
{
    Session& session = launched.session;
    // Keys typed before the window has the keyboard go elsewhere. A window manager gives it; on
    // bare X the program itself gives the main window the activation back when one of its
    // windows closes, or the window's keys would stop working there.
    auto has_the_keyboard = [&](Window window, const std::string& what) {
        if (launched.window_manager || launched.focus_follows_activation)
            check(eventually([&] { return session.Focused(window); }, 20s), what + " did not get the keyboard");
    };
    has_the_keyboard(session.MainWindow(), "the main window as it started");
    struct Opens {
        const char* name;
        std::initializer_list<KeySym> keys;
        const platform::LayoutDescription& layout;
    };
    const Opens windows[] = {{"F1", {XK_F1}, places::about_window()}, {"Ctrl+U", {XK_Control_L, XK_u}, places::sources_window()}};
    const char* tab_stops[] = {"Edit1", "TrackBar1", "Edit2", "Memo1", "RadioButton1", "CheckBox1"};
    for (const Opens& o : windows) {
        for (int tabs = 0; tabs < 6; ++tabs) {
            const std::string where = std::string(o.name) + " on " + tab_stops[tabs];
            click(launched, "Edit1");
            // A copy of the strip's text once the program takes keys: those that come before it
            // is ready for them would be lost.
            check(focused_text(session) != "(no box)", where + ": the strip did not take the keyboard");
            for (int i = 0; i < tabs; ++i)
                session.Keys({XK_Tab});
            const bool copy_box = std::string(tab_stops[tabs]) == "Edit2";
            if (copy_box)
                session.Type("kept");
            session.Keys(o.keys);
            Window window = 0;
            check(eventually([&] { return (window = session.ShownWindow(o.layout.caption)) != 0; }, 20s),
                where + ": " + o.layout.caption + " did not open");
            has_the_keyboard(window, where + ": " + o.layout.caption);
            session.Keys({XK_Escape});
            check(eventually([&] { return session.ShownWindow(o.layout.caption) == 0; }, 20s),
                where + ": Escape did not close " + o.layout.caption);
            has_the_keyboard(session.MainWindow(), where + ": the main window back from " + o.layout.caption);
            // The keyboard is back in the copy box, which kept what was typed.
            if (copy_box) {
                const std::string kept = focused_text(session);
                check(kept.find("kept") != std::string::npos, where + ": the copy box holds " + kept);
            }
        }
    }
    std::printf("%s: from each of the 6 tab stops F1 opened About and Ctrl+U Sources, Escape closed each; the copy "
                "box kept what was typed\n", launched.who);
}

// A window that is active again gives the keyboard back to the control that had it; one that
// opens gives it to its first tab stop.
void the_focus_comes_back(Launched& launched)
{
    Session& session = launched.session;
    slider_to(launched, XK_Home); // the slowest pace: a character every 2.3 s
    struct Opened {
        const char* button;
        const platform::LayoutDescription& layout;
    };
    const Opened windows[] = {{"SpeedButton1", places::about_window()}, {"SpeedButton2", places::sources_window()}};
    for (const Opened& o : windows) {
        const Window window = open_window(launched, o.button, o.layout);
        // Typed at once, as a person does: into the window's memo. A window manager gives the
        // new window the keyboard first; without one the keys go to whichever of the
        // program's windows the program holds active.
        if (launched.window_manager)
            check(eventually([&] { return session.Focused(window); }, 20s), o.layout.caption + " did not get the keyboard");
        session.Type("typed");
        const std::string text = focused_text(session);
        check(text.find("typed") != std::string::npos, o.layout.caption + ": what was typed is not in its memo: " + text.substr(0, 60));
    }
    // The main window made active again, as a person does it: its title bar clicked, or
    // without a window manager (and so without a title bar) a bare place of the window, above
    // the strip.
    const places::Box strip = of_form1(launched, "Edit1");
    if (launched.window_manager)
        session.Click(launched.at(300), -8);
    else
        session.Click(strip.centre_x(), strip.y / 2);
    if (launched.window_manager)
        check(eventually([&] { return session.Focused(session.MainWindow()); }, 20s), "the main window did not get the keyboard");
    // The slider has the keyboard again: End takes it to the fastest pace.
    session.Keys({XK_End});
    const StripChanges changes = strip_changes(launched, 3);
    check(changes.at_the_fastest_pace(), "End did not reach the slider: the strip changed " + changes.text() + " in 3 s");
    std::printf("%s: typed into About and Sources as they opened; back in the main window End moved the "
                "slider (the strip changed %s in 3 s)\n", launched.who, changes.text().c_str());
}

// On a screen narrower than the main window at the scale, the window starts at the screen's
// left edge, at its declared height and size (or narrowed to the screen, where the backend
// does that), its whole height on the screen and the screen's
// whole width covered by it; the rest of it lies off the screen's right edge. About, and
// Sources where its button is on the screen, fit and open wholly on it.
void a_window_wider_than_the_screen_starts_at_its_left(Launched& launched)
{
    Session& session = launched.session;
    const XRectangle place = session.Place(session.MainWindow());
    const int screen_width = DisplayWidth(session.X(), DefaultScreen(session.X()));
    const int screen_height = DisplayHeight(session.X(), DefaultScreen(session.X()));
    const std::string on_screen = " on " + std::to_string(screen_width) + "x" + std::to_string(screen_height);
    const std::string where = text_of(place) + on_screen;
    const places::Box declared = launched.at(places::declared_place(form1()));
    const bool declared_width = launched.narrowed_to_the_screen ? place.width <= declared.width : place.width == declared.width;
    check(declared_width && place.height == declared.height, "the main window's client area is " + where);
    check(stands_inside(launched, place, 0, declared.y), "the main window does not start at the left edge at its height: " + where);
    check(place.x + place.width >= screen_width, "the main window does not reach across the screen: " + where);
    check(place.y + place.height <= screen_height, "the main window runs off the screen's bottom: " + where);
    struct Button {
        const char* name;
        const platform::LayoutDescription& opens;
    };
    for (const Button& button : {Button{"SpeedButton1", places::about_window()}, Button{"SpeedButton2", places::sources_window()}}) {
        if (place.x + of_form1(launched, button.name).centre_x() >= screen_width)
            continue;
        const XRectangle opened = session.Place(open_window(launched, button.name, button.opens));
        check(opened.x >= 0 && opened.y >= 0 && opened.x + opened.width <= screen_width && opened.y + opened.height <= screen_height,
            button.opens.caption + " is not wholly on the screen: " + text_of(opened) + on_screen);
        std::printf("%s: %s opened at %s\n", launched.who, button.opens.caption.c_str(), (text_of(opened) + on_screen).c_str());
    }
    std::printf("%s: at scale %.1f the main window's client area is %s\n", launched.who, launched.at.scale(), where.c_str());
}

// At twice the scale on a screen of 1600 x 1000 the main window and Sources do not fit at their
// places: each is moved just enough to fit (its frame's right or bottom edge at the screen's),
// and About, which fits, stays at its place.
void windows_fit_on_a_small_screen(Launched& launched)
{
    Session& session = launched.session;
    const Launched::Inset& inset = launched.inset;
    // The frame's right and bottom borders are as wide as its left one.
    auto border_to = [&](int client_edge, int screen_edge) {
        return screen_edge - client_edge >= inset.left_min && screen_edge - client_edge <= inset.left_max;
    };
    auto of_size = [](const XRectangle& place, const places::Box& declared) {
        return place.width == declared.width && place.height == declared.height;
    };
    const places::Box main = launched.at(places::declared_place(form1()));
    const XRectangle main_place = session.Place(session.MainWindow());
    check(of_size(main_place, main) && border_to(main_place.x + main_place.width, 1600)
            && main_place.y >= main.y + inset.top_min && main_place.y <= main.y + inset.top_max,
        "the main window's client area is " + text_of(main_place));
    const places::Box about = launched.at(places::declared_place(places::about_window()));
    check_place(launched, open_window(launched, "SpeedButton1", places::about_window()), "About", about);
    const places::Box sources = launched.at(places::declared_place(places::sources_window()));
    const XRectangle sources_place = session.Place(open_window(launched, "SpeedButton2", places::sources_window()));
    check(of_size(sources_place, sources) && border_to(sources_place.y + sources_place.height, 1000)
            && sources_place.x >= sources.x + inset.left_min && sources_place.x <= sources.x + inset.left_max,
        "Sources' client area is " + text_of(sources_place));
    std::printf("%s: at scale 2 on 1600 x 1000 the main window (%s) and Sources (%s) moved just enough to fit, "
                "About stayed\n", launched.who, text_of(main_place).c_str(), text_of(sources_place).c_str());
}

const Scenario shared[] = {
    {"window", starting_window},
    {"closing", closing_ends_with_code_zero},
    {"reset-clicks", every_reset_click_stays},
    {"typing", typed_letters_stay},
    {"clicks", clicks_and_the_lock},
    {"kinds", each_kind_gives_its_characters},
    {"mouse-selection", the_mouse_selection_carries_what_the_strip_holds},
    {"kind-arrows", arrows_walk_the_kinds},
    {"slider-pace", the_slider_sets_the_pace},
    {"slider-clicks", the_slider_pages_toward_a_click},
    {"other-windows", the_other_windows},
    {"focus", the_focus_comes_back},
    {"keys", the_windows_keys},
    {"keys-narrow-screen", the_windows_keys, nullptr, true},
    {"narrow-screen", a_window_wider_than_the_screen_starts_at_its_left, nullptr, true},
    {"small-screen", windows_fit_on_a_small_screen, "1600x1000x24"},
};

} // namespace

std::span<const Scenario> shared_scenarios()
{
    return shared;
}

const Scenario* find_scenario(std::span<const Scenario> own, const std::string& name)
{
    for (std::span<const Scenario> list : {own, shared_scenarios()}) {
        auto found = std::find_if(list.begin(), list.end(), [&](const Scenario& s) { return s.name == name; });
        if (found != list.end())
            return &*found;
    }
    return nullptr;
}

std::string screen_for(const Scenario& scenario, double scale, const char* usual)
{
    if (scenario.screen)
        return scenario.screen;
    if (scenario.narrow_screen)
        return scale >= 2 ? "1280x1024x24" : "1024x768x24";
    return usual;
}

} // namespace person
