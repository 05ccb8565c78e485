// A learner's grades_raw with one fault: the count is read into an int that
// has no value of its own, so where nothing is read (no input, or blanks
// alone) the program goes on with a value it never set (and a count past
// int's range goes on as the largest int).
#include <cstddef>
#include <iostream>
#include <new>  // std::nothrow
#include <string>

#include "../statistics.hpp"

int main() {
    std::cout << "Ile chcesz podać ocen: " << std::endl;

    int ile;
    std::cin >> ile;
    if (ile < 0) {
        std::cerr << "Liczba ocen nie może być ujemna.\n";
        return 1;
    }
    const std::size_t liczbaOcen = static_cast<std::size_t>(ile);

    // The array starts zeroed, so a grade that is never read (after a failed
    // read, or at the end of input) counts as 0. The nothrow form answers a
    // request the free store cannot meet with a null pointer.
    double* oceny = new (std::nothrow) double[liczbaOcen]();
    if (oceny == nullptr) {
        std::cerr << "Za mało pamięci na tyle ocen.\n";
        return 1;
    }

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
