// Any bytes as the amount file, given to the library as bytes and to the
// tool's reader as a file: both give the same line or the same failure. A
// call that fails writes nothing; one that succeeds writes one line within
// the longest, of the words' own bytes, ended by CR LF; and every call leaves
// the floating-point state as it found it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "library/talquiro.h"
#include "tests/amount_file_reading.h"
#include "tests/caller_state.h"
#include "tests/fuzz/fuzz_scratch.h"
#include "tests/words_of.h"

namespace {

constexpr char untouched = '#';

[[noreturn]] void finding(const char* what, int status, const std::string& line, const std::string& tool) {
    fprintf(stderr, "%s: status %d, line \"%s\", the tool's \"%s\"\n", what, status, line.c_str(), tool.c_str());
    abort();
}

// The words the tool writes for the file, or "failure N".
std::string tool_words(std::string_view bytes) {
    const reading_result read = read_amount_file(bytes);
    if (read.failure != 0) return "failure " + std::to_string(read.failure);
    return words_of(read.amount);
}

bool is_word_byte(char byte) { return byte == ' ' || byte == '$' || byte == '/' || (byte >= '0' && byte <= '9') ||
                                      (byte >= 'A' && byte <= 'Z'); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    start_fuzzing_in_scratch_directory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char line[TALQUIRO_LONGEST_LINE + 16];
    std::memset(line, untouched, sizeof line);
    size_t length = 0;
    const caller_state before = read_state();
    const int status = talquiro_words(data, size, line, TALQUIRO_LONGEST_LINE, &length);
    const caller_state after = read_state();
    const std::string tool = tool_words(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written(line, status == 0 ? length : 0);
    if (!(before == after)) finding("floating-point state changed", status, written, tool);
    const size_t end = status == 0 ? length : 0;
    for (size_t at = end; at < sizeof line; ++at)
        if (line[at] != untouched) finding("written beyond the line", status, written, tool);
    if (status != 0) {
        if (talquiro_message(status) == nullptr) finding("a failure without a message", status, written, tool);
        if (tool != "failure " + std::to_string(status)) finding("not the tool's failure", status, written, tool);
        return 0;
    }
    if (length < 2 || length > TALQUIRO_LONGEST_LINE || written.substr(length - 2) != "\r\n")
        finding("no line", status, written, tool);
    for (size_t at = 0; at + 2 < length; ++at)
        if (!is_word_byte(line[at])) finding("a byte that no word holds", status, written, tool);
    if (written != tool + "\r\n") finding("not the tool's line", status, written, tool);
    return 0;
}
