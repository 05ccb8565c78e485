// The product store: fixed capacity, refusal when full, lookup by exact name,
// listing, and copies that are the store's own.
#define main inline warehouse_main  // the test binary has its own main
#include "programs/warehouse/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "support/capture.hpp"

namespace {

const std::string kRefusal = "Nie można dołożyć elementu, za mało miejsca\n";

std::string listing(const Magazyn& magazyn) {
    StdoutCapture out;
    magazyn.pokazProdukty();
    return out.text();
}

static_assert(!std::is_copy_constructible_v<Magazyn>, "two stores must never share one array");
static_assert(!std::is_copy_assignable_v<Magazyn>, "two stores must never share one array");

TEST(Produkt, DefaultProductHasNoNameAndPriceZero) {
    // Made over bytes that are not zero, so that a price left unset shows.
    alignas(Produkt) unsigned char storage[sizeof(Produkt)];
    std::memset(storage, 0xA5, sizeof storage);
    Produkt* produkt = new (storage) Produkt;
    EXPECT_EQ(produkt->nazwa, "");
    EXPECT_EQ(produkt->cena, 0.0f);
    produkt->~Produkt();
}

TEST(Magazyn, TakesFiveProductsAndRefusesTheSixth) {
    Magazyn magazyn(5);
    {
        StdoutCapture out;
        for (int i = 1; i <= 5; i++) {
            magazyn.dodaj(Produkt("P" + std::to_string(i), static_cast<float>(i)));
        }
        EXPECT_EQ(out.text(), "");
    }
    {
        StdoutCapture out;
        magazyn.dodaj(Produkt("Szosty", 6.0f));
        EXPECT_EQ(out.text(), kRefusal);
    }
    EXPECT_EQ(listing(magazyn),
              "Nazwa: P1 | Cena: 1.00\nNazwa: P2 | Cena: 2.00\nNazwa: P3 | Cena: 3.00\n"
              "Nazwa: P4 | Cena: 4.00\nNazwa: P5 | Cena: 5.00\n");
    EXPECT_EQ(magazyn.znajdzProdukt("Szosty"), nullptr);
}

// g++ announces AddressSanitizer with __SANITIZE_ADDRESS__, clang through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

TEST(Magazyn, CapacityBeyondAnyMemoryThrowsInsteadOfMakingAStore) {
#ifdef UNDER_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reports an impossible allocation instead of throwing";
#endif
    // More slots than any memory holds: g++ and clang both throw a plain
    // std::bad_alloc.
    EXPECT_THROW(Magazyn(SIZE_MAX / sizeof(Produkt) + 1), std::bad_alloc);
}

TEST(Magazyn, WithCapacityZeroRefusesEverything) {
    Magazyn magazyn(0);
    StdoutCapture out;
    magazyn.dodaj(Produkt("Laptop", 1.0f));
    magazyn.dodaj(Produkt("Mysz", 2.0f));
    EXPECT_EQ(out.text(), kRefusal + kRefusal);
    EXPECT_EQ(listing(magazyn), "");
}

TEST(Magazyn, FindsAndChangesTheFirstOfTwoSameNamedProducts) {
    Magazyn magazyn(5);
    magazyn.dodaj(Produkt("Mysz", 1.0f));
    magazyn.dodaj(Produkt("Mysz", 2.0f));
    Produkt* found = magazyn.znajdzProdukt("Mysz");
    ASSERT_NE(found, nullptr);
    found->cena = 9.5f;
    EXPECT_EQ(listing(magazyn), "Nazwa: Mysz | Cena: 9.50\nNazwa: Mysz | Cena: 2.00\n");
}

TEST(Magazyn, FindsOnlyTheExactName) {
    Magazyn magazyn(5);
    magazyn.dodaj(Produkt("Mysz", 1.0f));
    magazyn.dodaj(Produkt("Klawiatura", 2.0f));
    // The empty key must not match the unused slots, which hold unnamed products.
    for (const std::string key : {"mysz", "MYSZ", "Mysz ", "Mys", "Myszka", "", "Klawiatur"}) {
        SCOPED_TRACE("key '" + key + "'");
        EXPECT_EQ(magazyn.znajdzProdukt(key), nullptr);
    }
    EXPECT_NE(magazyn.znajdzProdukt("Klawiatura"), nullptr);
}

TEST(Magazyn, ListsNothingWhenEmpty) {
    Magazyn magazyn(5);
    EXPECT_EQ(listing(magazyn), "");
}

TEST(Magazyn, KeepsItsOwnCopyOfEachProduct) {
    Magazyn magazyn(2);
    Produkt produkt("Laptop", 3500.0f);
    magazyn.dodaj(produkt);
    produkt.nazwa = "Tablet";
    produkt.cena = 1.0f;
    EXPECT_EQ(listing(magazyn), "Nazwa: Laptop | Cena: 3500.00\n");
    EXPECT_EQ(magazyn.znajdzProdukt("Tablet"), nullptr);
}

TEST(Magazyn, PrintsFloatPricesWithTwoDecimals) {
    Magazyn magazyn(3);
    magazyn.dodaj(Produkt("A", 39.99f));  // the float nearest 39.99 is a little above it
    magazyn.dodaj(Produkt("B", 0.005f));  // and the float nearest 0.005 a little below
    magazyn.dodaj(Produkt("C", 0.0f));
    EXPECT_EQ(listing(magazyn),
              "Nazwa: A | Cena: 39.99\nNazwa: B | Cena: 0.00\nNazwa: C | Cena: 0.00\n");
}

}  // namespace
