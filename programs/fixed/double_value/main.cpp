// Shows the difference between handing an integer to a function by value and
// handing it its address: only the function that gets the address doubles the
// caller's integer.
#include <iostream>

// Doubles its own copy; the caller's integer stays as it was.
void podwojWartoscia(int liczba) { liczba = liczba * 2; }

// Doubles the integer at the address, the caller's own.
void podwojWskaznikiem(int* liczba) { *liczba = *liczba * 2; }

int main() {
    int* liczba = new int(5);
    podwojWartoscia(*liczba);
    std::cout << *liczba << '\n';
    podwojWskaznikiem(liczba);
    std::cout << *liczba << '\n';
    delete liczba;
    return 0;
}
