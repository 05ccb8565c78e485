// The grade book: it refers to students rather than copying them, and its
// report reads them without changing them.
#define main inline gradebook_main  // the test binary has its own main
#include "programs/gradebook/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <string>

#include "support/capture.hpp"

namespace {

const std::string kHeader = "--- Wszyscy studenci ---\n";

// The capture is created before raport() runs and read before it goes out of scope. The const
// reference means this compiles only while raport() can be called on a const book.
std::string report(const Dziennik& dziennik) {
    StdoutCapture out;
    dziennik.raport();
    return out.text();
}

TEST(Dziennik, EmptyBookReportsTheHeaderAlone) {
    Dziennik dziennik;
    EXPECT_EQ(report(dziennik), kHeader);
}

TEST(Dziennik, ReportsEveryGradeAndTheirAverage) {
    Student ala("Ala");
    ala.oceny = {3.0, 4.5, 5.0};
    Dziennik dziennik;
    dziennik.dodaj(ala);
    // The average is 12.5 / 3 = 4.1666..., shown as 4.17: two decimals, where each grade has one.
    EXPECT_EQ(report(dziennik), kHeader + "Imie Ala\nOceny:\n- 3.0\n- 4.5\n- 5.0\nŚrednia: 4.17\n");
}

TEST(Dziennik, StudentWithoutGradesHasANotANumberAverage) {
    Student ala("Ala");
    Dziennik dziennik;
    dziennik.dodaj(ala);
    // With no grades the average has no defined value and comes out as NaN. How a NaN is spelled,
    // sign included, depends on the platform, so this text is tied to it.
    EXPECT_EQ(report(dziennik), kHeader + "Imie Ala\nOceny:\nŚrednia: -nan\n");
}

TEST(Dziennik, SeesChangesMadeToAStudentAfterEnteringIt) {
    Student ala("Ala");
    Dziennik dziennik;
    dziennik.dodaj(ala);
    // The book refers to ala itself, so these edits show up in the report. A student must
    // therefore outlive any use of the book.
    ala.imie = "Alicja";
    ala.oceny.push_back(2.0);
    EXPECT_EQ(report(dziennik), kHeader + "Imie Alicja\nOceny:\n- 2.0\nŚrednia: 2.00\n");
}

TEST(Dziennik, GradesReachTheStudentsThemselves) {
    Student ala("Ala");
    Student olek("Olek");
    Dziennik dziennik;
    dziennik.dodaj(ala);
    dziennik.dodaj(olek);
    dziennik.wystawOcene(5.0);
    EXPECT_EQ(ala.oceny, std::vector<double>{5.0});
    EXPECT_EQ(olek.oceny, std::vector<double>{5.0});
}

TEST(Dziennik, StudentEnteredTwiceIsListedAndGradedTwice) {
    Student ala("Ala");
    Dziennik dziennik;
    dziennik.dodaj(ala);
    dziennik.dodaj(ala);
    dziennik.wystawOcene(4.0);
    // Both entries refer to the same student, so one call appends 4.0 twice to one list. Each
    // entry then prints both grades, averaging 8.0 / 2 = 4.00.
    EXPECT_EQ(ala.oceny, (std::vector<double>{4.0, 4.0}));
    const std::string entry = "Imie Ala\nOceny:\n- 4.0\n- 4.0\nŚrednia: 4.00\n";
    EXPECT_EQ(report(dziennik), kHeader + entry + entry);
}

TEST(Dziennik, ReportChangesNothing) {
    Student ala("Ala");
    ala.oceny = {3.0, 5.0};
    Dziennik dziennik;
    dziennik.dodaj(ala);
    const std::string first = report(dziennik);
    EXPECT_EQ(report(dziennik), first);
    EXPECT_EQ(ala.imie, "Ala");
    EXPECT_EQ(ala.oceny, (std::vector<double>{3.0, 5.0}));
}

}  // namespace
