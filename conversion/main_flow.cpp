// The one pass: amount file, words, result file.

#include "amount/amount_field.h"
#include "arithmetic/extended.h"
#include "conversion/amount_words.h"
#include "conversion/group_words.h"
#include "conversion/main_flow.h"
#include "failure/report.h"
#include "files/file_channel.h"

namespace {

// What the steps hand on to one another.
// The channels are closed whenever a step fails, by the clean-up.
struct run_values {
    file_channel amount_channel;
    file_channel result_channel;
    file_read amount_file;
    double amount;
    line_text result_text;
};

failure_code open_amount_file(run_values& values) {
    return open_channel(values.amount_channel, "MONTO.TXT", channel_mode::reading, values.amount_file);
}

failure_code read_amount(run_values& values) {
    // A reader of this file's own: the address of a function of another
    // file would be taken through the global offset table, which the core,
    // freestanding, does not have.
    constexpr channel_reader read_field = [](byte_source& source, double& amount) {
        return read_amount_field(source, amount);
    };
    return read_unchanged(values.amount_channel, read_field, values.amount);
}

failure_code close_amount_file(run_values& values) { return close_channel(values.amount_channel); }

failure_code convert(run_values& values) { return convert_amount(values.amount, values.result_text); }

// The result file is touched only now that the words are complete.
failure_code open_result_file(run_values& values) {
    return open_channel(values.result_channel, "TEXTO", channel_mode::writing, values.amount_file);
}

failure_code write_result_line(run_values& values) {
    return write_line(values.result_channel, text_of(values.result_text));
}

// Here the line reaches the result file.
failure_code close_result_file(run_values& values) { return close_channel(values.result_channel); }

struct main_flow_step {
    failure_code (*run)(run_values& values);
    // The position just after the call of the step. Each step keeps its own
    // offset in every run and every build, so that two reports of the same
    // step show the same address.
    uint16_t offset;
};

constexpr main_flow_step main_flow[] = {
    {open_amount_file, 0x0019},
    {read_amount, 0x001E},
    {close_amount_file, 0x0026},
    {convert, 0x0030},
    {open_result_file, 0x003F},
    {write_result_line, 0x004D},
    {close_result_file, 0x0055},
};

// The end of the main flow, where a failure of the clean-up after a report
// is placed.
constexpr uint16_t end_offset = 0x005A;

// The failure of the step, or of the first arithmetic fault in it, which
// came before anything the step made of its value.
failure_code run_step(const main_flow_step& step, run_values& values) {
    const failure_code failure = step.run(values);
    const failure_code fault = failure_of_fault(take_arithmetic_fault());
    return fault != no_failure ? fault : failure;
}

}  // namespace

void run_conversion(const console_state& console) {
    run_values values{};
    failure_code last = no_failure;
    for (const main_flow_step& step : main_flow) {
        last = run_step(step, values);
        if (last == no_failure) continue;
        report_failure(last, step.offset);
        break;
    }
    // The clean-up after a report closes what is still open. A failure there
    // is reported in the same way, and the clean-up goes on with the other
    // channel; each channel is closed whatever fails.
    file_channel* const channels[] = {&values.amount_channel, &values.result_channel};
    for (file_channel* channel : channels) {
        const failure_code failure = close_channel(*channel);
        if (failure == no_failure) continue;
        report_failure(failure, end_offset);
        last = failure;
    }
    end_run(last, console);
}
