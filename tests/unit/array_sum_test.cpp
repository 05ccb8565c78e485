// sumuj returns the true sum whenever it fits in an int, and refuses the rest.
#define main inline array_sum_main  // the test binary has its own main
#include "programs/arrays/array_sum/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <vector>

namespace {

TEST(Sumuj, SumsTheFirstNElements) {
    struct Case {
        const char* name;
        std::vector<int> elements;
        int n;
        int sum;
    };
    // In the two "and back" rows the running sum leaves the range of int but the total returns to
    // it: INT_MAX + 1 - 10 is INT_MAX - 9. An int accumulator, or a range check after each
    // addition, would fail them.
    const Case cases[] = {
        {"the sample", {10, 20, 12}, 3, 42},
        {"mixed signs", {5, -7}, 2, -2},
        {"only the first n", {1, 2, 3, 4}, 2, 3},
        {"none", {9}, 0, 0},
        {"exactly the largest int", {INT_MAX - 1, 1}, 2, INT_MAX},
        {"exactly the smallest int", {INT_MIN + 1, -1}, 2, INT_MIN},
        {"past the largest int and back", {INT_MAX, 1, -10}, 3, INT_MAX - 9},
        {"past the smallest int and back", {INT_MIN, -1, 10}, 3, INT_MIN + 9},
    };
    // Copying each case out of the const table makes data() yield int* instead of const int*.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sumuj(c.elements.data(), c.n), c.sum);
    }
}

// The null pointer proves that no element is touched: a negative count must end the loop before
// its first read.
TEST(Sumuj, NegativeCountReadsNothing) { EXPECT_EQ(sumuj(nullptr, -3), 0); }

TEST(Sumuj, SumOutsideTheRangeOfIntThrows) {
    std::vector<int> above = {INT_MAX, 1};
    std::vector<int> below = {INT_MIN, -1};
    // Three times INT_MIN is -6442450944, which wraps in 32 bits to INT_MIN itself, so a wrapped
    // sum would pass for a valid one.
    std::vector<int> far = {INT_MIN, INT_MIN, INT_MIN};
    EXPECT_THROW(sumuj(above.data(), 2), std::overflow_error);
    EXPECT_THROW(sumuj(below.data(), 2), std::overflow_error);
    EXPECT_THROW(sumuj(far.data(), 3), std::overflow_error);
}

TEST(Sumuj, RefusalSaysWhatWentWrong) {
    std::vector<int> above = {INT_MAX, 1};
    try {
        sumuj(above.data(), 2);
        FAIL() << "no exception";
    } catch (const std::overflow_error& refusal) {
        EXPECT_STREQ(refusal.what(), "Suma nie mieści się w typie int");
    }
}

}  // namespace
