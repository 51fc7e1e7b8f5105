#pragma once
// What the library makes of an amount file's bytes, as the tests compare it.

#include <string>

#include "library/talquiro.h"

struct library_result {
    int status;
    // The line with its CR LF, empty after a failure.
    std::string line;
};

inline library_result library_words(const std::string& amount_file) {
    char line[TALQUIRO_LONGEST_LINE];
    size_t length = 0;
    const int status = talquiro_words(amount_file.data(), amount_file.size(), line, sizeof line, &length);
    return {status, status == 0 ? std::string(line, length) : std::string()};
}
