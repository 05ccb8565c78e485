// Shows a class wrapping a growable sequence of integers: elements are
// appended and shown, the whole object is deep-copied by its copy
// constructor, the elements are summed, and the sequence is cleared.
#include <climits>
#include <iostream>
#include <stdexcept>
#include <vector>

class Tablica {
public:
    Tablica() = default;

    // The copy starts empty and takes the source's whole range in one
    // insertion: its storage is its own, sized for exactly those elements.
    Tablica(const Tablica& inna) { dane.insert(dane.end(), inna.dane.begin(), inna.dane.end()); }

    void dodajElement(int element) { dane.push_back(element); }

    // Every element is followed by a space; an empty sequence is an empty line.
    void wyswietl() {
        for (int element : dane) {
            std::cout << element << ' ';
        }
        std::cout << std::endl;
    }

    // Sums in a wider type, so that no addition can overflow int, and
    // throws std::overflow_error when the sum itself does not fit in an int.
    int obliczSume() const {
        long long suma = 0;
        for (int element : dane) {
            suma += element;
        }
        if (suma < INT_MIN || suma > INT_MAX) {
            throw std::overflow_error("Suma nie mieści się w typie int");
        }
        return static_cast<int>(suma);
    }

    void wyczysc() { dane.clear(); }

private:
    std::vector<int> dane;
};

int main() {
    Tablica tablica;
    tablica.dodajElement(3);
    tablica.wyswietl();
    tablica.dodajElement(7);
    tablica.wyswietl();
    tablica.dodajElement(1);
    tablica.wyswietl();

    Tablica kopia(tablica);
    std::cout << "Kopia: " << std::endl;
    kopia.wyswietl();

    std::cout << "Suma wynosi: " << tablica.obliczSume() << std::endl;
    tablica.wyczysc();
    tablica.wyswietl();
    return 0;
}
