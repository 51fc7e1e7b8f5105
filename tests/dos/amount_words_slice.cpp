// WORDS.COM: the words of a slice of the digest's stream of amount texts on
// DOS. Reads AMOUNTS.TXT, one amount text a line, and writes to WORDS.TXT,
// for each, a line of its words as the tool makes them, or "failure N":
// the amount field's reading and the conversion of the tool, on its
// arithmetic, one case after another. tools/check-dos gives it the texts of
// the host's talquiro_digest --list and compares the lines with that list's
// words, and their digest with the checkpoint the x87 unit gave.
// Ends with status 0 when every line was written, 1 otherwise.

#include "amount/amount_field.h"
#include "arithmetic/extended.h"
#include "conversion/amount_words.h"
#include "conversion/group_words.h"
#include "platform/platform.h"
#include "tests/dos/test_output.h"

namespace {

uint8_t input[4096];
size_t input_length = 0;
size_t input_position = 0;
uint8_t output[4096];
size_t output_length = 0;
system_handle amounts = no_handle;
system_handle words_file = no_handle;
bool write_failed = false;

void flush_output() {
    size_t written = 0;
    if (write_block(words_file, output, output_length, written) != outcome::done || written != output_length)
        write_failed = true;
    output_length = 0;
}

void put(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (output_length == sizeof output) flush_output();
        output[output_length++] = static_cast<uint8_t>(bytes[i]);
    }
}

void put_number(unsigned value) {
    number_digits digits;
    const char* text = decimal_digits(value, digits);
    size_t length = 0;
    while (text[length] != '\0') ++length;
    put(text, length);
}

// The next line without its line end, false at the end of the file.
bool next_line(char (&line)[256], size_t& length) {
    length = 0;
    bool any = false;
    for (;;) {
        if (input_position == input_length) {
            size_t delivered = 0;
            if (read_block(amounts, input, sizeof input, delivered, clock_ms()) != outcome::done || delivered == 0) return any;
            input_length = delivered;
            input_position = 0;
        }
        const char byte = static_cast<char>(input[input_position++]);
        any = true;
        if (byte == '\n') return true;
        if (byte != '\r' && length < sizeof line) line[length++] = byte;
    }
}

}  // namespace

int main(int, char**) {
    prepare_process();
    set_arithmetic_settings();
    file_facts facts{};
    file_identity made{};
    if (open_existing("AMOUNTS.TXT", file_access::reading, amounts, facts) != outcome::done) return 1;
    if (create_empty("WORDS.TXT", made) != outcome::done ||
        open_existing("WORDS.TXT", file_access::writing, words_file, facts) != outcome::done)
        return 1;
    char line[256];
    size_t length = 0;
    while (next_line(line, length)) {
        const number_result number = scan_number(std::string_view(line, length));
        failure_code failure = number.failure;
        line_text words{};
        if (failure == no_failure) {
            failure = convert_amount(number.value, words);
            if (const failure_code fault = failure_of_fault(take_arithmetic_fault())) failure = fault;
        }
        if (failure != no_failure) {
            put("failure ", 8);
            put_number(failure);
        } else {
            put(words.bytes, words.length);
        }
        put("\n", 1);
    }
    flush_output();
    close_file(words_file);
    close_file(amounts);
    return write_failed ? 1 : 0;
}
