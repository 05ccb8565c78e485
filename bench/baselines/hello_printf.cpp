// One line through printf: the start-up cost of a program printing C-style.
#include <cstdio>

int main() {
    std::printf("Dzień dobry\n");
    return 0;
}
