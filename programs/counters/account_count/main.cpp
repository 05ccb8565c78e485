// Shows a class-wide counter read through a class-wide member function: each
// account raises the static counter, and Konto::ileKont(), called on the class
// without an object, prints it with printf.
#include <cstdio>

class Konto {
public:
    static int liczbaKont;

    Konto() { liczbaKont++; }

    static void ileKont() { std::printf("Aktualnie jest %d kont\n", liczbaKont); }
};

// The one counter of the whole class, 0 before any account is made.
int Konto::liczbaKont = 0;

int main() {
    Konto::ileKont();
    Konto pierwsze;
    Konto::ileKont();
    Konto drugie;
    Konto::ileKont();
    Konto trzecie;
    Konto::ileKont();
    return 0;
}
