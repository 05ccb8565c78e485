// Runs an input program's main in-process: the fuzz bytes are its standard
// input, and what it writes to its standard streams is collected.
#ifndef TESTS_FUZZ_HARNESS_HPP
#define TESTS_FUZZ_HARNESS_HPP

#include <cstddef>
#include <cstdint>
#include <ios>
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
// skipped, for two reasons: every run stays fast, and a huge count, which the
// program must refuse as out of memory when the free store cannot give it
// (the low-memory golden cases prove that refusal), is never reported as an
// out-of-memory finding by the fuzzer's own allocation limit. A count the
// program cannot read (not a number, or outside the range of int) is not
// skipped: the program reads it as 0.
constexpr int kMaxCount = 10000;

inline bool tooCostly(const std::string& input) {
    std::istringstream in(input);
    int count = 0;
    return (in >> count) && count > kMaxCount;
}

// Runs programMain with `input` as std::cin. Each run starts from the same
// state: std::cin reads only this input with its error flags cleared, and
// std::cout and std::cerr have their buffers, error flags, format flags,
// precision and width back as they were before, whatever the program set.
template <typename Main>
Run runProgram(Main programMain, const std::string& input) {
    std::ios savedOut(nullptr);
    std::ios savedErr(nullptr);
    savedOut.copyfmt(std::cout);
    savedErr.copyfmt(std::cerr);
    Run run{};
    {
        CinFeed feed(input);
        StreamCapture out(std::cout);
        StreamCapture err(std::cerr);
        run.status = programMain();
        run.out = out.text();
        run.err = err.text();
    }
    std::cout.copyfmt(savedOut);
    std::cerr.copyfmt(savedErr);
    return run;
}

#endif  // TESTS_FUZZ_HARNESS_HPP
