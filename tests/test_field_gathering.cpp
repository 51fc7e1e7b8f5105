// The bytes of the field: what ends it, what it keeps, what is consumed after
// it, the block reads and the refused ones, and the field limit.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "conversion/file_channel.h"
#include "numbers/field_gathering.h"
#include "tests/failing_allocation.h"
#include "tests/failure_capture.h"
#include "tests/in_scratch_directory.h"

namespace {

using namespace std::string_literals;

struct gathered {
    failure_code failure;
    std::string field_text;
    int next;  // the byte that the reading would deliver after the field
};

class field_gathering : public in_scratch_directory {
protected:
    gathered gather(const std::string& bytes) {
        scratch->write("MONTO.TXT", bytes);
        open_channel(1, "MONTO.TXT", channel_mode::reading);
        gathered result{0, "", end_of_data};
        result.failure = failure_of([&] {
            file_channel& channel = reading_channel(1);
            result.field_text = gather_field(channel);
            result.next = next_byte(channel);
        });
        close_channel(1);
        return result;
    }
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

struct gather_case {
    std::string bytes;
    std::string field_text;
    int next;
};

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
        {"\n123", "\n123", end_of_data},
        {"12\t34", "12\t34", end_of_data},
        {"12\x1a" "34", "12", end_of_data},
        {"\0 123"s, "", '1'},       // the NUL begins the field and is dropped
        {"1\0" "2\0"s, "12", end_of_data},
        {"\n\n\rAB", "\n\nAB", end_of_data},      // the CR after a run of LFs is dropped
        {"\n\r\n\rA B", "\n\nA", 'B'},            // each run drops its CR
        {"1\n\r\r2", "1\n", '2'},                 // a second CR ends the field
        {"A\"B\tC\xe9;", "A\"B\tC\xe9;", end_of_data},
        // The blank that ends the field is the last byte of the first block:
        // the byte handed back is the first of the second.
        {std::string(511, 'A') + " x", std::string(511, 'A'), 'x'},
        {std::string(1500, '7'), std::string(1500, '7'), end_of_data},
        {std::string(512, '1') + "\x1a" "5", std::string(512, '1'), end_of_data},
    };
    for (const gather_case& expected : cases) {
        SCOPED_TRACE(shown(expected.bytes));
        const gathered result = gather(expected.bytes);
        EXPECT_EQ(result.failure, 0);
        EXPECT_EQ(result.field_text, expected.field_text) << shown(result.field_text);
        EXPECT_EQ(result.next, expected.next);
    }
}

TEST_F(field_gathering, DataEndingBeforeANonBlankFailsWith62) {
    for (const std::string& bytes : {""s, "     "s, "\x1a" "123"s, "  \x1a 5"s, std::string(700, ' '),
                                     std::string(512, ' ') + "\x1a" "5"}) {
        SCOPED_TRACE(shown(bytes));
        EXPECT_EQ(gather(bytes).failure, 62);
    }
}

TEST_F(field_gathering, EndOfDataStaysEnded) {
    scratch->write("MONTO.TXT", "5\x1a" "6");
    open_channel(1, "MONTO.TXT", channel_mode::reading);
    file_channel& channel = reading_channel(1);
    EXPECT_EQ(next_byte(channel), '5');
    EXPECT_EQ(next_byte(channel), end_of_data);
    EXPECT_TRUE(channel.at_end);
    EXPECT_EQ(next_byte(channel), end_of_data);
    close_channel(1);
}

// The field holds at most 32766 bytes; NULs are dropped and do not count, LFs
// are kept and do.
TEST_F(field_gathering, FieldReaching32767BytesFailsWith5) {
    EXPECT_EQ(gather(std::string(32766, '9')).field_text.size(), 32766u);
    EXPECT_EQ(gather(std::string(32766, '9') + std::string(40, '\0') + " 1").failure, 0);
    EXPECT_EQ(gather(std::string(32767, '9')).failure, 5);
    EXPECT_EQ(gather(std::string(32765, '9') + "\n\n").failure, 5);
    EXPECT_EQ(gather(std::string(40000, 'x')).failure, 5);
}

// Blanks and NULs are not kept, so they never reach the field's limit; what
// is read for the field, before it, inside it and after it, ends at 1 MiB.
TEST_F(field_gathering, ReadingBeyond1MiBFailsWith5) {
    constexpr size_t mebibyte = size_t{1} << 20;
    EXPECT_EQ(gather(std::string(mebibyte - 1, ' ') + "5").field_text, "5");
    EXPECT_EQ(gather(std::string(mebibyte, ' ') + "5").failure, 5);
    EXPECT_EQ(gather("5" + std::string(mebibyte - 1, '\0')).field_text, "5");
    EXPECT_EQ(gather("5" + std::string(mebibyte, '\0')).failure, 5);
    EXPECT_EQ(gather("5" + std::string(mebibyte, ' ')).failure, 5);
}

TEST_F(field_gathering, NoMemoryForTheFieldFailsWith14) {
    scratch->write("MONTO.TXT", std::string(300, '9'));
    open_channel(1, "MONTO.TXT", channel_mode::reading);
    allocations_fail = true;
    const failure_code failure = failure_of([] { gather_field(reading_channel(1)); });
    allocations_fail = false;
    EXPECT_EQ(failure, 14);
}

// A channel record over a handle that the system refuses to read.
failure_code gather_from_handle(int handle) {
    file_channel channel{};
    channel.number = 1;
    channel.mode = channel_mode::reading;
    channel.handle = handle;
    return failure_of([&] { gather_field(channel); });
}

TEST(RefusedRead, OtherRefusalFailsWith75) {
    char name[] = "/tmp/talquiro-refused.XXXXXX";
    const int created = mkstemp(name);
    ASSERT_GE(created, 0);
    close(created);
    // A handle open for writing only: the system refuses to read it.
    const int handle = open(name, O_WRONLY);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(gather_from_handle(handle), 75);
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
        EXPECT_EQ(gather_from_handle(ends[0]), 70);
        close(ends[0]);
        close(ends[1]);
    }
}

}  // namespace
