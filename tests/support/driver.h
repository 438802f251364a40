// A person at the program's windows, on whichever backend this build has: clicks, keys and
// typed text go to a control as that person's input, and what the control shows is read back
// from the native control itself, not from the layer. The same control and window tests use it
// on every backend (qt_driver.cpp, win32_driver.cpp beside it). Each action returns once the
// program has handled the input it made.
#pragma once

#include "platform/Controls.h"
#include "text/EditView.h"
#include "platform/Form.h"
#include "eventually.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace test::drive {

// A point in a control's own pixels: from the top left corner of the area that takes its
// clicks (a memo's text area).
struct Point {
    int x, y;
};

// The size of that area.
Point size_of(const TControl* control);

enum class Key { home, end, left, right, up, down, page_up, page_down, space, enter, tab, escape, f1, c, u, v, x };
enum Modifiers : unsigned { none = 0, shift = 1, control = 2 };

// The left button pressed and released at `at` (the centre when not given).
void click(TControl* control);
void click(TControl* control, Point at);
// A click at the centre that is handled by whatever processes the program's events next (a
// tick, typically), as a person's click is; this returns at once.
void click_later(TControl* control);
// The left button pressed at `at`, and released at `at` (which may lie outside the control:
// the button was held while the mouse moved).
void press(TControl* control, Point at);
void release(TControl* control, Point at);

// Gives `control` the keyboard focus, as the window's Tab order would.
void focus(TControl* control);
// Whether `control` has the keyboard focus.
bool has_focus(const TControl* control);
// A key pressed and released with `modifiers` held, on `control`, which has the focus then.
void key(TControl* control, Key key, unsigned modifiers = none);
// Each character of `text` typed, as a keyboard layout or an input method gives it, whatever
// the character (beyond 16 bits too).
void type(TControl* control, std::u16string_view text);

// What an edit box shows, what of it is selected and where its cursor is.
std::u16string shown(const TCustomEdit* box);
std::u16string selected(const TCustomEdit* box);
std::size_t cursor(const TCustomEdit* box);
// The cursor put at `place` (no selection), as a click there would.
void place_cursor(TCustomEdit* box, std::size_t place);
// Whether the box's face, or one the system falls back on for a character the face lacks, has a
// glyph for `character`, so that the box draws it rather than the empty box of a missing one:
// asked of the system's own catalogue of faces (fontconfig's; GDI's table of the face's
// characters), not of the look-up the backend chooses the forms by. And how wide the box draws
// `text` on one line, in pixels.
bool face_has(const TCustomEdit* box, char16_t character);
int width_of(const TCustomEdit* box, std::u16string_view text);
// Why a memo of this backend cannot show the listing of a huge paste in a test's time, or null
// where it can.
extern const char* const slow_listing_of_a_huge_paste;
// How many lines a memo shows.
int lines(const TCustomEdit* box);

// What a check box or radio button shows.
bool checked(const TCheckControl* control);
// A screen reader's toggle action on a check control, through the toolkit's accessibility
// interface; null in the Win32 driver: Windows gives assistive technology a control through
// MSAA, which these tests do not drive.
extern void (*const screen_reader_toggle)(TCheckControl* control);
// Where a track bar's handle stands.
int position(const TTrackBar* track_bar);
// Whether Down and Page Down take a track bar's handle toward its maximum, and Up and Page Up
// toward its minimum, as on a Windows track bar. Qt's slider, which the Qt backend's track bar
// is, takes them the other way round, and the Qt backend does not carry the Windows directions
// of those keys.
extern const bool track_bar_keys_go_the_windows_way;
// A point on a track bar's track, `beside` pixels right of its handle (left when negative).
Point beside_the_handle(const TTrackBar* track_bar, int beside);

// A button's caption.
std::u16string caption(const TControl* button);

// A window's title.
std::u16string caption(const TForm* form);
// Waits, for a few seconds at most, for the window to be the active one; gives whether it is.
bool comes_to_front(TForm* form);
// The user asks to close the window (its close button).
void close(TForm* form);

// The system's clipboard, as text.
void set_clipboard(std::u16string_view text);
std::u16string clipboard();

// Runs the program, its ticks included, for `ms`, sleeping only until the next event.
void run_for(int ms);
// Runs the program until `condition` holds, for at most a deadline that a loaded machine meets
// too (under valgrind, with every core busy): the worker runs at idle priority, so there ticks
// come seldom, and so do repaints. Gives whether it held.
inline bool run_until(const std::function<bool()>& condition)
{
    return eventually(condition, std::chrono::seconds(30), [] { run_for(5); });
}

// What the backend needs before the application object starts.
void prepare_the_backend();

} // namespace test::drive
