// Check digits of account numbers, bank codes, IBANs and company numbers, as tables of
// values worked out by hand.
#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "common/KontrolniCisla.h"

namespace {

// Gives each Platnost value its name so that EXPECT_STREQ prints readable names on a mismatch
// instead of bare enum numbers; a value outside the switch falls through to "?".
const char* nazev(Platnost p) {
  switch (p) {
    case Platnost::Platne:
      return "Platne";
    case Platnost::SpatnyTvar:
      return "SpatnyTvar";
    case Platnost::SpatnySoucet:
      return "SpatnySoucet";
  }
  return "?";
}

// One table row: the text handed to a checker and the verdict it must return.
struct Pripad {
  const char* text;
  Platnost ocekavano;
};

// Google Test finds PrintTo in the parameter's namespace and uses it to show a failing row as its
// input and expected verdict, e.g. "19-" -> SpatnyTvar.
void PrintTo(const Pripad& p, std::ostream* os) {
  *os << '"' << p.text << "\" -> " << nazev(p.ocekavano);
}

// One fixture per checker, all sharing the Pripad row type, so each table below is instantiated
// against its own function.
class CisloUctuTest : public ::testing::TestWithParam<Pripad> {};
class SmerovyKodTest : public ::testing::TestWithParam<Pripad> {};
class IBANTest : public ::testing::TestWithParam<Pripad> {};
class ICOTest : public ::testing::TestWithParam<Pripad> {};

// The text goes through QString::fromUtf8 so rows with non-ASCII characters, such as "١٩" or
// "539č", reach the checker as those characters; the verdicts are compared by name via nazev.
TEST_P(CisloUctuTest, Tabulka) {
  const Pripad p = GetParam();
  EXPECT_STREQ(nazev(PlatnostCislaUctu(QString::fromUtf8(p.text))), nazev(p.ocekavano));
}
TEST_P(SmerovyKodTest, Tabulka) {
  const Pripad p = GetParam();
  EXPECT_STREQ(nazev(PlatnostSmerovehoKodu(QString::fromUtf8(p.text))), nazev(p.ocekavano));
}
TEST_P(IBANTest, Tabulka) {
  const Pripad p = GetParam();
  EXPECT_STREQ(nazev(PlatnostIBAN(QString::fromUtf8(p.text))), nazev(p.ocekavano));
}
TEST_P(ICOTest, Tabulka) {
  const Pripad p = GetParam();
  EXPECT_STREQ(nazev(PlatnostICO(QString::fromUtf8(p.text))), nazev(p.ocekavano));
}

// One-letter aliases keep each row short: A valid, T wrong shape, S wrong check sum.
constexpr Platnost A = Platnost::Platne;
constexpr Platnost T = Platnost::SpatnyTvar;
constexpr Platnost S = Platnost::SpatnySoucet;

// Prefix 19: 1*2 + 9*1 = 11. Number 2000145399: 12+10+20+40+12+18+9 = 121 = 11*11.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, CisloUctuTest,
    ::testing::Values(Pripad{"19-2000145399", A}, Pripad{"2000145399", A},
                      Pripad{"35-2000145399", A}, Pripad{"2501277007", A},
                      Pripad{"86-199488014", A}, Pripad{"19", A}, Pripad{"0000000019", A},
                      Pripad{"000000-0000000019", A}, Pripad{"  19-2000145399 ", A},
                      // one digit off, in the number and in the prefix
                      Pripad{"19-2000145398", S}, Pripad{"18-2000145399", S}, Pripad{"4-19", S},
                      Pripad{"1234567890", S}, Pripad{"999999-9999999999", S},
                      // not the shape of an account number
                      Pripad{"", T}, Pripad{"-2000145399", T}, Pripad{"19-", T},
                      Pripad{"1234567-19", T}, Pripad{"19-12345678901", T}, Pripad{"0000000000", T},
                      Pripad{"0000000001", T}, Pripad{"19 - 2000145399", T},
                      Pripad{"19-2000-145399", T}, Pripad{"2000145399/0800", T},
                      Pripad{"20001453a9", T}, Pripad{"١٩", T}));

// The rows expect exactly four ASCII digits after outer spaces are trimmed: three or five digits,
// a letter O in place of a zero, or an inner space are each a shape error.
INSTANTIATE_TEST_SUITE_P(Tabulka, SmerovyKodTest,
                         ::testing::Values(Pripad{"0800", A}, Pripad{"2010", A},
                                           Pripad{" 0100 ", A}, Pripad{"", T}, Pripad{"800", T},
                                           Pripad{"08000", T}, Pripad{"08O0", T},
                                           Pripad{"0 80", T}));

// The rows accept the IBAN as one run, in groups of four separated by spaces, or in lower case;
// hyphens, the country code at the end, a letter among the check digits, too short or too long,
// and a non-ASCII letter are shape errors.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, IBANTest,
    ::testing::Values(Pripad{"CZ6508000000192000145399", A},
                      Pripad{"CZ65 0800 0000 1920 0014 5399", A},
                      Pripad{"cz6508000000192000145399", A}, Pripad{"CZ7001000000000000123457", A},
                      Pripad{"SK2409000000000011223344", A}, Pripad{"DE89370400440532013000", A},
                      Pripad{"GB29NWBK60161331926819", A}, Pripad{"NO9386011117947", A},
                      // a changed digit, swapped check digits, zero check digits
                      Pripad{"CZ6508000000192000145398", S}, Pripad{"CZ5608000000192000145399", S},
                      Pripad{"CZ0008000000192000145399", S},
                      // not the shape of an IBAN
                      Pripad{"", T}, Pripad{"CZ65", T}, Pripad{"NO938601111794", T},
                      Pripad{"CZ65080000001920001453990000000000000", T},
                      Pripad{"6508000000192000145399CZ", T}, Pripad{"CZX508000000192000145399", T},
                      Pripad{"CZ65-0800-0000-1920-0014-5399", T},
                      Pripad{"CZ65 0800 0000 1920 0014 539č", T}));

// 2*8 + 5*7 + 5*6 + 9*5 + 6*4 + 6*3 + 4*2 = 176 = 16*11, so the check digit is (11 - 0) mod 10.
// 0000006 sums to 12 (remainder 1, digit 0); 0000005 to 10 (remainder 10, digit 1).
INSTANTIATE_TEST_SUITE_P(
    Tabulka, ICOTest,
    ::testing::Values(Pripad{"25596641", A}, Pripad{"27082440", A}, Pripad{"00006947", A},
                      Pripad{"45274649", A}, Pripad{"00000060", A}, Pripad{"00000051", A},
                      Pripad{" 25596641 ", A}, Pripad{"25596642", S}, Pripad{"12345678", S},
                      Pripad{"00000050", S}, Pripad{"00000061", S}, Pripad{"", T},
                      Pripad{"2559664", T}, Pripad{"255966410", T}, Pripad{"255 96 641", T},
                      Pripad{"CZ25596641", T}, Pripad{"2559664l", T}));

}  // namespace
