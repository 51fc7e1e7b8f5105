// The key prompt on the console, seen from a process that shares the
// console with talquiro.exe: the console's input mode during the wait and
// after it, and keys put into the console's input; and the Ctrl-C that the
// console sends to every process on it, before the wait. This program must
// itself run on a console (on_a_console.sh gives it one). Wine sends no
// Ctrl-Break to a console on a pseudo-terminal, neither typed there nor
// generated.

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

#include "tests/scratch_run.h"
#include "tests/windows/windows_runs.h"

namespace {

constexpr DWORD patience_ms = 20'000;

HANDLE console_input() { return GetStdHandle(STD_INPUT_HANDLE); }

DWORD input_mode() {
    DWORD mode = 0;
    GetConsoleMode(console_input(), &mode);
    return mode;
}

// A failing run of talquiro (the directory has no amount file) on this
// process's console.
PROCESS_INFORMATION start_on_console(const scratch_directory& scratch) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    char command_line[] = "talquiro";
    const BOOL started = CreateProcessA(TALQUIRO_BINARY, command_line, nullptr, nullptr, FALSE, 0, nullptr,
                                        scratch.path.c_str(), &startup, &process);
    EXPECT_TRUE(started);
    return process;
}

// Waits until the run has changed the console's mode for its wait: the key
// is then read as it is struck.
bool waiting_for_key(const PROCESS_INFORMATION& process) {
    for (DWORD waited = 0; waited < patience_ms; waited += 10) {
        if ((input_mode() & ENABLE_LINE_INPUT) == 0) return true;
        if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) return false;
    }
    return false;
}

void strike(WORD virtual_key, char character, DWORD control_keys = 0) {
    INPUT_RECORD events[2]{};
    for (int i = 0; i < 2; ++i) {
        events[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& key = events[i].Event.KeyEvent;
        key.bKeyDown = i == 0;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = virtual_key;
        key.uChar.AsciiChar = character;
        key.dwControlKeyState = control_keys;
    }
    DWORD written = 0;
    ASSERT_TRUE(WriteConsoleInputA(console_input(), events, 2, &written));
    ASSERT_EQ(written, 2u);
}

bool still_running(const PROCESS_INFORMATION& process, DWORD milliseconds) {
    return WaitForSingleObject(process.hProcess, milliseconds) == WAIT_TIMEOUT;
}

// The status once the run has ended, or -1 when it did not end in time.
long long status_at_end(const PROCESS_INFORMATION& process) {
    long long status = -1;
    if (WaitForSingleObject(process.hProcess, patience_ms) == WAIT_OBJECT_0) {
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) status = code;
    } else {
        TerminateProcess(process.hProcess, 255);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

class key_prompt : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GetConsoleMode(console_input(), &mode_before)) << "this program must run on a console";
        ASSERT_NE(mode_before & ENABLE_LINE_INPUT, 0u);
        FlushConsoleInputBuffer(console_input());
    }
    void TearDown() override { SetConsoleMode(console_input(), mode_before); }

    DWORD mode_before = 0;
    scratch_directory scratch;
};

TEST_F(key_prompt, WaitsWithoutLineInputEchoOrBreakKeysAndPutsTheModeBack) {
    const PROCESS_INFORMATION run = start_on_console(scratch);
    ASSERT_TRUE(waiting_for_key(run));
    const DWORD waiting = input_mode();
    EXPECT_EQ(waiting & (ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT), 0u);
    EXPECT_TRUE(still_running(run, 500));
    strike('Y', 'y');
    EXPECT_EQ(status_at_end(run), 53);
    EXPECT_EQ(input_mode(), mode_before);
}

TEST_F(key_prompt, KeysStruckBeforeTheWaitAreDiscarded) {
    strike('A', 'a');
    strike('B', 'b');
    const PROCESS_INFORMATION run = start_on_console(scratch);
    ASSERT_TRUE(waiting_for_key(run));
    EXPECT_TRUE(still_running(run, 1000));
    strike(VK_RETURN, '\r');
    EXPECT_EQ(status_at_end(run), 53);
}

TEST_F(key_prompt, ShiftAloneIsNoKeystrokeButCtrlCIs) {
    const PROCESS_INFORMATION run = start_on_console(scratch);
    ASSERT_TRUE(waiting_for_key(run));
    Sleep(500);
    strike(VK_SHIFT, 0, SHIFT_PRESSED);
    EXPECT_TRUE(still_running(run, 1000));
    // With the break keys off, Ctrl-C arrives as the key it is.
    strike('C', 3, LEFT_CTRL_PRESSED);
    EXPECT_EQ(status_at_end(run), 53);
    EXPECT_EQ(input_mode(), mode_before);
}

// A process started on this console with its standard output into a pipe,
// so that it shows nothing there and, failing, waits for no key.
struct piped_run {
    PROCESS_INFORMATION process{};
    HANDLE output = nullptr;
};

