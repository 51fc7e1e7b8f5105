// The console: recognising it, writing to it, and the wait for a key.

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/interrupted.h"

static_assert(sizeof(termios) <= sizeof(console_settings::record) &&
              alignof(termios) <= alignof(console_settings));

namespace {

bool set_settings(const termios& settings, int when) {
    return retry_interrupted([&] { return tcsetattr(STDIN_FILENO, when, &settings); }) == 0;
}

}  // namespace

bool handle_is_console(standard_handle which) {
    const int handle = which == standard_handle::input ? STDIN_FILENO : STDOUT_FILENO;
    struct stat info {};
    return fstat(handle, &info) == 0 && S_ISCHR(info.st_mode) && isatty(handle) == 1;
}

void write_console(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const ssize_t taken = retry_interrupted([&] { return write(STDOUT_FILENO, bytes + i, 1); });
        // A console that refuses output has no one to tell.
        if (taken <= 0) return;
    }
}

bool read_console_settings(console_settings& settings) {
    termios current{};
    if (tcgetattr(STDIN_FILENO, &current) != 0) return false;
    std::memcpy(settings.record, &current, sizeof current);
    return true;
}

void wait_for_key(const console_settings& usual) {
    termios kept{};
    std::memcpy(&kept, usual.record, sizeof kept);

    // Keys struck while the report appears are discarded with the others.
    pause_for(100);

    // Each key reaches the program as it is struck, without echo; the
    // interrupt and flow-control keys are keys like the others, so that no
    // key ends the process with the settings left changed.
    termios waiting = kept;
    waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    waiting.c_iflag &= ~static_cast<tcflag_t>(IXON);
    waiting.c_cc[VMIN] = 1;
    waiting.c_cc[VTIME] = 0;
    // TCSAFLUSH discards the keystrokes already waiting.
    if (set_settings(waiting, TCSAFLUSH)) {
        // A key that sends several bytes sends them together.
        char key[32];
        retry_interrupted([&] { return read(STDIN_FILENO, key, sizeof key); });
    }
    set_settings(kept, TCSANOW);
}
