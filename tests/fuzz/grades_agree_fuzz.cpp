// The two grade programs must behave identically on every input: the same
// standard output, the same standard error and the same exit status.
#define main grades_raw_main  // libFuzzer brings its own main
#include "programs/grades/grades_raw/main.cpp"
#undef main
#define main grades_owned_main
#include "programs/grades/grades_owned/main.cpp"
#undef main

#include <cstdio>
#include <cstdlib>

#include "fuzz/harness.hpp"

namespace {

void report(const char* name, const Run& run) {
    std::fprintf(stderr,
                 "%s: exit status %d\n--- standard output:\n[%s]\n--- standard error:\n[%s]\n",
                 name, run.status, run.out.c_str(), run.err.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = bytesOf(data, size);
    if (tooCostly(input)) {
        return -1;  // not worth keeping in the corpus
    }
    const Run raw = runProgram(grades_raw_main, input);
    const Run owned = runProgram(grades_owned_main, input);
    if (!(raw == owned)) {
        std::fprintf(stderr, "grades_raw and grades_owned differ on this input.\n");
        report("grades_raw", raw);
        report("grades_owned", owned);
        std::abort();
    }
    return 0;
}
