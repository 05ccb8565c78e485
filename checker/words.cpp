// The checker's words and bytes made visible (words.hpp).
#include "words.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>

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

std::string visibleStart(const std::string& line, std::size_t limit) {
    if (line.size() <= limit) {
        return visible(line);
    }
    std::size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 &&
                       (static_cast<unsigned char>(line[cut]) & 0xc0) == 0x80;
         ++back) {
        --cut;
    }
    // The kept bytes as a line that goes on: no note of a missing line feed.
    std::string shown = visible(line.substr(0, cut) + "\n");
    shown.erase(shown.size() - std::strlen("↵\""));
    return shown + "…\" [" + say("i jeszcze ", "and ") +
           bytes(static_cast<long long>(line.size() - cut)) + say("]", " more]");
}

std::vector<std::string> differenceLines(const std::string& expected, const std::string& got) {
    if (expected == got) {
        return {};
    }
    // A few lines either way: enough to see where the program went astray,
    // few enough that a class's page stays short.
    constexpr std::size_t before = 2;
    constexpr std::size_t after = 3;
    constexpr std::size_t lineLimit = 200;
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> have = linesOf(got);
    std::size_t first = 0;
    while (first < want.size() && first < have.size() && want[first] == have[first]) {
        ++first;
    }
    const std::size_t last = std::max(std::min(want.size(), first + after), first + 1);
    const std::size_t width = std::to_string(std::max(last, std::min(have.size(), first + after)))
                                  .size();
    auto numbered = [&](std::size_t index, const std::string& line) {
        const std::string number = std::to_string(index + 1);
        return "     " + std::string(width - number.size(), ' ') + number + "  " +
               visibleStart(line, lineLimit);
    };
    std::vector<std::string> lines;
    for (std::size_t k = first > before ? first - before : 0; k < first; ++k) {
        lines.push_back(numbered(k, want[k]));
    }
    auto side = [&](const char* title, const std::vector<std::string>& text) {
        lines.emplace_back(std::string("  ") + title);
        if (first >= text.size()) {
            lines.push_back("     " + std::string(width + 2, ' ') +
                            (text.empty() ? say("nic", "nothing")
                                          : say("koniec (nic więcej)", "the end (nothing more)")));
            return;
        }
        const std::size_t stop = std::min(text.size(), first + after);
        for (std::size_t k = first; k < stop; ++k) {
            lines.push_back(numbered(k, text[k]));
        }
        if (stop < text.size()) {
            lines.push_back("     " + std::string(width + 2, ' ') + "… " +
                            say("i jeszcze ", "and ") +
                            counted(static_cast<long long>(text.size() - stop), "wiersz",
                                    "wiersze", "wierszy", "line", "lines") +
                            say("", " more"));
        }
    };
    side(say("oczekiwano:", "expected:"), want);
    side(say("jest:", "got:"), have);
    return lines;
}

namespace {

struct Letter {
    unsigned char byte;
    const char* letter;
};

// The Polish letters of cp1250 (Windows-1250) and of ISO-8859-2, where they
// are not ASCII; the two differ in ą, ś, ź and their capitals.
const Letter cp1250Letters[] = {
    {0xb9, "ą"}, {0xa5, "Ą"}, {0xe6, "ć"}, {0xc6, "Ć"}, {0xea, "ę"}, {0xca, "Ę"},
    {0xb3, "ł"}, {0xa3, "Ł"}, {0xf1, "ń"}, {0xd1, "Ń"}, {0xf3, "ó"}, {0xd3, "Ó"},
    {0x9c, "ś"}, {0x8c, "Ś"}, {0x9f, "ź"}, {0x8f, "Ź"}, {0xbf, "ż"}, {0xaf, "Ż"}};
const Letter latin2Letters[] = {
    {0xb1, "ą"}, {0xa1, "Ą"}, {0xe6, "ć"}, {0xc6, "Ć"}, {0xea, "ę"}, {0xca, "Ę"},
    {0xb3, "ł"}, {0xa3, "Ł"}, {0xf1, "ń"}, {0xd1, "Ń"}, {0xf3, "ó"}, {0xd3, "Ó"},
    {0xb6, "ś"}, {0xa6, "Ś"}, {0xbc, "ź"}, {0xac, "Ź"}, {0xbf, "ż"}, {0xaf, "Ż"}};

template <std::size_t n>
const char* letterOf(const Letter (&letters)[n], unsigned char byte) {
    for (const Letter& letter : letters) {
        if (letter.byte == byte) {
            return letter.letter;
        }
    }
    return nullptr;
}

}  // namespace

