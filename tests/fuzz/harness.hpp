// Runs an input program's main in-process: the fuzz bytes are its standard
// input, and what it writes to its standard streams is collected.
#ifndef TESTS_FUZZ_HARNESS_HPP
#define TESTS_FUZZ_HARNESS_HPP

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "support/capture.hpp"

// What one run of a program did.
struct Run {
    int status;
    std::string out;
    std::string err;

    bool operator==(const Run& other) const {
        return status == other.status && out == other.out && err == other.err;
    }
};

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// An input costs one prompt, one read and one array element per value its
// leading count asks for. Inputs asking for more than kMaxCount values are
// skipped, so that every run stays fast; a count the program cannot read (not
// a number, or outside the range of int) is not skipped.
constexpr int kMaxCount = 10000;

inline bool tooCostly(const std::string& input) {
    std::istringstream in(input);
    int count = 0;
    return (in >> count) && count > kMaxCount;
}

// Runs programMain with `input` as std::cin, each run from a clean state.
template <typename Main>
Run runProgram(Main programMain, const std::string& input) {
    CinFeed feed(input);
    StreamCapture out(std::cout);
    StreamCapture err(std::cerr);
    const int status = programMain();
    return Run{status, out.text(), err.text()};
}

// The whole of a fuzz target that runs one program: skips costly inputs, and
// leaves crashes, leaks and undefined behaviour to the sanitizers.
template <typename Main>
int fuzzProgram(Main programMain, const std::uint8_t* data, std::size_t size) {
    const std::string input = bytesOf(data, size);
    if (tooCostly(input)) {
        return -1;  // not worth keeping in the corpus
    }
    runProgram(programMain, input);
    return 0;
}

#endif  // TESTS_FUZZ_HARNESS_HPP
