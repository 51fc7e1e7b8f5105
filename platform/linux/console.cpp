// The console: recognising it, writing to it, and the wait for a key.

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iterator>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include "platform/linux/interrupted.h"
#include "platform/platform.h"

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

// The kernel's real-time signals below the first that the C library hands
// out (32 and 33 with glibc) are kept by the C library for itself: it tells
// and changes their treatment for nobody, and they end the process by
// default like any other. Their treatment is therefore asked and changed
// of the kernel itself, in the kernel's own record of it.
constexpr int first_kernel_real_time_signal = 32;

bool kept_by_the_library(int signal_number) {
    return signal_number >= first_kernel_real_time_signal && signal_number < SIGRTMIN;
}

struct kernel_treatment {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    uint64_t mask;  // bit n - 1 for signal n
};

bool kernel_treat(int signal_number, const kernel_treatment* treatment, kernel_treatment* before) {
    return syscall(SYS_rt_sigaction, signal_number, treatment, before, sizeof(uint64_t)) == 0;
}

uint64_t kernel_bit(int signal_number) { return uint64_t{1} << (signal_number - 1); }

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
kernel_treatment kernel_treatment_before[NSIG]{};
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

bool same_settings(const termios& one, const termios& other) {
    return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag && one.c_cflag == other.c_cflag &&
           one.c_lflag == other.c_lflag && std::memcmp(one.c_cc, other.c_cc, sizeof one.c_cc) == 0;
}

// The terminal gets its usual settings back from the wait. In the
// foreground they are the run's to set. Outside it they are put back only
// while they are still those of the wait, as when another program took the
// foreground without stopping the run: a shell that stops a job puts its
// own settings in their place, and those stay. Changed from outside the
// foreground with SIGTTOU held off, the terminal lets the change through
// instead of stopping the run.
void give_the_terminal_back() {
    if (in_foreground_of(STDIN_FILENO)) {
        set_settings(settings_to_restore);
        return;
    }
    termios current{};
    if (retry_interrupted([&] { return tcgetattr(STDIN_FILENO, &current); }) != 0 ||
        !same_settings(current, settings_of_the_wait))
        return;
    sigset_t terminal_output;
    sigemptyset(&terminal_output);
    sigaddset(&terminal_output, SIGTTOU);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &terminal_output, &before);
    set_settings(settings_to_restore);
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void treat_as_usual(int signal_number) {
    if (kept_by_the_library(signal_number)) {
        const kernel_treatment usual{SIG_DFL, 0, nullptr, 0};
        kernel_treat(signal_number, &usual, nullptr);
        return;
    }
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
// the signal then ends the process as it would have without the wait. One
// that the C library keeps for itself, which the library neither raises nor
// lets a program unblock, is sent to the process and takes effect as the
// handler returns.
extern "C" void restore_and_end(int signal_number) {
    give_the_terminal_back();
    treat_as_usual(signal_number);
    if (kept_by_the_library(signal_number)) {
        kill(getpid(), signal_number);
        return;
    }
    raise(signal_number);
    unblock(signal_number);
}

// A signal that stops the process: the console gets its settings back while
// the run is stopped, and the wait takes it up again once continued. The
// kernel discards the stop of a process group that no shell can continue,
// as that of a run that leads its own session (under script, xterm -e or
// ssh -t): such a run is still in the foreground here, and waits on with
// the wait's settings.
extern "C" void restore_and_stop(int signal_number) {
    const int number = errno;
    give_the_terminal_back();
    treat_as_usual(signal_number);
    raise(signal_number);
    unblock(signal_number);
    if (in_foreground_of(STDIN_FILENO)) set_settings(settings_of_the_wait);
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

// Catches the signals that the C library keeps for itself, where they would
// end the process, with the treatment that the C library gave SIGCONT (which
// is caught by now) as the model of the kernel's record: the same flags and
// the same return from the handler.
void catch_signals_kept_by_the_library() {
    kernel_treatment model{};
    if (!caught[SIGCONT] || !kernel_treat(SIGCONT, nullptr, &model)) return;
    uint64_t held_off = model.mask;
    for (int signal_number = first_kernel_real_time_signal; signal_number < SIGRTMIN; ++signal_number)
        held_off |= kernel_bit(signal_number);
    for (int signal_number = first_kernel_real_time_signal; signal_number < SIGRTMIN; ++signal_number) {
        caught[signal_number] = false;
        kernel_treatment& before = kernel_treatment_before[signal_number];
        if (!kernel_treat(signal_number, nullptr, &before) || before.handler != SIG_DFL) continue;
        kernel_treatment catching = model;
        catching.handler = restore_and_end;
        catching.mask = held_off;
        caught[signal_number] = kernel_treat(signal_number, &catching, nullptr);
    }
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
    catch_signals_kept_by_the_library();
}

// The signals handled are held off while their treatments are put back, so
// that no handler runs on a treatment half restored.
void release_signals() {
    sigprocmask(SIG_BLOCK, &signals_handled, nullptr);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (!caught[signal_number]) continue;
        if (kept_by_the_library(signal_number))
            kernel_treat(signal_number, &kernel_treatment_before[signal_number], nullptr);
        else
            sigaction(signal_number, &treatment_before[signal_number], nullptr);
    }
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

int64_t monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

// Standard output did not take the report's bytes within the wait, as a
// pipe that its reader never empties: the rest of the run's output is given
// up with them.
bool output_given_up = false;

// Waits until standard output has room for a byte, until the deadline;
// false when it has none by then. A hang-up or an error counts as room: the
// write then tells what happened. With room for one byte, a write of one
// byte does not wait, unless another writer fills the room first. This is
// also how a handle whose file description someone else made non-blocking
// is waited for: its flags belong to every program that shares it and stay
// as they are.
bool room_for_output(int64_t deadline) {
    for (;;) {
        const int64_t left = deadline - monotonic_ms();
        if (left < 0) return false;
        pollfd watched{STDOUT_FILENO, POLLOUT, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left));
        if (ready == 0) return false;
        if (ready > 0 || errno != EINTR) return true;
    }
}

// Each write of the report waits for standard output at most as long as a
// write to a device waits for its partner, so that a reader that never
// reads cannot hold the run.
void write_bytes(const char* bytes, size_t count) {
    if (output_given_up) return;
    const int64_t deadline = monotonic_ms() + partner_wait_ms;
    for (size_t i = 0; i < count; ++i) {
        for (;;) {
            if (!room_for_output(deadline)) {
                output_given_up = true;
                return;
            }
            const ssize_t taken = retry_interrupted([&] { return write(STDOUT_FILENO, bytes + i, 1); });
            if (taken == 1) break;
            if (would_block(taken)) continue;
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
    give_the_terminal_back();
    release_signals();
    sigprocmask(SIG_SETMASK, &mask_before_wait, nullptr);
}
