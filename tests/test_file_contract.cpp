// The files under real conditions, on the real binary: other processes'
// locks and leases, many runs at once, FIFOs and endless sources, read-only
// files, the creation mask, links, a removed directory, closed standard
// handles, interrupted system calls, an amount file changed or deleted while
// it is read, a device under both names and no descriptor left. Every run
// that could wait forever has a timeout in the harness.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "files/byte_source.h"
#include "files/field_gathering.h"
#include "platform/platform.h"
#include "tests/report_text.h"
#include "tests/scratch_run.h"

namespace {

using namespace std::string_literals;

const std::string amount_text = "1234.56";
const std::string line = "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n";
const std::string old_words = "old words\r\n";
// Longer than the line: a cut that did not happen shows as its tail.
const std::string long_old_content(300, 'x');

// Long enough for the one-second wait for a lock, and far beyond it.
constexpr unsigned run_timeout_ms = 20000;

void expect_success(const scratch_directory& scratch, const run_result& run) {
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), line);
}

void expect_failure(const run_result& run, const std::string& message, int status) {
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(without_addresses(run.output), location_report(message));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, status);
}

// ---------------------------------------------------------------------------
// Another process beside the run: it takes hold of something, tells the test
// (tell_ready), and keeps it until the test lets it go (wait_for_release).

struct partner_ends {
    int ready;
    int release;
    int report;  // what the partner sends back to the test
};

void tell_ready(const partner_ends& ends, bool holds) {
    const char answer = holds ? 'y' : 'n';
    (void)!write(ends.ready, &answer, 1);
}

void wait_for_release(const partner_ends& ends) {
    char byte;
    while (read(ends.release, &byte, 1) > 0) {
    }
}

struct partner {
    pid_t process;
    int release;
    int report;
};

partner start_partner(const std::function<void(const partner_ends&)>& part) {
    int ready[2], release[2], report[2];
    if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(release, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe");
    const pid_t child = fork();
    if (child == 0) {
        // A lease that the run breaks sends this signal, which would end the
        // holder and so give up the lease.
        signal(SIGIO, SIG_IGN);
        close(ready[0]);
        close(release[1]);
        close(report[0]);
        part({ready[1], release[0], report[1]});
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    close(report[1]);
    char answer = 'n';
    (void)!read(ready[0], &answer, 1);
    close(ready[0]);
    EXPECT_EQ(answer, 'y') << "the partner could not take hold";
    return {child, release[1], report[0]};
}

// Lets the partner go and returns what it sent back.
std::string let_go(partner& other) {
    close(other.release);
    std::string bytes;
    char block[4096];
    ssize_t count;
    while ((count = read(other.report, block, sizeof block)) > 0) bytes.append(block, size_t(count));
    close(other.report);
    waitpid(other.process, nullptr, 0);
    return bytes;
}

// ---------------------------------------------------------------------------
// Locks and leases of another process.

struct lock_kind {
    const char* name;
    int open_flags;
    bool (*take)(int handle);
    // A shared lock or a read lease keeps writers out, not readers.
    bool keeps_readers_out;
};

bool record_lock(int handle, int command, short type) {
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    return fcntl(handle, command, &region) == 0;
}

const lock_kind lock_kinds[] = {
    {"ExclusiveFlock", O_RDONLY, [](int handle) { return flock(handle, LOCK_EX | LOCK_NB) == 0; }, true},
    {"SharedFlock", O_RDONLY, [](int handle) { return flock(handle, LOCK_SH | LOCK_NB) == 0; }, false},
    {"PosixWriteLock", O_RDWR, [](int handle) { return record_lock(handle, F_SETLK, F_WRLCK); }, true},
    {"PosixReadLock", O_RDONLY, [](int handle) { return record_lock(handle, F_SETLK, F_RDLCK); }, false},
    {"OpenFileWriteLock", O_RDWR, [](int handle) { return record_lock(handle, F_OFD_SETLK, F_WRLCK); }, true},
    {"OpenFileReadLock", O_RDONLY, [](int handle) { return record_lock(handle, F_OFD_SETLK, F_RDLCK); }, false},
    {"WriteLease", O_RDONLY, [](int handle) { return fcntl(handle, F_SETLEASE, F_WRLCK) == 0; }, true},
    {"ReadLease", O_RDONLY, [](int handle) { return fcntl(handle, F_SETLEASE, F_RDLCK) == 0; }, false},
};

void PrintTo(const lock_kind& kind, std::ostream* out) { *out << kind.name; }

partner hold_lock(const std::string& path, const lock_kind& kind) {
    return start_partner([&](const partner_ends& ends) {
        const int handle = open(path.c_str(), kind.open_flags);
        tell_ready(ends, handle >= 0 && kind.take(handle));
        wait_for_release(ends);
    });
}

using held_case = std::tuple<const char*, lock_kind>;

class held_by_another_process : public testing::TestWithParam<held_case> {};

// A run that meets the lock waits about a second, then fails with 70 and
// leaves both files as they were.
TEST_P(held_by_another_process, RefusesTheRunOrLetsItRead) {
    const auto& [file, kind] = GetParam();
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    partner holder = hold_lock(scratch.file(file), kind);
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms});
    let_go(holder);
    if (std::string(file) == "TEXTO" || kind.keeps_readers_out) {
        expect_failure(run, "Permission denied", 70);
        EXPECT_EQ(scratch.read("TEXTO"), old_words);
    } else {
        expect_success(scratch, run);
    }
    EXPECT_EQ(scratch.read("MONTO.TXT"), amount_text);
}

INSTANTIATE_TEST_SUITE_P(EachFileAndKind, held_by_another_process,
                         testing::Combine(testing::Values("MONTO.TXT", "TEXTO"), testing::ValuesIn(lock_kinds)),
                         [](const testing::TestParamInfo<held_case>& param_info) {
                             return std::string(std::get<0>(param_info.param)[0] == 'T' ? "ResultFile" : "AmountFile") +
                                    std::get<1>(param_info.param).name;
                         });

// Another run, or another program, that holds the result file for a moment
// is waited for. The lock is let go only once strace shows the run's first
// pause, which follows only an attempt that met the lock.
TEST(LockOnTheResultFile, ReleasedDuringTheWaitLetsTheRunWrite) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    scratch_directory elsewhere;
    partner holder = hold_lock(scratch.file("TEXTO"), lock_kinds[0]);
    started_run started = scratch.begin(
        {.tracing = {"-o", elsewhere.file("trace"), "-e", "trace=?nanosleep,?clock_nanosleep,?clock_nanosleep_time64"},
         .timeout_ms = run_timeout_ms});
    // Looks for the pause for as long as the run could take to start: a run
    // that gave up meanwhile has paused too, and then fails below.
    bool paused = false;
    for (int look = 0; look < 2000 && !paused; ++look) {
        paused = elsewhere.read("trace").value_or("").find("nanosleep(") != std::string::npos;
        if (!paused) usleep(5'000);
    }
    let_go(holder);
    const run_result run = finish(started);
    EXPECT_TRUE(paused) << "the run was let go before it met the lock";
    expect_success(scratch, run);
}

