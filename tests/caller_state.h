#pragma once
// The caller's floating-point state as the processor reads it, each part on
// its own, for the tests that hold a library call to leave it as it was:
// the x87 unit's control and status words, MXCSR, and FPCR and FPSR on
// arm64; a part the processor lacks stays 0.

#include <cstdint>
#include <cstdio>
#include <ostream>

struct caller_state {
    uint16_t x87_control = 0;
    uint16_t x87_status = 0;
    uint32_t vector_settings = 0;
    uint64_t control = 0;
    uint64_t status = 0;
};

inline bool operator==(const caller_state& a, const caller_state& b) {
    return a.x87_control == b.x87_control && a.x87_status == b.x87_status &&
           a.vector_settings == b.vector_settings && a.control == b.control && a.status == b.status;
}

inline caller_state read_state() {
    caller_state state;
#if defined(__i386__) || defined(__x86_64__)
    __asm__ volatile("fnstcw %0" : "=m"(state.x87_control));
    __asm__ volatile("fnstsw %0" : "=m"(state.x87_status));
#endif
#if defined(__SSE__)
    __asm__ volatile("stmxcsr %0" : "=m"(state.vector_settings));
#endif
#if defined(__aarch64__)
    __asm__ volatile("mrs %0, fpcr" : "=r"(state.control));
    __asm__ volatile("mrs %0, fpsr" : "=r"(state.status));
#endif
    return state;
}

// The state in hexadecimal, as a failed comparison shows it.
inline void PrintTo(const caller_state& state, std::ostream* out) {
    char text[96];
    std::snprintf(text, sizeof text, "x87 %04X/%04X MXCSR %08X FPCR %llX FPSR %llX", state.x87_control,
                  state.x87_status, state.vector_settings, static_cast<unsigned long long>(state.control),
                  static_cast<unsigned long long>(state.status));
    *out << text;
}
