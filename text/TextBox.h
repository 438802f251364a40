// A box of text as the program sees it: Windows-1251 bytes that can be read and written. The
// tick needs no more of the strip than this, so tests can hand it a bare box; the edit controls
// add a widget that shows the text.
#pragma once

#include "runtime/Property.h"

#include <string>

class TTextBox {
public:
    TTextBox() = default;
    explicit TTextBox(std::string text);
    virtual ~TTextBox() = default;
    TTextBox(const TTextBox&) = delete;
    TTextBox& operator=(const TTextBox&) = delete;

    // Like a native edit control, the box holds text only up to the first code 0: writing keeps
    // what precedes it, and every other byte comes back unchanged when read. Writing the text
    // the box already holds changes nothing.
    Property<TTextBox, std::string> Text{*this, &TTextBox::GetText, &TTextBox::SetText};

protected:
    std::string GetText() const { return text_; }
    // A widget's box also takes what the user typed through here, by the same rule.
    void SetText(const std::string& text);
    // The text has changed.
    virtual void TextChanged() {}

private:
    std::string text_;
};
