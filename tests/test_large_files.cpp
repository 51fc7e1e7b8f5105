// Files of 3 GiB, beyond what a 32-bit file offset reaches: the amount file
// is read and the result file cut and rewritten as any other. The files are
// sparse, so that they take almost no room on the disk.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/scratch_run.h"

namespace {

constexpr long long three_gib = 3LL << 30;

// Writes `bytes` to the file and then extends it to 3 GiB with a hole; false
// when the file system refuses a file of that size or allocates its room.
bool write_large_file(const scratch_directory& scratch, const std::string& name, const std::string& bytes) {
    scratch.write(name, bytes);
    struct stat status {};
    if (truncate(scratch.file(name).c_str(), three_gib) != 0 || stat(scratch.file(name).c_str(), &status) != 0) {
        unlink(scratch.file(name).c_str());
        return false;
    }
    if (status.st_size != three_gib || status.st_blocks > 64 * 1024) {
        unlink(scratch.file(name).c_str());
        return false;
    }
    return true;
}

long long size_of(const scratch_directory& scratch, const std::string& name) {
    struct stat status {};
    return stat(scratch.file(name).c_str(), &status) == 0 ? status.st_size : -1;
}

const std::string line = "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n";

TEST(LargeFiles, AmountFileOf3GibIsRead) {
    scratch_directory scratch;
    if (!write_large_file(scratch, "MONTO.TXT", "1234.56\r\n")) GTEST_SKIP() << "no sparse file of 3 GiB here";
    const run_result run = scratch.run();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), line);
    EXPECT_EQ(size_of(scratch, "MONTO.TXT"), three_gib);
}

TEST(LargeFiles, ResultFileOf3GibIsCutAndRewritten) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "1234.56\r\n");
    if (!write_large_file(scratch, "TEXTO", "old words\r\n")) GTEST_SKIP() << "no sparse file of 3 GiB here";
    const run_result run = scratch.run();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(size_of(scratch, "TEXTO"), static_cast<long long>(line.size()));
    EXPECT_EQ(scratch.read("TEXTO"), line);
}

}  // namespace
