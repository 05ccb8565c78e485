// The integer sequence: showing, deep copies and a sum that never overflows.
#define main inline int_array_main  // the test binary has its own main
#include "programs/int_array/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/capture.hpp"

namespace {

// Appends the elements in order and returns the array by value, so the tests also rely on returned
// arrays staying intact.
Tablica made(const std::vector<int>& elements) {
    Tablica tablica;
    for (int element : elements) {
        tablica.dodajElement(element);
    }
    return tablica;
}

// The non-const reference cannot bind to a temporary, so callers name an array before showing it.
std::string shown(Tablica& tablica) {
    StreamCapture out;
    tablica.wyswietl();
    return out.text();
}

TEST(Tablica, ShowsEveryElementFollowedByASpace) {
    Tablica empty;
    Tablica one = made({4});
    Tablica negative = made({-3, 0, 12});
    EXPECT_EQ(shown(empty), "\n");
    EXPECT_EQ(shown(one), "4 \n");
    EXPECT_EQ(shown(negative), "-3 0 12 \n");
}

TEST(Tablica, CopyIsIndependentOfItsSource) {
    Tablica original = made({3, 7, 1});
    Tablica copy(original);
    // Emptying the source would empty the copy too if they shared storage; the later append to the
    // copy checks the other direction.
    original.wyczysc();
    EXPECT_EQ(shown(copy), "3 7 1 \n");
    copy.dodajElement(9);
    EXPECT_EQ(shown(original), "\n");
    EXPECT_EQ(shown(copy), "3 7 1 9 \n");
}

TEST(Tablica, SumsWithinTheRangeOfInt) {
    struct Case {
        const char* name;
        std::vector<int> elements;
        int sum;
    };
    // Only the final total has to fit in int: INT_MAX + 1 - 10 passes the limit midway yet ends at
    // INT_MAX - 9, so checking each partial sum against int would wrongly refuse it.
    const Case cases[] = {
        {"empty", {}, 0},
        {"the program's elements", {3, 7, 1}, 11},
        {"negative elements", {-5, 2, -7}, -10},
        {"exactly the largest int", {INT_MAX - 1, 1}, INT_MAX},
        {"exactly the smallest int", {INT_MIN + 1, -1}, INT_MIN},
        {"past the largest int and back", {INT_MAX, 1, -10}, INT_MAX - 9},
        {"past the smallest int and back", {INT_MIN, -1, 10}, INT_MIN + 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(made(c.elements).obliczSume(), c.sum);
    }
}

TEST(Tablica, SumOutsideTheRangeOfIntThrows) {
    EXPECT_THROW(made({INT_MAX, 1}).obliczSume(), std::overflow_error);
    EXPECT_THROW(made({INT_MIN, -1}).obliczSume(), std::overflow_error);
    // Wrapped to 32 bits, this total would be INT_MAX - 2, a plausible positive number, so a test
    // of the sign alone would miss the overflow.
    EXPECT_THROW(made({INT_MAX, INT_MAX, INT_MAX}).obliczSume(), std::overflow_error);
}

TEST(Tablica, RefusalSaysWhatWentWrong) {
    try {
        made({INT_MAX, 1}).obliczSume();
        // Without this line the test would pass when nothing is thrown.
        FAIL() << "no exception";
    } catch (const std::overflow_error& refusal) {
        // Compares the characters, since what() returns a pointer.
        EXPECT_STREQ(refusal.what(), "Suma nie mieści się w typie int");
    }
}

}  // namespace
