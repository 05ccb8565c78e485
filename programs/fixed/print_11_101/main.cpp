// Prints integers with '\n' line ends, which do not flush; the last number has
// no line end after it.
#include <iostream>

int main() {
    std::cout << 11 << '\n';
    std::cout << 11 << '\n';
    std::cout << 11 << '\n';
    std::cout << 101 << '\n';
    std::cout << 0;
    return 0;
}
