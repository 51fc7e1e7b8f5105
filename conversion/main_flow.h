#pragma once
// The program's whole flow.

// Reads the amount file, writes its words to the result file and ends the
// process. Never returns.
[[noreturn]] void run_conversion();
