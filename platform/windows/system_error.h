#pragma once
// The one place where the system's error codes become outcomes.

#include <cstdint>

#include "platform/platform.h"

// The outcome of a Win32 error code, met on a disk or on another device.
outcome outcome_of_system_error(uint32_t code, bool on_device);
