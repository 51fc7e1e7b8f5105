#include "tests/scratch_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <ftw.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user "nobody".
constexpr uid_t ordinary_user = 65534;

bool become_ordinary_user() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(ordinary_user) == 0 && setuid(ordinary_user) == 0;
}

// The binary where the ordinary user can reach it. The build tree may lie
// under a directory that only root may enter (a clone in a directory that
// mktemp -d made, for one), so a test program run as root copies the binary
// once into a directory of its own that everyone may enter, and removes it
// at its end; a forked child that ends leaves it to the program.
struct reachable_binary {
    std::string directory;
    std::string path = TALQUIRO_BINARY;
    pid_t owner = getpid();

    reachable_binary() {
        if (geteuid() != 0) return;
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/talquiro-binary.XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no directory for the binary");
        directory = pattern;
        path = directory + "/talquiro";
        std::filesystem::copy_file(TALQUIRO_BINARY, path);
        chmod(directory.c_str(), 0755);
        chmod(path.c_str(), 0755);
    }
    ~reachable_binary() {
        if (!directory.empty() && getpid() == owner) std::filesystem::remove_all(directory);
    }
};

const std::string& binary_path() {
    static const reachable_binary binary;
    return binary.path;
}

std::string read_all(int handle) {
    std::string bytes;
    char block[4096];
    ssize_t count;
    while ((count = ::read(handle, block, sizeof block)) > 0) bytes.append(block, size_t(count));
    return bytes;
}

// Gives the process a mount namespace of its own in which /dev is an empty
// directory that only root may write to.
bool hide_null_device() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("talquiro-test", "/dev", "tmpfs", 0, "mode=0755") == 0;
}

// Starts the command in the directory with standard input from /dev/null,
// in a process group of its own, so that a timeout ends it with whatever it
// started.
started_run start_command(const std::string& directory, const std::vector<std::string>& command,
                          const run_setup& setup) {
    int pipe_ends[2];
    // Kept out of the other runs that are started meanwhile.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    FILE* errors = std::tmpfile();
    if (errors == nullptr) throw std::runtime_error("no file for standard error");
    fcntl(fileno(errors), F_SETFD, FD_CLOEXEC);
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        const int input = open("/dev/null", O_RDONLY);
        dup2(input, STDIN_FILENO);
        dup2(pipe_ends[1], STDOUT_FILENO);
        dup2(fileno(errors), STDERR_FILENO);
        close(input);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        close(fileno(errors));
        if (setup.file_size_limit >= 0) {
            // The default action, whatever the tests' own is: the run must
            // ignore the signal of a write beyond the limit itself.
            signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{rlim_t(setup.file_size_limit), rlim_t(setup.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (chdir(directory.c_str()) != 0) _exit(127);
        if (setup.remove_directory && rmdir(directory.c_str()) != 0) _exit(126);
        if (setup.file_mask >= 0) umask(mode_t(setup.file_mask));
        if (setup.without_null_device && !hide_null_device()) _exit(125);
        if (!setup.as_root && !become_ordinary_user()) _exit(126);
        if (setup.gate >= 0) {
            char byte;
            while (::read(setup.gate, &byte, 1) < 0 && errno == EINTR) {
            }
            close(setup.gate);
        }
        for (const int handle : setup.closed_handles) close(handle);
        if (setup.descriptor_limit >= 0) {
            const rlimit limit{rlim_t(setup.descriptor_limit), rlim_t(setup.descriptor_limit)};
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
        }
        replace_process(command);
    }
    setpgid(child, child);
    close(pipe_ends[1]);
    return {child, pipe_ends[0], errors, setup.timeout_ms};
}

run_result run_command(const std::string& directory, const std::vector<std::string>& command,
                       const run_setup& setup) {
    started_run run = start_command(directory, command, setup);
    return finish(run);
}

}  // namespace

scratch_directory::scratch_directory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/talquiro.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    path = pattern;
    // Runs as root go on as an ordinary user: a read-only file must refuse them.
    if (geteuid() == 0) chmod(path.c_str(), 0777);
    // Made here, in the test program itself, not in the child of a run.
    binary_path();
}

scratch_directory::~scratch_directory() {
    // Make every entry writable again so that it can go.
    chmod(path.c_str(), 0700);
    nftw(path.c_str(), [](const char* name, const struct stat*, int kind, struct FTW*) {
        if (kind == FTW_D || kind == FTW_DNR) chmod(name, 0700);
        return 0;
    }, 16, FTW_PHYS);
    nftw(path.c_str(), [](const char* name, const struct stat*, int, struct FTW*) { return remove(name); }, 16,
         FTW_DEPTH | FTW_PHYS);
}

