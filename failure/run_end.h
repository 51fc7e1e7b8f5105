#pragma once
// How a run ends.

#include <cstdint>

// The failure being reported, 0 while none is.
extern uint16_t recorded_failure;

// Closes every channel and ends the process: status 0 after success, the
// failure number after an ordinary failure.
[[noreturn]] void end_run();
