// HANDLERS.COM: the platform layer's interrupt handlers, raised by hand.
//   HANDLERS          raises INT 24h as DOS would for a few failing devices
//                     and prints what the handler noted and answered;
//   HANDLERS END      switches break checking on, readies the process, prints
//                     whether break checking is on and ends;
//   HANDLERS SHOW     prints whether break checking is on;
//   HANDLERS CLOSED   closes standard input and output, readies the process
//                     and opens SMOKE.IN: the handle it gets is not a
//                     standard one. Writes "handle N" to C:\CLOSED.TXT.
// DOSBox never raises INT 23h itself, and a handler of its own that INT 23h
// would chain to expects to be called from inside DOS, so the break handler
// is not raised here.

#include "platform/dos/dos_call.h"
#include "platform/platform.h"
#include "tests/dos/test_output.h"

namespace {

// What the openings tell of their files; these tests look at the answers.
file_facts facts{};

void print_hex(uint16_t value) {
    char digits[5] = {};
    for (int i = 3; i >= 0; --i) {
        digits[i] = "0123456789ABCDEF"[value & 15];
        value = static_cast<uint16_t>(value >> 4);
    }
    print(digits);
}


bool tail_is(const char* word) {
    const command_tail& tail = program_segment_prefix.tail;
    int position = 0;
    while (position < tail.length && tail.text[position] == ' ') ++position;
    for (; *word != '\0'; ++word, ++position)
        if (position >= tail.length || tail.text[position] != *word) return false;
    return position == tail.length || tail.text[position] == ' ' || tail.text[position] == '\r';
}

// A device header: its attribute word at offset 4.
struct device_header {
    uint16_t next_offset, next_segment;
    uint16_t attribute;
};

// Raises INT 24h with the registers DOS gives it; returns the answer in AL.
uint8_t raise_critical_error(uint8_t flags, uint8_t code, const device_header& device) {
    uint16_t ax = static_cast<uint16_t>(flags << 8);
    uint16_t di = code;
    uint16_t si = offset_of(&device);
    // DOS calls the handler with DS on its own data: here the BIOS's.
    __asm__ volatile("pushl %%ebp\n\t"
                     "pushw %%ds\n\t"
                     "mov %%cs, %%bp\n\t"
                     "pushw $0x40\n\t"
                     "popw %%ds\n\t"
                     "int $0x24\n\t"
                     "popw %%ds\n\t"
                     "popl %%ebp"
                     : "+a"(ax), "+D"(di), "+S"(si)
                     :
                     : "memory");
    return static_cast<uint8_t>(ax);
}

void set_break(uint8_t on) {
    dos_registers registers{ax_of(0x33, 0x01), 0, 0, on, 0, 0};
    dos_call(registers);
}

struct raised_case {
    const char* what;
    uint8_t flags;  // AH: bit 7 not a disk error, bit 3 fail allowed, bit 5 ignore allowed
    uint8_t code;
    uint16_t attribute;
    uint8_t ignoring;
};
constexpr raised_case raised_cases[] = {
    {"disk-not-ready-fail-allowed", 0x38, 0x02, 0x0000, 0},
    {"printer-out-of-paper-fail-allowed", 0xB9, 0x09, 0x8000, 0},
    {"write-protect-no-fail", 0x31, 0x00, 0x0000, 0},
    {"general-failure-while-ignoring", 0x38, 0x0C, 0x0000, 1},
};

}  // namespace

int main(int, char**) {
    if (tail_is("CLOSED")) {
        for (uint16_t handle = 0; handle <= 1; ++handle) {
            dos_registers closing{ax_of(0x3E), handle, 0, 0, 0, 0};
            dos_call(closing);
        }
        prepare_process();
        system_handle opened = no_handle;
        const outcome answer = open_existing("C:\\SMOKE\\SMOKE.IN", file_access::reading, opened, facts);
        char line[] = "handle ??\r\n";
        line[7] = static_cast<char>(answer == outcome::done ? '0' + opened / 10 : '-');
        line[8] = static_cast<char>(answer == outcome::done ? '0' + opened % 10 : '-');
        static const char name[] = "C:\\CLOSED.TXT";
        dos_registers creating{ax_of(0x3C), 0, 0, offset_of(name), 0, 0};
        if (dos_call(creating)) return 1;
        dos_registers writing{ax_of(0x40), creating.ax, sizeof line - 1, offset_of(line), 0, 0};
        dos_call(writing);
        return 0;
    }
    if (tail_is("END")) {
        set_break(1);
        prepare_process();
    }
    if (tail_is("SHOW") || tail_is("END")) {
        dos_registers registers{ax_of(0x33, 0x00), 0, 0, 0, 0, 0};
        dos_call(registers);
        print((registers.dx & 0xFF) != 0 ? "break on\r\n" : "break off\r\n");
        return 0;
    }

    prepare_process();
    for (const raised_case& each : raised_cases) {
        const device_header device{0xFFFF, 0xFFFF, each.attribute};
        critical_error_seen = 0;
        critical_error_ignored = each.ignoring;
        const uint8_t answer = raise_critical_error(each.flags, each.code, device);
        critical_error_ignored = 0;
        print(each.what);
        print(" seen ");
        print_hex(critical_error_seen);
        print(" flags ");
        print_hex(critical_error_flags);
        print(" code ");
        print_hex(critical_error_code);
        print(" device ");
        print_hex(critical_error_device);
        print(" answer ");
        print_hex(answer);
        print("\r\n");
    }
    return 0;
}
