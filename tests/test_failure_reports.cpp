// Failing runs of the real binary: the exact report on standard output, the
// exit status and both files afterwards. Refusals that real files cannot
// produce are injected into the binary's system calls by strace.

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/report_text.h"
#include "tests/scratch_run.h"

namespace {

const std::string amount_text = "1234.56";
const std::string line = "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n";
const std::string old_words = "old words\r\n";

// The result file afterwards: absent, or these bytes; `result_unread` for a
// result file that is a directory or a device.
struct expected_result {
    bool unread = false;
    std::optional<std::string> bytes;
};
const expected_result result_unread{true, std::nullopt};
const expected_result result_absent{false, std::nullopt};
expected_result result_holds(const std::string& bytes) { return {false, bytes}; }

std::string reports(const std::vector<std::string>& messages) {
    std::string text;
    for (const std::string& message : messages) text += location_report(message);
    return text;
}

// Checks one failing run and both files after it.
void expect_failed_run(const scratch_directory& scratch, const run_result& run,
                       const std::vector<std::string>& messages, int status, const expected_result& result,
                       const std::optional<std::string>& amount_file) {
    std::vector<std::string> addresses;
    EXPECT_EQ(without_addresses(run.output, &addresses), reports(messages));
    // Every report of one run names the same place of the program's code.
    for (const std::string& address : addresses) EXPECT_EQ(address.substr(0, 4), addresses[0].substr(0, 4));
    EXPECT_EQ(run.status, status);
    EXPECT_EQ(run.errors, "");
    if (!result.unread) {
        EXPECT_EQ(scratch.read("TEXTO"), result.bytes);
    }
    if (amount_file) {
        EXPECT_EQ(scratch.read("MONTO.TXT"), amount_file);
    }
}

void make_socket(const std::string& path) {
    const int handle = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    ASSERT_EQ(bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(handle);
    chmod(path.c_str(), 0666);
}

struct real_file_case {
    const char* name;
    // MONTO.TXT's bytes; nullptr when `prepare` makes it.
    const char* amount_file;
    // Makes what else the case needs; may be nullptr.
    void (*prepare)(const scratch_directory& scratch);
    long file_size_limit;
    const char* message;
    int status;
    expected_result result;
};

void PrintTo(const real_file_case& failure, std::ostream* out) { *out << failure.name; }

void with_old_result(const scratch_directory& scratch) { scratch.write("TEXTO", old_words); }

class real_files_fail : public testing::TestWithParam<real_file_case> {};

TEST_P(real_files_fail, WithTheExactReport) {
    const real_file_case& failure = GetParam();
    scratch_directory scratch;
    if (failure.amount_file != nullptr) scratch.write("MONTO.TXT", failure.amount_file);
    if (failure.prepare != nullptr) failure.prepare(scratch);
    const run_result run = scratch.run({.tracing = {}, .file_size_limit = failure.file_size_limit});
    const std::optional<std::string> amount_file =
        failure.amount_file != nullptr ? std::optional<std::string>(failure.amount_file) : std::nullopt;
    expect_failed_run(scratch, run, {failure.message}, failure.status, failure.result, amount_file);
}

// A failure before the result file is opened leaves it as it was.
INSTANTIATE_TEST_SUITE_P(AmountFile, real_files_fail, testing::Values(
    real_file_case{"Missing", nullptr, with_old_result, -1, "File not found", 53, result_holds(old_words)},
    real_file_case{"MissingCreatesNoResultFile", nullptr, nullptr, -1, "File not found", 53, result_absent},
    real_file_case{"Empty", "", with_old_result, -1, "Input past end of file", 62, result_holds(old_words)},
    real_file_case{"BlanksOnly", "    ", with_old_result, -1, "Input past end of file", 62,
                   result_holds(old_words)},
    real_file_case{"EndOfDataByteFirst", "\x1A" "123", with_old_result, -1, "Input past end of file", 62,
                   result_holds(old_words)},
    real_file_case{"Directory", nullptr,
                   [](const scratch_directory& scratch) {
                       mkdir(scratch.file("MONTO.TXT").c_str(), 0777);
                       with_old_result(scratch);
                   },
                   -1, "Path/File access error", 75, result_holds(old_words)},
    real_file_case{"Unreadable", nullptr,
                   [](const scratch_directory& scratch) {
                       scratch.write("MONTO.TXT", amount_text);
                       chmod(scratch.file("MONTO.TXT").c_str(), 0);
                       with_old_result(scratch);
                   },
                   -1, "Path/File access error", 75, result_holds(old_words)},
    // Opening a socket meets no device behind it.
    real_file_case{"Socket", nullptr,
                   [](const scratch_directory& scratch) {
                       make_socket(scratch.file("MONTO.TXT"));
                       with_old_result(scratch);
                   },
                   -1, "Device unavailable", 68, result_holds(old_words)},
    real_file_case{"BeyondTheDoubleRange", "1E400", with_old_result, -1, "Overflow", 6,
                   result_holds(old_words)}));

// Amounts without words fail before the result file is touched.
INSTANTIATE_TEST_SUITE_P(AmountRange, real_files_fail, testing::Values(
    real_file_case{"MinusOne", "-1", with_old_result, -1, "Illegal function call", 5, result_holds(old_words)},
    real_file_case{"MinusOneCent", "-0.01", with_old_result, -1, "Illegal function call", 5,
                   result_holds(old_words)},
    real_file_case{"TenToTheTwelfth", "1000000000000", with_old_result, -1, "Overflow", 6,
                   result_holds(old_words)},
    real_file_case{"TenToTheFifteenth", "1e15", with_old_result, -1, "Overflow", 6, result_holds(old_words)}));

INSTANTIATE_TEST_SUITE_P(ResultFile, real_files_fail, testing::Values(
    // The opening does not shorten the file.
    real_file_case{"ReadOnly", "1234.56",
                   [](const scratch_directory& scratch) {
                       with_old_result(scratch);
                       chmod(scratch.file("TEXTO").c_str(), 0444);
                   },
                   -1, "Path/File access error", 75, result_holds(old_words)},
    real_file_case{"Directory", "1234.56",
                   [](const scratch_directory& scratch) { mkdir(scratch.file("TEXTO").c_str(), 0777); }, -1,
                   "Path/File access error", 75, result_unread},
    real_file_case{"CreationRefused", "1234.56",
                   [](const scratch_directory& scratch) { chmod(scratch.path.c_str(), 0555); }, -1,
                   "Path/File access error", 75, result_absent},
    real_file_case{"FullDevice", "1234.56",
                   [](const scratch_directory& scratch) {
                       ASSERT_EQ(symlink("/dev/full", scratch.file("TEXTO").c_str()), 0);
                   },
                   -1, "Disk full", 61, result_unread},
    // The system takes the first ten bytes and refuses the rest; the old
    // content is gone, and what was written stays.
    real_file_case{"MediumFullPartWay", "1234.56", with_old_result, 10, "Disk full", 61,
                   result_holds(line.substr(0, 10))}));

INSTANTIATE_TEST_SUITE_P(AmountField, real_files_fail, testing::Values(
    real_file_case{"TypeMarkOnAFraction", "1.5%", with_old_result, -1, "Type mismatch", 13,
                   result_holds(old_words)},
    real_file_case{"ShortTypeMarkBeyond32767", "32768%", with_old_result, -1, "Type mismatch", 13,
                   result_holds(old_words)},
    real_file_case{"FieldReaching32767Bytes", nullptr,
                   [](const scratch_directory& scratch) {
                       scratch.write("MONTO.TXT", std::string(32767, '1'));
                       with_old_result(scratch);
                   },
                   -1, "Illegal function call", 5, result_holds(old_words)}));

// Each step of the main flow keeps its own offset, whichever run fails in it.
TEST(FailureAddress, EachStepHasAnOffsetOfItsOwn) {
    struct step_failure {
        const char* step;
        const char* amount_file;
        void (*prepare)(const scratch_directory& scratch);
    };
    const step_failure failures[] = {
        {"open the amount file", nullptr, nullptr},
        {"open the amount file", nullptr, with_old_result},
        {"read the amount", "", nullptr},
        {"convert the amount", "-1", nullptr},
        {"open the result file", "1",
         [](const scratch_directory& scratch) { mkdir(scratch.file("TEXTO").c_str(), 0777); }},
        {"close the result file", "1",
         [](const scratch_directory& scratch) { ASSERT_EQ(symlink("/dev/full", scratch.file("TEXTO").c_str()), 0); }},
    };
    std::map<std::string, std::set<std::string>> offsets_of_step;
    std::set<std::string> offsets;
    for (const step_failure& failure : failures) {
        scratch_directory scratch;
        if (failure.amount_file != nullptr) scratch.write("MONTO.TXT", failure.amount_file);
        if (failure.prepare != nullptr) failure.prepare(scratch);
        std::vector<std::string> addresses;
        without_addresses(scratch.run().output, &addresses);
        ASSERT_EQ(addresses.size(), 1u) << failure.step;
        offsets_of_step[failure.step].insert(addresses[0].substr(5));
        offsets.insert(addresses[0].substr(5));
    }
    for (const auto& [step, step_offsets] : offsets_of_step) EXPECT_EQ(step_offsets.size(), 1u) << step;
    EXPECT_EQ(offsets.size(), offsets_of_step.size());
}

// One system call refused by strace: the file it is made on, the call, the
// error the system answers, and which of the calls on that file it is (0:
// every one; -N: the Nth and every one after it).
struct injection {
    const char* file;
    const char* call;
    const char* error;
    int when;
};

struct injected_case {
    const char* name;
    std::vector<injection> injections;
    // What the result file holds before the run; absent when nullopt.
    std::optional<std::string> result_before;
    // MONTO.TXT is a link to this device; nullptr: a file holding 1234.56.
    const char* amount_device;
    std::vector<std::string> messages;
    int status;
    expected_result result;
};

void PrintTo(const injected_case& failure, std::ostream* out) { *out << failure.name; }

std::vector<std::string> strace_arguments(const scratch_directory& scratch, const std::vector<injection>& injections) {
    std::vector<std::string> arguments;
    std::set<std::string> files;
    for (const injection& refusal : injections) {
        // The name as the binary passes it to open, and the file as its handle
        // shows it; strace follows a link given here to what it links to.
        if (files.insert(refusal.file).second) {
            arguments.insert(arguments.end(), {"-P", refusal.file, "-P", scratch.file(refusal.file)});
        }
        std::string expression = std::string("inject=") + refusal.call + ":error=" + refusal.error;
        if (refusal.when > 0) expression += ":when=" + std::to_string(refusal.when);
        if (refusal.when < 0) expression += ":when=" + std::to_string(-refusal.when) + "+";
        arguments.insert(arguments.end(), {"-e", expression});
    }
    return arguments;
}

class refusals_fail : public testing::TestWithParam<injected_case> {};

TEST_P(refusals_fail, WithTheExactReport) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const injected_case& failure = GetParam();
    scratch_directory scratch;
    if (failure.amount_device != nullptr) {
        ASSERT_EQ(symlink(failure.amount_device, scratch.file("MONTO.TXT").c_str()), 0);
    } else {
        scratch.write("MONTO.TXT", amount_text);
    }
    if (failure.result_before) scratch.write("TEXTO", *failure.result_before);
    const run_result run = scratch.run({.tracing = strace_arguments(scratch, failure.injections)});
    EXPECT_GT(run.injected, 0) << "no injection fired";
    const std::optional<std::string> amount_file =
        failure.amount_device == nullptr ? std::optional<std::string>(amount_text) : std::nullopt;
    expect_failed_run(scratch, run, failure.messages, failure.status, failure.result, amount_file);
}

const std::optional<std::string> old_result = old_words;

// Where a long has 32 bits, the C library moves in a file and cuts it through
// the system calls that carry a 64-bit offset.
constexpr bool long_offset_calls = sizeof(long) < 8;
const char* const move_call = long_offset_calls ? "_llseek" : "lseek";
const char* const cut_call = long_offset_calls ? "ftruncate64" : "ftruncate";
const std::optional<std::string> no_result = std::nullopt;
const std::optional<std::string> long_old_result = std::string(300, 'x');

INSTANTIATE_TEST_SUITE_P(AmountFile, refusals_fail, testing::Values(
    injected_case{"OpenPathNotFound", {{"MONTO.TXT", "openat", "ENOTDIR", 0}}, old_result, nullptr,
                  {"Path not found"}, 76, result_holds(old_words)},
    injected_case{"OpenSharingRefused", {{"MONTO.TXT", "openat", "ETXTBSY", 0}}, old_result, nullptr,
                  {"Permission denied"}, 70, result_holds(old_words)},
    injected_case{"OpenNoFreeHandle", {{"MONTO.TXT", "openat", "EMFILE", 0}}, old_result, nullptr,
                  {"Too many files"}, 67, result_holds(old_words)},
    // What kind of file was opened cannot be learnt.
    injected_case{"KindUnknown", {{"MONTO.TXT", "%fstat", "EACCES", 1}}, old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds(old_words)},
    injected_case{"ReadSharingRefused", {{"MONTO.TXT", "read", "EAGAIN", 0}}, old_result, nullptr,
                  {"Permission denied"}, 70, result_holds(old_words)},
    injected_case{"ReadRefused", {{"MONTO.TXT", "read", "ESTALE", 0}}, old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds(old_words)},
    injected_case{"CloseSharingRefused", {{"MONTO.TXT", "close", "ENOLCK", 0}}, old_result, nullptr,
                  {"Permission denied"}, 70, result_holds(old_words)},
    injected_case{"CloseRefused", {{"MONTO.TXT", "close", "EBADF", 0}}, old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds(old_words)}));

// The three attempts of the opening: the first, the creation of a missing
// file, and the opening after the creation, which leaves the created file.
INSTANTIATE_TEST_SUITE_P(ResultFileOpening, refusals_fail, testing::Values(
    injected_case{"FirstPathNotFound", {{"TEXTO", "openat", "ENOTDIR", 1}}, old_result, nullptr,
                  {"Path not found"}, 76, result_holds(old_words)},
    // A lock is waited for: every attempt meets it.
    injected_case{"FirstSharingRefused", {{"TEXTO", "openat", "ETXTBSY", 0}}, old_result, nullptr,
                  {"Permission denied"}, 70, result_holds(old_words)},
    injected_case{"FirstNoFreeHandle", {{"TEXTO", "openat", "EMFILE", 1}}, old_result, nullptr,
                  {"Too many files"}, 67, result_holds(old_words)},
    injected_case{"KindUnknown", {{"TEXTO", "%fstat", "EACCES", 1}}, old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds(old_words)},
    // The creation meets a missing file only when its directory is gone.
    injected_case{"CreationPathNotFound", {{"TEXTO", "openat", "ENOENT", 2}}, no_result, nullptr,
                  {"Too many files"}, 67, result_absent},
    injected_case{"CreationSharingRefused", {{"TEXTO", "openat", "ETXTBSY", 2}}, no_result, nullptr,
                  {"Path/File access error"}, 75, result_absent},
    injected_case{"CreationDirectoryFull", {{"TEXTO", "openat", "ENOSPC", 2}}, no_result, nullptr,
                  {"Too many files"}, 67, result_absent},
    injected_case{"CreationNoFreeHandle", {{"TEXTO", "openat", "EMFILE", 2}}, no_result, nullptr,
                  {"Too many files"}, 67, result_absent},
    injected_case{"AfterCreationNotFound", {{"TEXTO", "openat", "ENOENT", 3}}, no_result, nullptr,
                  {"File not found"}, 53, result_holds("")},
    injected_case{"AfterCreationPathNotFound", {{"TEXTO", "openat", "ENOTDIR", 3}}, no_result, nullptr,
                  {"Too many files"}, 67, result_holds("")},
    injected_case{"AfterCreationSharingRefused", {{"TEXTO", "openat", "ETXTBSY", -3}}, no_result, nullptr,
                  {"Permission denied"}, 70, result_holds("")},
    injected_case{"AfterCreationAccessRefused", {{"TEXTO", "openat", "EACCES", 3}}, no_result, nullptr,
                  {"Path/File access error"}, 75, result_holds("")},
    injected_case{"AfterCreationNoFreeHandle", {{"TEXTO", "openat", "EMFILE", 3}}, no_result, nullptr,
                  {"Too many files"}, 67, result_holds("")}));

// The close of the result file: the cut, the write, the move to the end and
// the close itself. Bytes whose write failed are not written again.
INSTANTIATE_TEST_SUITE_P(ResultFileClosing, refusals_fail, testing::Values(
    injected_case{"CutRefused", {{"TEXTO", cut_call, "EPERM", 0}}, old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds(old_words)},
    // The cut is not skipped on a guess when the kind of the file cannot be
    // learnt there (the second look, after the opening's): a longer old
    // content stays whole.
    injected_case{"KindUnknownAtTheCut", {{"TEXTO", "%fstat", "EACCES", 2}}, long_old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds(*long_old_result)},
    injected_case{"WriteSharingRefused", {{"TEXTO", "write", "EAGAIN", 0}}, old_result, nullptr,
                  {"Permission denied"}, 70, result_holds("")},
    injected_case{"WriteRefused", {{"TEXTO", "write", "EPERM", 0}}, old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds("")},
    // The first move is the one that finds the position for the cut.
    injected_case{"MoveToEndRefused", {{"TEXTO", move_call, "EOVERFLOW", 2}}, old_result, nullptr,
                  {"Bad record number"}, 63, result_holds(line)},
    injected_case{"CloseSharingRefused", {{"TEXTO", "close", "EDEADLK", 0}}, old_result, nullptr,
                  {"Permission denied"}, 70, result_holds(line)},
    injected_case{"CloseRefused", {{"TEXTO", "close", "EBADF", 0}}, old_result, nullptr,
                  {"Path/File access error"}, 75, result_holds(line)}));

// Failures of the medium or the device, on a disk file and on a character
// device.
INSTANTIATE_TEST_SUITE_P(DeviceErrors, refusals_fail, testing::Values(
    injected_case{"WriteProtected", {{"TEXTO", "openat", "EROFS", 1}}, old_result, nullptr,
                  {"Permission denied"}, 70, result_holds(old_words)},
    injected_case{"NoSuchUnitAtTheOpening", {{"TEXTO", "openat", "ENXIO", 1}}, old_result, nullptr,
                  {"Device unavailable"}, 68, result_holds(old_words)},
    injected_case{"NoSuchUnitAtTheWrite", {{"TEXTO", "write", "ENXIO", 0}}, old_result, nullptr,
                  {"Device unavailable"}, 68, result_holds("")},
    injected_case{"DiskNotReadyAtTheOpening", {{"MONTO.TXT", "openat", "ENOMEDIUM", 0}}, old_result, nullptr,
                  {"Disk not ready"}, 71, result_holds(old_words)},
    injected_case{"DiskNotReady", {{"MONTO.TXT", "read", "ENOMEDIUM", 0}}, old_result, nullptr,
                  {"Disk not ready"}, 71, result_holds(old_words)},
    injected_case{"UnknownDiskMedium", {{"MONTO.TXT", "read", "EMEDIUMTYPE", 0}}, old_result, nullptr,
                  {"Disk-media error"}, 72, result_holds(old_words)},
    injected_case{"DiskError", {{"MONTO.TXT", "read", "EIO", 0}}, old_result, nullptr,
                  {"Device I/O error"}, 57, result_holds(old_words)},
    injected_case{"WriteError", {{"TEXTO", "write", "EIO", 0}}, old_result, nullptr, {"Device I/O error"}, 57,
                  result_holds("")},
    injected_case{"CloseError", {{"TEXTO", "close", "EIO", 0}}, old_result, nullptr, {"Device I/O error"}, 57,
                  result_holds(line)},
    injected_case{"DeviceNotReady", {{"MONTO.TXT", "read", "ENOMEDIUM", 0}}, old_result, "/dev/zero",
                  {"Device timeout"}, 24, result_holds(old_words)},
    // Only a disk has a medium to recognise.
    injected_case{"UnknownDeviceMedium", {{"MONTO.TXT", "read", "EMEDIUMTYPE", 0}}, old_result, "/dev/zero",
                  {"Device I/O error"}, 57, result_holds(old_words)}));

// A failure while the channels are closed after a report is reported in the
// same way, and the clean-up still ends.
INSTANTIATE_TEST_SUITE_P(CleanUp, refusals_fail, testing::Values(
    injected_case{"CloseRefusedAfterARefusedRead",
                  {{"MONTO.TXT", "read", "EAGAIN", 0}, {"MONTO.TXT", "close", "EBADF", 0}}, old_result, nullptr,
                  {"Permission denied", "Path/File access error"}, 75, result_holds(old_words)},
    // The device error leaves the channel to the clean-up, which gives it up.
    injected_case{"CloseOfAMissingUnitAfterARefusedRead",
                  {{"MONTO.TXT", "read", "EAGAIN", 0}, {"MONTO.TXT", "close", "ENXIO", 0}}, old_result, nullptr,
                  {"Permission denied", "Device unavailable"}, 68, result_holds(old_words)}));

}  // namespace
