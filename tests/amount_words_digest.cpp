// The words of a fixed, seeded stream of amount texts, each read by the
// amount field reader and turned into words, reduced to one digest and
// compared with the digest that the x87 unit gave, which the file
// tests/amount_words.digest keeps. So every build, on every processor and on
// either arithmetic, is held to the same words, without a second arithmetic;
// and the library, given each text as an amount file, to the same words too
// (tests/digest_words_core.cpp or tests/digest_words_library.cpp, as the
// link chooses).
//
// Usage: talquiro_digest FILE CASES       compares the first CASES cases
//        talquiro_digest --write FILE     writes FILE (on the x87 arithmetic)
//        talquiro_digest --list CASES     prints every case of the first CASES,
//                                         to compare two builds line by line
//        talquiro_digest --digest WORDS   prints the digest of a file of words,
//                                         one case a line, as another program
//                                         (WORDS.COM on DOS) wrote them
//
// The file holds, after its comment lines, "checkpoint CASES DIGEST" after
// every checkpoint_interval cases and "case INDEX<TAB>TEXT<TAB>WORDS" for
// every diagnostic_interval-th case, so that a build that differs is shown
// the first listed case whose words differ.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/digest_words.h"
#include "tests/random_stream.h"

namespace {

constexpr uint64_t stream_seed = 0x5EED0F7A1C0D1F00;
constexpr uint64_t total_cases = 1000000;
constexpr uint64_t checkpoint_interval = 50000;
constexpr uint64_t diagnostic_interval = 5000;

// Every draw from the stream is a statement of its own: the order in which
// the operands of one expression are evaluated differs between compilers
// and processors, and so would the stream.

std::string random_digits(uint64_t& state, uint64_t count) {
    std::string digits;
    for (uint64_t i = 0; i < count; ++i) digits += static_cast<char>('0' + below(state, 10));
    return digits;
}

// A whole part of 1 to 12 digits, without leading zeros.
std::string whole_part(uint64_t& state) {
    const uint64_t count = 1 + below(state, 12);
    if (count == 1) return random_digits(state, 1);
    std::string text(1, static_cast<char>('1' + below(state, 9)));
    text += random_digits(state, count - 1);
    return text;
}

std::string with_decimals(uint64_t& state, uint64_t count) {
    std::string text = whole_part(state);
    text += '.';
    text += random_digits(state, count);
    return text;
}

// Around a power of ten from 10^0 to 10^12: one below, at it or one above,
// with a fraction that rounds to a cent, to the next unit or to nothing.
std::string near_a_scale(uint64_t& state) {
    static const char* const fractions[] = {"", ".99", ".995", ".005", ".004999", ".994999",
                                            ".5", ".01", ".9949999999", ".00"};
    uint64_t power = 1;
    for (uint64_t k = below(state, 13); k > 0; --k) power *= 10;
    std::string text = std::to_string(power - 1 + below(state, 3));
    text += fractions[below(state, std::size(fractions))];
    return text;
}

// A mantissa of 1 to 18 digits with an exponent that puts the amount
// between about 10^-10 and 10^12.
std::string with_exponent(uint64_t& state) {
    const uint64_t count = 1 + below(state, 18);
    std::string text = random_digits(state, 1);
    if (count > 1) {
        text += '.';
        text += random_digits(state, count - 1);
    }
    text += below(state, 2) != 0 ? 'E' : 'D';
    const int64_t exponent = static_cast<int64_t>(below(state, 23)) - 10;
    if (exponent < 0) text += '-';
    else if (below(state, 2) != 0) text += '+';
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
}

// The digits of the value in base 8.
std::string octal(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIo64, value);
    return text;
}

// A hexadecimal or octal number after "&", octal with or without its "O".
std::string radix_number(uint64_t& state) {
    static const char* const hex_digits = "0123456789ABCDEF";
    std::string text;
    switch (below(state, 3)) {
    case 0:
        text = "&H";
        for (uint64_t i = 1 + below(state, 8); i > 0; --i) text += hex_digits[below(state, 16)];
        break;
    case 1: text = "&O" + octal(below(state, 077777777)); break;
    default: text = "&" + octal(below(state, 0777777)); break;
    }
    if (below(state, 4) == 0) text += '&';
    return text;
}

// Amount texts of many shapes, most of them below 10^12; a few are negative,
// too large or of the wrong type and fail.
std::string amount_text(uint64_t& state) {
    switch (below(state, 16)) {
    case 0:
    case 1:
    case 2: return whole_part(state);
    case 3:
    case 4: return with_decimals(state, 2);
    case 5: {
        const uint64_t count = 1 + below(state, 3);
        return "." + random_digits(state, count);
    }
    case 6:
    case 7: {
        const uint64_t count = 3 + below(state, 18);
        return with_decimals(state, count);
    }
    case 8:
    case 9: return with_exponent(state);
    case 10:
    case 11: return near_a_scale(state);
    case 12: {
        const uint64_t count = below(state, 3);
        return with_decimals(state, count) + "5";
    }
    case 13: {
        static const char* const prefixes[] = {"+", "-", "00", " ", "0000000000"};
        static const char* const marks[] = {"", "#", "!", ""};
        std::string text = prefixes[below(state, std::size(prefixes))];
        text += with_decimals(state, 2);
        text += marks[below(state, std::size(marks))];
        return text;
    }
    case 14: return radix_number(state);
    default: {
        static const char* const marks[] = {"%", "&", "#", "!"};
        const uint64_t count = 1 + below(state, 13);
        std::string text(1, static_cast<char>('1' + below(state, 9)));
        text += random_digits(state, count - 1);
        text += marks[below(state, std::size(marks))];
        return text;
    }
    }
}

