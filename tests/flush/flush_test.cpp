// Where a program's standard output leaves it, not only what it is. The
// program's main runs in-process with std::cout writing into a buffer that
// marks every flush with <flush>, and std::cin reading the case's input while
// it stays tied to std::cout. The marked output must equal <case>.flush beside
// the golden case: a line end that flushes where it must not, or does not
// flush where it must, or a read that no longer flushes the prompt before it,
// moves a mark. The flush at exit is not marked, so the last line counts too.
//
// Compiled once, and linked into each program's flush test with the program's
// own compiled main.cpp, whose main is renamed program_main there, and with
// case_folders.cpp, which gives kCaseFolders.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/capture.hpp"

// The program's main, renamed: the symbol main has no C++ name mangling, and
// neither has its new name. Then its golden folders, separated by colons.
extern "C" int program_main();
extern const char* const kCaseFolders;

namespace {

const std::string kFlush = "<flush>";

// Keeps everything written to it, and writes kFlush wherever it is flushed.
class FlushMarkingBuffer : public std::streambuf {
public:
    const std::string& text() const { return text_; }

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
    int sync() override {
        text_ += kFlush;
        return 0;
    }

private:
    std::string text_;
};

std::string contentsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every <case>.flush in the program's golden folders.
std::vector<std::filesystem::path> flushCases() {
    std::vector<std::filesystem::path> cases;
    std::istringstream folders(kCaseFolders);
    for (std::string folder; std::getline(folders, folder, ':');) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // <case>.<library>.flush is a library's own expectation, not a case.
            const std::filesystem::path stem = entry.path().stem();
            if (entry.path().extension() == ".flush" && !stem.has_extension()) {
                cases.push_back(entry.path());
            }
        }
    }
    return cases;
}

// Runs the program's main on the case's input, with std::cerr collected
// apart, and returns its standard output with the flushes marked.
std::string markedRun(const std::filesystem::path& flushFile) {
    std::filesystem::path input = flushFile;
    input.replace_extension(".in");
    CinFeed feed(std::filesystem::exists(input) ? contentsOf(input) : "");
    FlushMarkingBuffer out;
    std::ostream* const tie = std::cin.tie();
    std::streambuf* const saved = std::cout.rdbuf(&out);
    {
        StreamCapture err(std::cerr);
        program_main();
    }
    std::cout.rdbuf(saved);
    std::cout.clear();
    std::cin.tie(tie);
    return out.text();
}

class FlushPoints : public testing::TestWithParam<std::filesystem::path> {};

// What the case says: <case>.<library>.flush where the build's standard
// library (STANDARD_LIBRARY, empty for the compiler's own) has one, or else
// <case>.flush.
std::filesystem::path expectedFlushes(const std::filesystem::path& flushCase) {
    const std::string library = STANDARD_LIBRARY;
    std::filesystem::path own = flushCase;
    own.replace_extension("." + library + ".flush");
    return !library.empty() && std::filesystem::exists(own) ? own : flushCase;
}

TEST_P(FlushPoints, AreWhereTheCaseSays) {
    EXPECT_EQ(markedRun(GetParam()), contentsOf(expectedFlushes(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Cases, FlushPoints, testing::ValuesIn(flushCases()),
                         [](const testing::TestParamInfo<std::filesystem::path>& flushCase) {
                             std::string name = flushCase.param.stem().string();
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

}  // namespace
