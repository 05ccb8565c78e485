// The checker's words: the learner's language (Polish, or English where the
// locale or --lang says so), Polish counted nouns, and bytes made visible as
// the learner reads them in a terminal.
#ifndef SPRAWDZ_WORDS_HPP
#define SPRAWDZ_WORDS_HPP

#include <cstddef>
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

// A failure of the command itself: one line, exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A line in quotes as the learner reads it: a space at the end as ␣, a tab
// as ⇥, a carriage return as \r, other control bytes as \xNN, what would
// act on the terminal or reorder the line as shownName() shows it, and the
// line's end as ↵, or a note where the text ends without a line feed.
std::string visible(const std::string& line);

// A name nobody has read (a learner's file, a case's) on one line, safe to
// show in a terminal or a page: a tab as ⇥, a carriage return as \r, a line
// feed as \n, every other control byte and DEL as \xNN, the C1 controls
// (U+0080 to U+009F) and the bidirectional overrides and isolates (U+202A to
// U+202E, U+2066 to U+2069) as \uNNNN, and each byte of invalid UTF-8 as
// \xNN. What is left is valid UTF-8 with no control but those it keeps.
std::string shownName(const std::string& name);

// A text of many lines nobody has read (a compiler's output) shown as
// shownName() shows a name, but with its line feeds and tabs kept.
std::string shownLines(const std::string& text);

// How much of a compiler's output, and of a failure's words, the reports
// show: a source of thousands of errors keeps a class's report small.
constexpr std::size_t compilerOutputCap = 20000;
constexpr std::size_t failureTextCap = 4000;

// The text, or where it is longer than limit bytes, its first whole lines
// within the limit (its first bytes where a line is too long), and a note of
// how many bytes were left out, and in a text of lines how many lines.
std::string capped(const std::string& text, std::size_t limit);

// A learner's text as a field of a CSV file: quoted as RFC 4180 says where it
// holds the separator, a quote, a CR or a LF, and led by a ' where it begins
// with = + - @, a tab or a CR, so that no spreadsheet reads it as a formula.
// The Polish form separates fields by ; as a Polish spreadsheet reads them.
std::string csvField(const std::string& text, bool polish);

// A line of a CSV file: the fields, each already a field, separated, and
// ended by CR LF as RFC 4180 says.
std::string csvLine(const std::vector<std::string>& fields, bool polish);

// What a CSV file begins with: in the Polish form UTF-8's byte order mark,
// by which a spreadsheet knows the encoding; nothing otherwise.
std::string csvStart(bool polish);

// A whole input on one line: each line feed as ↵, each tab as ⇥.
std::string visibleInput(const std::string& input);

// The lines of a text, each with its line feed, the last without one where
// the text does not end with one.
std::vector<std::string> linesOf(const std::string& text);

// Where two texts first differ, as a sentence: the line's number, expected
// beside got.
std::string firstDifference(const std::string& expected, const std::string& got);

// A line as visible() shows it, but of a line longer than `limit` bytes only
// its first bytes (no character split), then a note of how many were left.
std::string visibleStart(const std::string& line, std::size_t limit);

// Where two texts (a case's stream and the program's) first differ, as lines
// to show under a case: up to two agreeing lines before it, then from it up
// to three lines expected and three got, each numbered and shown by
// visibleStart(), with a note of how many more there are. Empty where the
// texts are the same.
std::vector<std::string> differenceLines(const std::string& expected, const std::string& got);

// What is wrong with a source's encoding, as one line saying what to do:
// UTF-16 (its byte order mark, or NUL bytes), or bytes that are no UTF-8,
// named as cp1250 or ISO-8859-2 where they are those encodings' Polish
// letters. Empty for UTF-8, with or without its byte order mark, which the
// compilers take.
std::string encodingProblem(const std::string& source, const std::string& name);

}  // namespace sprawdz

#endif
