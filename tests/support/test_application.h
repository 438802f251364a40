// The application the tests run in: the program's product with the layer's own test layout
// besides, and an error display that keeps what it would show.
#pragma once

#include "platform/Application.h"
#include "platform/ErrorDisplay.h"
#include "platform/Form.h"

#include <string>
#include <vector>

namespace test {

struct ShownError {
    std::string title, message;
    bool operator==(const ShownError&) const = default;
};

// What the error display was asked to show since the last clear().
class KeptErrors : public platform::ErrorDisplay {
public:
    void Show(const std::string& title, const std::string& message) override { shown.push_back({title, message}); }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> texts;
        for (const ShownError& error : shown)
            texts.push_back(error.message);
        return texts;
    }
    std::vector<ShownError> shown;
};

// The tests' one error display.
KeptErrors& kept_errors();

} // namespace test

// Tests that close the program and then go on start it afresh, or give it windows of its own.
struct ApplicationRestart {
    static void Restart(TApplication& application) { application.terminated_ = false; }
    // A window of the program's own, as if it had made it at its start.
    static void Adopt(TApplication& application, std::unique_ptr<TForm> form) { application.AdoptForm(std::move(form)); }
};
