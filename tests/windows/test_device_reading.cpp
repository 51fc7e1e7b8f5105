// Reading a pipe as the amount file: each read waits only until the time
// it is given, and the field's reading as a whole ends at its time, however
// the pipe's writer trickles.

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <windows.h>

#include "files/field_gathering.h"
#include "platform/platform.h"

namespace {

// An anonymous pipe, both of its ends held by the test.
struct test_pipe {
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    test_pipe() { CreatePipe(&reader, &writer, nullptr, 0); }
    ~test_pipe() {
        if (writer != nullptr) CloseHandle(writer);
        if (reader != nullptr) CloseHandle(reader);
    }
    system_handle source() const { return reinterpret_cast<system_handle>(reader); }
    bool send(const std::string& bytes) const {
        DWORD written = 0;
        return WriteFile(writer, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size();
    }
};

// A writer that keeps the pipe open and sends nothing: the read answers
// that the device does not, once its time is up. A read that waited without
// end would be freed after 10 s by a byte, and then deliver it.
TEST(PipeRead, SilentWriterIsWaitedForUntilTheTime) {
    test_pipe pipe;
    ASSERT_NE(pipe.reader, nullptr);
    std::atomic<bool> answered{false};
    std::thread watchdog([&] {
        for (int waited = 0; waited < 1000 && !answered; ++waited) Sleep(10);
        if (!answered) pipe.send("x");
    });
    uint8_t buffer[512];
    size_t delivered = 0;
    const DWORD started = GetTickCount();
    const outcome answer = read_block(pipe.source(), buffer, sizeof buffer, delivered, clock_ms() + 300);
    const DWORD took = GetTickCount() - started;
    answered = true;
    watchdog.join();
    EXPECT_EQ(answer, outcome::device_not_ready);
    EXPECT_EQ(delivered, 0u);
    // The clock counts in steps of some 16 ms.
    EXPECT_GE(took, 250u);
}

// What is in the pipe is delivered, however late.
TEST(PipeRead, BytesThereAreDeliveredAfterTheTime) {
    test_pipe pipe;
    ASSERT_TRUE(pipe.send("12 "));
    uint8_t buffer[512];
    size_t delivered = 0;
    EXPECT_EQ(read_block(pipe.source(), buffer, sizeof buffer, delivered, clock_ms() - 1000), outcome::done);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), delivered), "12 ");
}

struct trickled {
    failure_code failure;
    std::string field_text;
    size_t bytes_read;
};

// Gathers the field from the pipe while another thread sends `first`, then
// a blank every 20 ms; the reading began when the clock read `started`.
// The sender never looks at the pipe's reading end, which a read that
// waits on it would keep from it.
trickled gather_trickle(const std::string& first, uint32_t started) {
    test_pipe pipe;
    std::atomic<bool> stopped{false};
    std::thread sender([&] {
        bool sending = pipe.send(first);
        for (int sent = 0; sending && !stopped && sent < 1000; ++sent) {
            Sleep(20);
            sending = pipe.send(" ");
        }
        // A reading that went on past all of it meets the end of the data.
        CloseHandle(pipe.writer);
        pipe.writer = nullptr;
    });
    uint8_t buffer[block_size];
    byte_source source = source_at_start(pipe.source(), buffer, true, started);
    field_text field;
    const failure_code failure = gather_field(source, field);
    stopped = true;
    sender.join();
    return {failure, std::string(scanned_part(field)), source.bytes_read};
}

// Blanks that come long before a wait would end: before the field the
// reading fails at its time as a device that does not answer; after it, the
// data ends a moment after the field. Either reading takes blanks that came
// after a wait.
TEST(PipeRead, TrickleEndsAtTheReadingsTime) {
    static_assert(20 < after_field_ms);
    const trickled before = gather_trickle(" ", clock_ms() - longest_device_reading_ms + 300);
    EXPECT_EQ(before.failure, 24);
    EXPECT_GE(before.bytes_read, 5u);
    const trickled after = gather_trickle("5 ", clock_ms());
    EXPECT_EQ(after.failure, 0);
    EXPECT_EQ(after.field_text, "5");
    EXPECT_GE(after.bytes_read, 3u);
    EXPECT_LT(after.bytes_read, 1000u);
}

}  // namespace
