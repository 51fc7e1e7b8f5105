// MINIMAL.COM: the floor for one run of the tool on DOS: the same DOS calls
// with a fixed text, and nothing else.

#include "platform/dos/dos_call.h"

namespace {

const char text[] = "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n";
const char amount_name[] = "MONTO.TXT";
const char result_name[] = "TEXTO";
char block[512];

bool call(uint16_t ax, uint16_t bx, uint16_t cx, const void* dx, uint16_t& answer) {
    dos_registers registers{ax, bx, cx, offset_of(dx), 0, 0};
    const bool failed = dos_call(registers);
    answer = registers.ax;
    return !failed;
}

}  // namespace

int main() {
    uint16_t amount = 0, result = 0, ignored = 0;
    if (!call(ax_of(0x3D, 0x40), 0, 0, amount_name, amount) || !call(ax_of(0x3F), amount, sizeof block, block, ignored))
        return 1;
    call(ax_of(0x3E), amount, 0, nullptr, ignored);
    if (!call(ax_of(0x3D, 0x21), 0, 0, result_name, result)) {
        uint16_t created = 0;
        if (call(ax_of(0x5B), 0, 0, result_name, created)) call(ax_of(0x3E), created, 0, nullptr, ignored);
        if (!call(ax_of(0x3D, 0x21), 0, 0, result_name, result)) return 1;
    }
    uint16_t written = 0;
    if (!call(ax_of(0x40), result, 0, nullptr, ignored) || !call(ax_of(0x40), result, sizeof text - 1, text, written) ||
        written != sizeof text - 1)
        return 1;
    call(ax_of(0x42, 0x02), result, 0, nullptr, ignored);
    return call(ax_of(0x3E), result, 0, nullptr, ignored) ? 0 : 1;
}
