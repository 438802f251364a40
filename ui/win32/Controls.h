// The control peers: edit boxes and memos, track bars and every kind of button, each a window
// of Windows' own classes made for a control of the layout, with its font and colours and the
// events its window's messages bring.
#pragma once

#include "ui/Backend.h"
#include "ui/LayoutFields.h"
#include "ui/win32/Accessibility.h"
#include "ui/win32/Fonts.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::win32 {

// The style and the window class of the window made for `control`.
DWORD control_style(const LayoutControl& control);
const wchar_t* control_class(ControlKind kind);

// The fields that Windows' controls cannot show as `control` sets them, though its kind takes
// them elsewhere.
std::vector<FieldLack> fields_windows_lacks(const LayoutControl& control);

// What a control's peer is made with: its window (made by the form) and what it shows.
struct ControlBasis {
    HWND window;
    const LayoutControl& layout;
    const Font& form_font;
    const FontStandIns& font_stand_ins;
    AccessibleNames& names;
    int dpi;
    // Runs as the control goes, before its window does: the window it is on routes its
    // messages to it no more.
    std::function<void(HWND)> gone;
};

// What every control of this backend has: its window, its font and colours, and the events its
// window's messages bring.
class Native {
public:
    Native(const ControlBasis& basis, ControlCallbacks callbacks);
    virtual ~Native();
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    HWND window() const { return window_; }
    // The window the control is on goes first: nothing is told as the control goes.
    void outlived() { gone_ = nullptr; }
    // The window has moved to a screen of `dpi`: the control's font and sizes of its own follow
    // (its place and size are the window's to set).
    virtual void rescale(int dpi);
    // Erases the control in its own colour, never in its class's white first.
    bool erase(HDC dc) const;
    // A WM_COMMAND or WM_HSCROLL notification from the control.
    virtual void notified(WORD /*code*/) {}
    // WM_CTLCOLOR*: the control's own colours, where the layout gives them; otherwise the
    // form's background.
    HBRUSH colour(HDC dc, HBRUSH form_brush, COLORREF form_colour) const;

protected:
    void fire(const std::function<void()>& callback) const
    {
        if (callback)
            callback();
    }

    // From here on the window's messages come to procedure() first.
    void subclass();
    // A subclassed window's message: by default, its class's procedure's.
    virtual LRESULT procedure(UINT message, WPARAM w, LPARAM l);
    HFONT font() const { return font_; }

    HWND window_;
    ControlCallbacks callbacks_;

private:
    static LRESULT CALLBACK subclassed(HWND window, UINT message, WPARAM w, LPARAM l);

    WNDPROC class_procedure_ = nullptr;
    std::function<void(HWND)> gone_;
    AccessibleNames* named_by_ = nullptr;
    Font font_description_;
    const FontStandIns& font_stand_ins_;
    HFONT font_;
    HBRUSH brush_ = nullptr;
    COLORREF background_ = 0;
    COLORREF ink_ = GetSysColor(COLOR_WINDOWTEXT);
};

template <class Peer>
class Control : public Peer, public Native {
public:
    using Native::Native;
    bool visible() const override { return (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0; }
    void set_visible(bool visible) override { ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE); }
};

class Edit : public Control<EditPeer> {
public:
    Edit(const ControlBasis& basis, ControlCallbacks callbacks);

    LineBreaks line_breaks() const override { return line_breaks_; }
    const ShownForms& forms() const override { return forms_; }
    std::u16string shown() const override;
    void show(std::u16string_view text) override;
    EditSelection selection() const override;
    void select(EditSelection selection) override;
    int frame_ms() const override;
    void notified(WORD code) override;
    void rescale(int dpi) override;

private:
    LRESULT procedure(UINT message, WPARAM w, LPARAM l) override;
    // Windows' own copy would carry the forms the box shows; this one carries what it holds.
    void copy() const;
    // Windows' line box pastes the first line of a text alone; this one pastes it whole, each
    // character as the box shows it.
    void paste() const;
    // A character beyond 16 bits comes as two WM_CHARs: after the first half, the edit is
    // the user's once the second comes.
    bool mid_character() const;

    // Windows' memo breaks its lines at CR LF, as the text does.
    const LineBreaks line_breaks_;
    ShownForms forms_;
    bool showing_ = false;
};

class TrackBar : public Control<TrackBarPeer> {
public:
    TrackBar(const ControlBasis& basis, ControlCallbacks callbacks);

    void rescale(int dpi) override;
    int position() const override;
    // A position the program sets is a change as much as one the user makes.
    void set_position(int position) override;
    void notified(WORD) override;

private:
    void set_thumb_length(int dpi);

    int position_;
};

class Button : public Control<ButtonPeer> {
public:
    Button(const ControlBasis& basis, ControlCallbacks callbacks);

    bool checked() const override;
    void set_checked(bool checked) override;
    void notified(WORD code) override;

    // A flat button: its caption on the window's colour, an edge raised under the mouse and
    // sunk while pressed.
    void draw(const DRAWITEMSTRUCT& item, HBRUSH form_brush) const;

private:
    LRESULT procedure(UINT message, WPARAM w, LPARAM l) override;

    void hover(bool over);

    const bool radio_;
    bool flat_;
    bool hovered_ = false;
};

// The window of a control's peer (for tests, which drive the controls as a person does).
HWND window_of(const ControlPeer& control);

} // namespace platform::win32
