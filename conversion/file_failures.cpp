// The refusals of the file steps and their failure numbers.

#include "conversion/file_failures.h"

namespace {

constexpr int outcome_count = static_cast<int>(outcome::other) + 1;
constexpr int step_count = static_cast<int>(file_step::close_file) + 1;

// Columns in the order of `outcome`: done (never looked up),
//  not found, path not found, sharing, access, directory full, disk full,
//  no free handle, write protected, no such unit, not ready, unknown medium,
//  device fault, other.
constexpr uint8_t failure_table[step_count][outcome_count] = {
    /* open amount    */ {0, 53, 76, 70, 75, 53, 53, 53, 70, 68, 71, 72, 57, 53},
    /* read amount    */ {0, 75, 75, 70, 75, 75, 75, 75, 70, 68, 71, 72, 57, 75},
    /* open result    */ {0, 53, 76, 70, 75, 67, 67, 67, 70, 68, 71, 72, 57, 67},
    /* create result  */ {0, 53, 67, 75, 75, 67, 67, 67, 70, 68, 71, 72, 57, 67},
    /* open created   */ {0, 53, 67, 70, 75, 67, 67, 67, 70, 68, 71, 72, 57, 67},
    /* write result   */ {0, 75, 75, 70, 75, 75, 61, 75, 70, 68, 71, 72, 57, 75},
    /* move to end    */ {0, 63, 63, 63, 63, 63, 63, 63, 70, 68, 71, 72, 57, 63},
    /* close file     */ {0, 75, 75, 70, 75, 75, 75, 75, 70, 68, 71, 72, 57, 75},
};

}  // namespace

failure_code failure_for(file_step step, outcome answer) {
    return failure_table[static_cast<int>(step)][static_cast<int>(answer)];
}
