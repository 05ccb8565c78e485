// Catches one exception and prints its message, flushed, then throws another
// that nothing catches: the program ends as an abort ends it, status 134.
#include <iostream>
#include <stdexcept>

int main() {
    try {
        throw std::runtime_error("pierwszy");
    } catch (const std::exception& error) {
        std::cout << "złapany: " << error.what() << std::endl;
    }
    std::cerr << "rzucam drugi\n";
    throw std::logic_error("drugi");
}
