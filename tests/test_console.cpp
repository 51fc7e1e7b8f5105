// The report and the key prompt on a real pseudo-terminal, with the standard
// handles of the binary on it or redirected.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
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

    terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        // The settings of a terminal as a shell leaves them, except that the
        // bytes arrive here as the program wrote them.
        termios settings{};
        tcgetattr(slave, &settings);
        settings.c_oflag &= ~tcflag_t(ONLCR);
        tcsetattr(slave, TCSANOW, &settings);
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

    // What the program wrote within `wait`.
    std::string read_for(std::chrono::milliseconds wait) const {
        std::string bytes;
        pollfd ready{master, POLLIN, 0};
        while (poll(&ready, 1, int(wait.count())) > 0 && (ready.revents & POLLIN) != 0) {
            char block[256];
            const ssize_t count = read(master, block, sizeof block);
            if (count <= 0) break;
            bytes.append(block, size_t(count));
        }
        return bytes;
    }

    // What the program wrote, up to and including `wanted`, or all of it
    // when `wanted` does not come in time.
    std::string read_until(const std::string& wanted) const {
        std::string bytes;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (bytes.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            bytes += read_for(100ms);
        return bytes;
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

// The exit status, or -1 when the process does not end in time and is killed.
int wait_for_end(int process) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(process, &status, WNOHANG) == process) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(10ms);
    }
    kill(process, SIGKILL);
    waitpid(process, nullptr, 0);
    return -1;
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
};

TEST_F(console_run, BothHandlesOnTheConsoleWaitForOneKey) {
    const termios before = console.settings();
    // Typed ahead in the line that is not finished yet: the prompt discards it.
    console.type("zz");
    const int program = scratch.start(console.slave, console.slave, fileno(errors));
    std::string shown = console.read_until(prompt);

    // Echo goes off once the waiting keys are gone and the wait begins.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while ((console.settings().c_lflag & ECHO) != 0 && still_running(program) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(console.settings().c_lflag & ECHO, 0u);
    shown += console.read_for(300ms);
    EXPECT_TRUE(still_running(program)) << "the program did not wait for a key";

    // An arrow key sends three bytes and is one keystroke.
    console.type("\x1B[A");
    const int status = wait_for_end(program);
    shown += console.read_for(100ms);

    // The typed-ahead keys were echoed by the terminal before the program ran.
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

TEST_F(console_run, InputRedirectedShowsTheReportWithoutPromptOrWait) {
    const termios before = console.settings();
    const int input = open("/dev/null", O_RDONLY);
    const int program = scratch.start(input, console.slave, fileno(errors));
    close(input);
    EXPECT_EQ(wait_for_end(program), 53);
    EXPECT_EQ(without_addresses(console.read_for(100ms)), location_report("File not found"));
    EXPECT_TRUE(same_settings(console.settings(), before));
    EXPECT_EQ(read_file(errors), "");
}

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

}  // namespace
