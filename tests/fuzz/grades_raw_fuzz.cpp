// Feeds arbitrary bytes to grades_raw as its standard input, under AddressSanitizer
// and UndefinedBehaviorSanitizer: no input may crash it, leak or reach
// undefined behaviour.
#define main grades_raw_main  // libFuzzer brings its own main
#include "grades/grades_raw/main.cpp"
#undef main

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzProgram(grades_raw_main, data, size);
}