// Calls visit(index, text, words) for each of the first `cases` cases of
// the stream, in order.
template <typename visitor>
void each_case(uint64_t cases, const visitor& visit) {
    uint64_t state = stream_seed;
    for (uint64_t index = 0; index < cases; ++index) {
        const std::string text = amount_text(state);
        visit(index, text, words_of_text(text));
    }
}

// FNV-1a, 64 bits, over the bytes of each case's words and a zero byte.
void add_to_digest(uint64_t& digest, const std::string& words) {
    for (const char byte : words) {
        digest ^= static_cast<unsigned char>(byte);
        digest *= 0x100000001B3;
    }
    digest *= 0x100000001B3;
}

constexpr uint64_t empty_digest = 0xCBF29CE484222325;

std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

struct listed_case {
    uint64_t index;
    std::string text;
    std::string words;
};

struct digest_file {
    std::vector<std::pair<uint64_t, std::string>> checkpoints;
    std::vector<listed_case> cases;
};

bool read_digest_file(const char* name, digest_file& file) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "checkpoint") {
            uint64_t count = 0;
            std::string digest;
            fields >> count >> digest;
            file.checkpoints.emplace_back(count, digest);
        } else if (kind == "case") {
            const size_t first_tab = line.find('\t');
            const size_t second_tab = line.find('\t', first_tab + 1);
            if (first_tab == std::string::npos || second_tab == std::string::npos) return false;
            file.cases.push_back({std::strtoull(line.c_str() + 5, nullptr, 10),
                                  line.substr(first_tab + 1, second_tab - first_tab - 1),
                                  line.substr(second_tab + 1)});
        } else {
            return false;
        }
    }
    return true;
}

int write_digest(const char* name) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << "# The words of the seeded stream of amount texts on the x87 unit, written by\n"
           "# talquiro_digest --write; every build compares its own words with these.\n";
    uint64_t digest = empty_digest;
    each_case(total_cases, [&](uint64_t index, const std::string& text, const std::string& words) {
        add_to_digest(digest, words);
        if (index % diagnostic_interval == 0) out << "case " << index << '\t' << text << '\t' << words << '\n';
        if ((index + 1) % checkpoint_interval == 0) out << "checkpoint " << index + 1 << ' ' << hex(digest) << '\n';
    });
    out.close();
    if (!out) {
        std::cerr << "cannot write " << name << '\n';
        return 1;
    }
    return 0;
}

int list_cases(uint64_t cases) {
    each_case(cases, [](uint64_t index, const std::string& text, const std::string& words) {
        std::cout << index << '\t' << text << '\t' << words << '\n';
    });
    return 0;
}

int compare_digest(const char* name, uint64_t cases) {
    digest_file file;
    if (!read_digest_file(name, file)) {
        std::cerr << "cannot read " << name << '\n';
        return 1;
    }
    uint64_t digest = empty_digest;
    size_t next_checkpoint = 0;
    size_t next_case = 0;
    bool case_shown = false;
    // Empty while every checkpoint so far agrees.
    std::string first_difference;
    uint64_t checked = 0;
    each_case(cases, [&](uint64_t index, const std::string& text, const std::string& words) {
        add_to_digest(digest, words);
        if (next_case < file.cases.size() && file.cases[next_case].index == index) {
            const listed_case& listed = file.cases[next_case++];
            if (!case_shown && (listed.text != text || listed.words != words)) {
                std::cout << "case " << index << ": \"" << text << "\"\n  expected: \"" << listed.words
                          << "\"\n  this build: \"" << words << "\"\n";
                case_shown = true;
            }
        }
        if (next_checkpoint < file.checkpoints.size() && file.checkpoints[next_checkpoint].first == index + 1) {
            const std::string& expected = file.checkpoints[next_checkpoint++].second;
            checked = index + 1;
            if (first_difference.empty() && expected != hex(digest))
                first_difference = "the digest differs from case " +
                                   std::to_string(index + 1 - checkpoint_interval) + " to case " +
                                   std::to_string(index) + ": expected " + expected + ", this build " + hex(digest);
        }
    });
    if (checked != cases) {
        std::cerr << "the file has no checkpoint after case " << cases << '\n';
        return 1;
    }
    if (!first_difference.empty() || case_shown) {
        if (!first_difference.empty()) std::cout << first_difference << '\n';
        if (!case_shown) std::cout << "no listed case of the file differs\n";
        return 1;
    }
    std::cout << cases << " amounts give the words of the x87 unit (digest " << hex(digest) << ")\n";
    return 0;
}

// Prints the digest of the words in the file `name`, each case's words a
// line ended by a line feed, as the checkpoints give it for as many cases.
int digest_of_words_file(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::cerr << "cannot read " << name << '\n';
        return 1;
    }
    uint64_t digest = empty_digest;
    std::string words;
    while (std::getline(in, words)) add_to_digest(digest, words);
    if (in.bad()) {
        std::cerr << "cannot read " << name << '\n';
        return 1;
    }
    std::cout << hex(digest) << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write") return write_digest(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--list") return list_cases(std::strtoull(argv[2], nullptr, 10));
    if (argc == 3 && std::string(argv[1]) == "--digest") return digest_of_words_file(argv[2]);
    if (argc == 3) return compare_digest(argv[1], std::strtoull(argv[2], nullptr, 10));
    std::cerr << "usage: talquiro_digest FILE CASES | --write FILE | --list CASES | --digest WORDS\n";
    return 2;
}