// The pauses between the attempts are drawn afresh, so that the attempts'
// times wander and never fall in step with a program that takes its lock
// again at a fixed rhythm, and they last a second in all, as the clock
// counts it; two runs pause differently. strace shows each pause.
std::vector<long long> pauses_in(const std::string& trace) {
    std::vector<long long> pauses;
    size_t start = 0;
    while ((start = trace.find("tv_sec=", start)) != std::string::npos) {
        const long long seconds = std::atoll(trace.c_str() + start + 7);
        const size_t nanoseconds = trace.find("tv_nsec=", start);
        if (nanoseconds == std::string::npos) break;
        pauses.push_back(seconds * 1'000'000'000 + std::atoll(trace.c_str() + nanoseconds + 8));
        start = trace.find('\n', nanoseconds);
    }
    return pauses;
}

TEST(LockOnTheResultFile, AttemptsWanderForASecondInAll) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    std::vector<std::vector<long long>> pauses_of_runs;
    for (int each = 0; each < 2; ++each) {
        scratch_directory scratch;
        scratch.write("MONTO.TXT", amount_text);
        scratch.write("TEXTO", old_words);
        scratch_directory elsewhere;
        partner holder = hold_lock(scratch.file("TEXTO"), lock_kinds[0]);
        const run_result run = scratch.run(
            {.tracing = {"-o", elsewhere.file("trace"), "-e", "trace=?nanosleep,?clock_nanosleep,?clock_nanosleep_time64"},
             .timeout_ms = run_timeout_ms});
        let_go(holder);
        expect_failure(run, "Permission denied", 70);
        const std::vector<long long> pauses = pauses_in(elsewhere.read("trace").value_or(""));
        ASSERT_GE(pauses.size(), 15u);
        ASSERT_LE(pauses.size(), 34u);
        long long total = 0;
        for (size_t i = 0; i < pauses.size(); ++i) {
            total += pauses[i];
            // The last pause ends with the second, however short that leaves it.
            if (i + 1 < pauses.size()) {
                EXPECT_GE(pauses[i], 30'000'000);
            }
            EXPECT_LE(pauses[i], 70'000'000);
        }
        // The second is counted on the clock, attempts and pauses together;
        // the attempts under strace take a few milliseconds each at most.
        EXPECT_LE(total, 1'001'000'000);  // the clock counts whole milliseconds
        EXPECT_GE(total, 800'000'000);
        // Two pauses that always made up the same time would bring every
        // second attempt back onto one grid.
        std::set<long long> pairs;
        for (size_t i = 0; i + 1 < pauses.size(); i += 2) pairs.insert(pauses[i] + pauses[i + 1]);
        EXPECT_GT(pairs.size(), 1u) << "every second attempt falls on a grid";
        pauses_of_runs.push_back(pauses);
    }
    EXPECT_NE(pauses_of_runs[0], pauses_of_runs[1]);
}

// A file system whose lock manager is missing (NFS without one) answers
// every lock with ENOLCK: no other program can hold a lock there either, so
// the run goes on without one, at once, as where the file system offers no
// locks: the file is opened once, not tried again. The lock is the third
// fcntl on a regular file, after the two that let its reads and writes wait
// once it is open.
struct unlockable_case {
    const char* name;
    const char* file;
    const char* injection;
};

void PrintTo(const unlockable_case& unlockable, std::ostream* out) { *out << unlockable.name; }

class lock_manager_missing : public testing::TestWithParam<unlockable_case> {};

TEST_P(lock_manager_missing, LetsTheRunGoOnWithoutTheLock) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const unlockable_case& unlockable = GetParam();
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", long_old_content);
    scratch_directory elsewhere;
    const run_result run = scratch.run(
        {.tracing = {"-P", unlockable.file, "-P", scratch.file(unlockable.file), "-o", elsewhere.file("trace"), "-e",
                     "trace=openat,flock,?fcntl64,fcntl", "-e", unlockable.injection},
         .timeout_ms = run_timeout_ms});
    expect_success(scratch, run);
    EXPECT_EQ(scratch.read("MONTO.TXT"), amount_text);
    const std::string trace = elsewhere.read("trace").value_or("");
    size_t openings = 0;
    for (size_t at = trace.find("openat("); at != std::string::npos; at = trace.find("openat(", at + 1)) ++openings;
    EXPECT_EQ(openings, 1u) << trace;
    // The refusal fell on the lock itself.
    bool lock_refused = false;
    for (size_t start = 0, end; start < trace.size(); start = end + 1) {
        end = std::min(trace.find('\n', start), trace.size());
        const std::string entry = trace.substr(start, end - start);
        const bool is_lock = entry.find("F_OFD_SETLK") != std::string::npos || entry.rfind("flock(", 0) == 0;
        lock_refused = lock_refused || (is_lock && entry.find("ENOLCK") != std::string::npos &&
                                        entry.find("(INJECTED)") != std::string::npos);
    }
    EXPECT_TRUE(lock_refused) << trace;
}

INSTANTIATE_TEST_SUITE_P(EachFileAndFamily, lock_manager_missing, testing::Values(
    unlockable_case{"AmountFileFlock", "MONTO.TXT", "inject=flock:error=ENOLCK"},
    unlockable_case{"AmountFileOpenFileLock", "MONTO.TXT", "inject=?fcntl64,fcntl:error=ENOLCK:when=3"},
    unlockable_case{"ResultFileFlock", "TEXTO", "inject=flock:error=ENOLCK"},
    unlockable_case{"ResultFileOpenFileLock", "TEXTO", "inject=?fcntl64,fcntl:error=ENOLCK:when=3"}),
    [](const testing::TestParamInfo<unlockable_case>& tested) { return std::string(tested.param.name); });

// What another program sees of the run's own locks while it reads the amount
// file or writes the result file: the system call in between is delayed.
struct seen_lock {
    bool exclusive_flock_refused;
    bool shared_flock_refused;
    short record_lock_in_the_way_of_a_reader;  // F_UNLCK when none
    short record_lock_in_the_way_of_a_writer;
};

seen_lock look_at_locks(const std::string& path) {
    seen_lock seen{false, false, F_UNLCK, F_UNLCK};
    const int handle = open(path.c_str(), O_RDONLY);
    if (handle < 0) return seen;
    seen.exclusive_flock_refused = flock(handle, LOCK_EX | LOCK_NB) != 0;
    if (!seen.exclusive_flock_refused) flock(handle, LOCK_UN);
    seen.shared_flock_refused = flock(handle, LOCK_SH | LOCK_NB) != 0;
    for (const short type : {short{F_RDLCK}, short{F_WRLCK}}) {
        struct flock region {};
        region.l_type = type;
        region.l_whence = SEEK_SET;
        if (fcntl(handle, F_GETLK, &region) != 0) region.l_type = F_UNLCK;
        (type == F_RDLCK ? seen.record_lock_in_the_way_of_a_reader : seen.record_lock_in_the_way_of_a_writer) =
            region.l_type;
    }
    close(handle);
    return seen;
}

struct own_lock_case {
    const char* name;
    const char* file;
    const char* delayed_call;
    seen_lock seen;
};

void PrintTo(const own_lock_case& held, std::ostream* out) { *out << held.name; }

class own_locks : public testing::TestWithParam<own_lock_case> {};

TEST_P(own_locks, AreSeenByOtherPrograms) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const own_lock_case& held = GetParam();
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    const std::string delay = std::string("inject=") + held.delayed_call + ":delay_enter=2000000:when=1";
    started_run started = scratch.begin({.tracing = {"-P", held.file, "-P", scratch.file(held.file), "-e", delay},
                                         .timeout_ms = run_timeout_ms});
    // Looks until the run holds the file, within the delay.
    seen_lock seen{};
    for (int look = 0; look < 190; ++look) {
        seen = look_at_locks(scratch.file(held.file));
        if (seen.exclusive_flock_refused && seen.record_lock_in_the_way_of_a_writer != F_UNLCK) break;
        usleep(10'000);
    }
    expect_success(scratch, finish(started));
    EXPECT_EQ(seen.exclusive_flock_refused, held.seen.exclusive_flock_refused);
    EXPECT_EQ(seen.shared_flock_refused, held.seen.shared_flock_refused);
    EXPECT_EQ(seen.record_lock_in_the_way_of_a_reader, held.seen.record_lock_in_the_way_of_a_reader);
    EXPECT_EQ(seen.record_lock_in_the_way_of_a_writer, held.seen.record_lock_in_the_way_of_a_writer);
}

