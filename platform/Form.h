// A window built from its declared layout. The derived form binds its controls and its event
// handlers by name, in one place; a name that the layout and the code do not both know, or a
// control of another kind than the layout declares, makes the window fail to build.
#pragma once

#include "platform/Classes.h"
#include "platform/Controls.h"
#include "runtime/Property.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {
class FormOwner;
class FormPeer;
struct LayoutDescription;
struct EventBinding;
} // namespace platform

class TForm : public TComponent {
public:
    // Builds the window and its controls from the layout named `layout` (hidden). `Owner` is
    // the application, which keeps the window in its list of windows and hands it its layout
    // and its error display (platform/FormOwner.h).
    TForm(TComponent* Owner, const std::string& layout);
    ~TForm() override;

    // Runs OnDestroy, while the whole form and its controls still exist. The owner calls it
    // just before it destroys the form: from ~TForm it would run on a half-destroyed object.
    void BeforeDestruction();

    // Makes the window visible and brings it to the front.
    void Show();
    void Hide();
    // What the close button does: the main window ends the program, another window hides.
    void Close();

    ReadOnlyProperty<TForm, bool> Visible{*this, &TForm::GetVisible};
    TNotifyEvent OnDestroy;
    // What closing the window does beyond hiding it: the application sets it on the main window,
    // whose closing ends the program.
    std::function<void()> OnCloseEndsProgram;

    // The backend's half of the window.
    platform::FormPeer& Peer() const { return *peer_; }

protected:
    template <class Control>
    void Bind(Control*& control, const std::string& name)
    {
        auto owned = std::make_unique<Control>(Site(name, Control::kind));
        control = owned.get();
        Adopt(name, std::move(owned));
    }

    template <class Form>
    void Handler(const std::string& name, void (Form::*method)(TObject* Sender))
    {
        handlers_[name] = [this, method](TObject* Sender) { (static_cast<Form*>(this)->*method)(Sender); };
    }

    // Connects every event the layout names to the handler of that name. Throws when the layout
    // declares a control that was not bound, names a handler the form lacks, or when a handler
    // is bound to nothing.
    void BindEvents();

private:
    // What the control `name` is made from; throws when the layout has no such control, or one
    // of another kind.
    platform::ControlSite Site(const std::string& name, platform::ControlKind kind);
    void Adopt(const std::string& name, std::unique_ptr<TControl> control);
    void BindEvent(const std::vector<platform::EventBinding>& bindings, const std::string& owner,
        const NamedEvent& event, std::set<std::string>& used);
    bool GetVisible() const;

    platform::FormOwner& owner_;
    const platform::LayoutDescription& layout_;
    // Declared before the controls, so destroyed after them.
    std::unique_ptr<platform::FormPeer> peer_;
    platform::RadioGroup radios_;
    std::vector<std::pair<std::string, std::unique_ptr<TControl>>> controls_;
    std::map<std::string, TNotifyEvent> handlers_;
};
