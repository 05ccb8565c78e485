// Prints two integers, each ended by a '\n' character, which does not flush.
#include <iostream>

int main() {
    std::cout << 5 << '\n';
    std::cout << 8 << '\n';
    return 0;
}
