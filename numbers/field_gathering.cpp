// Reading the amount file character by character, and gathering its first
// field.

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

// A regular file has an end, so it is read to its end however long it is.
// Any other source (a device, a FIFO, a console) may never end: a read that
// brings what was read for the field beyond 1 MiB, the blanks before it and
// its NULs included, fails with 5, since no field with its blanks that a
// person or a program writes comes near that. Once the field is whole, such
// a read ends the data instead: what follows the field cannot change it.
constexpr size_t longest_reading = size_t{1} << 20;

// What is read for the field being gathered.
struct field_reading {
    bool bounded;      // the source is not a regular file
    bool field_whole;  // only what follows the field is read now
    size_t bytes_read;
};
field_reading reading{};

// Every character of a UTF-16 file from 128 on reads as this byte: it is no
// part of a number, ends neither the field nor a line, and no character
// below 128 reads as it.
constexpr uint8_t foreign_character = 0xFF;

// Learns from the first block how the file's characters are written, and
// returns where they begin: after the mark. A mark that the system delivers
// in two pieces, as a FIFO might, is not recognized.
size_t take_mark(file_channel& channel, size_t fill) {
    const uint8_t* bytes = channel.buffer;
    if (fill >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        channel.form = text_form::utf16_little_endian;
        return 2;
    }
    if (fill >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        channel.form = text_form::utf16_big_endian;
        return 2;
    }
    channel.form = text_form::bytes;
    // A UTF-8 mark: the bytes after it are read as they are.
    return fill >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Puts the characters of the UTF-16 units from `start` to `fill` into the
// buffer as bytes, one for each character, from its start; a surrogate pair
// is one character, a surrogate without its partner one more. The bytes of
// a character that the block cuts off are held for the next block. Returns
// how many bytes the buffer holds.
size_t decode_utf16(file_channel& channel, size_t start, size_t fill) {
    uint8_t* bytes = channel.buffer;
    const bool little_endian = channel.form == text_form::utf16_little_endian;
    const auto unit_at = [&](size_t at) -> unsigned {
        const unsigned first = bytes[at];
        const unsigned second = bytes[at + 1];
        return little_endian ? first | second << 8 : first << 8 | second;
    };
    size_t decoded = 0;
    size_t at = start;
    // Each unit takes two bytes and gives at most one, so no byte is written
    // over before it is read.
    while (fill - at >= 2) {
        const unsigned unit = unit_at(at);
        size_t size = 2;
        if (is_high_surrogate(unit)) {
            if (fill - at < 4) break;
            if (is_low_surrogate(unit_at(at + 2))) size = 4;
        }
        bytes[decoded++] = unit < 0x80 ? static_cast<uint8_t>(unit) : foreign_character;
        at += size;
    }
    channel.held_count = static_cast<uint8_t>(fill - at);
    for (size_t held = 0; held < channel.held_count; ++held) channel.held[held] = bytes[at + held];
    return decoded;
}

// Reads blocks until the buffer holds a character; false when the data has
// ended. The bytes of a character that the end of the file cuts off, an odd
// last byte of a UTF-16 file, are no character: the data ends before them.
bool fill_buffer(file_channel& channel) {
    for (;;) {
        const size_t held = channel.held_count;
        for (size_t at = 0; at < held; ++at) channel.buffer[at] = channel.held[at];
        channel.held_count = 0;
        size_t delivered = 0;
        const outcome answer = read_block(channel.handle, channel.buffer + held, channel_buffer_size - held, delivered);
        if (answer != outcome::done) report_failure(failure_for(file_step::read_amount, answer));
        if (delivered == 0) return false;
        assert(delivered <= channel_buffer_size - held);
        reading.bytes_read += delivered;
        if (reading.bounded && reading.bytes_read > longest_reading) {
            if (!reading.field_whole) report_failure(5);
            return false;
        }
        size_t fill = held + delivered;
        size_t start = channel.form == text_form::not_yet_read ? take_mark(channel, fill) : 0;
        if (channel.form == text_form::utf16_little_endian || channel.form == text_form::utf16_big_endian) {
            fill = decode_utf16(channel, start, fill);
            start = 0;
        }
        if (start < fill) {
            channel.buffer_fill = static_cast<uint16_t>(fill);
            channel.buffer_position = static_cast<uint16_t>(start);
            return true;
        }
    }
}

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
    if (channel.buffer_position == channel.buffer_fill && !fill_buffer(channel)) {
        channel.at_end = true;
        return end_of_data;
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
    reading = {!handle_is_regular_file(channel.handle), false, 0};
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
    reading.field_whole = true;
    if (byte == '\r') take_line_feed(channel);
    if (byte == ' ' || byte == end_of_data) take_field_end(channel);
    return field_text;
}