INSTANTIATE_TEST_SUITE_P(WhileInUse, own_locks, testing::Values(
    // Other readers may read the amount file with the run, writers may not.
    own_lock_case{"AmountFileShared", "MONTO.TXT", "read", {true, false, F_UNLCK, F_RDLCK}},
    // Nobody else may read or write the result file while it is replaced.
    own_lock_case{"ResultFileExclusive", "TEXTO", "write", {true, true, F_WRLCK, F_WRLCK}}));

// ---------------------------------------------------------------------------
// Many runs in one directory, started together while another program
// replaces the amount file under its own exclusive locks.

const std::vector<std::pair<std::string, std::string>> changing_amounts = {
    {"2", "  $  DOS \r\n"},
    {"999999999999.99",
     "  $  NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES "
     "NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100\r\n"},
    {"1234.56", line},
    {"21031", "  $  VEINTIUN MIL TREINTA Y UNO \r\n"},
};

// Rewrites the amount file in place, again and again, under an exclusive
// lock of each family in turn, until let go.
partner change_amounts(const std::string& path) {
    return start_partner([&](const partner_ends& ends) {
        tell_ready(ends, true);
        for (size_t change = 0;; ++change) {
            pollfd released{ends.release, POLLIN, 0};
            if (poll(&released, 1, 0) > 0) return;
            const int handle = open(path.c_str(), O_RDWR);
            if (handle < 0) return;
            switch (change % 3) {
            case 0: flock(handle, LOCK_EX); break;
            case 1: record_lock(handle, F_SETLKW, F_WRLCK); break;
            default: record_lock(handle, F_OFD_SETLKW, F_WRLCK); break;
            }
            const std::string& amount = changing_amounts[change % changing_amounts.size()].first;
            (void)!ftruncate(handle, 0);
            (void)!write(handle, amount.data(), amount.size());
            close(handle);
            usleep(300);
        }
    });
}

TEST(ManyRunsAtOnce, LeaveOneWholeLineOfOneSuccessfulRun) {
    std::set<std::string> lines;
    for (const auto& [amount, words] : changing_amounts) lines.insert(words);
    constexpr int runs = 32;
    // Without a result file, with a longer one, with a shorter one.
    for (const std::string* before : {static_cast<const std::string*>(nullptr), &long_old_content, &old_words}) {
        SCOPED_TRACE(before == nullptr ? "no result file before" : *before);
        scratch_directory scratch;
        scratch.write("MONTO.TXT", changing_amounts[0].first);
        if (before != nullptr) scratch.write("TEXTO", *before);
        int gate[2];
        ASSERT_EQ(pipe2(gate, O_CLOEXEC), 0);
        partner changer = change_amounts(scratch.file("MONTO.TXT"));
        std::vector<started_run> started;
        for (int run = 0; run < runs; ++run)
            started.push_back(scratch.begin({.timeout_ms = run_timeout_ms, .gate = gate[0]}));
        const std::string opening(runs, 'g');
        ASSERT_EQ(write(gate[1], opening.data(), opening.size()), ssize_t(opening.size()));
        int succeeded = 0;
        for (started_run& each : started) {
            const run_result run = finish(each);
            EXPECT_FALSE(run.timed_out);
            EXPECT_EQ(run.errors, "");
            if (run.status == 0) {
                ++succeeded;
                EXPECT_EQ(run.output, "");
            } else {
                expect_failure(run, "Permission denied", 70);
            }
        }
        let_go(changer);
        close(gate[0]);
        close(gate[1]);
        EXPECT_GT(succeeded, 0);
        const std::optional<std::string> result = scratch.read("TEXTO");
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(lines.count(*result), 1u) << *result;
    }
}

// ---------------------------------------------------------------------------
// FIFOs and an endless source: every run ends by itself.

// A FIFO that the run, as an ordinary user, may read and write.
void make_fifo(const std::string& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
}

TEST(AmountFile, FifoWithoutWriterReadsAsEnded) {
    scratch_directory scratch;
    make_fifo(scratch.file("MONTO.TXT"));
    scratch.write("TEXTO", old_words);
    expect_failure(scratch.run({.timeout_ms = run_timeout_ms}), "Input past end of file", 62);
    EXPECT_EQ(scratch.read("TEXTO"), old_words);
}

// The run waits for the rest of the amount that the writer is still sending:
// the writer sends the rest only once the run has taken the first bytes out
// of the FIFO, and tells whether it saw that.
TEST(AmountFile, FifoWithAWriterGivesItsAmount) {
    scratch_directory scratch;
    const std::string fifo = scratch.file("MONTO.TXT");
    make_fifo(fifo);
    partner writer = start_partner([&](const partner_ends& ends) {
        // Open for reading too, so that neither opening waits for the other.
        const int handle = open(fifo.c_str(), O_RDWR);
        tell_ready(ends, handle >= 0 && write(handle, "1234", 4) == 4);
        int unread = 4;
        for (int look = 0; look < 1000 && unread > 0; ++look) {
            if (ioctl(handle, FIONREAD, &unread) != 0) break;
            if (unread > 0) usleep(10'000);
        }
        (void)!write(ends.report, unread == 0 ? "taken" : "unread", unread == 0 ? 5 : 6);
        (void)!write(handle, ".56\r\n", 5);
        wait_for_release(ends);
    });
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms});
    EXPECT_EQ(let_go(writer), "taken") << "the run never read the first bytes before the rest came";
    expect_success(scratch, run);
}

TEST(AmountFile, EndlessSourceFailsWith5) {
    scratch_directory scratch;
    ASSERT_EQ(symlink("/dev/zero", scratch.file("MONTO.TXT").c_str()), 0);
    scratch.write("TEXTO", old_words);
    expect_failure(scratch.run({.timeout_ms = run_timeout_ms}), "Illegal function call", 5);
    EXPECT_EQ(scratch.read("TEXTO"), old_words);
}

// The blanks after the field from a source that never ends are read only up
// to the bound: the field stands.
TEST(AmountFile, EndlessBlanksAfterTheFieldGiveItsAmount) {
    scratch_directory scratch;
    const std::string fifo = scratch.file("MONTO.TXT");
    make_fifo(fifo);
    partner writer = start_partner([&](const partner_ends& ends) {
        const int handle = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        tell_ready(ends, handle >= 0 && write(handle, "5 ", 2) == 2);
        const std::string blanks(4096, ' ');
        pollfd waits[] = {{handle, POLLOUT, 0}, {ends.release, POLLIN, 0}};
        while (poll(waits, 2, -1) > 0 && waits[1].revents == 0) (void)!write(handle, blanks.data(), blanks.size());
    });
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms});
    let_go(writer);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), "  $  CINCO \r\n");
}

TEST(ResultFile, FifoWithoutReaderIsAnUnavailableDevice) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    make_fifo(scratch.file("TEXTO"));
    expect_failure(scratch.run({.timeout_ms = run_timeout_ms}), "Device unavailable", 68);
}

