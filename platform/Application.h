// The application object: it owns the windows, runs the message loop, processes pending events
// on request (the tick does so), knows when the program is closing, and shows errors.
#pragma once

#include "platform/Classes.h"
#include "platform/ErrorDisplay.h"
#include "platform/FormOwner.h"
#include "ui/Product.h"
#include "runtime/Property.h"

#include <memory>
#include <string>
#include <vector>

class TForm;
namespace platform {
class ApplicationPeer;
class Timer;
} // namespace platform

// The command line the program was started with (nothing but a name for an application made
// without one): ParamStr(0) the program, ParamStr(1) to ParamStr(ParamCount()) its arguments,
// and an empty string beyond them.
int ParamCount();
std::string ParamStr(int index);

class TApplication : public TComponent, public platform::FormOwner {
public:
    // Becomes `Application`; the one instance lives for the whole of main. From here on a
    // request to end from outside (the system's or the session's, as the backend hears of it)
    // closes the program as its close button does, once the message loop runs. Errors go to
    // `errors` when given, else to the backend's box.
    explicit TApplication(platform::Product product, std::unique_ptr<platform::ErrorDisplay> errors = nullptr);
    // The program's own, with its command line as main got it: ParamStr gives it, and the
    // toolkit takes its own options from it as the display opens.
    TApplication(platform::Product product, int argc, char* argv[]);
    // Destroys the windows, the last created first, and then closes the display.
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Opens the display. Where none can be opened, says so in one line and ends the program
    // with exit code 1.
    void Initialize();

    // Creates a window owned by the application; the first one created is the main window.
    template <class Form>
    void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>(this);
        reference = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main window and runs the message loop until the program is closing. Should the
    // display go away meanwhile, the program ends with one line and exit code 1.
    void Run();
    // Handles every event that is pending now, and returns.
    void ProcessMessages();
    // Marks the program as closing and ends the message loop.
    void Terminate();

    // The standard error display for the exception being handled: the silent abort shows
    // nothing; another exception shows its message; one of an unknown kind, an empty message.
    void HandleException() override;
    // Shows `message`, a full stop appended when its last character's code is above the full
    // stop's, titled `Title`: in a box with the error icon and an OK button.
    void ShowException(const std::string& message);
    // Tells the person who started the program `text` (its usage, its version): on standard
    // output, or where the program has none a person reads (Windows'), in a box titled `Title`.
    void Tell(const std::string& text);

    ReadOnlyProperty<TApplication, bool> Terminated{*this, &TApplication::GetTerminated};
    ReadOnlyProperty<TApplication, TForm*> MainForm{*this, &TApplication::GetMainForm};
    // The executable's file name without its extension.
    std::string Title;

    // Destroys the windows, the last created first (each runs its OnDestroy first).
    void DestroyForms();

    // The program's layout for the form class `name`; throws when it has none.
    const platform::WindowLayout& Layout(const std::string& name) const override;
    // The backend's half of the application.
    platform::ApplicationPeer& Peer() const override { return *peer_; }

private:
    // Tests that close the program and then go on start it afresh through this.
    friend struct ApplicationRestart;
    friend int ParamCount();
    friend std::string ParamStr(int index);

    void AdoptForm(std::unique_ptr<TForm> form);
    bool GetTerminated() const;
    TForm* GetMainForm() const;

    platform::Product product_;
    std::unique_ptr<platform::ErrorDisplay> errors_;
    std::unique_ptr<platform::ApplicationPeer> peer_;
    std::unique_ptr<platform::Timer> share_check_;
    std::vector<std::unique_ptr<TForm>> forms_;
    std::vector<std::string> command_line_;
    bool terminated_ = false;
};

extern TApplication* Application;
