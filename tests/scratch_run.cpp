#include "tests/scratch_run.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <grp.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user "nobody".
constexpr uid_t ordinary_user = 65534;

bool become_ordinary_user() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(ordinary_user) == 0 && setuid(ordinary_user) == 0;
}

std::string read_all(int handle) {
    std::string bytes;
    char block[4096];
    ssize_t count;
    while ((count = ::read(handle, block, sizeof block)) > 0) bytes.append(block, size_t(count));
    return bytes;
}

// Runs the command in the directory with standard input from /dev/null.
run_result run_command(const std::string& directory, const std::vector<std::string>& command,
                       long file_size_limit) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
    FILE* errors = std::tmpfile();
    if (errors == nullptr) throw std::runtime_error("no file for standard error");
    const pid_t child = fork();
    if (child == 0) {
        const int input = open("/dev/null", O_RDONLY);
        dup2(input, STDIN_FILENO);
        dup2(pipe_ends[1], STDOUT_FILENO);
        dup2(fileno(errors), STDERR_FILENO);
        close(pipe_ends[0]);
        if (file_size_limit >= 0) {
            // A write beyond the limit is then refused instead of ending the run.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(file_size_limit), rlim_t(file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (!become_ordinary_user()) _exit(126);
        if (chdir(directory.c_str()) != 0) _exit(127);
        std::vector<char*> arguments;
        for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    run_result result{read_all(pipe_ends[0]), "", -1};
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    std::rewind(errors);
    result.errors = read_all(fileno(errors));
    std::fclose(errors);
    return result;
}

// The command that starts the binary: through the emulator of a build for
// another processor (its program and arguments apart by blanks), or directly.
std::vector<std::string> binary_command() {
    std::vector<std::string> command;
    const std::string emulator = TALQUIRO_EMULATOR;
    for (size_t start = 0; start < emulator.size();) {
        const size_t end = std::min(emulator.find(' ', start), emulator.size());
        if (end > start) command.push_back(emulator.substr(start, end - start));
        start = end + 1;
    }
    command.push_back(TALQUIRO_BINARY);
    return command;
}

}  // namespace

scratch_directory::scratch_directory() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/talquiro.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch directory");
    path = pattern;
    // Runs as root go on as an ordinary user: a read-only file must refuse them.
    if (geteuid() == 0) chmod(path.c_str(), 0777);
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

void scratch_directory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + name);
    chmod(file(name).c_str(), 0666);
}

std::optional<std::string> scratch_directory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

run_result scratch_directory::run(const run_setup& setup) const {
    std::vector<std::string> command;
    if (!setup.tracing.empty()) {
        command = {"strace", "-o", "/dev/null", "--quiet=attach,exit,path-resolution"};
        command.insert(command.end(), setup.tracing.begin(), setup.tracing.end());
        command.push_back("--");
    }
    const std::vector<std::string> binary = binary_command();
    command.insert(command.end(), binary.begin(), binary.end());
    return run_command(path, command, setup.file_size_limit);
}

int scratch_directory::start(int input, int output, int errors) const {
    const std::vector<std::string> command = binary_command();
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
        std::vector<char*> arguments;
        for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    return child;
}

bool strace_can_trace() {
    static const bool can = [] {
        scratch_directory scratch;
        return run_command(scratch.path, {"strace", "-o", "/dev/null", "true"}, -1).status == 0;
    }();
    return can;
}