TEST(ResultFile, FifoWithAReaderGetsTheLine) {
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    const std::string fifo = scratch.file("TEXTO");
    make_fifo(fifo);
    partner reader = start_partner([&](const partner_ends& ends) {
        const int handle = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        tell_ready(ends, handle >= 0);
        // Everything until the writer closes, or until let go.
        std::string received;
        for (;;) {
            pollfd waiting[2] = {{handle, POLLIN, 0}, {ends.release, POLLIN, 0}};
            if (poll(waiting, 2, -1) < 0) break;
            if (waiting[0].revents == 0) break;
            char block[512];
            const ssize_t count = read(handle, block, sizeof block);
            if (count > 0) received.append(block, size_t(count));
            else if (count == 0 || errno != EAGAIN) break;
        }
        (void)!write(ends.report, received.data(), received.size());
    });
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms});
    EXPECT_EQ(let_go(reader), line);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
}

// Whether the run has read everything written to the FIFO, which the
// writer holds open for reading too: then nothing waits in it.
bool read_by_the_run(int fifo) {
    int waiting = 1;
    return ioctl(fifo, FIONREAD, &waiting) == 0 && waiting == 0;
}

// A writer that sends the pieces, each once the run has read the one
// before, so that each comes to a read of its own.
partner writer_in_pieces(const std::string& fifo, const std::vector<std::string>& pieces) {
    return start_partner([&](const partner_ends& ends) {
        const int handle = open(fifo.c_str(), O_RDWR);
        tell_ready(ends, handle >= 0);
        bool each_read_alone = true;
        for (const std::string& piece : pieces) {
            for (int tries = 0; !read_by_the_run(handle); ++tries) {
                if (tries == 10'000) each_read_alone = false;
                usleep(1000);
            }
            if (write(handle, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size()))
                each_read_alone = false;
        }
        while (!read_by_the_run(handle)) usleep(1000);
        (void)!write(ends.report, each_read_alone ? "y" : "n", 1);
        wait_for_release(ends);
    });
}

struct split_mark_case {
    const char* name;
    std::vector<std::string> pieces;
};

void PrintTo(const split_mark_case& split, std::ostream* out) { *out << split.name; }

class split_mark : public testing::TestWithParam<split_mark_case> {};

// The UTF-16 text of 12, or its UTF-8, with the mark cut by the reads.
TEST_P(split_mark, IsStillTheMark) {
    scratch_directory scratch;
    const std::string fifo = scratch.file("MONTO.TXT");
    make_fifo(fifo);
    partner writer = writer_in_pieces(fifo, GetParam().pieces);
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms});
    EXPECT_EQ(let_go(writer), "y") << "a piece did not come to a read of its own";
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), "  $  DOCE \r\n");
}

INSTANTIATE_TEST_SUITE_P(EachMark, split_mark, testing::Values(
    split_mark_case{"LittleEndian", {"\xFF", "\xFE" "1\0" "2\0" "\r\0\n\0"s}},
    split_mark_case{"BigEndian", {"\xFE", "\xFF" "\0" "1\0" "2\0\r\0\n"s}},
    split_mark_case{"Utf8", {"\xEF\xBB", "\xBF" "12\r\n"}},
    split_mark_case{"Utf8ByteByByte", {"\xEF", "\xBB", "\xBF", "12\r\n"}}),
    [](const testing::TestParamInfo<split_mark_case>& tested) { return std::string(tested.param.name); });

// A writer that sends `first`, then a blank every `interval_ms`, each once
// the run has read the one before, until it is let go; it tells how many of
// its writes the run read.
partner trickling_writer(const std::string& fifo, const std::string& first, int interval_ms) {
    return start_partner([&](const partner_ends& ends) {
        const int handle = open(fifo.c_str(), O_RDWR);
        tell_ready(ends, handle >= 0 && write(handle, first.data(), first.size()) == ssize_t(first.size()));
        int read_writes = 0;
        for (;;) {
            pollfd release{ends.release, POLLIN, 0};
            if (poll(&release, 1, interval_ms) != 0) break;
            if (!read_by_the_run(handle)) continue;
            ++read_writes;
            if (write(handle, " ", 1) != 1) break;
        }
        const std::string told = std::to_string(read_writes);
        (void)!write(ends.report, told.data(), told.size());
    });
}

// Blanks after the field that keep coming, each sooner than the moment
// that the run waits after the field: the run still ends there.
TEST(AmountFile, TrickleAfterTheFieldEndsAMomentAfterIt) {
    scratch_directory scratch;
    const std::string fifo = scratch.file("MONTO.TXT");
    make_fifo(fifo);
    partner writer = trickling_writer(fifo, "5 ", static_cast<int>(after_field_ms / 2));
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms});
    const std::string read_writes = let_go(writer);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), "  $  CINCO \r\n");
    // The field, and at least one blank that came after a wait.
    EXPECT_GE(std::atoi(read_writes.c_str()), 2) << read_writes;
}

// A partner that never acts: a FIFO as the amount file whose writer keeps
// it open and sends nothing, a FIFO as the result file whose reader never
// reads once the pipe is full, a terminal as the amount file where nobody
// types. A read waits for it until the reading's time is up, a write
// partner_wait_ms, then the run fails as a device that does not answer.
partner silent_writer(const std::string& fifo) {
    return start_partner([&](const partner_ends& ends) {
        // Open for reading too, so that the opening does not wait.
        tell_ready(ends, open(fifo.c_str(), O_RDWR) >= 0);
        wait_for_release(ends);
    });
}

partner reader_that_never_reads(const std::string& fifo) {
    return start_partner([&](const partner_ends& ends) {
        const int handle = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        const std::string block(4096, 'f');
        while (write(handle, block.data(), block.size()) > 0) {}
        while (write(handle, "f", 1) > 0) {}
        tell_ready(ends, handle >= 0 && errno == EAGAIN);
        wait_for_release(ends);
    });
}

// The run of a silent partner's file, and its partner.
struct silent_partner_run {
    scratch_directory scratch;
    partner other{};
    std::optional<std::string> amount_afterwards;  // nullopt: a FIFO
    std::optional<std::string> result_afterwards;
};

void with_silent_writer(silent_partner_run& run) {
    make_fifo(run.scratch.file("MONTO.TXT"));
    run.scratch.write("TEXTO", old_words);
    run.other = silent_writer(run.scratch.file("MONTO.TXT"));
    run.result_afterwards = old_words;
}

void with_reader_that_never_reads(silent_partner_run& run) {
    run.scratch.write("MONTO.TXT", amount_text);
    make_fifo(run.scratch.file("TEXTO"));
    run.other = reader_that_never_reads(run.scratch.file("TEXTO"));
    run.amount_afterwards = amount_text;
}

void expect_device_timeout(const silent_partner_run& run, const run_result& result) {
    expect_failure(result, "Device timeout", 24);
    if (run.amount_afterwards) {
        EXPECT_EQ(run.scratch.read("MONTO.TXT"), run.amount_afterwards);
    }
    if (run.result_afterwards) {
        EXPECT_EQ(run.scratch.read("TEXTO"), run.result_afterwards);
    }
}

