#pragma once
// The DOS services, reached through INT 21h with the registers of a plain
// record, and what the start-up code and its interrupt handlers leave for
// the rest of the program.

#include <cstdint>

struct dos_registers {
    uint16_t ax, bx, cx, dx, si, di;
};

// Calls INT 21h with DS = ES = the program's segment; true when DOS set the
// carry flag, its sign of a failure.
bool dos_call(dos_registers& registers);

constexpr uint16_t ax_of(uint8_t function, uint8_t low = 0) {
    return static_cast<uint16_t>(function << 8 | low);
}

// The offset of an object within the program's one segment.
inline uint16_t offset_of(const void* object) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
}

// Set by the start-up code and its handlers (platform/dos/start.S).
extern "C" {
extern uint16_t dos_version;  // major * 256 + minor
// What the critical-error handler was told about the last failing device:
// the flags of AH, the error of DI, the device header's attribute word, and
// DOS's extended error, where DOS has one.
extern volatile uint8_t critical_error_seen;
extern volatile uint8_t critical_error_flags;
extern volatile uint8_t critical_error_code;
extern volatile uint16_t critical_error_device;
extern volatile uint16_t critical_error_extended;
// While set, the handler answers every critical error with "ignore".
extern volatile uint8_t critical_error_ignored;
// The break checking as found at start, and whether the program changed it.
extern volatile uint8_t break_setting_changed;
extern volatile uint8_t break_setting_found;
extern volatile uint16_t previous_break_handler[2];  // offset, segment
void critical_error_handler();
void break_handler();
}

// The BIOS's count of timer ticks since midnight, about 18.2 a second, where
// the BIOS keeps it (0040:006Ch).
inline uint32_t bios_ticks() {
    uint32_t ticks = 0;
    __asm__ volatile("pushw %%es\n\t"
                     "movw $0x40, %%ax\n\t"
                     "movw %%ax, %%es\n\t"
                     "movl %%es:0x6C, %0\n\t"
                     "popw %%es"
                     : "=r"(ticks)
                     :
                     : "ax");
    return ticks;
}

// Sharing modes, the extended error and a fail answer to a critical error
// came with DOS 3.
inline bool dos_has_sharing() { return dos_version >= 0x0300; }
