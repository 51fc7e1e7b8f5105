// The library's main flow: the amount file's bytes, their amount, its words,
// the line; no file, no console, nothing kept between calls.

#include "library/talquiro.h"

#include "amount/amount_field.h"
#include "arithmetic/extended.h"
#include "arithmetic/processor_state.h"
#include "conversion/amount_words.h"
#include "failure/message_table.h"
#include "files/memory_blocks.h"

static_assert(TALQUIRO_LONGEST_LINE == longest_line + sizeof line_end - 1, "the longest line is the longest words and CR LF");

namespace {

// What the steps hand on to one another: all of a call's state.
struct call_values {
    const uint8_t* amount_file;
    size_t size;
    double amount;
    line_text words;
};

failure_code read_amount(call_values& values) {
    memory_bytes bytes{values.amount_file, values.size};
    uint8_t buffer[block_size];
    byte_source source = source_in_memory(bytes, buffer);
    return read_amount_field(source, values.amount);
}

failure_code convert(call_values& values) { return convert_amount(values.amount, values.words); }

// The steps in the order of the tool's main flow, without its files.
constexpr failure_code (*const call_steps[])(call_values& values) = {read_amount, convert};

// The failure of the steps, or of the first arithmetic fault in one of them,
// which came before anything the step made of its value. Each step's fault
// is taken after it, so a call leaves none on its thread for the next.
failure_code run_steps(call_values& values) {
    for (const auto step : call_steps) {
        const failure_code failure = step(values);
        const failure_code fault = failure_of_fault(take_arithmetic_fault());
        if (fault != no_failure) return fault;
        if (failure != no_failure) return failure;
    }
    return no_failure;
}

}  // namespace

int talquiro_words(const void* amount_file, size_t size, char* line, size_t capacity, size_t* length) {
    if (capacity < TALQUIRO_LONGEST_LINE) return TALQUIRO_LINE_TOO_SHORT;
    if (line == nullptr || length == nullptr || (amount_file == nullptr && size != 0)) return TALQUIRO_NULL_ARGUMENT;
    call_values values{static_cast<const uint8_t*>(amount_file), size, 0, {}};
    const processor_state caller = saved_processor_state();
    set_arithmetic_settings();
    const failure_code failure = run_steps(values);
    restore_processor_state(caller);
    // Every failure of the steps is an ordinary one, its number below 256.
    if (failure != no_failure) return failure;
    size_t at = 0;
    for (const char byte : text_of(values.words)) line[at++] = byte;
    for (const char byte : std::string_view(line_end)) line[at++] = byte;
    *length = at;
    return 0;
}

const char* talquiro_message(int failure) {
    // 255 keys the text of a failure that has none, which is no failure.
    if (failure <= 0 || failure >= unprintable) return nullptr;
    return find_message(ordinary_class, static_cast<uint8_t>(failure));
}

const char* talquiro_version() { return TALQUIRO_LIBRARY_VERSION; }
