// Opening, writing, flushing and closing channels.

#include "failure/file_failures.h"
#include "failure/message_table.h"
#include "files/file_channel.h"
#include "platform/platform.h"

namespace {

// Gives the channel up, whatever the system answers to the closing of its
// handle. A channel that fails at its opening or its closing is therefore
// never met again by the clean-up after the report, so the clean-up ends.
void release(file_channel& channel) {
    if (channel.handle != no_handle) close_file(channel.handle);
    channel.handle = no_handle;
    channel.open = false;
}

failure_code release_failing(file_channel& channel, file_step step, outcome answer) {
    release(channel);
    return failure_for(step, answer);
}

// Opens the file and holds it. What the tool refuses is decided here, the
// same on every system and before any lock is asked for: a directory is no
// file, and a file that grants write to nobody is never written, whatever
// rights the user running the tool has.
outcome open_held(const char* name, file_access access, system_handle& handle, file_facts& facts) {
    outcome answer = open_existing(name, access, handle, facts);
    if (answer != outcome::done) return answer;
    const bool refused = facts.kind == file_kind::directory || (access == file_access::writing && facts.read_only);
    answer = refused ? outcome::access_refused : hold_file(handle, access);
    if (answer != outcome::done) {
        // Closing gives up whatever was taken.
        close_file(handle);
        handle = no_handle;
    }
    return answer;
}

// Another run of the tool, or another program, may hold the file for a
// moment: an opening that meets its lock is tried again for a second, as the
// system's clock counts it, before the refusal stands. Counting on the clock
// keeps the second whole where a pause is longer than asked, as on DOS,
// whose pauses are whole timer ticks.
constexpr uint32_t sharing_retry_ms = 1000;
// Each pause is drawn afresh from this range, so that the attempts' times
// wander and never fall in step with a program that takes its lock again at
// a fixed rhythm: a lock given up for a few milliseconds in every hundred is
// met free as often as chance has it.
constexpr unsigned shortest_retry_pause_ms = 30;
constexpr unsigned longest_retry_pause_ms = 70;
static_assert(shortest_retry_pause_ms > 0 && shortest_retry_pause_ms < longest_retry_pause_ms);

// The next value of a xorshift generator (Marsaglia's shifts 13, 17, 5);
// `state` is never 0.
uint32_t next_varying(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Makes the attempt, and again after each pause of the retries while it
// answers sharing_refused, for a second on the clock; its last answer.
template <typename attempt_type>
outcome retried_while_refused(attempt_type attempt) {
    outcome answer = attempt();
    if (answer != outcome::sharing_refused) return answer;
    // The seed and the clock are asked for only when a retry needs them.
    uint32_t state = varying_seed() | 1;
    const uint32_t started = clock_ms();
    for (;;) {
        const uint32_t spent = clock_ms() - started;
        if (spent >= sharing_retry_ms) return answer;
        constexpr unsigned pause_choices = longest_retry_pause_ms - shortest_retry_pause_ms + 1;
        const unsigned drawn = shortest_retry_pause_ms + static_cast<unsigned>(next_varying(state) % pause_choices);
        // The last pause ends with the second.
        const unsigned left = static_cast<unsigned>(sharing_retry_ms - spent);
        pause_for(drawn < left ? drawn : left);
        answer = attempt();
        if (answer != outcome::sharing_refused) return answer;
    }
}

outcome open_sharing_retried(const char* name, file_access access, system_handle& handle, file_facts& facts) {
    return retried_while_refused([&] { return open_held(name, access, handle, facts); });
}

// Only a regular file can be the other file under another name: a device
// or a FIFO is no store whose content a write could take the place of.
outcome open_for_reading(file_channel& channel, const char* name, file_read& read) {
    file_facts facts{};
    outcome answer = open_sharing_retried(name, file_access::reading, channel.handle, facts);
    channel.bounded = facts.kind != file_kind::regular;
    channel.version = facts.version;
    if (answer == outcome::done) read = {facts.kind == file_kind::regular, facts.identity, nullptr};
    return answer;
}

// An identity that the system could not tell is the same as no other.
bool same_file(const file_identity& one, const file_identity& other) {
    const bool known = one.volume != 0 || one.file != 0;
    return known && one.volume == other.volume && one.file == other.file;
}

// Whether the name that opened the file read still leads to that file. A
// name that leads to no file, or to another one, no longer names it; an
// answer that tells neither keeps the file read from harm.
bool still_named(const file_read& read) {
    if (read.name == nullptr) return true;
    system_handle handle = no_handle;
    file_facts facts{};
    const outcome answer = open_existing(read.name, file_access::reading, handle, facts);
    if (answer == outcome::not_found || answer == outcome::path_not_found) return false;
    if (answer != outcome::done) return true;
    close_file(handle);
    return same_file(facts.identity, read.identity);
}

// Refuses a file opened for writing that is the file read before, while its
// content is still whole. Once the file read is deleted and closed, the
// system may give its identity to a file made after it: by this run's own
// creation, which is never that file, or by another program. So an identity
// is compared only while it can still name the file read: while the name
// that opened it still leads to it.
outcome refuse_file_read(const file_facts& facts, const file_read& read, const file_identity& made) {
    if (facts.kind != file_kind::regular || same_file(facts.identity, made)) return outcome::done;
    if (!read.known || !same_file(facts.identity, read.identity)) return outcome::done;
    return still_named(read) ? outcome::access_refused : outcome::done;
}

// A file that the creation made stays behind, empty, when the opening after
// it fails.
failure_code open_for_writing(file_channel& channel, const char* name, const file_read& read) {
    file_facts facts{};
    outcome answer = open_sharing_retried(name, file_access::writing, channel.handle, facts);
    file_identity made{};
    if (answer == outcome::done) {
        answer = refuse_file_read(facts, read, made);
        if (answer == outcome::done) return no_failure;
        return release_failing(channel, file_step::open_result, answer);
    }
    if (answer != outcome::not_found) return release_failing(channel, file_step::open_result, answer);
    answer = create_empty(name, made);
    if (answer != outcome::done) return release_failing(channel, file_step::create_result, answer);
    answer = open_sharing_retried(name, file_access::writing, channel.handle, facts);
    if (answer == outcome::done) answer = refuse_file_read(facts, read, made);
    if (answer != outcome::done) return release_failing(channel, file_step::open_created_result, answer);
    return no_failure;
}

bool same_version(const file_version& one, const file_version& other) {
    return one.size == other.size && one.written == other.written && one.changed == other.changed;
}

// One reading of a channel's file from its start; `again` for a reading
// after the first, which moves there. A regular file whose version after the
// reading is not the one it had before was changed during it, so what was
// read may belong to neither content: that answers sharing_refused, and the
// file is read again after a pause.
outcome read_once(file_channel& channel, const byte_source& start, bool again, channel_reader read, double& value,
                  failure_code& failure) {
    if (again) {
        // The version is taken after the pause: a change during the pause
        // comes before this reading.
        outcome answer = version_now(channel.handle, channel.version);
        if (answer == outcome::done) answer = move_to_start(channel.handle);
        if (answer != outcome::done) return answer;
    }
    byte_source source = start;
    failure = read(source, value);
    if (channel.bounded) return outcome::done;
    file_version after{};
    const outcome answer = version_now(channel.handle, after);
    if (answer != outcome::done) return answer;
    return same_version(after, channel.version) ? outcome::done : outcome::sharing_refused;
}

// Cuts the file when that is still pending, then hands the waiting bytes to
// it. The bytes are given up even when their write fails.
[[nodiscard]] failure_code flush_channel(file_channel& channel) {
    if (channel.truncate_pending) {
        channel.truncate_pending = false;
        const outcome answer = cut_file(channel.handle);
        if (answer != outcome::done) return failure_for(file_step::write_result, answer);
    }
    if (channel.buffer_position == 0) return no_failure;
    // The count is cleared first: bytes whose write failed are not tried again.
    const uint16_t waiting = channel.buffer_position;
    channel.buffer_position = 0;
    size_t written = 0;
    const outcome answer = write_block(channel.handle, channel.buffer, waiting, written);
    if (answer != outcome::done) return failure_for(file_step::write_result, answer);
    return no_failure;
}

[[nodiscard]] failure_code put_byte(file_channel& channel, uint8_t byte) {
    if (channel.buffer_position == channel_buffer_size) {
        if (const failure_code failure = flush_channel(channel)) return failure;
    }
    channel.buffer[channel.buffer_position++] = byte;
    return no_failure;
}

[[nodiscard]] failure_code put_bytes(file_channel& channel, std::string_view bytes) {
    for (const char byte : bytes) {
        if (const failure_code failure = put_byte(channel, static_cast<uint8_t>(byte))) return failure;
    }
    return no_failure;
}

}  // namespace

failure_code open_channel(file_channel& channel, const char* name, channel_mode mode, file_read& read) {
    channel.open = true;
    channel.mode = mode;
    channel.handle = no_handle;
    channel.buffer_position = 0;
    channel.truncate_pending = mode == channel_mode::writing;
    channel.bounded = false;
    if (mode == channel_mode::writing) return open_for_writing(channel, name, read);
    const outcome answer = open_for_reading(channel, name, read);
    if (answer != outcome::done) return release_failing(channel, file_step::open_amount, answer);
    read.name = name;
    return no_failure;
}

byte_source reading_source(file_channel& channel) {
    // Only a bounded source is read on the clock.
    return source_at_start(channel.handle, channel.buffer, channel.bounded, channel.bounded ? clock_ms() : 0);
}

failure_code read_unchanged(file_channel& channel, channel_reader read, double& value) {
    const byte_source start = reading_source(channel);
    failure_code failure = no_failure;
    bool again = false;
    const outcome answer = retried_while_refused([&] {
        const outcome once = read_once(channel, start, again, read, value, failure);
        again = true;
        return once;
    });
    if (answer != outcome::done) return failure_for(file_step::read_amount, answer);
    return failure;
}

failure_code write_line(file_channel& channel, std::string_view text) {
    if (const failure_code failure = put_bytes(channel, text)) return failure;
    return put_bytes(channel, line_end);
}

failure_code close_channel(file_channel& channel) {
    if (!channel.open) return no_failure;
    if (channel.mode == channel_mode::writing) {
        if (const failure_code failure = flush_channel(channel)) {
            release(channel);
            return failure;
        }
        const outcome moved = move_to_end(channel.handle);
        if (moved != outcome::done) return release_failing(channel, file_step::move_to_end, moved);
    }
    const outcome closed = close_file(channel.handle);
    // The system has taken the handle back, whatever it answered.
    channel.handle = no_handle;
    release(channel);
    if (closed != outcome::done) return failure_for(file_step::close_file, closed);
    return no_failure;
}
