// The amount in words of the cash receipt: the worked table, the rule order around the
// thousands, and the numbers that have no words.
#include <gtest/gtest.h>

#include "common/Chyba.h"
#include "documents/CisloSlovy.h"

namespace {

// Checks CisloSlovy against a table, then the words for 10 to 19 at the end of a number, then
// which negative numbers are refused. Per the table, the words are written run together, and
// numbers from 0 to 9999999 get words. From 10000000 upward, and from -1000000 downward, the
// result is the plain digit string, including the minimum int. Negative numbers closer to zero
// throw Chyba instead.
TEST(CisloSlovy, SlovaPodleTabulky) {
  // The last entry is written as -2147483647 - 1 because the literal 2147483648 does not fit in an
  // int, so negating it would not give an int.
  const std::pair<int, const char*> pripady[] = {
      {0, "nula"},
      {1, "jedna"},
      {2, "dvě"},
      {10, "deset"},
      {11, "jedenáct"},
      {21, "dvacetjedna"},
      {22, "dvacetdvě"},
      {100, "jednosto"},
      {101, "jednostojedna"},
      {110, "jednostodeset"},
      {119, "jednostodevatenáct"},
      {200, "dvěstě"},
      {1000, "jedentisíc"},
      {2001, "dvatisícejedna"},
      {5000, "pěttisíc"},
      {10000, "desettisíc"},
      {11000, "jedenácttisíc"},
      {12345, "dvanácttisíctřistačtyřicetpět"},
      {20000, "dvacettisíc"},
      {21000, "dvacetjedentisíc"},
      {22000, "dvacetdvatisíce"},
      {100000, "jednostotisíc"},
      {111111, "jednostojedenácttisícjednostojedenáct"},
      {1000000, "jedenmilion"},
      {1000001, "jedenmilionjedna"},
      {1001000, "jedenmilionjedentisíc"},
      {1010000, "jedenmiliondesettisíc"},
      {1100000, "jedenmilionjednostotisíc"},
      {1234567, "jedenmiliondvěstětřicetčtyřitisícepětsetšedesátsedm"},
      {2000000, "dvamiliony"},
      {3000000, "třimiliony"},
      {3000005, "třimilionypět"},
      {3002000, "třimilionydvatisíce"},
      {3100000, "třimilionyjednostotisíc"},
      {5000000, "pětmilionů"},
      {9999999, "devětmilionůdevětsetdevadesátdevěttisícdevětsetdevadesátdevět"},
      {10000000, "10000000"},
      {2147483647, "2147483647"},
      {-1000000, "-1000000"},
      {-2147483647 - 1, "-2147483648"},
  };
  // Streaming cislo makes a failing comparison name the number that failed.
  for (const auto& [cislo, slova] : pripady)
    EXPECT_EQ(CisloSlovy(cislo), QString::fromUtf8(slova)) << cislo;
}

// Each test number ends in 10 to 19, so its last digit indexes the matching word. For example,
// 3318 % 10 = 8 picks nactky[8], and 999912 picks nactky[2].
TEST(CisloSlovy, KazdeCisloKonciciNactkemMaSlovoNactku) {
  const char* nactky[] = {"deset",   "jedenáct", "dvanáct",  "třináct", "čtrnáct",
                          "patnáct", "šestnáct", "sedmnáct", "osmnáct", "devatenáct"};
  for (int cislo : {10, 215, 3318, 47019, 999912, 8765417})
    EXPECT_TRUE(CisloSlovy(cislo).endsWith(QString::fromUtf8(nactky[cislo % 10])))
        << cislo << " " << CisloSlovy(cislo).toStdString();
}

// These lie between -999999 and -1, where words would be needed, so a Chyba is expected rather
// than a digit string.
TEST(CisloSlovy, ZapornaCislaBezSlovSeOdmitnou) {
  for (int cislo : {-1, -5, -250, -999999}) EXPECT_THROW(CisloSlovy(cislo), Chyba) << cislo;
}

}  // namespace
