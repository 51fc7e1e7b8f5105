// The report and the key prompt on a real pseudo-terminal, with the standard
// handles of the binary on it or redirected.

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <vector>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include "tests/report_text.h"
#include "tests/scratch_run.h"

namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine; only a hang ever reaches it.
constexpr auto patience = 60s;

const std::string prompt = "\r\nHit any key to return to system";

// A pseudo-terminal whose both ends the test holds: the program gets the
// terminal end, the test reads and types at the other.
struct terminal {
    int master = -1;
    int slave = -1;
    std::string name;  // of the terminal end

    terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        name = ptsname(master);
        slave = open(name.c_str(), O_RDWR | O_NOCTTY);
        // The settings of a terminal as a shell leaves them, except that the
        // bytes arrive here as the program wrote them.
        termios settings{};
        tcgetattr(slave, &settings);
        settings.c_oflag &= ~tcflag_t(ONLCR);
        tcsetattr(slave, TCSANOW, &settings);
        // Packet mode: besides the bytes written, the test learns when the
        // program discards the keys waiting at the terminal.
        int packets = 1;
        ioctl(master, TIOCPKT, &packets);
    }
    ~terminal() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;

    termios settings() const {
        termios current{};
        tcgetattr(slave, &current);
        return current;
    }

    // How many times the program has discarded the waiting keys.
    int discards = 0;

    // What the program wrote within `wait`.
    std::string read_for(std::chrono::milliseconds wait) {
        std::string bytes;
        pollfd ready{master, POLLIN, 0};
        while (poll(&ready, 1, int(wait.count())) > 0 && (ready.revents & POLLIN) != 0) {
            char block[256];
            const ssize_t count = read(master, block, sizeof block);
            if (count <= 0) break;
            // Each packet is either the bytes written after a 0, or one
            // byte that tells what happened to the terminal's queues.
            if (block[0] == TIOCPKT_DATA) bytes.append(block + 1, size_t(count - 1));
            else if ((block[0] & TIOCPKT_FLUSHREAD) != 0) ++discards;
        }
        return bytes;
    }

    // What the program wrote until `done` holds, or within the patience.
    template <typename condition>
    std::string read_until_holds(condition done) {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!done(bytes) && std::chrono::steady_clock::now() < deadline) bytes += read_for(10ms);
        return bytes;
    }

    // What the program wrote, up to and including `wanted`, or all of it
    // when `wanted` does not come in time.
    std::string read_until(const std::string& wanted) {
        return read_until_holds([&](const std::string& bytes) { return bytes.find(wanted) != std::string::npos; });
    }

    // What the program wrote until it discarded the waiting keys, if it has
    // not yet: from then on it waits for a key, and the next one typed ends
    // the wait. Each terminal serves one program.
    std::string read_until_discarded() {
        return read_until_holds([&](const std::string&) { return discards > 0; });
    }

    void type(const std::string& keys) const { ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size())); }

    // How many typed bytes wait to be read.
    int waiting_input() const {
        int count = -1;
        ioctl(slave, FIONREAD, &count);
        return count;
    }
};

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// How the process ended as waitpid tells it, or -1 when it does not end in
// time and is killed.
int wait_for_ending(int process) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(process, &status, WNOHANG) == process) return status;
        std::this_thread::sleep_for(10ms);
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    return -1;
}

// The exit status, or -1 when the process was ended by a signal or did not
// end in time.
int wait_for_end(int process) {
    const int ending = wait_for_ending(process);
    return ending != -1 && WIFEXITED(ending) ? WEXITSTATUS(ending) : -1;
}

