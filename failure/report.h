#pragma once
// The one exit of every failing step.

#include <cstdint>

// High byte: the message class, 0 for an ordinary failure; low byte: the number.
using failure_code = uint16_t;

// Writes the report of the failure to standard output and ends the run
// through end_run; never returns. Codes below 0x100 are ordinary failures,
// reported with their place in the main flow; 0x9800 to 0x98FF are start-up
// failures, reported by their text alone; from 0x9A00 on, system failures.
[[noreturn]] void report_failure(failure_code code);
