// Opening, writing, flushing and closing channels.

#include <cstdlib>

#include "conversion/file_channel.h"
#include "conversion/file_failures.h"
#include "failure/report.h"
#include "platform/platform.h"

namespace {

file_channel* open_channels[256];

// The channel being opened or closed: its record exists, but the step that
// works on it has not finished.
file_channel* channel_in_transit = nullptr;

// Name length the system accepts; the tool's own names are far shorter.
constexpr size_t longest_name = 255;

void check_number(int number) {
    if (number < 1 || number > 255) report_failure(52);
}

file_channel& open_channel_of(int number) {
    check_number(number);
    file_channel* channel = open_channels[number];
    if (channel == nullptr) report_failure(52);
    return *channel;
}

// Reports the refusal, releasing first the channel being opened or closed. A
// channel that fails at its closing is therefore never met again by the
// clean-up after the report, so the clean-up ends; one whose buffer filled
// while the line was put into it is closed by the clean-up, and the bytes
// whose write failed are not written again.
[[noreturn]] void fail_channel(file_step step, outcome answer) {
    // A failure of the medium ends the run inside failure_for.
    const failure_code failure = failure_for(step, answer);
    release_channel_in_transit();
    report_failure(failure);
}

// Another run of the tool, or another program, may hold the file for a
// moment: an opening that meets its lock is tried again a few times, a
// second in all, before the refusal stands.
constexpr int sharing_retries = 20;
constexpr unsigned sharing_retry_pause_ms = 50;
// Each pause is varied by up to this much, so that the attempts do not fall
// in step with a program that takes its lock again at a fixed rhythm; the
// pauses go in pairs that add up to twice the usual one, so the second stays
// whole.
constexpr unsigned sharing_retry_spread_ms = 20;
static_assert(sharing_retries % 2 == 0 && sharing_retry_spread_ms < sharing_retry_pause_ms);

// The next value of a xorshift generator (Marsaglia's shifts 13, 17, 5);
// `state` is never 0.
uint32_t next_varying(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

outcome open_sharing_retried(const char* name, file_access access, system_handle& handle) {
    outcome answer = open_existing(name, access, handle);
    uint32_t state = varying_seed() | 1;
    unsigned variation = 0;
    for (int retry = 0; retry < sharing_retries && answer == outcome::sharing_refused; ++retry) {
        if (retry % 2 == 0) {
            variation = static_cast<unsigned>(next_varying(state) % (2 * sharing_retry_spread_ms + 1));
            pause_for(sharing_retry_pause_ms - sharing_retry_spread_ms + variation);
        } else {
            pause_for(sharing_retry_pause_ms + sharing_retry_spread_ms - variation);
        }
        answer = open_existing(name, access, handle);
    }
    return answer;
}

// The file last opened for reading, whatever names lead to it: the amount
// file is only ever read, so no name may open it for writing.
file_identity file_read{};
bool file_read_known = false;

void open_for_reading(file_channel& channel, const char* name) {
    outcome answer = open_sharing_retried(name, file_access::reading, channel.handle);
    if (answer == outcome::done) answer = identify_file(channel.handle, file_read);
    if (answer != outcome::done) fail_channel(file_step::open_amount, answer);
    file_read_known = true;
}

// An identity that the system could not tell is the same as no other.
bool same_file(const file_identity& one, const file_identity& other) {
    const bool known = one.volume != 0 || one.file != 0;
    return known && one.volume == other.volume && one.file == other.file;
}

// Refuses a file opened for writing that is the file read before, while its
// content is still whole.
void refuse_file_read(const file_channel& channel, file_step step) {
    file_identity identity{};
    const outcome answer = identify_file(channel.handle, identity);
    if (answer != outcome::done) fail_channel(step, answer);
    if (file_read_known && same_file(identity, file_read)) fail_channel(step, outcome::access_refused);
}

// A file that the creation made stays behind, empty, when the opening after
// it fails.
void open_for_writing(file_channel& channel, const char* name) {
    outcome answer = open_sharing_retried(name, file_access::writing, channel.handle);
    if (answer == outcome::done) return refuse_file_read(channel, file_step::open_result);
    if (answer != outcome::not_found) fail_channel(file_step::open_result, answer);
    answer = create_empty(name);
    if (answer != outcome::done) fail_channel(file_step::create_result, answer);
    answer = open_sharing_retried(name, file_access::writing, channel.handle);
    if (answer != outcome::done) fail_channel(file_step::open_created_result, answer);
    refuse_file_read(channel, file_step::open_created_result);
}

void put_byte(file_channel& channel, uint8_t byte) {
    if (channel.buffer_position == channel_buffer_size) flush_channel(channel);
    channel.buffer[channel.buffer_position++] = byte;
}

}  // namespace

void open_channel(int number, const char* name, channel_mode mode) {
    check_number(number);
    if (open_channels[number] != nullptr) report_failure(55);

    // The system is asked for the name in capitals, otherwise exactly as written.
    char system_name[longest_name + 1];
    size_t length = 0;
    for (; name[length] != '\0'; ++length) {
        if (length == longest_name) report_failure(52);
        const char letter = name[length];
        system_name[length] = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    system_name[length] = '\0';

    auto* channel = static_cast<file_channel*>(std::malloc(sizeof(file_channel)));
    if (channel == nullptr) report_failure(7);
    *channel = file_channel{};
    channel->number = static_cast<uint8_t>(number);
    channel->mode = mode;
    channel->handle = no_handle;
    channel->truncate_pending = mode == channel_mode::writing;
    channel_in_transit = channel;
    if (mode == channel_mode::reading) open_for_reading(*channel, system_name);
    else open_for_writing(*channel, system_name);
    open_channels[number] = channel;
    channel_in_transit = nullptr;
}

file_channel& reading_channel(int number) {
    file_channel& channel = open_channel_of(number);
    if (channel.mode != channel_mode::reading) report_failure(62);
    return channel;
}

void write_line(int number, std::string_view text) {
    file_channel& channel = open_channel_of(number);
    if (channel.mode != channel_mode::writing) report_failure(54);
    for (const char byte : text) put_byte(channel, static_cast<uint8_t>(byte));
    put_byte(channel, '\r');
    put_byte(channel, '\n');
}

void flush_channel(file_channel& channel) {
    size_t written = 0;
    if (channel.truncate_pending) {
        channel.truncate_pending = false;
        const outcome answer = write_block(channel.handle, channel.buffer, 0, written);
        if (answer != outcome::done) fail_channel(file_step::write_result, answer);
    }
    if (channel.buffer_position == 0) return;
    // The count is cleared first: bytes whose write failed are not tried again.
    const uint16_t waiting = channel.buffer_position;
    channel.buffer_position = 0;
    const outcome answer = write_block(channel.handle, channel.buffer, waiting, written);
    if (answer != outcome::done) fail_channel(file_step::write_result, answer);
}

void close_channel(int number) {
    check_number(number);
    file_channel* channel = open_channels[number];
    if (channel == nullptr) return;
    channel_in_transit = channel;
    if (channel->mode == channel_mode::writing) {
        flush_channel(*channel);
        const outcome moved = move_to_end(channel->handle);
        if (moved != outcome::done) fail_channel(file_step::move_to_end, moved);
    }
    const outcome closed = close_file(channel->handle);
    // The system has taken the handle back, whatever it answered.
    channel->handle = no_handle;
    if (closed != outcome::done) fail_channel(file_step::close_file, closed);
    release_channel_in_transit();
}

void release_channel_in_transit() {
    file_channel* channel = channel_in_transit;
    if (channel == nullptr) return;
    channel_in_transit = nullptr;
    // The channel is given up, whatever the system answers.
    if (channel->handle != no_handle) close_file(channel->handle);
    if (open_channels[channel->number] == channel) open_channels[channel->number] = nullptr;
    std::free(channel);
}

void close_all_channels() {
    // A channel that a failure of its device left in transit is given up.
    release_channel_in_transit();
    for (int number = 1; number <= 255; ++number) close_channel(number);
}