// The real wait, for a read and a write at once; and beside them blanks
// that trickle before the field, each well within a wait: the reading as a
// whole ends at its time all the same.
TEST(SilentPartner, FailsAsADeviceTimeoutAfterTheWait) {
    using clock = std::chrono::steady_clock;
    silent_partner_run reading, writing, trickling;
    with_silent_writer(reading);
    with_reader_that_never_reads(writing);
    make_fifo(trickling.scratch.file("MONTO.TXT"));
    trickling.scratch.write("TEXTO", old_words);
    trickling.result_afterwards = old_words;
    constexpr int trickle_ms = 500;
    trickling.other = trickling_writer(trickling.scratch.file("MONTO.TXT"), " ", trickle_ms);
    const unsigned timeout_ms = std::max(partner_wait_ms, longest_device_reading_ms) + run_timeout_ms;
    const auto started = clock::now();
    started_run read_run = reading.scratch.begin({.timeout_ms = timeout_ms});
    started_run write_run = writing.scratch.begin({.timeout_ms = timeout_ms});
    started_run trickle_run = trickling.scratch.begin({.timeout_ms = timeout_ms});
    const run_result read_result = finish(read_run);
    const auto read_took = clock::now() - started;
    const run_result write_result = finish(write_run);
    const auto both_took = clock::now() - started;
    const run_result trickle_result = finish(trickle_run);
    const auto all_took = clock::now() - started;
    // The later partner holds the ends of the earlier one's pipes.
    const std::string read_writes = let_go(trickling.other);
    let_go(writing.other);
    let_go(reading.other);
    {
        SCOPED_TRACE("reading");
        expect_device_timeout(reading, read_result);
        EXPECT_GE(read_took, std::chrono::milliseconds(longest_device_reading_ms));
    }
    {
        SCOPED_TRACE("writing");
        expect_device_timeout(writing, write_result);
        EXPECT_GE(both_took, std::chrono::milliseconds(partner_wait_ms));
    }
    {
        SCOPED_TRACE("trickling");
        expect_device_timeout(trickling, trickle_result);
        EXPECT_GE(all_took, std::chrono::milliseconds(longest_device_reading_ms));
        // The blanks kept coming to the run for most of its time.
        EXPECT_GE(std::atoi(read_writes.c_str()), static_cast<int>(longest_device_reading_ms / trickle_ms / 2))
            << read_writes;
    }
}

// The same, and the terminal, with strace answering each wait at once that
// its time is up; the trace shows how long the run asked to wait: a write
// its partner's whole wait, a read what is left of the reading's time.
struct silent_partner_case {
    const char* name;
    const char* file;
    void (*prepare)(silent_partner_run& run);
    unsigned longest_wait_ms;
    unsigned shortest_wait_ms;
};

// The number that begins at `at` in the text, or -1.
long long number_at(const std::string& text, size_t at) {
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return -1;
    return std::stoll(text.substr(at));
}

// The milliseconds that each poll or ppoll of the trace waits at most: the
// last argument of a poll, the time of a ppoll.
std::vector<long long> waits_in(const std::string& trace) {
    std::vector<long long> waits;
    std::istringstream lines(trace);
    for (std::string traced; std::getline(lines, traced);) {
        const size_t seconds = traced.find("{tv_sec=");
        const size_t nanoseconds = traced.find(", tv_nsec=");
        if (traced.find("ppoll(") != std::string::npos && seconds != std::string::npos &&
            nanoseconds != std::string::npos) {
            waits.push_back(number_at(traced, seconds + 8) * 1000 + number_at(traced, nanoseconds + 10) / 1'000'000);
            continue;
        }
        const size_t call_end = traced.find(") = ");
        if (traced.find("poll(") == std::string::npos || call_end == std::string::npos) continue;
        const size_t last_argument = traced.rfind(", ", call_end);
        if (last_argument != std::string::npos) waits.push_back(number_at(traced, last_argument + 2));
    }
    return waits;
}

void PrintTo(const silent_partner_case& silent, std::ostream* out) { *out << silent.name; }

class silent_partner : public testing::TestWithParam<silent_partner_case> {};

TEST_P(silent_partner, IsWaitedForABoundedTime) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const silent_partner_case& silent = GetParam();
    silent_partner_run run;
    silent.prepare(run);
    scratch_directory elsewhere;
    const run_result result = run.scratch.run(
        {.tracing = {"-P", silent.file, "-P", run.scratch.file(silent.file), "-o", elsewhere.file("trace"), "-e",
                     "trace=?poll,?ppoll", "-e", "inject=?poll,?ppoll:retval=0"},
         .timeout_ms = run_timeout_ms});
    if (run.other.process > 0) let_go(run.other);
    expect_device_timeout(run, result);
    const std::string trace = elsewhere.read("trace").value_or("");
    const std::vector<long long> waits = waits_in(trace);
    ASSERT_EQ(waits.size(), 1u) << trace;
    EXPECT_LE(waits[0], silent.longest_wait_ms) << trace;
    EXPECT_GE(waits[0], silent.shortest_wait_ms) << trace;
}

// A terminal as the amount file, that the ordinary user of the run may read.
// The terminal stays open for as long as the test program runs.
void with_terminal_nobody_types_at(silent_partner_run& run) {
    static const int master = [] {
        const int opened = posix_openpt(O_RDWR | O_NOCTTY);
        if (opened >= 0 && (grantpt(opened) != 0 || unlockpt(opened) != 0)) return -1;
        return opened;
    }();
    ASSERT_GE(master, 0) << "no pseudo-terminal";
    const char* terminal = ptsname(master);
    ASSERT_NE(terminal, nullptr);
    chmod(terminal, 0666);
    ASSERT_EQ(symlink(terminal, run.scratch.file("MONTO.TXT").c_str()), 0);
    run.scratch.write("TEXTO", old_words);
    run.result_afterwards = old_words;
}

INSTANTIATE_TEST_SUITE_P(EachPartner, silent_partner, testing::Values(
    // The reading's time runs from before its first read; the run under
    // strace takes far less than the two seconds allowed for it.
    silent_partner_case{"AmountFifoWriter", "MONTO.TXT", with_silent_writer, longest_device_reading_ms,
                        longest_device_reading_ms - 2000},
    silent_partner_case{"ResultFifoReader", "TEXTO", with_reader_that_never_reads, partner_wait_ms, partner_wait_ms},
    silent_partner_case{"AmountTerminal", "MONTO.TXT", with_terminal_nobody_types_at, longest_device_reading_ms,
                        longest_device_reading_ms - 2000}),
    [](const testing::TestParamInfo<silent_partner_case>& tested) { return std::string(tested.param.name); });

// ---------------------------------------------------------------------------
// Result files that grant write to nobody, run as root (the ordinary user's
// case is among the failure reports).

struct read_only_case {
    const char* name;
    mode_t mode;
    bool refused;
};

void PrintTo(const read_only_case& file, std::ostream* out) { *out << file.name; }

class read_only_for_root : public testing::TestWithParam<read_only_case> {};

