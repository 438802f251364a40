// The roots the windows and controls share, and the shape of an event handler.
#pragma once

#include <functional>

class TObject {
public:
    virtual ~TObject() = default;
};

// Something that owns other objects; the application owns the windows.
class TComponent : public TObject {};

// An event handler: a form's method such as Edit1Click, called with the control it came from.
using TNotifyEvent = std::function<void(TObject* Sender)>;
