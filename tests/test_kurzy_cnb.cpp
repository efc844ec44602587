// The Czech National Bank's daily rate list: a whole list read, its encodings and line ends,
// the lookup, the refusals with their reasons and the conversion to koruny by hand counts.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringDecoder>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Castka.h"
#include "common/Chyba.h"
#include "common/Cp1250.h"
#include "invoices/KurzyCnb.h"
#include "invoices/SouhrnDPH.h"

namespace {

// Shaped as the bank's file: the date and serial number, the header, one currency a line in
// the order of the countries, LF line ends and a final one.
const char kListek[] =
    "13.12.2026 #240\n"
    "země|měna|množství|kód|kurz\n"
    "Austrálie|dolar|1|AUD|13,912\n"
    "Brazílie|real|1|BRL|3,874\n"
    "Čína|žen-min-pi|1|CNY|2,914\n"
    "Dánsko|koruna|1|DKK|3,259\n"
    "EMU|euro|1|EUR|24,335\n"
    "Filipíny|peso|100|PHP|36,112\n"
    "Hongkong|dolar|1|HKD|2,705\n"
    "Indie|rupie|100|INR|24,881\n"
    "Indonesie|rupie|1000|IDR|1,262\n"
    "Island|koruna|100|ISK|16,533\n"
    "Izrael|nový šekel|1|ILS|6,412\n"
    "Japonsko|jen|100|JPY|15,873\n"
    "Jižní Afrika|rand|1|ZAR|1,223\n"
    "Kanada|dolar|1|CAD|15,074\n"
    "Korejská republika|won|100|KRW|1,432\n"
    "Maďarsko|forint|100|HUF|6,221\n"
    "Malajsie|ringgit|1|MYR|5,108\n"
    "Mexiko|peso|1|MXN|1,153\n"
    "MMF|ZPČ|1|XDR|28,617\n"
    "Norsko|koruna|1|NOK|2,066\n"
    "Nový Zéland|dolar|1|NZD|12,071\n"
    "Polsko|zlotý|1|PLN|5,764\n"
    "Rumunsko|leu|1|RON|4,781\n"
    "Singapur|dolar|1|SGD|16,228\n"
    "Švédsko|koruna|1|SEK|2,227\n"
    "Švýcarsko|frank|1|CHF|26,041\n"
    "Thajsko|baht|100|THB|65,902\n"
    "Turecko|lira|100|TRY|49,117\n"
    "USA|dolar|1|USD|21,034\n"
    "Velká Británie|libra|1|GBP|27,738\n";

// Builds a fresh array on each call, so a variant can change its own copy without touching the
// others. The array ends at the literal's terminating NUL.
QByteArray Listek() { return QByteArray(kListek); }

// Reads an amount written the Czech way, such as "1 234,56". Text that does not parse throws with
// that text, so a mistyped table entry fails loudly instead of being compared as an empty value.
Castka Penize(const char* text) {
  const std::optional<Castka> c = Castka::zTextu(QString::fromUtf8(text));
  if (!c) throw std::invalid_argument(text);
  return *c;
}

// Compares two read lists field by field. ASSERT_EQ on the sizes stops the function before the
// loop could index past the shorter list. SCOPED_TRACE tags each mismatch with the currency code.
void OcekavejStejne(const KurzovniListek& a, const KurzovniListek& b) {
  EXPECT_EQ(a.datum, b.datum);
  EXPECT_EQ(a.poradi, b.poradi);
  ASSERT_EQ(a.kurzy.size(), b.kurzy.size());
  for (size_t i = 0; i < a.kurzy.size(); ++i) {
    SCOPED_TRACE(a.kurzy[i].kod.toStdString());
    EXPECT_EQ(a.kurzy[i].kod, b.kurzy[i].kod);
    EXPECT_EQ(a.kurzy[i].zeme, b.kurzy[i].zeme);
    EXPECT_EQ(a.kurzy[i].mena, b.kurzy[i].mena);
    EXPECT_EQ(a.kurzy[i].mnozstvi, b.kurzy[i].mnozstvi);
    EXPECT_EQ(a.kurzy[i].kurz, b.kurzy[i].kurz);
  }
}

// Reads the sample as given, then checks both ends of the list and a lookup of six codes. The six
// include units of 100 and 1000, a code made of other letters than a country's, a currency name
// with a Czech letter and a two-word name.
TEST(KurzovniListek, CteCelyListekSDatemPoradimAKazdouMenou) {
  const KurzovniListek l = PrectiKurzovniListek(Listek());
  // The first line holds day.month.year, so "13.12.2026" is 13 December and "#240" becomes the
  // serial number 240.
  EXPECT_EQ(l.datum, QDate(2026, 12, 13));
  EXPECT_EQ(l.poradi, 240);
  // The sample has 30 rate lines. The date line and the header are not counted.
  ASSERT_EQ(l.kurzy.size(), 30u);

  const KurzMeny& prvni = l.kurzy.front();
  EXPECT_EQ(prvni.zeme, QStringLiteral("Austrálie"));
  EXPECT_EQ(prvni.mena, QStringLiteral("dolar"));
  EXPECT_EQ(prvni.kod, QStringLiteral("AUD"));
  EXPECT_EQ(prvni.mnozstvi, 1);
  // Rates are kept in ten-thousandths, so 13,912 becomes 139120: three decimals, scaled by 10 000.
  EXPECT_EQ(prvni.kurz, Castka::zDesetitisicin(139120));
  const KurzMeny& posledni = l.kurzy.back();
  EXPECT_EQ(posledni.zeme, QStringLiteral("Velká Británie"));
  EXPECT_EQ(posledni.kod, QStringLiteral("GBP"));
  EXPECT_EQ(posledni.kurz, Castka::zDesetitisicin(277380));

  // One expected row for a lookup.
  struct Ocekavany {
    const char* kod;
    const char* zeme;
    const char* mena;
    int mnozstvi;
    // The rate scaled by 10 000, for example 24,335 becomes 243350.
    qint64 desetitisiciny;
  };
  const Ocekavany ocekavane[] = {
      {"EUR", "EMU", "euro", 1, 243350},         {"JPY", "Japonsko", "jen", 100, 158730},
      {"HUF", "Maďarsko", "forint", 100, 62210}, {"IDR", "Indonesie", "rupie", 1000, 12620},
      {"XDR", "MMF", "ZPČ", 1, 286170},          {"ILS", "Izrael", "nový šekel", 1, 64120},
  };
  for (const Ocekavany& o : ocekavane) {
    SCOPED_TRACE(o.kod);
    const std::optional<KurzMeny> k = NajdiKurz(l, QString::fromLatin1(o.kod));
    // ASSERT stops the loop here, so an empty optional is never dereferenced below.
    ASSERT_TRUE(k);
    EXPECT_EQ(k->zeme, QString::fromUtf8(o.zeme));
    EXPECT_EQ(k->mena, QString::fromUtf8(o.mena));
    EXPECT_EQ(k->mnozstvi, o.mnozstvi);
    EXPECT_EQ(k->kurz, Castka::zDesetitisicin(o.desetitisiciny));
  }
}

// The same list in another dress reads the same.
struct Varianta {
  // Serves as the test name through the name generator at the end of the instantiation.
  const char* nazev;
  // Rewrites the sample bytes into the variant's form.
  std::function<QByteArray(const QByteArray&)> uprava;
};

// Lets gtest print a parameter by its name instead of dumping the function object.
void PrintTo(const Varianta& v, std::ostream* os) { *os << v.nazev; }

// Copies the input first, because replace works in place and b is const. Every LF becomes CR LF.
QByteArray Crlf(const QByteArray& b) { return QByteArray(b).replace("\n", "\r\n"); }
// Decodes the UTF-8 sample and re-encodes it in code page 1250 with doCp1250.
QByteArray VCp1250(const QByteArray& b) { return doCp1250(QString::fromUtf8(b)); }

class VariantaListku : public ::testing::TestWithParam<Varianta> {};

TEST_P(VariantaListku, DavaStejnyListek) {
  const QByteArray data = GetParam().uprava(Listek());
  // Without this guard, a variant that changed nothing would pass trivially by comparing the
  // sample with itself.
  ASSERT_NE(data, Listek());
  // The plain sample is the reference, so every variant must give the same date, serial and all 30
  // rows.
  OcekavejStejne(PrectiKurzovniListek(data), PrectiKurzovniListek(Listek()));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, VariantaListku,
    ::testing::Values(
        Varianta{"crlf", Crlf},
        // The Czech letters as single bytes are no valid UTF-8: the older code page is taken.
        Varianta{"cp1250", VCp1250},
        Varianta{"cp1250_crlf", [](const QByteArray& b) { return Crlf(VCp1250(b)); }},
        Varianta{"bez_posledniho_konce", [](const QByteArray& b) { return b.left(b.size() - 1); }},
        Varianta{"prazdne_radky_na_konci",
                 [](const QByteArray& b) { return QByteArray(b + "\n\r\n\n"); }},
        Varianta{"utf8_bom", [](const QByteArray& b) { return QByteArray("\xEF\xBB\xBF" + b); }},
        // The files of 1999-2001 put the conversion ratios of the euro's former currencies
        // after an empty line: no rates of the day.
        Varianta{"prepocitaci_pomery_za_prazdnym_radkem",
                 [](const QByteArray& b) {
                   // The sample already ends in LF, so the leading "\n" makes an empty line. The
                   // expected result still has exactly the 30 rows, so nothing after that line,
                   // DEM included, may be added.
                   return QByteArray(b +
                                     "\nzemě|měna|množství|kód|přepočítací poměr\n"
                                     "Německo|marka|1|DEM|1,95583\n");
                 }},
        Varianta{"mezery_kolem_udaju",
                 [](const QByteArray& b) {
                   // Only the EUR row gets spaces around each field. It must read the same as the
                   // unpadded row.
                   return QByteArray(b).replace("EMU|euro|1|EUR|24,335",
                                                " EMU | euro | 1 | EUR | 24,335 ");
                 }}),
    [](const ::testing::TestParamInfo<Varianta>& i) { return std::string(i.param.nazev); });

// The currency is found by its code, and the Czech letters of its country come through the
// single-byte decoding.
TEST(KurzovniListek, KurzCp1250AUtf8MajiStejnaJmenaSDiakritikou) {
  const QByteArray cp = VCp1250(Listek());
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString jakoUtf8 = utf8.decode(cp);  // decodes only when made a QString
  // hasError proves the code page 1250 bytes are not valid UTF-8. This makes sure the reader
  // really has to fall back to the older code page.
  ASSERT_TRUE(utf8.hasError()) << "the sample in code page 1250 would pass for UTF-8";
  const std::optional<KurzMeny> huf = NajdiKurz(PrectiKurzovniListek(cp), QStringLiteral("HUF"));
  ASSERT_TRUE(huf);
  // ď exists in code page 1250, so the name survives the round trip only if the decoding is right.
  EXPECT_EQ(huf->zeme, QStringLiteral("Maďarsko"));
}

class HledaniKurzu : public ::testing::TestWithParam<const char*> {};

// The lookup ignores letter case and the spaces around the code. " JPY " still finds the yen.
TEST_P(HledaniKurzu, NajdeMenuBezOhleduNaVelikostPismen) {
  const std::optional<KurzMeny> k =
      NajdiKurz(PrectiKurzovniListek(Listek()), QString::fromLatin1(GetParam()));
  ASSERT_TRUE(k);
  EXPECT_EQ(k->kod, QStringLiteral("JPY"));
  // The yen is quoted per 100 units.
  EXPECT_EQ(k->mnozstvi, 100);
}

INSTANTIATE_TEST_SUITE_P(Tabulka, HledaniKurzu,
                         ::testing::Values("JPY", "jpy", "Jpy", "jPy", " JPY "));

class ChybejiciMena : public ::testing::TestWithParam<const char*> {};

// Each value must find nothing. CZK is absent because the rates are in koruny, "euro" is a name
// rather than a code, "JP Y" keeps its inner space, and "EU" and "EURO" are not whole codes.
TEST_P(ChybejiciMena, NicNenajde) {
  EXPECT_FALSE(NajdiKurz(PrectiKurzovniListek(Listek()), QString::fromUtf8(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Tabulka, ChybejiciMena,
                         ::testing::Values("CZK", "BGN", "", "EU", "EURO", "JP Y", "euro"));

// A broken file is refused; the reason names the fault and, where there is one, the line.
struct PoskozenyListek {
  const char* nazev;
  QByteArray data;
  std::vector<const char*> duvod;  // every part must be in the message
};

void PrintTo(const PoskozenyListek& p, std::ostream* os) { *os << p.nazev; }

// A valid date line and header that broken lines are appended to.
const char kZacatek[] = "13.12.2026 #240\nzemě|měna|množství|kód|kurz\n";

QByteArray SRadkem(const char* radek) {
  return QByteArray(kZacatek) + "Austrálie|dolar|1|AUD|13,912\n" + radek + "\n";
}

class PoskozenyListekTest : public ::testing::TestWithParam<PoskozenyListek> {};

// Only a Chyba is caught. Any other exception escapes, and gtest reports it as a failure.
TEST_P(PoskozenyListekTest, OdmitneSDuvodem) {
  const PoskozenyListek& p = GetParam();
  try {
    PrectiKurzovniListek(p.data);
    // Reached only when reading did not throw.
    FAIL() << "read: " << p.nazev;
  } catch (const Chyba& c) {
    // QString::contains is case-sensitive by default, so the grammatical form "Řádek" versus
    // "řádku" is checked too.
    for (const char* cast : p.duvod)
      EXPECT_TRUE(c.text().contains(QString::fromUtf8(cast)))
          << "\"" << cast << "\" not in: " << c.text().toStdString();
  }
}

QByteArray Useknuty(const char* konec) {
  const QByteArray l = Listek();
  return l.left(l.indexOf(konec) + qsizetype(std::strlen(konec)));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, PoskozenyListekTest,
    ::testing::Values(
        PoskozenyListek{"prazdny", "", {"prázdný"}},
        PoskozenyListek{"jen_konce_radku", "\r\n\n \n", {"prázdný"}},
        PoskozenyListek{
            "binarni", QByteArray("PK\x03\x04\x14\x00\x00\x00", 8), {"není textový", "řádku 1"}},
        PoskozenyListek{"binarni_na_treti_radce",
                        QByteArray(kZacatek) + QByteArray("EMU|euro|1|EUR|24,3\x00"
                                                          "35\n",
                                                          sizeof("EMU|euro|1|EUR|24,3\x00"
                                                                 "35\n") -
                                                              1),
                        {"není textový", "řádku 3"}},
        PoskozenyListek{"jen_radek_s_datem", "13.12.2026 #240\n", {"chybí hlavička"}},
        PoskozenyListek{"chybi_hlavicka",
                        "13.12.2026 #240\nEMU|euro|1|EUR|24,335\n",
                        {"řádku 2", "hlavička", "EMU|euro"}},
        PoskozenyListek{"hlavicka_bez_sloupce",
                        "13.12.2026 #240\nzemě|měna|kód|kurz\nEMU|euro|EUR|24,335\n",
                        {"řádku 2", "hlavička"}},
        PoskozenyListek{"anglicka_verze",
                        "13 Dec 2026 #240\nCountry|Currency|Amount|Code|Rate\n",
                        {"Řádek 1", "DD.MM.RRRR"}},
        PoskozenyListek{"anglicka_hlavicka",
                        "13.12.2026 #240\nCountry|Currency|Amount|Code|Rate\nEMU|euro|1|EUR|"
                        "24.335\n",
                        {"řádku 2", "anglické"}},
        PoskozenyListek{"bez_kurzu", kZacatek, {"žádný kurz"}},
        PoskozenyListek{"useknuty_uprostred_kodu",
                        Useknuty("Japonsko|jen|100|JP"),
                        {"řádku 14", "pět údajů", "je jich 4"}},
        PoskozenyListek{
            "useknuty_za_carkou", Useknuty("EMU|euro|1|EUR|24,"), {"řádku 7", "není kurz", "24,"}},
        PoskozenyListek{"sest_udaju", SRadkem("EMU|euro|1|EUR|24,335|x"), {"řádku 4", "je jich 6"}},
        PoskozenyListek{
            "kurz_abc", SRadkem("EMU|euro|1|EUR|abc"), {"řádku 4", "není kurz", "„abc“"}},
        PoskozenyListek{
            "kurz_s_teckou", SRadkem("EMU|euro|1|EUR|24.335"), {"řádku 4", "desetinnou čárkou"}},
        PoskozenyListek{
            "kurz_s_mezerou", SRadkem("EMU|euro|1|EUR|24 335"), {"řádku 4", "není kurz"}},
        PoskozenyListek{
            "kurz_pet_mist", SRadkem("EMU|euro|1|EUR|24,33512"), {"řádku 4", "čtyři desetinná"}},
        PoskozenyListek{"kurz_nulovy", SRadkem("EMU|euro|1|EUR|0,000"), {"řádku 4", "nulový"}},
        PoskozenyListek{"kurz_zaporny", SRadkem("EMU|euro|1|EUR|-24,335"), {"řádku 4", "záporný"}},
        PoskozenyListek{"kurz_prazdny", SRadkem("EMU|euro|1|EUR|"), {"řádku 4", "není kurz"}},
        PoskozenyListek{
            "kurz_obrovsky", SRadkem("EMU|euro|1|EUR|123456789012,5"), {"řádku 4", "mimo rozsah"}},
        PoskozenyListek{
            "mnozstvi_nulove", SRadkem("EMU|euro|0|EUR|24,335"), {"řádku 4", "množství 0"}},
        PoskozenyListek{
            "mnozstvi_zaporne", SRadkem("EMU|euro|-1|EUR|24,335"), {"řádku 4", "není množství"}},
        PoskozenyListek{
            "mnozstvi_desetinne", SRadkem("EMU|euro|1,5|EUR|24,335"), {"řádku 4", "není množství"}},
        PoskozenyListek{
            "kod_dve_pismena", SRadkem("EMU|euro|1|EU|24,335"), {"řádku 4", "tři písmena"}},
        PoskozenyListek{
            "kod_s_cislici", SRadkem("EMU|euro|1|EU1|24,335"), {"řádku 4", "tři písmena"}},
        PoskozenyListek{"bez_zeme", SRadkem("|euro|1|EUR|24,335"), {"řádku 4", "chybí země"}},
        PoskozenyListek{"dvakrat_tataz_mena",
                        SRadkem("EMU|euro|1|EUR|24,335\nDánsko|koruna|1|DKK|3,259\n"
                                "EMU|euro|1|eur|24,340"),
                        {"řádku 6", "EUR", "podruhé", "řádku 4"}},
        PoskozenyListek{"neexistujici_datum",
                        "31.02.2026 #40\nzemě|měna|množství|kód|kurz\n",
                        {"31.02.2026", "neexistuje"}},
        PoskozenyListek{"datum_v_jinem_tvaru",
                        "2026-12-13 #240\nzemě|měna|množství|kód|kurz\n",
                        {"Řádek 1", "2026-12-13"}},
        PoskozenyListek{"bez_poradi", "13.12.2026\nzemě|měna|množství|kód|kurz\n", {"Řádek 1"}},
        PoskozenyListek{
            "poradi_nula", "13.12.2026 #0\nzemě|měna|množství|kód|kurz\n", {"řádku 1", "#0"}},
        PoskozenyListek{"prazdny_prvni_radek",
                        "\n13.12.2026 #240\nzemě|měna|množství|kód|kurz\n",
                        {"Řádek 1"}}),
    [](const ::testing::TestParamInfo<PoskozenyListek>& i) { return std::string(i.param.nazev); });

// Conversions counted by hand: amount × rate / units, then to the haléř, halves away from 0.
struct Prevod {
  // The case name, used for the test name and for printing.
  const char* nazev;
  // The foreign amount in Czech text form.
  const char* castka;
  // The rate in koruny for mnozstvi units.
  const char* kurz;
  // How many units the rate is quoted for, such as 100 for the yen.
  int mnozstvi;
  // The expected koruna result, already rounded by hand.
  const char* koruny;
};

// Lets gtest print a case by its name.
void PrintTo(const Prevod& p, std::ostream* os) { *os << p.nazev; }

class PrepocetTest : public ::testing::TestWithParam<Prevod> {};

TEST_P(PrepocetTest, DavaRucniPocet) {
  const Prevod& p = GetParam();
  // A rate built by hand rather than read from a list, so any rate and unit count can be tried.
  KurzMeny k;
  k.kod = QStringLiteral("XXX");
  k.mnozstvi = p.mnozstvi;
  k.kurz = Penize(p.kurz);
  const Castka vysledek = PrepocetNaKoruny(Penize(p.castka), k);
  // The result must be a usable amount, not one marked as out of range.
  EXPECT_TRUE(vysledek.jePlatna());
  EXPECT_EQ(vysledek, Penize(p.koruny)) << vysledek.text().toStdString();
  // Amounts have four decimal places, so a whole haléř is a multiple of 100 ten-thousandths.
  EXPECT_EQ(vysledek.desetitisiciny() % 100, 0) << "not whole haléře";
}

// Rounding to the nearest even haléř would give 24,34 for both 24,345 and 24,335. Halves away from
// zero give 24,35 and 24,34. For units of 100, 1 × 6,500 / 100 = 0,065 becomes 0,07, and 5 × 1,000
// / 1000 = 0,005 becomes 0,01. For the smallest amount, 0,0001 × 24,335 = 0,0024335 becomes 0,00.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrepocetTest,
    ::testing::Values(
        // 1 234,56 × 24,335 = 30 043,0176
        Prevod{"eur", "1 234,56", "24,335", 1, "30 043,02"},
        // 10 000 × 15,873 / 100 = 1 587,30
        Prevod{"jpy_za_100", "10 000", "15,873", 100, "1 587,30"},
        // 12 345 × 6,221 / 100 = 767,98245
        Prevod{"huf_za_100", "12 345", "6,221", 100, "767,98"},
        // 1 234 567 × 1,262 / 1000 = 1 558,023554
        Prevod{"idr_za_1000", "1 234 567", "1,262", 1000, "1 558,02"},
        // 1 234 567,89 × 15,873 / 100 = 195 962,9611797
        Prevod{"jpy_s_halere", "1 234 567,89", "15,873", 100, "195 962,96"},
        // Exactly half a haléř goes up, on either side of an even one and below zero.
        Prevod{"pul_haleru_za_sudym", "1", "24,345", 1, "24,35"},
        Prevod{"pul_haleru_za_lichym", "1", "24,335", 1, "24,34"},
        Prevod{"pul_haleru_zaporna", "-1", "24,345", 1, "-24,35"},
        Prevod{"pul_haleru_za_100", "1", "6,500", 100, "0,07"},
        Prevod{"pul_haleru_za_100_zaporna", "-1", "6,500", 100, "-0,07"},
        Prevod{"pul_haleru_za_1000", "5", "1,000", 1000, "0,01"},
        // 0,1 × 14,950 / 100 = 0,01495: rounded to four places first it would be 0,0150 and
        // then 0,02.
        Prevod{"tesne_pod_pulkou_za_ctvrtym_mistem", "0,1", "14,950", 100, "0,01"},
        // 3,97 × 1,262 / 1000 = 0,00501014; 3,96 gives 0,00499752
        Prevod{"tesne_nad_pulkou", "3,97", "1,262", 1000, "0,01"},
        Prevod{"tesne_pod_pulkou", "3,96", "1,262", 1000, "0,00"},
        Prevod{"desetitisicina", "0,0001", "24,335", 1, "0,00"},
        Prevod{"nula", "0", "24,335", 1, "0,00"},
        // 99 999 999 999 × 6,221 / 100 = 6 220 999 999,93779
        Prevod{"nejvetsi_forinty", "99 999 999 999", "6,221", 100, "6 220 999 999,94"},
        Prevod{"zaporna_eur", "-1 234,56", "24,335", 1, "-30 043,02"}),
    [](const ::testing::TestParamInfo<Prevod>& i) { return std::string(i.param.nazev); });

// 99 999 999 999 × 24,335 is about 2,4 × 10¹² koruny, too large for the result, while the forint
// case above still fits.
TEST(PrepocetNaKoruny, VysledekMimoRozsahJeNeplatny) {
  const KurzMeny eur = *NajdiKurz(PrectiKurzovniListek(Listek()), QStringLiteral("EUR"));
  EXPECT_FALSE(PrepocetNaKoruny(Penize("99 999 999 999"), eur).jePlatna());
  EXPECT_FALSE(PrepocetNaKoruny(Penize("-99 999 999 999"), eur).jePlatna());
  // The negative overflow still orders below a default-constructed Castka, so its sign is kept.
  EXPECT_LT(PrepocetNaKoruny(Penize("-99 999 999 999"), eur), Castka());
  // The largest ten-thousandth count: the conversion has to report it as invalid rather than wrap
  // around.
  const Castka mimo = Castka::zDesetitisicin(std::numeric_limits<qint64>::max());
  EXPECT_FALSE(PrepocetNaKoruny(mimo, eur).jePlatna());
  EXPECT_FALSE(PrepocetNaKoruny(-mimo, eur).jePlatna());
}

// The same three conversions as in the table, with rates read from the list and found by lowercase
// codes.
TEST(PrepocetNaKoruny, PodleKurzuZListku) {
  const KurzovniListek l = PrectiKurzovniListek(Listek());
  EXPECT_EQ(PrepocetNaKoruny(Penize("1 234,56"), *NajdiKurz(l, QStringLiteral("eur"))),
            Penize("30 043,02"));
  EXPECT_EQ(PrepocetNaKoruny(Penize("10 000"), *NajdiKurz(l, QStringLiteral("jpy"))),
            Penize("1 587,30"));
  EXPECT_EQ(PrepocetNaKoruny(Penize("12 345"), *NajdiKurz(l, QStringLiteral("huf"))),
            Penize("767,98"));
}

// A rate that conversion must refuse.
struct SpatnyKurz {
  const char* nazev;
  int mnozstvi;
  // The rate in ten-thousandths: 243350 is 24,335.
  qint64 desetitisiciny;
};

void PrintTo(const SpatnyKurz& s, std::ostream* os) { *os << s.nazev; }

class SpatnyKurzTest : public ::testing::TestWithParam<SpatnyKurz> {};

// A bad unit count or rate throws a Chyba instead of producing an amount.
TEST_P(SpatnyKurzTest, PrepocetOdmitne) {
  KurzMeny k;
  k.kod = QStringLiteral("EUR");
  k.mnozstvi = GetParam().mnozstvi;
  k.kurz = Castka::zDesetitisicin(GetParam().desetitisiciny);
  EXPECT_THROW(PrepocetNaKoruny(Penize("100"), k), Chyba);
}

// Covers zero and negative units, a zero or negative rate, and the largest 64-bit ten-thousandth
// count.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, SpatnyKurzTest,
    ::testing::Values(SpatnyKurz{"nulove_mnozstvi", 0, 243350},
                      SpatnyKurz{"zaporne_mnozstvi", -100, 243350}, SpatnyKurz{"nulovy_kurz", 1, 0},
                      SpatnyKurz{"zaporny_kurz", 1, -243350},
                      SpatnyKurz{"kurz_mimo_rozsah", 1, std::numeric_limits<qint64>::max()}),
    [](const ::testing::TestParamInfo<SpatnyKurz>& i) { return std::string(i.param.nazev); });

}  // namespace

// The VAT summary of a foreign invoice in koruny, against hand counts: the base converted
// once, the VAT counted from the koruna base (not the foreign VAT converted), halves away.
struct PripadSouhrnuKc {
  // Printed with each failure, because the cases keep gtest's numbered names.
  const char* popis;
  // The VAT rate in percent.
  int sazba;
  double zaklad, dph;  // in the invoice's currency
  // Units the rate is quoted for.
  int mnozstvi;
  // Turned into a Castka by Castka::zHodnoty.
  double kurz;
  // Expected koruna base and VAT after rounding to the haléř.
  double zakladKc, dphKc;
};

class SouhrnKcTest : public ::testing::TestWithParam<PripadSouhrnuKc> {};

TEST_P(SouhrnKcTest, DavaRucniPocet) {
  const PripadSouhrnuKc& p = GetParam();
  SouhrnDPH veMene;
  // One line for the case's rate, with the total equal to base plus VAT.
  veMene.sazby.push_back({p.sazba, p.zaklad, p.dph, p.zaklad + p.dph});
  // The rate is dereferenced from Castka::zHodnoty without a check, so the table's rates must
  // convert.
  const SouhrnDPH kc = SouhrnDPHVKorunach(
      veMene, KurzMeny{"XXX", "", "", p.mnozstvi, *Castka::zHodnoty(p.kurz)});
  ASSERT_EQ(kc.sazby.size(), 1u);
  // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the rounded haléře must match
  // the hand count.
  EXPECT_DOUBLE_EQ(kc.sazby[0].zaklad, p.zakladKc) << p.popis;
  EXPECT_DOUBLE_EQ(kc.sazby[0].dph, p.dphKc) << p.popis;
  // Both the line total and the summary total must be sums of the rounded koruna amounts, not
  // converted foreign totals.
  EXPECT_DOUBLE_EQ(kc.sazby[0].celkem, p.zakladKc + p.dphKc) << p.popis;
  EXPECT_DOUBLE_EQ(kc.celkem, p.zakladKc + p.dphKc) << p.popis;
}

// For half a haléř, 0,30 × 25,05 = 7,515 becomes 7,52, and then 10 % = 0,752 becomes 0,75.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, SouhrnKcTest,
    ::testing::Values(
        // 1000 EUR × 24,335 = 24 335,00; 21 % = 5 110,35
        PripadSouhrnuKc{"euro", 21, 1000, 210, 1, 24.335, 24335.00, 5110.35},
        // 33,33 × 24,335 = 811,0856 → 811,09; 12 % = 97,3308 → 97,33
        PripadSouhrnuKc{"haléř dolů", 12, 33.33, 4.00, 1, 24.335, 811.09, 97.33},
        // 10,50 × 24,30 = 255,15; 21 % = 53,5815 → 53,58 (the foreign 2,21 × 24,30 = 53,70)
        PripadSouhrnuKc{"daň ze základu v Kč", 21, 10.50, 2.21, 1, 24.30, 255.15, 53.58},
        // 5 000 JPY × 15,873 / 100 = 793,65; 21 % = 166,6665 → 166,67
        PripadSouhrnuKc{"za 100 jednotek", 21, 5000, 1050, 100, 15.873, 793.65, 166.67},
        // a credit: -10 EUR × 25,125 = -251,25; 21 % = -52,7625 → -52,76
        PripadSouhrnuKc{"záporná", 21, -10, -2.10, 1, 25.125, -251.25, -52.76},
        // 2,50 × 25,00 = 62,50; 10 % = 6,25 exactly; a half haléř: 0,30 × 25,05 = 7,515 → 7,52
        PripadSouhrnuKc{"polovina haléře", 10, 0.30, 0.03, 1, 25.05, 7.52, 0.75},
        // reverse charge: a rate, no VAT
        PripadSouhrnuKc{"přenesená daň", 21, 1000, 0, 1, 24.335, 24335.00, 0}));

// At 25 koruny the bases are 2500, 1250 and 250. VAT comes from those bases: 21 % of 2500 = 525,
// 12 % of 1250 = 150 and 0 % = 0.
TEST(SouhrnKc, SectePoSazbach) {
  SouhrnDPH veMene;
  veMene.sazby = {{21, 100, 21, 121}, {12, 50, 6, 56}, {0, 10, 0, 10}};
  const SouhrnDPH kc =
      SouhrnDPHVKorunach(veMene, KurzMeny{"EUR", "", "", 1, *Castka::zHodnoty(25)});
  ASSERT_EQ(kc.sazby.size(), 3u);
  EXPECT_DOUBLE_EQ(kc.zaklad, 2500 + 1250 + 250);
  EXPECT_DOUBLE_EQ(kc.dph, 525 + 150);
  EXPECT_DOUBLE_EQ(kc.celkem, 4000 + 675);
}
