/*
 * Cuts text at its first code 0 (find's npos leaves it whole) and reports only real changes.
 */
#include "text/TextBox.h"

#include <algorithm>

TTextBox::TTextBox(std::string text)
{
    SetText(text);
}

void TTextBox::SetText(const std::string& text)
{
    std::string_view kept(text.data(), std::min(text.find('\0'), text.size()));
    if (kept == text_)
        return;
    text_ = kept;
    TextChanged();
}
