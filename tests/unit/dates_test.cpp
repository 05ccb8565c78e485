// A date prints whatever its fields hold, joined by hyphens, without checks.
#define main inline dates_main  // the test binary has its own main
#include "programs/records/dates/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <string>

#include "support/capture.hpp"

namespace {

TEST(Data, PrintsItsFieldsAsTheyAre) {
    struct Case {
        const char* name;
        Data data;
        std::string line;
    };
    const Case cases[] = {
        {"one-digit month and day", {2022, 1, 5}, "2022-1-5\n"},
        {"no such month or day", {2026, 13, 32}, "2026-13-32\n"},
        {"zeros", {0, 0, 0}, "0-0-0\n"},
        {"negative fields", {-44, -3, -15}, "-44--3--15\n"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        StreamCapture out;
        c.data.pokaz();
        EXPECT_EQ(out.text(), c.line);
    }
}

}  // namespace
