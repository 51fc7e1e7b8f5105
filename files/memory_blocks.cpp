// The library's blocks: taken from the bytes of the amount file in memory,
// with no system and no clock; such a source ends with its bytes and is never
// bounded.

#include "files/block_supply.h"
#include "files/memory_blocks.h"

outcome take_block(byte_source& source, uint8_t* into, size_t room, size_t& delivered) {
    memory_bytes& bytes = *reinterpret_cast<memory_bytes*>(source.handle);
    delivered = bytes.left < room ? bytes.left : room;
    for (size_t at = 0; at < delivered; ++at) into[at] = bytes.next[at];
    bytes.next += delivered;
    bytes.left -= delivered;
    return outcome::done;
}

bool reading_time_is_up(const byte_source&) { return false; }

void shorten_reading_after_field(byte_source&) {}
