#include "tests/scratch_run.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The user "nobody".
constexpr uid_t ordinary_user = 65534;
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

run_result scratch_directory::run() const {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        const int input = open("/dev/null", O_RDONLY);
        dup2(input, STDIN_FILENO);
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(ordinary_user) != 0 || setuid(ordinary_user) != 0))
            _exit(126);
        if (chdir(path.c_str()) != 0) _exit(127);
        execl(TALQUIRO_BINARY, "talquiro", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_ends[1]);
    run_result result{"", -1};
    char block[4096];
    ssize_t count;
    while ((count = ::read(pipe_ends[0], block, sizeof block)) > 0) result.output.append(block, size_t(count));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}
