// Reading the amount file character by character, and gathering its first
// field.

#include <cassert>

#include "failure/file_failures.h"
#include "files/block_supply.h"
#include "files/field_gathering.h"

namespace {

constexpr int end_of_file_byte = 0x1A;

// A field that reaches 32767 bytes fails, so it holds one byte less at most.
constexpr uint16_t longest_field = 32766;

// A regular file has an end, so it is read to its end however long it is. Any
// other source (a device, a FIFO, a console) may never end: a field that has
// not ended within 1 MiB of what was read for it, the blanks before it and
// its NULs included, fails with illegal_function_call, since no field with
// its blanks that a person or a program writes comes near that. Once the
// field is whole, the bound ends the data instead: what follows the field
// cannot change it.
constexpr size_t longest_reading = size_t{1} << 20;

// Every character of a UTF-16 file from 128 on reads as this byte: it is no
// part of a number, ends neither the field nor a line, and no character
// below 128 reads as it.
constexpr uint8_t foreign_character = 0xFF;

// Whether the first bytes of a file may be the start of a mark that the
// bytes still to come decide: a system may deliver a mark in pieces, as a
// FIFO does what its writer sent in pieces.
bool could_begin_a_mark(const uint8_t* bytes, size_t fill) {
    if (fill == 1) return bytes[0] == 0xFF || bytes[0] == 0xFE || bytes[0] == 0xEF;
    return fill == 2 && bytes[0] == 0xEF && bytes[1] == 0xBB;
}

// Learns from the first bytes of the file how its characters are written,
// and returns where they begin: after the mark.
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

// Holds the bytes of the buffer from `at` to `fill` for the next block.
void hold(byte_source& source, size_t at, size_t fill) {
    source.held_count = static_cast<uint8_t>(fill - at);
    for (size_t held = 0; held < source.held_count; ++held) source.held[held] = source.buffer[at + held];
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
    hold(source, at, fill);
    return decoded;
}

// Ends the data for good with the failure.
void end_with(byte_source& source, failure_code failure) {
    source.failure = failure;
    source.at_end = true;
}

[[nodiscard]] failure_code append_byte(field_text& field, int byte) {
    if (field.length == longest_field) return illegal_function_call;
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

// Ends the data of a bounded source where its bound or its time stops the
// reading: what follows a whole field cannot change it, so the data simply
// ends; a field that is not whole fails with `unfinished`.
void stop_reading(byte_source& source, failure_code unfinished) {
    end_with(source, source.field_whole ? no_failure : unfinished);
}

// Reads blocks until the buffer holds a character, or ends the data. The
// bytes of a character that the end of the file cuts off, an odd last byte
// of a UTF-16 file, are no character: the data ends before them. The first
// bytes are read on until they tell whether the file starts with a mark.
bool fill_buffer(byte_source& source) {
    for (;;) {
        if (source.end_after_buffer == data_end::end_of_file) {
            end_with(source, no_failure);
            return false;
        }
        if (source.end_after_buffer == data_end::bound) {
            stop_reading(source, 5);
            return false;
        }
        if (reading_time_is_up(source)) {
            stop_reading(source, failure_for(file_step::read_amount, outcome::device_not_ready));
            return false;
        }
        const size_t held = source.held_count;
        for (size_t at = 0; at < held; ++at) source.buffer[at] = source.held[at];
        source.held_count = 0;
        size_t delivered = 0;
        const outcome answer = take_block(source, source.buffer + held, block_size - held, delivered);
        if (answer == outcome::device_not_ready && source.field_whole) {
            // The moment after the field ran out: a device that does not
            // answer then only ends what follows the field.
            end_with(source, no_failure);
            return false;
        }
        if (answer != outcome::done) {
            end_with(source, failure_for(file_step::read_amount, answer));
            return false;
        }
        if (delivered == 0 && source.form == text_form::not_yet_read && held > 0) {
            // A file that ends within what could have been a mark: its bytes.
            source.form = text_form::bytes;
            source.end_after_buffer = data_end::end_of_file;
            source.fill = static_cast<uint16_t>(held);
            source.position = 0;
            return true;
        }
        if (delivered == 0) {
            end_with(source, no_failure);
            return false;
        }
        assert(delivered <= block_size - held);
        // The bound falls between two bytes, wherever the block around it
        // ends: the bytes up to it are read, and the data ends there.
        if (source.bounded && delivered > longest_reading - source.bytes_read) {
            delivered = longest_reading - source.bytes_read;
            source.end_after_buffer = data_end::bound;
        }
        source.bytes_read += delivered;
        size_t fill = held + delivered;
        size_t start = 0;
        if (source.form == text_form::not_yet_read) {
            if (source.end_after_buffer == data_end::not_met && could_begin_a_mark(source.buffer, fill)) {
                hold(source, 0, fill);
                continue;
            }
            start = take_mark(source, fill);
        }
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
    if (byte == end_of_data) return source.failure != no_failure ? source.failure : input_past_end_of_file;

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
    shorten_reading_after_field(source);
    if (byte == '\r') take_line_feed(source);
    if (byte == ' ' || byte == end_of_data) take_field_end(source);
    return source.failure;
}
