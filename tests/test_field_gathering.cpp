// The bytes of the field: what ends it, what it keeps, what is consumed after
// it, the block reads and the refused ones, and the field limit.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "conversion/file_channel.h"
#include "numbers/field_gathering.h"
#include "tests/in_scratch_directory.h"

namespace {

using namespace std::string_literals;

struct gathered {
    failure_code failure;
    std::string field_text;
    int next;  // the byte that the reading would deliver after the field
};

// The bytes as the scan sees them, and the length of the whole field.
std::string scanned(const field_text& field) { return std::string(scanned_part(field)); }

class field_gathering : public in_scratch_directory {
protected:
    // Channel 1 open on the amount file with these bytes.
    byte_source amount_file(const std::string& bytes) {
        scratch->write("MONTO.TXT", bytes);
        file_read read{};
        EXPECT_EQ(open_channel(1, "MONTO.TXT", channel_mode::reading, read), 0);
        byte_source source{};
        EXPECT_EQ(reading_source(1, source), 0);
        return source;
    }

    gathered gather(const std::string& bytes, field_text& field) {
        byte_source source = amount_file(bytes);
        gathered result{gather_field(source, field), "", end_of_data};
        result.field_text = scanned(field);
        result.next = next_byte(source);
        EXPECT_EQ(close_channel(1), 0);
        return result;
    }

    gathered gather(const std::string& bytes) {
        field_text field;
        return gather(bytes, field);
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
    for (const gather_case& expected : cases) {
        SCOPED_TRACE(shown(expected.bytes));
        const gathered result = gather(expected.bytes);
        EXPECT_EQ(result.failure, 0);
        // Of a long field the scan window is kept.
        EXPECT_EQ(result.field_text, expected.field_text.substr(0, field_window)) << shown(result.field_text);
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
    byte_source source = amount_file("5\x1a" "6");
    EXPECT_EQ(next_byte(source), '5');
    EXPECT_EQ(next_byte(source), end_of_data);
    EXPECT_TRUE(source.at_end);
    EXPECT_EQ(next_byte(source), end_of_data);
    EXPECT_EQ(source.failure, 0);
    EXPECT_EQ(close_channel(1), 0);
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

// A source over a handle that the system refuses to read: the data ends
// there, with the failure of the refusal.
failure_code gather_from_handle(int handle) {
    uint8_t buffer[block_size];
    byte_source source = source_at_start(handle, buffer);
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
    EXPECT_EQ(gather_from_handle(handle), 75);
    close(handle);
    unlink(name);
}

// An empty pipe that may not wait stands for a file another process holds.
TEST(RefusedRead, LockedDataFailsWith70BeforeInsideAndAfterTheField) {
    for (const std::string& bytes : {""s, std::string(600, '1'), "12 "s}) {
        SCOPED_TRACE(bytes.size());
        int ends[2];
        ASSERT_EQ(pipe2(ends, O_NONBLOCK), 0);
        ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        EXPECT_EQ(gather_from_handle(ends[0]), 70);
        close(ends[0]);
        close(ends[1]);
    }
}

}  // namespace
