#pragma once
// The words of one amount text of the digest's stream, from the core in the
// process (tests/digest_words_core.cpp) or from the library
// (tests/digest_words_library.cpp), as the digest program is linked.

#include <string>

// The words of the text, or "failure N".
std::string words_of_text(const std::string& text);
