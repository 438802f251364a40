// What a backend (ui/qt/, ui/win32/) makes for the layer: the native half of the application,
// of each window and of each control. The layer's classes hold these and know nothing else of a
// toolkit; a backend knows nothing of the program beyond what the Product and the layouts say.
// The backend's half of the application is made through ui/BackendEntry.h.
#pragma once

#include "text/Codec.h"
#include "text/EditView.h"
#include "ui/Layout.h"
#include "ui/Product.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What the user does to a control, as its native half reports it. Unset callbacks are not called.
struct ControlCallbacks {
    // A button clicked; a check box changed, a radio button checked, by the user (by any means:
    // the mouse, a key, assistive technology), never by set_checked, and not for a click on the
    // radio button already checked; an edit box's left button released over it.
    std::function<void()> clicked{};
    // A track bar's position changed, by the user or the program.
    std::function<void()> changed{};
    // An edit box's text edited by the user: what it shows now.
    std::function<void(std::u16string_view shown)> edited{};
    // An edit box is about to take the user's keys, paste or drop: it must show the box's text
    // as it is now, for the edit to apply to that.
    std::function<void()> editing{};
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual bool visible() const = 0;
    virtual void set_visible(bool visible) = 0;
};

class EditPeer : public ControlPeer {
public:
    // How the control shows the text's line breaks: none in a line box, a memo's as its
    // toolkit breaks lines. What it shows and takes is in that form.
    virtual LineBreaks line_breaks() const = 0;
    // The form the control shows each byte by, chosen by the glyphs its face has.
    virtual const ShownForms& forms() const = 0;
    virtual std::u16string shown() const = 0;
    virtual void show(std::u16string_view text) = 0;
    virtual EditSelection selection() const = 0;
    virtual void select(EditSelection selection) = 0;
    // How often the screen the control is on shows a new picture: all a person can see of a
    // text that changes faster.
    virtual int frame_ms() const = 0;
};

class TrackBarPeer : public ControlPeer {
public:
    virtual int position() const = 0;
    virtual void set_position(int position) = 0;
};

// Every kind of button; only check boxes and radio buttons have a checked state. A radio
// button is checked and unchecked alone: the layer keeps the window's radio buttons one group.
class ButtonPeer : public ControlPeer {
public:
    virtual bool checked() const = 0;
    // Shows the button checked or not, and reports nothing of it.
    virtual void set_checked(bool checked) = 0;
};

class FormPeer {
public:
    virtual ~FormPeer() = default;
    // The native half of the layout's control `control`, which is of a kind these make.
    virtual std::unique_ptr<EditPeer> edit(const LayoutControl& control, ControlCallbacks callbacks) = 0;
    virtual std::unique_ptr<TrackBarPeer> track_bar(const LayoutControl& control, ControlCallbacks callbacks) = 0;
    virtual std::unique_ptr<ButtonPeer> button(const LayoutControl& control, ControlCallbacks callbacks) = 0;
    // Shows the window at its place (moved just enough to fit on its screen, when it would
    // not) and brings it to the front.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;
};

// Calls `fired` on the UI thread once, `ms` after start(); starting it again restarts it.
// `fired` may start or stop its timer, but not destroy it: the timer ends its firing after it.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

struct ApplicationCallbacks {
    // Another program asked the program to end (a signal, the session ending).
    std::function<void()> end_requested{};
    // On the UI thread, after wake().
    std::function<void()> woken{};
    // The user's session is ending, and the process with it once this returns: the program
    // must end before. It may come while a tick processes events, since the system sends it.
    std::function<void()> session_ending{};
};

class ApplicationPeer {
public:
    virtual ~ApplicationPeer() = default;
    // Opens the display. `arguments`, the command line after the program's name, may hold the
    // toolkit's own options (Qt's -platform NAME, -display NAME...), which it takes. Where none
    // can be opened, says so (the program called by its title) in one line, with the product's
    // advice, and ends the program with exit code 1.
    virtual void open_display(const std::vector<std::string>& arguments) = 0;
    // The window of the layout `layout`, hidden. `close_requested` runs when the user asks to
    // close it (its close button, Alt+F4); the window stays as it is until told otherwise.
    virtual std::unique_ptr<FormPeer> form(const WindowLayout& layout, std::function<void()> close_requested) = 0;
    virtual std::unique_ptr<Timer> timer(std::function<void()> fired) = 0;
    // Runs the event loop until quit(). Should the display go, or another program destroy the
    // main window, the program ends with one line and exit code 1 meanwhile.
    virtual void run(FormPeer& main_window) = 0;
    virtual void quit() = 0;
    // Handles every event that is pending now, and returns.
    virtual void process_events() = 0;
    // Makes the UI thread run `woken` soon; from any thread, and from a signal handler.
    virtual void wake() noexcept = 0;
    // The standard error box: `message` with the error icon and an OK button, titled `title`.
    virtual void show_error(const std::string& title, const std::string& message) = 0;
    // Tells the person who started the program `text` (Windows-1251), as its usage: on standard
    // output; where the program has none that a person reads (a Windows program started from the
    // desktop or a console has none), in a box titled `title`. Needs no display opened.
    virtual void tell(const std::string& title, const std::string& text) = 0;
};

} // namespace platform
