// Scanning the decimal and the radix number of the amount field.

#include <algorithm>

#include "amount/number_scan.h"

namespace {

constexpr size_t scan_window = 255;
constexpr int no_byte = -1;
constexpr int significant_digits = 18;
constexpr int largest_written_exponent = 32767;
// With X below -346 even the largest N rounds to zero; with X above 314 even
// the smallest is out of the range of a double.
constexpr int lowest_exponent = -346;
constexpr int highest_exponent = 314;
// Sizes are decided below 2^31; a larger whole number only needs to stay large.
constexpr uint64_t whole_number_cap = uint64_t{1} << 32;

// The bytes from `start` on, at most `length` of them; requires start to lie
// within the text or at its end.
std::string_view window_of(std::string_view text, size_t start, size_t length = scan_window) {
    const size_t left = text.size() - start;
    return {text.data() + start, left < length ? left : length};
}

int capital(unsigned char byte) { return byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte; }

bool is_digit(int byte) { return byte >= '0' && byte <= '9'; }

type_mark mark_of(int byte) {
    switch (byte) {
    case '#': return type_mark::double_mark;
    case '!': return type_mark::single_mark;
    case '%': return type_mark::short_mark;
    case '&': return type_mark::long_mark;
    default: return type_mark::none;
    }
}

// The byte at that place of the window in capitals, or no_byte past its end.
int byte_at(std::string_view window, size_t position) {
    return position < window.size() ? capital(static_cast<unsigned char>(window[position])) : no_byte;
}

// The bytes of a decimal number and how far they have been taken.
struct decimal_bytes {
    std::string_view window;
    size_t position;
};

// The next byte of a decimal number: blanks, tabs, LFs and CRs may stand
// anywhere inside one and are passed over.
int peek(decimal_bytes& bytes) {
    while (bytes.position < bytes.window.size()) {
        const char byte = bytes.window[bytes.position];
        if (byte != ' ' && byte != '\t' && byte != '\n' && byte != '\r') break;
        ++bytes.position;
    }
    return byte_at(bytes.window, bytes.position);
}

// The decimal number at the start of `window`, which holds the scan window.
scanned_number scan_decimal(std::string_view window) {
    scanned_number number{};
    number.form = number_form::decimal;
    decimal_bytes bytes{window, 0};

    int byte = peek(bytes);
    if (byte == '+' || byte == '-') {
        number.negative = byte == '-';
        ++bytes.position;
        byte = peek(bytes);
    }

    uint64_t digits = 0;
    int digits_held = 0;
    // P: the digits before the point from the first significant one on, or
    // minus the zeros between the point and the first significant digit.
    int point_place = 0;
    bool point = false;
    int mantissa_digits = 0;
    uint64_t whole_number = 0;
    for (;; byte = peek(bytes)) {
        if (is_digit(byte)) {
            const int digit = byte - '0';
            ++mantissa_digits;
            whole_number = std::min(whole_number * 10 + static_cast<uint64_t>(digit), whole_number_cap);
            if (digits_held > 0 || digit != 0) {
                // Digits after the 18th are dropped, not rounded.
                if (digits_held < significant_digits) {
                    digits = digits * 10 + static_cast<uint64_t>(digit);
                    ++digits_held;
                }
                if (!point) ++point_place;
            } else if (point) {
                --point_place;
            }
        } else if (byte == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++bytes.position;
    }

    bool exponent_letter = false;
    int written_exponent = 0;
    if (byte == 'E' || byte == 'D') {
        exponent_letter = true;
        ++bytes.position;
        byte = peek(bytes);
        bool exponent_negative = false;
        if (byte == '+' || byte == '-') {
            exponent_negative = byte == '-';
            ++bytes.position;
            byte = peek(bytes);
        }
        for (; is_digit(byte); byte = peek(bytes)) {
            written_exponent = std::min(written_exponent * 10 + (byte - '0'), largest_written_exponent);
            ++bytes.position;
        }
        if (exponent_negative) written_exponent = -written_exponent;
    }
    number.mark = mark_of(byte);

    if (digits_held > 0) {
        for (int appended = digits_held; appended < significant_digits; ++appended) digits *= 10;
        number.digits = digits;
        number.exponent = static_cast<int16_t>(
            std::clamp(written_exponent + point_place - significant_digits, lowest_exponent, highest_exponent));
    }

    const uint64_t long_limit = number.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    const uint64_t short_limit = number.negative ? 32768 : 32767;
    number.long_sized = mantissa_digits > 0 && !point && !exponent_letter && whole_number <= long_limit;
    number.short_sized = number.long_sized && whole_number <= short_limit;
    return number;
}

int radix_digit(int byte) {
    if (is_digit(byte)) return byte - '0';
    if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
    return no_byte;
}

// The radix number of the field text after its "&"; the scan window begins
// after the radix letter. No byte is skipped here.
scanned_number scan_radix(std::string_view after_ampersand) {
    scanned_number number{};
    number.form = number_form::radix;

    uint64_t base = 8;
    size_t start = 0;
    if (!after_ampersand.empty()) {
        const int letter = capital(static_cast<unsigned char>(after_ampersand[0]));
        if (letter == 'H') base = 16;
        if (letter == 'H' || letter == 'O') start = 1;
    }
    const std::string_view window = window_of(after_ampersand, start);

    size_t position = 0;
    if (byte_at(window, 0) == '+' || byte_at(window, 0) == '-') {
        number.negative = byte_at(window, 0) == '-';
        position = 1;
    }
    uint64_t value = 0;
    bool any_digit = false;
    bool overflowed = false;
    for (int digit = radix_digit(byte_at(window, position)); digit != no_byte && static_cast<uint64_t>(digit) < base;
         digit = radix_digit(byte_at(window, position))) {
        any_digit = true;
        ++position;
        value = value * base + static_cast<uint64_t>(digit);
        // Digits that reach 2^32: the number ends with the digit that got
        // there, V keeps the low 32 bits of them, and the number is neither
        // long-sized nor short-sized, so "%" or "&" after it fails with type_mismatch.
        if (value >> 32 != 0) {
            overflowed = true;
            value &= 0xFFFFFFFF;
            break;
        }
    }
    number.mark = mark_of(byte_at(window, position));

    const uint64_t long_limit = number.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
    number.long_sized = any_digit && !overflowed && value <= long_limit;
    if (number.negative && value != 0) value = (uint64_t{1} << 32) - value;
    number.radix_value = static_cast<uint32_t>(value);
    const int32_t as_long = static_cast<int32_t>(number.radix_value);
    number.short_sized = number.long_sized && (value < 65536 || (as_long >= -32768 && as_long <= 32767));
    return number;
}

}  // namespace

scanned_number scan_field_text(std::string_view field_text) {
    size_t start = 0;
    while (start < field_text.size() && (field_text[start] == ' ' || field_text[start] == '\t' ||
                                         field_text[start] == '\n'))
        ++start;
    if (start < field_text.size() && field_text[start] == '&') return scan_radix(window_of(field_text, start + 1, field_text.size()));
    return scan_decimal(window_of(field_text, start));
}
