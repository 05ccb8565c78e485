// Where a program's standard output leaves it, and why, not only what it is.
// The program's main runs in-process with std::cout writing into a buffer
// that marks every flush, and std::cin reading the case's input. std::cin and
// std::cerr stay tied, each to a stand-in for std::cout that marks the flush
// it asks for with its own cause, so every mark says what made it: the
// program's own std::endl (<flush:endl>; an own flush after anything but a
// line feed is <flush:flush>), a read through the tie of std::cin
// (<flush:read>), or a write to std::cerr through its tie (<flush:cerr>). The
// marked output must equal the case's .flush file: a line end that flushes
// where it must not, a read that no longer flushes the prompt before it, or a
// cause written wrongly in the file, fails. The flush at exit is not marked,
// so the last line counts too. Every cause the test marks must be one that
// the table of causes (tests/flush/causes.tsv, carried by the manifest) lets
// a .flush file carry, so that the configure step and the catalogue know it.
//
// Compiled once, and linked into each program's flush test with the program's
// own compiled main.cpp, whose main is renamed program_main there, and with
// program_name.cpp, which gives kProgram; the cases come from the build's
// manifest (MANIFEST).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "manifest.hpp"
#include "support/capture.hpp"

// The program's main, renamed: the symbol main has no C++ name mangling, and
// neither has its new name. Then the program's name in the manifest.
extern "C" int program_main();
extern const char* const kProgram;

namespace {

// Keeps everything written to it, and marks each flush with its cause: the
// stream's own flush, or that of a stand-in (see CauseNamingBuffer).
class FlushMarkingBuffer : public std::streambuf {
public:
    const std::string& text() const { return text_; }

    void mark(const std::string& cause) {
        static const std::vector<std::string> known = readManifest(MANIFEST).flushCauses;
        if (std::find(known.begin(), known.end(), cause) == known.end()) {
            ADD_FAILURE() << "the flush test marks the cause " << cause
                          << ", which tests/flush/causes.tsv does not give a .flush file";
        }
        text_ += "<flush:" + cause + ">";
    }

protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            text_ += traits_type::to_char_type(c);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text_.append(s, static_cast<std::size_t>(n));
        return n;
    }
    // std::endl writes a line feed, then flushes.
    int sync() override {
        mark(!text_.empty() && text_.back() == '\n' ? "endl" : "flush");
        return 0;
    }

private:
    std::string text_;
};

// The buffer of a stand-in for std::cout, tied to another stream: the tie
// flushes it, and it marks that flush in std::cout's buffer with its cause.
class CauseNamingBuffer : public std::streambuf {
public:
    CauseNamingBuffer(FlushMarkingBuffer& out, std::string cause)
        : out_(out), cause_(std::move(cause)) {}

protected:
    int sync() override {
        out_.mark(cause_);
        return 0;
    }

private:
    FlushMarkingBuffer& out_;
    std::string cause_;
};

std::string contentsOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program's cases that have a .flush file, from the manifest.
std::vector<GoldenCase> flushCases() {
    std::vector<GoldenCase> cases;
    for (const GoldenCase& golden : readManifest(MANIFEST).cases) {
        if (golden.program == kProgram && !golden.flush.empty()) {
            cases.push_back(golden);
        }
    }
    return cases;
}

// Runs the program's main on the case's input, with std::cerr collected
// apart, and returns its standard output with the flushes marked.
std::string markedRun(const GoldenCase& golden) {
    CinFeed feed(golden.in.empty() ? "" : contentsOf(golden.in));
    FlushMarkingBuffer out;
    CauseNamingBuffer readCause(out, "read");
    CauseNamingBuffer cerrCause(out, "cerr");
    std::ostream readStandIn(&readCause);
    std::ostream cerrStandIn(&cerrCause);
    std::ostream* const cinTie = std::cin.tie(&readStandIn);
    std::ostream* const cerrTie = std::cerr.tie(&cerrStandIn);
    std::streambuf* const saved = std::cout.rdbuf(&out);
    {
        StreamCapture err(std::cerr);
        program_main();
    }
    std::cout.rdbuf(saved);
    std::cout.clear();
    std::cin.tie(cinTie);
    std::cerr.tie(cerrTie);
    return out.text();
}

class FlushPoints : public testing::TestWithParam<GoldenCase> {};

TEST_P(FlushPoints, AreWhereAndWhyTheCaseSays) {
    EXPECT_EQ(markedRun(GetParam()), contentsOf(GetParam().flush));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlushPoints, testing::ValuesIn(flushCases()),
                         [](const testing::TestParamInfo<GoldenCase>& flushCase) {
                             std::string name = flushCase.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
