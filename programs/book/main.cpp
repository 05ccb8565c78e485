// Shows the two ways of creating an object, without arguments and with values,
// and the order of destruction at the end of a scope: each book prints itself
// and announces its own destruction, the last made first.
#include <iostream>
#include <string>

class Ksiazka {
public:
    std::string tytul;
    std::string autor;
    int rok;

    // A book made without arguments has empty texts and the year 0.
    Ksiazka() : rok(0) {}
    Ksiazka(const std::string& tytulKsiazki, const std::string& autorKsiazki, int rokNapisania)
        : tytul(tytulKsiazki), autor(autorKsiazki), rok(rokNapisania) {}

    // Runs before the two strings are released.
    ~Ksiazka() { std::cout << "Likwiduję książkę..." << std::endl; }

    void pokaz() {
        std::cout << "Ksiażka " << tytul << " została napisana przez " << autor << " w " << rok
                  << " roku." << std::endl;
    }
};

int main() {
    Ksiazka pierwsza;
    pierwsza.pokaz();
    Ksiazka druga("Ksiazka", "Olbrek", 2026);
    druga.pokaz();
    return 0;
}
