#pragma once
// Bytes in memory as a byte source, the library's: the source's handle is
// the address of the record of the bytes still to be taken
// (files/memory_blocks.cpp), as the tool's is the open file's.

#include <cstddef>
#include <cstdint>

#include "files/byte_source.h"

struct memory_bytes {
    const uint8_t* next;
    size_t left;
};

// A source over the bytes, read into the buffer; never bounded, since it
// ends where its bytes do. The record must outlive the source.
inline byte_source source_in_memory(memory_bytes& bytes, uint8_t* buffer) {
    return source_at_start(reinterpret_cast<system_handle>(&bytes), buffer, false, 0);
}
