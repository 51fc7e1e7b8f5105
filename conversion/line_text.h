#pragma once
// The text of the result line, in a buffer of fixed size.

#include <cstdint>
#include <string_view>

// "  $  ", four groups of at most 33 bytes ("CUATROCIENTOS CINCUENTA Y
// CUATRO "), "MIL ", "MILLONES ", "MIL ", then "CON", a cents text of at
// most 4 bytes (" 100") and "/100": 165 bytes at most.
constexpr uint16_t longest_line = 165;

struct line_text {
    uint16_t length;
    // A byte did not fit; the text is then cut.
    bool overflowed;
    char bytes[longest_line];
};

inline std::string_view text_of(const line_text& line) { return {line.bytes, line.length}; }

inline void append(line_text& line, std::string_view text) {
    for (const char byte : text) {
        if (line.length == longest_line) {
            line.overflowed = true;
            return;
        }
        line.bytes[line.length++] = byte;
    }
}
