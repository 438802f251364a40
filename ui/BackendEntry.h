// The one function each backend defines for the layer: it makes the backend's half of the
// application, which makes the rest (ui/Backend.h). Apart from the interface, which the
// backend's own parts include, so that they do not include the backend's whole.
#pragma once

#include "ui/Backend.h"

#include <memory>
#include <string>

namespace platform {

// From here on a request to end the program reaches `callbacks.end_requested` (once the event
// loop runs); nothing is shown before open_display.
std::unique_ptr<ApplicationPeer> make_application_peer(const Product& product, const std::string& title,
    ApplicationCallbacks callbacks);

} // namespace platform
