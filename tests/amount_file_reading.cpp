/*
 * Turns bytes into a reading's outcome by way of a real file: the bytes are written and closed
 * first, then read back through a channel; only a failed write throws.
 */
#include "tests/amount_file_reading.h"

#include <fstream>
#include <stdexcept>

#include "amount/amount_field.h"
#include "arithmetic/extended.h"
#include "files/file_channel.h"

namespace {

// Binary, so that no system turns a line end into another.
void write_amount_file(std::string_view bytes) {
    std::ofstream out("MONTO.TXT", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check below also catches a write that fails
    // this late.
    out.close();
    if (!out) throw std::runtime_error("cannot write MONTO.TXT");
}

failure_code read_field(double& amount) {
    file_channel channel{};
    file_read read{};
    if (const failure_code failure = open_channel(channel, "MONTO.TXT", channel_mode::reading, read)) return failure;
    byte_source source = reading_source(channel);
    const failure_code failure = read_amount_field(source, amount);
    // Closed even after a failed reading, whose code then outranks that of the close.
    const failure_code closed = close_channel(channel);
    return failure != no_failure ? failure : closed;
}

}  // namespace

reading_result read_amount_file(std::string_view bytes) {
    write_amount_file(bytes);
    double amount = amount_before_reading;
    const failure_code failure = read_field(amount);
    const failure_code fault = failure_of_fault(take_arithmetic_fault());
    // An arithmetic fault takes precedence over the code from read_field.
    return {fault != no_failure ? fault : failure, amount};
}
