#pragma once
// The reader over a real amount file, inside the process.

#include <string_view>

#include "failure/failure_code.h"

// What `amount` holds before each reading; a failed reading leaves it so.
constexpr double amount_before_reading = 0x1.23456789abcdep-7;

struct reading_result {
    failure_code failure;  // 0 when the reading succeeded
    double amount;         // what the amount holds afterwards
};

// Writes the bytes as "MONTO.TXT" in the current directory and reads its
// field as the main flow does: a channel opened, the field read, closed; the
// first failure of these, or of an arithmetic fault, is the reading's.
reading_result read_amount_file(std::string_view bytes);
