#pragma once
// Runs the real binary in a scratch directory of its own.

#include <optional>
#include <string>

struct run_result {
    std::string output;  // everything the run wrote to standard output
    int status;          // the exit status, or -1 when it did not exit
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

    // Runs talquiro here with standard input from /dev/null.
    run_result run() const;
};
