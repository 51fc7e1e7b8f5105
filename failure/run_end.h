#pragma once
// How a run ends.

#include "failure/failure_code.h"
#include "platform/platform.h"

// What the start-up learnt about the console, for the key prompt.
struct console_state {
    bool input_is_console;
    bool output_is_console;
    // The console's settings as found at start, put back after the key wait.
    console_settings usual_settings;
};

// The exit status after the last failure reported, or no_failure: 0 after
// success, the failure number after an ordinary failure, 255 after a
// start-up failure.
int exit_status(failure_code last);

// Whether the run ends with the key prompt: after an ordinary failure, when
// both standard handles are the console.
bool shows_key_prompt(failure_code last, const console_state& console);

// Shows the key prompt when it is due and ends the process with the exit
// status of the last failure reported. Requires every channel to be closed.
[[noreturn]] void end_run(failure_code last, const console_state& console);
