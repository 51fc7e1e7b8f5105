// A plain decimal reader that stands in until the full field rules are built.

#include <cstdlib>

#include "conversion/amount_words.h"
#include "conversion/file_channel.h"
#include "conversion/file_failures.h"
#include "failure/report.h"
#include "numbers/amount_field.h"
#include "platform/platform.h"

namespace {

constexpr int end_of_data = -1;

int next_byte(file_channel& channel) {
    if (channel.at_end) return end_of_data;
    if (channel.buffer_position == channel.buffer_fill) {
        size_t delivered = 0;
        const outcome answer = read_block(channel.handle, channel.buffer, channel_buffer_size, delivered);
        if (answer != outcome::done) report_failure(failure_for(file_step::read_amount, answer));
        if (delivered == 0) {
            channel.at_end = true;
            return end_of_data;
        }
        channel.buffer_fill = static_cast<uint16_t>(delivered);
        channel.buffer_position = 0;
    }
    const uint8_t byte = channel.buffer[channel.buffer_position++];
    if (byte == 0x1A) {
        channel.at_end = true;
        --channel.buffer_position;
        return end_of_data;
    }
    return byte;
}

}  // namespace

void read_amount_field() {
    file_channel& channel = reading_channel(1);
    int byte = next_byte(channel);
    while (byte == ' ') byte = next_byte(channel);
    if (byte == end_of_data) report_failure(62);
    char field[256];
    size_t length = 0;
    while (byte != end_of_data && byte != ' ' && byte != ',' && byte != '\r' && byte != '\n' && length < 255) {
        field[length++] = static_cast<char>(byte);
        byte = next_byte(channel);
    }
    field[length] = '\0';
    amount = std::strtod(field, nullptr);
}
