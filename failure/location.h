#pragma once
// Where in the main flow a failure happened.

#include <cstdint>

// The steps of the main flow, in their order.
enum class main_flow_step : uint8_t {
    open_amount,
    read_amount,
    close_amount,
    fill_word_tables,
    convert_amount,
    open_result,
    write_line,
    close_result,
    end,  // also the clean-up after a report
};

// The step that is running; the main flow sets it before each step.
extern main_flow_step step_in_progress;

struct failure_address {
    uint16_t base;    // where the system placed the program's code
    uint16_t offset;  // fixed for each step of the main flow
};

// The address of a failure in the step in progress. A fault of the extended
// arithmetic takes the offset of the step whose expression faulted.
failure_address locate_failure();
