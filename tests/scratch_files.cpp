// The files of a scratch directory, written and read whole, the same on
// every system.

#include "tests/scratch_run.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The run may go on as an ordinary user (see run()), who must be able to
// rewrite what the test wrote.
void scratch_directory::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    if (!out) throw std::runtime_error("cannot write " + name);
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::permissions(file(name),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::group_write | fs::perms::others_read | fs::perms::others_write,
                    ignored);
}

std::optional<std::string> scratch_directory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
