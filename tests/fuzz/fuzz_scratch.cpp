/*
 * Moves the fuzzing process into a new temporary directory and deletes it at normal exit.
 */
#include "tests/fuzz/fuzz_scratch.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "arithmetic/extended.h"

namespace {

std::string scratch_path;

void remove_scratch() {
    if (chdir("/") != 0) return;
    // rmdir removes only an empty directory, so the file goes first.
    unlink((scratch_path + "/MONTO.TXT").c_str());
    rmdir(scratch_path.c_str());
}

}  // namespace

void start_fuzzing_in_scratch_directory() {
    set_arithmetic_settings();
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/talquiro-fuzz.XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern then names the created directory.
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) abort();
    scratch_path = pattern;
    atexit(remove_scratch);
}
