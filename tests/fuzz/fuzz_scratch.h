#pragma once
// The fuzz targets write each input as the amount file of a scratch
// directory of their own.

// Establishes the arithmetic settings and moves into a fresh scratch
// directory, removed again when the fuzzer ends.
void start_fuzzing_in_scratch_directory();
