// DOS's error codes as the DOS build's platform layer reads them. DOSBox
// gives none of the device failures nor a sharing conflict (it has no
// SHARE), so they are checked here, on the host, through the same code.

#include <gtest/gtest.h>

#include "platform/dos/dos_errors.h"

namespace {

// Rows fill this by position, so the order of the members is part of the table: a member moved
// here has to move in each row of the test below.
struct extended_error_case {
    const char* what;
    uint16_t code;
    // Chooses between the disk's and the device's reading of one code: 0x15 is expected as
    // disk_not_ready when false and as device_not_ready when true.
    bool on_device;
    outcome answer;
};

// Codes without a reading of their own must fall to outcome::other, as 0x01 and 0x50 do, while
// 0x53 still has to come out as io_error.
TEST(DosErrors, ExtendedErrorsTellTheirOutcomes) {
    const extended_error_case cases[] = {
        {"file not found", 0x02, false, outcome::not_found},
        {"path not found", 0x03, false, outcome::path_not_found},
        {"a drive that does not exist is a path not found", 0x0F, false, outcome::path_not_found},
        {"access denied: a directory, a read-only file", 0x05, false, outcome::access_refused},
        {"too many open files", 0x04, false, outcome::no_free_handle},
        {"sharing violation under SHARE", 0x20, false, outcome::sharing_refused},
        {"lock violation", 0x21, false, outcome::sharing_refused},
        {"SHARE's table full", 0x24, false, outcome::sharing_refused},
        {"insufficient disk space", 0x27, false, outcome::disk_full},
        {"no directory entry left", 0x52, false, outcome::directory_full},
        {"a code without an entry", 0x01, false, outcome::other},
        {"file exists, which only the creation meets and reads itself", 0x50, false, outcome::other},
        {"not ready, given after a fail answer, on a disk", 0x15, false, outcome::disk_not_ready},
        {"not ready, given after a fail answer, on a printer", 0x15, true, outcome::device_not_ready},
        {"unknown medium on a device", 0x1A, true, outcome::unknown_device_medium},
        {"out of paper, given after a fail answer", 0x1C, true, outcome::out_of_paper},
        {"write fault", 0x1D, false, outcome::write_fault},
        {"failed by a critical-error handler that noted nothing", 0x53, false, outcome::io_error},
    };
    for (const extended_error_case& each : cases) {
        // Adds the row's text to a failure message, since the expectation below reads the same for
        // each row. EXPECT_EQ does not end the test, so the rows after a failing one still run.
        SCOPED_TRACE(each.what);
        EXPECT_EQ(outcome_of_dos_error(each.code, each.on_device), each.answer);
    }
}

// The flags of AH: bit 7 set for an error that is not a disk error. The
// device header's attribute: bit 15 set for a character device.
constexpr uint8_t disk_error = 0x00;
constexpr uint8_t not_disk_error = 0x80;
constexpr uint16_t block_device = 0x0000;
constexpr uint16_t character_device = 0x8000;

// The inputs of one critical error. code and flags share a type, as do attribute and extended, so
// two values swapped in a row would still compile and test something else.
struct critical_error_case {
    const char* what;
    uint8_t code;
    uint8_t flags;
    uint16_t attribute;
    // Zero stands for a DOS that reports no extended error; the answer then has to come from code,
    // flags and attribute alone.
    uint16_t extended;
    outcome answer;
};

// In most rows extended is code plus 0x13, as 0x02 goes with 0x15. The sharing and lock rows break
// that pattern: code 0x0C comes with 0x20 or 0x21 and must give sharing_refused, while the same
// code with 0x1F gives io_error, so code alone cannot decide.
TEST(DosErrors, CriticalErrorsTellTheDeviceFailures) {
    // Code 0x02 appears with all four pairings of flags and attribute. Only not_disk_error
    // together with character_device gives device_not_ready; the other three give disk_not_ready,
    // so a reading that tested just one of the two bits would fail a row.
    const critical_error_case cases[] = {
        {"write-protected disk", 0x00, disk_error, block_device, 0x13, outcome::write_protected},
        {"a sharing conflict raised as a critical error", 0x0C, disk_error, block_device, 0x20,
         outcome::sharing_refused},
        {"a lock conflict raised as a critical error", 0x0C, not_disk_error, character_device, 0x21,
         outcome::sharing_refused},
        {"unknown unit", 0x01, disk_error, block_device, 0x14, outcome::no_such_unit},
        {"drive not ready", 0x02, disk_error, block_device, 0x15, outcome::disk_not_ready},
        {"printer not ready", 0x02, not_disk_error, character_device, 0x15, outcome::device_not_ready},
        {"a non-disk error on a block device is the disk's", 0x02, not_disk_error, block_device, 0x15,
         outcome::disk_not_ready},
        {"a disk error on a character device is the disk's", 0x02, disk_error, character_device, 0x15,
         outcome::disk_not_ready},
        {"unknown medium", 0x07, disk_error, block_device, 0x1A, outcome::unknown_disk_medium},
        {"another disk in the drive", 0x0F, disk_error, block_device, 0x22, outcome::unknown_disk_medium},
        {"data error", 0x04, disk_error, block_device, 0x17, outcome::io_error},
        {"sector not found", 0x08, disk_error, block_device, 0x1B, outcome::io_error},
        {"printer out of paper", 0x09, not_disk_error, character_device, 0x1C, outcome::out_of_paper},
        {"write fault", 0x0A, not_disk_error, character_device, 0x1D, outcome::write_fault},
        {"general failure of a printer", 0x0C, not_disk_error, character_device, 0x1F, outcome::io_error},
        {"DOS 2 has no extended error", 0x02, disk_error, block_device, 0x00, outcome::disk_not_ready},
        {"a critical error beyond those DOS names", 0x20, disk_error, block_device, 0x00, outcome::io_error},
    };
    for (const critical_error_case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(outcome_of_critical_error(each.code, each.flags, each.attribute, each.extended), each.answer);
    }
}

}  // namespace
