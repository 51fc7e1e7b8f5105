// Where the program lies, the start and the end of the process.

#include "platform/dos/dos_call.h"
#include "platform/platform.h"

// DOS hands the program no argument vector: first_argument reads the
// command tail instead.
int main(int count, char** values);

namespace {

constexpr uint8_t break_vector = 0x23;
constexpr uint8_t critical_error_vector = 0x24;
uint16_t previous_critical_error_handler[2];  // offset, segment
bool handlers_installed = false;

void get_vector(uint8_t vector, uint16_t (&handler)[2]) {
    uint16_t offset = 0;
    uint16_t segment = 0;
    __asm__ volatile("pushw %%es\n\t"
                     "int $0x21\n\t"
                     "mov %%es, %1\n\t"
                     "popw %%es"
                     : "=b"(offset), "=r"(segment)
                     : "a"(ax_of(0x35, vector))
                     : "memory");
    handler[0] = offset;
    handler[1] = segment;
}

// The handler's segment is the program's own unless `segment` names another.
void set_vector(uint8_t vector, uint16_t offset, uint16_t segment) {
    __asm__ volatile("pushw %%ds\n\t"
                     "mov %2, %%ds\n\t"
                     "int $0x21\n\t"
                     "popw %%ds"
                     :
                     : "a"(ax_of(0x25, vector)), "d"(offset), "r"(segment)
                     : "memory");
}

uint16_t program_segment() {
    uint16_t segment = 0;
    __asm__("mov %%cs, %0" : "=r"(segment));
    return segment;
}

uint16_t handler_offset(void (*handler)()) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handler));
}

// The low word of the BIOS's tick count: enough to see it change.
uint16_t tick_count() { return static_cast<uint16_t>(bios_ticks()); }

// Whether a system that runs DOS programs side by side can be told that the
// program is only waiting: INT 2Fh came with DOS 3.0, and before it the
// vector may lead anywhere; a vector of zero leads nowhere at all.
bool time_slice_release_exists() {
    if (dos_version < 0x0300) return false;
    uint16_t handler[2];
    get_vector(0x2F, handler);
    return handler[0] != 0 || handler[1] != 0;
}

// Tells a system that runs DOS programs side by side (Windows, OS/2, a DOS
// multitasker) that the program is only waiting; plain DOS ignores it.
void release_time_slice() {
    uint16_t function = 0x1680;
    __asm__ volatile("int $0x2F" : "+a"(function) : : "memory", "cc");
}

using constructor = void (*)();
extern "C" const constructor init_array_start[];
extern "C" const constructor init_array_end[];

}  // namespace

// Called by the start-up code once the stack and the zeroed data are ready.
extern "C" [[noreturn]] void dos_start() {
    for (const constructor* each = init_array_start; each != init_array_end; ++each) (*each)();
    end_process(main(0, nullptr));
}

// As the version call answered at start: DOS before version 2 never gets
// this far.
uint16_t system_version() {
    return dos_version;
}

// The segment where DOS placed the program.
uint16_t code_base() {
    return program_segment();
}

// Break checking and the handlers are put back as the program found them.
void end_process(int status) {
    if (break_setting_changed != 0) {
        dos_registers registers{ax_of(0x33, 0x01), 0, 0, break_setting_found, 0, 0};
        dos_call(registers);
        break_setting_changed = 0;
    }
    if (handlers_installed) {
        set_vector(critical_error_vector, previous_critical_error_handler[0], previous_critical_error_handler[1]);
        set_vector(break_vector, previous_break_handler[0], previous_break_handler[1]);
    }
    dos_registers registers{ax_of(0x4C, static_cast<uint8_t>(status)), 0, 0, 0, 0, 0};
    dos_call(registers);
    __builtin_unreachable();
}

// The ticks since midnight and the segment DOS placed this run at: one run
// after another differs in the ticks, and a run started by another at the
// same moment in the segment.
uint32_t varying_seed() {
    return bios_ticks() ^ static_cast<uint32_t>(program_segment()) << 16;
}

// The ticks since midnight as milliseconds, 54.92 to a tick (55 less a
// thirteenth; the timer gives 18.2065 ticks a second). A day's ticks are
// added while the BIOS's flag says that midnight has passed, so that a retry
// under way then still sees its time go on; DOS clears the flag only when a
// program asks it for the time.
uint32_t clock_ms() {
    uint32_t ticks = 0;
    uint8_t midnight_passed = 0;
    __asm__ volatile("pushw %%es\n\t"
                     "movw $0x40, %%ax\n\t"
                     "movw %%ax, %%es\n\t"
                     "movl %%es:0x6C, %0\n\t"
                     "movb %%es:0x70, %1\n\t"
                     "popw %%es"
                     : "=r"(ticks), "=q"(midnight_passed)
                     :
                     : "ax");
    constexpr uint32_t ticks_in_a_day = 0x1800B0;
    if (midnight_passed != 0) ticks += ticks_in_a_day;
    return ticks * 55 - ticks / 13;
}

// Waits at least that long and at most one tick of about 55 ms more: the
// first tick may come at once, so one more than the time needs is waited
// for. Tick changes are counted, not tick values, so that midnight changes
// nothing.
void pause_for(unsigned milliseconds) {
    if (milliseconds == 0) return;
    // 18.2 ticks a second: 91 in 5000 milliseconds.
    const unsigned ticks = (milliseconds * 91 + 4999) / 5000 + 1;
    const bool releasing = time_slice_release_exists();
    uint16_t last = tick_count();
    for (unsigned seen = 0; seen < ticks;) {
        if (releasing) release_time_slice();
        const uint16_t now = tick_count();
        if (now != last) {
            last = now;
            ++seen;
        }
    }
}

// A standard handle that is missing is opened on the null device: DOS gives
// the lowest free handle, which is the missing one, the lower ones all being
// open by then. A failing device is answered to the call that met it, with
// no question on the screen; break checking is off for the run, and a break
// that DOS acts on still finds it put back.
void prepare_process() {
    for (uint16_t handle = 0; handle <= 2; ++handle) {
        dos_registers information{ax_of(0x44, 0x00), handle, 0, 0, 0, 0};
        if (!dos_call(information)) continue;
        static const char null_device[] = "NUL";
        dos_registers opening{ax_of(0x3D, handle == 0 ? 0 : 1), 0, 0, offset_of(null_device), 0, 0};
        if (!dos_call(opening) && opening.ax != handle) {
            dos_registers closing{ax_of(0x3E), opening.ax, 0, 0, 0, 0};
            dos_call(closing);
        }
    }

    get_vector(critical_error_vector, previous_critical_error_handler);
    uint16_t previous_break[2];
    get_vector(break_vector, previous_break);
    previous_break_handler[0] = previous_break[0];
    previous_break_handler[1] = previous_break[1];
    set_vector(critical_error_vector, handler_offset(critical_error_handler), program_segment());
    set_vector(break_vector, handler_offset(break_handler), program_segment());
    handlers_installed = true;

    dos_registers reading{ax_of(0x33, 0x00), 0, 0, 0, 0, 0};
    dos_call(reading);
    break_setting_found = static_cast<uint8_t>(reading.dx);
    break_setting_changed = 1;
    dos_registers switching_off{ax_of(0x33, 0x01), 0, 0, 0, 0, 0};
    dos_call(switching_off);
}
