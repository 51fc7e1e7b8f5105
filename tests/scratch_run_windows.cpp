// The process runner on Windows: talquiro.exe started with CreateProcessA in
// a scratch directory under the user's temporary directory, its standard
// output through a pipe and its standard error into a temporary file.

#include "tests/scratch_run.h"
#include "tests/windows/windows_runs.h"

#include <stdexcept>
#include <windows.h>

namespace {

// Long enough for a run that waits out every sharing retry; a run that takes
// longer is ended by the harness and counts as not having exited.
constexpr DWORD run_time_limit_ms = 60'000;

// A run that failed before it started is started again, twice at most.
constexpr int start_attempts = 3;

HANDLE inheritable(HANDLE handle) {
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

HANDLE open_null_input() {
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    return CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &security, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A temporary file that goes when its handle closes.
HANDLE open_error_file() {
    char directory[MAX_PATH];
    char name[MAX_PATH];
    if (GetTempPathA(sizeof directory, directory) == 0 || GetTempFileNameA(directory, "tqe", 0, name) == 0)
        throw std::runtime_error("no file for standard error");
    SECURITY_ATTRIBUTES security{sizeof security, nullptr, TRUE};
    const HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &security,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("no file for standard error");
    return file;
}

std::string read_all(HANDLE handle) {
    std::string bytes;
    char block[4096];
    DWORD count = 0;
    while (ReadFile(handle, block, sizeof block, &count, nullptr) && count > 0) bytes.append(block, count);
    return bytes;
}

// One run being started: its process and the handles of its output.
struct windows_run {
    PROCESS_INFORMATION process{};
    HANDLE output_reader = nullptr;
    HANDLE error_file = nullptr;
};

// Starts talquiro in the directory, suspended when asked; standard input is
// the null device.
windows_run start_run(const std::string& directory, bool suspended) {
    windows_run run;
    HANDLE output_writer = nullptr;
    if (!CreatePipe(&run.output_reader, &output_writer, nullptr, 1 << 16)) throw std::runtime_error("no pipe");
    inheritable(output_writer);
    run.error_file = open_error_file();
    const HANDLE input = open_null_input();

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output_writer;
    startup.hStdError = run.error_file;
    char command_line[] = "talquiro";
    const BOOL started = CreateProcessA(TALQUIRO_BINARY, command_line, nullptr, nullptr, TRUE,
                                        suspended ? CREATE_SUSPENDED : 0, nullptr, directory.c_str(), &startup,
                                        &run.process);
    CloseHandle(output_writer);
    CloseHandle(input);
    if (!started) {
        CloseHandle(run.output_reader);
        CloseHandle(run.error_file);
        run.output_reader = nullptr;
    }
    return run;
}

// Collects the output and the exit status of a started run.
run_result finish_run(windows_run& run) {
    run_result result{"", "", -1};
    if (run.output_reader == nullptr) {
        result.errors = "the process could not be started";
        result.status = 1;
        return result;
    }
    // The output of a run is far smaller than the pipe, so the wait comes first.
    if (WaitForSingleObject(run.process.hProcess, run_time_limit_ms) != WAIT_OBJECT_0) {
        TerminateProcess(run.process.hProcess, 255);
        WaitForSingleObject(run.process.hProcess, INFINITE);
        result.timed_out = true;
    } else {
        DWORD status = 0;
        if (GetExitCodeProcess(run.process.hProcess, &status)) result.status = static_cast<int>(status);
    }
    result.output = read_all(run.output_reader);
    SetFilePointer(run.error_file, 0, nullptr, FILE_BEGIN);
    result.errors = read_all(run.error_file);
    CloseHandle(run.output_reader);
    CloseHandle(run.error_file);
    CloseHandle(run.process.hThread);
    CloseHandle(run.process.hProcess);
    return result;
}


// Makes every entry under the path writable and removes it.
void remove_tree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            const std::string full = path + "\\" + name;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) remove_tree(full);
            else DeleteFileA(full.c_str());
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

}  // namespace

bool failed_to_start(const run_result& result, const std::string& directory_before,
                     const std::string& directory_after) {
    return result.status == 1 && result.output.empty() && directory_before == directory_after;
}

std::string directory_state(const std::string& path) {
    std::string state;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) return state;
    do {
        const ULARGE_INTEGER written{{entry.ftLastWriteTime.dwLowDateTime, entry.ftLastWriteTime.dwHighDateTime}};
        state += std::string(entry.cFileName) + " " + std::to_string(entry.dwFileAttributes) + " " +
                 std::to_string(entry.nFileSizeHigh) + ":" + std::to_string(entry.nFileSizeLow) + " " +
                 std::to_string(written.QuadPart) + "\n";
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return state;
}

scratch_directory::scratch_directory() {
    char base[MAX_PATH];
    if (GetTempPathA(sizeof base, base) == 0) throw std::runtime_error("no temporary directory");
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string candidate = std::string(base) + "talquiro." + std::to_string(GetCurrentProcessId()) +
                                      "." + std::to_string(counter++);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path = candidate;
            return;
        }
    }
    throw std::runtime_error("no scratch directory");
}

scratch_directory::~scratch_directory() { remove_tree(path); }

run_result scratch_directory::run(const run_setup& setup) const {
    if (!setup.tracing.empty() || setup.file_size_limit >= 0)
        throw std::runtime_error("tracing and file size limits are not for Windows");
    run_result result{};
    for (int attempt = 0; attempt < start_attempts; ++attempt) {
        const std::string before = directory_state(path);
        windows_run run = start_run(path, false);
        result = finish_run(run);
        if (!failed_to_start(result, before, directory_state(path))) break;
    }
    return result;
}

std::vector<run_result> run_together(const scratch_directory& scratch, const std::vector<std::string>& amounts) {
    std::vector<windows_run> runs;
    for (size_t i = 0; i < amounts.size(); ++i) runs.push_back(start_run(scratch.path, true));
    // All wait at the gate; each starts as soon as the amount file holds its amount.
    for (size_t i = 0; i < runs.size(); ++i) {
        rewrite_in_place(scratch.file("MONTO.TXT"), amounts[i]);
        if (runs[i].output_reader != nullptr) ResumeThread(runs[i].process.hThread);
    }
    std::vector<run_result> results;
    for (windows_run& run : runs) results.push_back(finish_run(run));
    // While the runs went on together, no run's own files can be told from
    // the others': one that failed before it started is started again alone,
    // once they have all ended, on the amount file as it is then.
    for (run_result& result : results) {
        if (!failed_to_start(result, "", "")) continue;
        result = scratch.run();
    }
    return results;
}

void rewrite_in_place(const std::string& name, const std::string& bytes) {
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + name);
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    if (!wrote || written != bytes.size()) throw std::runtime_error("cannot write " + name);
}

held_file::held_file(const std::string& name, unsigned long access, unsigned long sharing) {
    handle = CreateFileA(name.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + name);
}

held_file::~held_file() { CloseHandle(handle); }

bool lock_byte(const held_file& file, unsigned long long offset, bool exclusive) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD kind = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(file.handle, kind, 0, 1, 0, &at) != 0;
}
