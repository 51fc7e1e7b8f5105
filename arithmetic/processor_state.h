#pragma once
// The caller's floating-point state, which the library keeps for it: the
// arithmetic settings (set_arithmetic_settings) replace it for a call, and
// it is put back whole afterwards, fault flags included, as the caller left
// it. On x86 the x87 unit's environment (its control word, status word and
// tags) and, with SSE, MXCSR; on arm64 FPCR and FPSR; elsewhere, as in
// WebAssembly, whose arithmetic has no settings, nothing.

#include <cstdint>

struct processor_state {
#if defined(__i386__) || defined(__x86_64__)
    // fnstenv's record in 32-bit and 64-bit modes: seven 32-bit words.
    uint32_t x87_environment[7];
#endif
#if defined(__SSE__)
    uint32_t vector_settings;
#endif
#if defined(__aarch64__)
    uint64_t control;
    uint64_t status;
#endif
};

// The state as it is now. On x86 it also masks every x87 fault, as fnstenv
// does, which the arithmetic settings then set as they need.
inline processor_state saved_processor_state() {
    processor_state state{};
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fnstenv %0" : "=m"(state.x87_environment) : : "memory");
#endif
#if defined(__SSE__)
    __asm__ volatile("stmxcsr %0" : "=m"(state.vector_settings) : : "memory");
#endif
#if defined(__aarch64__)
    __asm__ volatile("mrs %0, fpcr" : "=r"(state.control));
    __asm__ volatile("mrs %0, fpsr" : "=r"(state.status));
#endif
    return state;
}

// Puts the state back as saved_processor_state found it. Like the saving, a
// barrier to the compiler: no computation of the call moves across either.
inline void restore_processor_state([[maybe_unused]] const processor_state& state) {
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fldenv %0" : : "m"(state.x87_environment) : "memory");
#endif
#if defined(__SSE__)
    __asm__ volatile("ldmxcsr %0" : : "m"(state.vector_settings) : "memory");
#endif
#if defined(__aarch64__)
    __asm__ volatile("msr fpcr, %0" : : "r"(state.control) : "memory");
    __asm__ volatile("msr fpsr, %0" : : "r"(state.status) : "memory");
#endif
}
