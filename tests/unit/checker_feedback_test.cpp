// What sprawdz tells of a wrong program (checker/words.hpp, checker/judge.hpp):
// the lines around the first difference of two outputs, every difference of a
// case, valgrind's findings said once a kind at the learner's line, and a
// source's encoding that is no UTF-8.
#include "checker/judge.hpp"
#include "checker/words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sprawdz::caseDetails;
using sprawdz::differenceLines;
using sprawdz::encodingProblem;
using sprawdz::memoryFindings;
using sprawdz::visibleStart;

// The language of the texts hangs on one global flag, and some tests here switch it to English
// halfway. Setting it back both before and after each test keeps the expected Polish independent
// of which tests ran earlier, even when an ASSERT leaves a body early.
class Feedback : public ::testing::Test {
protected:
    void SetUp() override { sprawdz::english = false; }
    void TearDown() override { sprawdz::english = false; }
};

using Lines = std::vector<std::string>;

TEST_F(Feedback, ShowsTheLinesAroundTheFirstDifference) {
    struct Case {
        const char* what;
        std::string expected;
        std::string got;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"the same texts", "a\nb\n", "a\nb\n", {}},
        {"nothing got where lines were expected: two lines before, three after and the rest counted",
         "1\n2\n3\n4\n5\n6\n7\n8\n", "1\n2\n3\n",
         {"     2  \"2↵\"", "     3  \"3↵\"", "  oczekiwano:", "     4  \"4↵\"", "     5  \"5↵\"",
          "     6  \"6↵\"", "        … i jeszcze 2 wiersze", "  jest:", "        koniec (nic więcej)"}},
        {"a stream expected empty", "", "Błąd\n",
         {"  oczekiwano:", "        nic", "  jest:", "     1  \"Błąd↵\""}},
        {"the first line differs, a space at its end shown", "a: \n", "a:\n",
         {"  oczekiwano:", "     1  \"a:␣↵\"", "  jest:", "     1  \"a:↵\""}},
        {"a last line without its line feed, numbers of two digits",
         "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10",
         {"      8  \"8↵\"", "      9  \"9↵\"", "  oczekiwano:", "     10  \"10↵\"", "  jest:",
          "     10  \"10 [bez znaku nowej linii]\""}},
    };
    for (const Case& c : cases) {
        // The row's description goes into the failure message, since otherwise a failing row of
        // the table could not be told from its neighbours.
        EXPECT_EQ(differenceLines(c.expected, c.got), c.lines) << c.what;
    }
}

TEST_F(Feedback, CutsALongLineWithANoteOfTheRest) {
    EXPECT_EQ(visibleStart("abc\n", 10), "\"abc↵\"");
    // The rest is counted in bytes and includes the line feed: 300 + 1 - 200 = 101. In the next
    // check the text has 1 + 2 + 1 = 4 bytes and only "a" fits whole, so 3 are left although the
    // limit was 2.
    EXPECT_EQ(visibleStart(std::string(300, 'x') + "\n", 200),
              "\"" + std::string(200, 'x') + "…\" [i jeszcze 101 bajtów]");
    // No character split: ą is two bytes, the cut falls between them.
    EXPECT_EQ(visibleStart("aą\n", 2), "\"a…\" [i jeszcze 3 bajty]");
}

