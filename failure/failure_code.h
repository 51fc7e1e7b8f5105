#pragma once
// What a step that fails hands back to the main flow, and the name of every
// failure that a step raises.

#include <cstdint>

// Some failures bear the name of the system's answer they come from
// (disk_full, path_not_found ...): the answers are declared first, so that
// the failures, declared after them in the enclosing scope, hide none.
#include "platform/platform.h"

// High byte: the message class, 0 for an ordinary failure; low byte: the
// number. Codes below ordinary_limit are ordinary failures, reported with
// the place of their step in the main flow and ended with their number as
// the exit status; a start-up failure, start_up_class in its high byte, is
// reported by its text alone.
using failure_code = uint16_t;

// What every step returns when it did not fail.
constexpr failure_code no_failure = 0;

// The ordinary failures.
constexpr failure_code illegal_function_call = 5;
constexpr failure_code overflow = 6;
constexpr failure_code out_of_memory = 7;
constexpr failure_code division_by_zero = 11;
constexpr failure_code type_mismatch = 13;
constexpr failure_code out_of_string_space = 14;
constexpr failure_code device_timeout = 24;
constexpr failure_code device_fault = 25;
constexpr failure_code out_of_paper = 27;
constexpr failure_code file_not_found = 53;
constexpr failure_code device_io_error = 57;
constexpr failure_code disk_full = 61;
constexpr failure_code input_past_end_of_file = 62;
constexpr failure_code bad_record_number = 63;
constexpr failure_code too_many_files = 67;
constexpr failure_code device_unavailable = 68;
constexpr failure_code permission_denied = 70;
constexpr failure_code disk_not_ready = 71;
constexpr failure_code disk_media_error = 72;
constexpr failure_code path_file_access_error = 75;
constexpr failure_code path_not_found = 76;

// Every ordinary failure is below it.
constexpr failure_code ordinary_limit = 0x100;

// The message class of the start-up failures.
constexpr uint8_t start_up_class = 0x98;

// A DOS before 2.10, which lacks services the tool needs.
constexpr failure_code too_old_system = start_up_class << 8 | 0;

// The number of the code within its message class.
constexpr uint8_t number_of(failure_code code) { return static_cast<uint8_t>(code); }