// Looks without collecting the exit status.
bool still_running(int process) {
    siginfo_t info{};
    return waitid(P_PID, id_t(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

std::string read_file(FILE* file) {
    std::rewind(file);
    std::string bytes;
    int byte;
    while ((byte = std::fgetc(file)) != EOF) bytes += char(byte);
    return bytes;
}

// How a run is started besides its standard handles.
struct launch_setup {
    // The first of the handles that is a terminal becomes the controlling
    // terminal of a session of the run's own, as a shell starts a command.
    // In the background, the run is then a job of that session in a process
    // group of its own, not the terminal's foreground.
    bool background = false;
    // Or a session of its own without a controlling terminal.
    bool without_controlling_terminal = false;
    // Arguments for strace, which then starts the binary; empty: run it directly.
    std::vector<std::string> tracing = {};
    // A signal that the run inherits as ignored; 0: none.
    int ignored_signal = 0;
};

// What the go-between of a background run exits with when the run stopped.
constexpr int stopped_in_background = 125;

[[noreturn]] void run_binary(const launch_setup& setup) { replace_process(talquiro_command(setup.tracing)); }

// Gives every signal its usual treatment in the process. The two real-time
// signals that the C library keeps for itself (32 and 33) are set through
// the kernel, since the library refuses them: GNU make starts its commands
// with both ignored, and an ignored signal stays ignored across exec.
void give_every_signal_its_usual_treatment() {
    for (int signal_number = 1; signal_number < SIGRTMIN; ++signal_number) {
        if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;
        if (signal(signal_number, SIG_DFL) != SIG_ERR) continue;
        struct {
            void (*handler)(int);
            unsigned long flags;
            void (*restorer)();
            uint64_t mask;
        } usual{SIG_DFL, 0, nullptr, 0};
        syscall(SYS_rt_sigaction, signal_number, &usual, nullptr, sizeof usual.mask);
    }
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) signal(signal_number, SIG_DFL);
}

// Starts talquiro in the scratch directory on the given handles and returns
// the process to wait for. The run starts with every signal's usual
// treatment, whatever the test program's is, and makes no core file.
int launch(const scratch_directory& scratch, int input, int output, int errors, const launch_setup& setup = {}) {
    const pid_t child = fork();
    if (child != 0) return child;
    setsid();
    if (!setup.without_controlling_terminal) {
        if (isatty(input)) ioctl(input, TIOCSCTTY, 0);
        else if (isatty(output)) ioctl(output, TIOCSCTTY, 0);
    }
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(errors, STDERR_FILENO);
    if (chdir(scratch.path.c_str()) != 0) _exit(127);
    give_every_signal_its_usual_treatment();
    if (setup.ignored_signal != 0) signal(setup.ignored_signal, SIG_IGN);
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (!setup.background) run_binary(setup);

    // The session leader stays in the foreground and passes on how the job ended.
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        run_binary(setup);
    }
    setpgid(job, job);
    int status = 0;
    while (waitpid(job, &status, WUNTRACED) == -1 && errno == EINTR) {}
    if (WIFSTOPPED(status)) {
        kill(job, SIGKILL);
        waitpid(job, nullptr, 0);
        _exit(stopped_in_background);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

struct console_run : testing::Test {
    terminal console;
    scratch_directory scratch;
    FILE* errors = std::tmpfile();

    void SetUp() override {
        ASSERT_GE(console.slave, 0) << "no pseudo-terminal";
        ASSERT_NE(errors, nullptr);
    }
    void TearDown() override {
        if (errors != nullptr) std::fclose(errors);
    }

    // The program of a failed run shows its report and the prompt, waits for
    // a key, and ends with the failure's status once one is typed.
    void expect_report_and_wait_for_a_key(int program) {
        std::string shown = console.read_until(prompt);
        shown += console.read_until_discarded();
        expect_wait_for_a_key(program, shown, "the program did not wait for a key");
    }

    // The rest of it, once the keys waiting have been discarded: `shown` is
    // what the console showed so far.
    void expect_wait_for_a_key(int program, std::string shown, const char* not_waiting) {
        shown += console.read_for(300ms);
        EXPECT_TRUE(still_running(program)) << not_waiting;
        console.type("k");
        EXPECT_EQ(wait_for_end(program), 53);
        shown += console.read_for(100ms);
        EXPECT_EQ(without_addresses(shown), location_report("File not found") + prompt + "\r\n");
    }
};

TEST_F(console_run, BothHandlesOnTheConsoleWaitForOneKey) {
    const termios before = console.settings();
    // Typed ahead in the line that is not finished yet: the prompt discards it.
    // The terminal echoes the keys as it takes them, before the program runs.
    console.type("zz");
    std::string shown = console.read_until("zz");
    const int program = scratch.start(console.slave, console.slave, fileno(errors));
    shown += console.read_until(prompt);
    shown += console.read_until_discarded();
    EXPECT_EQ(console.settings().c_lflag & ECHO, 0u);
    shown += console.read_for(300ms);
    EXPECT_TRUE(still_running(program)) << "the program did not wait for a key";

    // An arrow key sends three bytes and is one keystroke.
    console.type("\x1B[A");
    const int status = wait_for_end(program);
    shown += console.read_for(100ms);

    EXPECT_EQ(without_addresses(shown), "zz" + location_report("File not found") + prompt + "\r\n");
    EXPECT_EQ(status, 53);
    EXPECT_TRUE(same_settings(console.settings(), before));
    EXPECT_EQ(console.waiting_input(), 0);
    EXPECT_EQ(read_file(errors), "");
    EXPECT_EQ(scratch.read("TEXTO"), std::nullopt);
}

TEST_F(console_run, OutputRedirectedGetsTheReportWithoutPromptOrWait) {
    const termios before = console.settings();
    FILE* report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    const int program = scratch.start(console.slave, fileno(report), fileno(errors));
    EXPECT_EQ(wait_for_end(program), 53);
    EXPECT_EQ(without_addresses(read_file(report)), location_report("File not found"));
    EXPECT_EQ(console.read_for(100ms), "");
    EXPECT_TRUE(same_settings(console.settings(), before));
    EXPECT_EQ(read_file(errors), "");
    std::fclose(report);
}

// Runs that do not take the terminal for their console show the report and
// end at once, with no prompt and no wait, and leave the terminal's
// settings alone.
struct not_the_console {
    const char* name;
    bool input_redirected;
    launch_setup setup;
    // Under `stty tostop` the terminal stops a background job that writes to
    // it, too; the report still goes through.
    bool stopping_background_writers = false;
};

void PrintTo(const not_the_console& run, std::ostream* out) { *out << run.name; }

class runs_without_the_console : public console_run, public testing::WithParamInterface<not_the_console> {};

TEST_P(runs_without_the_console, ShowTheReportWithoutPromptOrWait) {
    if (GetParam().stopping_background_writers) {
        termios stopping_writers = console.settings();
        stopping_writers.c_lflag |= TOSTOP;
        ASSERT_EQ(tcsetattr(console.slave, TCSANOW, &stopping_writers), 0);
    }
    const termios before = console.settings();
    const int input = GetParam().input_redirected ? open("/dev/null", O_RDONLY) : console.slave;
    const int program = launch(scratch, input, console.slave, fileno(errors), GetParam().setup);
    if (GetParam().input_redirected) close(input);
    const int status = wait_for_end(program);
    EXPECT_NE(status, stopped_in_background) << "the terminal stopped the job";
    EXPECT_EQ(status, 53);
    EXPECT_EQ(without_addresses(console.read_for(100ms)), location_report("File not found"));
    EXPECT_TRUE(same_settings(console.settings(), before));
    EXPECT_EQ(read_file(errors), "");
}

INSTANTIATE_TEST_SUITE_P(Console, runs_without_the_console, testing::Values(
    not_the_console{"InputRedirected", true, {}},
    // A background job of the terminal must not use it as the console:
    // reading it or changing its settings would stop the job, which would
    // never end.
    not_the_console{"BackgroundJob", false, {.background = true}},
    not_the_console{"BackgroundJobUnderTostop", false, {.background = true}, true},
    // A terminal that the run has from a session it is not part of: the
    // programs of that session read from it meanwhile.
    not_the_console{"OtherSessionsTerminal", false, {.without_controlling_terminal = true}}),
    [](const testing::TestParamInfo<not_the_console>& tested) { return std::string(tested.param.name); });

TEST_F(console_run, SuccessShowsNothing) {
    const termios before = console.settings();
    scratch.write("MONTO.TXT", "1234.56");
    const int program = scratch.start(console.slave, console.slave, fileno(errors));
    EXPECT_EQ(wait_for_end(program), 0);
    EXPECT_EQ(console.read_for(100ms), "");
    EXPECT_TRUE(same_settings(console.settings(), before));
    EXPECT_EQ(read_file(errors), "");
    EXPECT_EQ(scratch.read("TEXTO"), "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n");
}

// The report of a run whose standard output is a pipe that nobody reads
// any more is lost, but the run still ends as the failure does.
TEST_F(console_run, GonePipeStillEndsWithTheFailure) {
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    close(pipe_ends[0]);
    const int input = open("/dev/null", O_RDONLY);
    const int program = launch(scratch, input, pipe_ends[1], fileno(errors));
    close(input);
    close(pipe_ends[1]);
    const int ending = wait_for_ending(program);
    ASSERT_NE(ending, -1);
    EXPECT_TRUE(WIFEXITED(ending)) << "ended by signal " << WTERMSIG(ending);
    EXPECT_EQ(WEXITSTATUS(ending), 53);
    EXPECT_EQ(read_file(errors), "");
    EXPECT_EQ(scratch.read("TEXTO"), std::nullopt);
}

// Standard output a pipe whose reader never reads, full before the run
// begins: the report waits for room as long as a write to a device waits
// for its partner, then is given up, and the run still ends with the
// failure. strace answers the wait at once that its time is up; the trace
// shows how long the run asked to wait.
TEST_F(console_run, FullPipeNobodyReadsEndsWithTheFailureAfterTheWait) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const int flags = fcntl(pipe_ends[1], F_GETFL);
    ASSERT_EQ(fcntl(pipe_ends[1], F_SETFL, flags | O_NONBLOCK), 0);
    while (write(pipe_ends[1], "f", 1) == 1) {}
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(fcntl(pipe_ends[1], F_SETFL, flags), 0);
    scratch_directory elsewhere;
    const int input = open("/dev/null", O_RDONLY);
    const int program = launch(scratch, input, pipe_ends[1], fileno(errors),
                               {.tracing = {"-o", elsewhere.file("trace"), "-e", "trace=?poll,?ppoll,write",
                                            "-e", "inject=?poll,?ppoll:retval=0"}});
    close(input);
    close(pipe_ends[1]);
    const int ending = wait_for_ending(program);
    close(pipe_ends[0]);
    ASSERT_NE(ending, -1) << "the run waited on";
    EXPECT_TRUE(WIFEXITED(ending) && WEXITSTATUS(ending) == 53);
    const std::string trace = elsewhere.read("trace").value_or("");
    // poll's milliseconds, or ppoll's time where poll is made of it.
    const bool waited_30_seconds = trace.find("events=POLLOUT}], 1, 30000) = 0") != std::string::npos ||
                                   trace.find("events=POLLOUT}], 1, {tv_sec=30, tv_nsec=0}") != std::string::npos;
    EXPECT_TRUE(waited_30_seconds) << trace;
    EXPECT_EQ(trace.find("write(1,"), std::string::npos) << "a write waited for the reader";
    EXPECT_EQ(read_file(errors), "");
}

// Someone else made the terminal's file description non-blocking; its
// flags are shared with the shell and stay as they are.
TEST_F(console_run, NonBlockingConsoleStillWaitsForAKey) {
    const int flags = fcntl(console.slave, F_GETFL);
    ASSERT_EQ(fcntl(console.slave, F_SETFL, flags | O_NONBLOCK), 0);
    const int program = launch(scratch, console.slave, console.slave, fileno(errors));
    expect_report_and_wait_for_a_key(program);
    EXPECT_EQ(fcntl(console.slave, F_GETFL), flags | O_NONBLOCK);
}

// Keys struck after the prompt appears and before the wait begins are
// neither echoed nor taken for the key. The pause is stretched by strace
// so that the keys surely come during it.
TEST_F(console_run, KeysStruckDuringThePauseAreDiscardedUnseen) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const termios before = console.settings();
    const launch_setup slow_pause{.tracing = {"-e", "inject=clock_nanosleep,?nanosleep:delay_enter=2s"}};
    const int program = launch(scratch, console.slave, console.slave, fileno(errors), slow_pause);
    std::string shown = console.read_until(prompt);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while ((console.settings().c_lflag & ECHO) != 0 && still_running(program) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    console.type("abc");
    shown += console.read_for(300ms);
    EXPECT_EQ(console.waiting_input(), 3) << "the keys did not come during the pause";

    shown += console.read_until_discarded();
    EXPECT_EQ(console.waiting_input(), 0);
    expect_wait_for_a_key(program, shown, "a key struck during the pause ended the wait");
    EXPECT_TRUE(same_settings(console.settings(), before));
}

// A signal that ends a process, sent during the key wait: the terminal gets
// its settings back, and the run ends by that signal, as it would have
// without the wait.
class signal_during_wait : public console_run, public testing::WithParamInterface<int> {};

TEST_P(signal_during_wait, PutsTheSettingsBackAndEndsByIt) {
    const int signal_number = GetParam();
    const termios before = console.settings();
    const int program = launch(scratch, console.slave, console.slave, fileno(errors));
    console.read_until(prompt);
    console.read_until_discarded();
    ASSERT_FALSE(same_settings(console.settings(), before)) << "the wait did not change the settings";
    // The test program runs under the emulator too, which keeps the highest
    // real-time signals for itself.
    const int sent = kill(program, signal_number);
    if (sent != 0 && errno == EINVAL && std::string(TALQUIRO_EMULATOR) != "") {
        kill(program, SIGKILL);
        wait_for_ending(program);
        GTEST_SKIP() << "the emulator carries no signal " << signal_number;
    }
    ASSERT_EQ(sent, 0);
    const int ending = wait_for_ending(program);
    ASSERT_NE(ending, -1) << "the run did not end";
    EXPECT_TRUE(WIFSIGNALED(ending));
    if (WIFSIGNALED(ending)) {
        EXPECT_EQ(WTERMSIG(ending), signal_number);
    }
    EXPECT_TRUE(same_settings(console.settings(), before));
    // Under qemu-user the emulator says when its program dies by a signal
    // that dumps core: that line is the emulator's, not the run's.
    std::string written = read_file(errors);
    const std::string emulator_note = "qemu: uncaught target signal ";
    if (std::string(TALQUIRO_EMULATOR) != "" && written.starts_with(emulator_note))
        written.erase(0, written.find('\n') + 1);
    EXPECT_EQ(written, "");
}

// The signal's name without "SIG", real-time ones counted from the first
// that the C library hands out; those it keeps for itself by their numbers.
std::string signal_name(int signal_number) {
    if (signal_number < SIGRTMIN && sigabbrev_np(signal_number) == nullptr)
        return "KeptByTheLibrary" + std::to_string(signal_number);
    if (signal_number == SIGRTMIN) return "RTMIN";
    if (signal_number > SIGRTMIN && signal_number <= SIGRTMAX) return "RTMINplus" + std::to_string(signal_number - SIGRTMIN);
    return sigabbrev_np(signal_number);
}

// Every signal that ends a process by default and can be caught, whoever
// sends it: the terminal, a session manager, a timer, a fault, another
// program; 32 and 33 are the real-time signals that the C library keeps for
// itself, which any program can send all the same.
INSTANTIATE_TEST_SUITE_P(EndingSignals, signal_during_wait, testing::Values(
    SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGXCPU,
    SIGSTKFLT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, 32, 33, SIGRTMIN, SIGRTMIN + 1,
    SIGRTMAX - 1),
    [](const testing::TestParamInfo<int>& tested) { return signal_name(tested.param); });

// A signal that would not have ended the run does not end the wait either:
// one ignored by whoever started the run, as nohup ignores hang-ups, and
// those that the run ignores itself (a write into a pipe without a reader,
// or past a file-size limit, is refused as any other write).
struct ignored_case {
    int signal_number;
    int ignored_at_start;  // 0: the run starts with the usual treatment
};

void PrintTo(const ignored_case& ignored, std::ostream* out) { *out << signal_name(ignored.signal_number); }

class ignored_during_wait : public console_run, public testing::WithParamInterface<ignored_case> {};

TEST_P(ignored_during_wait, StaysIgnored) {
    const ignored_case& ignored = GetParam();
    const termios before = console.settings();
    const int program =
        launch(scratch, console.slave, console.slave, fileno(errors), {.ignored_signal = ignored.ignored_at_start});
    console.read_until(prompt);
    console.read_until_discarded();
    ASSERT_EQ(kill(program, ignored.signal_number), 0);
    console.read_for(300ms);
    EXPECT_TRUE(still_running(program));
    console.type("k");
    EXPECT_EQ(wait_for_end(program), 53);
    EXPECT_TRUE(same_settings(console.settings(), before));
}

// A run that leads its own session, as under script, xterm -e or ssh -t:
// no shell can continue its process group, so the kernel discards a stop
// sent to it. The settings put back for the stop are the wait's again, and
// the run waits on for its key. strace shows that the signal has been
// handled: its handler has returned.
class stop_of_session_leader : public console_run, public testing::WithParamInterface<int> {};

// The process that strace started as `tracer`, once it is there; -1 when
// it does not come in time.
int traced_by(int tracer) {
    const std::string children = "/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children";
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        FILE* listed = std::fopen(children.c_str(), "r");
        int child = -1;
        if (listed != nullptr) {
            if (std::fscanf(listed, "%d", &child) != 1) child = -1;
            std::fclose(listed);
        }
        if (child > 0) return child;
        std::this_thread::sleep_for(1ms);
    }
    return -1;
}

bool handled_in(const std::string& trace, int signal_number) {
    const size_t arrived = trace.find("--- SIG" + signal_name(signal_number) + " ");
    // rt_sigreturn, or sigreturn where a 32-bit handler returns without the
    // signal's information.
    return arrived != std::string::npos && trace.find("sigreturn(", arrived) != std::string::npos;
}

TEST_P(stop_of_session_leader, IsDiscardedAndTheWaitGoesOn) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    // The emulator stops its whole process for a stop that its program
    // does not catch, where the kernel would discard it; and strace sees the
    // emulator's handlers return, not the program's.
    if (std::string(TALQUIRO_EMULATOR) != "") GTEST_SKIP() << "the emulator carries out the stop itself";
    const int signal_number = GetParam();
    const termios before = console.settings();
    scratch_directory elsewhere;
    const int program = launch(scratch, console.slave, console.slave, fileno(errors),
                               {.tracing = {"-o", elsewhere.file("trace"), "-e", "trace=?rt_sigreturn,?sigreturn"}});
    std::string shown = console.read_until(prompt);
    shown += console.read_until_discarded();
    const termios of_the_wait = console.settings();
    ASSERT_FALSE(same_settings(of_the_wait, before)) << "the wait did not change the settings";
    const int traced = traced_by(program);
    ASSERT_GT(traced, 0);
    ASSERT_EQ(kill(traced, signal_number), 0);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!handled_in(elsewhere.read("trace").value_or(""), signal_number) && still_running(program) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(handled_in(elsewhere.read("trace").value_or(""), signal_number)) << "the signal was not handled";
    EXPECT_TRUE(same_settings(console.settings(), of_the_wait)) << "the wait goes on with echo and line mode";
    expect_wait_for_a_key(program, shown, "the stop ended the wait");
    EXPECT_TRUE(same_settings(console.settings(), before));
}

