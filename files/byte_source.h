#pragma once
// The bytes of the amount file as the reader takes them: blocks of up to 512
// bytes, into a buffer that the opener owns, taken from a handle: the open
// file's, which the tool reads through the platform, or one of bytes in
// memory, the library's (files/block_supply.h).

#include <cstddef>
#include <cstdint>

#include "failure/failure_code.h"
#include "platform/platform.h"

constexpr uint16_t block_size = 512;

// How the characters of a file being read are written: learnt from the mark
// at its start, once its first bytes are read.
enum class text_form : uint8_t { not_yet_read, bytes, utf16_little_endian, utf16_big_endian };

// What ends the data once the buffer is used up, without another read.
enum class data_end : uint8_t { not_met, end_of_file, bound };

struct byte_source {
    system_handle handle;
    // block_size bytes.
    uint8_t* buffer;
    // The index of the next byte to hand out.
    uint16_t position;
    // How many bytes the last block read placed in the buffer.
    uint16_t fill;
    // The data has ended, for good: at the end of the file, at a 0x1A, or
    // at the first failure.
    bool at_end;
    // What ended the data when a read did not succeed, or no_failure.
    failure_code failure;
    // The form of the file's characters, and the bytes that the last block
    // cut off, held for the next one: those of a UTF-16 character, or the
    // start of a mark.
    text_form form;
    uint8_t held_count;
    uint8_t held[3];
    // Whether the source is bounded, not being a regular file, as its
    // opening told; and what is read for the field being gathered: whether
    // the field is whole, how many bytes the system delivered, what ends the
    // data after the buffer, and the clock's time (clock_ms) until which a
    // bounded source is read.
    bool bounded;
    bool field_whole;
    size_t bytes_read;
    data_end end_after_buffer;
    uint32_t read_until;
};

// A source that is not a regular file may trickle for ever, each wait
// short: its whole reading, every wait and every block in it, ends this long
// after it began, as long as someone waits for a printer that does not
// answer before giving up on it.
constexpr uint32_t longest_device_reading_ms = 30'000;

// A source at the start of the open handle, over the buffer; `bounded` for
// a handle that is not on a regular file, whose reading began when the
// clock read `started`.
constexpr byte_source source_at_start(system_handle handle, uint8_t* buffer, bool bounded, uint32_t started) {
    return {handle,         buffer, 0, 0, false, no_failure, text_form::not_yet_read, 0, {}, bounded, false, 0,
            data_end::not_met, started + longest_device_reading_ms};
}
