// Arrays made by stworzTablice hold their own indices.
#define main inline index_array_main  // the test binary has its own main
#include "programs/arrays/index_array/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace {

TEST(StworzTablice, ElementsHoldTheirIndices) {
    for (int n : {5, 1, 0}) {
        SCOPED_TRACE(n);
        std::unique_ptr<int[]> tablica(stworzTablice(n));
        ASSERT_NE(tablica, nullptr);
        std::vector<int> expected;
        for (int i = 0; i < n; i++) {
            expected.push_back(i);
        }
        EXPECT_EQ(std::vector<int>(tablica.get(), tablica.get() + n), expected);
    }
}

TEST(StworzTablice, NegativeLengthIsRefused) {
    EXPECT_THROW(stworzTablice(-5), std::bad_array_new_length);
}

}  // namespace
