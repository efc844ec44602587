#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include "common/Format.h"
#include "common/Hodiny.h"
#include "common/Pomocne.h"

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

struct PripadDoplneni {
  const char* text;
  int sirka;
  Doplneni rezim;
  const char* ocekavano;
};

class DoplnNulamiTest : public ::testing::TestWithParam<PripadDoplneni> {};

TEST_P(DoplnNulamiTest, Tabulka) {
  const PripadDoplneni p = GetParam();
  EXPECT_EQ(DoplnNulami(u8(p.text), p.sirka, p.rezim), u8(p.ocekavano))
      << "\"" << p.text << "\", " << p.sirka << ", " << static_cast<int>(p.rezim);
}

INSTANTIATE_TEST_SUITE_P(Tabulka, DoplnNulamiTest,
                         ::testing::Values(PripadDoplneni{"7", 4, Doplneni::Pred, "0007"},
                                           PripadDoplneni{"12345", 4, Doplneni::Pred, "1234"},
                                           PripadDoplneni{"5", 4, Doplneni::Napul, "0500"},
                                           PripadDoplneni{"7", 4, Doplneni::Za, "7000"},
                                           PripadDoplneni{"12345", 4, Doplneni::Za, "1234"},
                                           PripadDoplneni{"12345", 4, Doplneni::Napul, "1234"},
                                           PripadDoplneni{"ab", 5, Doplneni::Napul, "0ab00"},
                                           PripadDoplneni{"ab", 6, Doplneni::Napul, "00ab00"},
                                           PripadDoplneni{"1234", 4, Doplneni::Pred, "1234"},
                                           PripadDoplneni{"", 4, Doplneni::Pred, "0000"},
                                           PripadDoplneni{"", 3, Doplneni::Napul, "000"},
                                           PripadDoplneni{"42", 0, Doplneni::Pred, ""},
                                           PripadDoplneni{"ž", 3, Doplneni::Pred, "00ž"}));

TEST(BezDiakritiky, ZluToucky) {
  EXPECT_EQ(BezDiakritiky(u8("Žluťoučký kůň")), u8("Zlutoucky kun"));
  EXPECT_EQ(BezDiakritiky(u8("Příliš žluťoučký kůň úpěl ďábelské ódy")),
            u8("Prilis zlutoucky kun upel dabelske ody"));
}

TEST(BezDiakritiky, CelaTabulka) {
  EXPECT_EQ(BezDiakritiky(u8("ÁČĎÉĚÍŇÓŘŠŤÚÝŽ")), u8("ACDEEINORSTUYZ"));
  EXPECT_EQ(BezDiakritiky(u8("áäčďéëěíňóőöřšťůúűüýž")), u8("aacdeeeinooorstuuuuyz"));
}

TEST(BezDiakritiky, PismenaMimoTabulkuZustavaji) {
  EXPECT_EQ(BezDiakritiky(u8("ŮĽ")), u8("ŮĽ"));
  const QString mimo = u8("ŮÄËÖŐÜŰĹĺĽľŔŕ");
  EXPECT_EQ(BezDiakritiky(mimo), mimo);
  const QString ascii = u8("Faktura 2024/0001 - ABC xyz @#!");
  EXPECT_EQ(BezDiakritiky(ascii), ascii);
  EXPECT_EQ(BezDiakritiky(QString()), QString());
}

TEST(ZnakLogicke, NulaJednaJinakVychozi) {
  EXPECT_EQ(ZnakLogicke(0, u'x'), QChar(u'0'));
  EXPECT_EQ(ZnakLogicke(1, u'x'), QChar(u'1'));
  EXPECT_EQ(ZnakLogicke(2, u'x'), QChar(u'x'));
  EXPECT_EQ(ZnakLogicke(255, u'?'), QChar(u'?'));
}

TEST(DatumSQL, LiteralJetu) {
  EXPECT_EQ(DatumSQL(QDate(2024, 3, 5)), QStringLiteral("#2024-03-05#"));
  EXPECT_EQ(DatumSQL(QDate(2099, 12, 31)), QStringLiteral("#2099-12-31#"));
  EXPECT_EQ(DatumSQL(QDate(2015, 1, 1)), QStringLiteral("#2015-01-01#"));
}

TEST(CtiVerziProgramu, HlavniAVedlejsiCislo) {
  EXPECT_EQ(CtiVerziProgramu(), QStringLiteral("1.5"));
}