std::vector<std::string> talquiro_command(const std::vector<std::string>& tracing) {
    std::vector<std::string> command;
    if (!tracing.empty()) {
        command = {"strace", "-o", "/dev/null", "--quiet=attach,exit,path-resolution"};
        command.insert(command.end(), tracing.begin(), tracing.end());
        command.push_back("--");
    }
    // The emulator of a build for another processor: its program and its
    // arguments, apart by blanks.
    const std::string emulator = TALQUIRO_EMULATOR;
    for (size_t start = 0; start < emulator.size();) {
        const size_t end = std::min(emulator.find(' ', start), emulator.size());
        if (end > start) command.push_back(emulator.substr(start, end - start));
        start = end + 1;
    }
    command.push_back(binary_path());
    return command;
}

void replace_process(const std::vector<std::string>& command) {
    std::vector<char*> arguments;
    for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
}

run_result scratch_directory::run(const run_setup& setup) const {
    started_run started = begin(setup);
    return finish(started);
}

started_run scratch_directory::begin(const run_setup& setup) const {
    std::vector<std::string> tracing = setup.tracing;
    std::string trace;
    bool injects = false;
    bool written_elsewhere = false;
    for (const std::string& argument : tracing) {
        injects = injects || argument.find("inject=") != std::string::npos;
        written_elsewhere = written_elsewhere || argument == "-o";
    }
    if (injects && !written_elsewhere) {
        // Outside the directory of the run; the ordinary user of the run writes it.
        char name[] = "/tmp/talquiro-trace.XXXXXX";
        const int file = mkstemp(name);
        if (file < 0) throw std::runtime_error("no file for the trace");
        fchmod(file, 0666);
        close(file);
        trace = name;
        tracing.insert(tracing.begin(), {"-o", trace});
    }
    started_run started = start_command(path, talquiro_command(tracing), setup);
    started.trace = trace;
    return started;
}

run_result finish(started_run& run) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(run.timeout_ms);
    run_result result{"", "", -1};
    bool output_open = true;
    bool exited = false;
    int status = 0;
    while (output_open || !exited) {
        if (run.timeout_ms > 0 && !result.timed_out && clock::now() >= deadline) {
            result.timed_out = true;
            kill(-run.process, SIGKILL);
        }
        if (!exited) exited = waitpid(run.process, &status, WNOHANG) == run.process;
        if (!output_open) {
            if (!exited) poll(nullptr, 0, 5);
            continue;
        }
        pollfd waiting{run.output, POLLIN, 0};
        if (poll(&waiting, 1, 5) <= 0) continue;
        char block[4096];
        const ssize_t count = ::read(run.output, block, sizeof block);
        if (count > 0) result.output.append(block, size_t(count));
        else if (count == 0 || errno != EINTR) output_open = false;
    }
    close(run.output);
    if (WIFEXITED(status) && !result.timed_out) result.status = WEXITSTATUS(status);
    std::rewind(run.errors);
    result.errors = read_all(fileno(run.errors));
    std::fclose(run.errors);
    if (!run.trace.empty()) {
        const int trace = open(run.trace.c_str(), O_RDONLY | O_CLOEXEC);
        const std::string lines = trace >= 0 ? read_all(trace) : "";
        if (trace >= 0) close(trace);
        unlink(run.trace.c_str());
        for (size_t at = lines.find("(INJECTED)"); at != std::string::npos; at = lines.find("(INJECTED)", at + 1))
            ++result.injected;
    }
    return result;
}

int scratch_directory::start(int input, int output, int errors) const {
    const std::vector<std::string> command = talquiro_command({});
    const pid_t child = fork();
    if (child == 0) {
        // A session of its own, with the terminal among its handles, if any,
        // as its controlling terminal: as a shell starts a command.
        setsid();
        if (isatty(input)) ioctl(input, TIOCSCTTY, 0);
        else if (isatty(output)) ioctl(output, TIOCSCTTY, 0);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        if (chdir(path.c_str()) != 0) _exit(127);
        replace_process(command);
    }
    return child;
}

bool strace_can_trace() {
    static const bool can = [] {
        scratch_directory scratch;
        return run_command(scratch.path, {"strace", "-o", "/dev/null", "true"}, {}).status == 0;
    }();
    return can;
}

bool null_device_can_be_hidden() {
    static const bool can = [] {
        if (geteuid() != 0) return false;
        const pid_t child = fork();
        if (child == 0) _exit(hide_null_device() && access("/dev/null", F_OK) != 0 ? 0 : 1);
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return can;
}
