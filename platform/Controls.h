// The controls a window's layout declares: edit boxes, a track bar, radio buttons, a check box
// and buttons, with their click and change events. Each holds its native half, which the
// backend makes (ui/Backend.h).
#pragma once

#include "platform/Classes.h"
#include "text/EditView.h"
#include "runtime/Property.h"
#include "text/TextBox.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ButtonPeer;
class ControlPeer;
class RadioGroup;
class EditPeer;
class FormOwner;
class FormPeer;
class Timer;
class TrackBarPeer;
struct LayoutControl;
enum class ControlKind;

// What a control is made from: the native half of its window, the window's owner (the
// application: its native half, and where an error at the control's events is shown), what
// the layout declares of it, and the window's radio buttons, which a radio button joins.
struct ControlSite {
    FormPeer& form;
    FormOwner& owner;
    const LayoutControl& layout;
    RadioGroup& radios;
};
} // namespace platform

// An event a control offers to the layout, by the name the layout binds it under.
struct NamedEvent {
    const char* name;
    TNotifyEvent* handler;
};

class TControl : public TObject {
public:
    ~TControl() override;

    // The control's own visibility (a control can be visible on a hidden window).
    Property<TControl, bool> Visible{*this, &TControl::GetVisible, &TControl::SetVisible};

    virtual std::vector<NamedEvent> Events() { return {}; }
    // The backend's half of the control.
    platform::ControlPeer& Peer() const { return *peer_; }

protected:
    TControl(platform::FormOwner& owner, std::unique_ptr<platform::ControlPeer> peer);
    // Calls `event` if it is bound; an exception it raises goes to the owner's error display,
    // never into the toolkit.
    void Fire(const TNotifyEvent& event);

private:
    bool GetVisible() const;
    void SetVisible(const bool& visible);

    platform::FormOwner& owner_;
    std::unique_ptr<platform::ControlPeer> peer_;
};

// An edit box. The text lives in the box, where the program reads and writes it at any rate;
// the native control is brought up to date at most once a frame of the screen, which is all a
// person can see, so a fast stream costs one repaint a frame rather than one a character, and
// at once when the user is about to type, paste or drop into it: what the user does applies to
// the box's text as it is then, and becomes the box's text, which the control then shows (a
// character Windows-1251 lacks as "?", a control code by its picture).
class TCustomEdit : public TControl, public TTextBox {
public:
    ~TCustomEdit() override;

    TNotifyEvent OnClick;
    // The text changed, by the program or by the user.
    TNotifyEvent OnChange;

    std::vector<NamedEvent> Events() override;

protected:
    explicit TCustomEdit(const platform::ControlSite& site);
    platform::EditPeer& Edit() const { return *edit_; }
    // Shows `text`, which replaces `before` (the same text when the control is to show the
    // user's edit as the box holds it).
    virtual void ShowText(const std::string& before, const std::string& text);
    // The user's cursor and selection, as places in what the control shows of the box's text.
    platform::EditSelection HeldSelection() const;

private:
    void TakeUserText(std::u16string_view shown);
    void TextChanged() override;
    void ShowPendingText();

    platform::EditPeer* edit_;
    std::unique_ptr<platform::Timer> frame_timer_;
    std::chrono::steady_clock::time_point shown_at_;
    int frame_ms_;
    std::string shown_; // what the control shows, in Windows-1251
    // The control shows the user's edit, which the box holds otherwise.
    bool shows_other_text_ = false;
};

class TEdit : public TCustomEdit {
public:
    static const platform::ControlKind kind;
    explicit TEdit(const platform::ControlSite& site);

private:
    // The user's cursor and selection move with the text (text/EditView.h).
    void ShowText(const std::string& before, const std::string& text) override;
};

class TMemo : public TCustomEdit {
public:
    static const platform::ControlKind kind;
    explicit TMemo(const platform::ControlSite& site);
};

class TTrackBar : public TControl {
public:
    static const platform::ControlKind kind;
    explicit TTrackBar(const platform::ControlSite& site);

    Property<TTrackBar, int> Position{*this, &TTrackBar::GetPosition, &TTrackBar::SetPosition};
    // The position changed.
    TNotifyEvent OnChange;

    std::vector<NamedEvent> Events() override;

private:
    int GetPosition() const;
    void SetPosition(const int& position);

    platform::TrackBarPeer* track_bar_;
};

// Push buttons, flat speed buttons, radio buttons and check boxes: anything that is clicked.
class TButtonControl : public TControl {
public:
    TNotifyEvent OnClick;

    std::vector<NamedEvent> Events() override;

protected:
    explicit TButtonControl(const platform::ControlSite& site);
    platform::ButtonPeer& Button() const { return *button_; }
    // The user clicked the button; of a check control, what it shows changed (by the user or the
    // program's Checked).
    virtual void Clicked() { Fire(OnClick); }

private:
    platform::ButtonPeer* button_;
};

class TButton : public TButtonControl {
public:
    static const platform::ControlKind kind;
    explicit TButton(const platform::ControlSite& site);
};

class TSpeedButton : public TButtonControl {
public:
    static const platform::ControlKind kind;
    explicit TSpeedButton(const platform::ControlSite& site);
};

// Check boxes and radio buttons: a change, by the user or by the program's Checked, is a click.
class TCheckControl : public TButtonControl {
public:
    Property<TCheckControl, bool> Checked{*this, &TCheckControl::GetChecked, &TCheckControl::SetChecked};

protected:
    using TButtonControl::TButtonControl;

private:
    bool GetChecked() const;
    void SetChecked(const bool& checked);
};

class TCheckBox : public TCheckControl {
public:
    static const platform::ControlKind kind;
    explicit TCheckBox(const platform::ControlSite& site);
};

// The radio buttons of one window form one group: checking one (by a click, a key or the
// program's Checked) unchecks the others, which are not clicked for it; the user cannot uncheck
// the checked one, and a click on it is none.
class TRadioButton : public TCheckControl {
public:
    static const platform::ControlKind kind;
    explicit TRadioButton(const platform::ControlSite& site);
    ~TRadioButton() override;

private:
    void Clicked() override;

    platform::RadioGroup& group_;
};

namespace platform {
// The radio buttons of one window, as their native halves, which show each one checked or not.
class RadioGroup {
public:
    void join(ButtonPeer& radio) { members_.push_back(&radio); }
    void leave(ButtonPeer& radio);
    // `chosen` is checked now: every other shows itself unchecked.
    void checked(const ButtonPeer& chosen) const;

private:
    std::vector<ButtonPeer*> members_;
};
} // namespace platform
