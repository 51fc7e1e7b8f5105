// The failure report.

#include "failure/message_table.h"
#include "failure/report.h"
#include "platform/platform.h"

namespace {

constexpr char module_name[] = "TALQUIRO";

// Appends the NUL-ended text; the report's buffer holds the longest report.
void append(report_text& report, const char* text) {
    for (; *text != '\0' && report.length < sizeof report.bytes; ++text) report.bytes[report.length++] = *text;
}

// Four upper-case hexadecimal digits, leading zeros kept.
void append_hexadecimal(report_text& report, uint16_t value) {
    constexpr char digits[] = "0123456789ABCDEF";
    const char text[5] = {digits[value >> 12 & 0xF], digits[value >> 8 & 0xF], digits[value >> 4 & 0xF],
                          digits[value & 0xF], '\0'};
    append(report, text);
}

// The text of the code, or "Unprintable error".
const char* message_of(failure_code code) {
    const uint8_t high = static_cast<uint8_t>(code >> 8);
    const char* text = find_message(high == 0 ? ordinary_class : high, static_cast<uint8_t>(code));
    return text != nullptr ? text : find_message(ordinary_class, unprintable);
}

}  // namespace

report_text report_of(failure_code code, failure_address address) {
    report_text report{};
    append(report, line_end);
    append(report, message_of(code));
    // A start-up failure gets nothing after its text, not even a line end.
    if (code >= ordinary_limit) return report;
    append(report, find_message(piece_class, in_piece));
    append(report, find_message(piece_class, module_piece));
    append(report, module_name);
    append(report, find_message(piece_class, address_piece));
    append_hexadecimal(report, address.base);
    append(report, ":");
    append_hexadecimal(report, address.offset);
    append(report, line_end);
    return report;
}

void report_failure(failure_code code, uint16_t offset) {
    const report_text report = report_of(code, {code_base(), offset});
    write_console(report.bytes, report.length);
}
