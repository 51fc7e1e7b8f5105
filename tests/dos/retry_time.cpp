// RETRY.COM: the retry of a held file, timed on the BIOS's tick count. Its
// file services answer every opening as held by another program, so that
// the tool's channel tries again for its second and then refuses; prints
// the failure, the attempts and whether the whole retry took about a second
// of timer ticks, the ticks themselves when it did not.

#include "files/file_channel.h"
#include "platform/dos/dos_call.h"
#include "platform/platform.h"
#include "tests/dos/test_output.h"

namespace {

unsigned attempts = 0;

}  // namespace

// Every file is held by another program.
outcome open_existing(const char*, file_access, system_handle&, file_facts&) {
    ++attempts;
    return outcome::sharing_refused;
}
outcome hold_file(system_handle, file_access) { return outcome::done; }
outcome create_empty(const char*) { return outcome::done; }
outcome read_block(system_handle, uint8_t*, size_t, size_t& delivered) {
    delivered = 0;
    return outcome::done;
}
outcome write_block(system_handle, const uint8_t*, size_t, size_t& written) {
    written = 0;
    return outcome::done;
}
outcome cut_file(system_handle) { return outcome::done; }
outcome move_to_end(system_handle) { return outcome::done; }
outcome close_file(system_handle) { return outcome::done; }

int main() {
    prepare_process();
    file_channel channel{};
    file_read read{};
    // Begun just after a tick, so that the count tells the time to a tick.
    const uint32_t previous = bios_ticks();
    while (bios_ticks() == previous) {}
    const uint32_t before = bios_ticks();
    const failure_code failure = open_channel(channel, "MONTO.TXT", channel_mode::reading, read);
    const uint32_t took = bios_ticks() - before;
    print_number("failure", failure);
    // Each pause is at least one tick: at most one attempt a tick, and at
    // least one every four (a pause of 70 ms is three ticks and the next).
    print_line("attempts-one-to-four-ticks-apart", attempts >= 5 && attempts <= 19 ? "yes" : "no");
    // A second is 18.2 ticks; the last pause, cut to what is left of the
    // second, is still one or two ticks.
    const bool about_a_second = took >= 18 && took <= 21;
    print_line("retry-about-a-second", about_a_second ? "yes" : "no");
    if (!about_a_second) print_number("retry-ticks", took);
    return 0;
}
