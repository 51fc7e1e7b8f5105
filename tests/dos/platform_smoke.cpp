// SMOKE.COM: drives the DOS platform layer through the files that
// tools/check-dos leaves in the current directory, prints one line for each
// answer, and ends with status 7.

#include "platform/platform.h"
#include "tests/dos/test_output.h"

namespace {

// What the openings tell of their files; these tests look at the answers.
file_facts facts{};
file_identity made{};

bool same_file(const file_identity& left, const file_identity& right) {
    return left.volume == right.volume && left.file == right.file;
}

uint8_t buffer[512];

// Opens the name, prints the answer and closes it again.
void try_open(const char* what, const char* name, file_access access) {
    system_handle handle = no_handle;
    const outcome answer = open_existing(name, access, handle, facts);
    print_outcome(what, answer);
    if (answer == outcome::done) close_file(handle);
}

}  // namespace

int main(int, char**) {
    prepare_process();
    print_line("console-output", handle_is_console(standard_handle::output) ? "yes" : "no");
    print_line("console-input", handle_is_console(standard_handle::input) ? "yes" : "no");

    system_handle input = no_handle;
    print_outcome("open-input", open_existing("SMOKE.IN", file_access::reading, input, facts));
    const file_identity input_identity = facts.identity;
    size_t total = 0;
    for (;;) {
        size_t delivered = 0;
        const outcome answer = read_block(input, buffer + total, sizeof buffer - total, delivered, clock_ms());
        if (answer != outcome::done) {
            print_outcome("read", answer);
            break;
        }
        if (delivered == 0) break;
        total += delivered;
    }
    print_number("input-bytes", static_cast<unsigned>(total));
    print_line("input-identity-known", input_identity.volume != 0 || input_identity.file != 0 ? "yes" : "no");

    system_handle again = no_handle;
    print_outcome("open-input-by-path", open_existing(".\\smoke.in", file_access::reading, again, facts));
    print_line("same-file-by-path", same_file(input_identity, facts.identity) ? "yes" : "no");
    print_outcome("close-by-path", close_file(again));
    print_outcome("close-input", close_file(input));

    try_open("open-missing", "MISSING.TXT", file_access::reading);
    try_open("open-missing-directory", "NODIR\\X.TXT", file_access::reading);
    try_open("open-directory", "SUBDIR", file_access::reading);
    try_open("open-read-only-for-writing", "RDONLY.TXT", file_access::writing);
    try_open("open-read-only-for-reading", "RDONLY.TXT", file_access::reading);

    print_outcome("create-output", create_empty("SMOKE.OUT", made));
    print_outcome("create-existing", create_empty("APPEND.TXT", made));
    system_handle output = no_handle;
    print_outcome("open-output", open_existing("SMOKE.OUT", file_access::writing, output, facts));
    print_line("output-is-input", same_file(facts.identity, input_identity) ? "yes" : "no");
    size_t written = 0;
    print_outcome("write-output", write_block(output, buffer, total, written));
    print_number("output-bytes", static_cast<unsigned>(written));
    print_outcome("close-output", close_file(output));

    // The existing file is cut after its first three bytes are overwritten.
    system_handle cut = no_handle;
    print_outcome("open-cut", open_existing("CUT.TXT", file_access::writing, cut, facts));
    static const uint8_t start[] = {'a', 'b', 'c'};
    print_outcome("write-cut", write_block(cut, start, sizeof start, written));
    print_outcome("cut", cut_file(cut));
    print_outcome("close-cut", close_file(cut));

    // Bytes appended after a move to the end, to a file that the creation
    // above left as it was.
    system_handle appended = no_handle;
    print_outcome("open-append", open_existing("APPEND.TXT", file_access::writing, appended, facts));
    print_outcome("move-to-end", move_to_end(appended));
    static const uint8_t tail[] = {'+', '\r', '\n'};
    print_outcome("write-append", write_block(appended, tail, sizeof tail, written));
    print_outcome("close-append", close_file(appended));

    system_handle null_device = no_handle;
    print_outcome("open-null-device", open_existing("NUL", file_access::writing, null_device, facts));
    print_outcome("cut-null-device", cut_file(null_device));
    print_outcome("move-null-device", move_to_end(null_device));
    close_file(null_device);

    print_outcome("close-closed-handle", close_file(input));
    print_number("code-base-nonzero", code_base() != 0 ? 1 : 0);
    return 7;
}
