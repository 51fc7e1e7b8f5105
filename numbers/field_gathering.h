#pragma once
// The bytes of the amount file's first field, taken through the channel's
// 512-byte buffer. A UTF-8 mark at the start of the file is stepped over; a
// file that starts with a UTF-16 mark (FF FE, or FE FF for big-endian) is
// read as its characters, each below 128 as its byte and any other as 0xFF,
// and the field's rules then apply to those bytes: a character 0x1A ends
// the data as the byte does.

#include <string>

#include "conversion/file_channel.h"

// What next_byte gives once the data has ended: at the end of the file or at
// a 0x1A, which is never delivered itself.
constexpr int end_of_data = -1;

// The next byte of the file (0 to 255), or end_of_data. Reads a block of up
// to 512 bytes when the buffer is used up; a refused read ends the run with
// 70 or 75. Once the data has ended it stays ended (`at_end`).
int next_byte(file_channel& channel);

// Makes the byte that the last next_byte delivered the next one again.
// Requires that call to have delivered a byte.
void unread_byte(file_channel& channel);

// The first field of the file, `field_text`: its bytes up to a blank, a
// comma, a CR or the end of data, without NULs, with the CR after a run of
// LFs dropped; then the line end or comma after the field is consumed. Fails
// with 62 when the data ends before a byte other than a blank, with 5 when
// the field reaches 32767 bytes, with 14 when no memory for it can be had.
// A regular file is read to its end, however long. From any other source a
// read that brings what was read for the field beyond 1 MiB fails with 5
// while the field has not ended, and ends the data once it has.
std::string gather_field(file_channel& channel);