TEST_F(Feedback, SaysEveryDifferenceOfARun) {
    // This outcome differs from the expected one in three ways at once: its output stops after the
    // first line, its error stream is not empty, and its status is 1. The details must list all
    // three, in that order.
    sprawdz::Outcome refused;
    refused.out = "Ile?\n";
    refused.err = "Za mało pamięci.\n";
    refused.status = 1;
    const sprawdz::Limits limits;
    // The last argument is the line already shown for the case. "wiersz 2" repeats none of the
    // details, so nothing is dropped from them.
    const Lines all = caseDetails("Ile?\nOceny\n", "", 0, refused, limits, "wiersz 2");
    EXPECT_EQ(all, (Lines{"standardowe wyjście:", "     1  \"Ile?↵\"", "  oczekiwano:",
                          "     2  \"Oceny↵\"", "  jest:", "        koniec (nic więcej)",
                          "standardowe wyjście błędów:", "  oczekiwano:", "        nic", "  jest:",
                          "     1  \"Za mało pamięci.↵\"", "kod wyjścia: oczekiwano 0, jest 1"}));
    // A status that is the case's first line already is not said again.
    const Lines statusOnly = caseDetails("Ile?\n", "Za mało pamięci.\n", 0, refused, limits,
                                         "kod wyjścia: oczekiwano 0, jest 1");
    // Both streams match this time, so the status is the sole difference; as the headline already
    // says it, the list is empty.
    EXPECT_EQ(statusOnly, Lines{});

    // Signal 6 is SIGABRT. The error stream differs as well, so the details hold more than the
    // signal, and the test looks at their last line alone.
    sprawdz::Outcome aborted;
    aborted.signal = 6;
    aborted.err = "terminate called\n";
    const Lines signal = caseDetails("", "", 0, aborted, limits, "standardowe wyjście");
    // This has to be an ASSERT: after a failed EXPECT the test would go on to call back() on an
    // empty vector, which is undefined.
    ASSERT_FALSE(signal.empty());
    EXPECT_EQ(signal.back(),
              "program nie zakończył się sam: przerwało go wywołanie abort (SIGABRT), np. z powodu "
              "nieprzechwyconego wyjątku");
}

// valgrind's XML as --xml=yes writes it, cut to what is read: a frame of the
// program's main.cpp, one of the C library, one of a standard header.
std::string frame(const char* object, const char* function, const char* folder, const char* file,
                  int line) {
    // The arguments are pasted in without escaping, so a caller must pass XML-ready text, as the
    // `operator&lt;&lt;` below does. Empty strings and a line of 0 still give a frame with all its
    // elements.
    return std::string("<frame><obj>") + object + "</obj><fn>" + function + "</fn><dir>" + folder +
           "</dir><file>" + file + "</file><line>" + std::to_string(line) + "</line></frame>";
}
const std::string program = "/sprawdz/program";
const std::string inLibrary =
    frame("/usr/lib/x86_64-linux-gnu/libc.so.6", "__printf_fp_l", "./stdio-common", "printf_fp.c", 396);
// Code from a header is compiled into the program, so this frame carries the program's own object;
// the object alone therefore cannot tell the learner's line. The definition must stay below that
// of `program`, because globals of one file are initialised from top to bottom and this one reads
// it.
const std::string inHeader =
    frame(program.c_str(), "std::ostream::operator&lt;&lt;(int)", "/usr/include/c++/12", "ostream", 171);

std::string uninitialised(const char* unique, int line) {
    return std::string("<error><unique>") + unique +
           "</unique><kind>UninitCondition</kind><what>Conditional jump or move depends on "
           "uninitialised value(s)</what><stack>" +
           inLibrary + inHeader + frame(program.c_str(), "main", "/zgloszenie/kod", "main.cpp", line) +
           "</stack><auxwhat>Uninitialised value was created by a stack allocation</auxwhat><stack>" +
           frame(program.c_str(), "main", "/zgloszenie/kod", "main.cpp", 8) + "</stack></error>\n";
}

