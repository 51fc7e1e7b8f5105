#pragma once
// Where the reader's blocks come from, and the clock of a bounded source:
// one declaration, two definitions, and the link takes one of them, as it
// takes one backend of the arithmetic. The tool reads an open handle through
// the platform (files/handle_blocks.cpp); the library takes bytes from
// memory (files/memory_blocks.cpp) and links no code of the platform.

#include <cstddef>
#include <cstdint>

#include "files/byte_source.h"
#include "platform/platform.h"

// Places up to `room` further bytes of the source at `into`, their count in
// `delivered`: 0 at the end of its data. A bounded source's read waits no
// longer than its time (read_until). Answers done, or the system's refusal.
[[nodiscard]] outcome take_block(byte_source& source, uint8_t* into, size_t room, size_t& delivered);

// Whether a bounded source has been read for as long as it may be: a source
// that keeps sending, however slowly, is read no longer than its time, even
// when no read has to wait. Never for a source that is not bounded.
[[nodiscard]] bool reading_time_is_up(const byte_source& source);

// The field of the source is whole: a bounded source is then read only a
// moment longer (after_field_ms), or until its time when that comes first.
void shorten_reading_after_field(byte_source& source);
