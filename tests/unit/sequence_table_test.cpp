// Arrays made by generujTableau and shown by pokazTableau.
#define main inline sequence_table_main  // the test binary has its own main
#include "programs/arrays/sequence_table/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/capture.hpp"

namespace {

// Takes ownership of what generujTableau hands over and copies it out.
std::vector<int> generated(int n, int krok) {
    std::unique_ptr<int[]> tablica(generujTableau(n, krok));
    return std::vector<int>(tablica.get(), tablica.get() + n);
}

std::string shown(int* tablica, int n) {
    StreamCapture out;
    pokazTableau(tablica, n);
    return out.text();
}

TEST(GenerujTableau, FillsMultiplesOfTheStepFromZero) {
    EXPECT_EQ(generated(5, 3), (std::vector<int>{0, 3, 6, 9, 12}));
    EXPECT_EQ(generated(4, 0), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(generated(3, -2), (std::vector<int>{0, -2, -4}));
    EXPECT_EQ(generated(1, 7), (std::vector<int>{0}));
    EXPECT_EQ(generated(0, 5), (std::vector<int>{}));
}

TEST(GenerujTableau, NegativeLengthIsRefused) {
    EXPECT_THROW(generujTableau(-1, 3), std::bad_array_new_length);
}

TEST(PokazTableau, ShowsEachElementWithASpaceThenEndsTheLine) {
    int tablica[] = {0, -2, 12};
    EXPECT_EQ(shown(tablica, 3), "0 -2 12 \n");
    EXPECT_EQ(shown(tablica, 1), "0 \n");
    EXPECT_EQ(shown(tablica, 0), "\n");
    EXPECT_EQ(shown(nullptr, -4), "\n");  // reads nothing
}

}  // namespace
