// DOS's error codes and their outcomes.

#include "platform/dos/dos_errors.h"

namespace {

// A failure of the medium reads differently on a disk and on another device.
struct dos_error_outcome {
    uint8_t code;
    outcome on_disk;
    outcome on_device;
};
constexpr dos_error_outcome dos_error_table[] = {
    {0x02, outcome::not_found, outcome::not_found},
    {0x03, outcome::path_not_found, outcome::path_not_found},
    {0x04, outcome::no_free_handle, outcome::no_free_handle},
    {0x05, outcome::access_refused, outcome::access_refused},
    {0x06, outcome::access_refused, outcome::access_refused},  // a handle that is not open
    {0x0C, outcome::access_refused, outcome::access_refused},  // an access the file does not allow
    {0x0F, outcome::path_not_found, outcome::path_not_found},  // a drive that does not exist
    {0x12, outcome::not_found, outcome::not_found},
    // 13h to 1Fh: the critical errors 0 to 0Ch, which DOS 3 and later give
    // after a fail answer.
    {0x13, outcome::write_protected, outcome::write_protected},
    {0x14, outcome::no_such_unit, outcome::no_such_unit},
    {0x15, outcome::disk_not_ready, outcome::device_not_ready},
    {0x16, outcome::io_error, outcome::io_error},  // a command the driver does not know
    {0x17, outcome::io_error, outcome::io_error},  // a data error
    {0x18, outcome::io_error, outcome::io_error},  // a bad request length
    {0x19, outcome::io_error, outcome::io_error},  // a seek error
    {0x1A, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {0x1B, outcome::io_error, outcome::io_error},  // a sector not found
    {0x1C, outcome::out_of_paper, outcome::out_of_paper},
    {0x1D, outcome::write_fault, outcome::write_fault},
    {0x1E, outcome::io_error, outcome::io_error},  // a read fault
    {0x1F, outcome::io_error, outcome::io_error},  // a general failure
    {0x20, outcome::sharing_refused, outcome::sharing_refused},
    {0x21, outcome::sharing_refused, outcome::sharing_refused},  // a locked region
    // The critical error 0Fh: another medium in the drive than the one the
    // open file is on.
    {0x22, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {0x24, outcome::sharing_refused, outcome::sharing_refused},  // SHARE's table is full
    {0x27, outcome::disk_full, outcome::disk_full},
    {0x35, outcome::path_not_found, outcome::path_not_found},  // a network path that does not exist
    {0x41, outcome::access_refused, outcome::access_refused},  // refused by the network
    {0x43, outcome::path_not_found, outcome::path_not_found},  // a network name that does not exist
    {0x52, outcome::directory_full, outcome::directory_full},
    {0x53, outcome::io_error, outcome::io_error},  // failed by a critical-error handler
    {0x56, outcome::access_refused, outcome::access_refused},  // a wrong password
};

// The extended errors that tell a sharing or lock conflict, which DOS may
// also raise as a critical error.
bool is_sharing_conflict(uint16_t extended) { return extended == 0x20 || extended == 0x21 || extended == 0x24; }

constexpr uint8_t first_critical_extended = 0x13;
constexpr uint8_t last_critical_code = 0x0F;

}  // namespace

outcome outcome_of_dos_error(uint16_t code, bool on_device) {
    for (const dos_error_outcome& entry : dos_error_table)
        if (entry.code == code) return on_device ? entry.on_device : entry.on_disk;
    return outcome::other;
}

// A failure that DOS calls no disk error on a character device is a device's
// failure; every other one, also a damaged table on a disk, is the disk's.
outcome outcome_of_critical_error(uint8_t code, uint8_t flags, uint16_t device_attribute, uint16_t extended) {
    if (is_sharing_conflict(extended)) return outcome::sharing_refused;
    if (code > last_critical_code) return outcome::io_error;
    const bool not_disk_error = (flags & 0x80) != 0;
    const bool character_device = (device_attribute & 0x8000) != 0;
    return outcome_of_dos_error(static_cast<uint16_t>(code + first_critical_extended), not_disk_error && character_device);
}
