#pragma once
// The one exit of every failing step.

#include <cstdint>

// High byte: the message class, 0 for an ordinary failure; low byte: the number.
using failure_code = uint16_t;

// Writes the report of the failure to standard output, closes every open
// channel and ends the run. Never returns.
[[noreturn]] void report_failure(failure_code code);
