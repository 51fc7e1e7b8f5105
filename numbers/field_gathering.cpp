// Reading the amount file byte by byte, and gathering its first field.

#include <cassert>
#include <new>

#include "conversion/file_failures.h"
#include "failure/report.h"
#include "numbers/field_gathering.h"
#include "platform/platform.h"

namespace {

constexpr int end_of_file_byte = 0x1A;

// A field that reaches 32767 bytes fails, so it holds one byte less at most.
constexpr size_t longest_field = 32766;

// The blanks before the field, its NULs and the blanks after it are not kept
// and so never reach the field's limit: what is read for one field is
// bounded apart, so that an endless source of them ends. 1 MiB is far beyond
// any field with its blanks in a file that a person or a program writes.
constexpr size_t longest_reading = size_t{1} << 20;
size_t bytes_read_for_field = 0;

void append_byte(std::string& field_text, int byte) {
    if (field_text.size() == longest_field) report_failure(5);
    try {
        field_text.push_back(static_cast<char>(byte));
    } catch (const std::bad_alloc&) {
        report_failure(14);
    }
}

// Appends the LF that was read and every LF directly after it. A CR directly
// after the run does not end the field: it is dropped. Returns the byte that
// follows.
int append_line_feeds(file_channel& channel, std::string& field_text) {
    int byte = '\n';
    while (byte == '\n') {
        append_byte(field_text, byte);
        byte = next_byte(channel);
    }
    return byte == '\r' ? next_byte(channel) : byte;
}

// Consumes an LF after a CR; any other byte is handed back.
void take_line_feed(file_channel& channel) {
    const int byte = next_byte(channel);
    if (byte != '\n' && byte != end_of_data) unread_byte(channel);
}

// After a field that a blank or the end of data ended: the blanks, then one
// comma or one line end, are consumed.
void take_field_end(file_channel& channel) {
    int byte = next_byte(channel);
    while (byte == ' ') byte = next_byte(channel);
    if (byte == ',' || byte == end_of_data) return;
    if (byte == '\r') {
        take_line_feed(channel);
        return;
    }
    unread_byte(channel);
}

}  // namespace

int next_byte(file_channel& channel) {
    if (channel.at_end) return end_of_data;
    if (channel.buffer_position == channel.buffer_fill) {
        size_t delivered = 0;
        const outcome answer = read_block(channel.handle, channel.buffer, channel_buffer_size, delivered);
        if (answer != outcome::done) report_failure(failure_for(file_step::read_amount, answer));
        bytes_read_for_field += delivered;
        if (bytes_read_for_field > longest_reading) report_failure(5);
        if (delivered == 0) {
            channel.at_end = true;
            return end_of_data;
        }
        assert(delivered <= channel_buffer_size);
        channel.buffer_fill = static_cast<uint16_t>(delivered);
        channel.buffer_position = 0;
    }
    const uint8_t byte = channel.buffer[channel.buffer_position++];
    if (byte == end_of_file_byte) {
        // The 0x1A stays unread: the data ends before it, for good.
        channel.at_end = true;
        --channel.buffer_position;
        return end_of_data;
    }
    return byte;
}

void unread_byte(file_channel& channel) {
    assert(channel.buffer_position > 0);
    --channel.buffer_position;
}

std::string gather_field(file_channel& channel) {
    bytes_read_for_field = 0;
    int byte = next_byte(channel);
    while (byte == ' ') byte = next_byte(channel);
    if (byte == end_of_data) report_failure(62);

    std::string field_text;
    while (byte != ' ' && byte != ',' && byte != '\r' && byte != end_of_data) {
        if (byte == '\n') {
            byte = append_line_feeds(channel, field_text);
            continue;
        }
        if (byte != '\0') append_byte(field_text, byte);
        byte = next_byte(channel);
    }
    if (byte == '\r') take_line_feed(channel);
    if (byte == ' ' || byte == end_of_data) take_field_end(channel);
    return field_text;
}
