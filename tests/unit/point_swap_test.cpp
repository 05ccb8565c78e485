// Both swaps exchange whole points, also a point with itself.
#define main inline point_swap_main  // the test binary has its own main
#include "programs/records/point_swap/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <utility>

namespace {

// A point's coordinates as a pair, which GoogleTest compares and prints.
std::pair<int, int> coordinates(const Punkt& p) { return {p.x, p.y}; }

TEST(Zamiana, ByReferenceAndByPointerExchangeBothCoordinates) {
    Punkt a{1, 2};
    Punkt b{3, 4};
    zamienRef(a, b);
    EXPECT_EQ(coordinates(a), std::make_pair(3, 4));
    EXPECT_EQ(coordinates(b), std::make_pair(1, 2));
    zamienWsk(&a, &b);
    EXPECT_EQ(coordinates(a), std::make_pair(1, 2));
    EXPECT_EQ(coordinates(b), std::make_pair(3, 4));
}

TEST(Zamiana, PointSwappedWithItselfStaysAsItWas) {
    Punkt a{-5, 7};
    zamienRef(a, a);
    EXPECT_EQ(coordinates(a), std::make_pair(-5, 7));
    zamienWsk(&a, &a);
    EXPECT_EQ(coordinates(a), std::make_pair(-5, 7));
}

}  // namespace
