// A learner's grades_raw with one fault: the count goes to new[] unchecked,
// so a negative one throws std::bad_array_new_length, which nobody catches,
// and the program is aborted.
#include <iostream>
#include <string>

#include "../statistics.hpp"

int main() {
    std::cout << "Ile chcesz podać ocen: " << std::endl;

    // A count that cannot be read (not a number, outside the range of int, or
    // no input at all) counts as 0: no grade is asked for.
    int ile = 0;
    if (!(std::cin >> ile)) {
        ile = 0;
    }

    // The array starts zeroed, so a grade that is never read (after a failed
    // read, or at the end of input) counts as 0.
    double* oceny = new double[ile]();

    // std::cin is tied to std::cout, so each prompt is on the screen before
    // the read that follows it, although it has no line end.
    for (int i = 0; i < ile; i++) {
        std::cout << "Podaj ocenę numer " << i + 1 << ' ';
        std::cin >> oceny[i];
    }

    const double najwieksza = znajdzMax(oceny, ile);
    const double najmniejsza = znajdzMin(oceny, ile);
    const double srednia = obliczSrednia(oceny, ile);
    // Only an average strictly above 3.5 passes; exactly 3.5, or a
    // not-a-number when there are no grades, fails.
    const std::string komunikat = srednia > 3.5 ? "Uczeń zaliczył :D" : "Uczeń oblał D:";

    std::cout << "=== Oceny ===" << std::endl;
    for (int i = 0; i < ile; i++) {
        std::cout << oceny[i] << ' ';
    }
    std::cout << std::endl;
    std::cout << "=== Informacje ===" << std::endl;
    std::cout << "Największa ocena: " << najwieksza << '\n'
              << "Najmniejsza ocena: " << najmniejsza << '\n'
              << "Średnia: " << srednia << '\n'
              << komunikat << std::endl;

    delete[] oceny;
    return 0;
}
