// The failure report.

#include <cstring>

#include "conversion/file_channel.h"
#include "failure/report.h"
#include "failure/run_end.h"
#include "numbers/extended.h"
#include "platform/platform.h"

namespace {

struct message {
    uint8_t number;
    const char* text;
};
constexpr message messages[] = {
    {5, "Illegal function call"},   {6, "Overflow"},
    {7, "Out of memory"},           {11, "Division by zero"},
    {13, "Type mismatch"},          {14, "Out of string space"},
    {52, "Bad file name or number"}, {53, "File not found"},
    {54, "Bad file mode"},          {55, "File already open"},
    {57, "Device I/O error"},       {61, "Disk full"},
    {62, "Input past end of file"}, {63, "Bad record number"},
    {67, "Too many files"},         {68, "Device unavailable"},
    {70, "Permission denied"},      {71, "Disk not ready"},
    {72, "Disk-media error"},       {75, "Path/File access error"},
    {76, "Path not found"},
};

const char* message_text(uint8_t number) {
    for (const message& entry : messages)
        if (entry.number == number) return entry.text;
    return "Unprintable error";
}

void write_text(const char* text) { write_console(text, std::strlen(text)); }

}  // namespace

uint16_t recorded_failure = 0;

void report_failure(failure_code code) {
    recorded_failure = code;
    write_text("\r\n");
    write_text(message_text(static_cast<uint8_t>(code)));
    write_text("\r\n");
    close_all_channels();
    end_run();
}

void arithmetic_fault_hook(arithmetic_fault fault) {
    report_failure(fault == arithmetic_fault::division_by_zero ? 11 : 6);
}
