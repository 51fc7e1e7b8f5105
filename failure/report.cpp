// The failure report.

#include "failure/location.h"
#include "failure/message_table.h"
#include "failure/report.h"
#include "failure/run_end.h"
#include "platform/platform.h"

namespace {

constexpr char module_name[] = "TALQUIRO";
// Four upper-case hexadecimal digits, leading zeros kept.
void write_hexadecimal(uint16_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    const char text[4] = {digits[value >> 12 & 0xF], digits[value >> 8 & 0xF], digits[value >> 4 & 0xF],
                          digits[value & 0xF]};
    write_console(text, sizeof text);
}

// The text of the code, or "Unprintable error"; the number is never shown.
const char* message_of(failure_code code) {
    const uint8_t high = static_cast<uint8_t>(code >> 8);
    const char* text = find_message(high == 0 ? ordinary_class : high, static_cast<uint8_t>(code));
    return text != nullptr ? text : find_message(ordinary_class, unprintable);
}

// " in module TALQUIRO at address BBBB:OOOO" and a line end.
void write_location() {
    write_text(find_message(piece_class, in_piece));
    write_text(find_message(piece_class, module_piece));
    write_text(module_name);
    write_text(find_message(piece_class, address_piece));
    const failure_address address = locate_failure();
    write_hexadecimal(address.base);
    write_text(":");
    write_hexadecimal(address.offset);
    write_text(line_end);
}

[[noreturn]] void report_system_failure(failure_code code) {
    write_text(find_message(system_class, heading_piece));
    write_text(message_of(code));
    end_after_system_failure();
}

}  // namespace

void report_failure(failure_code code) {
    if (code >= 0x9A00) report_system_failure(code);
    recorded_failure = code;
    write_text(line_end);
    write_text(message_of(code));
    // A start-up failure gets nothing after its text, not even a line end.
    if (code < 0x100) write_location();
    end_run();
}
