// The bytes of the field: what ends it, what it keeps, what is consumed after
// it, the block reads and the refused ones, the field limit, the bound on a
// source that may never end, and the characters of a file with a mark.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "files/field_gathering.h"
#include "files/file_channel.h"
#include "tests/in_scratch_directory.h"

namespace {

using namespace std::string_literals;

struct gathered {
    failure_code failure;
    std::string field_text;
    int next;  // the byte that the reading would deliver after the field
    // From a stream: how many chunks the reading had taken whole before the
    // next was sent.
    size_t chunks_read = 0;
};

// The bytes as the scan sees them, and the length of the whole field.
std::string scanned(const field_text& field) { return std::string(scanned_part(field)); }

struct gather_case {
    std::string bytes;
    std::string field_text;
    int next;
};

class field_gathering : public in_scratch_directory {
protected:
    // The channel open on the amount file with these bytes.
    byte_source amount_file(const std::string& bytes) {
        scratch->write("MONTO.TXT", bytes);
        file_read read{};
        EXPECT_EQ(open_channel(channel, "MONTO.TXT", channel_mode::reading, read), 0);
        return reading_source(channel);
    }

    gathered gather(const std::string& bytes, field_text& field) {
        byte_source source = amount_file(bytes);
        gathered result{gather_field(source, field), "", end_of_data};
        result.field_text = scanned(field);
        result.next = next_byte(source);
        EXPECT_EQ(close_channel(channel), 0);
        return result;
    }

    gathered gather(const std::string& bytes) {
        field_text field;
        return gather(bytes, field);
    }

    template <size_t count>
    void expect_gathers(const gather_case (&cases)[count]);

    file_channel channel{};
};

std::string shown(const std::string& bytes) {
    std::string text;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F) {
            text += byte;
        } else {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", code);
            text += escaped;
        }
    }
    return text.size() > 80 ? text.substr(0, 80) + "..." : text;
}


// Each case gathers its field, of which the scan window is kept, and leaves
// its next byte.
template <size_t count>
void field_gathering::expect_gathers(const gather_case (&cases)[count]) {
    for (const gather_case& expected : cases) {
        SCOPED_TRACE(shown(expected.bytes));
        const gathered result = gather(expected.bytes);
        EXPECT_EQ(result.failure, 0);
        EXPECT_EQ(result.field_text, expected.field_text.substr(0, field_window)) << shown(result.field_text);
        EXPECT_EQ(result.next, expected.next);
    }
}

TEST_F(field_gathering, WhatEndsTheFieldAndWhatIsConsumedAfterIt) {
    const gather_case cases[] = {
        {"12 ,x", "12", 'x'},       // blanks, then a comma, are consumed
        {"12  \r\nx", "12", 'x'},   // blanks, then a line end
        {"12 \rx", "12", 'x'},      // a CR without LF after the blanks
        {"12 x", "12", 'x'},        // any other byte is handed back
        {"12 \n", "12", '\n'},      // an LF is not a line end here
        {"12\r\nx", "12", 'x'},
        {"12\rx", "12", 'x'},
        {"12\r\rx", "12", '\r'},    // only one byte is read after the CR
        {"12, x", "12", ' '},       // nothing is read after a comma
        {"12", "12", end_of_data},
        {"12 \x1a,", "12", end_of_data},
        {"   ,x", "", 'x'},         // an empty field
        {"\r\n123\r\n", "", '1'},
        // The scan passes over the tabs and LFs at the start of the field.
        {"\n123", "123", end_of_data},
        {"\t\n\t1\t2", "1\t2", end_of_data},
        {"12\t34", "12\t34", end_of_data},
        {"12\x1a" "34", "12", end_of_data},
        {"\0 123"s, "", '1'},       // the NUL begins the field and is dropped
        {"1\0" "2\0"s, "12", end_of_data},
        {"\n\n\rAB", "AB", end_of_data},          // the CR after a run of LFs is dropped
        {"A\n\r\n\rB C", "A\n\nB", 'C'},          // each run drops its CR
        {"1\n\r\r2", "1\n", '2'},                 // a second CR ends the field
        {"A\"B\tC\xe9;", "A\"B\tC\xe9;", end_of_data},
        // The blank that ends the field is the last byte of the first block:
        // the byte handed back is the first of the second.
        {std::string(511, 'A') + " x", std::string(511, 'A'), 'x'},
        {std::string(1500, '7'), std::string(1500, '7'), end_of_data},
        {std::string(512, '1') + "\x1a" "5", std::string(512, '1'), end_of_data},
    };
    expect_gathers(cases);
}