TEST_F(Feedback, SaysEachKindOfFindingOnceAtTheLearnersLine) {
    // 150 uses of one value never set, from two places, counted by
    // valgrind's errorcounts: one finding, at the first place, 152 times.
    std::string xml = "<valgrindoutput>\n" + uninitialised("0x1", 14) + uninitialised("0x2", 20) +
                      "<errorcounts><pair><count>150</count><unique>0x1</unique></pair>"
                      "<pair><count>2</count><unique>0x2</unique></pair></errorcounts>\n";
    // The frames name main.cpp, but the finding must use the name passed as the second argument,
    // which is the one the learner knows. The count is the sum over both places, 150 + 2 = 152.
    EXPECT_EQ(memoryFindings(xml, "oceny.cpp"),
              Lines{"program odczytał niezainicjowaną wartość (w oceny.cpp:14, 152 razy) – to "
                    "zmienna lokalna funkcji, która zaczyna się w oceny.cpp:8, i nie nadano jej "
                    "wartości"});
    // The same XML is read again in English, so the flag has to take effect at the call. TearDown
    // sets it back.
    sprawdz::english = true;
    EXPECT_EQ(memoryFindings(xml, "grades.cpp"),
              Lines{"the program read a value it never set (at grades.cpp:14, 152 times) – a "
                    "local variable, given no value, of the function that begins at grades.cpp:8"});
}

TEST_F(Feedback, LeavesAnExceptionsOwnMemoryOutOfTheLeaks) {
    const std::string leak = [] {
        std::string text;
        // The two leaks are alike in kind, size and place and differ only in the function that
        // asked for the memory, so that name alone must decide which is dropped. The frame holding
        // it has no file or line; the learner's line comes from the frame after it.
        for (const char* function : {"__cxa_allocate_exception", "operator new[](unsigned long)"}) {
            text += std::string("<error><unique>0x9</unique><kind>Leak_DefinitelyLost</kind>"
                                "<xwhat><leakedbytes>24</leakedbytes><leakedblocks>1</leakedblocks>"
                                "</xwhat><stack>") +
                    frame("/usr/libexec/valgrind/vgpreload_memcheck-amd64-linux.so", "malloc",
                          "/build/valgrind/coregrind/m_replacemalloc", "vg_replace_malloc.c", 381) +
                    frame("/usr/lib/x86_64-linux-gnu/libstdc++.so.6.0.30", function, "", "", 0) +
                    frame(program.c_str(), "main", "/zgloszenie/kod", "main.cpp", 21) +
                    "</stack></error>\n";
        }
        return text;
    }();
    // The exception's block is said as nothing; the array is the learner's.
    EXPECT_EQ(memoryFindings("<valgrindoutput>\n" + leak, "oceny.cpp"),
              Lines{"tablica `new[]` (24 bajty) nie została zwolniona (w oceny.cpp:21): brakuje "
                    "`delete[]`"});
}

TEST_F(Feedback, SaysANegativeSizeGivenToNewArray) {
    // clang++ hands new[] a negative count's size, which valgrind reports
    // with the value and a line end in its words.
    const std::string xml =
        "<valgrindoutput>\n<error><unique>0x3</unique><kind>FishyValue</kind><what>Argument "
        "'size' of function __builtin_vec_new has a fishy (possibly negative) value: -1\n"
        "</what><stack>" +
        frame(program.c_str(), "main", "/zgloszenie/kod", "main.cpp", 21) + "</stack></error>\n";
    // The -1 is taken out of valgrind's sentence, and the line feed that follows it there must not
    // reach the finding.
    EXPECT_EQ(memoryFindings(xml, "oceny.cpp"),
              Lines{"`new[]` dostało rozmiar, który jest liczbą ujemną (-1), np. z ujemnej liczby "
                    "elementów (w oceny.cpp:21)"});
}

