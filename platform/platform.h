#pragma once
// The system services the tool uses, and nothing more. Every call returns what
// the system answered as an outcome; none of them reports a failure itself.

#include <cstddef>
#include <cstdint>

enum class outcome : uint8_t {
    done,
    not_found,        // the file does not exist
    path_not_found,   // the directory does not exist
    sharing_refused,  // another process holds the file under a lock
    access_refused,   // any other refusal of access: a read-only file, a directory
    directory_full,   // the directory has no room for another entry
    disk_full,        // the medium took fewer bytes than it was handed
    no_free_handle,
    // failures of the medium or device itself
    write_protected,
    no_such_unit,
    not_ready,
    unknown_medium,
    device_fault,
    other,
};

enum class file_access : uint8_t { reading, writing };

// Opens an existing file without creating it or cutting it. A directory is
// refused as access_refused.
outcome open_existing(const char* name, file_access access, int& handle);

// Creates the file empty with ordinary attributes and closes it again. A file
// that another process created meanwhile is left as it is and counts as done.
outcome create_empty(const char* name);

// Reads up to `capacity` bytes; `delivered` is 0 at the end of the file.
outcome read_block(int handle, uint8_t* buffer, size_t capacity, size_t& delivered);

// Writes `count` bytes at the current position; `written` tells how many the
// system took. A count of 0 cuts a regular file at the current position and
// does nothing on a device.
outcome write_block(int handle, const uint8_t* bytes, size_t count, size_t& written);

// Moves the file position to the end; a device has no end and stays as it is.
outcome move_to_end(int handle);

outcome close_file(int handle);

// Whether the handle is a disk file rather than a character device or a pipe.
bool handle_is_disk(int handle);

// Byte-wise, unbuffered output to standard output.
void write_console(const char* bytes, size_t count);

[[noreturn]] void end_process(int status);
