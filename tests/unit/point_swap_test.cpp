// Both swaps exchange whole points, also a point with itself.
#define main inline point_swap_main  // the test binary has its own main
#include "records/point_swap/main.cpp"
#undef main

#include <gtest/gtest.h>

namespace {

bool same(const Punkt& a, int x, int y) { return a.x == x && a.y == y; }

TEST(Zamiana, ByReferenceAndByPointerExchangeBothCoordinates) {
    Punkt a{1, 2};
    Punkt b{3, 4};
    zamienRef(a, b);
    EXPECT_TRUE(same(a, 3, 4));
    EXPECT_TRUE(same(b, 1, 2));
    zamienWsk(&a, &b);
    EXPECT_TRUE(same(a, 1, 2));
    EXPECT_TRUE(same(b, 3, 4));
}

TEST(Zamiana, PointSwappedWithItselfStaysAsItWas) {
    Punkt a{-5, 7};
    zamienRef(a, a);
    EXPECT_TRUE(same(a, -5, 7));
    zamienWsk(&a, &a);
    EXPECT_TRUE(same(a, -5, 7));
}

}  // namespace
