// Prints a number in a field of four with std::setw, which <iomanip>
// declares, but includes only <iostream>: the compile must fail on the
// line that uses it, with or without the precompiled header.
#include <iostream>

int main() {
    std::cout << std::setw(4) << 7 << '\n';
    return 0;
}
