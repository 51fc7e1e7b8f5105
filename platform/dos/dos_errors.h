#pragma once
// The one place where DOS's error codes become outcomes. Plain data and
// plain code, so that the host's tests check it in process.

#include <cstdint>

#include "platform/platform.h"

// The outcome of a DOS error code, as the extended error gives it (or a call
// returns it, before DOS 3), met on a disk or on another device.
outcome outcome_of_dos_error(uint16_t code, bool on_device);

// The outcome of a failure that the critical-error handler was told of: the
// error of DI, the flags of AH, the failing device's attribute word, and
// DOS's extended error (0 where DOS has none).
outcome outcome_of_critical_error(uint8_t code, uint8_t flags, uint16_t device_attribute, uint16_t extended);
