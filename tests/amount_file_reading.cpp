#include "tests/amount_file_reading.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "conversion/amount_words.h"
#include "conversion/file_channel.h"
#include "numbers/amount_field.h"
#include "tests/failure_capture.h"

namespace {

void write_amount_file(std::string_view bytes) {
    const int handle = open("MONTO.TXT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (handle < 0) throw std::runtime_error("cannot create MONTO.TXT");
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t taken = write(handle, bytes.data() + written, bytes.size() - written);
        if (taken <= 0) {
            close(handle);
            throw std::runtime_error("cannot write MONTO.TXT");
        }
        written += static_cast<size_t>(taken);
    }
    close(handle);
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
