#pragma once
// The number at the start of the amount field, as a plain record: what was
// written, before any arithmetic is done with it.

#include <cstdint>
#include <string_view>

enum class number_form : uint8_t { decimal, radix };

// The byte right after the number: "#", "!", "%", "&", or none of these.
enum class type_mark : uint8_t { none, double_mark, single_mark, short_mark, long_mark };

struct scanned_number {
    number_form form;
    // A "-" sign was written.
    bool negative;
    // Decimal: N, the first 18 significant digits as a whole number, with
    // zeros appended to make 18; 0 when no digit is significant.
    uint64_t digits;
    // Decimal: X, clamped to -346 to 314, so that N * 10^X is the value
    // written; 0 when N is 0.
    int16_t exponent;
    // Radix: V, already replaced by 2^32 - V after a "-" sign.
    uint32_t radix_value;
    type_mark mark;
    bool long_sized;
    bool short_sized;
};

// Reads the decimal or the radix number at the start of `field_text`, after
// the blanks, tabs and LFs there, and the type mark after it. Looks at no more
// than the 255-byte scan window, type mark included; ignores everything after
// the number and its mark. Never fails.
scanned_number scan_field_text(std::string_view field_text);
