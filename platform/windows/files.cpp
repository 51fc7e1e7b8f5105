// File services over Win32.

#include <windows.h>

#include "platform/platform.h"
#include "platform/windows/bounded_writing.h"
#include "platform/windows/replacing.h"
#include "platform/windows/system_answers.h"

namespace {

// Win32 codes that MinGW's headers may lack.
constexpr DWORD quota_exceeded = 1295;      // the user's disk quota is used up
constexpr DWORD no_media_in_drive = 1112;
constexpr DWORD unrecognized_media = 1785;
constexpr DWORD io_device_error = 1117;
constexpr DWORD timeout = 1460;             // a serial line that does not answer in time
constexpr DWORD virus_infected = 225;       // the file holds a virus or unwanted software
constexpr DWORD cloud_provider_not_running = 362;  // the program that fetches a cloud file's data
constexpr DWORD cloud_file_pinned = 392;    // an operation that a pinned cloud file does not allow
constexpr DWORD cloud_file_access_denied = 395;
constexpr DWORD no_such_device = 433;       // a device that the system does not have

// A failure of the medium reads differently on a disk and on another device.
struct system_error_outcome {
    DWORD code;
    outcome on_disk;
    outcome on_device;
};
constexpr system_error_outcome system_error_table[] = {
    {ERROR_FILE_NOT_FOUND, outcome::not_found, outcome::not_found},
    {ERROR_PATH_NOT_FOUND, outcome::path_not_found, outcome::path_not_found},
    {ERROR_INVALID_DRIVE, outcome::path_not_found, outcome::path_not_found},
    {ERROR_BAD_NETPATH, outcome::path_not_found, outcome::path_not_found},
    {ERROR_BAD_NET_NAME, outcome::path_not_found, outcome::path_not_found},
    {ERROR_FILENAME_EXCED_RANGE, outcome::path_not_found, outcome::path_not_found},
    {ERROR_DIRECTORY, outcome::path_not_found, outcome::path_not_found},
    // Links that lead on and on, round a loop or past the system's limit.
    {ERROR_CANT_RESOLVE_FILENAME, outcome::path_not_found, outcome::path_not_found},
    // A name that the volume cannot take, as one too long for it.
    {ERROR_INVALID_NAME, outcome::path_not_found, outcome::path_not_found},
    {ERROR_SHARING_VIOLATION, outcome::sharing_refused, outcome::sharing_refused},
    {ERROR_LOCK_VIOLATION, outcome::sharing_refused, outcome::sharing_refused},
    {ERROR_SHARING_BUFFER_EXCEEDED, outcome::sharing_refused, outcome::sharing_refused},
    {ERROR_DRIVE_LOCKED, outcome::sharing_refused, outcome::sharing_refused},
    // Another program has the file mapped into its memory, so it cannot be cut.
    {ERROR_USER_MAPPED_FILE, outcome::sharing_refused, outcome::sharing_refused},
    {ERROR_ACCESS_DENIED, outcome::access_refused, outcome::access_refused},
    {ERROR_INVALID_ACCESS, outcome::access_refused, outcome::access_refused},
    {ERROR_DELETE_PENDING, outcome::access_refused, outcome::access_refused},
    {ERROR_NETWORK_ACCESS_DENIED, outcome::access_refused, outcome::access_refused},
    // A file of a kind that the system cannot open for a program.
    {ERROR_CANT_ACCESS_FILE, outcome::access_refused, outcome::access_refused},
    {virus_infected, outcome::access_refused, outcome::access_refused},
    {cloud_file_pinned, outcome::access_refused, outcome::access_refused},
    {cloud_file_access_denied, outcome::access_refused, outcome::access_refused},
    // The network share refuses the user's name or password.
    {ERROR_LOGON_FAILURE, outcome::access_refused, outcome::access_refused},
    // A file system or a device that refuses how the call asks for the file,
    // or a driver in its way that refuses the buffer.
    {ERROR_INVALID_PARAMETER, outcome::access_refused, outcome::access_refused},
    {ERROR_NOACCESS, outcome::access_refused, outcome::access_refused},
    {ERROR_TOO_MANY_OPEN_FILES, outcome::no_free_handle, outcome::no_free_handle},
    {ERROR_CANNOT_MAKE, outcome::directory_full, outcome::directory_full},
    {ERROR_DISK_FULL, outcome::disk_full, outcome::disk_full},
    {ERROR_HANDLE_DISK_FULL, outcome::disk_full, outcome::disk_full},
    {quota_exceeded, outcome::disk_full, outcome::disk_full},
    {ERROR_WRITE_PROTECT, outcome::write_protected, outcome::write_protected},
    {ERROR_BAD_UNIT, outcome::no_such_unit, outcome::no_such_unit},
    {ERROR_DEV_NOT_EXIST, outcome::no_such_unit, outcome::no_such_unit},
    {no_such_device, outcome::no_such_unit, outcome::no_such_unit},
    // The network share that held the file is no longer there.
    {ERROR_NETNAME_DELETED, outcome::no_such_unit, outcome::no_such_unit},
    {ERROR_OUT_OF_PAPER, outcome::out_of_paper, outcome::out_of_paper},
    {ERROR_WRITE_FAULT, outcome::write_fault, outcome::write_fault},
    {ERROR_NOT_READY, outcome::disk_not_ready, outcome::device_not_ready},
    {no_media_in_drive, outcome::disk_not_ready, outcome::device_not_ready},
    {ERROR_SEM_TIMEOUT, outcome::disk_not_ready, outcome::device_not_ready},
    {timeout, outcome::disk_not_ready, outcome::device_not_ready},
    // The file's data lies with a program that is not there to give it.
    {cloud_provider_not_running, outcome::disk_not_ready, outcome::device_not_ready},
    {ERROR_NOT_DOS_DISK, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {ERROR_WRONG_DISK, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {ERROR_UNRECOGNIZED_VOLUME, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {unrecognized_media, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {ERROR_BAD_COMMAND, outcome::io_error, outcome::io_error},
    {ERROR_CRC, outcome::io_error, outcome::io_error},
    {ERROR_BAD_LENGTH, outcome::io_error, outcome::io_error},
    {ERROR_SEEK, outcome::io_error, outcome::io_error},
    {ERROR_SECTOR_NOT_FOUND, outcome::io_error, outcome::io_error},
    {ERROR_READ_FAULT, outcome::io_error, outcome::io_error},
    {ERROR_GEN_FAILURE, outcome::io_error, outcome::io_error},
    {io_device_error, outcome::io_error, outcome::io_error},
    {ERROR_UNEXP_NET_ERR, outcome::io_error, outcome::io_error},
};

HANDLE win32_handle(system_handle handle) { return reinterpret_cast<HANDLE>(handle); }

// A disk is a file on a disk; a character device or a pipe is another
// device. A failure on a handle whose kind cannot be learnt reads as on a
// disk.
bool handle_on_device(HANDLE handle) {
    const DWORD kind = GetFileType(handle);
    return kind == FILE_TYPE_CHAR || kind == FILE_TYPE_PIPE;
}

// The refusal that the last call on the handle met.
outcome refusal_on(HANDLE handle) {
    const DWORD code = GetLastError();
    return outcome_of_system_error(code, handle_on_device(handle));
}

// Whether the handle is a file on a disk. When its kind cannot be learnt,
// `answer` is the refusal, and the step that needs the kind fails with it
// rather than go on by a guess.
bool on_disk(HANDLE handle, outcome& answer) {
    answer = outcome::done;
    const DWORD kind = GetFileType(handle);
    if (kind == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) answer = refusal_on(handle);
    return kind == FILE_TYPE_DISK;
}

// Holds the whole file, however it grows, under a byte-range lock of the
// kind that other programs take: exclusive for writing, shared for reading.
// The lock lasts until the handle is closed.
outcome lock_whole_file(HANDLE file, file_access access) {
    const DWORD kind = access == file_access::writing ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    OVERLAPPED from_the_start{};
    if (LockFileEx(file, kind | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from_the_start))
        return outcome::done;
    return outcome_of_lock_error(GetLastError());
}

uint64_t joined(DWORD high, DWORD low) { return static_cast<uint64_t>(high) << 32 | low; }

// Windows keeps no time of the last change of a file's record apart from
// its content's.
file_version version_of(const BY_HANDLE_FILE_INFORMATION& information) {
    return {joined(information.nFileSizeHigh, information.nFileSizeLow),
            joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime), 0};
}

// Reads what the system gives, waiting as the system waits.
outcome read_as_it_comes(HANDLE file, uint8_t* buffer, DWORD asked, size_t& delivered) {
    DWORD count = 0;
    if (!ReadFile(file, buffer, asked, &count, nullptr)) {
        const DWORD code = GetLastError();
        // A pipe whose writer has gone, or a file read at its end: the data ends.
        if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return outcome::done;
        return outcome_of_system_error(code, handle_on_device(file));
    }
    delivered = count;
    return outcome::done;
}

// The milliseconds left until the clock reads `wait_until`, 0 once it has;
// a difference that wraps past 2^31 is a time already gone.
DWORD left_until(uint32_t wait_until) {
    const auto left = static_cast<int32_t>(wait_until - GetTickCount());
    return left > 0 ? static_cast<DWORD>(left) : 0;
}

// How often a pipe or a serial line is looked at while nothing has come: a
// read of either cannot be given a time of its own that every system keeps.
constexpr DWORD look_again_ms = 10;

// Waits a little before the next look, or tells that the time is up.
bool wait_to_look_again(uint32_t wait_until) {
    const DWORD left = left_until(wait_until);
    if (left == 0) return false;
    Sleep(left < look_again_ms ? left : look_again_ms);
    return true;
}

// A pipe is read only for what is in it, so that the read never waits
// longer than the caller's time; until something is, or its writer has
// gone, it is looked at again.
outcome read_pipe_by(HANDLE file, uint8_t* buffer, DWORD asked, size_t& delivered, uint32_t wait_until) {
    for (;;) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(file, nullptr, 0, nullptr, &waiting, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) return outcome::done;
            return refusal_on(file);
        }
        if (waiting > 0) return read_as_it_comes(file, buffer, waiting < asked ? waiting : asked, delivered);
        if (!wait_to_look_again(wait_until)) return outcome::device_not_ready;
    }
}

// A serial line waits for a whole block unless told otherwise: for this
// read it hands over what it holds and returns at once, and is looked at
// again until something has come. Its own times are put back afterwards.
outcome read_serial_line_by(HANDLE file, COMMTIMEOUTS usual, uint8_t* buffer, DWORD asked,
                            size_t& delivered, uint32_t wait_until) {
    COMMTIMEOUTS at_once = usual;
    at_once.ReadIntervalTimeout = MAXDWORD;
    at_once.ReadTotalTimeoutMultiplier = 0;
    at_once.ReadTotalTimeoutConstant = 0;
    if (!SetCommTimeouts(file, &at_once)) return refusal_on(file);
    outcome answer = outcome::done;
    // A serial line has no end: nothing read is nothing come yet.
    for (;;) {
        answer = read_as_it_comes(file, buffer, asked, delivered);
        if (answer != outcome::done || delivered > 0) break;
        if (!wait_to_look_again(wait_until)) {
            answer = outcome::device_not_ready;
            break;
        }
    }
    SetCommTimeouts(file, &usual);
    return answer;
}

// Writes as the system writes: a file on a disk, the console, the null
// device.
outcome write_as_it_goes(HANDLE file, const uint8_t* bytes, size_t count, size_t& written) {
    while (written < count) {
        const size_t left = count - written;
        const DWORD asked = left > MAXDWORD ? MAXDWORD : static_cast<DWORD>(left);
        DWORD taken = 0;
        if (!WriteFile(file, bytes + written, asked, &taken, nullptr)) return refusal_on(file);
        if (taken == 0) return outcome::disk_full;
        written += taken;
    }
    return outcome::done;
}

// A pipe's write waits for room unless its end is told not to: for this
// write the end takes what fits and returns at once, and is looked at again
// until the bytes are in or the time is up. Some systems take all of a write
// or nothing, so a write that found no room for all is tried again with half
// as many bytes, down to one. The end's mode belongs to every handle of it
// and is put back at once; an end that keeps its mode is written as the
// system writes it.
outcome write_pipe_by(HANDLE file, const uint8_t* bytes, size_t count, size_t& written, uint32_t wait_until) {
    DWORD usual = PIPE_READMODE_BYTE | PIPE_WAIT;
    DWORD state = 0;
    if (GetNamedPipeHandleStateA(file, &state, nullptr, nullptr, nullptr, nullptr, 0))
        usual = (state & PIPE_READMODE_MESSAGE) | PIPE_WAIT;
    DWORD at_once = (usual & PIPE_READMODE_MESSAGE) | PIPE_NOWAIT;
    if (!SetNamedPipeHandleState(file, &at_once, nullptr, nullptr))
        return write_as_it_goes(file, bytes, count, written);
    outcome answer = outcome::done;
    DWORD piece = MAXDWORD;
    while (written < count) {
        const size_t left = count - written;
        const DWORD asked = left > piece ? piece : static_cast<DWORD>(left);
        DWORD taken = 0;
        if (!WriteFile(file, bytes + written, asked, &taken, nullptr)) {
            answer = refusal_on(file);
            break;
        }
        written += taken;
        if (taken > 0) continue;
        if (asked > 1) {
            piece = asked / 2;
            continue;
        }
        if (!wait_to_look_again(wait_until)) {
            answer = outcome::device_not_ready;
            break;
        }
        piece = MAXDWORD;
    }
    SetNamedPipeHandleState(file, &usual, nullptr, nullptr);
    return answer;
}

// A serial line's write waits for the line as long as it takes unless told
// otherwise: for this write it gives up when the time is up, and its own
// times are put back afterwards. A write that the line took only in part
// by then met a line that did not take the rest.
outcome write_serial_line_by(HANDLE file, COMMTIMEOUTS usual, const uint8_t* bytes, size_t count, size_t& written,
                             uint32_t wait_until) {
    const DWORD left_ms = left_until(wait_until);
    if (left_ms == 0) return outcome::device_not_ready;
    COMMTIMEOUTS bounded = usual;
    bounded.WriteTotalTimeoutMultiplier = 0;
    bounded.WriteTotalTimeoutConstant = left_ms;
    if (!SetCommTimeouts(file, &bounded)) return refusal_on(file);
    const size_t left = count - written;
    const DWORD asked = left > MAXDWORD ? MAXDWORD : static_cast<DWORD>(left);
    DWORD taken = 0;
    outcome answer = outcome::done;
    if (!WriteFile(file, bytes + written, asked, &taken, nullptr)) answer = refusal_on(file);
    written += taken;
    if (answer == outcome::done && taken < asked) answer = outcome::device_not_ready;
    SetCommTimeouts(file, &usual);
    return answer;
}

}  // namespace

outcome write_until(system_handle handle, const uint8_t* bytes, size_t count, size_t& written, uint32_t wait_until) {
    const HANDLE file = win32_handle(handle);
    written = 0;
    const DWORD kind = GetFileType(file);
    if (kind == FILE_TYPE_PIPE) return write_pipe_by(file, bytes, count, written, wait_until);
    COMMTIMEOUTS usual{};
    if (kind == FILE_TYPE_CHAR && GetCommTimeouts(file, &usual))
        return write_serial_line_by(file, usual, bytes, count, written, wait_until);
    return write_as_it_goes(file, bytes, count, written);
}

outcome outcome_of_system_error(uint32_t code, bool on_device) {
    for (const system_error_outcome& entry : system_error_table)
        if (entry.code == code) return on_device ? entry.on_device : entry.on_disk;
    return outcome::other;
}

outcome outcome_of_lock_error(uint32_t code) {
    // A file system that keeps no byte-range locks: then no other program
    // holds one there either.
    if (code == ERROR_NOT_SUPPORTED || code == ERROR_INVALID_FUNCTION) return outcome::done;
    // A lock of another program in the way reads as a lock violation.
    return outcome_of_system_error(code, false);
}

file_identity identity_of(uint32_t volume_serial, uint32_t index_high, uint32_t index_low) {
    const uint64_t index = static_cast<uint64_t>(index_high) << 32 | index_low;
    // A file index of 0 numbers no file: some network redirectors give it
    // for every file, so it tells nothing.
    if (index == 0) return {};
    return {volume_serial, index};
}

// The amount file keeps no other program out: its writer may keep it open,
// delete it, or replace it by a rename. The result file is shared for
// reading only, so that two runs never write it together: the second meets
// a sharing violation.
outcome open_existing(const char* name, file_access access, system_handle& handle, file_facts& facts) {
    const bool reading = access == file_access::reading;
    const DWORD sharing = reading ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
    const HANDLE opened = CreateFileA(name, reading ? GENERIC_READ : GENERIC_WRITE, sharing, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        // A name that gives no handle has no device to ask about: the names
        // of the tool are files on a disk.
        return outcome_of_system_error(GetLastError(), false);
    }
    outcome kind_answer = outcome::done;
    const bool disk = on_disk(opened, kind_answer);
    if (kind_answer != outcome::done) {
        CloseHandle(opened);
        return kind_answer;
    }
    // A device has no record to give: its identity is unknown.
    facts = {file_kind::other, false, {}, {}};
    if (disk) {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!GetFileInformationByHandle(opened, &information)) {
            const outcome answer = refusal_on(opened);
            CloseHandle(opened);
            return answer;
        }
        const bool directory = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        facts.kind = directory ? file_kind::directory : file_kind::regular;
        facts.read_only = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
        facts.identity = identity_of(information.dwVolumeSerialNumber, information.nFileIndexHigh,
                                     information.nFileIndexLow);
        facts.version = version_of(information);
    }
    handle = reinterpret_cast<system_handle>(opened);
    return outcome::done;
}

