// Whole amount files through read_amount_field: the amount stored, or the
// failure with the amount left as it was.

#include <bit>
#include <gtest/gtest.h>
#include <string>

#include "tests/amount_file_reading.h"
#include "tests/in_scratch_directory.h"

namespace {

using namespace std::string_literals;

// One input and the amount it must store; the cases run in a loop, so a failed expectation names
// its input through the trace.
struct file_case {
    std::string bytes;
    double amount;
};

class amount_file : public in_scratch_directory {};

TEST_F(amount_file, FirstFieldIsTheAmount) {
    const double nearest_1234_56 = 0x1.34a3d70a3d70ap+10;
    // A carriage return or \x1a ends the field, while a tab or lone line feed inside the digits is
    // skipped: "12\n34" gives 1234. Literals are split after \x1a because the escape would
    // otherwise take in the following digits. With 511 spaces, the 9 is byte 512 and \x1a byte
    // 513.
    const file_case cases[] = {
        {"1234.56\r\n", nearest_1234_56},
        {"   1234.56   \r\n", nearest_1234_56},
        {"1234.56", nearest_1234_56},
        {"1234.56\n", nearest_1234_56},
        {std::string(510, ' ') + "1234.56", nearest_1234_56},  // across the first block's end
        {"\r\n123\r\n", 0},                                    // an empty first line
        {"\n123", 123},
        {"1,234.56", 1},
        {"1234,56", 1234},
        {"1 234", 1},
        {"12\t34", 1234},
        {"12\n34", 1234},
        {"12\r34", 12},
        {"12\x1a" "34", 12},
        {"\0 123"s, 0},
        {"1\0" "2"s, 12},
        {"\n\r5", 5},
        {"&HFFFF& 7", 65535},
        {std::string(511, ' ') + "9\x1a" "9", 9},
    };
    for (const file_case& expected : cases) {
        SCOPED_TRACE(testing::PrintToString(expected.bytes));
        const reading_result read = read_amount_file(expected.bytes);
        EXPECT_EQ(read.failure, 0);
        // Comparing bits also tells 0 from -0, which == does not.
        EXPECT_EQ(std::bit_cast<uint64_t>(read.amount), std::bit_cast<uint64_t>(expected.amount)) << read.amount;
    }
}

struct failing_file {
    std::string bytes;
    failure_code failure;
};

TEST_F(amount_file, FailedReadingLeavesTheAmount) {
    // 32768 is one above the largest signed 16-bit integer, and 1.8E308 just exceeds the largest
    // double, about 1.7977E308.
    const failing_file cases[] = {
        {"", 62},
        {"        ", 62},
        {"\x1a" "123", 62},
        {"32768%\r\n", 13},
        {"1.8E308\r\n", 6},
        {std::string(32767, '1'), 5},
    };
    for (const failing_file& expected : cases) {
        // The last case has 32767 digits, so the trace shows only 20 bytes.
        SCOPED_TRACE(testing::PrintToString(expected.bytes.substr(0, 20)));
        const reading_result read = read_amount_file(expected.bytes);
        EXPECT_EQ(read.failure, expected.failure);
        EXPECT_EQ(std::bit_cast<uint64_t>(read.amount), std::bit_cast<uint64_t>(amount_before_reading));
    }
}

}  // namespace
