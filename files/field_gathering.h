#pragma once
// The bytes of the amount file's first field, taken from a byte source. A
// UTF-8 mark at the start of the file is stepped over; a file that starts
// with a UTF-16 mark (FF FE, or FE FF for big-endian) is read as its
// characters, each below 128 as its byte and any other as 0xFF, and the
// field's rules then apply to those bytes: a character 0x1A ends the data as
// the byte does. The mark is told from the file's first bytes however the
// system delivers them.

#include <cstdint>
#include <string_view>

#include "failure/failure_code.h"
#include "files/byte_source.h"

// What next_byte gives once the data has ended: at the end of the file or at
// a 0x1A, which is never delivered itself, or after a failure.
constexpr int end_of_data = -1;

// The scan looks at no more than the 255 bytes of its window, which for a
// radix number begins after the "&" and its radix letter.
constexpr uint16_t field_window = 2 + 255;

// The field as the scan sees it: the tabs and LFs at its start are counted
// but not kept, and of the rest only the first field_window bytes are kept.
struct field_text {
    // Every byte of the field, up to 32766.
    uint16_t length;
    uint16_t kept;
    char bytes[field_window];
};

inline std::string_view scanned_part(const field_text& field) { return {field.bytes, field.kept}; }

// The next byte of the source (0 to 255), or end_of_data. Reads a block of up
// to 512 bytes when the buffer is used up. A refused read ends the data with
// its failure, permission_denied or path_file_access_error or that of the
// medium. Once the data has ended it stays ended.
int next_byte(byte_source& source);

// Makes the byte that the last next_byte delivered the next one again.
// Requires that call to have delivered a byte.
void unread_byte(byte_source& source);

// Once the field of a source that is not a regular file is whole, what
// follows it is read only this much longer: it cannot change the field.
constexpr uint32_t after_field_ms = 100;

// Gathers the first field of the source into `field`: its bytes up to a
// blank, a comma, a CR or the end of data, without NULs, with the CR after a
// run of LFs dropped; then consumes the line end or comma after the field.
// Fails with input_past_end_of_file when the data ends before a byte other
// than a blank, with illegal_function_call when the field reaches 32767
// bytes, and with the failure that ended the data. A regular file is read to
// its end, however long. Any other source is read until
// longest_device_reading_ms after its reading began at most, and once the
// field is whole until after_field_ms after that: a field that is not whole
// when the time comes fails with device_timeout, as a device that does not
// answer. Nor is such a source read beyond 1 MiB: a field that has not ended
// within it fails with illegal_function_call. Once the field is whole, either
// bound simply ends the data.
[[nodiscard]] failure_code gather_field(byte_source& source, field_text& field);
