// The library's blocks: taken from the bytes of the amount file in memory,
// with no system and no clock; such a source ends with its bytes and is never
// bounded.

#include "files/block_supply.h"

outcome take_block(byte_source& source, uint8_t* into, size_t room, size_t& delivered) {
    delivered = source.memory_left < room ? source.memory_left : room;
    for (size_t at = 0; at < delivered; ++at) into[at] = source.memory[at];
    source.memory += delivered;
    source.memory_left -= delivered;
    return outcome::done;
}

bool reading_time_is_up(const byte_source&) { return false; }

void shorten_reading_after_field(byte_source&) {}
