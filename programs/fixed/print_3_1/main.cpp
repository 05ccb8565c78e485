// Prints two integers with the space and the line end written as strings
// rather than as single characters.
#include <iostream>

int main() {
    std::cout << 3 << " " << 1 << "\n";
    return 0;
}
