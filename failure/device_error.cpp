// The failure numbers of the medium and the devices.

#include "conversion/file_channel.h"
#include "failure/device_error.h"
#include "failure/report.h"

namespace {

[[noreturn]] void release_and_report(failure_code code) {
    release_channel_in_transit();
    report_failure(code);
}

}  // namespace

// The system reports a lock or a sharing conflict as an ordinary refusal,
// never as a failure of the medium, and has no disk to reset after a write
// protection; it tells neither a printer out of paper nor a write fault from
// other errors, so neither 27 nor 25 is ever raised.
void device_error_hook(device_condition condition, device_kind kind) {
    if (condition == device_condition::write_protected) release_and_report(70);
    if (condition == device_condition::no_such_unit) report_failure(68);
    if (kind == device_kind::other_device) {
        if (condition == device_condition::not_ready) report_failure(24);
        release_and_report(57);
    }
    if (condition == device_condition::not_ready) release_and_report(71);
    if (condition == device_condition::unknown_medium) release_and_report(72);
    release_and_report(57);
}
