// The console: recognising it, writing to it, and the wait for a key.

#include "platform/dos/dos_call.h"
#include "platform/platform.h"

namespace {

// Device information (4400h) of a character device: the console's input
// and output are told by bits of their own, apart from the null device, a
// printer or a serial line.
constexpr uint16_t character_device = 0x80;
constexpr uint16_t console_input = 0x01;
constexpr uint16_t console_output = 0x02;

bool information_of(uint16_t handle, uint16_t& information) {
    dos_registers registers{ax_of(0x44, 0x00), handle, 0, 0, 0, 0};
    if (dos_call(registers)) return false;
    information = registers.dx;
    return true;
}

// Reads one byte of a key without echo and without DOS's break check, so
// that Ctrl-C and Ctrl-Break are keys like the others; `discarding` first
// drops every key already waiting.
uint8_t read_key_byte(bool discarding) {
    constexpr uint8_t input_without_echo_or_check = 0x07;
    dos_registers registers{discarding ? ax_of(0x0C, input_without_echo_or_check) : ax_of(input_without_echo_or_check),
                            0, 0, 0, 0, 0};
    dos_call(registers);
    return static_cast<uint8_t>(registers.ax);
}

// Takes the byte that the console's input already holds, if it holds one,
// without waiting and without DOS's break check.
void take_held_byte() {
    constexpr uint8_t direct_input = 0xFF;
    uint16_t ax = ax_of(0x06);
    __asm__ volatile("int $0x21" : "+a"(ax) : "d"(uint16_t{direct_input}) : "memory", "cc");
}

}  // namespace

bool handle_is_console(standard_handle which) {
    const bool input = which == standard_handle::input;
    uint16_t information = 0;
    if (!information_of(input ? 0 : 1, information)) return false;
    return (information & character_device) != 0 && (information & (input ? console_input : console_output)) != 0;
}

// Direct console output writes to standard output without DOS's break
// check; it cannot carry the byte FFh, which a handle write takes instead.
void write_console(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = static_cast<uint8_t>(bytes[i]);
        if (byte != 0xFF) {
            dos_registers registers{ax_of(0x06), 0, 0, byte, 0, 0};
            dos_call(registers);
            continue;
        }
        dos_registers registers{ax_of(0x40), 1, 1, offset_of(bytes + i), 0, 0};
        // A console that refuses output has no one to tell.
        if (dos_call(registers) || registers.ax != 1) return;
    }
}

// The console's settings on DOS are its device information word, which the
// wait reads and leaves as it is; only the console's input has them.
bool read_console_settings(console_settings& settings) {
    uint16_t information = 0;
    if (!information_of(0, information) || (information & character_device) == 0 ||
        (information & console_input) == 0)
        return false;
    settings.record[0] = static_cast<unsigned char>(information);
    settings.record[1] = static_cast<unsigned char>(information >> 8);
    return true;
}

// A key that sends no character (a function or cursor key) sends 0 and then
// its scan code: the two bytes are one keystroke. Ctrl-Break's keystroke
// has neither, and a console may give it as a lone 0: the second byte is
// the one the console holds already, never one still to be struck.
void wait_for_key(const console_settings&, unsigned pause_ms) {
    pause_for(pause_ms);
    if (read_key_byte(true) == 0) take_held_byte();
}
