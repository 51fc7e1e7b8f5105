// The library against the tool: the same amount file, as a file for the
// real binary and as bytes for talquiro_words, gives the same line or the
// same failure; and the call's own contract: a line buffer too small, a
// failure that writes nothing, the messages and the version.

#include <gtest/gtest.h>
#include <cstring>
#include <string>

#include "tests/amount_file_cases.h"
#include "tests/library_words.h"
#include "tests/scratch_run.h"

namespace {

using namespace std::string_literals;

// Files that the table of end-to-end cases does not hold, where a reader of
// memory could part from the reader of a file: a 0x1A within the field, a
// UTF-16 file cut within a character, a mark and no more, a field after a
// comma, NULs, a field across the reader's 512-byte blocks.
const std::string more_amount_files[] = {
    "12\x1a" "34",
    "\xFF\xFE" "7\0" "1\0" "\x1a\0" "9\0"s,
    "\xFF\xFE" "4\0" "2\0" "\x00"s,
    "\xFE\xFF" "\xD8\x3D\xDE\x00" "\0" "5"s,
    "\xEF\xBB",
    "\xFF\xFE",
    "\0" "7\0" ".\0" "5"s,
    ",123",
    "1,2\r\n",
    std::string(509, ' ') + "123.45\r\n",
    std::string(1021, '\n') + "9",
};

TEST(LibraryWords, SameLineOrFailureAsTheTool) {
    std::vector<std::string> amount_files(std::begin(more_amount_files), std::end(more_amount_files));
    for (const field_words& words : amount_files_with_words()) amount_files.push_back(words.amount_file);
    for (const field_failure& failure : amount_files_that_fail()) amount_files.push_back(failure.amount_file);
    for (const std::string& amount_file : amount_files) {
        SCOPED_TRACE(testing::PrintToString(amount_file.substr(0, 40)));
        scratch_directory scratch;
        scratch.write("MONTO.TXT", amount_file);
        const run_result run = scratch.run();
        const library_result library = library_words(amount_file);
        EXPECT_EQ(library.status, run.status);
        if (run.status == 0) {
            EXPECT_EQ(library.line, scratch.read("TEXTO"));
            continue;
        }
        const char* message = talquiro_message(library.status);
        ASSERT_NE(message, nullptr);
        EXPECT_NE(run.output.find("\r\n"s + message + " in module"), std::string::npos) << run.output;
    }
}

constexpr char untouched = '#';
constexpr size_t untouched_length = 12345;

struct call_case {
    std::string amount_file;
    size_t capacity;
    int status;
};

// A call that does not succeed leaves the line buffer and the length as
// they were; a capacity below the longest line is refused before the amount
// is looked at, however short its line would be.
TEST(LibraryWords, OnlySuccessWritesAndShortBuffersAreRefused) {
    const call_case cases[] = {
        {"5", TALQUIRO_LONGEST_LINE - 1, TALQUIRO_LINE_TOO_SHORT},
        {"5", 0, TALQUIRO_LINE_TOO_SHORT},
        {"-1E400", 20, TALQUIRO_LINE_TOO_SHORT},
        {"", TALQUIRO_LONGEST_LINE, 62},
        {"1E12", TALQUIRO_LONGEST_LINE, 6},
        {"-1", TALQUIRO_LONGEST_LINE, 5},
        {"-1E400", TALQUIRO_LONGEST_LINE, 6},
        {"32768%", TALQUIRO_LONGEST_LINE, 13},
    };
    for (const call_case& call : cases) {
        SCOPED_TRACE(call.amount_file + " into " + std::to_string(call.capacity));
        char line[TALQUIRO_LONGEST_LINE + 8];
        std::memset(line, untouched, sizeof line);
        size_t length = untouched_length;
        EXPECT_EQ(talquiro_words(call.amount_file.data(), call.amount_file.size(), line, call.capacity, &length),
                  call.status);
        EXPECT_EQ(length, untouched_length);
        EXPECT_EQ(std::string(line, sizeof line), std::string(sizeof line, untouched));
    }
}

// The longest line there is fits the constant exactly, and nothing is
// written after it.
TEST(LibraryWords, LongestLineFitsTheConstant) {
    const std::string amount_file = "474474474474.99";
    char line[TALQUIRO_LONGEST_LINE + 8];
    std::memset(line, untouched, sizeof line);
    size_t length = 0;
    ASSERT_EQ(talquiro_words(amount_file.data(), amount_file.size(), line, TALQUIRO_LONGEST_LINE, &length), 0);
    EXPECT_EQ(std::string(line, length),
              "  $  CUATROCIENTOS SETENTA Y CUATRO MIL CUATROCIENTOS SETENTA Y CUATRO MILLONES CUATROCIENTOS "
              "SETENTA Y CUATRO MIL CUATROCIENTOS SETENTA Y CUATRO CON 99/100\r\n");
    EXPECT_EQ(std::string(line + length, sizeof line - length), std::string(sizeof line - length, untouched));
}

TEST(LibraryWords, MissingPointersAreRefused) {
    char line[TALQUIRO_LONGEST_LINE];
    size_t length = 0;
    EXPECT_EQ(talquiro_words("5", 1, nullptr, sizeof line, &length), TALQUIRO_NULL_ARGUMENT);
    EXPECT_EQ(talquiro_words("5", 1, line, sizeof line, nullptr), TALQUIRO_NULL_ARGUMENT);
    EXPECT_EQ(talquiro_words(nullptr, 1, line, sizeof line, &length), TALQUIRO_NULL_ARGUMENT);
    // No bytes at all are an empty amount file.
    EXPECT_EQ(talquiro_words(nullptr, 0, line, sizeof line, &length), 62);
}

TEST(LibraryMessage, NamesOnlyTheToolsFailures) {
    const std::pair<int, const char*> cases[] = {
        {5, "Illegal function call"}, {6, "Overflow"}, {11, "Division by zero"},
        {13, "Type mismatch"}, {62, "Input past end of file"},
        {0, nullptr}, {TALQUIRO_LINE_TOO_SHORT, nullptr}, {TALQUIRO_NULL_ARGUMENT, nullptr},
        // Numbers the tool has no failure for, and the key of its "Unprintable error".
        {1, nullptr}, {255, nullptr}, {256 + 6, nullptr}, {0x9800, nullptr},
    };
    for (const auto& [failure, text] : cases) {
        SCOPED_TRACE(failure);
        if (text == nullptr) EXPECT_EQ(talquiro_message(failure), nullptr);
        else EXPECT_STREQ(talquiro_message(failure), text);
    }
}

TEST(LibraryVersion, IsTheProjectsVersion) { EXPECT_STREQ(talquiro_version(), TALQUIRO_PROJECT_VERSION); }

}  // namespace
