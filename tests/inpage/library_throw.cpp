// Converts "abc" with std::stoi inside a try block that catches what it
// throws, then aborts: the in-page library, compiled without exceptions,
// stops the program at the throw instead, with its own message.
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

int main() {
    try {
        std::cout << std::stoi("abc") << '\n';
    } catch (const std::invalid_argument& error) {
        std::cout << "złapany: " << error.what() << std::endl;
    }
    std::abort();
}