TEST_F(field_gathering, DataEndingBeforeANonBlankFailsWith62) {
    for (const std::string& bytes : {""s, "     "s, "\x1a" "123"s, "  \x1a 5"s, std::string(700, ' '),
                                     std::string(512, ' ') + "\x1a" "5"}) {
        SCOPED_TRACE(shown(bytes));
        EXPECT_EQ(gather(bytes).failure, 62);
    }
}

TEST_F(field_gathering, EndOfDataStaysEnded) {
    byte_source source = amount_file("5\x1a" "6");
    EXPECT_EQ(next_byte(source), '5');
    EXPECT_EQ(next_byte(source), end_of_data);
    EXPECT_TRUE(source.at_end);
    EXPECT_EQ(next_byte(source), end_of_data);
    EXPECT_EQ(source.failure, 0);
    EXPECT_EQ(close_channel(channel), 0);
}

// The scan looks at no more than its window, so only that much of a long
// field is kept; the length counts every byte.
TEST_F(field_gathering, KeepsTheScanWindowAndCountsTheWhole) {
    field_text field;
    const std::string digits(400, '7');
    EXPECT_EQ(gather("\n\t" + digits + "\n9", field).failure, 0);
    EXPECT_EQ(field.length, 2 + 400 + 2);
    EXPECT_EQ(scanned(field), digits.substr(0, field_window));
}

// The field holds at most 32766 bytes; NULs are dropped and do not count, LFs
// are kept and do.
TEST_F(field_gathering, FieldReaching32767BytesFailsWith5) {
    field_text field;
    EXPECT_EQ(gather(std::string(32766, '9'), field).failure, 0);
    EXPECT_EQ(field.length, 32766u);
    EXPECT_EQ(gather(std::string(32766, '9') + std::string(40, '\0') + " 1").failure, 0);
    EXPECT_EQ(gather(std::string(32767, '9')).failure, 5);
    EXPECT_EQ(gather(std::string(32765, '9') + "\n\n").failure, 5);
    EXPECT_EQ(gather(std::string(40000, 'x')).failure, 5);
}

// A regular file has an end, so no length of blanks or NULs around the field
// is too long.
TEST_F(field_gathering, RegularFileIsReadToItsEnd) {
    const std::string beyond_a_mebibyte(1'100'000, ' ');
    for (const std::string& bytes : {beyond_a_mebibyte + "5", "5" + beyond_a_mebibyte + "x",
                                     "5" + std::string(1'100'000, '\0')}) {
        SCOPED_TRACE(shown(bytes));
        const gathered result = gather(bytes);
        EXPECT_EQ(result.failure, 0);
        EXPECT_EQ(result.field_text, "5");
    }
    EXPECT_EQ(gather("5" + beyond_a_mebibyte + "x").next, 'x');
}

// A source over a handle that the system refuses to read: the data ends
// there, with the failure of the refusal.
failure_code gather_from_handle(int handle, bool bounded, uint32_t started = clock_ms()) {
    uint8_t buffer[block_size];
    byte_source source = source_at_start(handle, buffer, bounded, started);
    field_text field;
    const failure_code failure = gather_field(source, field);
    EXPECT_TRUE(source.at_end);
    EXPECT_EQ(next_byte(source), end_of_data);
    return failure;
}