TEST_F(Feedback, CountsTheKindsPastTheFirstFour) {
    std::string xml = "<valgrindoutput>\n";
    // Six kinds share one unique, one text and one place, so only the kind keeps them apart. The
    // folder differs from the one in the other tests: main.cpp must be recognised under either
    // path.
    for (const char* kind : {"InvalidRead", "InvalidWrite", "MismatchedFree", "InvalidFree",
                             "SyscallParam", "Overlap"}) {
        xml += std::string("<error><unique>0x1</unique><kind>") + kind +
               "</kind><what>size 4</what><stack>" +
               frame(program.c_str(), "main", "/tmp/x/zrodlo/kod", "main.cpp", 5) + "</stack></error>\n";
    }
    const Lines findings = memoryFindings(xml, "a.cpp");
    // Four findings and one line for the rest make 5, and 6 - 4 = 2 kinds are counted in that
    // line. The ASSERT also guards the indexing and back() below.
    ASSERT_EQ(findings.size(), 5u);
    EXPECT_EQ(findings[0], "odczyt 4 bajtów spoza pamięci programu (w a.cpp:5)");
    EXPECT_EQ(findings.back(), "i 2 inne rodzaje błędów");
}

TEST_F(Feedback, NamesAnEncodingThatIsNoUtf8) {
    struct Case {
        const char* what;
        // Held as a std::string because some sources contain NUL bytes; those rows pass the length
        // explicitly, or the text would end at the first NUL.
        std::string source;
        std::string problem;  // what follows the file's name, up to what to do
    };
    // The advice ends every reported problem, so the rows leave it out and the loop appends it.
    const char* save = ". Zapisz plik w UTF-8 (w edytorze: Zapisz jako…, kodowanie UTF-8) i "
                       "sprawdź jeszcze raz.";
    const std::vector<Case> cases = {
        {"UTF-8", "// Łódź\nint main() {}\n", ""},
        {"UTF-8 with its byte order mark, which the compilers take", "\xef\xbb\xbfint main() {}\n", ""},
        {"cp1250's ą and ś, on the second line", "int x;\n// pod\xb9\x9c\n",
         " nie jest zapisany w UTF-8, tylko chyba w cp1250 (Windows-1250): w wierszu 2 bajt \\xb9, "
         "który jest w nim literą „ą”"},
        {"cp1250's quotes and a letter", "// \x84\x9c\x94\n",
         " nie jest zapisany w UTF-8, tylko chyba w cp1250 (Windows-1250): w wierszu 1 bajt \\x84"},
        {"ISO-8859-2's ą", "// \xb1\n",
         " nie jest zapisany w UTF-8, tylko chyba w ISO-8859-2: w wierszu 1 bajt \\xb1, który jest "
         "w nim literą „ą”"},
        {"UTF-16 little-endian with its mark", std::string("\xff\xfei\0n\0", 6),
         " jest zapisany w UTF-16, a kompilator czyta UTF-8"},
        {"UTF-16 big-endian with its mark", std::string("\xfe\xff\0i", 4),
         " jest zapisany w UTF-16, a kompilator czyta UTF-8"},
        {"NUL bytes without a mark", std::string("i\0n\0t\0", 6),
         " zawiera bajty zerowe (NUL), jak plik w UTF-16 albo plik, który nie jest tekstem"},
        {"a byte of no encoding known", "// \x81\n",
         " nie jest zapisany w UTF-8: w wierszu 1 bajt \\x81, który nie należy do żadnego znaku "
         "UTF-8"},
    };
    for (const Case& c : cases) {
        // An empty problem means that the source is accepted, and then the whole result must be
        // empty, without the file's name or the advice.
        EXPECT_EQ(encodingProblem(c.source, "oceny.cpp"),
                  c.problem.empty() ? "" : "oceny.cpp" + c.problem + save)
            << c.what;
    }
    sprawdz::english = true;
    // The byte \xea is ę in both cp1250 and ISO-8859-2, so this also fixes which of the two is
    // named when either would fit.
    EXPECT_EQ(encodingProblem("// \xea\n", "a.cpp"),
              "a.cpp is not saved as UTF-8 but, it seems, as cp1250 (Windows-1250): line 1 has the "
              "byte \\xea, which there is the letter “ę”. Save the file as UTF-8 (in the editor: "
              "Save as…, the encoding UTF-8) and check again.");
}

}  // namespace