TEST_P(read_only_for_root, IsRefusedAsForAnyUser) {
    const read_only_case& file = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    ASSERT_EQ(chmod(scratch.file("TEXTO").c_str(), file.mode), 0);
    const run_result run = scratch.run({.as_root = true});
    if (file.refused) {
        expect_failure(run, "Path/File access error", 75);
        EXPECT_EQ(scratch.read("TEXTO"), old_words);
    } else {
        expect_success(scratch, run);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, read_only_for_root, testing::Values(
    read_only_case{"WriteForNobody", 0444, true},
    read_only_case{"NoPermissionsAtAll", 0, true},
    // The owner may not write, everyone else may: not a read-only file.
    read_only_case{"WriteForOthers", 0466, false}));

// ---------------------------------------------------------------------------
// The creation mask, links and a removed directory.

TEST(CreatedResultFile, IsWritableByItsOwnerWhateverTheMask) {
    for (const int mask : {0222, 0277, 0777}) {
        SCOPED_TRACE(mask);
        scratch_directory scratch;
        scratch.write("MONTO.TXT", amount_text);
        const run_result first = scratch.run({.file_mask = mask});
        struct stat info {};
        ASSERT_EQ(stat(scratch.file("TEXTO").c_str(), &info), 0);
        EXPECT_NE(info.st_mode & S_IWUSR, 0u);
        // The mask may leave the owner no read (0777 leaves -w-------): an
        // ordinary user gives itself read to look at the words, and then
        // puts the mode back as the run left it.
        const auto words = [&] {
            EXPECT_EQ(chmod(scratch.file("TEXTO").c_str(), info.st_mode | S_IRUSR), 0);
            const auto bytes = scratch.read("TEXTO");
            EXPECT_EQ(chmod(scratch.file("TEXTO").c_str(), info.st_mode), 0);
            return bytes;
        };
        EXPECT_EQ(first.output, "");
        EXPECT_EQ(first.status, 0);
        EXPECT_EQ(words(), line);
        // The next run finds a file that it may write.
        scratch.write("MONTO.TXT", "2");
        const run_result again = scratch.run({.file_mask = mask});
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(words(), "  $  DOS \r\n");
    }
}

struct link_case {
    const char* name;
    void (*prepare)(const scratch_directory& scratch);
    const char* message;  // nullptr: the run succeeds
    int status;
    // The file that must hold the line afterwards, or the amount unchanged.
    const char* file_afterwards;
    const char* bytes_afterwards;  // nullptr: the line
};

void PrintTo(const link_case& links, std::ostream* out) { *out << links.name; }

class linked_files : public testing::TestWithParam<link_case> {};

TEST_P(linked_files, KeepTheAmountFileAndFollowTheLinks) {
    const link_case& links = GetParam();
    scratch_directory scratch;
    links.prepare(scratch);
    const run_result run = scratch.run();
    if (links.message == nullptr) {
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.status, 0);
    } else {
        expect_failure(run, links.message, links.status);
    }
    EXPECT_EQ(scratch.read(links.file_afterwards),
              links.bytes_afterwards == nullptr ? line : std::string(links.bytes_afterwards));
}

INSTANTIATE_TEST_SUITE_P(ResultFile, linked_files, testing::Values(
    link_case{"HardLinkToTheAmountFile",
              [](const scratch_directory& scratch) {
                  scratch.write("MONTO.TXT", amount_text);
                  ASSERT_EQ(link(scratch.file("MONTO.TXT").c_str(), scratch.file("TEXTO").c_str()), 0);
              },
              "Path/File access error", 75, "MONTO.TXT", "1234.56"},
    link_case{"SymbolicLinkToTheAmountFile",
              [](const scratch_directory& scratch) {
                  scratch.write("MONTO.TXT", amount_text);
                  ASSERT_EQ(symlink("MONTO.TXT", scratch.file("TEXTO").c_str()), 0);
              },
              "Path/File access error", 75, "MONTO.TXT", "1234.56"},
    link_case{"AmountFileLinkedToTheResultFile",
              [](const scratch_directory& scratch) {
                  scratch.write("TEXTO", amount_text);
                  ASSERT_EQ(symlink("TEXTO", scratch.file("MONTO.TXT").c_str()), 0);
              },
              "Path/File access error", 75, "TEXTO", "1234.56"},
    // Created through the link, as a shell's redirection would.
    link_case{"DanglingSymbolicLink",
              [](const scratch_directory& scratch) {
                  scratch.write("MONTO.TXT", amount_text);
                  ASSERT_EQ(symlink("words.txt", scratch.file("TEXTO").c_str()), 0);
              },
              nullptr, 0, "words.txt", nullptr},
    link_case{"SymbolicLinkIntoAMissingDirectory",
              [](const scratch_directory& scratch) {
                  scratch.write("MONTO.TXT", amount_text);
                  ASSERT_EQ(symlink("gone/words.txt", scratch.file("TEXTO").c_str()), 0);
              },
              "Too many files", 67, "MONTO.TXT", "1234.56"}));

TEST(CurrentDirectory, RemovedIsAMissingPath) {
    scratch_directory scratch;
    expect_failure(scratch.run({.remove_directory = true}), "Path not found", 76);
}

// ---------------------------------------------------------------------------
// Standard handles closed at the start, and system calls that a signal
// interrupts. strace shows the descriptors that the files get.

std::vector<std::string> traced_files(const scratch_directory& scratch) {
    std::vector<std::string> arguments;
    for (const char* name : {"MONTO.TXT", "TEXTO"}) arguments.insert(arguments.end(), {"-P", name, "-P", scratch.file(name)});
    return arguments;
}

// The descriptors that the openings of the two files returned.
std::vector<int> descriptors_opened(const std::string& trace) {
    std::vector<int> descriptors;
    size_t start = 0;
    while (start < trace.size()) {
        size_t end = trace.find('\n', start);
        if (end == std::string::npos) end = trace.size();
        const std::string entry = trace.substr(start, end - start);
        start = end + 1;
        if (entry.rfind("openat(", 0) != 0) continue;
        if (entry.find("\"TEXTO\"") == std::string::npos && entry.find("\"MONTO.TXT\"") == std::string::npos)
            continue;
        const size_t equals = entry.rfind(" = ");
        if (equals == std::string::npos) continue;
        const int answer = std::atoi(entry.c_str() + equals + 3);
        if (answer >= 0) descriptors.push_back(answer);
    }
    return descriptors;
}

struct closed_handle_case {
    int handle;
    // EINTR at every first attempt to open the null device in its place.
    bool opening_interrupted;
};

void PrintTo(const closed_handle_case& closed, std::ostream* out) {
    *out << "handle " << closed.handle << (closed.opening_interrupted ? ", its opening interrupted" : "");
}

class closed_standard_handle : public testing::TestWithParam<closed_handle_case> {};

TEST_P(closed_standard_handle, NeverBecomesAFileOfTheRun) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const closed_handle_case& closed = GetParam();
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", long_old_content);
    // Kept outside the directory of the run.
    scratch_directory elsewhere;
    std::vector<std::string> tracing = traced_files(scratch);
    tracing.insert(tracing.end(), {"-P", "/dev/null", "-o", elsewhere.file("trace"), "-e", "trace=openat"});
    if (closed.opening_interrupted) tracing.insert(tracing.end(), {"-e", "inject=openat:error=EINTR:when=1+2"});
    const run_result run = scratch.run({.tracing = tracing, .closed_handles = {closed.handle}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), line);
    const std::string trace = elsewhere.read("trace").value_or("");
    if (closed.opening_interrupted) {
        EXPECT_NE(trace.find("(INJECTED)"), std::string::npos) << "no injection fired";
    }
    const std::vector<int> descriptors = descriptors_opened(trace);
    // One opening of each file.
    EXPECT_EQ(descriptors.size(), 2u);
    for (const int descriptor : descriptors) EXPECT_GT(descriptor, 2);
}

INSTANTIATE_TEST_SUITE_P(EachHandle, closed_standard_handle, testing::Values(
    closed_handle_case{0, false}, closed_handle_case{1, false}, closed_handle_case{2, false},
    closed_handle_case{1, true}),
    [](const testing::TestParamInfo<closed_handle_case>& param_info) {
        return "Handle" + std::to_string(param_info.param.handle) + (param_info.param.opening_interrupted ? "Interrupted" : "");
    });

// A report while the result file is open goes to the null device, not into
// the file: the first write to the result file fails on its device.
TEST(ClosedStandardOutput, ReportStaysOutOfTheResultFile) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    std::vector<std::string> tracing = traced_files(scratch);
    tracing.insert(tracing.end(), {"-e", "inject=write:error=ENXIO:when=1"});
    const run_result run = scratch.run({.tracing = tracing, .closed_handles = {1}});
    EXPECT_GT(run.injected, 0) << "no injection fired";
    EXPECT_EQ(run.status, 68);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(scratch.read("TEXTO"), "");
}

