// Shows a class-wide counter: a static data member shared by every dog, raised
// by each creation and never lowered, printed by main with printf before any
// dog exists and after each of three creations.
#include <cstdio>

class Pies {
public:
    static int liczba;

    Pies() { liczba++; }
};

// The one counter of the whole class, 0 before any dog is made.
int Pies::liczba = 0;

int main() {
    std::printf("Aktualnie jest %d psów\n", Pies::liczba);
    Pies pierwszy;
    std::printf("Aktualnie jest %d psów\n", Pies::liczba);
    Pies drugi;
    std::printf("Aktualnie jest %d psów\n", Pies::liczba);
    Pies trzeci;
    std::printf("Aktualnie jest %d psów\n", Pies::liczba);
    return 0;
}
