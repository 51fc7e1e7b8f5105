// MINIMAL.COM: the floor for one run of the tool on DOS: the DOS calls that
// a run on an amount file of one block makes, in the same order, with a
// fixed text, and nothing else. The start and the end of the process are
// the platform layer's own, as in the tool: the version, the memory, the
// standard handles, the two handlers and the break setting, put back at the
// end.

#include "platform/dos/dos_call.h"
#include "platform/platform.h"

namespace {

const char text[] = "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n";
const char amount_name[] = "MONTO.TXT";
const char result_name[] = "TEXTO";
char block[512];
char full_name[128];

bool call(uint16_t ax, uint16_t bx, uint16_t cx, const void* dx, uint16_t& answer) {
    dos_registers registers{ax, bx, cx, offset_of(dx), 0, 0};
    const bool failed = dos_call(registers);
    answer = registers.ax;
    return !failed;
}

// What the tool asks of a file it has opened: its device information and
// its full name.
void learn_file(uint16_t handle, const char* name) {
    uint16_t ignored = 0;
    call(ax_of(0x44, 0x00), handle, 0, nullptr, ignored);
    dos_registers naming{ax_of(0x60), 0, 0, 0, offset_of(name), offset_of(full_name)};
    dos_call(naming);
}

// What the tool asks of the amount file before and after the reading: the
// date and time of its last write, and its size, by a move to its end.
void learn_version(uint16_t handle) {
    uint16_t ignored = 0;
    call(ax_of(0x57, 0x00), handle, 0, nullptr, ignored);
    call(ax_of(0x42, 0x02), handle, 0, nullptr, ignored);
}

}  // namespace

int main(int, char**) {
    prepare_process();
    uint16_t ignored = 0;
    // The console: standard output, standard input, and its settings.
    call(ax_of(0x44, 0x00), 1, 0, nullptr, ignored);
    call(ax_of(0x44, 0x00), 0, 0, nullptr, ignored);
    call(ax_of(0x44, 0x00), 0, 0, nullptr, ignored);

    uint16_t amount = 0;
    if (!call(ax_of(0x3D, 0x40), 0, 0, amount_name, amount)) return 1;
    learn_file(amount, amount_name);
    learn_version(amount);
    call(ax_of(0x42, 0x00), amount, 0, nullptr, ignored);
    if (!call(ax_of(0x3F), amount, sizeof block, block, ignored)) return 1;
    learn_version(amount);
    call(ax_of(0x3E), amount, 0, nullptr, ignored);

    uint16_t result = 0;
    if (!call(ax_of(0x3D, 0x21), 0, 0, result_name, result)) {
        call(ax_of(0x59), 0, 0, nullptr, ignored);
        uint16_t created = 0;
        if (call(ax_of(0x5B), 0, 0, result_name, created)) call(ax_of(0x3E), created, 0, nullptr, ignored);
        if (!call(ax_of(0x3D, 0x21), 0, 0, result_name, result)) return 1;
    }
    learn_file(result, result_name);
    // The cut asks first whether the file is a device.
    call(ax_of(0x44, 0x00), result, 0, nullptr, ignored);
    uint16_t written = 0;
    if (!call(ax_of(0x40), result, 0, nullptr, ignored) || !call(ax_of(0x40), result, sizeof text - 1, text, written) ||
        written != sizeof text - 1)
        return 1;
    call(ax_of(0x44, 0x00), result, 0, nullptr, ignored);
    call(ax_of(0x42, 0x02), result, 0, nullptr, ignored);
    return call(ax_of(0x3E), result, 0, nullptr, ignored) ? 0 : 1;
}
