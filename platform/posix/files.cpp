// File services over POSIX.

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/posix/interrupted.h"

namespace {

// The one place where the system's refusals become outcomes. A failure of the
// medium reads differently on a disk and on another device.
struct errno_outcome {
    int number;
    outcome on_disk;
    outcome on_device;
};
constexpr errno_outcome errno_table[] = {
    {ENOENT, outcome::not_found, outcome::not_found},
    {ENOTDIR, outcome::path_not_found, outcome::path_not_found},
    {ENAMETOOLONG, outcome::path_not_found, outcome::path_not_found},
    {ELOOP, outcome::path_not_found, outcome::path_not_found},
    {EAGAIN, outcome::sharing_refused, outcome::sharing_refused},
    {ETXTBSY, outcome::sharing_refused, outcome::sharing_refused},
    {EBUSY, outcome::sharing_refused, outcome::sharing_refused},
    {EDEADLK, outcome::sharing_refused, outcome::sharing_refused},
    {ENOLCK, outcome::sharing_refused, outcome::sharing_refused},
    {EACCES, outcome::access_refused, outcome::access_refused},
    {EPERM, outcome::access_refused, outcome::access_refused},
    {EISDIR, outcome::access_refused, outcome::access_refused},
    {EBADF, outcome::access_refused, outcome::access_refused},
    {EINVAL, outcome::access_refused, outcome::access_refused},
    {ENOSPC, outcome::disk_full, outcome::disk_full},
    {EDQUOT, outcome::disk_full, outcome::disk_full},
    {EFBIG, outcome::disk_full, outcome::disk_full},
    {EMFILE, outcome::no_free_handle, outcome::no_free_handle},
    {ENFILE, outcome::no_free_handle, outcome::no_free_handle},
    {EROFS, outcome::write_protected, outcome::write_protected},
    {ENXIO, outcome::no_such_unit, outcome::no_such_unit},
    {ENODEV, outcome::no_such_unit, outcome::no_such_unit},
    {ENOMEDIUM, outcome::disk_not_ready, outcome::device_not_ready},
    {ETIMEDOUT, outcome::disk_not_ready, outcome::device_not_ready},
    {EMEDIUMTYPE, outcome::unknown_disk_medium, outcome::unknown_device_medium},
    {EIO, outcome::io_error, outcome::io_error},
};

bool is_device(const struct stat& info) {
    return S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode);
}

bool handle_on_device(int handle) {
    struct stat info {};
    return fstat(handle, &info) == 0 && is_device(info);
}

// A name that does not exist counts as a file on a disk.
bool name_on_device(const char* name) {
    struct stat info {};
    return stat(name, &info) == 0 && is_device(info);
}

outcome refusal(int number, bool on_device) {
    for (const errno_outcome& entry : errno_table)
        if (entry.number == number) return on_device ? entry.on_device : entry.on_disk;
    return outcome::other;
}

// The refusal that the last call on the handle met.
outcome refusal_on(int handle) {
    const int number = errno;
    return refusal(number, handle_on_device(handle));
}

bool is_regular(int handle) {
    struct stat info {};
    return fstat(handle, &info) == 0 && S_ISREG(info.st_mode);
}

// The descriptor that a handle of the interface holds.
int descriptor(system_handle handle) { return static_cast<int>(handle); }

}  // namespace

outcome open_existing(const char* name, file_access access, system_handle& handle) {
    const int flags = (access == file_access::reading ? O_RDONLY : O_WRONLY) | O_CLOEXEC | O_NOCTTY;
    const int opened = retry_interrupted([&] { return open(name, flags); });
    if (opened < 0) {
        const int number = errno;
        return refusal(number, name_on_device(name));
    }
    struct stat info {};
    if (fstat(opened, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(opened);
        return outcome::access_refused;
    }
    handle = opened;
    return outcome::done;
}

outcome create_empty(const char* name) {
    // O_EXCL: a file that appeared since the first opening is never cut here.
    const int created = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (created < 0) {
        const int number = errno;
        if (number == EEXIST) return outcome::done;
        // Creating in a directory that is gone.
        if (number == ENOENT) return outcome::path_not_found;
        if (number == ENOSPC || number == EDQUOT) return outcome::directory_full;
        return refusal(number, name_on_device(name));
    }
    close(created);
    return outcome::done;
}

outcome read_block(system_handle handle, uint8_t* buffer, size_t capacity, size_t& delivered) {
    const int file = descriptor(handle);
    const ssize_t count = retry_interrupted([&] { return read(file, buffer, capacity); });
    if (count < 0) return refusal_on(file);
    delivered = static_cast<size_t>(count);
    return outcome::done;
}

outcome write_block(system_handle handle, const uint8_t* bytes, size_t count, size_t& written) {
    const int file = descriptor(handle);
    written = 0;
    if (count == 0) {
        if (!is_regular(file)) return outcome::done;
        const off_t position = lseek(file, 0, SEEK_CUR);
        if (position < 0 || ftruncate(file, position) != 0) return refusal_on(file);
        return outcome::done;
    }
    while (written < count) {
        const ssize_t taken = retry_interrupted([&] { return write(file, bytes + written, count - written); });
        if (taken < 0) return refusal_on(file);
        if (taken == 0) return outcome::disk_full;
        written += static_cast<size_t>(taken);
    }
    return outcome::done;
}

outcome move_to_end(system_handle handle) {
    const int file = descriptor(handle);
    if (lseek(file, 0, SEEK_END) >= 0 || errno == ESPIPE) return outcome::done;
    return refusal_on(file);
}

outcome close_file(system_handle handle) {
    if (close(descriptor(handle)) == 0) return outcome::done;
    const int number = errno;
    // After EINTR the handle is released all the same. The handle is gone
    // once close returns, so a failure of the medium here reads as on a disk:
    // the kinds differ only for a medium that is missing or unknown, which a
    // close does not meet.
    return number == EINTR ? outcome::done : refusal(number, false);
}

outcome identify_file(system_handle handle, file_identity& identity) {
    const int file = descriptor(handle);
    struct stat info {};
    if (fstat(file, &info) != 0) return refusal_on(file);
    identity = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
    return outcome::done;
}