outcome hold_file(system_handle handle, file_access access) {
    const HANDLE file = win32_handle(handle);
    outcome kind_answer = outcome::done;
    // A device has no bytes to lock.
    if (!on_disk(file, kind_answer)) return kind_answer;
    return lock_whole_file(file, access);
}

outcome create_empty(const char* name, file_identity& made) {
    made = {};
    // CREATE_NEW: a file that appeared since the first opening is never cut
    // here, and a file that the call opens is one that it made.
    const HANDLE created = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (created == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return outcome::done;
        const outcome answer = outcome_of_system_error(code, false);
        // No room on the disk for a new file is no room in its directory.
        return answer == outcome::disk_full ? outcome::directory_full : answer;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileInformationByHandle(created, &information))
        made = identity_of(information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow);
    CloseHandle(created);
    return outcome::done;
}

outcome read_block(system_handle handle, uint8_t* buffer, size_t capacity, size_t& delivered, uint32_t wait_until) {
    const HANDLE file = win32_handle(handle);
    delivered = 0;
    const DWORD asked = capacity > MAXDWORD ? MAXDWORD : static_cast<DWORD>(capacity);
    const DWORD kind = GetFileType(file);
    if (kind == FILE_TYPE_PIPE) return read_pipe_by(file, buffer, asked, delivered, wait_until);
    COMMTIMEOUTS usual{};
    if (kind == FILE_TYPE_CHAR && GetCommTimeouts(file, &usual))
        return read_serial_line_by(file, usual, buffer, asked, delivered, wait_until);
    return read_as_it_comes(file, buffer, asked, delivered);
}

