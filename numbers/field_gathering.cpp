// Reading the amount file character by character, and gathering its first
// field.

#include <cassert>

#include "failure/file_failures.h"
#include "numbers/field_gathering.h"

namespace {

constexpr int end_of_file_byte = 0x1A;

// A field that reaches 32767 bytes fails, so it holds one byte less at most.
constexpr uint16_t longest_field = 32766;

// A regular file has an end, so it is read to its end however long it is.
// Any other source (a device, a FIFO, a console) may never end: a read that
// brings what was read for the field beyond 1 MiB, the blanks before it and
// its NULs included, fails with 5, since no field with its blanks that a
// person or a program writes comes near that. Once the field is whole, such
// a read ends the data instead: what follows the field cannot change it.
constexpr size_t longest_reading = size_t{1} << 20;

// Every character of a UTF-16 file from 128 on reads as this byte: it is no
// part of a number, ends neither the field nor a line, and no character
// below 128 reads as it.
constexpr uint8_t foreign_character = 0xFF;

// Learns from the first block how the file's characters are written, and
// returns where they begin: after the mark. A mark that the system delivers
// in two pieces, as a FIFO might, is not recognized.
size_t take_mark(byte_source& source, size_t fill) {
    const uint8_t* bytes = source.buffer;
    if (fill >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        source.form = text_form::utf16_little_endian;
        return 2;
    }
    if (fill >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        source.form = text_form::utf16_big_endian;
        return 2;
    }
    source.form = text_form::bytes;
    // A UTF-8 mark: the bytes after it are read as they are.
    return fill >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

unsigned unit_at(const byte_source& source, size_t at) {
    const unsigned first = source.buffer[at];
    const unsigned second = source.buffer[at + 1];
    return source.form == text_form::utf16_little_endian ? first | second << 8 : first << 8 | second;
}

// Puts the characters of the UTF-16 units from `start` to `fill` into the
// buffer as bytes, one for each character, from its start; a surrogate pair
// is one character, a surrogate without its partner one more. The bytes of
// a character that the block cuts off are held for the next block. Returns
// how many bytes the buffer holds.
size_t decode_utf16(byte_source& source, size_t start, size_t fill) {
    size_t decoded = 0;
    size_t at = start;
    // Each unit takes two bytes and gives at most one, so no byte is written
    // over before it is read.
    while (fill - at >= 2) {
        const unsigned unit = unit_at(source, at);
        size_t size = 2;
        if (is_high_surrogate(unit)) {
            if (fill - at < 4) break;
            if (is_low_surrogate(unit_at(source, at + 2))) size = 4;
        }
        source.buffer[decoded++] = unit < 0x80 ? static_cast<uint8_t>(unit) : foreign_character;
        at += size;
    }
    source.held_count = static_cast<uint8_t>(fill - at);
    for (size_t held = 0; held < source.held_count; ++held) source.held[held] = source.buffer[at + held];
    return decoded;
}

// Ends the data for good with the failure.
void end_with(byte_source& source, failure_code failure) {
    source.failure = failure;
    source.at_end = true;
}

[[nodiscard]] failure_code append_byte(field_text& field, int byte) {
    if (field.length == longest_field) return 5;
    ++field.length;
    // The scan passes over the tabs and LFs at the start of the field.
    if (field.kept == 0 && (byte == '\t' || byte == '\n')) return no_failure;
    if (field.kept < field_window) field.bytes[field.kept++] = static_cast<char>(byte);
    return no_failure;
}

// Appends the LF that was read and every LF directly after it. A CR directly
// after the run does not end the field: it is dropped. `byte` becomes the
// byte that follows.
[[nodiscard]] failure_code append_line_feeds(byte_source& source, field_text& field, int& byte) {
    while (byte == '\n') {
        if (const failure_code failure = append_byte(field, byte)) return failure;
        byte = next_byte(source);
    }
    if (byte == '\r') byte = next_byte(source);
    return no_failure;
}

// Consumes an LF after a CR; any other byte is handed back.
void take_line_feed(byte_source& source) {
    const int byte = next_byte(source);
    if (byte != '\n' && byte != end_of_data) unread_byte(source);
}

// After a field that a blank or the end of data ended: the blanks, then one
// comma or one line end, are consumed.
void take_field_end(byte_source& source) {
    int byte = next_byte(source);
    while (byte == ' ') byte = next_byte(source);
    if (byte == ',' || byte == end_of_data) return;
    if (byte == '\r') {
        take_line_feed(source);
        return;
    }
    unread_byte(source);
}

// Reads blocks until the buffer holds a character, or ends the data. The
// bytes of a character that the end of the file cuts off, an odd last byte
// of a UTF-16 file, are no character: the data ends before them.
bool fill_buffer(byte_source& source) {
    for (;;) {
        const size_t held = source.held_count;
        for (size_t at = 0; at < held; ++at) source.buffer[at] = source.held[at];
        source.held_count = 0;
        size_t delivered = 0;
        const outcome answer = read_block(source.handle, source.buffer + held, block_size - held, delivered);
        if (answer != outcome::done) {
            end_with(source, failure_for(file_step::read_amount, answer));
            return false;
        }
        if (delivered == 0) {
            end_with(source, no_failure);
            return false;
        }
        assert(delivered <= block_size - held);
        source.bytes_read += delivered;
        if (source.bounded && source.bytes_read > longest_reading) {
            end_with(source, source.field_whole ? no_failure : 5);
            return false;
        }
        size_t fill = held + delivered;
        size_t start = source.form == text_form::not_yet_read ? take_mark(source, fill) : 0;
        if (source.form == text_form::utf16_little_endian || source.form == text_form::utf16_big_endian) {
            fill = decode_utf16(source, start, fill);
            start = 0;
        }
        if (start < fill) {
            source.fill = static_cast<uint16_t>(fill);
            source.position = static_cast<uint16_t>(start);
            return true;
        }
    }
}

}  // namespace

int next_byte(byte_source& source) {
    if (source.at_end) return end_of_data;
    if (source.position == source.fill && !fill_buffer(source)) return end_of_data;
    const uint8_t byte = source.buffer[source.position++];
    if (byte == end_of_file_byte) {
        // The 0x1A stays unread: the data ends before it, for good.
        --source.position;
        end_with(source, no_failure);
        return end_of_data;
    }
    return byte;
}

void unread_byte(byte_source& source) {
    assert(source.position > 0);
    --source.position;
}

failure_code gather_field(byte_source& source, field_text& field) {
    source.field_whole = false;
    source.bytes_read = 0;
    field.length = 0;
    field.kept = 0;
    int byte = next_byte(source);
    while (byte == ' ') byte = next_byte(source);
    if (byte == end_of_data) return source.failure != no_failure ? source.failure : 62;

    while (byte != ' ' && byte != ',' && byte != '\r' && byte != end_of_data) {
        if (byte == '\n') {
            if (const failure_code failure = append_line_feeds(source, field, byte)) return failure;
            continue;
        }
        if (byte != '\0') {
            if (const failure_code failure = append_byte(field, byte)) return failure;
        }
        byte = next_byte(source);
    }
    source.field_whole = true;
    if (byte == '\r') take_line_feed(source);
    if (byte == ' ' || byte == end_of_data) take_field_end(source);
    return source.failure;
}
