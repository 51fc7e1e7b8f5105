// The forms of the report and the faults of the arithmetic, inside a child
// process of the tests, since every report ends its process.

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "failure/message_table.h"
#include "failure/report.h"
#include "failure/run_end.h"
#include "numbers/extended.h"
#include "tests/report_text.h"

namespace {

struct child_end {
    std::string output;
    int status;
};

// Runs `body` in a child with standard input from /dev/null and standard
// output on a pipe, and waits for its end. On `console`, the child takes
// both handles for the console: the prompt is written, and the wait, having
// no terminal, ends at once.
child_end in_child(void (*body)(), bool console) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {"no pipe", -1};
    const pid_t child = fork();
    if (child == 0) {
        dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        set_arithmetic_settings();
        input_not_console = !console;
        output_not_console = !console;
        body();
        // A report never comes back.
        _exit(100);
    }
    close(pipe_ends[1]);
    child_end end{"", -1};
    char block[512];
    ssize_t count;
    while ((count = read(pipe_ends[0], block, sizeof block)) > 0) end.output.append(block, size_t(count));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
    return end;
}

struct form_case {
    const char* name;
    void (*body)();
    const char* output;  // addresses as "XXXX:XXXX"
    int status;
    bool console = false;
};

void PrintTo(const form_case& form, std::ostream* out) { *out << form.name; }

class report_forms : public testing::TestWithParam<form_case> {};

TEST_P(report_forms, WriteTheirBytesAndEndWithTheirStatus) {
    const child_end end = in_child(GetParam().body, GetParam().console);
    EXPECT_EQ(without_addresses(end.output), GetParam().output);
    EXPECT_EQ(end.status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(StartUpAndSystem, report_forms, testing::Values(
    // A start-up failure is its text alone, without a line end after it.
    form_case{"StartUpVersion", [] { report_failure(0x9800); }, "\r\nRequires DOS 2.10 or later", 255},
    form_case{"StartUpMemory", [] { report_failure(0x9802); }, "\r\nOut of memory", 255},
    form_case{"StartUpWithoutText", [] { report_failure(0x9801); }, "\r\nUnprintable error", 255},
    form_case{"StackOverflow", [] { report_failure(0x9A00); }, "\r\nrun-time error R6000\r\n- stack overflow\r\n",
              255},
    form_case{"ArithmeticNotLoaded", [] { report_failure(0x9A02); },
              "\r\nrun-time error R6002\r\n- floating point not loaded\r\n", 255}));

// Ordinary failures that no file step of this system raises still have
// their text; a number without one is unprintable and still the status.
INSTANTIATE_TEST_SUITE_P(Ordinary, report_forms, testing::Values(
    form_case{"WithoutText", [] { report_failure(200); },
              "\r\nUnprintable error in module TALQUIRO at address XXXX:XXXX\r\n", 200},
    form_case{"OutOfMemory", [] { report_failure(7); }, "\r\nOut of memory in module TALQUIRO at address XXXX:XXXX\r\n",
              7},
    form_case{"OutOfStringSpace", [] { report_failure(14); },
              "\r\nOut of string space in module TALQUIRO at address XXXX:XXXX\r\n", 14},
    form_case{"DeviceFault", [] { report_failure(25); },
              "\r\nDevice fault in module TALQUIRO at address XXXX:XXXX\r\n", 25},
    form_case{"OutOfPaper", [] { report_failure(27); },
              "\r\nOut of paper in module TALQUIRO at address XXXX:XXXX\r\n", 27}));

// On the console only an ordinary failure is followed by the key prompt.
INSTANTIATE_TEST_SUITE_P(OnTheConsole, report_forms, testing::Values(
    form_case{"Ordinary", [] { report_failure(53); },
              "\r\nFile not found in module TALQUIRO at address XXXX:XXXX\r\n"
              "\r\nHit any key to return to system\r\n",
              53, true},
    form_case{"StartUp", [] { report_failure(0x9800); }, "\r\nRequires DOS 2.10 or later", 255, true},
    form_case{"System", [] { report_failure(0x9A00); }, "\r\nrun-time error R6000\r\n- stack overflow\r\n", 255,
              true}));

volatile double zero = 0;

// Each kind of fault the arithmetic lets through ends the run with its failure.
INSTANTIATE_TEST_SUITE_P(ArithmeticFaults, report_forms, testing::Values(
    form_case{"DivisionByZero", [] { load(1.0) / load(zero); },
              "\r\nDivision by zero in module TALQUIRO at address XXXX:XXXX\r\n", 11},
    form_case{"ZeroByZeroIsInvalid", [] { load(zero) / load(zero); },
              "\r\nOverflow in module TALQUIRO at address XXXX:XXXX\r\n", 6},
    form_case{"TableIndexOutOfRange", [] { to_table_index(load(32768.0)); },
              "\r\nOverflow in module TALQUIRO at address XXXX:XXXX\r\n", 6},
    // 10^309 is an extended value, but no double.
    form_case{"StoreBeyondTheDouble", [] { store_double(load(1e308) * load(10.0)); },
              "\r\nOverflow in module TALQUIRO at address XXXX:XXXX\r\n", 6}));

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
        {0x98, 2, "Out of memory"},
        {0x10, 2, nullptr},
        {0x10, 255, "Unprintable error"},
        {0x9A, 255, "\r\nrun-time error "},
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