class RokDnesTest : public ::testing::Test {
 protected:
  void TearDown() override { Hodiny::nastav(QDateTime()); }
};

TEST_F(RokDnesTest, BereRokZHodin) {
  Hodiny::nastav(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)));
  EXPECT_EQ(RokDnes(), 2025);
  Hodiny::nastav(QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  EXPECT_EQ(RokDnes(), 2026);
}

TEST_F(RokDnesTest, BezNastaveniSystemoveHodiny) {
  Hodiny::nastav(QDateTime());
  EXPECT_EQ(RokDnes(), QDate::currentDate().year());
}

}  // namespace

namespace {

// How PrectiCislo answers: the number, a refusal as no number, or as a dot that could be
// a decimal point as well as a thousands separator.
enum class Cteni { Cislo, Neplatne, Nejasne };

struct PripadCisla {
  const char* text;
  Cteni cteni;
  double hodnota;
};

void PrintTo(const PripadCisla& p, std::ostream* os) { *os << '"' << p.text << '"'; }

class PrectiCisloTest : public ::testing::TestWithParam<PripadCisla> {};

TEST_P(PrectiCisloTest, CeskyZapisAnoOstatniNe) {
  const PripadCisla& p = GetParam();
  double hodnota = -7;
  QString duvod = QStringLiteral("nezměněno");
  const bool prijato = PrectiCislo(u8(p.text), hodnota, &duvod);
  EXPECT_EQ(prijato, p.cteni == Cteni::Cislo);
  EXPECT_EQ(hodnota, prijato ? p.hodnota : -7) << "a refusal keeps the value";
  switch (p.cteni) {
    case Cteni::Cislo:
      EXPECT_EQ(duvod, QStringLiteral("nezměněno")) << "nothing to say";
      break;
    case Cteni::Neplatne:
      EXPECT_EQ(duvod, u8("„") + u8(p.text) + u8("“ není platné číslo."));
      break;
    case Cteni::Nejasne:
      EXPECT_TRUE(duvod.startsWith(u8("„") + u8(p.text).trimmed() + u8("“ není jednoznačné")))
          << duvod.toStdString();
      break;
  }
  double bezDuvodu = -7;
  EXPECT_EQ(PrectiCislo(u8(p.text), bezDuvodu), prijato) << "the reason is optional";
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrectiCisloTest,
    ::testing::Values(
        // Decimal comma, thousands by blanks.
        PripadCisla{"1234,56", Cteni::Cislo, 1234.56},
        PripadCisla{"1 234,56", Cteni::Cislo, 1234.56},
        PripadCisla{"1\u00a0234\u00a0567,5", Cteni::Cislo, 1234567.5},
        PripadCisla{"1\u202f234", Cteni::Cislo, 1234}, PripadCisla{" -12,5 ", Cteni::Cislo, -12.5},
        PripadCisla{",5", Cteni::Cislo, 0.5}, PripadCisla{"5,", Cteni::Cislo, 5},
        PripadCisla{"+3", Cteni::Cislo, 3},
        PripadCisla{"1234567890123456", Cteni::Cislo, 1234567890123456},
        // Thousands by dots, in groups of three.
        PripadCisla{"1.234,56", Cteni::Cislo, 1234.56},
        PripadCisla{"1.234.567", Cteni::Cislo, 1234567},
        PripadCisla{"1.234.567,5", Cteni::Cislo, 1234567.5},
        PripadCisla{"-12.345.678,25", Cteni::Cislo, -12345678.25},
        PripadCisla{"1.500,", Cteni::Cislo, 1500}, PripadCisla{"1.500,0", Cteni::Cislo, 1500},
        // A dot that cannot group thousands is the decimal point.
        PripadCisla{"1234.56", Cteni::Cislo, 1234.56}, PripadCisla{"0.125", Cteni::Cislo, 0.125},
        PripadCisla{"1.5", Cteni::Cislo, 1.5}, PripadCisla{"12.3456", Cteni::Cislo, 12.3456},
        PripadCisla{"1.50", Cteni::Cislo, 1.5}, PripadCisla{"1234.567", Cteni::Cislo, 1234.567},
        PripadCisla{".5", Cteni::Cislo, 0.5}, PripadCisla{"5.", Cteni::Cislo, 5},
        PripadCisla{"1 234.5", Cteni::Cislo, 1234.5},
        // One dot before three digits: a fraction or thousands?
        PripadCisla{"1.500", Cteni::Nejasne, 0}, PripadCisla{"12.345", Cteni::Nejasne, 0},
        PripadCisla{"-1.500", Cteni::Nejasne, 0}, PripadCisla{"999.999", Cteni::Nejasne, 0},
        PripadCisla{" +100.000 ", Cteni::Nejasne, 0},
        // Malformed.
        PripadCisla{"1,2,3", Cteni::Neplatne, 0}, PripadCisla{"1.23,5", Cteni::Neplatne, 0},
        PripadCisla{"5-", Cteni::Neplatne, 0}, PripadCisla{"1e5", Cteni::Neplatne, 0},
        PripadCisla{"1e15", Cteni::Neplatne, 0}, PripadCisla{"inf", Cteni::Neplatne, 0},
        PripadCisla{"nan", Cteni::Neplatne, 0}, PripadCisla{"1,234.56", Cteni::Neplatne, 0},
        PripadCisla{"1.2.3", Cteni::Neplatne, 0}, PripadCisla{"1.2345.678", Cteni::Neplatne, 0},
        PripadCisla{"1234.567.890", Cteni::Neplatne, 0},
        PripadCisla{"0.123.456", Cteni::Neplatne, 0}, PripadCisla{"1.234.", Cteni::Neplatne, 0},
        PripadCisla{"1 234.567.890", Cteni::Neplatne, 0},
        PripadCisla{"1.234 567", Cteni::Neplatne, 0}, PripadCisla{"12 34", Cteni::Neplatne, 0},
        PripadCisla{"1 2345", Cteni::Neplatne, 0}, PripadCisla{"--1", Cteni::Neplatne, 0},
        PripadCisla{"", Cteni::Neplatne, 0}, PripadCisla{".", Cteni::Neplatne, 0},
        PripadCisla{"0x10", Cteni::Neplatne, 0},
        PripadCisla{"\u0661\u0662\u0663", Cteni::Neplatne, 0}));

TEST(PrectiCislo, NejasnaTeckaRadiObaZapisy) {
  double hodnota = 0;
  QString duvod;
  EXPECT_FALSE(PrectiCislo(QStringLiteral("1.500"), hodnota, &duvod));
  EXPECT_EQ(duvod, u8("„1.500“ není jednoznačné: desetinnou část oddělte čárkou (1,5), tisíce "
                      "mezerou (1 500)."));
  EXPECT_FALSE(PrectiCislo(QStringLiteral("-12.345"), hodnota, &duvod));
  EXPECT_EQ(duvod, u8("„-12.345“ není jednoznačné: desetinnou část oddělte čárkou (-12,345), "
                      "tisíce mezerou (-12 345)."));
  EXPECT_FALSE(PrectiCislo(QStringLiteral("2.000"), hodnota, &duvod));
  EXPECT_TRUE(duvod.contains(QStringLiteral("(2,0)"))) << duvod.toStdString();
}

TEST(PrectiCislo, DlouhyVstupSeCitujeZkracene) {
  double hodnota = 0;
  QString duvod;
  EXPECT_FALSE(PrectiCislo(QString(60, u'x'), hodnota, &duvod));
  EXPECT_EQ(duvod, u8("„") + QString(40, u'x') + u8("…“ není platné číslo."));
}

TEST(PrectiCislo, CisloMimoRozsahDoubleJeOdmitnuto) {
  double hodnota = 0;
  EXPECT_FALSE(PrectiCislo("1" + QString(400, u'0'), hodnota));
}

TEST(BezRidicichZnaku, ZalomeniATabulatorJsouMezerouOstatniPryc) {
  EXPECT_EQ(BezRidicichZnaku(u8("Žluťoučký kůň")), u8("Žluťoučký kůň"));
  EXPECT_EQ(BezRidicichZnaku(QString::fromUtf8("a\tb\r\nc\nd\re", 10)), "a b c d e");
  EXPECT_EQ(BezRidicichZnaku(QString::fromUtf8("x\0y\x1Bz\x7F", 6)), "xyz");
}

TEST(UryvekVstupu, NejvyseCtyricetZnakuSeTremaTeckami) {
  EXPECT_EQ(UryvekVstupu(u8("Žluťoučký")), u8("Žluťoučký"));
  EXPECT_EQ(UryvekVstupu(QString(40, u'x')), QString(40, u'x'));
  EXPECT_EQ(UryvekVstupu(QString(41, u'x')), QString(40, u'x') + u8("…"));
}

}  // namespace
