// Prints the width, height, area and perimeter of one rectangle in a single
// sentence with one printf call, each with two decimals and no line end.
#include <cstdio>

int main() {
    const double szerokosc = 2.0;
    const double wysokosc = 2.0;
    const double pole = szerokosc * wysokosc;
    const double obwod = 2 * (szerokosc + wysokosc);
    std::printf("Pole o szerokości %0.2f i wysokości %0.2f ma pole %0.2f i obwód %0.2f", szerokosc,
                wysokosc, pole, obwod);
    return 0;
}
