/* Starts with a block comment
   of three lines, blank lines and includes with comments after them,
   then narrows a std::size_t to an int, which -Wconversion warns of. */

#include <cstddef>  // std::size_t
#include <iostream>
#include <string>

int main() {
    const std::string napis = "abc";
    int dlugosc = napis.size();
    std::cout << dlugosc << '\n';
    return 0;
}
