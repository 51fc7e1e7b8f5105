// The forms of the report, the exit statuses and when the key prompt is
// shown, from the values the report and the end of the run are made of.

#include <gtest/gtest.h>
#include <string>

#include "failure/message_table.h"
#include "failure/report.h"
#include "failure/run_end.h"

namespace {

std::string report(failure_code code, failure_address address = {0x1234, 0x00AB}) {
    const report_text text = report_of(code, address);
    return std::string(text.bytes, text.length);
}

struct form_case {
    const char* name;
    failure_code code;
    const char* report;
    int status;
};

TEST(ReportForms, WriteTheirBytesAndEndWithTheirStatus) {
    const form_case cases[] = {
        // A start-up failure is its text alone, without a line end after it.
        {"start-up version", 0x9800, "\r\nRequires DOS 2.10 or later", 255},
        {"start-up without text", 0x9801, "\r\nUnprintable error", 255},
        // Ordinary failures that no file step of this system raises still
        // have their text; a number without one is unprintable and still the
        // status.
        {"without text", 200, "\r\nUnprintable error in module TALQUIRO at address 1234:00AB\r\n", 200},
        {"out of memory", 7, "\r\nOut of memory in module TALQUIRO at address 1234:00AB\r\n", 7},
        {"out of string space", 14, "\r\nOut of string space in module TALQUIRO at address 1234:00AB\r\n", 14},
        {"device fault", 25, "\r\nDevice fault in module TALQUIRO at address 1234:00AB\r\n", 25},
        {"out of paper", 27, "\r\nOut of paper in module TALQUIRO at address 1234:00AB\r\n", 27},
        {"division by zero", 11, "\r\nDivision by zero in module TALQUIRO at address 1234:00AB\r\n", 11},
    };
    for (const form_case& form : cases) {
        EXPECT_EQ(report(form.code), form.report) << form.name;
        EXPECT_EQ(exit_status(form.code), form.status) << form.name;
    }
    EXPECT_EQ(exit_status(no_failure), 0);
}

// Leading zeros kept, upper-case digits.
TEST(ReportForms, AddressIsFourAndFourHexadecimalDigits) {
    EXPECT_EQ(report(53, {0x0000, 0x0019}), "\r\nFile not found in module TALQUIRO at address 0000:0019\r\n");
    EXPECT_EQ(report(53, {0xFEDC, 0xBA98}), "\r\nFile not found in module TALQUIRO at address FEDC:BA98\r\n");
}

// Every code has a report that fits its buffer whole.
TEST(ReportForms, EveryReportFits) {
    for (unsigned code = 1; code <= 0xFFFF; ++code) {
        const report_text text = report_of(static_cast<failure_code>(code), {0xFFFF, 0xFFFF});
        ASSERT_LT(text.length, sizeof text.bytes) << code;
    }
}

// On the console only an ordinary failure is followed by the key prompt, and
// only when both standard handles are the console.
TEST(KeyPrompt, FollowsAnOrdinaryFailureOnTheConsole) {
    const console_state console{true, true, {}};
    EXPECT_TRUE(shows_key_prompt(53, console));
    EXPECT_TRUE(shows_key_prompt(200, console));
    EXPECT_FALSE(shows_key_prompt(no_failure, console));
    EXPECT_FALSE(shows_key_prompt(0x9800, console));
    EXPECT_FALSE(shows_key_prompt(53, {true, false, {}}));
    EXPECT_FALSE(shows_key_prompt(53, {false, true, {}}));
}

struct lookup_case {
    uint8_t message_class;
    uint8_t number;
    const char* text;  // nullptr: none
};

// The key is class and number together: one number has a text in several
// classes, and the end entry itself is never found.
TEST(FindMessage, KeysOnClassAndNumber) {
    const lookup_case cases[] = {
        {0x10, 7, "Out of memory"},
        {0x80, 7, "Hit any key to return to system"},
        {0x98, 0, "Requires DOS 2.10 or later"},
        {0x10, 2, nullptr},
        {0x10, 255, "Unprintable error"},
        {0x10, 1, nullptr},
        {0x80, 0x10, nullptr},
        {0xFF, 0xFF, nullptr},
    };
    for (const lookup_case& lookup : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(lookup.message_class) << ":" << int(lookup.number));
        const char* text = find_message(lookup.message_class, lookup.number);
        if (lookup.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, lookup.text);
        }
    }
}

}  // namespace
