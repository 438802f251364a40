#include "platform/Form.h"

#include "ui/Backend.h"
#include "platform/FormOwner.h"

#include <algorithm>
#include <stdexcept>

namespace {

// A null owner ends in the same exception, as the cast yields null for it too.
platform::FormOwner& form_owner(TComponent* owner)
{
    auto* form_owner = dynamic_cast<platform::FormOwner*>(owner);
    if (!form_owner)
        throw std::logic_error("a window's owner is the application");
    return *form_owner;
}

std::string kind_name(platform::ControlKind kind)
{
    switch (kind) {
    case platform::ControlKind::edit: return "an edit box";
    case platform::ControlKind::memo: return "a memo";
    case platform::ControlKind::track_bar: return "a track bar";
    case platform::ControlKind::button: return "a button";
    case platform::ControlKind::speed_button: return "a speed button";
    case platform::ControlKind::check_box: return "a check box";
    case platform::ControlKind::radio_button: return "a radio button";
    }
    return "a control of no known kind";
}

} // namespace

// Members are initialised in their declared order, so owner_ is ready for the other two. layout_
// refers to the owner's description rather than a copy, so that description must outlive the form.
TForm::TForm(TComponent* Owner, const std::string& layout)
    : owner_(form_owner(Owner)),
      layout_(owner_.Layout(layout).description),
      peer_(owner_.Peer().form(owner_.Layout(layout), [this] { Close(); }))
{
}

// Defined here because the header only forward-declares FormPeer, whose full type peer_ needs to
// delete it.
TForm::~TForm() = default;

void TForm::BeforeDestruction()
{
    if (!OnDestroy)
        return;
    // The handler is moved out and the member cleared before the call, so a second call, even one
    // made from inside the handler, runs nothing.
    auto handler = std::move(OnDestroy);
    OnDestroy = nullptr;
    try {
        handler(this);
    } catch (...) {
        owner_.HandleException();
    }
}

void TForm::Show()
{
    peer_->show();
}

void TForm::Hide()
{
    peer_->hide();
}

void TForm::Close()
{
    if (OnCloseEndsProgram)
        OnCloseEndsProgram();
    Hide();
}

bool TForm::GetVisible() const
{
    return peer_->visible();
}

platform::ControlSite TForm::Site(const std::string& name, platform::ControlKind kind)
{
    auto control = std::find_if(layout_.controls.begin(), layout_.controls.end(),
        [&](const platform::LayoutControl& declared) { return declared.name == name; });
    if (control == layout_.controls.end())
        throw std::logic_error(layout_.name + ": the layout has no control " + name);
    if (control->kind != kind)
        throw std::logic_error(layout_.name + ": the layout declares " + name + " as " + kind_name(control->kind)
            + ", the form binds " + kind_name(kind));
    return {*peer_, owner_, *control, radios_};
}

void TForm::Adopt(const std::string& name, std::unique_ptr<TControl> control)
{
    controls_.emplace_back(name, std::move(control));
}

void TForm::BindEvent(const std::vector<platform::EventBinding>& bindings, const std::string& owner,
    const NamedEvent& event, std::set<std::string>& used)
{
    // Only the first binding for an event counts. An event the layout leaves out is no error and
    // keeps the handler it has.
    auto bound = std::find_if(bindings.begin(), bindings.end(),
        [&](const platform::EventBinding& binding) { return binding.event == event.name; });
    if (bound == bindings.end())
        return;
    auto handler = handlers_.find(bound->handler);
    if (handler == handlers_.end())
        throw std::logic_error(layout_.name + ": the layout binds " + owner + "." + event.name + " to "
            + bound->handler + ", which the form lacks");
    *event.handler = handler->second;
    used.insert(bound->handler);
}

void TForm::BindEvents()
{
    // Every binding the layout makes must reach an event that the window or control offers.
    auto offered = [&](const std::vector<platform::EventBinding>& bindings, const std::string& owner,
                       const std::vector<NamedEvent>& events) {
        for (const platform::EventBinding& binding : bindings) {
            if (std::none_of(events.begin(), events.end(), [&](const NamedEvent& e) { return binding.event == e.name; }))
                throw std::logic_error(layout_.name + ": the layout binds " + owner + "." + binding.event
                    + ", an event " + owner + " does not have");
        }
    };
    auto bound_control = [&](const std::string& name) {
        auto control = std::find_if(controls_.begin(), controls_.end(), [&](const auto& bound) { return bound.first == name; });
        if (control == controls_.end())
            throw std::logic_error(layout_.name + ": the layout declares " + name + ", which the form does not bind");
        return control->second.get();
    };
    // Called only for its exception: every declared control must be bound before any event is
    // connected.
    for (const platform::LayoutControl& declared : layout_.controls)
        bound_control(declared.name);
    std::set<std::string> used;
    const std::vector<NamedEvent> form_events = {{"OnDestroy", &OnDestroy}};
    offered(layout_.events, layout_.name, form_events);
    BindEvent(layout_.events, layout_.name, form_events.front(), used);
    for (const platform::LayoutControl& declared : layout_.controls) {
        const std::vector<NamedEvent> events = bound_control(declared.name)->Events();
        offered(declared.events, declared.name, events);
        for (const NamedEvent& event : events)
            BindEvent(declared.events, declared.name, event, used);
    }
    // The opposite check: if the form registers Edit1Click and Edit2Click and the layout names
    // only Edit1Click, Edit2Click throws here. One handler may serve several events, since a
    // single use is enough.
    for (const auto& handler : handlers_) {
        if (!used.count(handler.first))
            throw std::logic_error(layout_.name + ": the handler " + handler.first + " is bound to nothing");
    }
}
