#pragma once
// The report texts as the tests expect them.

#include <string>
#include <vector>

// The report of an ordinary failure with that message, "XXXX:XXXX" standing
// for its address.
std::string location_report(const std::string& message);

// The output with every address of a report replaced by "XXXX:XXXX", where it
// is four upper-case hexadecimal digits, a colon and four more; the
// addresses replaced, in order, go to `addresses`.
std::string without_addresses(const std::string& output, std::vector<std::string>* addresses = nullptr);
