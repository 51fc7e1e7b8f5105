#pragma once
// Runs the real binary in a scratch directory of its own.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct run_result {
    std::string output;  // everything the run wrote to standard output
    std::string errors;  // everything it wrote to standard error
    int status;          // the exit status, or -1 when it did not exit
    bool timed_out = false;  // the run outlasted its timeout and was killed
    // How many system calls strace refused as it was told: counted when the
    // tracing injects refusals and writes its trace nowhere else.
    int injected = 0;
};

// How the binary is started besides its directory.
struct run_setup {
    // Arguments for strace, which then starts the binary; empty: run it directly.
    std::vector<std::string> tracing{};
    // A limit on the size of the files the run writes, in bytes; -1: none.
    long file_size_limit = -1;
    // The run is killed after this many milliseconds; 0: it is waited for.
    unsigned timeout_ms = 0;
    // The run goes on as root when the tests run as root.
    bool as_root = false;
    // The directory is removed once the run has made it its current one.
    bool remove_directory = false;
    // The mask for the modes of the files the run creates; -1: the tests' own.
    int file_mask = -1;
    // Standard handles (0, 1, 2) that are closed when the run starts.
    std::vector<int> closed_handles{};
    // The most descriptors the run may have open, set once those handles
    // are closed; -1: the tests' own limit.
    int descriptor_limit = -1;
    // A descriptor that the run reads one byte from before it starts; -1: none.
    int gate = -1;
    // The run sees an empty /dev, as in a bare chroot: no null device to put
    // in the place of a closed standard handle. Needs root and a mount
    // namespace of its own (null_device_can_be_hidden()).
    bool without_null_device = false;
};

// A run that was started and is not finished yet.
struct started_run {
    int process;
    int output;
    FILE* errors;
    unsigned timeout_ms;
    // Where strace writes its trace, when run() counts the injections.
    std::string trace = {};
};

// A fresh directory, removed with everything in it at the end of its scope.
struct scratch_directory {
    scratch_directory();
    ~scratch_directory();
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;

    std::string path;

    std::string file(const std::string& name) const { return path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::optional<std::string> read(const std::string& name) const;

    // Runs talquiro here with standard input from /dev/null; as root, the
    // run goes on as an ordinary user, so that a read-only file refuses it.
    run_result run(const run_setup& setup = {}) const;

    // Starts the same run without waiting for it; finish() waits.
    started_run begin(const run_setup& setup = {}) const;

    // Starts talquiro here on the given standard handles, as the same user,
    // and returns its process id without waiting.
    int start(int input, int output, int errors) const;
};

// Waits for a run that begin() started, within its timeout.
run_result finish(started_run& run);

// The command that starts talquiro: under strace with these arguments when
// there are any, and through the emulator of a build for another processor.
std::vector<std::string> talquiro_command(const std::vector<std::string>& tracing);

// Replaces the process with the command, or ends it with 127.
[[noreturn]] void replace_process(const std::vector<std::string>& command);

// Whether strace can trace a process here, as the ordinary user of run().
bool strace_can_trace();

// Whether a run here can be given an empty /dev of its own.
bool null_device_can_be_hidden();
