// Prints a double with the stream's default formatting: 3.14, with no
// trailing zeros.
#include <iostream>

int main() {
    std::cout << 3.14 << '\n';
    return 0;
}
