#pragma once
// The bytes of the amount file as the reader takes them: blocks of up to 512
// bytes read from an open handle into a buffer that the opener owns.

#include <cstddef>
#include <cstdint>

#include "failure/failure_code.h"
#include "platform/platform.h"

constexpr uint16_t block_size = 512;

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
    // Everything the blocks have brought so far.
    size_t bytes_read;
};

// A source at the start of the open handle, over the buffer.
constexpr byte_source source_at_start(system_handle handle, uint8_t* buffer) {
    return {handle, buffer, 0, 0, false, no_failure, 0};
}
