// The key prompt on the console, seen from a process that shares the
// console with talquiro.exe: the console's input mode during the wait and
// after it, and keys put into the console's input. This program must itself
// run on a console (on_a_console.sh gives it one). Wine sends no break to a
// console on a pseudo-terminal but one typed there (key_prompt_on_console.sh
// types one).

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

#include "tests/scratch_run.h"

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

}  // namespace
