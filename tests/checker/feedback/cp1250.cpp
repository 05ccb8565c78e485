// A learner's grades_raw with one fault: saved by an editor in cp1250
// (Windows-1250), so its Polish letters are no UTF-8.
#include <cstddef>
#include <iostream>
#include <new>  // std::nothrow
#include <string>

#include "../statistics.hpp"

int main() {
    std::cout << "Ile chcesz podaæ ocen: " << std::endl;

    // A count that cannot be read (not a number, outside the range of int, or
    // no input at all) counts as 0: no grade is asked for.
    int ile = 0;
    if (!(std::cin >> ile)) {
        ile = 0;
    }
    if (ile < 0) {
        std::cerr << "Liczba ocen nie mo¿e byæ ujemna.\n";
        return 1;
    }
    const std::size_t liczbaOcen = static_cast<std::size_t>(ile);

    // The array starts zeroed, so a grade that is never read (after a failed
    // read, or at the end of input) counts as 0. The nothrow form answers a
    // request the free store cannot meet with a null pointer.
    double* oceny = new (std::nothrow) double[liczbaOcen]();
    if (oceny == nullptr) {
        std::cerr << "Za ma³o pamiêci na tyle ocen.\n";
        return 1;
    }

    // std::cin is tied to std::cout, so each prompt is on the screen before
    // the read that follows it, although it has no line end.
    for (int i = 0; i < ile; i++) {
        std::cout << "Podaj ocenê numer " << i + 1 << ' ';
        std::cin >> oceny[i];
    }

    const double najwieksza = znajdzMax(oceny, ile);
    const double najmniejsza = znajdzMin(oceny, ile);
    const double srednia = obliczSrednia(oceny, ile);
    // Only an average strictly above 3.5 passes; exactly 3.5, or a
    // not-a-number when there are no grades, fails.
    const std::string komunikat = srednia > 3.5 ? "Uczeñ zaliczy³ :D" : "Uczeñ obla³ D:";

    std::cout << "=== Oceny ===" << std::endl;
    for (int i = 0; i < ile; i++) {
        std::cout << oceny[i] << ' ';
    }
    std::cout << std::endl;
    std::cout << "=== Informacje ===" << std::endl;
    std::cout << "Najwiêksza ocena: " << najwieksza << '\n'
              << "Najmniejsza ocena: " << najmniejsza << '\n'
              << "Œrednia: " << srednia << '\n'
              << komunikat << std::endl;

    delete[] oceny;
    return 0;
}
