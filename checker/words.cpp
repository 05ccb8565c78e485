// The checker's words and bytes made visible (words.hpp).
#include "words.hpp"

#include <cstdlib>
#include <cstring>

namespace sprawdz {

bool english = false;

// The text in the learner's language.
const char* say(const char* polish, const char* inEnglish) { return english ? inEnglish : polish; }

// Polish nouns after a number take one of three forms: 1 bajt, 2 bajty, 5 bajtów.
std::string counted(long long n, const char* one, const char* few, const char* many,
                    const char* enOne, const char* enMany) {
    std::string word;
    if (english) {
        word = n == 1 ? enOne : enMany;
    } else if (n == 1) {
        word = one;
    } else {
        const long long tens = n % 100;
        const long long units = n % 10;
        word = units >= 2 && units <= 4 && (tens < 12 || tens > 14) ? few : many;
    }
    return std::to_string(n) + " " + word;
}

std::string bytes(long long n) { return counted(n, "bajt", "bajty", "bajtów", "byte", "bytes"); }

// Polish unless the locale's messages are English: LC_ALL, then LC_MESSAGES,
// then LANG, the first that is set, as the C library takes them.
bool localeSaysEnglish() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return std::strncmp(value, "en", 2) == 0;
        }
    }
    return false;
}

// A line as the learner reads it in a terminal: a space at the end of the line
// as ␣, a tab as ⇥, a carriage return as \r, other control bytes as \xNN, and
// the line's end as ↵, or a note where the text ends without a line feed.
std::string visible(const std::string& line) {
    std::string shown;
    const bool ended = !line.empty() && line.back() == '\n';
    const std::size_t length = ended ? line.size() - 1 : line.size();
    std::size_t trailing = length;
    while (trailing > 0 && line[trailing - 1] == ' ') {
        --trailing;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (line[i] == ' ' && i >= trailing) {
            shown += "␣";
        } else if (line[i] == '\t') {
            shown += "⇥";
        } else if (line[i] == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            static const char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[byte >> 4];
            shown += digits[byte & 15];
        } else {
            shown += line[i];
        }
    }
    if (ended) {
        shown += "↵";
    } else {
        shown += say(" [bez znaku nowej linii]", " [no line feed]");
    }
    return "\"" + shown + "\"";
}

// A whole input on one line: each line feed as ↵.
std::string visibleInput(const std::string& input) {
    if (input.empty()) {
        return say("nic (puste wejście)", "nothing (empty input)");
    }
    std::string shown;
    for (const char c : input) {
        shown += c == '\n' ? std::string("↵") : c == '\t' ? std::string("⇥") : std::string(1, c);
    }
    return "\"" + shown + "\"";
}

// The lines of a text, each with its line feed, the last without one where the
// text does not end with one.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

// Where two texts first differ, as a sentence: the line's number, expected
// beside got.
std::string firstDifference(const std::string& expected, const std::string& got) {
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> have = linesOf(got);
    std::size_t i = 0;
    while (i < want.size() && i < have.size() && want[i] == have[i]) {
        ++i;
    }
    const std::string number = std::to_string(i + 1);
    const std::string wanted =
        i < want.size() ? visible(want[i]) : say("końca (nic więcej)", "the end (nothing more)");
    const std::string had =
        i < have.size() ? visible(have[i]) : say("koniec (nic więcej)", "the end (nothing more)");
    return say("wiersz ", "line ") + number + say(": oczekiwano ", ": expected ") + wanted +
           say(", jest ", ", got ") + had;
}

}  // namespace sprawdz
