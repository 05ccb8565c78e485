// The checker's words and bytes made visible (words.hpp).
#include "words.hpp"

#include <algorithm>
#include <cstddef>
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

namespace {

const char hexDigits[] = "0123456789abcdef";

void appendByte(std::string& shown, unsigned char byte) {
    shown += "\\x";
    shown += hexDigits[byte >> 4];
    shown += hexDigits[byte & 15];
}

// The length of the well-formed UTF-8 sequence at text[i] (Unicode's table
// 3-7: no overlong form, no surrogate, nothing past U+10FFFF), and its code
// point; 0 where text[i] begins none.
std::size_t sequenceAt(const std::string& text, std::size_t i, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    if (text.size() - i < length) {
        return 0;
    }
    code = lead & (0x7fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xbf)) {
            return 0;
        }
        code = (code << 6) | (next & 0x3fu);
    }
    return length;
}

// Whether a character acts on a terminal (the C1 controls, which some obey)
// or reorders the text around it (the bidirectional overrides and isolates).
bool actsOnText(char32_t code) {
    return (code >= 0x80 && code <= 0x9f) || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

// Appends what begins at text[i], a byte of 0x80 or more, as it is shown, and
// returns how many bytes it took: a character as it is, one that acts on the
// text as \uNNNN, a byte of no valid sequence as \xNN.
std::size_t appendNonAscii(std::string& shown, const std::string& text, std::size_t i) {
    char32_t code = 0;
    const std::size_t length = sequenceAt(text, i, code);
    if (length == 0) {
        appendByte(shown, static_cast<unsigned char>(text[i]));
        return 1;
    }
    if (actsOnText(code)) {
        shown += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            shown += hexDigits[(code >> shift) & 15];
        }
    } else {
        shown.append(text, i, length);
    }
    return length;
}

// A control byte as it is shown: a carriage return as \r, the rest as \xNN.
void appendControl(std::string& shown, unsigned char byte) {
    if (byte == '\r') {
        shown += "\\r";
    } else {
        appendByte(shown, byte);
    }
}

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7f; }

std::string shownText(const std::string& text, bool keepLines) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            i += appendNonAscii(shown, text, i);
            continue;
        }
        if (byte == '\n') {
            shown += keepLines ? "\n" : "\\n";
        } else if (byte == '\t') {
            shown += keepLines ? "\t" : "⇥";
        } else if (isControl(byte)) {
            appendControl(shown, byte);
        } else {
            shown += text[i];
        }
        ++i;
    }
    return shown;
}

}  // namespace

// A line as the learner reads it in a terminal: a space at the end of the line
// as ␣, a tab as ⇥, a carriage return as \r, other control bytes as \xNN,
// what acts on the text as \uNNNN, and the line's end as ↵, or a note where
// the text ends without a line feed.
std::string visible(const std::string& line) {
    std::string shown;
    const bool ended = !line.empty() && line.back() == '\n';
    const std::size_t length = ended ? line.size() - 1 : line.size();
    std::size_t trailing = length;
    while (trailing > 0 && line[trailing - 1] == ' ') {
        --trailing;
    }
    for (std::size_t i = 0; i < length;) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte >= 0x80) {
            i += appendNonAscii(shown, line, i);
            continue;
        }
        if (line[i] == ' ' && i >= trailing) {
            shown += "␣";
        } else if (line[i] == '\t') {
            shown += "⇥";
        } else if (isControl(byte)) {
            appendControl(shown, byte);
        } else {
            shown += line[i];
        }
        ++i;
    }
    if (ended) {
        shown += "↵";
    } else {
        shown += say(" [bez znaku nowej linii]", " [no line feed]");
    }
    return "\"" + shown + "\"";
}

std::string shownName(const std::string& name) { return shownText(name, false); }

std::string shownLines(const std::string& text) { return shownText(text, true); }

// The first whole lines within the limit, unless that leaves less than half
// of it (one long line): then the first bytes, not splitting a character.
std::string capped(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) {
        return text;
    }
    std::size_t cut = limit == 0 ? std::string::npos : text.rfind('\n', limit - 1);
    if (cut != std::string::npos && cut + 1 >= limit / 2) {
        ++cut;
    } else {
        cut = limit;
        for (int back = 0; back < 3 && cut > 0 &&
                           (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80;
             ++back) {
            --cut;
        }
    }
    const std::size_t left = text.size() - cut;
    std::size_t lines = static_cast<std::size_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(cut), text.end(), '\n'));
    if (text.back() != '\n') {
        ++lines;
    }
    std::string note = say("[… pominięto resztę: ", "[… the rest left out: ") +
                       bytes(static_cast<long long>(left));
    if (text.find('\n') != std::string::npos) {
        note += ", " + counted(static_cast<long long>(lines), "wiersz", "wiersze", "wierszy",
                               "line", "lines");
    }
    note += "]";
    const std::string kept = text.substr(0, cut);
    return kept.empty() || kept.back() == '\n' ? kept + note + "\n" : kept + " " + note;
}

std::string csvField(const std::string& text, bool polish) {
    std::string field = text;
    if (!field.empty() && field[0] != '\0' && std::strchr("=+-@\t\r", field[0]) != nullptr) {
        field.insert(0, 1, '\'');
    }
    const char special[] = {polish ? ';' : ',', '"', '\r', '\n', '\0'};
    if (field.find_first_of(special) == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string csvLine(const std::vector<std::string>& fields, bool polish) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        line += (i > 0 ? (polish ? ";" : ",") : "") + fields[i];
    }
    return line + "\r\n";
}

std::string csvStart(bool polish) { return polish ? "\xef\xbb\xbf" : ""; }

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
