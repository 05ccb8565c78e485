// Shows an operation that refuses a request by throwing an exception: a
// withdrawal that would leave the balance below zero throws
// std::invalid_argument, and main catches it by reference and reports it.
// Prints with printf and puts.
#include <cstdio>
#include <stdexcept>

class Konto {
public:
    explicit Konto(float saldoPoczatkowe) : saldo(saldoPoczatkowe) {}

    // Lowers the balance by the amount, or throws and leaves it untouched
    // when the result would be negative. Exactly 0 is allowed.
    void wyplac(float kwota) {
        const float poWyplacie = saldo - kwota;
        if (poWyplacie < 0.0f) {
            throw std::invalid_argument("Saldo po wypłacie nie może być mniejsze niż 0!!!\n");
        }
        saldo = poWyplacie;
    }

    void wplac(float kwota) { saldo += kwota; }

    float pobierzSaldo() const { return saldo; }

private:
    float saldo;
};

// NOLINTNEXTLINE(bugprone-exception-escape): only the last withdrawal can be refused.
int main() {
    Konto konto(200.0f);
    // The float balance reaches printf promoted to double.
    std::printf("Tworzymy konto z saldem początkowym %0.2f\n", konto.pobierzSaldo());
    std::printf("Aktualne saldo to: %0.2f\n", konto.pobierzSaldo());

    std::puts("Wypłacamy 100 zł");
    // With 200 on the account this withdrawal cannot be refused, so it stands
    // outside any try block.
    konto.wyplac(100.0f);
    std::printf("Aktualne saldo to: %0.2f\n", konto.pobierzSaldo());

    std::puts("Wpłacamy 50 zł");
    konto.wplac(50.0f);
    std::printf("Aktualne saldo to: %0.2f\n", konto.pobierzSaldo());

    std::puts("Próbujemy wypłacić 6769 złoty");
    try {
        konto.wyplac(6769.0f);
    } catch (const std::invalid_argument& blad) {
        // The message ends with its own line feed, which ends this line.
        std::printf("Nie wolno wypłacić aż tyle pieniędzy! %s", blad.what());
    }
    return 0;
}
