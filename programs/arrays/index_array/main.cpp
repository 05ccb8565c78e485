// Holds a function that creates an array on the free store whose elements hold
// their own indices and hands it to its caller, who releases it with delete[].
// main does not call it: the program prints nothing.
#include <cstddef>
#include <new>  // std::bad_array_new_length

// Returns a new array of n elements holding 0, 1, ..., n - 1; the caller owns
// it. A negative n throws std::bad_array_new_length.
int* stworzTablice(int n) {
    // A negative length is refused here rather than by new[] itself: g++
    // throws std::bad_array_new_length for it, but clang asks for the largest
    // size there is and throws std::bad_alloc. Past this check the length
    // can be cast to the std::size_t that new[] takes.
    if (n < 0) {
        throw std::bad_array_new_length();
    }
    int* tablica = new int[static_cast<std::size_t>(n)];
    for (int i = 0; i < n; i++) {
        tablica[i] = i;
    }
    return tablica;
}

int main() { return 0; }
