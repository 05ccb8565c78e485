// The grade statistics: start values, strict comparisons, summation order and
// the agreement of the pointer and handle forms.
#include "programs/grades/statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ios>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Results {
    double max;
    double min;
    double average;
};

Results pointerForm(std::vector<double> grades) {
    const int count = static_cast<int>(grades.size());
    return {znajdzMax(grades.data(), count), znajdzMin(grades.data(), count),
            obliczSrednia(grades.data(), count)};
}

Results handleForm(const std::vector<double>& grades) {
    const int count = static_cast<int>(grades.size());
    std::unique_ptr<double[]> handle(new double[grades.size()]);
    std::copy(grades.begin(), grades.end(), handle.get());
    return {znajdzMax(handle, count), znajdzMin(handle, count), obliczSrednia(handle, count)};
}

// Passes when the two doubles have the same bits, NaN payload and sign
// included; where they differ, shows both exactly, in hexadecimal.
testing::AssertionResult SameBits(const char* actualText, const char* expectedText, double actual,
                                  double expected) {
    if (std::memcmp(&actual, &expected, sizeof actual) == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << actualText << " is " << std::hexfloat << actual
                                       << ", not " << expected << " (" << expectedText << ")";
}

struct Case {
    std::string name;
    std::vector<double> grades;
    double max;
    double min;
    double average;
};

const std::vector<Case> kCases = {
    {"sample", {4, 5, 3.5}, 5, 3.5, 12.5 / 3},
    {"above six: the minimum stays 6", {7, 8}, 8, 6, 7.5},
    {"below zero: the maximum stays 0", {-1, -2}, 0, -2, -1.5},
    {"equal grades", {4, 4, 4}, 4, 4, 4},
    {"exactly six and zero", {6, 0}, 6, 0, 3},
    {"one grade", {2.5}, 2.5, 2.5, 2.5},
    // Only zeros of both signs tell whether an equal grade replaces the
    // running value: it must not.
    {"negative zero, then zero", {-0.0, 0.0}, 0.0, -0.0, 0.0},
    {"zero, then negative zero", {0.0, -0.0}, 0.0, 0.0, 0.0},
    // 0.1 + 0.2 then + 0.3 in this order; another order gives other bits.
    {"left-to-right summation", {0.1, 0.2, 0.3}, 0.3, 0.1, (0.1 + 0.2 + 0.3) / 3},
};

TEST(Statistics, MatchesTheTableInBothForms) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        for (const Results& r : {pointerForm(c.grades), handleForm(c.grades)}) {
            EXPECT_PRED_FORMAT2(SameBits, r.max, c.max);
            EXPECT_PRED_FORMAT2(SameBits, r.min, c.min);
            EXPECT_PRED_FORMAT2(SameBits, r.average, c.average);
        }
    }
}

TEST(Statistics, SummationIsLeftToRightWithoutReordering) {
    // 1e16 + 1 + 1 loses both ones one at a time; adding the ones first keeps them.
    const Results r = pointerForm({1e16, 1, 1});
    EXPECT_PRED_FORMAT2(SameBits, r.average, 1e16 / 3);
}

TEST(Statistics, NegativeZeroIsNotAboveZeroButIsBelowSix) {
    const Results r = pointerForm({-0.0});
    EXPECT_FALSE(std::signbit(r.max));  // equal to the start value, so not taken
    EXPECT_TRUE(std::signbit(r.min));
    EXPECT_EQ(r.min, 0.0);
    EXPECT_FALSE(std::signbit(r.average));  // +0.0 + -0.0 is +0.0
}

TEST(Statistics, NoGradesGiveTheStartValuesAndNotANumber) {
    std::unique_ptr<double[]> empty(new double[0]);
    for (const Results& r :
         {Results{znajdzMax(empty.get(), 0), znajdzMin(empty.get(), 0),
                  obliczSrednia(empty.get(), 0)},
          Results{znajdzMax(empty, 0), znajdzMin(empty, 0), obliczSrednia(empty, 0)}}) {
        EXPECT_PRED_FORMAT2(SameBits, r.max, 0.0);
        EXPECT_PRED_FORMAT2(SameBits, r.min, 6.0);
        EXPECT_TRUE(std::isnan(r.average));
    }
}

TEST(Statistics, NegativeCountReadsNothing) {
    // A null array would crash at the first read.
    EXPECT_PRED_FORMAT2(SameBits, znajdzMax(nullptr, -3), 0.0);
    EXPECT_PRED_FORMAT2(SameBits, znajdzMin(nullptr, -3), 6.0);
    EXPECT_PRED_FORMAT2(SameBits, obliczSrednia(nullptr, -3), -0.0);
}

TEST(Statistics, CountLimitsTheGradesRead) {
    std::vector<double> grades = {3, 5, 1};
    EXPECT_EQ(znajdzMax(grades.data(), 1), 3);
    EXPECT_EQ(znajdzMin(grades.data(), 2), 3);
    EXPECT_EQ(obliczSrednia(grades.data(), 2), 4);
}

TEST(Statistics, HandleKeepsItsArray) {
    std::unique_ptr<double[]> handle(new double[2]{4, 5});
    double* const before = handle.get();
    znajdzMax(handle, 2);
    znajdzMin(handle, 2);
    obliczSrednia(handle, 2);
    EXPECT_EQ(handle.get(), before);
    EXPECT_EQ(handle[0], 4);
    EXPECT_EQ(handle[1], 5);
}

}  // namespace
