// Bank statements read from GPC (ABO) and camt.053: every field of a movement line, the
// header shapes of Czech banks, line ends and code pages, the hand-made sample files of
// tests/data/vypisy, refusals of damaged data, and a large statement.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include "banka/Symboly.h"
#include "banka/Vypis.h"
#include "common/Chyba.h"
#include "common/Cp1250.h"

namespace {

using banka::FormatVypisu;
using banka::PohybVypisu;
using banka::PrectiVypis;
using banka::Vypis;

Castka Kc(qint64 halere) { return Castka::zDesetitisicin(halere * 100); }

QByteArray Soubor(const char* jmeno) {
  QFile f(QStringLiteral(TARVION_DATA_TESTU "/vypisy/") + QString::fromLatin1(jmeno));
  if (!f.open(QIODevice::ReadOnly)) ADD_FAILURE() << "chybí " << jmeno;
  return f.readAll();
}

// Lines of a GPC file in code page 1250, each ended by CR LF.
QByteArray Gpc(const QStringList& radky, const char* konec = "\r\n") {
  QByteArray data;
  for (const QString& r : radky) data += doCp1250(r) + konec;
  return data;
}

// The header of account 19-123457 (statement 1 of 5 January 2024, from 1 250 000,50 to
// 1 375 500,50), signed, with its fill.
const QString kHlavicka = QStringLiteral(
    "074"
    "0000190000123457"
    "Řemeslník Čech s.r.o"
    "311223"
    "00000125000050+"
    "00000137550050+"
    "00000002500000+"
    "00000015050000+"
    "001"
    "050124"
    "              ");

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// ---- One movement line: every field --------------------------------------------------------

struct PripadPohybu {
  const char* popis;
  const char* radek;  // UTF-8; 128 characters
  const char* reference;
  QDate datum;
  qint64 halere;
  const char* mena;
  const char* protiucet;
  const char* nazev;
  const char* vs;
  const char* ks;
  const char* ss;
  bool storno;
};

class Pohyb075 : public ::testing::TestWithParam<PripadPohybu> {};

TEST_P(Pohyb075, KazdePoleRadku) {
  const PripadPohybu& p = GetParam();
  const QString radek = Utf8(p.radek);
  ASSERT_EQ(radek.size(), 128) << p.popis;
  const Vypis v = PrectiVypis(Gpc({kHlavicka, radek}));
  ASSERT_EQ(v.pohyby.size(), 1u);
  const PohybVypisu& m = v.pohyby.front();
  EXPECT_EQ(m.reference, Utf8(p.reference));
  EXPECT_EQ(m.datum, p.datum);
  EXPECT_EQ(m.castka, Kc(p.halere));
  EXPECT_EQ(m.mena, Utf8(p.mena));
  EXPECT_EQ(m.protiucet, Utf8(p.protiucet));
  EXPECT_EQ(m.nazevProtiuctu, Utf8(p.nazev));
  EXPECT_EQ(m.variabilniSymbol, Utf8(p.vs));
  EXPECT_EQ(m.konstantniSymbol, Utf8(p.ks));
  EXPECT_EQ(m.specifickySymbol, Utf8(p.ss));
  EXPECT_EQ(m.zprava, QString());
  EXPECT_EQ(m.storno, p.storno);
}

// Fields: type, own account, counterparty account, reference, amount in haléře, accounting
// code, VS, "00" + bank + KS, SS, value date, name, currency, due date.
INSTANTIATE_TEST_SUITE_P(
    Gpc, Pohyb075,
    ::testing::Values(PripadPohybu{"příjem se všemi symboly",
                                   "075"
                                   "0000190000123457"
                                   "0000192000145399"
                                   "1100000000001"
                                   "000012100000"
                                   "2"
                                   "0260100010"
                                   "0008000308"
                                   "0000000099"
                                   "020124"
                                   "Žluťoučký kůň s.r.o."
                                   "00203"
                                   "030124",
                                   "1100000000001", QDate(2024, 1, 2), 12100000, "CZK",
                                   "19-2000145399/0800", "Žluťoučký kůň s.r.o.", "260100010", "308",
                                   "99", false},
                      PripadPohybu{"výdej",
                                   "075"
                                   "0000190000123457"
                                   "0000000350000002"
                                   "1100000000002"
                                   "000000250000"
                                   "1"
                                   "0000000777"
                                   "0001000008"
                                   "0000001234"
                                   "030124"
                                   "Nájemné leden       "
                                   "00203"
                                   "030124",
                                   "1100000000002", QDate(2024, 1, 3), -250000, "CZK",
                                   "350000002/0100", "Nájemné leden", "777", "8", "1234", false},
                      PripadPohybu{"storno výdeje vrací peníze",
                                   "075"
                                   "0000190000123457"
                                   "0000000107000123"
                                   "0000000000103"
                                   "000000100000"
                                   "4"
                                   "0000000815"
                                   "0003000000"
                                   "0000000000"
                                   "010724"
                                   "Storno vrácení      "
                                   "00203"
                                   "010724",
                                   "0000000000103", QDate(2024, 7, 1), 100000, "CZK",
                                   "107000123/0300", "Storno vrácení", "815", "", "", true},
                      PripadPohybu{"storno příjmu bere peníze",
                                   "075"
                                   "0000190000123457"
                                   "0000000107000123"
                                   "0000000000104"
                                   "000000100000"
                                   "5"
                                   "1234567890"
                                   "0003000308"
                                   "0000000099"
                                   "010724"
                                   "Storno úhrady       "
                                   "00203"
                                   "010724",
                                   "0000000000104", QDate(2024, 7, 1), -100000, "CZK",
                                   "107000123/0300", "Storno úhrady", "1234567890", "308", "99",
                                   true},
                      PripadPohybu{"symbol s nulou na konci, eura",
                                   "075"
                                   "0000190000123457"
                                   "0000009876543210"
                                   "0000012345678"
                                   "000000050000"
                                   "2"
                                   "0000012300"
                                   "0061000000"
                                   "0000000000"
                                   "100624"
                                   "Malá Věra           "
                                   "00978"
                                   "100624",
                                   "0000012345678", QDate(2024, 6, 10), 50000, "EUR",
                                   "9876543210/6100", "Malá Věra", "12300", "", "", false},
                      PripadPohybu{"bez valuty platí splatnost, dolary",
                                   "075"
                                   "0000190000123457"
                                   "0000000000000000"
                                   "0000000000077"
                                   "000000000001"
                                   "1"
                                   "0000000000"
                                   "0000000000"
                                   "0000000000"
                                   "000000"
                                   "Poplatek            "
                                   "00840"
                                   "290224",
                                   "0000000000077", QDate(2024, 2, 29), -1, "USD", "", "Poplatek",
                                   "", "", "", false},
                      PripadPohybu{"protiúčet bez kódu banky, libry a zloté",
                                   "075"
                                   "0000190000123457"
                                   "0000000000000123"
                                   "9999999999999"
                                   "999999999999"
                                   "2"
                                   "9999999999"
                                   "0000009999"
                                   "9999999999"
                                   "311299"
                                   "                    "
                                   "00826"
                                   "311299",
                                   "9999999999999", QDate(1999, 12, 31), 999999999999, "GBP", "123",
                                   "", "9999999999", "9999", "9999999999", false},
                      PripadPohybu{"bez valuty i splatnosti platí datum výpisu",
                                   "075"
                                   "0000000000000000"
                                   "0000000000000000"
                                   "0000000000078"
                                   "000000001000"
                                   "2"
                                   "          "
                                   "0000000000"
                                   "          "
                                   "000000"
                                   "Úrok                "
                                   "00985"
                                   "000000",
                                   "0000000000078", QDate(2024, 1, 5), 1000, "PLN", "", "Úrok", "",
                                   "", "", false}),
    [](const ::testing::TestParamInfo<PripadPohybu>& i) { return std::to_string(i.index); });

// ---- The header in the shapes banks write ----------------------------------------------------

struct PripadHlavicky {
  const char* popis;
  const char* hlavicka;
  const char* ucet;
  const char* cislo;
  QDate datum;
  qint64 pocatecni, konecny;  // haléře
};

class Hlavicka074 : public ::testing::TestWithParam<PripadHlavicky> {};

TEST_P(Hlavicka074, UcetCisloDatumZustatky) {
  const PripadHlavicky& p = GetParam();
  const Vypis v = PrectiVypis(Gpc({Utf8(p.hlavicka)}));
  EXPECT_EQ(v.format, FormatVypisu::Gpc);
  EXPECT_EQ(v.ucet, Utf8(p.ucet));
  EXPECT_EQ(v.cislo, Utf8(p.cislo));
  EXPECT_EQ(v.datum, p.datum);
  EXPECT_EQ(v.pocatecniZustatek, Kc(p.pocatecni));
  EXPECT_EQ(v.konecnyZustatek, Kc(p.konecny));
  EXPECT_TRUE(v.pohyby.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Gpc, Hlavicka074,
    ::testing::Values(PripadHlavicky{"KB: znaménka a výplň",
                                     "074"
                                     "0000190000123457"
                                     "Řemeslník Čech s.r.o"
                                     "311223"
                                     "00000125000050+"
                                     "00000137550050+"
                                     "00000002500000+"
                                     "00000015050000+"
                                     "001"
                                     "050124"
                                     "              ",
                                     "19-123457", "1", QDate(2024, 1, 5), 125000050, 137550050},
                      PripadHlavicky{"ČSOB: záporný starý zůstatek",
                                     "074"
                                     "0000000217654321"
                                     "Obchod u Lípy       "
                                     "300624"
                                     "00000000050000-"
                                     "00000000450000+"
                                     "00000000100000+"
                                     "00000000600000+"
                                     "007"
                                     "010724"
                                     "              ",
                                     "217654321", "7", QDate(2024, 7, 1), -50000, 450000},
                      PripadHlavicky{"Fio: obraty se znaménkem 0, bez výplně",
                                     "074"
                                     "0000002200123456"
                                     "Jana Dvořáková      "
                                     "010224"
                                     "00000001000000+"
                                     "00000001980000+"
                                     "000000000200000"
                                     "000000010000000"
                                     "015"
                                     "290224",
                                     "2200123456", "15", QDate(2024, 2, 29), 1000000, 1980000},
                      PripadHlavicky{"znaménko 0 i u zůstatků",
                                     "074"
                                     "0000002200123456"
                                     "Jana Dvořáková      "
                                     "010224"
                                     "000000010000000"
                                     "000000019800000"
                                     "000000000200000"
                                     "000000010000000"
                                     "015"
                                     "290224"
                                     "              ",
                                     "2200123456", "15", QDate(2024, 2, 29), 1000000, 1980000},
                      PripadHlavicky{"Air Bank: bez znamének a bez výplně",
                                     "074"
                                     "0000001234567018"
                                     "Karel Malý          "
                                     "310524"
                                     "00000000500000"
                                     "00000000550000"
                                     "00000000000000"
                                     "00000000050000"
                                     "005"
                                     "300624",
                                     "1234567018", "5", QDate(2024, 6, 30), 500000, 550000},
                      PripadHlavicky{"bez znamének s výplní",
                                     "074"
                                     "0000001234567018"
                                     "Karel Malý          "
                                     "310524"
                                     "00000000500000"
                                     "00000000550000"
                                     "00000000000000"
                                     "00000000050000"
                                     "005"
                                     "300624"
                                     "                  ",
                                     "1234567018", "5", QDate(2024, 6, 30), 500000, 550000}),
    [](const ::testing::TestParamInfo<PripadHlavicky>& i) { return std::to_string(i.index); });

// ---- Sample files -----------------------------------------------------------------------------

TEST(VypisGpc, KbCrLfCp1250) {
  const Vypis v = PrectiVypis(Soubor("kb.gpc"));
  EXPECT_EQ(v.ucet, QStringLiteral("19-123457"));
  ASSERT_EQ(v.pohyby.size(), 3u);
  EXPECT_EQ(v.pohyby[0].nazevProtiuctu, Utf8("Žluťoučký kůň s.r.o."));
  EXPECT_EQ(v.pohyby[0].protiucet, QStringLiteral("1234567890/0800"));
  EXPECT_EQ(v.pohyby[1].protiucet, QStringLiteral("35000-2/0100"));
  EXPECT_EQ(v.pohyby[1].castka, Kc(-2500000));
  EXPECT_EQ(v.pohyby[2].protiucet, QString());
  // The movements add up to the change of balance the header gives.
  Castka soucet;
  for (const PohybVypisu& p : v.pohyby) soucet += p.castka;
  EXPECT_EQ(*v.pocatecniZustatek + soucet, *v.konecnyZustatek);
}

TEST(VypisGpc, CsobStornaADoplnujiciRadky) {
  const Vypis v = PrectiVypis(Soubor("csob.gpc"));
  ASSERT_EQ(v.pohyby.size(), 4u);
  EXPECT_EQ(v.pohyby[0].nazevProtiuctu, Utf8("Velkoobchod Sever Moravská Ostrava a.s."));
  EXPECT_EQ(v.pohyby[0].zprava,
            Utf8("Úhrada faktury 2024/0815 děkujeme za spolupráci třetí řádek zprávy"));
  EXPECT_EQ(v.pohyby[1].zprava, QString());
  EXPECT_EQ(v.pohyby[1].nazevProtiuctu, Utf8("Vrácení přeplatku"));
  const std::vector<std::pair<qint64, bool>> ocekavane = {
      {300000, false}, {-100000, false}, {100000, true}, {-100000, true}};
  for (size_t i = 0; i < ocekavane.size(); ++i) {
    EXPECT_EQ(v.pohyby[i].castka, Kc(ocekavane[i].first)) << i;
    EXPECT_EQ(v.pohyby[i].storno, ocekavane[i].second) << i;
  }
  EXPECT_EQ(v.pocatecniZustatek, Kc(-50000));
}

TEST(VypisGpc, FioOrezaneRadkyAVytvoreneReference) {
  const Vypis v = PrectiVypis(Soubor("fio.gpc"));
  ASSERT_EQ(v.pohyby.size(), 3u);
  // A reference of zeros is none.
  EXPECT_TRUE(v.pohyby[0].reference.startsWith(QStringLiteral("GPC-")));
  EXPECT_EQ(v.pohyby[0].variabilniSymbol, QStringLiteral("2024015000"));
  EXPECT_EQ(v.pohyby[0].datum, QDate(2024, 2, 12));
  EXPECT_EQ(v.pohyby[0].protiucet, QStringLiteral("19-2000145399/0800"));
  // Two equal lines without the bank's reference get two references of their own.
  EXPECT_TRUE(v.pohyby[1].reference.startsWith(QStringLiteral("GPC-")));
  EXPECT_NE(v.pohyby[1].reference, v.pohyby[2].reference);
  EXPECT_NE(v.pohyby[0].reference, v.pohyby[1].reference);
  EXPECT_EQ(v.pohyby[1].nazevProtiuctu, Utf8("Poplatek za vedení"));
}

TEST(VypisGpc, AirBankHlavickaBezZnamenek) {
  const Vypis v = PrectiVypis(Soubor("airbank.gpc"));
  EXPECT_EQ(v.ucet, QStringLiteral("1234567018"));
  EXPECT_EQ(v.pocatecniZustatek, Kc(500000));
  EXPECT_EQ(v.konecnyZustatek, Kc(550000));
  ASSERT_EQ(v.pohyby.size(), 1u);
  EXPECT_EQ(v.pohyby[0].mena, QStringLiteral("EUR"));
  EXPECT_EQ(v.pohyby[0].nazevProtiuctu, Utf8("Malá Věra"));
}

// A Fio statement without the bank's references: the zero reference is the bank's text, the
// blank ones are made from the line.
void OcekavejStejne(const Vypis& a, const Vypis& b) {
  EXPECT_EQ(a.ucet, b.ucet);
  EXPECT_EQ(a.cislo, b.cislo);
  EXPECT_EQ(a.datum, b.datum);
  EXPECT_EQ(a.pocatecniZustatek, b.pocatecniZustatek);
  EXPECT_EQ(a.konecnyZustatek, b.konecnyZustatek);
  ASSERT_EQ(a.pohyby.size(), b.pohyby.size());
  for (size_t i = 0; i < a.pohyby.size(); ++i) {
    const PohybVypisu& x = a.pohyby[i];
    const PohybVypisu& y = b.pohyby[i];
    EXPECT_EQ(x.reference, y.reference) << i;
    EXPECT_EQ(x.datum, y.datum) << i;
    EXPECT_EQ(x.castka, y.castka) << i;
    EXPECT_EQ(x.mena, y.mena) << i;
    EXPECT_EQ(x.protiucet, y.protiucet) << i;
    EXPECT_EQ(x.nazevProtiuctu, y.nazevProtiuctu) << i;
    EXPECT_EQ(x.variabilniSymbol, y.variabilniSymbol) << i;
    EXPECT_EQ(x.konstantniSymbol, y.konstantniSymbol) << i;
    EXPECT_EQ(x.specifickySymbol, y.specifickySymbol) << i;
    EXPECT_EQ(x.zprava, y.zprava) << i;
    EXPECT_EQ(x.storno, y.storno) << i;
  }
}

// The same statement with CR LF, LF or CR, with trailing blanks or without, in code page 1250
// or UTF-8, with a final end-of-file mark: the same movements and references.
struct PripadZapisu {
  const char* popis;
  const char* konec;
  bool orezat;
  bool utf8;
  bool znakKonce;
};

class ZapisGpc : public ::testing::TestWithParam<PripadZapisu> {};

TEST_P(ZapisGpc, StejnyVypis) {
  const PripadZapisu& p = GetParam();
  const Vypis vzor = PrectiVypis(Soubor("csob.gpc"));
  QStringList radky = zCp1250(Soubor("csob.gpc")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  QByteArray data;
  for (QString r : radky) {
    while (p.orezat && r.endsWith(u' ')) r.chop(1);
    data += (p.utf8 ? r.toUtf8() : doCp1250(r)) + p.konec;
  }
  if (p.znakKonce) data += '\x1A';
  OcekavejStejne(PrectiVypis(data), vzor);
  OcekavejStejne(PrectiVypis(data), PrectiVypis(data));
}

INSTANTIATE_TEST_SUITE_P(
    Gpc, ZapisGpc,
    ::testing::Values(PripadZapisu{"CRLF", "\r\n", false, false, false},
                      PripadZapisu{"LF", "\n", false, false, false},
                      PripadZapisu{"CR", "\r", false, false, false},
                      PripadZapisu{"LF oříznuté", "\n", true, false, false},
                      PripadZapisu{"CRLF oříznuté", "\r\n", true, false, true},
                      PripadZapisu{"UTF-8", "\n", false, true, false},
                      PripadZapisu{"UTF-8 oříznuté", "\r\n", true, true, true}),
    [](const ::testing::TestParamInfo<PripadZapisu>& i) { return std::to_string(i.index); });

TEST(VypisGpc, TentyzSouborDvakratDaStejneReference) {
  for (const char* jmeno : {"kb.gpc", "fio.gpc", "csob.gpc", "airbank.gpc"}) {
    const Vypis a = PrectiVypis(Soubor(jmeno));
    const Vypis b = PrectiVypis(Soubor(jmeno));
    OcekavejStejne(a, b);
    QSet<QString> reference;
    for (const PohybVypisu& p : a.pohyby) reference.insert(p.reference);
    EXPECT_EQ(size_t(reference.size()), a.pohyby.size()) << jmeno;
  }
}

TEST(VypisGpc, VytvorenaReferenceNezavisiNaPoradiVSouboru) {
  // The same line without a reference keeps its reference when the bank exports a longer
  // period with more lines before it.
  const QString bezReference = Utf8(
      "075"
      "0000190000123457"
      "0000000000000000"
      "             "
      "000000002000"
      "1"
      "0000000000"
      "0000000000"
      "0000000000"
      "290224"
      "Poplatek za vedení  "
      "00203"
      "290224");
  const QString jiny = Utf8(
      "075"
      "0000190000123457"
      "0000000000000000"
      "0000000000011"
      "000000001000"
      "2"
      "0000000000"
      "0000000000"
      "0000000000"
      "280224"
      "Úrok                "
      "00203"
      "280224");
  const Vypis kratky = PrectiVypis(Gpc({kHlavicka, bezReference}));
  const Vypis delsi = PrectiVypis(Gpc({kHlavicka, jiny, jiny, bezReference}));
  ASSERT_EQ(delsi.pohyby.size(), 3u);
  EXPECT_EQ(kratky.pohyby[0].reference, delsi.pohyby[2].reference);
}

TEST(VypisGpc, TataReferenceBankyDvakratSeRozlisi) {
  const QString radek = Utf8(
      "075"
      "0000190000123457"
      "0000000000000000"
      "0000000000011"
      "000000001000"
      "2"
      "0000000000"
      "0000000000"
      "0000000000"
      "280224"
      "Úrok                "
      "00203"
      "280224");
  const Vypis v = PrectiVypis(Gpc({kHlavicka, radek, radek}));
  ASSERT_EQ(v.pohyby.size(), 2u);
  EXPECT_EQ(v.pohyby[0].reference, QStringLiteral("0000000000011"));
  EXPECT_EQ(v.pohyby[1].reference, QStringLiteral("0000000000011-2"));
}

TEST(VypisGpc, DveHlavickyTehozUctuJsouJedenVypis) {
  const QString druha = Utf8(
      "074"
      "0000190000123457"
      "Řemeslník Čech s.r.o"
      "050124"
      "00000137550050+"
      "00000137450050+"
      "00000000100000+"
      "00000000000000+"
      "002"
      "060124"
      "              ");
  const QString pohyb = Utf8(
      "075"
      "0000190000123457"
      "0000000000000000"
      "0000000000099"
      "000000100000"
      "1"
      "0000000000"
      "0000000000"
      "0000000000"
      "060124"
      "Výběr               "
      "00203"
      "060124");
  const Vypis v = PrectiVypis(Gpc({kHlavicka, druha, pohyb}));
  EXPECT_EQ(v.cislo, Utf8("1–2"));
  EXPECT_EQ(v.datum, QDate(2024, 1, 6));
  EXPECT_EQ(v.pocatecniZustatek, Kc(125000050));
  EXPECT_EQ(v.konecnyZustatek, Kc(137450050));
  ASSERT_EQ(v.pohyby.size(), 1u);
}

// About 10 MB: 75,000 movements read whole, their sum is the change of balance.
TEST(VypisGpc, VelkyVypis) {
  const int pocet = 75000;
  QByteArray data;
  data.reserve(pocet * 130 + 200);
  Castka soucet;
  QByteArray radky;
  for (int i = 1; i <= pocet; ++i) {
    const bool prijem = i % 3 != 0;
    const qint64 halere = 100 + i;
    soucet += prijem ? Kc(halere) : -Kc(halere);
    const QString r = QStringLiteral(
                          "075"
                          "0000190000123457"
                          "0000001234567890") +
                      QString::number(i).rightJustified(13, u'0') +
                      QString::number(halere).rightJustified(12, u'0') + (prijem ? u'2' : u'1') +
                      QString::number(i).rightJustified(10, u'0') +
                      QStringLiteral(
                          "0008000308"
                          "0000000000"
                          "150324") +
                      Utf8("Platba č. ") + QString::number(i).leftJustified(10, u' ') +
                      QStringLiteral(
                          "00203"
                          "150324");
    radky += doCp1250(r) + "\r\n";
  }
  const Castka pocatecni = Kc(100000);
  const Castka konecny = pocatecni + soucet;
  const QString hlavicka =
      QStringLiteral(
          "074"
          "0000190000123457"
          "Velky vypis         "
          "140324") +
      QString::number(pocatecni.desetitisiciny() / 100).rightJustified(14, u'0') + u'+' +
      QString::number(konecny.desetitisiciny() / 100).rightJustified(14, u'0') + u'+' +
      QStringLiteral(
          "00000000000000+"
          "00000000000000+"
          "042"
          "150324"
          "              ");
  data = doCp1250(hlavicka) + "\r\n" + radky;
  EXPECT_GT(data.size(), 9'500'000);

  const Vypis v = PrectiVypis(data);
  ASSERT_EQ(v.pohyby.size(), size_t(pocet));
  Castka precteno;
  for (const PohybVypisu& p : v.pohyby) precteno += p.castka;
  EXPECT_EQ(precteno, soucet);
  EXPECT_EQ(*v.konecnyZustatek, *v.pocatecniZustatek + precteno);
  const PohybVypisu& posledni = v.pohyby.back();
  EXPECT_EQ(posledni.reference, QStringLiteral("0000000075000"));
  EXPECT_EQ(posledni.variabilniSymbol, QStringLiteral("75000"));
  EXPECT_EQ(posledni.nazevProtiuctu, Utf8("Platba č. 75000"));
  EXPECT_EQ(posledni.castka, -Kc(75100));
}

// ---- camt.053 ---------------------------------------------------------------------------------

TEST(VypisCamt, Verze02) {
  const Vypis v = PrectiVypis(Soubor("camt053_001_02.xml"));
  EXPECT_EQ(v.format, FormatVypisu::Camt053);
  EXPECT_EQ(v.ucet, QStringLiteral("CZ6503000000000217654321"));
  EXPECT_EQ(v.cislo, QStringLiteral("12"));
  EXPECT_EQ(v.datum, QDate(2024, 1, 31));
  EXPECT_EQ(v.pocatecniZustatek, Kc(-150000));
  EXPECT_EQ(v.konecnyZustatek, Kc(1200000));
  // The pending entry is left out.
  ASSERT_EQ(v.pohyby.size(), 3u);

  const PohybVypisu& prijem = v.pohyby[0];
  EXPECT_EQ(prijem.reference, QStringLiteral("CSOB-240131-000001"));
  EXPECT_EQ(prijem.datum, QDate(2024, 1, 30));
  EXPECT_EQ(prijem.castka, Kc(1500000));
  EXPECT_EQ(prijem.mena, QStringLiteral("CZK"));
  EXPECT_EQ(prijem.protiucet, QStringLiteral("19-2000145399/0800"));
  EXPECT_EQ(prijem.nazevProtiuctu, Utf8("Žluťoučký kůň s.r.o."));
  EXPECT_EQ(prijem.variabilniSymbol, QStringLiteral("260100010"));
  EXPECT_EQ(prijem.specifickySymbol, QStringLiteral("99"));
  EXPECT_EQ(prijem.konstantniSymbol, QStringLiteral("308"));
  EXPECT_EQ(prijem.zprava, QStringLiteral("Faktura 260100010"));
  EXPECT_FALSE(prijem.storno);

  const PohybVypisu& vydej = v.pohyby[1];
  EXPECT_EQ(vydej.castka, Kc(-250000));
  EXPECT_EQ(vydej.protiucet, QStringLiteral("CZ5801000000350000000002"));
  EXPECT_EQ(vydej.nazevProtiuctu, Utf8("Nájemce Novák"));
  EXPECT_EQ(vydej.variabilniSymbol, QStringLiteral("777"));
  EXPECT_EQ(vydej.specifickySymbol, QStringLiteral("1234"));
  EXPECT_EQ(vydej.konstantniSymbol, QStringLiteral("8"));
  EXPECT_EQ(vydej.zprava, Utf8("Nájemné leden 2024"));

  // A reversal of a payment out: money back, the payee of the reversed payment.
  const PohybVypisu& storno = v.pohyby[2];
  EXPECT_TRUE(storno.storno);
  EXPECT_EQ(storno.castka, Kc(100000));
  EXPECT_EQ(storno.datum, QDate(2024, 1, 31));
  EXPECT_EQ(storno.nazevProtiuctu, Utf8("Zrušený dodavatel"));
  EXPECT_EQ(storno.protiucet, QStringLiteral("107000123/0300"));
  EXPECT_EQ(storno.variabilniSymbol, QStringLiteral("815"));
}

TEST(VypisCamt, Verze08DavkaSeDvemaPlatbami) {
  const Vypis v = PrectiVypis(Soubor("camt053_001_08.xml"));
  EXPECT_EQ(v.format, FormatVypisu::Camt053);
  EXPECT_EQ(v.ucet, QStringLiteral("19-123457/0100"));
  EXPECT_EQ(v.cislo, QStringLiteral("3"));
  EXPECT_EQ(v.datum, QDate(2024, 3, 31));
  // No opening balance of the day: the previously closed one.
  EXPECT_EQ(v.pocatecniZustatek, Kc(1000000));
  EXPECT_EQ(v.konecnyZustatek, Kc(1199990));
  ASSERT_EQ(v.pohyby.size(), 3u);

  EXPECT_EQ(v.pohyby[0].reference, QStringLiteral("KB-2024-0315-17-A"));
  EXPECT_EQ(v.pohyby[0].castka, Kc(100000));
  EXPECT_EQ(v.pohyby[0].nazevProtiuctu, Utf8("První Plátce"));
  EXPECT_EQ(v.pohyby[0].protiucet, QStringLiteral("CZ6508000000192000145399"));
  EXPECT_EQ(v.pohyby[0].variabilniSymbol, QStringLiteral("202401"));
  EXPECT_EQ(v.pohyby[0].datum, QDate(2024, 3, 15));

  EXPECT_EQ(v.pohyby[1].reference, QStringLiteral("KB-2024-0315-17/2"));
  EXPECT_EQ(v.pohyby[1].castka, Kc(200000));
  EXPECT_EQ(v.pohyby[1].nazevProtiuctu, Utf8("Druhý Plátce"));
  EXPECT_EQ(v.pohyby[1].variabilniSymbol, QStringLiteral("202402"));
  EXPECT_EQ(v.pohyby[1].specifickySymbol, QStringLiteral("55"));
  EXPECT_EQ(v.pohyby[1].konstantniSymbol, QStringLiteral("308"));
  EXPECT_EQ(v.pohyby[1].zprava, Utf8("Záloha KS 0308"));

  const PohybVypisu& karta = v.pohyby[2];
  EXPECT_EQ(karta.reference, QStringLiteral("KB-2024-0320-01"));
  EXPECT_EQ(karta.castka, Castka::zDesetitisicin(-10001000));
  EXPECT_EQ(karta.datum, QDate(2024, 3, 20));
  EXPECT_EQ(karta.zprava, Utf8("Platba kartou Papírnictví"));
  EXPECT_EQ(karta.protiucet, QString());

  Castka soucet;
  for (const PohybVypisu& p : v.pohyby) soucet += p.castka;
  EXPECT_EQ(*v.pocatecniZustatek + soucet, *v.konecnyZustatek);
}

// A minimal camt.053 around the given entries.
QByteArray Camt(const QString& zaznamy, const char* ns = "camt.053.001.08") {
  return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:") +
          QString::fromLatin1(ns) +
          QStringLiteral("\"><BkToCstmrStmt><GrpHdr><MsgId>1</MsgId>"
                         "<CreDtTm>2024-05-02T08:00:00</CreDtTm></GrpHdr><Stmt><Id>S1</Id>"
                         "<Acct><Id><IBAN>CZ6508000000192000145399</IBAN></Id></Acct>") +
          zaznamy + QStringLiteral("</Stmt></BkToCstmrStmt></Document>"))
      .toUtf8();
}

TEST(VypisCamt, BezReferenceBankyStejnaReferenceKazdeCteni) {
  const QString zaznam = QStringLiteral(
      "<Ntry><Amt Ccy=\"CZK\">10.00</Amt><CdtDbtInd>DBIT</CdtDbtInd><BookgDt><Dt>2024-05-01</Dt>"
      "</BookgDt><AddtlNtryInf>Poplatek</AddtlNtryInf></Ntry>");
  const QByteArray data = Camt(zaznam + zaznam);
  const Vypis a = PrectiVypis(data);
  ASSERT_EQ(a.pohyby.size(), 2u);
  EXPECT_TRUE(a.pohyby[0].reference.startsWith(QStringLiteral("CAMT-")));
  EXPECT_NE(a.pohyby[0].reference, a.pohyby[1].reference);
  OcekavejStejne(a, PrectiVypis(data));
  // No date of the statement's own: the message's.
  EXPECT_EQ(a.datum, QDate(2024, 5, 2));
  EXPECT_FALSE(a.pocatecniZustatek.has_value());
}

TEST(VypisCamt, DavkaKteraNesouhlasiSeZaznamemZustaneCela) {
  const Vypis v = PrectiVypis(Camt(QStringLiteral(
      "<Ntry><Amt Ccy=\"CZK\">300</Amt><CdtDbtInd>CRDT</CdtDbtInd><AcctSvcrRef>R1</AcctSvcrRef>"
      "<NtryDtls><TxDtls><Amt Ccy=\"CZK\">100</Amt><RmtInf><Ustrd>VS 11</Ustrd></RmtInf></TxDtls>"
      "<TxDtls><Amt Ccy=\"CZK\">100</Amt></TxDtls></NtryDtls></Ntry>")));
  ASSERT_EQ(v.pohyby.size(), 1u);
  EXPECT_EQ(v.pohyby[0].castka, Kc(30000));
  EXPECT_EQ(v.pohyby[0].reference, QStringLiteral("R1"));
  EXPECT_EQ(v.pohyby[0].variabilniSymbol, QStringLiteral("11"));
}

TEST(VypisCamt, KodovaStranka1250PodleDeklarace) {
  const QByteArray data =
      "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n" +
      doCp1250(QString::fromUtf8(
          Camt(QStringLiteral("<Ntry><Amt Ccy=\"CZK\">5</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
                              "<AcctSvcrRef>R</AcctSvcrRef><NtryDtls><TxDtls><RltdPties>"
                              "<Dbtr><Nm>Šťastný Čeněk</Nm></Dbtr></RltdPties>"
                              "</TxDtls></NtryDtls></Ntry>"))
              .mid(39)));
  const Vypis v = PrectiVypis(data);
  ASSERT_EQ(v.pohyby.size(), 1u);
  EXPECT_EQ(v.pohyby[0].nazevProtiuctu, Utf8("Šťastný Čeněk"));
}

TEST(VypisCamt, VyhledaniJmennehoProstoruVolne) {
  for (const char* ns :
       {"camt.053.001.02", "camt.053.001.04", "camt.053.001.08", "camt.053.001.13"}) {
    const Vypis v = PrectiVypis(Camt(QString(), ns));
    EXPECT_EQ(v.format, FormatVypisu::Camt053) << ns;
    EXPECT_EQ(v.ucet, QStringLiteral("CZ6508000000192000145399")) << ns;
  }
}

// ---- Symbols from free references ---------------------------------------------------------

struct PripadSymbolu {
  const char* text;
  const char* vs;
  const char* ss;
  const char* ks;
};

class SymbolyVTextu : public ::testing::TestWithParam<PripadSymbolu> {};

TEST_P(SymbolyVTextu, VsSsKs) {
  const PripadSymbolu& p = GetParam();
  const banka::SymbolyZTextu s = banka::NajdiSymboly(Utf8(p.text));
  EXPECT_EQ(s.vs, Utf8(p.vs)) << p.text;
  EXPECT_EQ(s.ss, Utf8(p.ss)) << p.text;
  EXPECT_EQ(s.ks, Utf8(p.ks)) << p.text;
}

INSTANTIATE_TEST_SUITE_P(
    Symboly, SymbolyVTextu,
    ::testing::Values(
        PripadSymbolu{"VS123/SS456/KS0308", "123", "456", "308"},
        PripadSymbolu{"/VS/123/SS/456/KS/0308", "123", "456", "308"},
        PripadSymbolu{"VS:0260100010", "260100010", "", ""},
        PripadSymbolu{"vs 00123, ks: 8", "123", "", "8"},
        PripadSymbolu{"VS=120 SS.7", "120", "7", ""}, PripadSymbolu{"VS0000000000", "", "", ""},
        PripadSymbolu{"ADVS12 BUS123", "", "", ""}, PripadSymbolu{"VS12345678901", "", "", ""},
        PripadSymbolu{"VS123abc", "", "", ""}, PripadSymbolu{"Faktura VS 5 a VS 6", "5", "", ""},
        PripadSymbolu{"NOTPROVIDED", "", "", ""}, PripadSymbolu{"", "", "", ""}),
    [](const ::testing::TestParamInfo<PripadSymbolu>& i) { return std::to_string(i.index); });

// ---- Refusals ---------------------------------------------------------------------------------

struct PripadOdmitnuti {
  const char* popis;
  QByteArray data;
  const char* duvod;  // a part of the Czech reason
};

class Odmitnuti : public ::testing::TestWithParam<PripadOdmitnuti> {};

TEST_P(Odmitnuti, ChybaSCeskymDuvodem) {
  const PripadOdmitnuti& p = GetParam();
  try {
    PrectiVypis(p.data);
    ADD_FAILURE() << p.popis << ": přečteno";
  } catch (const Chyba& c) {
    EXPECT_TRUE(c.text().contains(Utf8(p.duvod))) << p.popis << ": " << c.what();
  }
}

QByteArray ZmenaPole(int od, const char* nove) {
  QString r = Utf8(
      "075"
      "0000190000123457"
      "0000000000000000"
      "0000000000001"
      "000000100000"
      "2"
      "0000000000"
      "0000000000"
      "0000000000"
      "020124"
      "Text                "
      "00203"
      "020124");
  r.replace(od, int(qstrlen(nove)), QString::fromLatin1(nove));
  return Gpc({kHlavicka, r});
}

QByteArray Odriznuty(const char* jmeno, int ubrat) {
  QByteArray d = Soubor(jmeno);
  d.chop(ubrat);
  return d;
}

QByteArray Smeti() {
  QByteArray d(4096, '\0');
  QRandomGenerator g(20240101);
  for (char& c : d) c = char(g.bounded(256));
  return d;
}

const char* const kNeniVypis = "není bankovním výpisem";

INSTANTIATE_TEST_SUITE_P(
    Vypis, Odmitnuti,
    ::testing::Values(
        PripadOdmitnuti{"prázdný soubor", QByteArray(), kNeniVypis},
        PripadOdmitnuti{"jen mezery", QByteArray("  \r\n\r\n \n"), kNeniVypis},
        PripadOdmitnuti{"binární smetí", Smeti(), kNeniVypis},
        PripadOdmitnuti{"smetí po 074", QByteArray("074") + Smeti(), "řídicí znaky"},
        PripadOdmitnuti{"obrázek PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), kNeniVypis},
        PripadOdmitnuti{"text", QByteArray("Datum;Částka;VS\n1.1.2024;100;123\n"), kNeniVypis},
        PripadOdmitnuti{"pohyb bez hlavičky", ZmenaPole(0, "075").mid(130),
                        "chybí úvodní řádek 074"},
        PripadOdmitnuti{"uříznutý uprostřed pohybu", Odriznuty("kb.gpc", 40),
                        "Řádek 4 výpisu je neúplný"},
        PripadOdmitnuti{"uříznutý v hlavičce", Soubor("kb.gpc").left(80),
                        "Řádek 1 výpisu je neúplný"},
        PripadOdmitnuti{"krátký řádek uprostřed",
                        Gpc({kHlavicka, QStringLiteral("075000019"), kHlavicka}),
                        "Řádek 2 výpisu je neúplný"},
        PripadOdmitnuti{"písmeno v částce", ZmenaPole(55, "12A4"),
                        "v poli „částka“ číslo: „000000112A40“"},
        PripadOdmitnuti{"kód účtování 3", ZmenaPole(60, "3"), "„kód účtování“ 1, 2, 4 ani 5"},
        PripadOdmitnuti{"nesmyslné datum", ZmenaPole(91, "320124"), "„datum valuty“ platné datum"},
        PripadOdmitnuti{"písmeno ve VS", ZmenaPole(61, "12345X7890"), "„variabilní symbol“ číslo"},
        PripadOdmitnuti{"neznámá měna", ZmenaPole(117, "00999"), "neznámý kód měny 999"},
        PripadOdmitnuti{"cizí účet v pohybu", ZmenaPole(3, "0000000000000099"), "patří k účtu 99"},
        PripadOdmitnuti{"řádek bez kódu", Gpc({kHlavicka, QStringLiteral("X75 něco")}),
                        "nezačíná kódem záznamu"},
        PripadOdmitnuti{"znak NUL v řádku", Gpc({kHlavicka}) + QByteArray("075\0", 4) + "\r\n",
                        "řídicí znaky"},
        PripadOdmitnuti{
            "výpisy dvou účtů",
            Gpc({kHlavicka, QString(kHlavicka).replace(3, 16, QStringLiteral("0000000000000088"))}),
            "dvou účtů"},
        PripadOdmitnuti{"zůstatek se znaménkem *",
                        Gpc({QString(kHlavicka).replace(59, 1, QStringLiteral("*"))}),
                        "není v poli"},
        PripadOdmitnuti{"poškozené XML",
                        QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053."
                                   "001.02\"><BkToCstmrStmt></Document>"),
                        "je poškozený"},
        PripadOdmitnuti{"uříznuté XML", Odriznuty("camt053_001_02.xml", 300), "je poškozený"},
        PripadOdmitnuti{"XML jiného druhu",
                        QByteArray("<?xml version=\"1.0\"?><faktura><cislo>1</cislo></faktura>"),
                        "není bankovním výpisem camt.053"},
        PripadOdmitnuti{"camt.052",
                        QByteArray("<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.052."
                                   "001.08\"/>"),
                        "camt.052.001.08"},
        PripadOdmitnuti{"DTD s entitami",
                        QByteArray("<?xml version=\"1.0\"?><!DOCTYPE Document [<!ENTITY a "
                                   "\"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                                   "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053."
                                   "001.02\">&b;</Document>"),
                        "DTD"},
        PripadOdmitnuti{"externí entita",
                        QByteArray("<!DOCTYPE Document SYSTEM \"http://example.invalid/x.dtd\">"
                                   "<Document/>"),
                        "DTD"},
        PripadOdmitnuti{
            "bez výpisu",
            Camt(QString()).replace("<Stmt><Id>S1</Id>", "<X>").replace("</Stmt>", "</X>"),
            "žádný výpis"},
        PripadOdmitnuti{"částka s čárkou",
                        Camt(QStringLiteral("<Ntry><Amt Ccy=\"CZK\">12,50</Amt>"
                                            "<CdtDbtInd>CRDT</CdtDbtInd></Ntry>")),
                        "chybnou částku „12,50“"},
        PripadOdmitnuti{"pět desetinných míst",
                        Camt(QStringLiteral("<Ntry><Amt Ccy=\"CZK\">1.00001</Amt>"
                                            "<CdtDbtInd>CRDT</CdtDbtInd></Ntry>")),
                        "chybnou částku"},
        PripadOdmitnuti{"záporná částka",
                        Camt(QStringLiteral("<Ntry><Amt Ccy=\"CZK\">-5</Amt>"
                                            "<CdtDbtInd>CRDT</CdtDbtInd></Ntry>")),
                        "chybnou částku"},
        PripadOdmitnuti{"pohyb bez částky",
                        Camt(QStringLiteral("<Ntry><CdtDbtInd>CRDT</CdtDbtInd></Ntry>")),
                        "nemá částku"},
        PripadOdmitnuti{"pohyb bez směru",
                        Camt(QStringLiteral("<Ntry><Amt Ccy=\"CZK\">1</Amt></Ntry>")),
                        "nemá směr CRDT ani DBIT"},
        PripadOdmitnuti{"chybné datum",
                        Camt(QStringLiteral("<Ntry><Amt Ccy=\"CZK\">1</Amt><CdtDbtInd>CRDT"
                                            "</CdtDbtInd><ValDt><Dt>2024-02-30</Dt></ValDt>"
                                            "</Ntry>")),
                        "chybné datum „2024-02-30“"},
        PripadOdmitnuti{"dva účty",
                        Camt(QStringLiteral("</Stmt><Stmt><Id>S2</Id><Acct><Id><IBAN>CZ11</IBAN>"
                                            "</Id></Acct>")),
                        "dvou účtů"}),
    [](const ::testing::TestParamInfo<PripadOdmitnuti>& i) { return std::to_string(i.index); });

// A file cut anywhere inside a line is refused; cut at a line's end, or after a line of full
// width, it is a shorter statement (and a header may lose its blank fill).
TEST(VypisGpc, UriznutyKdekoliUvnitrRadkuSeOdmitne) {
  for (const char* jmeno : {"csob.gpc", "fio.gpc", "airbank.gpc"}) {
    const QByteArray cely = Soubor(jmeno);
    const qsizetype konecHlavicky =
        cely.indexOf('\n') > cely.indexOf('\r') && cely.indexOf('\r') >= 0 ? cely.indexOf('\r')
                                                                           : cely.indexOf('\n');
    const qsizetype konecDatHlavicky = QByteArray(jmeno) == "airbank.gpc" ? 110 : 114;
    for (qsizetype delka = 1; delka < cely.size(); ++delka) {
      const QByteArray d = cely.left(delka);
      const qsizetype zacatekRadku = std::max(d.lastIndexOf('\n'), d.lastIndexOf('\r')) + 1;
      const bool naKonciRadku =
          d.endsWith('\n') || d.endsWith('\r') || d.size() - zacatekRadku == 128;
      const bool vyplnHlavicky = delka >= konecDatHlavicky && delka <= konecHlavicky;
      bool precteno = false;
      try {
        PrectiVypis(d);
        precteno = true;
      } catch (const Chyba& c) {
        EXPECT_FALSE(c.text().isEmpty());
      }
      EXPECT_EQ(precteno, naKonciRadku || vyplnHlavicky) << jmeno << " " << delka;
    }
  }
}

TEST(VypisCamt, UriznutyKdekoliSeOdmitne) {
  for (const char* jmeno : {"camt053_001_02.xml", "camt053_001_08.xml"}) {
    const QByteArray cely = Soubor(jmeno);
    const qsizetype konec = cely.lastIndexOf("</Document>");
    for (qsizetype delka = 0; delka < konec + 11; delka += 7)
      EXPECT_THROW(PrectiVypis(cely.left(delka)), Chyba) << jmeno << " " << delka;
  }
}

// Random damage to the sample files: read or refused with a reason, never another fault.
TEST(Vypis, NahodnePoskozeniJenOdmitne) {
  QRandomGenerator g(7);
  for (const char* jmeno : {"kb.gpc", "csob.gpc", "camt053_001_02.xml", "camt053_001_08.xml"}) {
    const QByteArray vzor = Soubor(jmeno);
    for (int i = 0; i < 300; ++i) {
      QByteArray d = vzor;
      for (int z = 0; z < 3; ++z) d[g.bounded(int(d.size()))] = char(g.bounded(256));
      try {
        const Vypis v = PrectiVypis(d);
        for (const PohybVypisu& p : v.pohyby) {
          EXPECT_TRUE(p.castka.jePlatna());
          EXPECT_FALSE(p.reference.isEmpty());
          EXPECT_FALSE(p.variabilniSymbol.startsWith(u'0'));
        }
      } catch (const Chyba& c) {
        EXPECT_FALSE(c.text().isEmpty());
      }
    }
  }
}

TEST(Vypis, RozpoznaniPodleObsahu) {
  // A byte order mark and blank lines before the content.
  EXPECT_EQ(PrectiVypis("\xEF\xBB\xBF\r\n\r\n" + Soubor("kb.gpc")).pohyby.size(), 3u);
  EXPECT_EQ(PrectiVypis("\xEF\xBB\xBF\n  " + Soubor("camt053_001_08.xml")).format,
            FormatVypisu::Camt053);
}

}  // namespace
