#pragma once
// The program's whole flow.

#include "failure/run_end.h"

// Reads the amount file, writes its words to the result file and ends the
// process; after a failure, reports it, closes what is still open and ends
// the run with the key prompt when the console calls for it. Never returns.
[[noreturn]] void run_conversion(const console_state& console);