piped_run start_piped(const char* program, const std::string& command, const std::string& directory) {
    piped_run run;
    HANDLE writer = nullptr;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    EXPECT_TRUE(CreatePipe(&run.output, &writer, &inherited, 1 << 16));
    SetHandleInformation(run.output, HANDLE_FLAG_INHERIT, 0);
    const HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = writer;
    startup.hStdError = writer;
    std::string line = command;
    EXPECT_TRUE(CreateProcessA(program, line.data(), nullptr, nullptr, TRUE, 0, nullptr, directory.c_str(), &startup,
                               &run.process));
    CloseHandle(writer);
    CloseHandle(input);
    return run;
}

// Reads the run's output until it holds the word, or the run ends.
bool said(const piped_run& run, const std::string& word, std::string& output) {
    char block[256];
    DWORD count = 0;
    while (output.find(word) == std::string::npos) {
        if (!ReadFile(run.output, block, sizeof block, &count, nullptr) || count == 0) return false;
        output.append(block, count);
    }
    return true;
}

// What the run writes from here to its end.
std::string rest_of_output(const piped_run& run) {
    std::string output;
    char block[256];
    DWORD count = 0;
    while (ReadFile(run.output, block, sizeof block, &count, nullptr) && count > 0) output.append(block, count);
    CloseHandle(run.output);
    return output;
}

// This process lets the console's Ctrl-C pass; the processes it starts have
// handlers of their own, or the system's.
BOOL WINAPI let_pass(DWORD event) { return event == CTRL_C_EVENT; }

class console_break : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetConsoleCtrlHandler(let_pass, TRUE)); }
    void TearDown() override { SetConsoleCtrlHandler(let_pass, FALSE); }

    scratch_directory scratch;
};

constexpr long long break_status = STATUS_CONTROL_C_EXIT;

// A break once the process is readied ends it with the status of a break,
// which the system would otherwise leave 0.
TEST_F(console_break, EndsTheProcessWithTheStatusOfABreak) {
    piped_run run = start_piped(TALQUIRO_BREAK_CHILD, "talquiro_break_child", scratch.path);
    std::string output;
    ASSERT_TRUE(said(run, "ready", output));
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    EXPECT_EQ(status_at_end(run.process), break_status);
    EXPECT_EQ(rest_of_output(run), "");
}

// A break while the C++ run time starts, before the program's main: the
// handler is there from the entry point on. The process says that it has
// come so far before the break is sent.
TEST_F(console_break, WhileTheRunTimeStartsEndsTheProcessWithTheStatusOfABreak) {
    piped_run run = start_piped(TALQUIRO_BREAK_CHILD, "talquiro_break_child early", scratch.path);
    std::string output;
    ASSERT_TRUE(said(run, "early", output));
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    EXPECT_EQ(status_at_end(run.process), break_status);
    EXPECT_EQ(rest_of_output(run), "");
}

// A break that comes after the result file's cut waits for its close: the
// file has its whole line, never less, and the run still ends as a break.
TEST_F(console_break, DuringTheReplacingWaitsForTheWholeLine) {
    scratch.write("TEXTO", "old words\r\n");
    const std::string texto = scratch.path + "\\TEXTO";
    piped_run run = start_piped(TALQUIRO_BREAK_CHILD, "talquiro_break_child " + texto, scratch.path);
    std::string output;
    ASSERT_TRUE(said(run, "cut", output));
    ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
    EXPECT_EQ(status_at_end(run.process), break_status);
    EXPECT_EQ(scratch.read("TEXTO"), "  $  CINCO \r\n");
    CloseHandle(run.output);
}

// talquiro itself, waiting its turn at a result file that another program
// holds: a Ctrl-C ends it as a break, with no report and the file as it
// was. The break is sent a moment after the start, within the second of
// retries; a run that was not in them yet or any longer is started again.
TEST_F(console_break, DuringTheRetriesEndsTheRunAndKeepsTheResultFile) {
    scratch.write("MONTO.TXT", "5");
    scratch.write("TEXTO", "old words\r\n");
    long long status = -1;
    std::string output;
    {
        const held_file held(scratch.file("TEXTO"), GENERIC_READ | GENERIC_WRITE, 0);
        for (int attempt = 0; attempt < 3; ++attempt) {
            piped_run run = start_piped(TALQUIRO_BINARY, "talquiro", scratch.path);
            Sleep(400);
            ASSERT_TRUE(GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0));
            status = status_at_end(run.process);
            output = rest_of_output(run);
            if (status != 70) break;
        }
    }
    EXPECT_EQ(status, break_status);
    EXPECT_EQ(output, "");
    EXPECT_EQ(scratch.read("TEXTO"), "old words\r\n");
}

}  // namespace
