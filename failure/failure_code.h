#pragma once
// What a step that fails hands back to the main flow.

#include <cstdint>

// High byte: the message class, 0 for an ordinary failure; low byte: the
// number. Codes below 0x100 are ordinary failures, reported with the place
// of their step in the main flow; 0x9800 to 0x98FF are start-up failures,
// reported by their text alone; from 0x9A00 on, system failures.
using failure_code = uint16_t;

// What every step returns when it did not fail.
constexpr failure_code no_failure = 0;
