// Every text that a report or the prompt can print. Besides these the tool
// prints only the usage and the version (conversion/command_line.cpp) and, on
// DOS, the two refusals that the start writes before any compiled code runs
// (platform/dos/start.S).

#include "failure/message_table.h"
#include "platform/platform.h"

namespace {

struct message {
    uint8_t number;
    uint8_t message_class;
    const char* text;
};

// The entry keyed 0xFFFF, number and class both 255, ends the table.
constexpr message message_table[] = {
    {5, 0x10, "Illegal function call"},
    {6, 0x10, "Overflow"},
    {7, 0x10, "Out of memory"},
    {11, 0x10, "Division by zero"},
    {13, 0x10, "Type mismatch"},
    {14, 0x10, "Out of string space"},
    {24, 0x10, "Device timeout"},
    {25, 0x10, "Device fault"},
    {27, 0x10, "Out of paper"},
    {52, 0x10, "Bad file name or number"},
    {53, 0x10, "File not found"},
    {54, 0x10, "Bad file mode"},
    {55, 0x10, "File already open"},
    {57, 0x10, "Device I/O error"},
    {61, 0x10, "Disk full"},
    {62, 0x10, "Input past end of file"},
    {63, 0x10, "Bad record number"},
    {67, 0x10, "Too many files"},
    {68, 0x10, "Device unavailable"},
    {70, 0x10, "Permission denied"},
    {71, 0x10, "Disk not ready"},
    {72, 0x10, "Disk-media error"},
    {75, 0x10, "Path/File access error"},
    {76, 0x10, "Path not found"},
    {255, 0x10, "Unprintable error"},
    {7, 0x80, "Hit any key to return to system"},
    {8, 0x80, " in "},
    {11, 0x80, "module "},
    {12, 0x80, " at address "},
    {0, 0x98, "Requires DOS 2.10 or later"},
    {2, 0x98, "Out of memory"},
    {0, 0x9A, "R6000\r\n- stack overflow\r\n"},
    {2, 0x9A, "R6002\r\n- floating point not loaded\r\n"},
    {255, 0x9A, "\r\nrun-time error "},
    {255, 0xFF, ""},
};

constexpr uint16_t key_of(uint8_t message_class, uint8_t number) {
    return static_cast<uint16_t>(message_class << 8 | number);
}

constexpr uint16_t end_key = 0xFFFF;

}  // namespace

const char* find_message(uint8_t message_class, uint8_t number) {
    const uint16_t wanted = key_of(message_class, number);
    for (const message& entry : message_table) {
        const uint16_t key = key_of(entry.message_class, entry.number);
        if (key == end_key) return nullptr;
        if (key == wanted) return entry.text;
    }
    return nullptr;
}

void write_text(const char* text) {
    size_t length = 0;
    while (text[length] != '\0') ++length;
    write_console(text, length);
}
