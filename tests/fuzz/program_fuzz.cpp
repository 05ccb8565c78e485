// Feeds arbitrary bytes to one input program as its standard input, under
// AddressSanitizer and UndefinedBehaviorSanitizer: no input may crash it, leak
// or reach undefined behaviour. Built once per program: PROGRAM_SOURCE is its
// main.cpp.
#define main program_main  // libFuzzer brings its own main
#include PROGRAM_SOURCE
#undef main

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = bytesOf(data, size);
    if (tooCostly(input)) {
        return -1;  // not worth keeping in the corpus
    }
    runProgram(program_main, input);
    return 0;
}
