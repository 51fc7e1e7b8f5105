#pragma once
// The failures of a medium or a device in the middle of a file operation.

#include <cstdint>

enum class device_condition : uint8_t {
    write_protected,
    no_such_unit,    // a unit the system does not have
    not_ready,
    unknown_medium,  // a medium that is not recognised
    other_error,
    out_of_paper,    // a printer out of paper
    write_fault,
};

// A disk is a file or a block device; a character device or a FIFO is not.
enum class device_kind : uint8_t { disk, other_device };

// Ends the run with the failure of the condition. Before 70, 71, 72 or 57 the
// channel that was being opened or closed, if any, is released first.
[[noreturn]] void device_error_hook(device_condition condition, device_kind kind);
