#include "platform/Controls.h"

#include "ui/Backend.h"
#include "text/Codec.h"
#include "platform/FormOwner.h"

#include <algorithm>

const platform::ControlKind TEdit::kind = platform::ControlKind::edit;
const platform::ControlKind TMemo::kind = platform::ControlKind::memo;
const platform::ControlKind TTrackBar::kind = platform::ControlKind::track_bar;
const platform::ControlKind TButton::kind = platform::ControlKind::button;
const platform::ControlKind TSpeedButton::kind = platform::ControlKind::speed_button;
const platform::ControlKind TCheckBox::kind = platform::ControlKind::check_box;
const platform::ControlKind TRadioButton::kind = platform::ControlKind::radio_button;

TControl::TControl(platform::FormOwner& owner, std::unique_ptr<platform::ControlPeer> peer)
    : owner_(owner), peer_(std::move(peer))
{
}

TControl::~TControl() = default;

void TControl::Fire(const TNotifyEvent& event)
{
    if (!event)
        return;
    try {
        event(this);
    } catch (...) {
        owner_.HandleException();
    }
}

bool TControl::GetVisible() const
{
    return peer_->visible();
}

void TControl::SetVisible(const bool& visible)
{
    peer_->set_visible(visible);
}

TCustomEdit::TCustomEdit(const platform::ControlSite& site)
    : TControl(site.owner, site.form.edit(site.layout,
          {.clicked = [this] { Fire(OnClick); },
              .edited = [this](std::u16string_view shown) { TakeUserText(shown); },
              .editing = [this] { ShowPendingText(); }})),
      edit_(static_cast<platform::EditPeer*>(&Peer())),
      frame_timer_(site.owner.Peer().timer([this] { ShowPendingText(); })),
      frame_ms_(edit_->frame_ms())
{
    TakeUserText(edit_->shown());
}

TCustomEdit::~TCustomEdit() = default;

// The handlers are pointers into this control, so the list must not outlive it.
std::vector<NamedEvent> TCustomEdit::Events()
{
    return {{"OnClick", &OnClick}, {"OnChange", &OnChange}};
}

void TCustomEdit::TakeUserText(std::u16string_view shown)
{
    shown_ = platform::from_shown(shown, edit_->line_breaks());
    SetText(shown_);
    if (platform::to_shown(shown_, edit_->line_breaks(), edit_->forms()) != shown) {
        // Shown as soon as the edit under way is over: the control is in the middle of it.
        shows_other_text_ = true;
        frame_timer_->start(0);
    }
}

void TCustomEdit::TextChanged()
{
    // A running timer is left to run out; restarting it at each change would put off the redraw
    // for as long as a fast stream lasts.
    if (!frame_timer_->active()) {
        using namespace std::chrono;
        auto since = duration_cast<milliseconds>(steady_clock::now() - shown_at_).count();
        // With a frame of 16 ms and the last showing 10 ms ago, the wait is 6 ms; after 40 ms it
        // is 0.
        frame_timer_->start(static_cast<int>(std::clamp<long long>(frame_ms_ - since, 0, frame_ms_)));
    }
    Fire(OnChange);
}

void TCustomEdit::ShowPendingText()
{
    // Shown now, it need not be shown again at the frame.
    frame_timer_->stop();
    std::string text = GetText();
    if (text != shown_ || shows_other_text_) {
        std::string before = std::move(shown_);
        shown_ = text;
        shows_other_text_ = false;
        ShowText(before, text);
    }
    shown_at_ = std::chrono::steady_clock::now();
}

void TCustomEdit::ShowText(const std::string& before, const std::string& text)
{
    // The program's text starts over; the user's own edit keeps their place.
    const bool users_edit = before == text;
    const auto selection = users_edit ? HeldSelection() : platform::EditSelection{};
    edit_->show(platform::to_shown(text, edit_->line_breaks(), edit_->forms()));
    if (users_edit)
        edit_->select(selection);
}

platform::EditSelection TCustomEdit::HeldSelection() const
{
    const std::u16string shown = edit_->shown();
    const auto selection = edit_->selection();
    // With "a", an emoji and "b" shown, a cursor after the emoji is at unit 3 and becomes place 2,
    // as the emoji turns into one "?".
    return {platform::taken_place(shown, selection.anchor), platform::taken_place(shown, selection.cursor)};
}

TEdit::TEdit(const platform::ControlSite& site) : TCustomEdit(site) {}

void TEdit::ShowText(const std::string& before, const std::string& text)
{
    // A line box shows each byte as one character, so places in the text are places in it.
    const auto selection = HeldSelection();
    Edit().show(platform::to_shown(text, platform::LineBreaks::none, Edit().forms()));
    Edit().select(platform::moved_left(selection, platform::shift_left(before, text), text.size()));
}

TMemo::TMemo(const platform::ControlSite& site) : TCustomEdit(site) {}

TTrackBar::TTrackBar(const platform::ControlSite& site)
    : TControl(site.owner, site.form.track_bar(site.layout, {.changed = [this] { Fire(OnChange); }})),
      track_bar_(static_cast<platform::TrackBarPeer*>(&Peer()))
{
}

std::vector<NamedEvent> TTrackBar::Events()
{
    return {{"OnChange", &OnChange}};
}

int TTrackBar::GetPosition() const
{
    return track_bar_->position();
}

// The peer reports the program's changes as well, so setting a new position also fires OnChange.
void TTrackBar::SetPosition(const int& position)
{
    track_bar_->set_position(position);
}

TButtonControl::TButtonControl(const platform::ControlSite& site)
    : TControl(site.owner, site.form.button(site.layout, {.clicked = [this] { Clicked(); }})),
      button_(static_cast<platform::ButtonPeer*>(&Peer()))
{
}

std::vector<NamedEvent> TButtonControl::Events()
{
    return {{"OnClick", &OnClick}};
}

TButton::TButton(const platform::ControlSite& site) : TButtonControl(site) {}

TSpeedButton::TSpeedButton(const platform::ControlSite& site) : TButtonControl(site) {}

bool TCheckControl::GetChecked() const
{
    return Button().checked();
}

void TCheckControl::SetChecked(const bool& checked)
{
    if (checked == GetChecked())
        return;
    Button().set_checked(checked);
    Clicked();
}

TCheckBox::TCheckBox(const platform::ControlSite& site) : TCheckControl(site) {}

TRadioButton::TRadioButton(const platform::ControlSite& site) : TCheckControl(site), group_(site.radios)
{
    group_.join(Button());
}

TRadioButton::~TRadioButton()
{
    group_.leave(Button());
}

// Unchecked, by the program, it is no click.
void TRadioButton::Clicked()
{
    if (!Button().checked())
        return;
    group_.checked(Button());
    Fire(OnClick);
}

void platform::RadioGroup::leave(ButtonPeer& radio)
{
    members_.erase(std::remove(members_.begin(), members_.end(), &radio), members_.end());
}

void platform::RadioGroup::checked(const ButtonPeer& chosen) const
{
    for (ButtonPeer* other : members_) {
        if (other != &chosen && other->checked())
            other->set_checked(false);
    }
}