TEST(RefusedRead, OtherRefusalFailsWith75) {
    char name[] = "/tmp/talquiro-refused.XXXXXX";
    const int created = mkstemp(name);
    ASSERT_GE(created, 0);
    close(created);
    // A handle open for writing only: the system refuses to read it.
    const int handle = open(name, O_WRONLY);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(gather_from_handle(handle, false), 75);
    close(handle);
    unlink(name);
}

// An empty socket that may not wait stands for a file another process
// holds (a FIFO or a device would be waited for).
TEST(RefusedRead, LockedDataFailsWith70BeforeInsideAndAfterTheField) {
    for (const std::string& bytes : {""s, std::string(600, '1'), "12 "s}) {
        SCOPED_TRACE(bytes.size());
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends), 0);
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        EXPECT_EQ(gather_from_handle(ends[0], true), 70);
        close(ends[0]);
        close(ends[1]);
    }
}

// The field from a source that is not a regular file: a socket to which
// another thread sends the chunks, each once the last is read and
// `pause_ms` later, so that every chunk comes to a read of its own. The
// reading began when the clock read `started`.
gathered gather_from_stream(const std::vector<std::string>& chunks, unsigned pause_ms = 0,
                            uint32_t started = clock_ms()) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return {255, "no socket", end_of_data};
    std::atomic<bool> stopped{false};
    std::atomic<size_t> chunks_read{0};
    const auto read_whole = [&] {
        int waiting = 1;
        while (!stopped && ioctl(ends[0], FIONREAD, &waiting) == 0 && waiting > 0) usleep(1000);
        return waiting == 0;
    };
    std::thread sender([&] {
        for (size_t chunk = 0; chunk < chunks.size(); ++chunk) {
            if (chunk > 0) {
                if (!read_whole()) return;
                ++chunks_read;
                usleep(pause_ms * 1000);
            }
            for (size_t sent = 0; sent < chunks[chunk].size();) {
                const ssize_t count =
                    send(ends[1], chunks[chunk].data() + sent, chunks[chunk].size() - sent, MSG_NOSIGNAL);
                if (count <= 0) return;
                sent += static_cast<size_t>(count);
            }
        }
        shutdown(ends[1], SHUT_WR);
    });
    uint8_t buffer[block_size];
    byte_source source = source_at_start(ends[0], buffer, true, started);
    field_text field;
    gathered result{gather_field(source, field), "", end_of_data};
    result.field_text = scanned(field);
    result.next = next_byte(source);
    // The sender meets the closed end if anything is left to send.
    stopped = true;
    shutdown(ends[0], SHUT_RDWR);
    sender.join();
    close(ends[0]);
    close(ends[1]);
    result.chunks_read = chunks_read;
    return result;
}

constexpr size_t mebibyte = size_t{1} << 20;

// A source that may never end is read up to 1 MiB for the field and the
// blanks before it; the blanks after a field then simply end.
TEST(BoundedSource, FieldNotEndedWithin1MiBFailsWith5) {
    const gathered before = gather_from_stream({std::string(mebibyte - 1, ' ') + "5"});
    EXPECT_EQ(before.failure, 0);
    EXPECT_EQ(before.field_text, "5");
    EXPECT_EQ(gather_from_stream({std::string(mebibyte, ' ') + "5"}).failure, 5);
    EXPECT_EQ(gather_from_stream({"5" + std::string(2 * mebibyte, '\0')}).failure, 5);
}

TEST(BoundedSource, BlanksAfterTheFieldEndAtTheBound) {
    const gathered after = gather_from_stream({"5" + std::string(3 * mebibyte, ' ') + "x"});
    EXPECT_EQ(after.failure, 0);
    EXPECT_EQ(after.field_text, "5");
    EXPECT_EQ(after.next, end_of_data);
}

TEST(BoundedSource, EndlessDeviceFailsWith5) {
    const int handle = open("/dev/zero", O_RDONLY);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(gather_from_handle(handle, true), 5);
    close(handle);
}

struct streamed_case {
    std::vector<std::string> chunks;
    failure_code failure;
    std::string field_text;
    int next;
};

