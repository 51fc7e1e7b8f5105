#pragma once
// The amounts that every in-process benchmark runs over.

#include <string>
#include <vector>

// 256 amounts that repeat for every run: fixed texts, every number of
// groups, with and without cents.
std::vector<double> spread_of_amounts();

// The same amounts as amount file fields, each as a reader meets it: in
// several written forms, each ended by CR LF.
std::vector<std::string> spread_of_amount_fields();
