// One order of texts in reports: the language's "<", "=", ">", MIN and MAX over a band and
// sorting all agree on Czech words ("ch" after "h", "č" after "c", case last).
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <optional>

#include "report/Porovnani.h"
#include "report/Vyraz.h"

using namespace report;

namespace {

// Builds a QString from a UTF-8 source literal, so words with diacritics such as "čaj" and "Dům"
// arrive with those letters intact.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Czech alphabetical order, each word after the one before it.
const char* const kPoradi[] = {"cop", "Cop",  "cukr", "čaj",   "Čáp",   "dum",   "dům",
                               "Dům", "hrad", "Hrad", "chata", "Chata", "chléb", "ira"};

// A band of words, one a row, in the dataset "Data"; MIN and MAX pick as the report does,
// through PorovnejHodnoty.
class Slova : public KontextVyrazu {
 public:
  // The band's rows, one word each; pole reads the entry at radek, so radek must lie inside this
  // list whenever Data.Slovo is evaluated.
  QStringList slova;
  // Current row for pole; agregace walks it through the band and sets it back to 0 afterwards.
  int radek = 0;

  std::optional<QVariant> promenna(const QString&) const override { return std::nullopt; }

  // Only the field Slovo of the dataset Data is known here; any other name yields nullopt.
  std::optional<QVariant> pole(const QString& dataset, const QString& jmeno) const override {
    if (dataset != u"Data" || jmeno != u"Slovo") return std::nullopt;
    return QVariant(slova.at(radek));
  }

  std::optional<QVariant> systemova(const QString&) const override { return std::nullopt; }

  // Seeds the extreme with the first row's value, then replaces it only on a strict win, so ties
  // keep the earlier row. Any function name other than "MIN" picks the maximum, and the band name
  // is ignored. Example for MIN over {"hrad", "chata"}: the extreme starts as "hrad"; "chata"
  // compares as 1, which is not below 0, so "hrad" stays.
  QVariant agregace(const QString& funkce, const Vyraz& vyraz, const QString&) override {
    QVariant extrem;
    for (radek = 0; radek < slova.size(); ++radek) {
      const QVariant h = vyraz.vyhodnot(*this);
      const int c = extrem.isValid() ? PorovnejHodnoty(h, extrem) : 0;
      if (!extrem.isValid() || (funkce == u"MIN" ? c < 0 : c > 0)) extrem = h;
    }
    // Without this reset, radek would be left at slova.size(), and a later field read would fall
    // outside the list. An empty band returns an invalid QVariant.
    radek = 0;
    return extrem;
  }
};

// Parses and evaluates the expression, then renders the result through NaText; the expectations
// below show comparisons coming back as "True" or "False".
QString vypocti(Slova& k, const QString& vyraz) { return NaText(Vyraz::preloz(vyraz).vyhodnot(k)); }

// Makes a quoted string literal without escaping; the words used here contain no apostrophe.
QString uvozene(const QString& slovo) { return u'\'' + slovo + u'\''; }

struct Dvojice {
  const char* mensi;
  const char* vetsi;
};

class CeskePoradi : public ::testing::TestWithParam<Dvojice> {};

TEST_P(CeskePoradi, LessMinMaxAndSortingAgree) {
  const QString a = u8(GetParam().mensi), b = u8(GetParam().vetsi);
  EXPECT_EQ(PorovnejTexty(a, b), -1);
  EXPECT_EQ(PorovnejTexty(b, a), 1);
  EXPECT_EQ(PorovnejTexty(a, a), 0);
  EXPECT_EQ(PorovnejHodnoty(a, b), -1);

  Slova k;
  EXPECT_EQ(vypocti(k, uvozene(a) + " < " + uvozene(b)), "True");
  EXPECT_EQ(vypocti(k, uvozene(b) + " > " + uvozene(a)), "True");
  EXPECT_EQ(vypocti(k, uvozene(a) + " = " + uvozene(b)), "False");
  EXPECT_EQ(vypocti(k, uvozene(a) + " >= " + uvozene(b)), "False");

  // Both row orders are tried, so MIN and MAX cannot pass just by taking the first or the last
  // row.
  for (const QStringList& slova : {QStringList{a, b}, QStringList{b, a}}) {
    k.slova = slova;
    EXPECT_EQ(vypocti(k, "MIN(Data.\"Slovo\", MasterData1)"), a);
    EXPECT_EQ(vypocti(k, "MAX(Data.\"Slovo\", MasterData1)"), b);
    QStringList serazena = slova;
    std::sort(serazena.begin(), serazena.end(),
              [](const QString& x, const QString& y) { return PorovnejTexty(x, y) < 0; });
    EXPECT_EQ(serazena, QStringList({a, b}));
  }
}

INSTANTIATE_TEST_SUITE_P(CeskeTexty, CeskePoradi,
                         ::testing::Values(Dvojice{"hrad", "chata"}, Dvojice{"hrad", "Chata"},
                                           Dvojice{"Hrad", "chata"}, Dvojice{"chata", "ira"},
                                           Dvojice{"cop", "Čáp"}, Dvojice{"Čáp", "dům"},
                                           Dvojice{"cukr", "čaj"}, Dvojice{"čaj", "Čáp"},
                                           Dvojice{"dum", "dům"}, Dvojice{"dům", "Dům"},
                                           Dvojice{"cop", "Cop"}, Dvojice{"Cop", "cukr"},
                                           Dvojice{"chata", "chléb"}));

TEST(CeskeTexty, SortingTheWholeListGivesTheCzechOrder) {
  QStringList ocekavane;
  for (const char* s : kPoradi) ocekavane << u8(s);
  QStringList slova = ocekavane;
  std::reverse(slova.begin(), slova.end());
  // The reversed list starts "ira", "chléb", "Chata", "chata", "Hrad"; rotating moves those five
  // to the end, so the sort starts from neither the sorted nor the reversed order.
  std::rotate(slova.begin(), slova.begin() + 5, slova.end());
  std::stable_sort(slova.begin(), slova.end(),
                   [](const QString& x, const QString& y) { return PorovnejTexty(x, y) < 0; });
  EXPECT_EQ(slova, ocekavane);

  // The same order as values, and the language's "<" between neighbours.
  std::vector<QVariant> hodnoty(ocekavane.rbegin(), ocekavane.rend());
  std::stable_sort(hodnoty.begin(), hodnoty.end(),
                   [](const QVariant& x, const QVariant& y) { return PorovnejHodnoty(x, y) < 0; });
  Slova k;
  for (qsizetype i = 0; i < ocekavane.size(); ++i) {
    EXPECT_EQ(hodnoty[size_t(i)].toString(), ocekavane[i]);
    if (i > 0) {
      // Only neighbours are compared; together they cover the whole chain of 14 words.
      EXPECT_EQ(vypocti(k, uvozene(ocekavane[i - 1]) + " < " + uvozene(ocekavane[i])), "True")
          << ocekavane[i - 1].toStdString() << " < " << ocekavane[i].toStdString();
    }
  }

  // MIN and MAX of the whole band are its first and last word.
  k.slova = slova;
  // The band now runs from the last word down to the first, so MIN is found in the final row and
  // MAX in the first.
  std::reverse(k.slova.begin(), k.slova.end());
  EXPECT_EQ(vypocti(k, "MIN(Data.\"Slovo\", MasterData1)"), ocekavane.first());
  EXPECT_EQ(vypocti(k, "MAX(Data.\"Slovo\", MasterData1)"), ocekavane.last());
}

}  // namespace
