#pragma once
// Which failure a refusal of the system means, step by step.

#include <cstdint>

#include "failure/failure_code.h"
#include "platform/platform.h"

// The file steps whose refusals read differently.
enum class file_step : uint8_t {
    open_amount,
    read_amount,
    open_result,          // the first opening of the result file
    create_result,        // the result file was missing
    open_created_result,  // the opening after the creation
    write_result,         // the cut or the write at a flush
    move_to_end,
    close_file,
};

// The failure number for a refusal at that step; requires `answer` not to be
// done. A failure of the medium or the device has the same number at every
// step.
failure_code failure_for(file_step step, outcome answer);
