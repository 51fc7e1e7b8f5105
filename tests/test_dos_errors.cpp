// DOS's error codes, as the DOS build's platform layer reads them, and the
// failure numbers they end in. DOSBox gives none of the device failures nor
// a sharing conflict (it has no SHARE), so they are checked here, on the
// host, through the same table and the same failure steps.

#include <gtest/gtest.h>

#include "conversion/file_failures.h"
#include "platform/dos/dos_errors.h"
#include "tests/failure_capture.h"

namespace {

// The failure number that the answer ends the step with, whether through the
// step's table or through the device-error hook.
failure_code failure_number(file_step step, outcome answer) {
    failure_code ordinary = 0;
    const failure_code device = failure_of([&] { ordinary = failure_for(step, answer); });
    return device != 0 ? device : ordinary;
}

struct extended_error_case {
    const char* what;
    uint16_t code;
    bool on_device;
    file_step step;
    failure_code failure;
};

TEST(DosErrors, ExtendedErrorsEndInTheirFailures) {
    const extended_error_case cases[] = {
        {"file not found", 0x02, false, file_step::open_amount, 53},
        {"path not found", 0x03, false, file_step::open_amount, 76},
        {"a drive that does not exist is a path not found", 0x0F, false, file_step::open_amount, 76},
        {"access denied: a directory, a read-only file", 0x05, false, file_step::open_result, 75},
        {"too many open files", 0x04, false, file_step::open_result, 67},
        {"sharing violation under SHARE", 0x20, false, file_step::open_amount, 70},
        {"sharing violation at the result file", 0x20, false, file_step::open_result, 70},
        {"lock violation at a write", 0x21, false, file_step::write_result, 70},
        {"SHARE's table full", 0x24, false, file_step::open_result, 70},
        {"insufficient disk space", 0x27, false, file_step::write_result, 61},
        {"no directory entry left at the creation", 0x52, false, file_step::create_result, 67},
        {"a code without an entry reads as the step's other refusal", 0x01, false, file_step::open_amount, 53},
        {"not ready, given after a fail answer, on a disk", 0x15, false, file_step::write_result, 71},
        {"not ready, given after a fail answer, on a printer", 0x15, true, file_step::write_result, 24},
        {"out of paper, given after a fail answer", 0x1C, true, file_step::write_result, 27},
    };
    for (const extended_error_case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(failure_number(each.step, outcome_of_dos_error(each.code, each.on_device)), each.failure);
    }
}

// The flags of AH: bit 7 set for an error that is not a disk error. The
// device header's attribute: bit 15 set for a character device.
constexpr uint8_t disk_error = 0x00;
constexpr uint8_t not_disk_error = 0x80;
constexpr uint16_t block_device = 0x0000;
constexpr uint16_t character_device = 0x8000;

struct critical_error_case {
    const char* what;
    uint8_t code;
    uint8_t flags;
    uint16_t attribute;
    uint16_t extended;
    failure_code failure;
};

TEST(DosErrors, CriticalErrorsEndInTheDeviceFailures) {
    const critical_error_case cases[] = {
        {"write-protected disk", 0x00, disk_error, block_device, 0x13, 70},
        {"a sharing conflict raised as a critical error", 0x0C, disk_error, block_device, 0x20, 70},
        {"a lock conflict raised as a critical error", 0x0C, not_disk_error, character_device, 0x21, 70},
        {"unknown unit", 0x01, disk_error, block_device, 0x14, 68},
        {"drive not ready", 0x02, disk_error, block_device, 0x15, 71},
        {"printer not ready", 0x02, not_disk_error, character_device, 0x15, 24},
        {"a non-disk error on a block device is the disk's", 0x02, not_disk_error, block_device, 0x15, 71},
        {"a disk error on a character device is the disk's", 0x02, disk_error, character_device, 0x15, 71},
        {"unknown medium", 0x07, disk_error, block_device, 0x1A, 72},
        {"another disk in the drive", 0x0F, disk_error, block_device, 0x22, 72},
        {"data error", 0x04, disk_error, block_device, 0x17, 57},
        {"sector not found", 0x08, disk_error, block_device, 0x1B, 57},
        {"printer out of paper", 0x09, not_disk_error, character_device, 0x1C, 27},
        {"write fault", 0x0A, not_disk_error, character_device, 0x1D, 25},
        {"general failure of a printer", 0x0C, not_disk_error, character_device, 0x1F, 57},
        {"DOS 2 has no extended error", 0x02, disk_error, block_device, 0x00, 71},
        {"a critical error beyond those DOS names", 0x20, disk_error, block_device, 0x00, 57},
    };
    for (const critical_error_case& each : cases) {
        SCOPED_TRACE(each.what);
        const outcome answer = outcome_of_critical_error(each.code, each.flags, each.attribute, each.extended);
        EXPECT_EQ(failure_number(file_step::write_result, answer), each.failure);
    }
}

}  // namespace
