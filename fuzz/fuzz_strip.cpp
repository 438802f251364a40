// libFuzzer target: arbitrary bytes in the strip and the copy box, every kind. It checks the
// tick's text rule (one character of the kind appended, the window of 100 kept, the strip
// holding what precedes a code 0) and the code listing's format.
#include "src/Unit1.h"
#include "src/Unit2.h"
#include "text/TextBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool of_kind(int kind, char c)
{
    auto byte = static_cast<unsigned char>(c);
    switch (kind) {
    case 0:
        return c >= '0' && c <= '9';
    case 1:
        return c == ' ' || byte >= 0xE0;
    case 2:
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || byte >= 0xC0;
    default:
        return true;
    }
}

void check_listing(const std::string& copy)
{
    std::string listing = code_listing(copy);
    std::size_t at = 0;
    for (char c : copy) {
        std::size_t colon = listing.find(':', at);
        check(colon != std::string::npos && colon > at && colon - at <= 3);
        std::string code = listing.substr(at, colon - at);
        check(code.find_first_not_of("0123456789") == std::string::npos);
        check(code.size() == 1 || code[0] != '0');
        check(std::stoi(code) == static_cast<unsigned char>(c));
        check(listing[colon + 1] == c && listing[colon + 2] == ' ');
        at = colon + 3;
    }
    check(at == listing.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1 << 20) + 1)
        return 0;
    static bool filled = (fill_sims(), true);
    (void)filled;
    int kind = data[0] % 4;
    std::string written(reinterpret_cast<const char*>(data + 1), size - 1);

    TTextBox strip;
    strip.Text = written;
    std::string held = strip.Text;
    check(held == written.substr(0, written.find('\0')));

    std::string txt = held;
    extend_text(txt, kind);
    if (held.size() > 100) {
        // The window of characters 2 to 101 leaves out the character just appended.
        check(txt == held.substr(1, 100));
    } else {
        check(of_kind(kind, txt.back()));
        std::string extended = held + txt.back();
        check(txt == (extended.size() >= 100 ? extended.substr(1) : extended));
    }

    strip.Text = txt;
    std::string after = strip.Text;
    check(after == txt.substr(0, txt.find('\0')));

    check_listing(written);
    return 0;
}
