#pragma once
// The text of the result line, in a buffer of fixed size.

#include <cstddef>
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

// Appends what fits of the text; a text cut short sets overflowed.
inline void append(line_text& line, std::string_view text) {
    const std::size_t room = longest_line - line.length;
    const std::size_t kept = text.size() < room ? text.size() : room;
    // The length is stored once, after the bytes: a byte stored through a
    // char could be the length itself, as far as the compiler knows, which
    // would have it stored and loaded again for every byte.
    char* const end = line.bytes + line.length;
    for (std::size_t i = 0; i < kept; ++i) end[i] = text[i];
    line.length = static_cast<uint16_t>(line.length + kept);
    if (kept < text.size()) line.overflowed = true;
}
