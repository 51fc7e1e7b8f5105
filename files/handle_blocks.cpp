// The tool's blocks: read from the open handle of the amount file through
// the platform, a bounded source on the system's clock.

#include "files/block_supply.h"
#include "files/field_gathering.h"

namespace {

// Whether the clock, reading `now`, has come to `time`; the two are taken
// to lie less than 2^31 ms apart, so that the clock may wrap between them.
bool clock_reached(uint32_t now, uint32_t time) { return static_cast<int32_t>(now - time) >= 0; }

}  // namespace

outcome take_block(byte_source& source, uint8_t* into, size_t room, size_t& delivered) {
    return read_block(source.handle, into, room, delivered, source.read_until);
}

bool reading_time_is_up(const byte_source& source) {
    return source.bounded && clock_reached(clock_ms(), source.read_until);
}

void shorten_reading_after_field(byte_source& source) {
    if (!source.bounded) return;
    const uint32_t moment_after = clock_ms() + after_field_ms;
    if (clock_reached(source.read_until, moment_after)) source.read_until = moment_after;
}