outcome write_block(system_handle handle, const uint8_t* bytes, size_t count, size_t& written) {
    written = 0;
    return write_until(handle, bytes, count, written, clock_ms() + partner_wait_ms);
}

outcome cut_file(system_handle handle) {
    const HANDLE file = win32_handle(handle);
    outcome kind_answer = outcome::done;
    if (!on_disk(file, kind_answer)) return kind_answer;
    // From the cut to the close, the file holds less than a whole line: a
    // break of the console waits until close_file ends the replacing.
    start_of_replacing(handle);
    if (!SetEndOfFile(file)) return refusal_on(file);
    return outcome::done;
}

outcome move_to_end(system_handle handle) {
    const HANDLE file = win32_handle(handle);
    outcome kind_answer = outcome::done;
    if (!on_disk(file, kind_answer)) return kind_answer;
    const LARGE_INTEGER no_distance{};
    if (!SetFilePointerEx(file, no_distance, nullptr, FILE_END)) return refusal_on(file);
    return outcome::done;
}

outcome version_now(system_handle handle, file_version& version) {
    const HANDLE file = win32_handle(handle);
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) return refusal_on(file);
    version = version_of(information);
    return outcome::done;
}

outcome move_to_start(system_handle handle) {
    const HANDLE file = win32_handle(handle);
    const LARGE_INTEGER no_distance{};
    if (!SetFilePointerEx(file, no_distance, nullptr, FILE_BEGIN)) return refusal_on(file);
    return outcome::done;
}

outcome close_file(system_handle handle) {
    const HANDLE file = win32_handle(handle);
    // The system gives the lock back at the close in its own time: given
    // back first, it no longer keeps the next run waiting. A handle without
    // a lock refuses this, which changes nothing.
    OVERLAPPED from_the_start{};
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &from_the_start);
    const BOOL closed = CloseHandle(file);
    const DWORD code = closed ? NO_ERROR : GetLastError();
    end_of_replacing(handle);
    if (closed) return outcome::done;
    // The handle is gone once the call returns, so a failure of the medium
    // reads as on a disk.
    return outcome_of_system_error(code, false);
}