std::string encodingProblem(const std::string& source, const std::string& name) {
    const std::string file = shownName(name);
    const std::string save =
        say(". Zapisz plik w UTF-8 (w edytorze: Zapisz jako…, kodowanie UTF-8) i sprawdź "
            "jeszcze raz.",
            ". Save the file as UTF-8 (in the editor: Save as…, the encoding UTF-8) and check "
            "again.");
    if (source.rfind("\xff\xfe", 0) == 0 || source.rfind("\xfe\xff", 0) == 0) {
        return file + say(" jest zapisany w UTF-16, a kompilator czyta UTF-8",
                          " is saved as UTF-16, and the compiler reads UTF-8") +
               save;
    }
    if (source.find('\0') != std::string::npos) {
        return file + say(" zawiera bajty zerowe (NUL), jak plik w UTF-16 albo plik, który "
                          "nie jest tekstem",
                          " holds NUL bytes, as a file in UTF-16 does, or one that is no text") +
               save;
    }
    // Each byte of no UTF-8 sequence, and the first with its line; then the
    // encoding whose Polish letters (and, in cp1250, its quotes and dashes)
    // they all are.
    std::vector<unsigned char> stray;
    std::size_t line = 1;
    std::size_t firstLine = 0;
    for (std::size_t i = 0; i < source.size();) {
        const auto byte = static_cast<unsigned char>(source[i]);
        char32_t code = 0;
        const std::size_t length = byte < 0x80 ? 1 : sequenceAt(source, i, code);
        if (length == 0) {
            stray.push_back(byte);
            firstLine = firstLine == 0 ? line : firstLine;
            ++i;
            continue;
        }
        line += byte == '\n' ? 1 : 0;
        i += length;
    }
    if (stray.empty()) {
        return "";
    }
    auto allIn = [&](auto& letters, const char* punctuation) {
        return std::all_of(stray.begin(), stray.end(), [&](unsigned char byte) {
            return letterOf(letters, byte) != nullptr ||
                   std::strchr(punctuation, static_cast<char>(byte)) != nullptr;
        });
    };
    const char* encoding = nullptr;
    const Letter* letters = nullptr;
    std::size_t count = 0;
    if (allIn(cp1250Letters, "\x84\x93\x94\x96\x97\xa0")) {
        encoding = "cp1250 (Windows-1250)";
        letters = cp1250Letters;
        count = std::size(cp1250Letters);
    } else if (allIn(latin2Letters, "\xa0")) {
        encoding = "ISO-8859-2";
        letters = latin2Letters;
        count = std::size(latin2Letters);
    }
    std::string byteShown;
    appendByte(byteShown, stray.front());
    if (encoding == nullptr) {
        return file + say(" nie jest zapisany w UTF-8: w wierszu ", " is not saved as UTF-8: line ") +
               std::to_string(firstLine) + say(" bajt ", " has the byte ") + byteShown +
               say(", który nie należy do żadnego znaku UTF-8", ", which is part of no UTF-8 character") +
               save;
    }
    const char* letter = nullptr;
    for (std::size_t k = 0; k < count && letter == nullptr; ++k) {
        if (letters[k].byte == stray.front()) {
            letter = letters[k].letter;
        }
    }
    return file + say(" nie jest zapisany w UTF-8, tylko chyba w ", " is not saved as UTF-8 but, it seems, as ") +
           encoding + say(": w wierszu ", ": line ") + std::to_string(firstLine) +
           say(" bajt ", " has the byte ") + byteShown +
           (letter != nullptr ? say(", który jest w nim literą „", ", which there is the letter “") + std::string(letter) +
                                    say("”", "”")
                              : std::string()) +
           save;
}

}  // namespace sprawdz
