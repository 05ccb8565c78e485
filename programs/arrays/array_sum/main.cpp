// Reads a size and that many integers into an array on the free store, then
// prints their sum computed by sumuj. main creates the array with new[] and
// releases it with delete[]. Everything stays on one line, without a line end.
#include <climits>
#include <cstddef>
#include <iostream>
#include <new>  // std::nothrow
#include <stdexcept>

// Returns the sum of the first n elements. The sum is kept in a wider type, so
// no addition can overflow int; a sum that does not fit in an int throws
// std::overflow_error.
int sumuj(int* tablica, int n) {
    long long suma = 0;
    for (int i = 0; i < n; i++) {
        suma += tablica[i];
    }
    if (suma < INT_MIN || suma > INT_MAX) {
        throw std::overflow_error("Suma nie mieści się w typie int");
    }
    return static_cast<int>(suma);
}

int main() {
    std::cout << "Podaj rozmiar tablicy: ";

    // A size that cannot be read (not a number, outside the range of int, or
    // no input at all) counts as 0: no value is asked for.
    int rozmiar = 0;
    if (!(std::cin >> rozmiar)) {
        rozmiar = 0;
    }
    if (rozmiar < 0) {
        std::cerr << "Rozmiar tablicy nie może być ujemny.\n";
        return 1;
    }

    // The array starts zeroed, so a value that is never read counts as 0. The
    // nothrow form answers a request the free store cannot meet with nullptr.
    int* tablica = new (std::nothrow) int[static_cast<std::size_t>(rozmiar)]();
    if (tablica == nullptr) {
        std::cerr << "Za mało pamięci na tablicę tego rozmiaru.\n";
        return 1;
    }

    // std::cin is tied to std::cout, so each prompt is on the screen before
    // the read that follows it, although no line end flushes it.
    for (int i = 0; i < rozmiar; i++) {
        std::cout << "Podaj wartość numer: " << i + 1 << ": ";
        std::cin >> tablica[i];
    }

    int kod = 0;
    try {
        const int suma = sumuj(tablica, rozmiar);
        std::cout << "Suma tych liczb to: " << suma;
    } catch (const std::overflow_error&) {
        std::cerr << "Suma tych liczb nie mieści się w zakresie typu int.\n";
        kod = 1;
    }

    delete[] tablica;
    return kod;
}
