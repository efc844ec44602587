// The amount type: exact ten-thousandths, rounding, text and the range, as tables of cases.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "common/Castka.h"
#include "common/Format.h"

namespace {

Castka c(qint64 n) { return Castka::zDesetitisicin(n); }

// --- exact rounding at every power of ten -------------------------------------------------

struct PripadZaokrouhleni {
  qint64 desetitisiciny;
  int rad;
  qint64 ocekavano;
};

void PrintTo(const PripadZaokrouhleni& p, std::ostream* os) {
  *os << p.desetitisiciny << " to 10^" << p.rad;
}

class ZaokrouhleniCastky : public ::testing::TestWithParam<PripadZaokrouhleni> {};

TEST_P(ZaokrouhleniCastky, PolovinyKSudemu) {
  const auto& p = GetParam();
  EXPECT_EQ(c(p.desetitisiciny).zaokrouhlena(p.rad).desetitisiciny(), p.ocekavano);
  // The same amount of the other sign rounds to the mirror image.
  EXPECT_EQ(c(-p.desetitisiciny).zaokrouhlena(p.rad).desetitisiciny(), -p.ocekavano);
}

std::vector<PripadZaokrouhleni> pripadyZaokrouhleni() {
  std::vector<PripadZaokrouhleni> v;
  // At each place from 10^-3 to 10^3: exact halves to the even neighbour, the rest to the
  // nearest. m is the step in ten-thousandths.
  qint64 m = 10;
  for (int rad = -3; rad <= 3; ++rad, m *= 10) {
    v.push_back({m / 2, rad, 0});                  // 0.5 step -> 0
    v.push_back({m + m / 2, rad, 2 * m});          // 1.5 steps -> 2
    v.push_back({2 * m + m / 2, rad, 2 * m});      // 2.5 steps -> 2
    v.push_back({3 * m + m / 2, rad, 4 * m});      // 3.5 steps -> 4
    v.push_back({m / 2 - 1, rad, 0});              // just below a half
    v.push_back({2 * m + m / 2 + 1, rad, 3 * m});  // just above a half
    v.push_back({7 * m, rad, 7 * m});              // already there
  }
  // 10^-4 is the count itself: nothing to round.
  v.push_back({5, -4, 5});
  v.push_back({12345, -4, 12345});
  // The largest amount: up to a hundred billion (out of range again), then to zero.
  v.push_back({Castka::kNejvetsiDesetitisiciny, 10, 1'000'000'000'000'000});
  v.push_back({Castka::kNejvetsiDesetitisiciny, 11, 1'000'000'000'000'000});
  v.push_back({Castka::kNejvetsiDesetitisiciny, 12, 0});
  v.push_back({Castka::kNejvetsiDesetitisiciny, 30, 0});
  // Money places: 0.125 -> 0.12, 0.135 -> 0.14, 100.5 -> 100, 101.5 -> 102.
  v.push_back({1250, -2, 1200});
  v.push_back({1350, -2, 1400});
  v.push_back({1'005'000, 0, 1'000'000});
  v.push_back({1'015'000, 0, 1'020'000});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Castka, ZaokrouhleniCastky, ::testing::ValuesIn(pripadyZaokrouhleni()));

// --- stored values, range and text ---------------------------------------------------------

struct PripadHodnoty {
  double hodnota;
  bool platna;
  qint64 desetitisiciny;  // when valid
};

void PrintTo(const PripadHodnoty& p, std::ostream* os) {
  *os << QString::number(p.hodnota, 'g', 17).toStdString();
}

class HodnotaCastky : public ::testing::TestWithParam<PripadHodnoty> {};

TEST_P(HodnotaCastky, ZUlozeneHodnotyAZpet) {
  const auto& p = GetParam();
  const auto k = Castka::zHodnoty(p.hodnota);
  ASSERT_EQ(k.has_value(), p.platna);
  EXPECT_EQ(Castka::jePlatna(p.hodnota), p.platna);
  if (!k) return;
  EXPECT_EQ(k->desetitisiciny(), p.desetitisiciny);
  EXPECT_TRUE(k->jePlatna());
  // Back to double and in again: the same count, the same double.
  EXPECT_EQ(Castka::zHodnoty(k->hodnota())->desetitisiciny(), p.desetitisiciny);
  EXPECT_EQ(k->hodnota(), Castka::zHodnoty(k->hodnota())->hodnota());
}

INSTANTIATE_TEST_SUITE_P(
    Castka, HodnotaCastky,
    ::testing::Values(PripadHodnoty{0, true, 0}, PripadHodnoty{-0.0, true, 0},
                      PripadHodnoty{0.0001, true, 1}, PripadHodnoty{-0.0001, true, -1},
                      PripadHodnoty{0.00005, true, 1},    // a stored half away from zero
                      PripadHodnoty{-0.00005, true, -1},  //
                      PripadHodnoty{0.00004, true, 0}, PripadHodnoty{1234.5, true, 12'345'000},
                      PripadHodnoty{100.1 - 0.1, true, 1'000'000},  // 99.99999999999999
                      PripadHodnoty{99'999'999'999.9999, true, 999'999'999'999'999},
                      PripadHodnoty{-99'999'999'999.9999, true, -999'999'999'999'999},
                      PripadHodnoty{100'000'000'000.0, false, 0},  // one past either limit
                      PripadHodnoty{-100'000'000'000.0, false, 0}, PripadHodnoty{1e300, false, 0},
                      PripadHodnoty{std::numeric_limits<double>::infinity(), false, 0},
                      PripadHodnoty{std::numeric_limits<double>::quiet_NaN(), false, 0}));

TEST(Castka, UlozenaHodnotaJeStejnaJakoDrive) {
  // The stored double of any amount is the nearest one to its count over 10000, rounded in
  // long double as amounts were always stored: random doubles across the range, bit for bit.
  std::mt19937_64 g(42);
  std::uniform_real_distribution<double> rozsah(-Castka::kNejvetsiHodnota,
                                                Castka::kNejvetsiHodnota);
  std::uniform_int_distribution<int> rad(0, 11);
  for (int i = 0; i < 100'000; ++i) {
    const double x = rozsah(g) / std::pow(10.0, rad(g));
    const long double n = std::round(static_cast<long double>(x) * 10000.0L);
    ASSERT_EQ(Castka::zHodnoty(x)->hodnota(), static_cast<double>(n / 10000.0L)) << x;
  }
}

TEST(Castka, MezeRozsahu) {
  const Castka nejvic = c(Castka::kNejvetsiDesetitisiciny);
  EXPECT_TRUE(nejvic.jePlatna());
  EXPECT_TRUE((-nejvic).jePlatna());
  EXPECT_FALSE((nejvic + c(1)).jePlatna());
  EXPECT_FALSE((-nejvic - c(1)).jePlatna());
  EXPECT_EQ(nejvic.hodnota(), Castka::kNejvetsiHodnota);
  // Beyond the 64-bit count the result stays out of range instead of turning its sign.
  const Castka obri = c(std::numeric_limits<qint64>::max());
  EXPECT_FALSE((obri + c(1)).jePlatna());
  EXPECT_GT(obri + c(1), c(0));
  EXPECT_LT(-obri - c(2), c(0));
  EXPECT_FALSE((nejvic * 1'000'000).jePlatna());
  EXPECT_LT(nejvic * -1'000'000, c(0));
  EXPECT_FALSE((c(std::numeric_limits<qint64>::min()) * -1).jePlatna());
}

struct PripadTextu {
  const char* zadano;
  qint64 desetitisiciny;
  const char* zobrazeno;  // with plain spaces; the type groups as FormatPenize does
};

void PrintTo(const PripadTextu& p, std::ostream* os) { *os << p.zadano; }

class TextCastky : public ::testing::TestWithParam<PripadTextu> {};

TEST_P(TextCastky, TamAZpet) {
  const auto& p = GetParam();
  const auto k = Castka::zTextu(QString::fromUtf8(p.zadano));
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ(k->desetitisiciny(), p.desetitisiciny);
  const QString text = k->text();
  EXPECT_EQ(QString(text).replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '),
            QString::fromUtf8(p.zobrazeno));
  EXPECT_EQ(Castka::zTextu(text)->desetitisiciny(), p.desetitisiciny);
  // At two places the text is the one the program has always shown.
  if (p.desetitisiciny % 100 == 0) {
    EXPECT_EQ(text, FormatPenize(k->hodnota()));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Castka, TextCastky,
    ::testing::Values(
        PripadTextu{"1 234,50", 12'345'000, "1 234,50"}, PripadTextu{"-0,0001", -1, "-0,0001"},
        PripadTextu{"0", 0, "0,00"}, PripadTextu{"-12,5", -125'000, "-12,50"},
        PripadTextu{"1.234.567,125", 12'345'671'250, "1 234 567,125"},
        PripadTextu{"99 999 999 999,9999", 999'999'999'999'999, "99 999 999 999,9999"},
        PripadTextu{"-99 999 999 999,9999", -999'999'999'999'999, "-99 999 999 999,9999"}));

TEST(Castka, TextMimoRozsahNeboNecislo) {
  for (const char* t : {"100 000 000 000", "-100 000 000 000", "1.500", "abc", ""}) {
    QString duvod;
    EXPECT_FALSE(Castka::zTextu(QString::fromUtf8(t), &duvod).has_value()) << t;
    EXPECT_FALSE(duvod.isEmpty()) << t;
  }
}

// --- the binary rule of the program ------------------------------------------------------------

struct PripadBinarni {
  int rad;
  double hodnota;
  double ocekavano;
};

void PrintTo(const PripadBinarni& p, std::ostream* os) { *os << p.rad << ", " << p.hodnota; }

class BinarniZaokrouhleni : public ::testing::TestWithParam<PripadBinarni> {};

TEST_P(BinarniZaokrouhleni, JakoUlozeneCastky) {
  const auto& p = GetParam();
  EXPECT_EQ(ZaokrouhliBinarne(p.rad, p.hodnota), p.ocekavano);
  const auto k = Castka::zBinarni(p.rad, p.hodnota);
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ(k->hodnota(), p.ocekavano);  // bit for bit the double stored so far
}

INSTANTIATE_TEST_SUITE_P(
    Castka, BinarniZaokrouhleni,
    ::testing::Values(PripadBinarni{-2, 0.375, 0.37}, PripadBinarni{-2, 2.675, 2.67},
                      PripadBinarni{-2, 0.135, 0.14}, PripadBinarni{0, 100.5, 100},
                      PripadBinarni{0, 101.5, 102}, PripadBinarni{-4, 0.21 / 1.21, 0.1736},
                      PripadBinarni{-2, -0.375, -0.37}));

TEST(Castka, BinarniMimoRozsahNicNevrati) {
  EXPECT_FALSE(Castka::zBinarni(-2, 1e12).has_value());
  EXPECT_FALSE(Castka::zBinarni(-5, 1.0).has_value());  // finer than the count
}

// --- sums ------------------------------------------------------------------------------------

TEST(Castka, MilionPolozekSeSectePresne) {
  std::mt19937_64 g(20240613);
  std::uniform_int_distribution<qint64> rozsah(-100'000'000, 100'000'000);  // ±10,000.0000
  Castka soucet;
  qint64 pocet = 0;
  for (int i = 0; i < 1'000'000; ++i) {
    const qint64 n = rozsah(g);
    pocet += n;
    // Through the stored double, as an item comes from the database.
    soucet += *Castka::zHodnoty(static_cast<double>(static_cast<long double>(n) / 10000.0L));
  }
  EXPECT_EQ(soucet.desetitisiciny(), pocet);
  EXPECT_EQ(soucet, c(pocet));
}

TEST(Castka, OpakovanePricitaniAOdecitaniNeujede) {
  // Whatever is added and then taken away again, in any order, leaves exactly the start.
  std::mt19937_64 g(7);
  std::uniform_int_distribution<qint64> rozsah(-Castka::kNejvetsiDesetitisiciny / 1000,
                                               Castka::kNejvetsiDesetitisiciny / 1000);
  for (int kolo = 0; kolo < 100; ++kolo) {
    const Castka start = c(rozsah(g));
    std::vector<Castka> kroky;
    for (int i = 0; i < 500; ++i) kroky.push_back(c(rozsah(g) % 1'000'000'000));
    Castka x = start;
    for (const Castka& k : kroky) x += k;
    std::shuffle(kroky.begin(), kroky.end(), g);
    for (const Castka& k : kroky) x -= k;
    ASSERT_EQ(x, start) << "round " << kolo;
    // Multiples are repeated sums.
    Castka trikrat = start + start + start;
    ASSERT_EQ(start * 3, trikrat);
    ASSERT_EQ(-start + start, Castka());
  }
}

}  // namespace
