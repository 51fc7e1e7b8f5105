// The console: recognising it, writing to it, and the wait for a key.

#include <cstring>
#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/bounded_writing.h"

static_assert(sizeof(DWORD) <= sizeof(console_settings::record));

namespace {

HANDLE standard(standard_handle which) {
    return GetStdHandle(which == standard_handle::input ? STD_INPUT_HANDLE : STD_OUTPUT_HANDLE);
}

// The console's input mode while the key wait has changed it: a console
// event that ends the process during the wait puts it back first.
HANDLE waiting_input = INVALID_HANDLE_VALUE;
DWORD mode_to_restore = 0;

// A break ends the process as the system ends a console program on one;
// after any other event (the console closing, the user logging off) the
// system ends it itself.
BOOL WINAPI restore_on_console_event(DWORD event) {
    SetConsoleMode(waiting_input, mode_to_restore);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
    return FALSE;
}

// Keys that change others and send nothing themselves are no keystroke.
bool is_keystroke(const KEY_EVENT_RECORD& key) {
    if (!key.bKeyDown) return false;
    const WORD code = key.wVirtualKeyCode;
    return code != VK_SHIFT && code != VK_CONTROL && code != VK_MENU && code != VK_CAPITAL &&
           code != VK_NUMLOCK && code != VK_SCROLL;
}

// Keys already struck may still be on their way into the console's buffer,
// which some consoles fill only while a program waits on it: they are read
// and dropped until none has come for a moment, then the buffer is emptied.
void discard_waiting_keys(HANDLE input) {
    constexpr DWORD quiet_ms = 20;
    INPUT_RECORD event{};
    DWORD count = 0;
    while (WaitForSingleObject(input, quiet_ms) == WAIT_OBJECT_0 && ReadConsoleInputA(input, &event, 1, &count) &&
           count == 1) {
    }
    FlushConsoleInputBuffer(input);
}

}  // namespace

// The null device and serial lines are character devices too, but only the
// console has a console mode.
bool handle_is_console(standard_handle which) {
    const HANDLE handle = standard(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

namespace {

// Once a write of the report has waited its time for standard output, the
// rest of the report is given up too.
bool output_given_up = false;

}  // namespace

// The bytes go out as they are: no text mode of the C runtime comes
// between. Each write of the report waits for a pipe or a serial line at
// most as long as a write to a device waits for its partner, so that a
// reader that never reads cannot hold the run.
void write_console(const char* bytes, size_t count) {
    if (output_given_up) return;
    const auto output = reinterpret_cast<system_handle>(standard(standard_handle::output));
    const uint32_t wait_until = clock_ms() + partner_wait_ms;
    for (size_t i = 0; i < count; ++i) {
        size_t taken = 0;
        const outcome answer = write_until(output, reinterpret_cast<const uint8_t*>(bytes + i), 1, taken, wait_until);
        if (answer == outcome::device_not_ready) output_given_up = true;
        // A console that refuses output has no one to tell.
        if (answer != outcome::done || taken != 1) return;
    }
}

bool read_console_settings(console_settings& settings) {
    DWORD mode = 0;
    if (!GetConsoleMode(standard(standard_handle::input), &mode)) return false;
    std::memcpy(settings.record, &mode, sizeof mode);
    return true;
}

void wait_for_key(const console_settings& usual, unsigned pause_ms) {
    DWORD kept = 0;
    std::memcpy(&kept, usual.record, sizeof kept);
    const HANDLE input = standard(standard_handle::input);
    waiting_input = input;
    mode_to_restore = kept;
    SetConsoleCtrlHandler(restore_on_console_event, TRUE);

    // Each key reaches the program as it is struck, without echo; Ctrl-C is
    // a key like the others. The keys struck while the report appears are
    // discarded with the others after the pause.
    const DWORD waiting = kept & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    if (SetConsoleMode(input, waiting)) {
        pause_for(pause_ms);
        discard_waiting_keys(input);
        INPUT_RECORD event{};
        DWORD count = 0;
        while (ReadConsoleInputA(input, &event, 1, &count) && count == 1) {
            if (event.EventType == KEY_EVENT && is_keystroke(event.Event.KeyEvent)) break;
        }
    }
    SetConsoleMode(input, kept);
    SetConsoleCtrlHandler(restore_on_console_event, FALSE);
}
