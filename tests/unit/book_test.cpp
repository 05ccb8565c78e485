// Books print themselves and announce their destruction, the last made first.
#define main inline book_main  // the test binary has its own main
#include "programs/book/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <string>

#include "support/capture.hpp"

namespace {

const std::string kGone = "Likwiduję książkę...\n";

TEST(Ksiazka, DefaultBookPrintsEmptyFieldsAndYearZero) {
    StreamCapture out;
    {
        // The inner block ends the book while the capture still lives, so the destructor's line is
        // in the text compared below.
        Ksiazka ksiazka;
        ksiazka.pokaz();
    }
    EXPECT_EQ(out.text(), "Ksiażka  została napisana przez  w 0 roku.\n" + kGone);
}

// b ends with its own block, so its farewell comes before a prints. c and a then end together in
// reverse order of construction, but their farewells are identical, so the text proves two
// destructions and not their order.
TEST(Ksiazka, EveryBookAnnouncesItsDestructionWhenItsScopeEnds) {
    StreamCapture out;
    {
        Ksiazka a("A", "Autor A", 1);
        {
            Ksiazka b("B", "Autor B", 2);
            b.pokaz();
        }
        a.pokaz();
        Ksiazka c("C", "Autor C", 3);
    }
    EXPECT_EQ(out.text(), "Ksiażka B została napisana przez Autor B w 2 roku.\n" + kGone +
                              "Ksiażka A została napisana przez Autor A w 1 roku.\n" + kGone +
                              kGone);
}

TEST(Ksiazka, KeepsCopiesOfTheCallersTexts) {
    std::string tytul = "Lalka";
    std::string autor = "Prus";
    StreamCapture out;
    {
        Ksiazka ksiazka(tytul, autor, -12);
        // Changing both strings after construction exposes a book that merely refers to them: it
        // would print X and Y.
        tytul = "X";
        autor = "Y";
        ksiazka.pokaz();
    }
    EXPECT_EQ(out.text(), "Ksiażka Lalka została napisana przez Prus w -12 roku.\n" + kGone);
}

}  // namespace
