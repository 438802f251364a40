/*
 * Holds the program together from start to end: one TApplication, reachable through the global
 * pointer, owns the forms, the command line and the peer that runs the event loop. The peer calls
 * back into it to end the program, to run pending hand-offs and to close down with the session.
 * Initialize opens the display and connects the hand-offs, AdoptForm then takes the forms, and Run
 * shows the first one and enters the loop, unless Terminate came before.
 */
#include "platform/Application.h"

#include "runtime/Abort.h"
#include "ui/BackendEntry.h"
#include "platform/Form.h"
#include "runtime/HandOff.h"
#include "os/Os.h"

#include <filesystem>
#include <stdexcept>

TApplication* Application = nullptr;

namespace {

// How often the UI thread looks where it runs and whether the worker held there is starved,
// whether calls come or not: a starved worker makes none.
constexpr int share_check_ms = 5;

std::string title_of(const platform::Product& product)
{
    // The title follows the file's name: /opt/app/tool.exe gives "tool".
    const std::string path = platform::os::executable_path();
    return path.empty() ? product.name : std::filesystem::path(path).stem().string();
}

} // namespace

// Members are initialised in their order of declaration, so Title has to stay declared ahead of
// product_: title_of reads the product that is then moved from.
TApplication::TApplication(platform::Product product, std::unique_ptr<platform::ErrorDisplay> errors)
    : Title(title_of(product)), product_(std::move(product)), errors_(std::move(errors))
{
    Application = this;
    peer_ = platform::make_application_peer(product_, Title,
        {.end_requested = [this] { Terminate(); },
            .woken = [] { platform::hand_offs().run_pending(); },
            .session_ending = [this] {
                Terminate();
                // The session's end may come inside a tick, and the tick never returns (the
                // process ends here): its worker gets the abort that the tick would have
                // raised, so that it ends, and the windows can wait for it.
                platform::hand_offs().release_running_calls(std::make_exception_ptr(EAbort()));
                DestroyForms();
            }});
}

TApplication::TApplication(platform::Product product, int argc, char* argv[]) : TApplication(std::move(product))
{
    command_line_.assign(argv, argv + argc);
}

int ParamCount()
{
    const auto& command_line = Application->command_line_;
    // The program's own name is not counted: {"tool", "a", "b"} gives 2.
    return command_line.empty() ? 0 : static_cast<int>(command_line.size()) - 1;
}

std::string ParamStr(int index)
{
    if (index == 0 && Application->command_line_.empty())
        return Application->Title;
    return index >= 0 && index <= ParamCount() ? Application->command_line_[static_cast<std::size_t>(index)] : "";
}

TApplication::~TApplication()
{
    // The order matters: the forms go while the peer still exists, and the waker, which calls the
    // peer, is taken away before the peer is destroyed.
    DestroyForms();
    platform::hand_offs().set_waker(nullptr);
    share_check_.reset();
    peer_.reset();
    Application = nullptr;
}

void TApplication::Initialize()
{
    peer_->open_display(command_line_.empty() ? command_line_ : std::vector(command_line_.begin() + 1, command_line_.end()));
    if (platform::ProcessorShare::can_hold()) {
        share_check_ = peer_->timer([this] {
            platform::hand_offs().check_processor_share();
            // Started anew from its own callback, so the next interval begins only once this check
            // is done.
            share_check_->start(share_check_ms);
        });
        share_check_->start(share_check_ms);
    }
    platform::hand_offs().set_waker([this] { peer_->wake(); });
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    if (forms_.empty())
        form->OnCloseEndsProgram = [this] { Terminate(); };
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    if (terminated_ || forms_.empty())
        return;
    forms_.front()->Show();
    peer_->run(forms_.front()->Peer());
}

void TApplication::ProcessMessages()
{
    peer_->process_events();
}

void TApplication::Terminate()
{
    terminated_ = true;
    peer_->quit();
}

void TApplication::HandleException()
{
    try {
        // Rethrows the exception being handled, so this must be called from inside a catch block;
        // elsewhere it would end the program.
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& error) {
        ShowException(error.what());
    } catch (...) {
        ShowException("");
    }
}

void TApplication::ShowException(const std::string& message)
{
    std::string text = message;
    // Letters and digits sort above '.', so "Disk full" gains a full stop, while "Done." and
    // "Done!" stay as they are. The cast keeps UTF-8 bytes above it too where char is signed.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    if (errors_)
        errors_->Show(Title, text);
    else
        peer_->show_error(Title, text);
}

void TApplication::Tell(const std::string& text)
{
    peer_->tell(Title, text);
}

void TApplication::DestroyForms()
{
    // Last adopted goes first, so the main form outlives the others. A second call finds the list
    // empty and does nothing.
    while (!forms_.empty()) {
        forms_.back()->BeforeDestruction();
        forms_.pop_back();
    }
}

const platform::WindowLayout& TApplication::Layout(const std::string& name) const
{
    for (const platform::WindowLayout& layout : product_.layouts) {
        if (layout.description.name == name)
            return layout;
    }
    throw std::logic_error("there is no window layout " + name);
}

bool TApplication::GetTerminated() const
{
    return terminated_;
}

TForm* TApplication::GetMainForm() const
{
    return forms_.empty() ? nullptr : forms_.front().get();
}
