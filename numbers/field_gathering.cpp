// Reading the amount file byte by byte, and gathering its first field.

#include <cassert>

#include "failure/file_failures.h"
#include "numbers/field_gathering.h"

namespace {

constexpr int end_of_file_byte = 0x1A;

// A field that reaches 32767 bytes fails, so it holds one byte less at most.
constexpr uint16_t longest_field = 32766;

// The blanks before the field, its NULs and the blanks after it are not kept
// and so never reach the field's limit: what is read for one field is
// bounded apart, so that an endless source of them ends. 1 MiB is far beyond
// any field with its blanks in a file that a person or a program writes.
constexpr size_t longest_reading = size_t{1} << 20;

// Ends the data for good with the failure.
int end_with(byte_source& source, failure_code failure) {
    source.failure = failure;
    source.at_end = true;
    return end_of_data;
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

}  // namespace

int next_byte(byte_source& source) {
    if (source.at_end) return end_of_data;
    if (source.position == source.fill) {
        size_t delivered = 0;
        const outcome answer = read_block(source.handle, source.buffer, block_size, delivered);
        if (answer != outcome::done) return end_with(source, failure_for(file_step::read_amount, answer));
        source.bytes_read += delivered;
        if (source.bytes_read > longest_reading) return end_with(source, 5);
        if (delivered == 0) return end_with(source, no_failure);
        assert(delivered <= block_size);
        source.fill = static_cast<uint16_t>(delivered);
        source.position = 0;
    }
    const uint8_t byte = source.buffer[source.position++];
    if (byte == end_of_file_byte) {
        // The 0x1A stays unread: the data ends before it, for good.
        --source.position;
        return end_with(source, no_failure);
    }
    return byte;
}

void unread_byte(byte_source& source) {
    assert(source.position > 0);
    --source.position;
}

failure_code gather_field(byte_source& source, field_text& field) {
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
    if (byte == '\r') take_line_feed(source);
    if (byte == ' ' || byte == end_of_data) take_field_end(source);
    return source.failure;
}
