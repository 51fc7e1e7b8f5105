#pragma once
// What the DOS test programs share: their output on the console, one line
// for each answer, and the command tail that DOS hands them.

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

inline void print(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    write_console(text, length);
}

// "WHAT ANSWER" and a line end.
inline void print_line(const char* what, const char* answer) {
    print(what);
    print(" ");
    print(answer);
    print("\r\n");
}

inline const char* outcome_name(outcome answer) {
    switch (answer) {
    case outcome::done: return "done";
    case outcome::not_found: return "not_found";
    case outcome::path_not_found: return "path_not_found";
    case outcome::sharing_refused: return "sharing_refused";
    case outcome::access_refused: return "access_refused";
    case outcome::directory_full: return "directory_full";
    case outcome::disk_full: return "disk_full";
    case outcome::no_free_handle: return "no_free_handle";
    case outcome::other: return "other";
    case outcome::write_protected: return "write_protected";
    case outcome::no_such_unit: return "no_such_unit";
    case outcome::disk_not_ready: return "disk_not_ready";
    case outcome::device_not_ready: return "device_not_ready";
    case outcome::unknown_disk_medium: return "unknown_disk_medium";
    case outcome::unknown_device_medium: return "unknown_device_medium";
    case outcome::io_error: return "io_error";
    case outcome::out_of_paper: return "out_of_paper";
    case outcome::write_fault: return "write_fault";
    }
    return "unknown";
}

inline void print_outcome(const char* what, outcome answer) { print_line(what, outcome_name(answer)); }

// The decimal digits of a value, ended by a NUL, at the end of `text`;
// returns the first of them.
struct number_digits {
    char text[12];
};
inline const char* decimal_digits(size_t value, number_digits& digits) {
    int first = sizeof digits.text - 1;
    digits.text[first] = '\0';
    do {
        digits.text[--first] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    return digits.text + first;
}

inline void print_number(const char* what, size_t value) {
    number_digits digits;
    print_line(what, decimal_digits(value, digits));
}

// The command tail that DOS left at offset 80h of the program segment
// prefix: its length, then the text, ended by CR.
struct command_tail {
    uint8_t length;
    char text[127];
};
struct program_prefix {
    uint8_t fields[0x80];
    command_tail tail;
};
extern "C" program_prefix program_segment_prefix;  // placed by the linker script
