#pragma once
// How a run ends.

#include "failure/report.h"
#include "platform/platform.h"

// The failure being reported, 0 while none is.
extern failure_code recorded_failure;

// Set at start; true until then, so that no prompt can come earlier.
extern bool input_not_console;
extern bool output_not_console;

// The console's settings as found at start, put back after the key prompt.
extern console_settings saved_break_setting;

// Closes every channel, then shows the key prompt after an ordinary failure
// when both standard handles are the console, and ends the process: status 0
// after success, the failure number after an ordinary failure, 255 after a
// start-up failure.
[[noreturn]] void end_run();

// Closes every channel and ends the process with status 255, without prompt.
[[noreturn]] void end_after_system_failure();
