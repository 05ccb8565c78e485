// The dog counter counts dogs created, never dogs alive.
#define main inline dog_count_main  // the test binary has its own main
#include "programs/counters/dog_count/main.cpp"
#undef main

#include <gtest/gtest.h>

namespace {

TEST(Pies, CounterGrowsByOnePerDogAndNeverFalls) {
    const int before = Pies::liczba;
    {
        Pies a;
        EXPECT_EQ(Pies::liczba, before + 1);
        Pies b;
        Pies c;
        EXPECT_EQ(Pies::liczba, before + 3);
    }
    EXPECT_EQ(Pies::liczba, before + 3);
    Pies* dynamiczny = new Pies;
    delete dynamiczny;
    EXPECT_EQ(Pies::liczba, before + 4);
}

}  // namespace