// The bound falls between two bytes, wherever the block that crosses it
// begins and ends.
TEST(BoundedSource, BoundFallsBetweenTheBytesOfABlock) {
    const std::string blanks(mebibyte - 100, ' ');
    const streamed_case cases[] = {
        // The field ends before the bound in a block that crosses it.
        {{blanks, "5" + std::string(400, ' ') + "x"}, 0, "5", end_of_data},
        {{blanks, "5" + std::string(98, ' ') + "7" + std::string(300, ' ')}, 0, "5", '7'},
        {{blanks, "5" + std::string(99, ' ') + "7"}, 0, "5", end_of_data},
        // The field reaches the bound: the byte that would end it lies beyond.
        {{blanks, std::string(100, '5') + " "}, 5, "", end_of_data},
        {{blanks, std::string(400, '5')}, 5, "", end_of_data},
    };
    for (const streamed_case& expected : cases) {
        SCOPED_TRACE(shown(expected.chunks.back()));
        const gathered result = gather_from_stream(expected.chunks);
        EXPECT_EQ(result.chunks_read, expected.chunks.size() - 1);
        EXPECT_EQ(result.failure, expected.failure);
        if (expected.failure != 0) continue;
        EXPECT_EQ(result.field_text, expected.field_text);
        EXPECT_EQ(result.next, expected.next);
    }
}

// Blanks that keep coming, each long before a wait would end: the reading
// ends at its time all the same, in the field's place as a device that
// does not answer, and after a whole field a moment after its end.
TEST(BoundedSource, WholeReadingEndsAtItsTime) {
    constexpr unsigned trickle_ms = 20;
    const std::vector<std::string> blanks(1000, " ");
    // Begun long enough ago that 300 ms of its time are left.
    const gathered before = gather_from_stream(blanks, trickle_ms, clock_ms() - longest_device_reading_ms + 300);
    EXPECT_EQ(before.failure, 24);
    EXPECT_GE(before.chunks_read, 5u);
    EXPECT_LT(before.chunks_read, blanks.size());

    std::vector<std::string> after = blanks;
    after.front() = "5 ";
    static_assert(trickle_ms < after_field_ms);
    const gathered result = gather_from_stream(after, trickle_ms);
    EXPECT_EQ(result.failure, 0);
    EXPECT_EQ(result.field_text, "5");
    EXPECT_EQ(result.next, end_of_data);
    EXPECT_GE(result.chunks_read, 2u);
    EXPECT_LT(result.chunks_read, after.size());
}

// A source that never makes a read wait is stopped by its time too.
TEST(BoundedSource, SourceThatNeverWaitsEndsAtItsTime) {
    const int handle = open("/dev/zero", O_RDONLY);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(gather_from_handle(handle, true, clock_ms() - longest_device_reading_ms), 24);
    close(handle);
}

std::string utf16(const std::string& text, bool little_endian) {
    std::string units = little_endian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char character : text) {
        units += little_endian ? std::string{character, '\0'} : std::string{'\0', character};
    }
    return units;
}

const std::string utf16_line = "\xFF\xFE" "1\0" "2\0" "3\0" "4\0" ".\0" "5\0" "6\0" "\r\0" "\n\0"s;

