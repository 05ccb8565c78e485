// Prints integers, ending every line with std::endl, which flushes it.
#include <iostream>

int main() {
    std::cout << 5 << std::endl;
    std::cout << 10 << std::endl;
    std::cout << 10 << ' ' << 10 << std::endl;
    return 0;
}
