// The failure address.

#include <iterator>

#include "failure/location.h"
#include "platform/platform.h"

main_flow_step step_in_progress = main_flow_step::open_amount;

namespace {

// The position just after each call of the main flow, in the order of
// main_flow_step. Each step keeps its own offset in every run and every
// build, so that two reports of the same step show the same address.
constexpr uint16_t step_offsets[] = {
    0x0019,  // open the amount file
    0x001E,  // read the amount
    0x0026,  // close the amount file
    0x002B,  // fill the word tables
    0x0030,  // convert the amount
    0x003F,  // open the result file
    0x004D,  // write the line
    0x0055,  // close the result file
    0x005A,  // end, and the clean-up after a report
};
static_assert(std::size(step_offsets) == static_cast<int>(main_flow_step::end) + 1);

}  // namespace

failure_address locate_failure() {
    return {code_base(), step_offsets[static_cast<int>(step_in_progress)]};
}
