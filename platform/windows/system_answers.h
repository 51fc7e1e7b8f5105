#pragma once
// How the layer reads what the system answers: its error codes as outcomes,
// its record of a file as the file's identity. Declared here so that the
// tests can check each reading in process.

#include <cstdint>

#include "platform/platform.h"

// The outcome of a Win32 error code, met on a disk or on another device.
outcome outcome_of_system_error(uint32_t code, bool on_device);

// The outcome of the error code with which a byte-range lock on a file on a
// disk was refused.
outcome outcome_of_lock_error(uint32_t code);

// The identity of a file from the volume serial number and the file index
// that the system's record of it holds.
file_identity identity_of(uint32_t volume_serial, uint32_t index_high, uint32_t index_low);
