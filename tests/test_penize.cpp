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

namespace {

// Results of the rounding may lie one unit in the last place off the literal; a money column
// holds them to the ten-thousandth.
TEST(ZakladPolozky, PocetKratCenaNaHalere) {
  EXPECT_DOUBLE_EQ(ZakladPolozky(3, 10.50), 31.50);
  EXPECT_DOUBLE_EQ(ZakladPolozky(0, 10.50), 0.0);
  EXPECT_DOUBLE_EQ(ZakladPolozky(2.5, 0.333), 0.83);
  EXPECT_DOUBLE_EQ(ZakladPolozky(1, 2.675), 2.67) << "the extended quotient, as everywhere";
}

struct PripadDPH {
  double zaklad;
  int sazba;
  int typVypoctu;
  double dph;
};

void PrintTo(const PripadDPH& p, std::ostream* os) {
  *os << p.zaklad << " @ " << p.sazba << " % / " << p.typVypoctu;
}

class DPHZeZakladuTest : public ::testing::TestWithParam<PripadDPH> {};

TEST_P(DPHZeZakladuTest, SazbaKratZakladZaokrouhlenePodleNastaveni) {
  const PripadDPH& p = GetParam();
  EXPECT_DOUBLE_EQ(DPHZeZakladu(p.zaklad, p.sazba, p.typVypoctu), p.dph);
}

constexpr int kDPHNaJednotky = static_cast<int>(VypocetDPH::NaJednotky);
constexpr int kDPHNaHalere = static_cast<int>(VypocetDPH::Nezaokrouhlovat);

INSTANTIATE_TEST_SUITE_P(Tabulka, DPHZeZakladuTest,
                         ::testing::Values(PripadDPH{1000.00, 21, kDPHNaJednotky, 210.0},
                                           PripadDPH{1000.00, 21, kDPHNaHalere, 210.0},
                                           PripadDPH{50.00, 21, kDPHNaJednotky, 10.0},
                                           PripadDPH{50.00, 21, kDPHNaHalere, 10.50},
                                           PripadDPH{150.00, 21, kDPHNaJednotky, 32.0},
                                           PripadDPH{31.50, 21, kDPHNaHalere, 6.62},
                                           PripadDPH{31.50, 21, kDPHNaJednotky, 7.0},
                                           PripadDPH{31.50, 21, 7, 6.615},  // unknown: as is
                                           PripadDPH{31.50, 0, kDPHNaJednotky, 0.0}));

struct PripadZhora {
  double brutto;
  double koeficient;
  double pocet;
  int typVypoctu;
  PolozkaZhora ocekavano;
};

void PrintTo(const PripadZhora& p, std::ostream* os) {
  *os << p.brutto << " * " << p.koeficient << " / " << p.pocet << " / " << p.typVypoctu;
}

class DPHZhoraTest : public ::testing::TestWithParam<PripadZhora> {};

TEST_P(DPHZhoraTest, ZakladADanZHrubeCastky) {
  const PripadZhora& p = GetParam();
  const PolozkaZhora v = DPHZhora(p.brutto, p.koeficient, p.pocet, p.typVypoctu);
  EXPECT_DOUBLE_EQ(v.pocetMJ, p.ocekavano.pocetMJ);
  EXPECT_DOUBLE_EQ(v.cenaMJ, p.ocekavano.cenaMJ);
  EXPECT_DOUBLE_EQ(v.zaklad, p.ocekavano.zaklad);
  EXPECT_DOUBLE_EQ(v.dph, p.ocekavano.dph);
  EXPECT_DOUBLE_EQ(v.celkem, p.ocekavano.celkem);
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, DPHZhoraTest,
    ::testing::Values(
        PripadZhora{121.00, 0.1736, 0, kDPHNaJednotky, {1, 100.00, 100.00, 21, 121.00}},
        PripadZhora{121.00, 0.1736, 1, kDPHNaHalere, {1, 99.99, 99.99, 21.01, 121.00}},
        // The unit price times the quantity need not give the base again.
        PripadZhora{121.00, 0.1736, 3, kDPHNaJednotky, {3, 33.33, 100.00, 21, 121.00}},
        // A rate outside the configured three carries no VAT.
        PripadZhora{121.004, 0.0, 2, kDPHNaJednotky, {2, 60.50, 121.00, 0, 121.00}},
        PripadZhora{0, 0.1736, 0, kDPHNaJednotky, {1, 0, 0, 0, 0}}));

// The base is the stored amount of the difference itself, not the binary remainder of it.
TEST(DPHZhora, TheBaseIsTheExactDifferenceOfTotalAndVat) {
  EXPECT_EQ(DPHZhora(0.30, 0.3333, 1, kDPHNaHalere).zaklad, 0.20);
  EXPECT_EQ(DPHZhora(1234567.89, 0.1736, 1, kDPHNaHalere).zaklad, 1020246.90);
}

}  // namespace