// The same where no null device can take the place of the closed handles,
// as in a bare chroot: the run's files still never take descriptors 0 to 2,
// and the report is lost instead of landing in the result file.
class closed_without_null_device : public testing::TestWithParam<std::vector<int>> {};

TEST_P(closed_without_null_device, ReportStaysOutOfTheResultFile) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    if (!null_device_can_be_hidden()) GTEST_SKIP() << "needs root and a mount namespace of its own";
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    // The trace goes where the run may write it: there is no /dev/null.
    scratch_directory elsewhere;
    std::vector<std::string> tracing = traced_files(scratch);
    tracing.insert(tracing.end(), {"-o", elsewhere.file("trace"), "-e", "inject=write:error=ENXIO:when=1"});
    const run_result run =
        scratch.run({.tracing = tracing, .closed_handles = GetParam(), .without_null_device = true});
    EXPECT_EQ(run.status, 68);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(scratch.read("TEXTO"), "");
    EXPECT_EQ(scratch.read("MONTO.TXT"), amount_text);
}

INSTANTIATE_TEST_SUITE_P(Handles, closed_without_null_device,
                         testing::Values(std::vector<int>{1}, std::vector<int>{1, 2}),
                         [](const testing::TestParamInfo<std::vector<int>>& tested) {
                             return tested.param.size() == 1 ? std::string("Output") : std::string("OutputAndErrors");
                         });

struct interrupted_case {
    const char* file;
    const char* call;
};

void PrintTo(const interrupted_case& call, std::ostream* out) { *out << call.file << " " << call.call; }

class interrupted_calls : public testing::TestWithParam<interrupted_case> {};

// Every first attempt of the call on the file meets EINTR; the run goes on
// as if nothing had happened.
TEST_P(interrupted_calls, AreMadeAgain) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const interrupted_case& call = GetParam();
    for (const std::string* before : {static_cast<const std::string*>(nullptr), &long_old_content}) {
        SCOPED_TRACE(before == nullptr ? "no result file before" : "a longer result file before");
        scratch_directory scratch;
        scratch.write("MONTO.TXT", amount_text);
        if (before != nullptr) scratch.write("TEXTO", *before);
        const std::string injection = std::string("inject=") + call.call + ":error=EINTR:when=1+2";
        const run_result run = scratch.run({.tracing = {"-P", call.file, "-P", scratch.file(call.file), "-e", injection}});
        EXPECT_GT(run.injected, 0) << "no injection fired";
        expect_success(scratch, run);
        EXPECT_EQ(scratch.read("MONTO.TXT"), amount_text);
    }
}

INSTANTIATE_TEST_SUITE_P(EachCall, interrupted_calls, testing::Values(
    interrupted_case{"MONTO.TXT", "openat"}, interrupted_case{"MONTO.TXT", "%fstat"},
    // Where a long has 32 bits, the locks and the flags may go through fcntl64.
    interrupted_case{"MONTO.TXT", "fcntl,?fcntl64"}, interrupted_case{"MONTO.TXT", "flock"},
    interrupted_case{"MONTO.TXT", "read"}, interrupted_case{"MONTO.TXT", "close"},
    interrupted_case{"TEXTO", "openat"}, interrupted_case{"TEXTO", "%fstat"},
    interrupted_case{"TEXTO", "fcntl,?fcntl64"}, interrupted_case{"TEXTO", "flock"},
    // Where a long has 32 bits, the C library moves in a file and cuts it
    // through the system calls that carry a 64-bit offset.
    interrupted_case{"TEXTO", sizeof(long) < 8 ? "_llseek" : "lseek"},
    interrupted_case{"TEXTO", sizeof(long) < 8 ? "ftruncate64" : "ftruncate"},
    interrupted_case{"TEXTO", "write"}, interrupted_case{"TEXTO", "close"}),
    [](const testing::TestParamInfo<interrupted_case>& param_info) {
        std::string name = std::string(param_info.param.file[0] == 'T' ? "ResultFile" : "AmountFile");
        for (const char* letter = param_info.param.call; *letter != '\0'; ++letter)
            if (std::isalnum(static_cast<unsigned char>(*letter))) name += *letter;
        return name;
    });

// ---------------------------------------------------------------------------
// The amount file changed or deleted by another program while the run reads
// it, a device under both names, and no descriptor left for the files.
// strace delays a read of the amount file, and the test acts while the run
// waits in it: the trace shows that it did.

// The trace that strace wrote into the directory, each run of blanks as
// one: strace lines its results up in a column.
std::string trace_in(const scratch_directory& elsewhere) {
    std::string trace;
    for (const char letter : elsewhere.read("trace").value_or(""))
        if (letter != ' ' || trace.empty() || trace.back() != ' ') trace += letter;
    return trace;
}

// Waits until the trace in the directory holds the text, within a few
// seconds.
bool trace_reaches(const scratch_directory& elsewhere, const std::string& text) {
    for (int look = 0; look < 1000; ++look) {
        if (trace_in(elsewhere).find(text) != std::string::npos) return true;
        usleep(5'000);
    }
    return false;
}

// Waits until the traced call whose line holds `text` has returned, as
// strace ends its line with " = " and the result; whether it gave a handle.
bool opening_returned(const scratch_directory& elsewhere, const std::string& text) {
    for (int look = 0; look < 1000; ++look) {
        const std::string trace = trace_in(elsewhere);
        const size_t at = trace.find(text);
        const size_t end = at == std::string::npos ? at : trace.find('\n', at);
        if (end != std::string::npos) {
            const std::string call = trace.substr(at, end - at);
            const size_t result = call.rfind(") = ");
            if (result != std::string::npos) return call.compare(result, 6, ") = -1") != 0;
        }
        usleep(5'000);
    }
    return false;
}

// 510 blanks, then the amount: its first two characters come in the first
// block of 512 bytes, the rest in the second read.
std::string across_two_reads(const std::string& amount) { return std::string(510, ' ') + amount; }

struct change_case {
    const char* name;
    // What the other program writes, and whether it cuts the file first.
    std::string content;
    bool cut;
    // What the run's second read got of it, as the trace shows the call.
    const char* second_read;
    const char* words;
};

void PrintTo(const change_case& change, std::ostream* out) { *out << change.name; }

class changed_during_the_read : public testing::TestWithParam<change_case> {};

// Read on, the run would take the first block of one content and the rest of
// another: 1276.54, or 12 from a file cut to 5.
TEST_P(changed_during_the_read, IsReadAgainFromTheStart) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    const change_case& change = GetParam();
    scratch_directory scratch;
    scratch.write("MONTO.TXT", across_two_reads("1234.56"));
    scratch_directory elsewhere;
    started_run started = scratch.begin(
        {.tracing = {"-P", "MONTO.TXT", "-P", scratch.file("MONTO.TXT"), "-o", elsewhere.file("trace"), "-e",
                     "trace=read", "-e", "inject=read:delay_enter=1500000:when=2"},
         .timeout_ms = run_timeout_ms});
    ASSERT_TRUE(trace_reaches(elsewhere, ", 512) = 512"));
    // Past the coarsest clock of the file systems' times, so that the write
    // has a time of its own even where the size stays.
    usleep(20'000);
    const int writer = open(scratch.file("MONTO.TXT").c_str(), O_WRONLY | (change.cut ? O_TRUNC : 0));
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, change.content.data(), change.content.size()), ssize_t(change.content.size()));
    close(writer);
    const bool written_before_the_second_read = trace_in(elsewhere).find("(DELAYED)") == std::string::npos;
    const run_result run = finish(started);
    const std::string trace = trace_in(elsewhere);
    ASSERT_TRUE(written_before_the_second_read);
    ASSERT_NE(trace.find(std::string(change.second_read) + " (DELAYED)"), std::string::npos) << trace;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(scratch.read("TEXTO"), change.words);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, changed_during_the_read, testing::Values(
    change_case{"RewrittenInPlace", across_two_reads("9876.54"), false, "\"76.54\", 512) = 5",
                "  $  NUEVE MIL OCHOCIENTOS SETENTA Y SEIS CON 54/100\r\n"},
    change_case{"CutAndRewrittenShorter", "5", true, "\"\", 512) = 0", "  $  CINCO \r\n"}),
    [](const testing::TestParamInfo<change_case>& tested) { return std::string(tested.param.name); });

