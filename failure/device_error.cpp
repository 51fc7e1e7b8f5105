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

// The systems report a lock or a sharing conflict as an ordinary refusal,
// never as a failure of the medium, and have no disk to reset after a write
// protection. A printer out of paper and a write fault are told apart from
// other errors only where the system names them; elsewhere 27 and 25 never
// arise.
void device_error_hook(device_condition condition, device_kind kind) {
    if (condition == device_condition::write_protected) release_and_report(70);
    if (condition == device_condition::no_such_unit) report_failure(68);
    if (condition == device_condition::out_of_paper) report_failure(27);
    if (condition == device_condition::write_fault) report_failure(25);
    if (kind == device_kind::other_device) {
        if (condition == device_condition::not_ready) report_failure(24);
        release_and_report(57);
    }
    if (condition == device_condition::not_ready) release_and_report(71);
    if (condition == device_condition::unknown_medium) release_and_report(72);
    release_and_report(57);
}
