// The money rules: rounding, VAT coefficients and the invoice total, as tables of cases.
#include <gtest/gtest.h>

#include <QString>
#include <cfenv>
#include <optional>
#include <ostream>

#include "invoices/Penize.h"

namespace {

struct PripadZaokrouhleni {
  int rad;
  double hodnota;
  double ocekavano;
};

void PrintTo(const PripadZaokrouhleni& p, std::ostream* os) {
  *os << "rad " << p.rad << ", " << p.hodnota;
}

class ZaokrouhliTest : public ::testing::TestWithParam<PripadZaokrouhleni> {};

TEST_P(ZaokrouhliTest, DavaPresneOcekavanyDouble) {
  const PripadZaokrouhleni p = GetParam();
  EXPECT_EQ(Zaokrouhli(p.rad, p.hodnota), p.ocekavano)
      << "rad " << p.rad << ", hodnota " << p.hodnota;
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, ZaokrouhliTest,
    ::testing::Values(
        // The hundredth as a double is slightly above 0.01, so the extended quotient of a
        // value ending in 5 usually lands below the half...
        PripadZaokrouhleni{-2, 0.125, 0.12}, PripadZaokrouhleni{-2, 0.375, 0.37},
        PripadZaokrouhleni{-2, 2.675, 2.67}, PripadZaokrouhleni{-2, 1.005, 1.00},
        // ...unless the value itself is stored above its decimal form.
        PripadZaokrouhleni{-2, 0.135, 0.14}, PripadZaokrouhleni{-2, 0.025, 0.03},
        PripadZaokrouhleni{-2, -0.375, -0.37}, PripadZaokrouhleni{-2, -0.135, -0.14},
        PripadZaokrouhleni{-2, 1234.5678, 1234.57}, PripadZaokrouhleni{-2, 0.0, 0.0},
        PripadZaokrouhleni{-1, 0.25, 0.2}, PripadZaokrouhleni{-1, 12.34, 12.3},
        // Whole units: exact halves go to the even neighbour.
        PripadZaokrouhleni{0, 100.5, 100.0}, PripadZaokrouhleni{0, 101.5, 102.0},
        PripadZaokrouhleni{0, 10.5, 10.0}, PripadZaokrouhleni{0, 1235.5, 1236.0},
        PripadZaokrouhleni{0, 1235.4999, 1235.0}, PripadZaokrouhleni{0, 0.5, 0.0},
        PripadZaokrouhleni{0, -2.5, -2.0}, PripadZaokrouhleni{0, -3.5, -4.0},
        PripadZaokrouhleni{0, 2.7, 3.0},
        // Tens and hundreds.
        PripadZaokrouhleni{1, 25.0, 20.0}, PripadZaokrouhleni{1, 35.0, 40.0},
        PripadZaokrouhleni{2, 250.0, 200.0}, PripadZaokrouhleni{2, 351.0, 400.0}));

TEST(Zaokrouhli, NezavisiNaRezimuZaokrouhlovaniProcesoru) {
  const int puvodni = std::fegetround();
  std::fesetround(FE_DOWNWARD);
  const double vysledek = Zaokrouhli(0, 2.7);
  const int poVolani = std::fegetround();
  std::fesetround(puvodni);
  EXPECT_EQ(vysledek, 3.0);
  EXPECT_EQ(poVolani, FE_DOWNWARD) << "the caller's rounding mode must be restored";
}

}  // namespace

namespace {

struct PripadKoeficientu {
  int sazba;
  double koeficient;
};

class KoeficientDPHTest : public ::testing::TestWithParam<PripadKoeficientu> {};

void PrintTo(const PripadKoeficientu& p, std::ostream* os) { *os << p.sazba << " %"; }

TEST_P(KoeficientDPHTest, SazbaLomenoSazbaPlusStoNaCtyriMista) {
  // The product of the 80-bit rounding may sit one unit in the last place off the literal.
  EXPECT_DOUBLE_EQ(KoeficientDPH(GetParam().sazba), GetParam().koeficient);
}

INSTANTIATE_TEST_SUITE_P(Tabulka, KoeficientDPHTest,
                         ::testing::Values(PripadKoeficientu{21, 0.1736},
                                           PripadKoeficientu{15, 0.1304},
                                           PripadKoeficientu{10, 0.0909},
                                           PripadKoeficientu{12, 0.1071},
                                           PripadKoeficientu{20, 0.1667}, PripadKoeficientu{0, 0.0},
                                           PripadKoeficientu{2147483647, 1.0}));

struct PripadCastky {
  double soucet;
  int zaokrouhleni;
  const char* forma;
  std::optional<double> castka;
};

void PrintTo(const PripadCastky& p, std::ostream* os) {
  *os << p.soucet << " / " << p.zaokrouhleni << " / \"" << p.forma << "\"";
}

class CastkaFakturyTest : public ::testing::TestWithParam<PripadCastky> {};

TEST_P(CastkaFakturyTest, PodleNastaveniAFormyUhrady) {
  const PripadCastky& p = GetParam();
  EXPECT_EQ(CastkaFaktury(p.soucet, p.zaokrouhleni, QString::fromUtf8(p.forma)), p.castka);
}

constexpr int kNaJednotky = static_cast<int>(ZaokrouhleniFaktury::NaJednotky);
constexpr int kKromePrevodu = static_cast<int>(ZaokrouhleniFaktury::KromePrevodu);
constexpr int kNezaokrouhlovat = static_cast<int>(ZaokrouhleniFaktury::Nezaokrouhlovat);

INSTANTIATE_TEST_SUITE_P(
    Tabulka, CastkaFakturyTest,
    ::testing::Values(
        // Whole units for every payment form; halves to even.
        PripadCastky{1234.50, kNaJednotky, "PP", 1234.0},
        PripadCastky{1235.50, kNaJednotky, "H", 1236.0},
        PripadCastky{100.50, kNaJednotky, "PP", 100.0},
        PripadCastky{101.50, kNaJednotky, "", 102.0},
        // Bank transfer "PP" exactly keeps its haléře; cash, empty, "pp" are rounded.
        PripadCastky{1234.50, kKromePrevodu, "PP", 1234.50},
        PripadCastky{1235.50, kKromePrevodu, "H", 1236.0},
        PripadCastky{100.50, kKromePrevodu, "pp", 100.0},
        PripadCastky{101.50, kKromePrevodu, "", 102.0},
        // Never rounded to whole units.
        PripadCastky{1234.50, kNezaokrouhlovat, "H", 1234.50},
        PripadCastky{101.50, kNezaokrouhlovat, "PP", 101.50},
        PripadCastky{0.125, kNezaokrouhlovat, "H", 0.12},
        // A setting the program does not know leaves the stored total alone.
        PripadCastky{1234.50, 3, "PP", std::nullopt},
        PripadCastky{1234.50, -1, "H", std::nullopt}));

}  // namespace
