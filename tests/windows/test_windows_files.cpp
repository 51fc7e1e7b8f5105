// talquiro.exe on real files: the report bytes and exit statuses of the file
// failures, the sharing and the locks that other processes hold, the
// read-only attribute, names in any letter case, and runs started together.

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

#include "tests/report_text.h"
#include "tests/scratch_run.h"
#include "tests/windows/windows_runs.h"

namespace {

constexpr char old_words[] = "old words\r\n";

// The address of a single report, or "" when there is not exactly one.
std::string address_of(const run_result& run) {
    std::vector<std::string> addresses;
    without_addresses(run.output, &addresses);
    return addresses.size() == 1 ? addresses[0] : "";
}

struct failing_setup {
    const char* name;
    // Prepares the directory; TEXTO holds old_words unless this changes it.
    void (*prepare)(const scratch_directory& scratch);
    int status;
    const char* message;
    const char* offset;                  // the step's offset in the address
    std::optional<std::string> result;  // TEXTO afterwards
};

void make_directory(const scratch_directory& scratch, const char* name) {
    ASSERT_TRUE(CreateDirectoryA(scratch.file(name).c_str(), nullptr));
}

void set_read_only(const scratch_directory& scratch, const char* name) {
    ASSERT_TRUE(SetFileAttributesA(scratch.file(name).c_str(), FILE_ATTRIBUTE_READONLY));
}

const failing_setup failing_setups[] = {
    {"no amount file", [](const scratch_directory&) {}, 53, "File not found", "0019", old_words},
    {"no amount file and no result file",
     [](const scratch_directory& scratch) { DeleteFileA(scratch.file("TEXTO").c_str()); }, 53, "File not found",
     "0019", std::nullopt},
    {"empty amount file", [](const scratch_directory& scratch) { scratch.write("MONTO.TXT", ""); }, 62,
     "Input past end of file", "001E", old_words},
    {"amount file is a directory", [](const scratch_directory& scratch) { make_directory(scratch, "MONTO.TXT"); },
     75, "Path/File access error", "0019", old_words},
    {"result file is a directory",
     [](const scratch_directory& scratch) {
         scratch.write("MONTO.TXT", "5");
         DeleteFileA(scratch.file("TEXTO").c_str());
         make_directory(scratch, "TEXTO");
     },
     75, "Path/File access error", "003F", std::nullopt},
    // The attribute refuses the run although Wine runs it as root.
    {"read-only result file",
     [](const scratch_directory& scratch) {
         scratch.write("MONTO.TXT", "5");
         set_read_only(scratch, "TEXTO");
     },
     75, "Path/File access error", "003F", old_words},
};

TEST(FileFailures, ReportBytesStatusAndFilesAfterwards) {
    std::set<std::string> bases;
    for (const failing_setup& setup : failing_setups) {
        SCOPED_TRACE(setup.name);
        scratch_directory scratch;
        scratch.write("TEXTO", old_words);
        setup.prepare(scratch);
        const run_result run = scratch.run();
        EXPECT_EQ(run.status, setup.status);
        EXPECT_EQ(without_addresses(run.output), location_report(setup.message));
        EXPECT_EQ(run.errors, "");
        const std::string address = address_of(run);
        EXPECT_EQ(address.substr(5), setup.offset);
        bases.insert(address.substr(0, 4));
        EXPECT_EQ(scratch.read("TEXTO"), setup.result);
    }
    // The base is where the system placed the program: the same for every run.
    EXPECT_EQ(bases.size(), 1u);
}

// A read-only amount file is only read, as every amount file is.
TEST(FileAttributes, ReadOnlyAmountFileIsRead) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "7");
    set_read_only(scratch, "MONTO.TXT");
    const run_result run = scratch.run();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), "  $  SIETE \r\n");
}

enum class byte_lock { none, shared, exclusive };

// Another process holds one of the files with its own access and sharing,
// and perhaps a lock on one byte of it.
struct holding_case {
    const char* name;
    const char* file;
    DWORD access;
    DWORD sharing;
    bool refused;
    byte_lock lock = byte_lock::none;
    unsigned long long locked_byte = 0;
};

constexpr DWORD any_sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Far beyond the end of the files: a lock there is in the way of a file
// that may grow.
constexpr unsigned long long beyond_the_end = 1'000'000;

