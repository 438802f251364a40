// A window's layout as data: what a window description (a .ui file) declares of the window and
// of each control, made from the description at build time (tools/ui_layout.py). The forms bind
// their controls and handlers by it, and every backend builds the window from it alone.
#pragma once

#include "ui/Shortcut.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Colour {
    int red = 0;
    int green = 0;
    int blue = 0;
};

struct Font {
    std::string family;
    int point_size = 0;
    bool bold = false;
    bool italic = false;
};

enum class ControlKind { edit, memo, track_bar, button, speed_button, check_box, radio_button };
enum class ScrollBar { as_needed, always_off, always_on };

// A handler bound to one of a control's (or the window's) events: "OnClick" to "Edit1Click".
struct EventBinding {
    std::string event;
    std::string handler;
};

struct LayoutControl {
    std::string name;
    ControlKind kind = ControlKind::edit;
    Rect geometry;
    // Texts are UTF-8: a line box's text or a memo's, a button's caption.
    std::string text;
    std::string accessible_name;
    std::optional<Font> font;          // the window's font when not set
    std::optional<Colour> colour;      // the background of the text
    std::optional<Colour> font_colour; // its ink
    bool visible = true;
    bool checked = false;
    bool flat = false;       // drawn raised only under the mouse
    bool takes_focus = true;
    Shortcut shortcut;              // a button: the key that clicks it
    bool tab_changes_focus = false; // a memo: Tab moves on rather than typing a tab
    bool wraps = true;              // a memo: lines wrap at the control's width
    ScrollBar vertical_scroll_bar = ScrollBar::as_needed;
    ScrollBar horizontal_scroll_bar = ScrollBar::as_needed;
    // A track bar's range, position, steps, tick marks below every `tick_interval` and the
    // selected range drawn in its groove.
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    int line_size = 1;
    int page_size = 1;
    bool ticks_below = false;
    int tick_interval = 0;
    int selection_start = 0;
    int selection_end = 0;
    std::vector<EventBinding> events;
};

struct LayoutDescription {
    std::string name; // the form's class, "TForm1"
    std::string caption;
    // The client area's size (x and y unused) and the window's place on the screen.
    Rect geometry;
    std::optional<Point> position;
    Font font;
    std::optional<Colour> colour;
    bool single_border = false; // not resizable
    bool system_menu = false;   // the title bar's buttons: the system menu and close,
    bool minimize_button = false; // minimise, maximise
    bool maximize_button = false;
    Shortcut close_shortcut; // the key that closes the window, as its close button does
    std::vector<EventBinding> events;
    std::vector<LayoutControl> controls; // in the description's order, which is the stacking order
    std::vector<std::string> tab_order;
};

// A window's layout as a program hands it to the layer.
struct WindowLayout {
    LayoutDescription description;
};

} // namespace platform
