// File services over DOS.

#include "platform/dos/dos_call.h"
#include "platform/dos/dos_errors.h"
#include "platform/platform.h"

namespace {

// Device information (4400h): a character device, and the drive of a file.
constexpr uint16_t character_device = 0x80;
constexpr uint16_t drive_bits = 0x3F;

// The device information of an open handle; false when DOS refuses it.
bool device_information(system_handle handle, uint16_t& information) {
    dos_registers registers{ax_of(0x44, 0x00), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    if (dos_call(registers)) return false;
    information = registers.dx;
    return true;
}

// A handle whose kind cannot be learnt counts as a file on a disk: only the
// reading of a failure of the medium depends on it.
bool handle_on_device(system_handle handle) {
    uint16_t information = 0;
    return handle != no_handle && device_information(handle, information) && (information & character_device) != 0;
}

// A write-protected disk may still hold written sectors in DOS's buffers:
// they are dropped, every error of the reset answered with "ignore", so
// that DOS does not try them again on the next call.
void reset_disks() {
    critical_error_ignored = 1;
    dos_registers registers{ax_of(0x0D), 0, 0, 0, 0, 0};
    dos_call(registers);
    critical_error_ignored = 0;
    critical_error_seen = 0;
}

// The DOS error code of the last refusal.
uint16_t last_error = 0;

// Makes the call and gives its answer: a failure of the medium that the
// critical-error handler was told of, whether the call failed, was given up
// or went on after an "ignore"; otherwise a refusal, read from DOS's extended error where
// DOS has one, since the code a call returns there is the one DOS 2 knew.
// A call that names a file, given no handle, counts as on a disk.
outcome answer_of_call(dos_registers& registers, system_handle handle = no_handle) {
    critical_error_seen = 0;
    const bool carry = dos_call(registers);
    if (critical_error_seen != 0) {
        critical_error_seen = 0;
        const outcome answer = outcome_of_critical_error(critical_error_code, critical_error_flags,
                                                         critical_error_device, critical_error_extended);
        if (answer == outcome::write_protected) reset_disks();
        return answer;
    }
    if (!carry) return outcome::done;
    uint16_t code = registers.ax;
    if (dos_has_sharing()) {
        dos_registers extended{ax_of(0x59), 0, 0, 0, 0, 0};
        dos_call(extended);
        code = extended.ax;
    }
    last_error = code;
    return outcome_of_dos_error(code, handle_on_device(handle));
}

// The device information of an open handle, or DOS's refusal.
outcome information_of(system_handle handle, uint16_t& information) {
    dos_registers registers{ax_of(0x44, 0x00), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    const outcome answer = answer_of_call(registers, handle);
    information = registers.dx;
    return answer;
}

// DOS knows a file only by its name, and several names lead to one file
// (a path, a substituted drive, a joined directory), so a file is told by
// the full name that DOS itself makes of the name. Each full name gets a
// serial number when it first appears, kept in a small table; when the
// table is full the name that appeared first and that no open handle holds
// gives its place up, and a name that comes back gets a new number, so two
// files never share one.
constexpr int full_name_size = 128;
constexpr int names_kept = 8;
struct named_file {
    char full_name[full_name_size];
    uint32_t serial;  // 0: the entry is free
    uint8_t handles;  // the handles opened here that hold it
};
named_file named_files[names_kept];
uint32_t last_serial = 0;
// The entry of each handle's file, counted from 1; 0 for a handle not
// opened here.
uint8_t entry_of_handle[256];

bool same_text(const char* left, const char* right) {
    for (; *left != '\0' || *right != '\0'; ++left, ++right)
        if (*left != *right) return false;
    return true;
}

char capital(char letter) { return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter; }

// Appends the name's parts to the full name, which ends in a backslash:
// "." names the directory itself, ".." its parent.
outcome append_parts(const char* name, char (&full)[full_name_size], int& length) {
    const int root = 3;  // "D:\"
    while (*name != '\0') {
        const char* end = name;
        while (*end != '\0' && *end != '\\' && *end != '/') ++end;
        const int part = static_cast<int>(end - name);
        if (part == 2 && name[0] == '.' && name[1] == '.') {
            if (length > root) --length;
            while (length > root && full[length - 1] != '\\') --length;
        } else if (part > 0 && !(part == 1 && name[0] == '.')) {
            if (length + part + 1 >= full_name_size) return outcome::path_not_found;
            for (int i = 0; i < part; ++i) full[length++] = capital(name[i]);
            full[length++] = '\\';
        }
        name = *end == '\0' ? end : end + 1;
    }
    return outcome::done;
}

// The full name of a name, as DOS makes it from version 3 on; before that,
// made here of the drive, the drive's current directory and the name.
outcome full_name_of(const char* name, char (&full)[full_name_size]) {
    if (dos_version >= 0x0300) {
        dos_registers registers{ax_of(0x60), 0, 0, 0, offset_of(name), offset_of(full)};
        return answer_of_call(registers);
    }
    uint8_t drive = 0;
    if (name[0] != '\0' && name[1] == ':') {
        drive = static_cast<uint8_t>(capital(name[0]) - 'A');
        name += 2;
    } else {
        dos_registers current{ax_of(0x19), 0, 0, 0, 0, 0};
        dos_call(current);
        drive = static_cast<uint8_t>(current.ax);
    }
    full[0] = static_cast<char>('A' + drive);
    full[1] = ':';
    full[2] = '\\';
    int length = 3;
    if (*name != '\\' && *name != '/') {
        // The drive's current directory, without drive and leading
        // backslash: at most 64 bytes.
        char directory[64];
        dos_registers asking{ax_of(0x47), 0, 0, static_cast<uint16_t>(drive + 1), offset_of(directory), 0};
        const outcome answer = answer_of_call(asking);
        if (answer != outcome::done) return answer;
        const outcome appended = append_parts(directory, full, length);
        if (appended != outcome::done) return appended;
    }
    const outcome appended = append_parts(name, full, length);
    if (appended != outcome::done) return appended;
    // No backslash after the last part, but after the drive alone.
    if (length > 3) --length;
    full[length] = '\0';
    return outcome::done;
}

// Notes which file the handle just opened on the name is, and gives its
// serial number.
outcome note_file(const char* name, system_handle handle, uint32_t& serial) {
    char full[full_name_size];
    const outcome answer = full_name_of(name, full);
    if (answer != outcome::done) return answer;
    named_file* entry = nullptr;
    for (named_file& each : named_files)
        if (each.serial != 0 && same_text(each.full_name, full)) entry = &each;
    if (entry == nullptr) {
        for (named_file& each : named_files) {
            if (each.handles != 0) continue;
            if (entry == nullptr || each.serial < entry->serial) entry = &each;
        }
        // Only a program that holds every file of the table open meets this.
        if (entry == nullptr) return outcome::no_free_handle;
        for (int i = 0; i < full_name_size && (i == 0 || full[i - 1] != '\0'); ++i) entry->full_name[i] = full[i];
        entry->serial = ++last_serial;
    }
    // A handle that DOS closed behind the program's back lets go of its file.
    if (const uint8_t previous = entry_of_handle[handle & 0xFF]) --named_files[previous - 1].handles;
    entry_of_handle[handle & 0xFF] = static_cast<uint8_t>(entry - named_files + 1);
    ++entry->handles;
    serial = entry->serial;
    return outcome::done;
}

// The date and time of the last write and the size of an open file; its
// position is at its end afterwards.
outcome version_at_end(system_handle handle, file_version& version) {
    dos_registers stamp{ax_of(0x57, 0x00), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    outcome answer = answer_of_call(stamp, handle);
    if (answer != outcome::done) return answer;
    dos_registers end{ax_of(0x42, 0x02), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    answer = answer_of_call(end, handle);
    if (answer != outcome::done) return answer;
    version = {uint32_t{end.dx} << 16 | end.ax, uint32_t{stamp.dx} << 16 | stamp.cx, 0};
    return outcome::done;
}

}  // namespace

// The amount file denies nothing to others, so that its writer may keep it
// open; the result file denies writing, so that two runs never write it
// together: the second meets a sharing violation. Sharing modes came with
// DOS 3; DOS 2 opens the file as it is. DOS refuses a directory and, for
// writing, a read-only file itself, so what it opens is neither.
outcome open_existing(const char* name, file_access access, system_handle& handle, file_facts& facts) {
    const bool reading = access == file_access::reading;
    constexpr uint8_t read_access = 0x00, write_access = 0x01, deny_write = 0x20, deny_none = 0x40;
    uint8_t mode = reading ? read_access : write_access;
    if (dos_has_sharing()) mode = static_cast<uint8_t>(mode | (reading ? deny_none : deny_write));
    dos_registers registers{ax_of(0x3D, mode), 0, 0, offset_of(name), 0, 0};
    const outcome answer = answer_of_call(registers);
    if (answer != outcome::done) return answer;
    const system_handle opened = registers.ax;
    uint16_t information = 0;
    uint32_t serial = 0;
    outcome learnt = information_of(opened, information);
    if (learnt == outcome::done) learnt = note_file(name, opened, serial);
    if (learnt != outcome::done) {
        close_file(opened);
        return learnt;
    }
    // A file is told by its drive and its number among the full names; a
    // device has no identity that DOS could give.
    if ((information & character_device) != 0)
        facts = {file_kind::other, false, {}, {}};
    else
        facts = {file_kind::regular, false, {static_cast<uint64_t>((information & drive_bits) + 1), serial}, {}};
    // Only the amount file's version is ever compared.
    if (facts.kind == file_kind::regular && reading) {
        learnt = version_at_end(opened, facts.version);
        if (learnt == outcome::done) learnt = move_to_start(opened);
        if (learnt != outcome::done) {
            close_file(opened);
            return learnt;
        }
    }
    handle = opened;
    return outcome::done;
}

// The sharing asked for at the opening holds the file; DOS has no locks
// that other programs take on whole files.
outcome hold_file(system_handle, file_access) { return outcome::done; }

// From DOS 3 on, "create new" leaves a file that another program created
// meanwhile as it is. DOS 2 has only the creation that cuts an existing
// file; it runs one program at a time, so a file that an opening finds
// just before stays as it is.
outcome create_empty(const char* name, file_identity& made) {
    // A file is told by its name, which no other file shares: the one made
    // here needs no identity of its own.
    made = {};
    constexpr uint16_t ordinary_attributes = 0;
    if (!dos_has_sharing()) {
        dos_registers opening{ax_of(0x3D, 0x00), 0, 0, offset_of(name), 0, 0};
        if (!dos_call(opening)) return close_file(opening.ax);
    }
    dos_registers registers{ax_of(dos_has_sharing() ? 0x5B : 0x3C), 0, ordinary_attributes, offset_of(name), 0, 0};
    constexpr uint16_t file_exists = 0x50;
    const outcome answer = answer_of_call(registers);
    if (answer == outcome::other && last_error == file_exists) return outcome::done;
    if (answer != outcome::done) return answer;
    return close_file(registers.ax);
}

// DOS gives no read that waits for a time: a device is read as it is.
outcome read_block(system_handle handle, uint8_t* buffer, size_t capacity, size_t& delivered, uint32_t) {
    delivered = 0;
    const uint16_t asked = capacity > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(capacity);
    dos_registers registers{ax_of(0x3F), static_cast<uint16_t>(handle), asked, offset_of(buffer), 0, 0};
    const outcome answer = answer_of_call(registers, handle);
    if (answer != outcome::done) return answer;
    delivered = registers.ax;
    return outcome::done;
}

outcome write_block(system_handle handle, const uint8_t* bytes, size_t count, size_t& written) {
    written = 0;
    while (written < count) {
        const size_t left = count - written;
        const uint16_t asked = left > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(left);
        dos_registers registers{ax_of(0x40), static_cast<uint16_t>(handle), asked, offset_of(bytes + written), 0, 0};
        const outcome answer = answer_of_call(registers, handle);
        if (answer != outcome::done) return answer;
        if (registers.ax == 0) return outcome::disk_full;
        written += registers.ax;
    }
    return outcome::done;
}

// A write of no bytes is DOS's own way to cut a file at its position.
outcome cut_file(system_handle handle) {
    uint16_t information = 0;
    const outcome answer = information_of(handle, information);
    if (answer != outcome::done || (information & character_device) != 0) return answer;
    dos_registers registers{ax_of(0x40), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    return answer_of_call(registers, handle);
}

outcome move_to_end(system_handle handle) {
    uint16_t information = 0;
    if (device_information(handle, information) && (information & character_device) != 0) return outcome::done;
    dos_registers registers{ax_of(0x42, 0x02), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    return answer_of_call(registers, handle);
}

outcome version_now(system_handle handle, file_version& version) { return version_at_end(handle, version); }

outcome move_to_start(system_handle handle) {
    dos_registers registers{ax_of(0x42, 0x00), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    return answer_of_call(registers, handle);
}

// The handle is gone once DOS answers, so a failure of the medium reads as
// on a disk.
outcome close_file(system_handle handle) {
    if (const uint8_t entry = entry_of_handle[handle & 0xFF]) {
        --named_files[entry - 1].handles;
        entry_of_handle[handle & 0xFF] = 0;
    }
    dos_registers registers{ax_of(0x3E), static_cast<uint16_t>(handle), 0, 0, 0, 0};
    return answer_of_call(registers);
}

