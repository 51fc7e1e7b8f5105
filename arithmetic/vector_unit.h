#pragma once
// The settings of the processor's unit for doubles beside the x87 one, where
// the compiler computes with doubles there: SSE on x86-64, the
// floating-point unit on arm64; elsewhere there is none to set.

#include <cstdint>

// Sets that unit as a program starts on it: to nearest, every fault masked,
// a subnormal kept as it is, neither flushed to zero nor read as zero.
// Whatever ran in the process before the program (a library loaded first)
// may have left it otherwise, which would turn a subnormal amount into 0 or
// a fault.
inline void set_vector_unit_settings() {
#if defined(__SSE__)
    // MXCSR: bits 7 to 12 mask the six faults; rounding bits 13 and 14 clear
    // round to nearest; flush-to-zero (bit 15) and denormals-are-zero (bit 6)
    // clear; the sticky fault flags (bits 0 to 5) cleared with them.
    const uint32_t settings = 0x1F80;
    __asm__ volatile("ldmxcsr %0" : : "m"(settings));
#elif defined(__aarch64__)
    // FPCR: rounding to nearest, no flush to zero, no default NaN, no fault
    // trapped.
    __asm__ volatile("msr fpcr, %0" : : "r"(uint64_t{0}));
#endif
}
