// The refusals of the file steps and their failure numbers.

#include <iterator>

#include "conversion/file_failures.h"
#include "failure/device_error.h"

namespace {

constexpr int ordinary_count = static_cast<int>(outcome::other) + 1;
constexpr int step_count = static_cast<int>(file_step::close_file) + 1;

// Columns in the order of `outcome`: done (never looked up), not found,
// path not found, sharing, access, directory full, disk full, no free handle,
// other.
constexpr uint8_t failure_table[step_count][ordinary_count] = {
    /* open amount    */ {0, 53, 76, 70, 75, 53, 53, 53, 53},
    /* read amount    */ {0, 75, 75, 70, 75, 75, 75, 75, 75},
    /* open result    */ {0, 53, 76, 70, 75, 67, 67, 67, 67},
    /* create result  */ {0, 53, 67, 75, 75, 67, 67, 67, 67},
    /* open created   */ {0, 53, 67, 70, 75, 67, 67, 67, 67},
    /* write result   */ {0, 75, 75, 70, 75, 75, 61, 75, 75},
    /* move to end    */ {0, 63, 63, 63, 63, 63, 63, 63, 63},
    /* close file     */ {0, 75, 75, 70, 75, 75, 75, 75, 75},
};

// The outcomes after `other`, in their order: what failed, and on what.
struct device_failure {
    device_condition condition;
    device_kind kind;
};
constexpr device_failure device_failures[] = {
    {device_condition::write_protected, device_kind::disk},
    {device_condition::no_such_unit, device_kind::disk},
    {device_condition::not_ready, device_kind::disk},
    {device_condition::not_ready, device_kind::other_device},
    {device_condition::unknown_medium, device_kind::disk},
    {device_condition::unknown_medium, device_kind::other_device},
    {device_condition::other_error, device_kind::disk},
    {device_condition::out_of_paper, device_kind::other_device},
    {device_condition::write_fault, device_kind::disk},
};
static_assert(ordinary_count + std::size(device_failures) == static_cast<int>(outcome::write_fault) + 1);

}  // namespace

failure_code failure_for(file_step step, outcome answer) {
    const int column = static_cast<int>(answer);
    if (column >= ordinary_count) {
        const device_failure& failure = device_failures[column - ordinary_count];
        device_error_hook(failure.condition, failure.kind);
    }
    return failure_table[static_cast<int>(step)][column];
}
