// Feeds arbitrary bytes to grades_owned as its standard input, under AddressSanitizer
// and UndefinedBehaviorSanitizer: no input may crash it, leak or reach
// undefined behaviour.
#define main grades_owned_main  // libFuzzer brings its own main
#include "grades/grades_owned/main.cpp"
#undef main

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzProgram(grades_owned_main, data, size);
}
