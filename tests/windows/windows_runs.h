#pragma once
// What the Windows tests need besides a single run: runs started together,
// and files that another process holds.

#include <string>
#include <vector>

#include "tests/scratch_run.h"

// Starts one run of talquiro for each amount, all held at a gate; then, one
// after the other, writes the amount into the directory's amount file and
// lets its run go. Returns when every run has ended, in the same order.
std::vector<run_result> run_together(const scratch_directory& scratch, const std::vector<std::string>& amounts);

// Whether a run failed before the program started, as Wine now and then
// fails to start a process: status 1, which the tool never ends with,
// nothing on standard output (on standard error at most Wine's own words),
// and the directory's entries as they were before the run.
bool failed_to_start(const run_result& result, const std::string& directory_before,
                     const std::string& directory_after);

// The names, attributes, sizes and times of last write of the entries of
// the directory, as one text.
std::string directory_state(const std::string& path);

// Writes the bytes at the start of the file without cutting it, sharing it
// with readers and writers, as a program that updates a file in place does.
void rewrite_in_place(const std::string& name, const std::string& bytes);

// A file that this process holds open for as long as the value lives, with
// the access and the sharing given as the system's flags.
struct held_file {
    held_file(const std::string& name, unsigned long access, unsigned long sharing);
    ~held_file();
    held_file(const held_file&) = delete;
    held_file& operator=(const held_file&) = delete;

    void* handle;
};

// Takes a byte-range lock on the one byte at the offset through the held
// file, exclusive or shared, as another program locks a record; it lasts
// until the file is closed. False when the system refuses it.
bool lock_byte(const held_file& file, unsigned long long offset, bool exclusive);
