// One line through std::cout: the start-up cost of a stream program.
#include <iostream>

int main() {
    std::cout << "Dzień dobry" << std::endl;
    return 0;
}
