// sprawdz's texts made safe to show (checker/words.hpp): names and a
// compiler's output with their controls made visible, the cap of a long
// text with its note, and the fields and lines of the CSV report.
#include "checker/words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sprawdz::capped;
using sprawdz::csvField;
using sprawdz::csvLine;
using sprawdz::csvStart;
using sprawdz::shownLines;
using sprawdz::shownName;

// Each test in Polish unless it says otherwise, and Polish again after it.
class Words : public ::testing::Test {
protected:
    // The flag is global and the test of capped() ends with it set to English, so each test starts
    // by choosing Polish itself.
    void SetUp() override { sprawdz::english = false; }
    void TearDown() override { sprawdz::english = false; }
};

// One input with the result of both functions. They part only at the tab and the line feed: a name
// must stay on one line and shows them as ⇥ and \n, while lines keep them as they are. A carriage
// return is escaped in both.
struct Shown {
    const char* what;
    std::string text;
    std::string name;   // shownName
    std::string lines;  // shownLines
};

TEST_F(Words, ShowsWhatWouldActOnTheTerminalOrReorderTheText) {
    const std::vector<Shown> cases = {
        {"plain ASCII and Polish letters", "Łódź ąę_1", "Łódź ąę_1", "Łódź ąę_1"},
        {"a four-byte character", "a\xf0\x9f\x98\x80", "a\xf0\x9f\x98\x80", "a\xf0\x9f\x98\x80"},
        {"an ESC sequence that moves up and clears a line", "\x1b[1A\x1b[2Kbob",
         "\\x1b[1A\\x1b[2Kbob", "\\x1b[1A\\x1b[2Kbob"},
        {"NUL, BEL, backspace and DEL", std::string("a\0b\x07\x08\x7f", 6), "a\\x00b\\x07\\x08\\x7f",
         "a\\x00b\\x07\\x08\\x7f"},
        {"CR LF: one line in a name, a line end kept in lines", "a\r\nb", "a\\r\\nb", "a\\r\nb"},
        {"a tab", "a\tb", "a⇥b", "a\tb"},
        {"C1 CSI and NEL in UTF-8", "a\xc2\x9b" "2J\xc2\x85", "a\\u009b2J\\u0085",
         "a\\u009b2J\\u0085"},
        {"the first and the last C1 control", "\xc2\x80\xc2\x9f", "\\u0080\\u009f",
         "\\u0080\\u009f"},
        {"no-break space after the C1 controls is kept", "a\xc2\xa0" "b", "a\xc2\xa0" "b",
         "a\xc2\xa0" "b"},
        {"right-to-left override", "abc\xe2\x80\xaetxt.cpp", "abc\\u202etxt.cpp",
         "abc\\u202etxt.cpp"},
        {"the embeddings and overrides U+202A to U+202E",
         "\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad",
         "\\u202a\\u202b\\u202c\\u202d", "\\u202a\\u202b\\u202c\\u202d"},
        {"the isolates U+2066 to U+2069", "\xe2\x81\xa6x\xe2\x81\xa9",
         "\\u2066x\\u2069", "\\u2066x\\u2069"},
        {"neighbours of the bidi controls kept", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
         "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        {"a lone C1 byte, not UTF-8", "a\x9b" "2J", "a\\x9b2J", "a\\x9b2J"},
        {"a lone continuation byte", "\x80x", "\\x80x", "\\x80x"},
        {"a character cut at the end", "ab\xc5", "ab\\xc5", "ab\\xc5"},
        {"a character cut before ASCII", "\xe2\x80z", "\\xe2\\x80z", "\\xe2\\x80z"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},
        {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf", "\\xe0\\x80\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},
        {"a byte no UTF-8 has", "\xff\xf5", "\\xff\\xf5", "\\xff\\xf5"},
    };
    for (const Shown& c : cases) {
        EXPECT_EQ(shownName(c.text), c.name) << c.what;
        EXPECT_EQ(shownLines(c.text), c.lines) << c.what;
    }
}

// Whatever one byte is, what shows it is printable ASCII or ⇥ in a name,
// and in lines printable ASCII, a tab or a line feed.
TEST_F(Words, NoSingleByteIsShownAsAControl) {
    // The counter is an int because a char could not hold 256, and the loop would never end.
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const std::string name = shownName(byte);
        // ⇥ is the one mark here outside ASCII, so the range check below would reject its bytes.
        // The jump skips the check of lines for the tab as well; the table above covers that.
        if (value == '\t') {
            EXPECT_EQ(name, "⇥");
            continue;
        }
        for (const char c : name) {
            // The range rejects bytes from 0x80 up whichever way char is signed: as negative
            // values they fail the first comparison, as positive ones the second.
            EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << value << " shown as " << name;
        }
        for (const char c : shownLines(byte)) {
            EXPECT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n')
                << "byte " << value << " shown in lines as " << shownLines(byte);
        }
    }
}