INSTANTIATE_TEST_SUITE_P(OrphanedGroup, stop_of_session_leader, testing::Values(SIGTSTP, SIGTTIN, SIGTTOU),
    [](const testing::TestParamInfo<int>& tested) { return signal_name(tested.param); });

INSTANTIATE_TEST_SUITE_P(Signals, ignored_during_wait, testing::Values(
    ignored_case{SIGHUP, SIGHUP}, ignored_case{SIGUSR1, SIGUSR1}, ignored_case{SIGTSTP, SIGTSTP},
    ignored_case{SIGPIPE, 0}, ignored_case{SIGXFSZ, 0}),
    [](const testing::TestParamInfo<ignored_case>& tested) {
        return signal_name(tested.param.signal_number) + (tested.param.ignored_at_start != 0 ? "IgnoredAtStart" : "");
    });

// ---------------------------------------------------------------------------
// Job control: a session of its own, with the terminal as its controlling
// terminal, whose leader acts as a shell with job control on the test's
// word. The run is a job in a process group of its own and starts in the
// terminal's foreground.

// What the leader tells after the word 'W': how the job changed, and the
// terminal's settings as the job left them.
struct job_event {
    int status;  // as waitpid tells it; -1 when nothing came in time
    termios settings;
};

struct job_control_session {
    pid_t leader = -1;
    pid_t job = -1;
    int words = -1;   // from the test to the leader
    int events = -1;  // from the leader to the test

