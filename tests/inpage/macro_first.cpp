// Defines a macro before its includes, which a precompiled header of the
// includes would see in the other order, so its preamble is not taken.
#define KWADRAT(x) ((x) * (x))
#include <iostream>

int main() {
    std::cout << KWADRAT(3) << '\n';
    return 0;
}
