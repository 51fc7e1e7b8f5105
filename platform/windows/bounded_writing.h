#pragma once
// Writes that wait for the partner of a pipe or a serial line only for a
// time: the result file's and the report's.

#include "platform/platform.h"

// Writes `count` bytes at the handle's position; `written` tells how many
// the system took. A pipe or a serial line whose partner has not taken them
// all when the clock reads `wait_until` answers device_not_ready; any other
// file is written as the system writes it. A medium that takes nothing of a
// write is full.
outcome write_until(system_handle handle, const uint8_t* bytes, size_t count, size_t& written, uint32_t wait_until);
