// Loaded into talquiro before it starts (LD_PRELOAD), as a library of
// someone else's might be: leaves the SSE unit flushing results below the
// normal range to zero and trapping the fault of a subnormal operand, which
// a program that did not set the unit itself would inherit.

#include <cstdint>

namespace {

[[gnu::constructor]] void leave_the_unit_changed() {
    // MXCSR: flush-to-zero (bit 15), the denormal-operand fault unmasked
    // (bit 8 clear), the other faults masked.
    const uint32_t settings = (0x1F80 & ~uint32_t{0x0100}) | 0x8000;
    __asm__ volatile("ldmxcsr %0" : : "m"(settings));
}

}  // namespace
