#pragma once
// The file channel through which both files pass, one 512-byte buffer each.

#include <cstdint>
#include <string_view>

#include "failure/failure_code.h"
#include "files/byte_source.h"
#include "platform/platform.h"

constexpr uint16_t channel_buffer_size = block_size;

enum class channel_mode : uint8_t { reading, writing };

// One open file and its buffer; all zeros is a channel that is not open.
struct file_channel {
    bool open;
    channel_mode mode;
    system_handle handle;
    // Writing: the bytes waiting. The reader keeps its own place (byte_source).
    uint16_t buffer_position;
    // Writing: the old content is cut at the first flush.
    bool truncate_pending;
    // Reading: the file is no regular file, as its opening told, and its
    // reading is bounded.
    bool bounded;
    // Reading a regular file: its version when the reading began.
    file_version version;
    uint8_t buffer[channel_buffer_size];
};

// The regular file that a run has opened for reading, whatever names lead
// to it: the amount file is only ever read, so no name may open it for
// writing.
struct file_read {
    bool known;
    file_identity identity;
    // The name it was opened by, as the caller gave it: it must outlive the
    // opening for writing that `read` is handed to.
    const char* name;
};

// Opens the named file on a channel that is not open. Reading: `read` then
// tells the file. Writing: the file that `read` tells is refused, and a
// missing file is created empty first; an existing one keeps its content
// until the first flush. A channel that fails to open is not open
// afterwards. Fails with the failure of the system's refusal.
[[nodiscard]] failure_code open_channel(file_channel& channel, const char* name, channel_mode mode, file_read& read);

// The bytes of a channel open for reading that nothing has been read from
// yet.
byte_source reading_source(file_channel& channel);

// What reads a value from the bytes of a file.
using channel_reader = failure_code (*)(byte_source& source, double& value);

// Reads the value with `read` from the start of the file of a channel open
// for reading, and again from its start while the file is told to have
// changed during the reading: a regular file whose size or times differ
// afterwards. Each reading again comes after a pause, as the retries of an
// opening do; a file that changes through all of them, about a second, fails
// with permission_denied. A device or a FIFO is read once. Fails with the
// failure of the last reading, or of the system's refusal to tell the file's
// version or to move to its start.
[[nodiscard]] failure_code read_unchanged(file_channel& channel, channel_reader read, double& value);

// Puts the text and CR LF into a channel open for writing; a full buffer is
// flushed first. Fails with the failure of a flush.
[[nodiscard]] failure_code write_line(file_channel& channel, std::string_view text);

// Flushes a channel open for writing, moves to the end and closes. The
// channel is closed afterwards whatever fails. A channel that is not open is
// left as it is.
[[nodiscard]] failure_code close_channel(file_channel& channel);