// The field's rules act on the characters of a file with a byte-order mark.
TEST_F(field_gathering, ByteOrderMarks) {
    const gather_case cases[] = {
        {"\xEF\xBB\xBF" "1234.56\r\n", "1234.56", end_of_data},
        {"\xEF\xBB\xBF" " \xEF\xBB\xBF", "\xEF\xBB\xBF", end_of_data},  // only at the start
        {"\xEF\xBB" "5", "\xEF\xBB" "5", end_of_data},                   // not a whole mark
        {utf16_line, "1234.56", end_of_data},
        {utf16("1234.56\r\n", false), "1234.56", end_of_data},
        {utf16("  12 ,x", true), "12", 'x'},
        {utf16("12\r\rx", false), "12", '\r'},
        {utf16("\n\rAB", true), "AB", end_of_data},                     // the LF is counted, not kept
        {utf16("1\0" "2\t3"s, true), "12\t3", end_of_data},             // U+0000 is a NUL
        {utf16("12\x1a" "34", true), "12", end_of_data},                 // U+001A ends the data
        {utf16("5", true) + "\x1a", "5", end_of_data},                    // an odd last byte is no character
        {"\xFF\xFE" "1\0" "\xE9\0" "2\0" "\x20\x20" "3\0"s, "1\xFF" "2\xFF" "3", end_of_data},
        {"\xFE\xFF" "\0" "1" "\x01\x31" "\0" "2"s, "1\xFF" "2", end_of_data},  // U+0131 is not '1'
        {"\xFF\xFE" "1\0" "\x3D\xD8\x00\xDE" "2\0"s, "1\xFF" "2", end_of_data},  // a surrogate pair
        {"\xFF\xFE" "1\0" "\x00\xDC" "\x00\xD8" "2\0"s, "1\xFF\xFF" "2", end_of_data},  // lone halves
        {"\xFF\xFE" "1\0" "\x00\xD8"s, "1", end_of_data},           // a pair that the end cuts off
        // A surrogate pair across the first two blocks.
        {utf16(std::string(254, '1'), true) + "\x3D\xD8\x00\xDE" + "2\0"s, std::string(254, '1') + "\xFF" "2",
         end_of_data},
        {utf16(std::string(600, '7') + " x", false), std::string(600, '7'), 'x'},
    };
    expect_gathers(cases);
    for (const std::string& bytes : {"\xEF\xBB\xBF"s, "\xFF\xFE"s, utf16("   ", false), "\xFF\xFE" "\x1a\0" "5\0"s,
                                     "\xFF\xFE" "5"s}) {
        SCOPED_TRACE(shown(bytes));
        EXPECT_EQ(gather(bytes).failure, 62);
    }
}

// A mark or a UTF-16 unit that the reads deliver in pieces is still one;
// the first bytes are read on only while they may be the start of a mark.
TEST(BoundedSource, MarksAndUnitsCutByTheReads) {
    const streamed_case cases[] = {
        {{"\xFF", "\xFE" "1\0" "2\0"s}, 0, "12", end_of_data},
        {{"\xFE", "\xFF" "\0" "1\0" "2"s}, 0, "12", end_of_data},
        {{"\xEF", "\xBB", "\xBF" "12"}, 0, "12", end_of_data},
        {{"\xEF\xBB", "\xBF" "12 x"}, 0, "12", 'x'},
        {{"\xEF\xBB", "\xBF"}, 62, "", end_of_data},
        // No mark after all: the bytes read on for it are the file's own.
        {{"\xEF\xBB", "5"}, 0, "\xEF\xBB" "5", end_of_data},
        {{"\xFF", "\xFF" "1"}, 0, "\xFF\xFF" "1", end_of_data},
        {{"\xEF", "\xFE\xFF"}, 0, "\xEF\xFE\xFF", end_of_data},
        // A file that ends within what could have begun a mark.
        {{"\xFF"}, 0, "\xFF", end_of_data},
        {{"\xEF", "\xBB"}, 0, "\xEF\xBB", end_of_data},
        // A mark only at the start.
        {{"1", "\xFF\xFE" "2"}, 0, "1\xFF\xFE" "2", end_of_data},
        // UTF-16 units and a surrogate pair in halves.
        {{"\xFF\xFE" "1"s, "\0" "2"s, "\0\x3D"s, "\xD8\x00"s, "\xDE" "3\0"s}, 0, "12\xFF" "3", end_of_data},
    };
    for (const streamed_case& expected : cases) {
        SCOPED_TRACE(shown(expected.chunks.front()));
        const gathered result = gather_from_stream(expected.chunks);
        EXPECT_EQ(result.chunks_read, expected.chunks.size() - 1);
        EXPECT_EQ(result.failure, expected.failure);
        if (expected.failure != 0) continue;
        EXPECT_EQ(result.field_text, expected.field_text) << shown(result.field_text);
        EXPECT_EQ(result.next, expected.next);
    }
}

}  // namespace
