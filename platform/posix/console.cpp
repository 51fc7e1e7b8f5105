// The console: recognising it, writing to it, and the wait for a key.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/interrupted.h"

static_assert(sizeof(termios) <= sizeof(console_settings::record) &&
              alignof(termios) <= alignof(console_settings));

namespace {

// The signals that a program can catch and that end it by default, besides
// the real-time ones: whoever sends one during the key wait, someone at the
// terminal, a session manager, a timer or the program's own fault, the
// terminal gets its settings back before the process ends. SIGPIPE and
// SIGXFSZ are ignored for the whole run and so stay ignored; SIGKILL cannot
// be caught, and leaves the terminal as the wait set it.
constexpr int ending_signals[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSYS,
};

// The signals that stop a process by default and that a program can catch;
// SIGSTOP cannot be caught, so after it only the continuing is seen.
constexpr int stopping_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

bool listed(const int* first, const int* last, int signal_number) {
    for (; first != last; ++first)
        if (*first == signal_number) return true;
    return false;
}

bool ends_by_default(int signal_number) {
    return listed(std::begin(ending_signals), std::end(ending_signals), signal_number) ||
           (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX);
}

bool stops_by_default(int signal_number) {
    return listed(std::begin(stopping_signals), std::end(stopping_signals), signal_number);
}

// What the key wait puts back and sets again, kept where the signal
// handlers can reach it: the console's settings, those of the wait, what
// each signal caught did before the wait, and whether the run has been
// continued after a stop in the background of its terminal.
termios settings_to_restore{};
termios settings_of_the_wait{};
struct sigaction treatment_before[NSIG]{};
bool caught[NSIG]{};
sigset_t signals_handled;
struct sigaction catching_stops {};
volatile sig_atomic_t continued_in_background = 0;

bool set_settings(const termios& settings) {
    return retry_interrupted([&] { return tcsetattr(STDIN_FILENO, TCSANOW, &settings); }) == 0;
}

// A terminal belongs to the processes of its foreground: a background job
// that read from it or changed its settings would be stopped. A terminal
// that is not the controlling terminal of the process belongs to another
// session, whose programs read from it meanwhile.
bool in_foreground_of(int handle) {
    const pid_t foreground = retry_interrupted([&] { return tcgetpgrp(handle); });
    return foreground != -1 && foreground == getpgrp();
}

// The settings are the terminal's business only while the run is its
// foreground; in the background the terminal belongs to others.
void restore_if_foreground() {
    if (in_foreground_of(STDIN_FILENO)) set_settings(settings_to_restore);
}

void treat_as_usual(int signal_number) {
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    sigaction(signal_number, &usual, nullptr);
}

// Lets the signal, raised again with its usual treatment while it is
// blocked, take effect now.
void unblock(int signal_number) {
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

// The handlers below run only during the key wait, with every signal they
// handle blocked, and make only async-signal-safe calls.

// A signal that ends the process: the console gets its settings back, and
// the signal then ends the process as it would have without the wait.
extern "C" void restore_and_end(int signal_number) {
    restore_if_foreground();
    treat_as_usual(signal_number);
    raise(signal_number);
    unblock(signal_number);
}

// A signal that stops the process: the console gets its settings back while
// the run is stopped, and the wait takes it up again once continued.
extern "C" void restore_and_stop(int signal_number) {
    const int number = errno;
    restore_if_foreground();
    treat_as_usual(signal_number);
    raise(signal_number);
    unblock(signal_number);
    // Continued: the next stop is caught again.
    sigaction(signal_number, &catching_stops, nullptr);
    errno = number;
}

// The run goes on after a stop, SIGSTOP's too: in the foreground the wait's
// settings hold again, whatever the shell put in their place meanwhile; a
// run continued in the background ends its wait.
extern "C" void take_up_the_wait(int) {
    const int number = errno;
    if (in_foreground_of(STDIN_FILENO)) set_settings(settings_of_the_wait);
    else continued_in_background = 1;
    errno = number;
}

void (*handler_of(int signal_number))(int) {
    if (signal_number == SIGCONT) return take_up_the_wait;
    return stops_by_default(signal_number) ? restore_and_stop : restore_and_end;
}

bool to_catch(int signal_number) {
    return signal_number == SIGCONT || ends_by_default(signal_number) || stops_by_default(signal_number);
}

// A signal that was ignored before the wait stays ignored: it would neither
// have ended nor stopped the process. SIGCONT is caught whatever its
// treatment, which does not change that it continues the process.
void catch_signals() {
    sigemptyset(&signals_handled);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (to_catch(signal_number)) sigaddset(&signals_handled, signal_number);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        caught[signal_number] = false;
        if (!to_catch(signal_number)) continue;
        if (sigaction(signal_number, nullptr, &treatment_before[signal_number]) != 0) continue;
        if (signal_number != SIGCONT && treatment_before[signal_number].sa_handler == SIG_IGN) continue;
        struct sigaction catching {};
        catching.sa_handler = handler_of(signal_number);
        catching.sa_mask = signals_handled;
        if (stops_by_default(signal_number)) catching_stops = catching;
        caught[signal_number] = sigaction(signal_number, &catching, nullptr) == 0;
    }
}

// The signals handled are held off while their treatments are put back, so
// that no handler runs on a treatment half restored.
void release_signals() {
    sigprocmask(SIG_BLOCK, &signals_handled, nullptr);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        if (caught[signal_number]) sigaction(signal_number, &treatment_before[signal_number], nullptr);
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

// The signal mask before the wait, and the one while it polls for the key:
// SIGCONT is blocked during the wait except in that poll, so that its
// handler runs only there and a run continued in the background never goes
// on to wait.
sigset_t mask_before_wait;
sigset_t mask_while_polling;

// The bytes that one key sends arrive together and are read as one keystroke.
void read_one_key() {
    for (;;) {
        if (continued_in_background) return;
        pollfd watched{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&watched, 1, nullptr, &mask_while_polling);
        if (ready < 0 && errno == EINTR) continue;
        if (ready != 1 || (watched.revents & POLLIN) == 0) return;
        char key[32];
        const ssize_t got = retry_interrupted([&] { return read(STDIN_FILENO, key, sizeof key); });
        if (!would_block(got)) return;
    }
}

void write_bytes(const char* bytes, size_t count) {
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
    // A run outside the foreground of its terminal, which `stty tostop`
    // stops at its first byte there, would stay stopped with nobody to
    // continue it: with SIGTTOU blocked the terminal lets the bytes through.
    sigset_t terminal_output;
    sigemptyset(&terminal_output);
    sigaddset(&terminal_output, SIGTTOU);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &terminal_output, &before);
    write_bytes(bytes, count);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool read_console_settings(console_settings& settings) {
    termios current{};
    if (retry_interrupted([&] { return tcgetattr(STDIN_FILENO, &current); }) != 0) return false;
    std::memcpy(settings.record, &current, sizeof current);
    return true;
}

void wait_for_key(const console_settings& usual, unsigned pause_ms) {
    std::memcpy(&settings_to_restore, usual.record, sizeof settings_to_restore);
    // Each key reaches the program as it is struck, without echo; the
    // interrupt and flow-control keys are keys like the others.
    settings_of_the_wait = settings_to_restore;
    settings_of_the_wait.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    settings_of_the_wait.c_iflag &= ~static_cast<tcflag_t>(IXON);
    settings_of_the_wait.c_cc[VMIN] = 1;
    settings_of_the_wait.c_cc[VTIME] = 0;
    continued_in_background = 0;

    sigset_t continuing;
    sigemptyset(&continuing);
    sigaddset(&continuing, SIGCONT);
    sigprocmask(SIG_BLOCK, &continuing, &mask_before_wait);
    mask_while_polling = mask_before_wait;
    sigdelset(&mask_while_polling, SIGCONT);
    catch_signals();

    // Echo goes off before the pause, so that keys struck during it leave no
    // trace. A run that is no longer the terminal's foreground after the
    // pause, stopped and continued in the background meanwhile, neither
    // discards keys nor waits for one.
    if (set_settings(settings_of_the_wait)) {
        // Keys struck while the report appears are discarded with the others.
        pause_for(pause_ms);
        if (in_foreground_of(STDIN_FILENO)) {
            retry_interrupted([] { return tcflush(STDIN_FILENO, TCIFLUSH); });
            read_one_key();
        }
    }

    // The settings first: a signal that arrives in between still finds them
    // put back. A signal held off meanwhile takes effect with the treatment
    // it had before the wait.
    restore_if_foreground();
    release_signals();
    sigprocmask(SIG_SETMASK, &mask_before_wait, nullptr);
}
