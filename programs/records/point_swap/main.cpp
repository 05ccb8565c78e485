// Shows the two ways of letting a function change the caller's objects: one
// swap takes the two points by reference, the other takes their addresses.
// The second swap undoes the first.
#include <iostream>

struct Punkt {
    int x;
    int y;

    void wyswietl() { std::cout << '(' << x << ',' << y << ')' << std::endl; }
};

// Both swaps move whole points, so a point never ends with one coordinate
// from each side; swapping a point with itself leaves it as it was.
void zamienRef(Punkt& pierwszy, Punkt& drugi) {
    Punkt kopia = pierwszy;
    pierwszy = drugi;
    drugi = kopia;
}

// Both pointers must point at existing points.
void zamienWsk(Punkt* pierwszy, Punkt* drugi) {
    Punkt kopia = *pierwszy;
    *pierwszy = *drugi;
    *drugi = kopia;
}

int main() {
    Punkt a{1, 2};
    Punkt b{3, 4};

    std::cout << "Punkty: " << std::endl;
    a.wyswietl();
    b.wyswietl();

    std::cout << "Zamiana referencją: " << std::endl;
    zamienRef(a, b);
    a.wyswietl();
    b.wyswietl();

    std::cout << "Zamiana wskaźnikiem: " << std::endl;
    zamienWsk(&a, &b);
    a.wyswietl();
    b.wyswietl();
    return 0;
}
