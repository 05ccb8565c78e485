// Keeps a std::map whose key has no operator<: the error is inside the
// standard header, shown with the lines of the includes that led to it.
#include <iostream>
#include <map>

struct Klucz {};

int main() {
    std::map<Klucz, int> mapa;
    mapa[Klucz{}] = 1;
    std::cout << mapa.size() << '\n';
    return 0;
}
