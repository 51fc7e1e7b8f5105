#pragma once
// Amount files whose fields only the full rules read, and amount files whose
// reading fails: the tool meets them end to end, the library as bytes.

#include <string>
#include <vector>

struct field_words {
    std::string amount_file;
    const char* text;
};

inline std::vector<field_words> amount_files_with_words() {
    using namespace std::string_literals;
    return {
        {"  1234.56  \r\n", "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"\n123", "  $  CIENTO VEINTITRES "},
        {"\r\n123\r\n", "  $  CERO "},
        {"&HFFFF&", "  $  SESENTA Y CINCO MIL QUINIENTOS TREINTA Y CINCO "},
        {"1.5E3#", "  $  UN MIL QUINIENTOS "},
        // A regular file has an end: no length of blanks around the field is too long.
        {"5 " + std::string(1'100'000, ' '), "  $  CINCO "},
        {std::string(1'100'000, ' ') + "5", "  $  CINCO "},
        // Byte-order marks, as editors and shells write them.
        {"\xEF\xBB\xBF" "1234.56\r\n", "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"\xFF\xFE" "1\0" "2\0" "3\0" "4\0" ".\0" "5\0" "6\0" "\r\0" "\n\0"s,
         "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"\xFE\xFF" "\0" "1" "\0" "2" "\0" "3" "\0" "4" "\0" "." "\0" "5" "\0" "6" "\0" "\r" "\0" "\n"s,
         "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
    };
}

struct field_failure {
    std::string amount_file;
    int status;
    const char* message;
};

inline std::vector<field_failure> amount_files_that_fail() {
    return {
        {"", 62, "Input past end of file"},
        {"   \x1a" "12", 62, "Input past end of file"},
        {"32768%", 13, "Type mismatch"},
        {"1E400%", 13, "Type mismatch"},
        {"-1E400", 6, "Overflow"},
        {std::string(32767, '5'), 5, "Illegal function call"},
    };
}
