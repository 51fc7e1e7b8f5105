// The digest's words from the library: the text, ended by CR LF, is the
// amount file that talquiro_words reads; its line without the CR LF are the
// words.

#include <string>

#include "tests/digest_words.h"
#include "tests/library_words.h"

std::string words_of_text(const std::string& text) {
    const library_result result = library_words(text + "\r\n");
    if (result.status != 0) return "failure " + std::to_string(result.status);
    if (!result.line.ends_with("\r\n")) return "no line end after " + result.line;
    return result.line.substr(0, result.line.size() - 2);
}
