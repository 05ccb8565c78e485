// The account: a withdrawal is either made in full or refused by exception,
// leaving the balance as it was.
#define main inline account_main  // the test binary has its own main
#include "programs/account/main.cpp"
#undef main

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Konto, WithdrawingTheWholeBalanceLeavesZero) {
    Konto konto(150.0f);
    konto.wyplac(150.0f);
    EXPECT_EQ(konto.pobierzSaldo(), 0.0f);
}

TEST(Konto, RefusedWithdrawalThrowsAndLeavesTheBalance) {
    Konto konto(150.0f);
    try {
        konto.wyplac(150.01f);
        FAIL() << "a withdrawal above the balance was accepted";
    } catch (const std::invalid_argument& blad) {
        EXPECT_STREQ(blad.what(), "Saldo po wypłacie nie może być mniejsze niż 0!!!\n");
    }
    EXPECT_EQ(konto.pobierzSaldo(), 150.0f);
}

TEST(Konto, DepositAndWithdrawalChangeTheBalance) {
    Konto konto(200.0f);
    konto.wyplac(100.0f);
    konto.wplac(50.0f);
    EXPECT_EQ(konto.pobierzSaldo(), 150.0f);
}

TEST(Konto, KeepsTheBalanceInSinglePrecision) {
    // Ten float additions of 0.1f give 1.00000012f; a double balance would
    // sum them to 1.0000000149 and hand back 1.0f.
    Konto konto(0.0f);
    for (int i = 0; i < 10; i++) {
        konto.wplac(0.1f);
    }
    EXPECT_EQ(konto.pobierzSaldo(), 1.00000012f);
}

}  // namespace