const holding_case holding_cases[] = {
    {"amount file held without sharing", "MONTO.TXT", GENERIC_READ | GENERIC_WRITE, 0, true},
    {"amount file held by a writer that lets readers in", "MONTO.TXT", GENERIC_WRITE, FILE_SHARE_READ, false},
    {"amount file held by a reader that lets readers only in", "MONTO.TXT", GENERIC_READ, FILE_SHARE_READ, false},
    {"result file held without sharing", "TEXTO", GENERIC_READ | GENERIC_WRITE, 0, true},
    {"result file held by a reader that lets no writer in", "TEXTO", GENERIC_READ, FILE_SHARE_READ, true},
    {"result file held by another writer", "TEXTO", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
    {"result file held by a reader that lets writers in", "TEXTO", GENERIC_READ,
     FILE_SHARE_READ | FILE_SHARE_WRITE, false},
    // Byte-range locks of programs that let everyone in by their sharing.
    {"amount file under an exclusive lock", "MONTO.TXT", GENERIC_READ, any_sharing, true, byte_lock::exclusive, 0},
    {"amount file under an exclusive lock beyond its end", "MONTO.TXT", GENERIC_READ, any_sharing, true,
     byte_lock::exclusive, beyond_the_end},
    {"amount file under a shared lock", "MONTO.TXT", GENERIC_READ, any_sharing, false, byte_lock::shared, 0},
    {"result file under a shared lock", "TEXTO", GENERIC_READ, any_sharing, true, byte_lock::shared, 0},
    {"result file under an exclusive lock beyond its end", "TEXTO", GENERIC_READ, any_sharing, true,
     byte_lock::exclusive, beyond_the_end},
};

TEST(Sharing, ASharingRestrictionOrALockOfAnotherProcessGives70AndKeepsTheFiles) {
    for (const holding_case& holding : holding_cases) {
        SCOPED_TRACE(holding.name);
        scratch_directory scratch;
        scratch.write("MONTO.TXT", "5");
        scratch.write("TEXTO", old_words);
        run_result run{};
        {
            const held_file held(scratch.file(holding.file), holding.access, holding.sharing);
            if (holding.lock != byte_lock::none) {
                ASSERT_TRUE(lock_byte(held, holding.locked_byte, holding.lock == byte_lock::exclusive));
            }
            run = scratch.run();
        }
        EXPECT_EQ(scratch.read("MONTO.TXT"), "5");
        if (holding.refused) {
            EXPECT_EQ(run.status, 70);
            EXPECT_EQ(without_addresses(run.output), location_report("Permission denied"));
            EXPECT_EQ(scratch.read("TEXTO"), old_words);
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.output, "");
            EXPECT_EQ(scratch.read("TEXTO"), "  $  CINCO \r\n");
        }
    }
}

// A result file that another program has mapped into its memory cannot be
// cut: the close fails as a sharing conflict and the old content stays.
TEST(Sharing, AResultFileMappedByAnotherProgramKeepsItsContent) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "5");
    scratch.write("TEXTO", old_words);
    const HANDLE file = CreateFileA(scratch.file("TEXTO").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    // The view alone keeps the file mapped, as a program that reads a file
    // through its memory leaves it.
    CloseHandle(mapping);
    CloseHandle(file);
    const run_result run = scratch.run();
    UnmapViewOfFile(view);
    EXPECT_EQ(run.status, 70);
    EXPECT_EQ(without_addresses(run.output), location_report("Permission denied"));
    EXPECT_EQ(address_of(run).substr(5), "0055");
    EXPECT_EQ(scratch.read("TEXTO"), old_words);
}

// The system finds the names in any letter case: the run reads a lower-case
// amount file and replaces a lower-case result file, adding no other.
TEST(Names, AnyLetterCaseIsTheSameFile) {
    scratch_directory scratch;
    scratch.write("monto.txt", "3");
    scratch.write("texto", old_words);
    const run_result run = scratch.run();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("texto"), "  $  TRES \r\n");
    std::set<std::string> names;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA(scratch.file("*").c_str(), &entry);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        if (entry.cFileName[0] != '.') names.insert(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    EXPECT_EQ(names, (std::set<std::string>{"monto.txt", "texto"}));
}

// Runs started together while the amount file changes follow one another:
// the result file is always one whole line of one run, and every run either
// succeeds or, after waiting its turn too long, says so.
TEST(ConcurrentRuns, LeaveOneWholeLineOfOneRun) {
    // Amounts of one length whose words are of very different lengths, so
    // that a line mixed from two runs shows.
    std::vector<std::string> amounts;
    for (int i = 0; i < 16; ++i) amounts.push_back(i % 2 == 0 ? "100" : "777");
    const std::set<std::string> lines = {"  $  CIEN \r\n", "  $  SETESCIENTOS SETENTA Y SIETE \r\n"};
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        scratch_directory scratch;
        scratch.write("MONTO.TXT", "100");
        const std::vector<run_result> runs = run_together(scratch, amounts);
        int succeeded = 0;
        for (const run_result& run : runs) {
            if (run.status == 0) {
                ++succeeded;
                EXPECT_EQ(run.output, "");
            } else {
                EXPECT_EQ(run.status, 70);
                EXPECT_EQ(without_addresses(run.output), location_report("Permission denied"));
            }
        }
        EXPECT_GE(succeeded, 1);
        const std::optional<std::string> result = scratch.read("TEXTO");
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(lines.count(*result), 1u) << *result;
    }
}

// The runner starts again only a run that ended before the program ran:
// status 1 and nothing written, to standard output or to the directory.
TEST(Runner, StartsAgainOnlyARunThatFailedBeforeItStarted) {
    const std::string same = "MONTO.TXT 32 0:1 1\n";
    const struct {
        const char* name;
        run_result result;
        std::string after;
        bool again;
    } cases[] = {
        {"silent failure", {"", "", 1}, same, true},
        {"failure in Wine's words", {"", "failed to map the shared user data: c0000018\n", 1}, same, true},
        {"status 1 that wrote a file", {"", "", 1}, same + "TEXTO 32 0:13 2\n", false},
        {"status 1 with a report", {"\r\nFile not found in module TALQUIRO\r\n", "", 1}, same, false},
        {"a failure of the tool", {"", "", 53}, same, false},
        {"success", {"", "", 0}, same, false},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.name);
        EXPECT_EQ(failed_to_start(run.result, same, run.after), run.again);
    }

    // A run that reads the directory's files leaves its state as it was;
    // one that writes a file does not.
    scratch_directory scratch;
    scratch.write("MONTO.TXT", "5");
    const std::string before = directory_state(scratch.path);
    EXPECT_EQ(scratch.read("MONTO.TXT"), "5");
    EXPECT_EQ(directory_state(scratch.path), before);
    scratch.write("TEXTO", old_words);
    EXPECT_NE(directory_state(scratch.path), before);
}

}  // namespace