    ~job_control_session() {
        if (job > 0) kill(job, SIGKILL);
        if (words >= 0) close(words);
        if (events >= 0) close(events);
        if (leader > 0) waitpid(leader, nullptr, 0);
    }

    // 'W': wait until the job stops or ends; when it stopped, take the
    // terminal back and put the shell's settings back, as a shell does.
    // 'F': make the job the foreground and continue it ("fg").
    // 'B': continue it in the background ("bg").
// 'T': take the terminal's foreground from the job without stopping it,
// then continue it, as a careless program might.
    void say(char word) const { ASSERT_EQ(write(words, &word, 1), 1); }

    job_event next_event() const {
        job_event event{-1, {}};
        pollfd ready{events, POLLIN, 0};
        if (poll(&ready, 1, int(std::chrono::milliseconds(patience).count())) == 1 &&
            read(events, &event, sizeof event) != ssize_t(sizeof event))
            event.status = -1;
        return event;
    }
};

[[noreturn]] void lead_session(const scratch_directory& scratch, int terminal, int errors, int words, int events) {
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);
    // As an interactive shell: the terminal's signals do not stop it.
    for (const int signal_number : {SIGTTOU, SIGTTIN, SIGTSTP}) signal(signal_number, SIG_IGN);
    termios shell_settings{};
    tcgetattr(terminal, &shell_settings);
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(terminal, getpid());
        dup2(terminal, STDIN_FILENO);
        dup2(terminal, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        close(words);
        close(events);
        if (chdir(scratch.path.c_str()) != 0) _exit(127);
        give_every_signal_its_usual_treatment();
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        replace_process(talquiro_command({}));
    }
    setpgid(job, job);
    (void)!write(events, &job, sizeof job);
    char word;
    while (read(words, &word, 1) == 1) {
        if (word == 'F') {
            tcsetpgrp(terminal, job);
            kill(-job, SIGCONT);
        } else if (word == 'B') {
            kill(-job, SIGCONT);
        } else if (word == 'T') {
            tcsetpgrp(terminal, getpgrp());
            kill(-job, SIGCONT);
        } else if (word == 'W') {
            job_event event{0, {}};
            while (waitpid(job, &event.status, WUNTRACED) == -1 && errno == EINTR) {}
            tcgetattr(terminal, &event.settings);
            if (WIFSTOPPED(event.status)) {
                tcsetpgrp(terminal, getpgrp());
                tcsetattr(terminal, TCSANOW, &shell_settings);
            }
            (void)!write(events, &event, sizeof event);
            if (!WIFSTOPPED(event.status)) _exit(0);
        }
    }
    kill(-job, SIGKILL);
    waitpid(job, nullptr, 0);
    _exit(0);
}

