// The account counter counts accounts created and prints itself through the
// class, without an object.
#define main inline account_count_main  // the test binary has its own main
#include "programs/counters/account_count/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <string>

#include "support/capture.hpp"

namespace {

std::string printed() {
    StdoutCapture out;
    Konto::ileKont();
    return out.text();
}

TEST(KontoCounter, GrowsByOnePerAccountAndNeverFalls) {
    const int before = Konto::liczbaKont;
    EXPECT_EQ(printed(), "Aktualnie jest " + std::to_string(before) + " kont\n");
    {
        Konto a;
        Konto b;
        EXPECT_EQ(printed(), "Aktualnie jest " + std::to_string(before + 2) + " kont\n");
    }
    EXPECT_EQ(Konto::liczbaKont, before + 2);
    EXPECT_EQ(printed(), "Aktualnie jest " + std::to_string(before + 2) + " kont\n");
}

}  // namespace
