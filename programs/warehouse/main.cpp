// Shows a class that owns a free-store array of fixed size: the store creates
// all its product slots at once with new[], refuses a product when they are
// used up, and releases them with delete[] in its destructor. Stores three
// products, changes the price of one found by name and lists them with printf.
#include <cstddef>
#include <cstdio>
#include <string>

class Produkt {
public:
    std::string nazwa;
    float cena;

    // Every slot of a new store is made with this: no name, price 0.
    Produkt() : cena(0.0f) {}
    Produkt(const std::string& nazwaProduktu, float cenaProduktu)
        : nazwa(nazwaProduktu), cena(cenaProduktu) {}
};

class Magazyn {
public:
    explicit Magazyn(std::size_t pojemnoscMagazynu)
        : produkty(new Produkt[pojemnoscMagazynu]), pojemnosc(pojemnoscMagazynu), ileProduktow(0) {}

    // The one place that releases the array: every slot, used or not.
    ~Magazyn() { delete[] produkty; }

    // A member-wise copy would leave two stores releasing one array.
    Magazyn(const Magazyn&) = delete;
    Magazyn& operator=(const Magazyn&) = delete;

    // Stores a copy of the product in the next free slot. A full store does
    // not grow: it says so and stays as it was.
    void dodaj(const Produkt& produkt) {
        if (ileProduktow >= pojemnosc) {
            std::puts("Nie można dołożyć elementu, za mało miejsca");
            return;
        }
        produkty[ileProduktow] = produkt;
        ileProduktow++;
    }

    // Returns the first stored product with exactly this name, or nullptr.
    // Slots beyond the stored products are never examined.
    Produkt* znajdzProdukt(const std::string& nazwa) {
        for (std::size_t i = 0; i < ileProduktow; i++) {
            if (produkty[i].nazwa == nazwa) {
                return &produkty[i];
            }
        }
        return nullptr;
    }

    void pokazProdukty() const {
        for (std::size_t i = 0; i < ileProduktow; i++) {
            // The float price reaches printf promoted to double.
            std::printf("Nazwa: %s | Cena: %0.2f\n", produkty[i].nazwa.c_str(), produkty[i].cena);
        }
    }

private:
    Produkt* produkty;
    std::size_t pojemnosc;
    std::size_t ileProduktow;
};

int main() {
    Magazyn magazyn(5);
    magazyn.dodaj(Produkt("Laptop", 3500.0f));
    magazyn.dodaj(Produkt("Mysz", 49.99f));
    magazyn.dodaj(Produkt("Klawiatura", 129.0f));

    Produkt* mysz = magazyn.znajdzProdukt("Mysz");
    if (mysz != nullptr) {
        mysz->cena = 39.99f;
    }

    magazyn.pokazProdukty();
    return 0;
}
