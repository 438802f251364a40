/*
 * Asks the system for the terminal bytes of each of the 256 codes and packs them into the table
 * that encode reads.
 */
#include "encoding.h"

#include "os/Os.h"

#include <algorithm>
#include <string>

BytesTable terminal_bytes_of(char16_t (*character)(unsigned char), bool one_column)
{
    BytesTable table{};
    for (int code = 0; code < 256; ++code) {
        bool transliterated = false;
        std::string bytes = platform::os::terminal_bytes(character(static_cast<unsigned char>(code)), transliterated);
        // A multi-byte character that was not transliterated stays even with one_column, since
        // size counts bytes, not columns.
        if (bytes.empty() || bytes.size() > sizeof(CodeBytes::bytes) || (one_column && transliterated && bytes.size() > 1))
            bytes.assign(1, '?');
        std::copy(bytes.begin(), bytes.end(), table[code].bytes);
        table[code].length = static_cast<std::uint8_t>(bytes.size());
    }
    return table;
}