// A case line shows what acts on the text too, beside its own marks.
TEST_F(Words, ACaseLineShowsTheSameControls) {
    // The space is marked ␣ because it stands at the line's end, and the line feed becomes ↵
    // inside the quotes. Without a line feed, as in the next check, a note after the text says so.
    EXPECT_EQ(sprawdz::visible("a\x1b[2J\xe2\x80\xae\xc2\x9b\xff \n"),
              "\"a\\x1b[2J\\u202e\\u009b\\xff␣↵\"");
    EXPECT_EQ(sprawdz::visible("Łódź\t\r"), "\"Łódź⇥\\r [bez znaku nowej linii]\"");
}

// The limit is in bytes and covers only the text kept; the note about the rest comes on top of it.
struct Cut {
    const char* what;
    std::string text;
    std::size_t limit;
    std::string polish;
    std::string english;
};

// A count of zero or less gives an empty string.
std::string times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST_F(Words, CapsALongTextWithANoteOfWhatWasLeftOut) {
    const std::string line = "abcdefghi\n";  // 10 bytes
    // With a limit of 35, three lines of 10 bytes fit, leaving 70 bytes in 7 lines, and the note
    // gets a line of its own. When whole lines would fill less than half the limit, the cut is
    // made by bytes: "ab\n" is 3 of 50, so 47 more bytes follow, and the note continues that line
    // without a line feed. A line cut in two counts among those left out, so 50 x's cut at 40
    // leave 10 + 1 + 50 = 61 bytes in 2 lines. A text of one line gets no line count.
    const std::vector<Cut> cases = {
        {"at the limit: whole", times(line, 3), 30, times(line, 3), times(line, 3)},
        {"whole lines within the limit", times(line, 10), 35,
         times(line, 3) + "[… pominięto resztę: 70 bajtów, 7 wierszy]\n",
         times(line, 3) + "[… the rest left out: 70 bytes, 7 lines]\n"},
        {"Polish forms of 2 to 4", times("abcdefghijk\n", 5), 36,
         times("abcdefghijk\n", 3) + "[… pominięto resztę: 24 bajty, 2 wiersze]\n",
         times("abcdefghijk\n", 3) + "[… the rest left out: 24 bytes, 2 lines]\n"},
        {"a last line without its line feed counts", "a\nb\nc", 2,
         "a\n[… pominięto resztę: 3 bajty, 2 wiersze]\n",
         "a\n[… the rest left out: 3 bytes, 2 lines]\n"},
        {"one line: its first bytes, the note after them", std::string(100, 'x'), 10,
         std::string(10, 'x') + " [… pominięto resztę: 90 bajtów]",
         std::string(10, 'x') + " [… the rest left out: 90 bytes]"},
        {"a first line longer than the limit", std::string(50, 'x') + "\n" + std::string(50, 'y'),
         40, std::string(40, 'x') + " [… pominięto resztę: 61 bajtów, 2 wiersze]",
         std::string(40, 'x') + " [… the rest left out: 61 bytes, 2 lines]"},
        {"whole lines less than half the limit: bytes", "ab\n" + std::string(100, 'c'), 50,
         "ab\n" + std::string(47, 'c') + " [… pominięto resztę: 53 bajty, 1 wiersz]",
         "ab\n" + std::string(47, 'c') + " [… the rest left out: 53 bytes, 1 line]"},
        {"a character not split", "ąąąąą", 5, "ąą [… pominięto resztę: 6 bajtów]",
         "ąą [… the rest left out: 6 bytes]"},
        {"one byte left", "abcdefghi\nj", 10, line + "[… pominięto resztę: 1 bajt, 1 wiersz]\n",
         line + "[… the rest left out: 1 byte, 1 line]\n"},
    };
    for (const Cut& c : cases) {
        // Set in every pass, because the English half of the previous row leaves the flag on.
        sprawdz::english = false;
        EXPECT_EQ(capped(c.text, c.limit), c.polish) << c.what;
        sprawdz::english = true;
        EXPECT_EQ(capped(c.text, c.limit), c.english) << c.what;
    }
}

