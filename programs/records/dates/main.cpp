// Shows a plain record with a print operation: a calendar date of three
// integers that prints itself as year-month-day, without leading zeros.
#include <iostream>

struct Data {
    int rok;
    int miesiac;
    int dzien;

    void pokaz() { std::cout << rok << '-' << miesiac << '-' << dzien << std::endl; }
};

int main() {
    Data pierwsza{2021, 12, 31};
    Data druga{2022, 1, 15};
    Data trzecia{2026, 3, 24};

    pierwsza.pokaz();
    druga.pokaz();
    trzecia.pokaz();
    return 0;
}
