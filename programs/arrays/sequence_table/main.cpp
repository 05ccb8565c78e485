// Shows a function that creates an array on the free store and hands it to
// its caller: generujTableau fills it with the multiples of a step, and the
// caller, now its owner, prints it and releases it with delete[].
#include <cstddef>
#include <iostream>
#include <new>  // std::bad_array_new_length

// Returns a new array of n elements holding 0, krok, 2 * krok, ...; the
// caller owns it. A negative n throws std::bad_array_new_length.
int* generujTableau(int n, int krok) {
    // A negative length is refused here rather than by new[] itself: g++
    // throws std::bad_array_new_length for it, but clang asks for the largest
    // size there is and throws std::bad_alloc. Past this check the length
    // can be cast to the std::size_t that new[] takes.
    if (n < 0) {
        throw std::bad_array_new_length();
    }
    int* tablica = new int[static_cast<std::size_t>(n)];
    for (int i = 0; i < n; i++) {
        tablica[i] = i * krok;
    }
    return tablica;
}

// Prints the first n elements, each followed by a space, then ends the line.
void pokazTableau(int* tablica, int n) {
    for (int i = 0; i < n; i++) {
        std::cout << tablica[i] << ' ';
    }
    std::cout << std::endl;
}

// NOLINTNEXTLINE(bugprone-exception-escape): the length 5 is never refused.
int main() {
    int* tablica = generujTableau(5, 3);
    pokazTableau(tablica, 5);
    delete[] tablica;
    return 0;
}
