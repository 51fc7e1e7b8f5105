// Prints the amount files of tests/amount_file_cases.h, which the tool's
// end-to-end test holds the real binary to, for the WebAssembly module's
// test in Node (tests/wasm/words.test.mjs): one a line, the file's bytes in
// hexadecimal, a tab, and then "words", a tab and the words, or "failure",
// a tab, the status, a tab and the report's message.

#include <cstdio>
#include <string>

#include "tests/amount_file_cases.h"

namespace {

void put_bytes(const std::string& bytes) {
    for (const char byte : bytes) std::printf("%02x", static_cast<unsigned char>(byte));
}

}  // namespace

int main() {
    for (const field_words& expected : amount_files_with_words()) {
        put_bytes(expected.amount_file);
        std::printf("\twords\t%s\n", expected.text);
    }
    for (const field_failure& expected : amount_files_that_fail()) {
        put_bytes(expected.amount_file);
        std::printf("\tfailure\t%d\t%s\n", expected.status, expected.message);
    }
    return std::ferror(stdout) != 0 || std::fflush(stdout) != 0;
}
