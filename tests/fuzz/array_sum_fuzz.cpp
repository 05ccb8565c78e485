// Feeds arbitrary bytes to array_sum as its standard input, under AddressSanitizer
// and UndefinedBehaviorSanitizer: no input may crash it, leak or reach
// undefined behaviour.
#define main array_sum_main  // libFuzzer brings its own main
#include "arrays/array_sum/main.cpp"
#undef main

#include "fuzz/harness.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzProgram(array_sum_main, data, size);
}