void start_job(job_control_session& session, const scratch_directory& scratch, int terminal, int errors) {
    int words[2], events[2];
    ASSERT_EQ(pipe2(words, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(events, O_CLOEXEC), 0);
    session.leader = fork();
    if (session.leader == 0) {
        close(words[1]);
        close(events[0]);
        lead_session(scratch, terminal, errors, words[0], events[1]);
    }
    close(words[0]);
    close(events[1]);
    session.words = words[1];
    session.events = events[0];
    ASSERT_EQ(read(session.events, &session.job, sizeof session.job), ssize_t(sizeof session.job));
}

// A stop during the key wait: SIGTSTP and SIGTTIN put the terminal back
// before the run stops; SIGSTOP cannot be caught, but the shell puts its own
// settings back. Continued in the foreground, the run sets the wait's
// settings again and waits for its key; continued in the background, it
// ends without waiting and leaves the terminal alone.
struct stop_case {
    int signal_number;
    bool continued_in_foreground;
};

void PrintTo(const stop_case& stop, std::ostream* out) {
    *out << signal_name(stop.signal_number) << (stop.continued_in_foreground ? ", then fg" : ", then bg");
}

class stop_during_wait : public console_run, public testing::WithParamInterface<stop_case> {};

TEST_P(stop_during_wait, PutsTheSettingsBackAndTakesUpTheWaitInTheForeground) {
    const stop_case& stop = GetParam();
    const termios before = console.settings();
    job_control_session session;
    start_job(session, scratch, console.slave, fileno(errors));
    std::string shown = console.read_until(prompt);
    shown += console.read_until_discarded();
    ASSERT_EQ(console.settings().c_lflag & ECHO, 0u) << "the wait did not begin";

    ASSERT_EQ(kill(session.job, stop.signal_number), 0);
    session.say('W');
    const job_event stopped = session.next_event();
    ASSERT_NE(stopped.status, -1) << "the run did not stop";
    ASSERT_TRUE(WIFSTOPPED(stopped.status));
    if (stop.signal_number != SIGSTOP) {
        EXPECT_TRUE(same_settings(stopped.settings, before)) << "the terminal was left as the wait set it";
    }

    if (stop.continued_in_foreground) {
        session.say('F');
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while ((console.settings().c_lflag & ECHO) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(console.settings().c_lflag & ECHO, 0u) << "the wait's settings were not set again";
        shown += console.read_for(300ms);
        EXPECT_EQ(without_addresses(shown), location_report("File not found") + prompt) << "the wait ended";
        console.type("k");
    } else {
        session.say('B');
    }
    session.say('W');
    const job_event ended = session.next_event();
    ASSERT_NE(ended.status, -1) << "the run did not end";
    EXPECT_FALSE(WIFSTOPPED(ended.status)) << "stopped again by signal " << WSTOPSIG(ended.status);
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 53);
    shown += console.read_for(100ms);
    EXPECT_EQ(without_addresses(shown), location_report("File not found") + prompt + "\r\n");
    EXPECT_TRUE(same_settings(console.settings(), before));
    EXPECT_EQ(read_file(errors), "");
}

INSTANTIATE_TEST_SUITE_P(JobControl, stop_during_wait, testing::Values(
    stop_case{SIGTSTP, true}, stop_case{SIGTSTP, false}, stop_case{SIGSTOP, true}, stop_case{SIGSTOP, false},
    stop_case{SIGTTIN, true}, stop_case{SIGTTIN, false}),
    [](const testing::TestParamInfo<stop_case>& tested) {
        return signal_name(tested.param.signal_number) +
               (tested.param.continued_in_foreground ? "ThenForeground" : "ThenBackground");
    });

// The foreground taken from the run during the wait without a stop, then a
// continuing: the run ends its wait as one continued in the background, and
// puts back the settings that nobody else has replaced. Its end proves that
// the continuing arrived.
TEST_F(console_run, ForegroundTakenWithoutAStopEndsTheWaitWithTheSettingsBack) {
    const termios before = console.settings();
    job_control_session session;
    start_job(session, scratch, console.slave, fileno(errors));
    std::string shown = console.read_until(prompt);
    shown += console.read_until_discarded();
    ASSERT_EQ(console.settings().c_lflag & ECHO, 0u) << "the wait did not begin";
    session.say('T');
    session.say('W');
    const job_event ended = session.next_event();
    ASSERT_NE(ended.status, -1) << "the run did not end";
    EXPECT_TRUE(WIFEXITED(ended.status) && WEXITSTATUS(ended.status) == 53);
    EXPECT_TRUE(same_settings(ended.settings, before)) << "the terminal was left as the wait set it";
    shown += console.read_for(100ms);
    EXPECT_EQ(without_addresses(shown), location_report("File not found") + prompt + "\r\n");
    EXPECT_EQ(read_file(errors), "");
}

// Each call that the run makes on the terminal (the console test, the
// settings, the writes, the discarding and the wait) answers once as
// interrupted by a signal, or as would-block; the prompt and the wait are
// the same as without.
struct refused_console_calls {
    const char* name;
    const char* injection;
};

void PrintTo(const refused_console_calls& calls, std::ostream* out) { *out << calls.name; }

class console_calls_refused_once : public console_run, public testing::WithParamInterface<refused_console_calls> {};

TEST_P(console_calls_refused_once, GiveThePromptAndTheWait) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const termios before = console.settings();
    // The trace is kept outside the directory of the run.
    scratch_directory elsewhere;
    const int program = launch(
        scratch, console.slave, console.slave, fileno(errors),
        {.tracing = {"-o", elsewhere.file("trace"), "-P", console.name, "-e", GetParam().injection}});
    expect_report_and_wait_for_a_key(program);
    EXPECT_TRUE(same_settings(console.settings(), before));
    EXPECT_EQ(read_file(errors), "");
    EXPECT_NE(elsewhere.read("trace").value_or("").find("(INJECTED)"), std::string::npos) << "no injection fired";
}

// Every other call: the first of each pair is refused, its repetition goes through.
INSTANTIATE_TEST_SUITE_P(Strace, console_calls_refused_once, testing::Values(
    refused_console_calls{"Interrupted",
        "inject=ioctl,read,write,?poll,?ppoll,?fstat,?newfstatat,?fstat64,?statx:error=EINTR:when=1+2"},
    refused_console_calls{"WouldBlock", "inject=read,write:error=EAGAIN:when=1+2"}),
    [](const testing::TestParamInfo<refused_console_calls>& tested) { return std::string(tested.param.name); });

}  // namespace
