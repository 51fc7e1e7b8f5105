// The console: recognising it, writing to it, and the wait for a key.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/interrupted.h"

static_assert(sizeof(termios) <= sizeof(console_settings::record) &&
              alignof(termios) <= alignof(console_settings));

namespace {

// The signals that end a process by default and that someone at the
// terminal or a session manager sends to a waiting program.
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
constexpr size_t ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];

// What the key wait puts back, kept where the signal handler can reach it:
// the console's settings, and what each ending signal did before the wait.
termios settings_to_restore{};
struct sigaction treatment_before[ending_signal_count]{};
bool caught[ending_signal_count]{};

bool set_settings(const termios& settings) {
    return retry_interrupted([&] { return tcsetattr(STDIN_FILENO, TCSANOW, &settings); }) == 0;
}

// Runs when an ending signal arrives during the key wait: the console gets
// its settings back, and the signal then ends the process as it would have
// without the wait. Only async-signal-safe calls.
extern "C" void restore_and_end(int signal_number) {
    set_settings(settings_to_restore);
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(signal_number, &usual, nullptr);
    // The signal is blocked while its handler runs: raised again it waits
    // until it is unblocked, and then ends the process.
    raise(signal_number);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// A signal that was ignored before the wait stays ignored: it would not
// have ended the process.
void catch_ending_signals() {
    struct sigaction catching {};
    catching.sa_handler = restore_and_end;
    sigemptyset(&catching.sa_mask);
    for (const int signal_number : ending_signals) sigaddset(&catching.sa_mask, signal_number);
    for (size_t i = 0; i < ending_signal_count; ++i) {
        caught[i] = false;
        if (sigaction(ending_signals[i], nullptr, &treatment_before[i]) != 0) continue;
        if (treatment_before[i].sa_handler == SIG_IGN) continue;
        caught[i] = sigaction(ending_signals[i], &catching, nullptr) == 0;
    }
}

void release_ending_signals() {
    for (size_t i = 0; i < ending_signal_count; ++i)
        if (caught[i]) sigaction(ending_signals[i], &treatment_before[i], nullptr);
}

// Waits until the handle is ready for `events`; false when it never will
// be, as on a terminal that has hung up. This is also how a handle whose
// file description someone else made non-blocking is waited for: its
// flags belong to every program that shares it and stay as they are.
bool wait_until_ready(int handle, short events) {
    pollfd watched{handle, events, 0};
    const int ready = retry_interrupted([&] { return poll(&watched, 1, -1); });
    return ready == 1 && (watched.revents & events) != 0;
}

bool would_block(ssize_t answer) { return answer < 0 && (errno == EAGAIN || errno == EWOULDBLOCK); }

// The bytes that one key sends arrive together and are read as one keystroke.
void read_one_key() {
    for (;;) {
        if (!wait_until_ready(STDIN_FILENO, POLLIN)) return;
        char key[32];
        const ssize_t got = retry_interrupted([&] { return read(STDIN_FILENO, key, sizeof key); });
        if (!would_block(got)) return;
    }
}

// A terminal belongs to the processes of its foreground: a background job
// that read from it or changed its settings would be stopped. A terminal
// that is not the controlling terminal of the process belongs to another
// session, whose programs read from it meanwhile.
bool in_foreground_of(int handle) {
    const pid_t foreground = retry_interrupted([&] { return tcgetpgrp(handle); });
    return foreground != -1 && foreground == getpgrp();
}

}  // namespace

bool handle_is_console(standard_handle which) {
    const int handle = which == standard_handle::input ? STDIN_FILENO : STDOUT_FILENO;
    struct stat info {};
    if (retry_interrupted([&] { return fstat(handle, &info); }) != 0 || !S_ISCHR(info.st_mode)) return false;
    // Only a terminal has terminal settings.
    termios settings{};
    if (retry_interrupted([&] { return tcgetattr(handle, &settings); }) != 0) return false;
    return in_foreground_of(handle);
}

void write_console(const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        for (;;) {
            const ssize_t taken = retry_interrupted([&] { return write(STDOUT_FILENO, bytes + i, 1); });
            if (taken == 1) break;
            if (would_block(taken) && wait_until_ready(STDOUT_FILENO, POLLOUT)) continue;
            // A console that refuses output, or a pipe that nobody reads any
            // more, has no one to tell.
            return;
        }
    }
}

bool read_console_settings(console_settings& settings) {
    termios current{};
    if (retry_interrupted([&] { return tcgetattr(STDIN_FILENO, &current); }) != 0) return false;
    std::memcpy(settings.record, &current, sizeof current);
    return true;
}

void wait_for_key(const console_settings& usual, unsigned pause_ms) {
    std::memcpy(&settings_to_restore, usual.record, sizeof settings_to_restore);
    catch_ending_signals();

    // Each key reaches the program as it is struck, without echo; the
    // interrupt and flow-control keys are keys like the others. Echo goes
    // off before the pause, so that keys struck during it leave no trace.
    termios waiting = settings_to_restore;
    waiting.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    waiting.c_iflag &= ~static_cast<tcflag_t>(IXON);
    waiting.c_cc[VMIN] = 1;
    waiting.c_cc[VTIME] = 0;
    if (set_settings(waiting)) {
        // Keys struck while the report appears are discarded with the others.
        pause_for(pause_ms);
        retry_interrupted([] { return tcflush(STDIN_FILENO, TCIFLUSH); });
        read_one_key();
    }

    // The settings first: a signal that arrives in between still finds them
    // put back.
    set_settings(settings_to_restore);
    release_ending_signals();
}
