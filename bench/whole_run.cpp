// Times whole runs of programs in a directory, taken in turn, and prints the
// median wall time of each in microseconds.
//
// Usage: whole_run DIRECTORY RUNS [--emulator EMULATOR] PROGRAM...
// With an emulator, each program is started through it.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char* emulator = nullptr;

double run_once(const char* program) {
    char* direct[] = {const_cast<char*>(program), nullptr};
    char* emulated[] = {const_cast<char*>(emulator), const_cast<char*>(program), nullptr};
    char** arguments = emulator != nullptr ? emulated : direct;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments, environ) != 0) {
        std::perror(program);
        std::exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not succeed\n", program);
        std::exit(2);
    }
    return std::chrono::duration<double, std::micro>(stop - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    int first = 3;
    if (argc > 4 && std::string(argv[3]) == "--emulator") {
        emulator = argv[4];
        first = 5;
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: whole_run DIRECTORY RUNS [--emulator EMULATOR] PROGRAM...\n");
        return 2;
    }
    if (chdir(argv[1]) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    const int runs = std::atoi(argv[2]);
    const int programs = argc - first;
    std::vector<std::vector<double>> times(static_cast<size_t>(programs));
    // Warm the caches once, then take the programs in turn.
    for (int p = 0; p < programs; ++p) run_once(argv[first + p]);
    for (int r = 0; r < runs; ++r)
        for (int p = 0; p < programs; ++p) times[static_cast<size_t>(p)].push_back(run_once(argv[first + p]));
    for (int p = 0; p < programs; ++p) {
        std::vector<double>& sample = times[static_cast<size_t>(p)];
        std::nth_element(sample.begin(), sample.begin() + runs / 2, sample.end());
        std::printf("%s %.1f\n", argv[first + p], sample[static_cast<size_t>(runs / 2)]);
    }
}