// Rewrites the amount file in place again and again, without a lock, until
// let go.
partner keep_rewriting(const std::string& path) {
    return start_partner([&](const partner_ends& ends) {
        const int handle = open(path.c_str(), O_WRONLY);
        tell_ready(ends, handle >= 0);
        for (size_t change = 0;; ++change) {
            pollfd released{ends.release, POLLIN, 0};
            if (poll(&released, 1, 1) > 0) return;
            const char* amount = change % 2 == 0 ? "9876.54" : "1234.56";
            (void)!pwrite(handle, amount, 7, 0);
        }
    });
}

// Each read waits 20 ms, in which the file changes again: after the retries
// of a second the run fails as for a file that another program holds.
TEST(ChangingWithoutEnd, FailsWith70AndLeavesTheResultFile) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    scratch_directory elsewhere;
    partner writer = keep_rewriting(scratch.file("MONTO.TXT"));
    const run_result run = scratch.run(
        {.tracing = {"-P", "MONTO.TXT", "-P", scratch.file("MONTO.TXT"), "-o", elsewhere.file("trace"), "-e",
                     "trace=read", "-e", "inject=read:delay_enter=20000"},
         .timeout_ms = run_timeout_ms});
    let_go(writer);
    expect_failure(run, "Permission denied", 70);
    EXPECT_EQ(scratch.read("TEXTO"), old_words);
    // Read again from the start each time.
    const std::string trace = trace_in(elsewhere);
    size_t whole_readings = 0;
    for (size_t at = trace.find(", 512) = 7"); at != std::string::npos; at = trace.find(", 512) = 7", at + 1))
        ++whole_readings;
    EXPECT_GT(whole_readings, 1u) << trace;
}

// The amount file deleted while it is read: once the run has closed it, the
// system may give its number to the result file that the run creates, which
// is still not the amount file. Whether it does depends on the file system
// and on what else creates files meanwhile, so the case is made a few times
// until the new file has the old number.
TEST(DeletedDuringTheRead, LetsTheCreatedResultFileBeWritten) {
    if (!strace_can_trace()) GTEST_SKIP() << "strace cannot trace processes here";
    for (int attempt = 0; attempt < 8; ++attempt) {
        scratch_directory scratch;
        scratch.write("MONTO.TXT", amount_text);
        struct stat amount_file {};
        ASSERT_EQ(stat(scratch.file("MONTO.TXT").c_str(), &amount_file), 0);
        scratch_directory elsewhere;
        started_run started = scratch.begin(
            {.tracing = {"-P", "MONTO.TXT", "-P", scratch.file("MONTO.TXT"), "-o", elsewhere.file("trace"), "-e",
                         "trace=openat,read", "-e", "inject=read:delay_enter=300000:when=1"},
             .timeout_ms = run_timeout_ms});
        // The opening's line is written when the call begins and ended with
        // its result when it returns: the file is deleted only once it is
        // open.
        ASSERT_TRUE(trace_reaches(elsewhere, "MONTO.TXT\", O_RDONLY"));
        ASSERT_TRUE(opening_returned(elsewhere, "MONTO.TXT\", O_RDONLY")) << trace_in(elsewhere);
        ASSERT_EQ(unlink(scratch.file("MONTO.TXT").c_str()), 0);
        const bool deleted_before_the_read = trace_in(elsewhere).find("(DELAYED)") == std::string::npos;
        const run_result run = finish(started);
        ASSERT_TRUE(deleted_before_the_read);
        struct stat result_file {};
        ASSERT_EQ(stat(scratch.file("TEXTO").c_str(), &result_file), 0);
        if (result_file.st_ino != amount_file.st_ino || result_file.st_dev != amount_file.st_dev) continue;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(scratch.read("TEXTO"), line);
        return;
    }
    GTEST_SKIP() << "the file system gave each new result file a number of its own";
}

// Both names links to one terminal: a device is never the file read before,
// so the amount typed at it is read and the words go to it.
TEST(TerminalUnderBothNames, ReadsTheAmountAndTakesTheWords) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0) << "no pseudo-terminal";
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    chmod(terminal.c_str(), 0666);
    // Held by the test, so that the terminal outlives the run's closes;
    // raw, so that the words reach the test as the run wrote them.
    const int held = open(terminal.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    termios settings{};
    ASSERT_EQ(tcgetattr(held, &settings), 0);
    cfmakeraw(&settings);
    ASSERT_EQ(tcsetattr(held, TCSANOW, &settings), 0);
    scratch_directory scratch;
    ASSERT_EQ(symlink(terminal.c_str(), scratch.file("MONTO.TXT").c_str()), 0);
    ASSERT_EQ(symlink(terminal.c_str(), scratch.file("TEXTO").c_str()), 0);
    ASSERT_EQ(write(master, "5,", 2), 2);
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms});
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.status, 0);
    std::string words;
    char block[256];
    for (pollfd ready{master, POLLIN, 0}; poll(&ready, 1, 100) > 0;) {
        const ssize_t count = read(master, block, sizeof block);
        if (count <= 0) break;
        words.append(block, size_t(count));
    }
    EXPECT_EQ(words, "  $  CINCO \r\n");
    close(held);
    close(master);
}

// No descriptor left for the amount file once the standard handles have
// theirs: too many files, whether the null device took the place of the
// closed ones or nothing could.
struct descriptor_case {
    const char* name;
    std::vector<int> closed_handles;
    bool without_null_device;
};

void PrintTo(const descriptor_case& limit, std::ostream* out) { *out << limit.name; }

class no_descriptor_left : public testing::TestWithParam<descriptor_case> {};

TEST_P(no_descriptor_left, IsTooManyFiles) {
    const descriptor_case& limit = GetParam();
    if (std::string(TALQUIRO_EMULATOR) != "") GTEST_SKIP() << "the emulator needs descriptors of its own";
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' run time needs descriptors of its own";
#endif
    if (limit.without_null_device && !null_device_can_be_hidden())
        GTEST_SKIP() << "needs root and a mount namespace of its own";
    scratch_directory scratch;
    scratch.write("MONTO.TXT", amount_text);
    scratch.write("TEXTO", old_words);
    const run_result run = scratch.run({.timeout_ms = run_timeout_ms,
                                        .closed_handles = limit.closed_handles,
                                        .descriptor_limit = 3,
                                        .without_null_device = limit.without_null_device});
    expect_failure(run, "Too many files", 67);
    EXPECT_EQ(scratch.read("TEXTO"), old_words);
}

INSTANTIATE_TEST_SUITE_P(ThreeDescriptors, no_descriptor_left, testing::Values(
    descriptor_case{"InputAndErrorsClosed", {0, 2}, false},
    descriptor_case{"InputClosedWithoutNullDevice", {0}, true}),
    [](const testing::TestParamInfo<descriptor_case>& tested) { return std::string(tested.param.name); });

}  // namespace
