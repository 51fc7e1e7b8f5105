// Writing into a pipe: one whose reader never reads holds neither the
// result file's write nor the report's longer than their time, and one whose
// reader reads as it can takes every byte, however many more than it holds.

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <windows.h>

#include "platform/platform.h"
#include "tests/scratch_run.h"

namespace {

// An anonymous pipe with room for a few kilobytes, both of its ends held by
// the test.
struct test_pipe {
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    test_pipe() { CreatePipe(&reader, &writer, nullptr, 4096); }
    ~test_pipe() {
        if (writer != nullptr) CloseHandle(writer);
        if (reader != nullptr) CloseHandle(reader);
    }
    // Fills the pipe until it takes no byte more; how many it took.
    size_t fill() const {
        DWORD mode = PIPE_NOWAIT;
        SetNamedPipeHandleState(writer, &mode, nullptr, nullptr);
        size_t filled = 0;
        DWORD taken = 1;
        while (taken == 1 && filled < (1u << 20)) {
            const char byte = 'f';
            if (!WriteFile(writer, &byte, 1, &taken, nullptr)) break;
            filled += taken;
        }
        mode = PIPE_WAIT;
        SetNamedPipeHandleState(writer, &mode, nullptr, nullptr);
        return filled;
    }
    size_t waiting() const {
        DWORD bytes = 0;
        PeekNamedPipe(reader, nullptr, 0, nullptr, &bytes, nullptr);
        return bytes;
    }
    // Reads what is in the pipe, and goes on while the writer sends.
    void drain() const {
        char block[4096];
        DWORD count = 0;
        while (waiting() > 0 && ReadFile(reader, block, sizeof block, &count, nullptr)) {
        }
    }
};

// Frees a full pipe once a minute has passed without `answered`, so that a
// write that waited without end ends and the test tells it.
struct watchdog {
    const test_pipe& pipe;
    std::atomic<bool> answered{false};
    std::atomic<bool> freed{false};
    std::thread thread{[this] {
        for (int waited = 0; waited < 6000 && !answered; ++waited) Sleep(10);
        if (answered) return;
        freed = true;
        pipe.drain();
    }};
    explicit watchdog(const test_pipe& watched) : pipe(watched) {}
    void stop() {
        answered = true;
        thread.join();
    }
};

// The clock counts in steps of some 16 ms.
constexpr DWORD waited_in_full_ms = partner_wait_ms - 100;

// A pipe that was full when the write began and that nobody reads: the write
// answers that the device does not take it, once it has waited its time.
TEST(PipeWrite, FullPipeIsWaitedForItsTime) {
    test_pipe pipe;
    ASSERT_NE(pipe.writer, nullptr);
    const size_t filled = pipe.fill();
    ASSERT_GT(filled, 0u);
    watchdog guard(pipe);
    const std::string line = "words\r\n";
    size_t written = 99;
    const DWORD started = GetTickCount();
    const outcome answer = write_block(reinterpret_cast<system_handle>(pipe.writer),
                                       reinterpret_cast<const uint8_t*>(line.data()), line.size(), written);
    const DWORD took = GetTickCount() - started;
    guard.stop();
    ASSERT_FALSE(guard.freed);
    EXPECT_EQ(answer, outcome::device_not_ready);
    EXPECT_EQ(written, 0u);
    EXPECT_GE(took, waited_in_full_ms);
    EXPECT_EQ(pipe.waiting(), filled);
}

// A reader that takes the bytes as it can gets them all, in order, though
// they are three times what the pipe holds; the pipe waits for room again
// afterwards, as every other holder of its end expects.
TEST(PipeWrite, ReaderThatReadsGetsEveryByte) {
    test_pipe pipe;
    ASSERT_NE(pipe.writer, nullptr);
    std::string bytes;
    for (int i = 0; i < 3 * 4096 + 1; ++i) bytes += static_cast<char>('a' + i % 26);
    std::string received;
    std::thread reader([&] {
        char block[1000];
        DWORD count = 0;
        while (received.size() < bytes.size() && ReadFile(pipe.reader, block, sizeof block, &count, nullptr)) {
            received.append(block, count);
            Sleep(5);
        }
    });
    size_t written = 0;
    const outcome answer = write_block(reinterpret_cast<system_handle>(pipe.writer),
                                       reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), written);
    reader.join();
    EXPECT_EQ(answer, outcome::done);
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(received, bytes);
    DWORD state = 0;
    ASSERT_TRUE(GetNamedPipeHandleStateA(pipe.writer, &state, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(state & PIPE_NOWAIT, 0u);
}

// Standard output a full pipe that nobody reads: the run's report waits its
// time, is given up, and the run ends with its status.
TEST(PipeWrite, ReportToAFullPipeIsGivenUpAndTheRunEnds) {
    const scratch_directory scratch;
    test_pipe pipe;
    ASSERT_NE(pipe.writer, nullptr);
    const size_t filled = pipe.fill();
    ASSERT_GT(filled, 0u);
    SetHandleInformation(pipe.writer, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    const HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &security,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = pipe.writer;
    startup.hStdError = input;
    char command_line[] = "talquiro";
    PROCESS_INFORMATION process{};
    watchdog guard(pipe);
    const DWORD started = GetTickCount();
    // No amount file: a report.
    ASSERT_TRUE(CreateProcessA(TALQUIRO_BINARY, command_line, nullptr, nullptr, TRUE, 0, nullptr,
                               scratch.path.c_str(), &startup, &process));
    CloseHandle(input);
    const DWORD ended = WaitForSingleObject(process.hProcess, 90'000);
    const DWORD took = GetTickCount() - started;
    guard.stop();
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    if (ended != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 255);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ASSERT_EQ(ended, WAIT_OBJECT_0);
    ASSERT_FALSE(guard.freed);
    EXPECT_EQ(status, 53u);
    EXPECT_GE(took, waited_in_full_ms);
    EXPECT_EQ(pipe.waiting(), filled);
}

}  // namespace
