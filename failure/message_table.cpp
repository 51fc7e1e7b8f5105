// Every text that a report or the prompt can print. Besides these the tool
// prints only the usage and the version (conversion/command_line.cpp) and, on
// DOS, the two refusals that the start writes before any compiled code runs
// (platform/dos/start.S).

#include "failure/message_table.h"

namespace {

// Keeps the texts in one constant table and finds them by a linear search on class and number
// joined into a 16-bit key. A caller gets a text from find_message and either copies it into a
// report or hands it to write_text. The pointers lead to string literals, so they stay valid for
// the whole run and nobody frees them.
struct message {
    uint8_t number;
    uint8_t message_class;
    const char* text;
};

// The entry keyed 0xFFFF, number and class both 255, ends the table.
constexpr message message_table[] = {
    {illegal_function_call, ordinary_class, "Illegal function call"},
    {overflow, ordinary_class, "Overflow"},
    {out_of_memory, ordinary_class, "Out of memory"},
    {division_by_zero, ordinary_class, "Division by zero"},
    {type_mismatch, ordinary_class, "Type mismatch"},
    {out_of_string_space, ordinary_class, "Out of string space"},
    {device_timeout, ordinary_class, "Device timeout"},
    {device_fault, ordinary_class, "Device fault"},
    {out_of_paper, ordinary_class, "Out of paper"},
    {bad_file_name_or_number, ordinary_class, "Bad file name or number"},
    {file_not_found, ordinary_class, "File not found"},
    {bad_file_mode, ordinary_class, "Bad file mode"},
    {file_already_open, ordinary_class, "File already open"},
    {device_io_error, ordinary_class, "Device I/O error"},
    {disk_full, ordinary_class, "Disk full"},
    {input_past_end_of_file, ordinary_class, "Input past end of file"},
    {bad_record_number, ordinary_class, "Bad record number"},
    {too_many_files, ordinary_class, "Too many files"},
    {device_unavailable, ordinary_class, "Device unavailable"},
    {permission_denied, ordinary_class, "Permission denied"},
    {disk_not_ready, ordinary_class, "Disk not ready"},
    {disk_media_error, ordinary_class, "Disk-media error"},
    {path_file_access_error, ordinary_class, "Path/File access error"},
    {path_not_found, ordinary_class, "Path not found"},
    {unprintable, ordinary_class, "Unprintable error"},
    {prompt_piece, piece_class, "Hit any key to return to system"},
    {in_piece, piece_class, " in "},
    {module_piece, piece_class, "module "},
    {address_piece, piece_class, " at address "},
    {number_of(too_old_system), start_up_class, "Requires DOS 2.10 or later"},
    {255, 0xFF, ""},
};

// The class is needed because numbers repeat: 7 is 0x1007 for "Out of memory" but 0x8007 for the
// key prompt.
constexpr uint16_t key_of(uint8_t message_class, uint8_t number) {
    return static_cast<uint16_t>(message_class << 8 | number);
}

constexpr uint16_t end_key = 0xFFFF;

}  // namespace

const char* find_message(uint8_t message_class, uint8_t number) {
    const uint16_t wanted = key_of(message_class, number);
    for (const message& entry : message_table) {
        const uint16_t key = key_of(entry.message_class, entry.number);
        // Tested before the match, so a search for 0xFFFF itself also gives nullptr; an entry
        // placed after the end entry would never be found.
        if (key == end_key) return nullptr;
        if (key == wanted) return entry.text;
    }
    return nullptr;
}
