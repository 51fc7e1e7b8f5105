#include "tests/amount_file_reading.h"

#include <fstream>
#include <stdexcept>

#include "conversion/amount_words.h"
#include "conversion/file_channel.h"
#include "numbers/amount_field.h"
#include "tests/failure_capture.h"

namespace {

// Binary, so that no system turns a line end into another.
void write_amount_file(std::string_view bytes) {
    std::ofstream out("MONTO.TXT", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write MONTO.TXT");
}

}  // namespace

reading_result read_amount_file(std::string_view bytes) {
    write_amount_file(bytes);
    amount = amount_before_reading;
    const failure_code failure = failure_of([] {
        open_channel(1, "MONTO.TXT", channel_mode::reading);
        read_amount_field();
        close_channel(1);
    });
    return {failure, amount};
}
