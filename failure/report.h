#pragma once
// The failure report.

#include <cstddef>
#include <cstdint>

#include "failure/failure_code.h"

struct failure_address {
    uint16_t base;    // where the system placed the program's code
    uint16_t offset;  // fixed for each step of the main flow
};

// The bytes of one report. The longest, an ordinary failure with the longest
// text, takes 67 of them.
struct report_text {
    char bytes[96];
    size_t length;
};

// The report of the failure. An ordinary failure (below 0x100): a line end,
// its text, " in module TALQUIRO at address BBBB:OOOO" and a line end. A
// start-up failure: a line end and its text, nothing after. A code without a
// text has "Unprintable error"; the number is never shown.
report_text report_of(failure_code code, failure_address address);

// Writes the report of the failure in the step at that offset to standard
// output, each byte at once.
void report_failure(failure_code code, uint16_t offset);