// A source of 300,000 errors: what the reports keep of its output is small
// (a class of 30 such stays within 2 MiB), and the note counts the rest. A
// failure's words, of which a submission has a few per case, less still.
TEST_F(Words, ThreeHundredThousandErrorsKeepTheirFirstBytes) {
    const std::string error = "main.cpp:3:5: error: 'x' was not declared in this scope\n";
    const std::string output = times(error, 300000);
    const std::string kept = capped(output, sprawdz::compilerOutputCap);
    // The bound is 64 KiB: thirty such texts take at most 1920 KiB, which is under the 2 MiB named
    // above.
    EXPECT_LE(kept.size(), std::size_t{64} << 10);
    // The division rounds down to the lines that fit whole under the cap. Deriving the expected
    // text from the cap keeps the test valid when the cap is changed, as long as whole lines still
    // fill at least half of it.
    const std::size_t whole = sprawdz::compilerOutputCap / error.size();
    EXPECT_EQ(kept, times(error, static_cast<int>(whole)) + "[… pominięto resztę: " +
                        sprawdz::bytes(static_cast<long long>(output.size() - whole * error.size())) +
                        ", " +
                        sprawdz::counted(static_cast<long long>(300000 - whole), "wiersz",
                                         "wiersze", "wierszy", "line", "lines") +
                        "]\n");
    // A single line of 1 MiB has no line feed to cut at, so this goes through the cut by bytes.
    // The 8 KiB must hold the note too.
    EXPECT_LE(capped(std::string(1 << 20, 'x'), sprawdz::failureTextCap).size(),
              std::size_t{8} << 10);
}

struct Field {
    const char* what;
    std::string text;
    std::string comma;   // the field, comma-separated
    std::string polish;  // the field, ;-separated
};

TEST_F(Words, QuotesCsvFieldsAndKeepsThemFromBeingFormulas) {
    // Only the separator in use forces quotes, so a comma is left bare in the ;-separated form.
    // The apostrophe goes in front of the text first and the quoting comes after it, which puts it
    // inside the quotes, as the row with a leading CR shows. Only the first character decides
    // whether a field counts as a formula.
    const std::vector<Field> cases = {
        {"plain", "anna_k", "anna_k", "anna_k"},
        {"empty", "", "", ""},
        {"a comma", "kowalski,jan", "\"kowalski,jan\"", "kowalski,jan"},
        {"a semicolon", "kowalski;jan", "kowalski;jan", "\"kowalski;jan\""},
        {"a quote, doubled", "say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"a CR", "a\rb", "\"a\rb\"", "\"a\rb\""},
        {"a LF", "a\nb", "\"a\nb\"", "\"a\nb\""},
        {"CR LF", "a\r\nb", "\"a\r\nb\"", "\"a\r\nb\""},
        {"a formula", "=1+1", "'=1+1", "'=1+1"},
        {"a plus", "+48 600", "'+48 600", "'+48 600"},
        {"a minus", "-2+3", "'-2+3", "'-2+3"},
        {"an at", "@SUM(A1:A9)", "'@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"a leading tab", "\t=1", "'\t=1", "'\t=1"},
        {"a leading CR, quoted too", "\r=1", "\"'\r=1\"", "\"'\r=1\""},
        {"a formula with quotes and commas", "=HYPERLINK(\"http://x\",\"y\")",
         "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"",
         "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"a sign inside is no formula", "a=b-c+d@e", "a=b-c+d@e", "a=b-c+d@e"},
    };
    for (const Field& c : cases) {
        EXPECT_EQ(csvField(c.text, false), c.comma) << c.what;
        EXPECT_EQ(csvField(c.text, true), c.polish) << c.what;
    }
}

TEST_F(Words, CsvLinesEndInCrLfAndThePolishFormHasItsSeparatorAndMark) {
    // csvLine joins fields that are already prepared: it neither quotes "b,c" nor puts an
    // apostrophe before "-". Text from outside therefore has to pass through csvField first, with
    // the same choice of separator.
    EXPECT_EQ(csvLine({"a", "\"b,c\"", "-"}, false), "a,\"b,c\",-\r\n");
    EXPECT_EQ(csvLine({"a", "b,c", "-"}, true), "a;b,c;-\r\n");
    // No fields still give a line end, so an empty list makes a blank line.
    EXPECT_EQ(csvLine({}, false), "\r\n");
    EXPECT_EQ(csvStart(false), "");
    // These three bytes are the UTF-8 byte order mark. csvLine does not add them, so they belong
    // once, before the first line of the report.
    EXPECT_EQ(csvStart(true), "\xef\xbb\xbf");
}

}  // namespace
