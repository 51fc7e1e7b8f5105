// The refusals of the file steps and their failure numbers: one row for each
// outcome, looked up by the outcome itself.

#include "failure/file_failures.h"

namespace {

// The failure of an ordinary refusal at each step.
struct step_failures {
    uint8_t open_amount;
    uint8_t read_amount;
    uint8_t open_result;
    uint8_t create_result;
    uint8_t open_created_result;
    uint8_t write_result;
    uint8_t move_to_end;
    uint8_t close_file;
};

struct refusal_row {
    outcome answer;
    step_failures failures;
};

// Columns: open amount, read amount, open result, create result, open after
// the creation, write result, move to end, close. The numbers read best as a
// grid: 53 file_not_found, 61 disk_full, 63 bad_record_number,
// 67 too_many_files, 70 permission_denied, 75 path_file_access_error,
// 76 path_not_found.
static_assert(file_not_found == 53 && disk_full == 61 && bad_record_number == 63 && too_many_files == 67 &&
              permission_denied == 70 && path_file_access_error == 75 && path_not_found == 76);
constexpr refusal_row refusal_rows[] = {
    {outcome::not_found, {53, 75, 53, 53, 53, 75, 63, 75}},
    {outcome::path_not_found, {76, 75, 76, 67, 67, 75, 63, 75}},
    {outcome::sharing_refused, {70, 70, 70, 75, 70, 70, 63, 70}},
    {outcome::access_refused, {75, 75, 75, 75, 75, 75, 63, 75}},
    {outcome::directory_full, {53, 75, 67, 67, 67, 75, 63, 75}},
    {outcome::disk_full, {53, 75, 67, 67, 67, 61, 63, 75}},
    {outcome::no_free_handle, {67, 75, 67, 67, 67, 75, 63, 75}},
    {outcome::other, {53, 75, 67, 67, 67, 75, 63, 75}},
};

// The failures of the medium and the devices, at whatever step they happen.
// The systems report a lock or a sharing conflict as an ordinary refusal,
// never as a failure of the medium, and have no disk to reset after a write
// protection. A printer out of paper and a write fault are told apart from
// other errors only where the system names them; elsewhere out_of_paper and
// device_fault never arise.
struct device_row {
    outcome answer;
    failure_code failure;
};
constexpr device_row device_rows[] = {
    {outcome::write_protected, permission_denied},
    {outcome::no_such_unit, device_unavailable},
    {outcome::out_of_paper, out_of_paper},
    {outcome::write_fault, device_fault},
    {outcome::device_not_ready, device_timeout},
    {outcome::unknown_device_medium, device_io_error},
    {outcome::disk_not_ready, disk_not_ready},
    {outcome::unknown_disk_medium, disk_media_error},
    {outcome::io_error, device_io_error},
};

uint8_t at_step(const step_failures& failures, file_step step) {
    switch (step) {
    case file_step::open_amount: return failures.open_amount;
    case file_step::read_amount: return failures.read_amount;
    case file_step::open_result: return failures.open_result;
    case file_step::create_result: return failures.create_result;
    case file_step::open_created_result: return failures.open_created_result;
    case file_step::write_result: return failures.write_result;
    case file_step::move_to_end: return failures.move_to_end;
    case file_step::close_file: return failures.close_file;
    }
    return failures.open_amount;
}

}  // namespace

failure_code failure_for(file_step step, outcome answer) {
    for (const device_row& row : device_rows)
        if (row.answer == answer) return row.failure;
    for (const refusal_row& row : refusal_rows)
        if (row.answer == answer) return at_step(row.failures, step);
    // An outcome without a row of its own reads as any other refusal.
    return at_step(refusal_rows[sizeof refusal_rows / sizeof refusal_rows[0] - 1].failures, step);
}
