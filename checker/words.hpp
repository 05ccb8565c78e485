// The checker's words: the learner's language (Polish, or English where the
// locale or --lang says so), Polish counted nouns, and bytes made visible as
// the learner reads them in a terminal.
#ifndef SPRAWDZ_WORDS_HPP
#define SPRAWDZ_WORDS_HPP

#include <stdexcept>
#include <string>
#include <vector>

namespace sprawdz {

// Whether the checker speaks English; Polish otherwise.
extern bool english;

// The text in the learner's language.
const char* say(const char* polish, const char* inEnglish);

// A number with its noun: in Polish one of three forms (1 bajt, 2 bajty,
// 5 bajtów), in English one of two.
std::string counted(long long n, const char* one, const char* few, const char* many,
                    const char* enOne, const char* enMany);

// A number of bytes, as in "24 bajty".
std::string bytes(long long n);

// Whether the locale's messages are English: LC_ALL, then LC_MESSAGES, then
// LANG, the first that is set.
bool localeSaysEnglish();

// A failure of the command itself: one line, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A line in quotes as the learner reads it: a space at the end as ␣, a tab
// as ⇥, a carriage return as \r, other control bytes as \xNN, and the line's
// end as ↵, or a note where the text ends without a line feed.
std::string visible(const std::string& line);

// A whole input on one line: each line feed as ↵, each tab as ⇥.
std::string visibleInput(const std::string& input);

// The lines of a text, each with its line feed, the last without one where
// the text does not end with one.
std::vector<std::string> linesOf(const std::string& text);

// Where two texts first differ, as a sentence: the line's number, expected
// beside got.
std::string firstDifference(const std::string& expected, const std::string& got);

}  // namespace sprawdz

#endif
