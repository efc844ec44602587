// The expression language of memo texts: parsing, evaluation against a small stand-in for the
// report, number and date formats and the expansion of "[...]" in a memo.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

#include "report/Vyraz.h"

using namespace report;

namespace {

const QString kNbsp(QChar(0x00A0));

// Decodes each literal as UTF-8. Without this, the Czech letters in the cases and in the expected
// messages would not match the texts the expression code produces and compares.
QString u8(const char* s) { return QString::fromUtf8(s); }

// A report as an expression sees it: variables (plain texts, the first of a name wins), one
// dataset "ADOQuery1" of three rows, the system names, and aggregates over "MasterData1".
class Kontext : public KontextVyrazu {
 public:
  // One call of agregace as it reached the context: the function name, the text of the argument
  // expression and the band name, which is empty when the aggregate names no band.
  struct Volani {
    QString funkce, vyraz, pasmo;
  };

  // Every value is a string, even the numeric ones, so the tests exercise conversion of text to
  // number (for example "1234,56" with a decimal comma). Lookup is case-insensitive and stops at
  // the first match, so "castka" in the last entry is never reached and "Castka" always yields
  // "100". "Hranate" holds bracket text so the tests can check that an expanded value is not
  // expanded again.
  std::vector<std::pair<QString, QString>> promenne{
      {"CisloDokladu", "20170042"},
      {"Nazev", "O'Brien | syn"},
      {"Castka", "100"},
      {"CastkaCesky", "1234,56"},
      {"Platce", "1"},
      {"Prazdna", ""},
      {"Moje promenna", "s mezerou"},
      {"Hranate", "[Page#]"},
      {"castka", "druha Castka se nenajde"},
  };
  // The three rows of "ADOQuery1". "Pozn" is a null QVariant in the first two rows, so COUNT over
  // it gives 1 and a null field acts as empty text or zero. Worked sums: Cena 10 + 20.5 + 30 =
  // 60.5, and Cena * Pocet 20 + 82 + 30 = 132.
  std::vector<std::vector<std::pair<QString, QVariant>>> radky{
      {{"Cena", 10.0},
       {"Text", "Stůl"},
       {"Pozn", QVariant()},
       {"Pocet", qlonglong(2)},
       {"Datum", QDate(2017, 3, 5)}},
      {{"Cena", 20.5},
       {"Text", "Židle"},
       {"Pozn", QVariant()},
       {"Pocet", qlonglong(4)},
       {"Datum", QDate(2017, 3, 6)}},
      {{"Cena", 30.0},
       {"Text", "Lampa"},
       {"Pozn", "x"},
       {"Pocet", qlonglong(1)},
       {"Datum", QDate(2017, 3, 7)}},
  };
  // Index of the current row in radky, read by pole and by "Line#". It must stay below
  // radky.size() because pole indexes without a check. agregace moves it and puts it back.
  size_t radek = 0;
  // Log of every agregace call, appended before the band is checked, so a rejected band still
  // leaves one entry.
  std::vector<Volani> volani;

  // A hit returns the text wrapped in a QVariant. std::nullopt means the name is unknown, which is
  // the case the tests expect to end in "Neznámý název".
  std::optional<QVariant> promenna(const QString& jmeno) const override {
    for (const auto& [k, v] : promenne)
      if (k.compare(jmeno, Qt::CaseInsensitive) == 0) return QVariant(v);
    return std::nullopt;
  }

  // Only the dataset "ADOQuery1" is known, in any letter case. A known field may still return a
  // null QVariant ("Pozn"), which is distinct from nullopt, the unknown-field case behind "Neznámé
  // pole".
  std::optional<QVariant> pole(const QString& dataset, const QString& jmeno) const override {
    if (dataset.compare("ADOQuery1", Qt::CaseInsensitive) != 0) return std::nullopt;
    for (const auto& [k, v] : radky[radek])
      if (k.compare(jmeno, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
  }

  // Fixed values: page 2 of 5, date 15.3.2017, time 9:05. "Line#" is radek + 1, so it reads 1
  // outside an aggregate and follows the row during one.
  std::optional<QVariant> systemova(const QString& jmeno) const override {
    if (jmeno.compare("Page#", Qt::CaseInsensitive) == 0) return 2;
    if (jmeno.compare("TotalPages#", Qt::CaseInsensitive) == 0) return 5;
    if (jmeno.compare("Line#", Qt::CaseInsensitive) == 0) return int(radek + 1);
    if (jmeno.compare("Date", Qt::CaseInsensitive) == 0) return QDate(2017, 3, 15);
    if (jmeno.compare("Time", Qt::CaseInsensitive) == 0) return QTime(9, 5);
    return std::nullopt;
  }

  // Evaluates the argument once per row, using radek as the cursor, and folds the results into
  // sum, count, minimum and maximum. An empty band means the aggregate named none and is accepted.
  // Any band other than "MasterData1" throws ChybaVyrazu with exactly the message that the test
  // chybaPasmaOdKontextuProjde expects unchanged.
  QVariant agregace(const QString& funkce, const Vyraz& vyraz, const QString& pasmo) override {
    volani.push_back({funkce, vyraz.text(), pasmo});
    if (!pasmo.isEmpty() && pasmo.compare("MasterData1", Qt::CaseInsensitive) != 0)
      throw ChybaVyrazu(u8("Neznámé pásmo „%1“.").arg(pasmo));
    // The row loop below reuses radek as its cursor. Restoring it afterwards lets field references
    // evaluated after the aggregate see the same row as before it.
    const size_t puvodni = radek;
    // The start values lie beyond any real value, so the first counted value replaces both
    // extremes.
    double soucet = 0, nejmensi = 1e300, nejvetsi = -1e300;
    int pocet = 0;
    for (radek = 0; radek < radky.size(); ++radek) {
      const QVariant v = vyraz.vyhodnot(*this);
      // Null results are skipped entirely. They add nothing to the sum and do not count, so
      // COUNT(<ADOQuery1."Pozn">) gives 1.
      if (v.isNull()) continue;
      soucet += v.toDouble();
      nejmensi = std::min(nejmensi, v.toDouble());
      nejvetsi = std::max(nejvetsi, v.toDouble());
      ++pocet;
    }
    radek = puvodni;
    // The name arrives in upper case even when written as "sum" or "Count", as the Pasma cases
    // show. Any name not matched here, AVG included, falls through to the average.
    if (funkce == "SUM") return soucet;
    if (funkce == "COUNT") return pocet;
    if (funkce == "MIN") return nejmensi;
    if (funkce == "MAX") return nejvetsi;
    // Average example: Pocet over the rows is 2, 4 and 1, so 7 / 3, which prints as
    // "2,33333333333333".
    return soucet / pocet;
  }
};

// Parses the expression, evaluates it against a fresh Kontext (row 0, empty call log) and converts
// the result to text with the default display format.
QString vypocti(const char* vyraz) {
  Kontext k;
  return NaText(Vyraz::preloz(u8(vyraz)).vyhodnot(k));
}

// An expression and the text of its value.
struct Pripad {
  const char* vyraz;
  const char* ocekavano;
};

// Lets gtest print a parameter as its expression text, so a failing case is named by what it
// evaluates.
std::ostream& operator<<(std::ostream& os, const Pripad& p) { return os << p.vyraz; }

class Hodnota : public ::testing::TestWithParam<Pripad> {};

// Comparing std::string values makes a failure print both texts in readable form.
TEST_P(Hodnota, jeJakoNaPapire) {
  EXPECT_EQ(vypocti(GetParam().vyraz).toStdString(), std::string(GetParam().ocekavano))
      << GetParam().vyraz;
}

// A decimal point and a decimal comma are both read, but output always uses a comma. "(2,5)" is
// one number, not a list. "0.1 + 0.2" prints "0,3", so the default text hides the binary rounding
// tail. Two quotes inside a string give one quote, and #65 joins a character by its code.
INSTANTIATE_TEST_SUITE_P(
    Literaly, Hodnota,
    ::testing::Values(Pripad{"42", "42"}, Pripad{"3.5", "3,5"}, Pripad{"3,5", "3,5"},
                      Pripad{"(2,5)", "2,5"}, Pripad{"1e3", "1000"}, Pripad{"1.5E-1", "0,15"},
                      Pripad{"0.1 + 0.2", "0,3"},
                      Pripad{"9223372036854775807", "9223372036854775807"},
                      Pripad{"'text'", "text"}, Pripad{"'O''Brien'", "O'Brien"}, Pripad{"''", ""},
                      Pripad{"'a'#65'b'", "aAb"}, Pripad{"'žluťoučký kůň'", "žluťoučký kůň"},
                      Pripad{"True", "True"}, Pripad{"fALSE", "False"}, Pripad{"  7  ", "7"}));

// * and mod bind tighter than +, so 2 * 3 mod 4 is (6) mod 4 = 2. Subtraction groups left: 10 - 4
// - 3 = 3. mod keeps the sign of the dividend: -7 mod 3 = -1. Overflow of the largest 64-bit
// integer moves to a double. and/or stop early, so neither 1 / 0 nor <Neznama> is ever evaluated.
INSTANTIATE_TEST_SUITE_P(
    Priorita, Hodnota,
    ::testing::Values(Pripad{"1 + 2 * 3", "7"}, Pripad{"(1 + 2) * 3", "9"},
                      Pripad{"10 - 4 - 3", "3"}, Pripad{"2 * 3 mod 4", "2"}, Pripad{"7 DIV 2", "3"},
                      Pripad{"-7 mod 3", "-1"}, Pripad{"7 / 2", "3,5"}, Pripad{"6 / 3", "2"},
                      Pripad{"-2 * 3", "-6"}, Pripad{"2 * -3", "-6"}, Pripad{"- -3", "3"},
                      Pripad{"+4", "4"}, Pripad{"2 * 2.5", "5"},
                      Pripad{"1 + 1 = 2 and 2 > 1", "True"}, Pripad{"not False or False", "True"},
                      Pripad{"not (1 = 1)", "False"}, Pripad{"False and True or True", "True"},
                      Pripad{"True xor True", "False"}, Pripad{"(1 = 1) = True", "True"},
                      Pripad{"9223372036854775807 + 1", "9,22337203685478e+18"},
                      Pripad{"1 = 1 or 1 / 0 = 1", "True"},
                      Pripad{"1 = 2 and <Neznama> = 1", "False"}));

// When either operand of + is text, + joins instead of adding. Variables are text, so <Castka> + 1
// gives "1001", not 101. A null field joins as empty text.
INSTANTIATE_TEST_SUITE_P(Spojovani, Hodnota,
                         ::testing::Values(Pripad{"'a' + 'b'", "ab"},
                                           Pripad{"'Celkem: ' + 1234.5", "Celkem: 1234,5"},
                                           Pripad{"1 + '2'", "12"}, Pripad{"<Castka> + 1", "1001"},
                                           Pripad{"'Dne ' + Date", "Dne 15.3.2017"},
                                           Pripad{"'[' + <Nazev> + ']'", "[O'Brien | syn]"},
                                           Pripad{"<ADOQuery1.\"Pozn\"> + 'x'", "x"},
                                           Pripad{"'' + True", "True"}));

// Operators other than + turn text into numbers: "1234,56" * 2 = 2469,12, empty text counts as 0,
// and a space may group thousands. Date arithmetic counts days: 15.3.2017 + 14 = 29.3.2017,
// 15.3.2017 - 15 = 28.2.2017 (a 28-day February), and a date minus 5.3.2017 gives 10.
INSTANTIATE_TEST_SUITE_P(
    Pocty, Hodnota,
    ::testing::Values(Pripad{"<Castka> * 2", "200"}, Pripad{"<CastkaCesky> * 2", "2469,12"},
                      Pripad{"<Castka> - 0.5", "99,5"}, Pripad{"-<Castka>", "-100"},
                      Pripad{"<Prazdna> * 3", "0"}, Pripad{"'1 234,5' / 2", "617,25"},
                      // A quantity as the program writes it, three decimals after a point.
                      Pripad{"'1.125' * 2", "2,25"}, Pripad{"<ADOQuery1.\"Pozn\"> + 5", "5"},
                      Pripad{"<ADOQuery1.\"Cena\"> * <ADOQuery1.\"Pocet\">", "20"},
                      Pripad{"Date + 14", "29.3.2017"}, Pripad{"Date - 15", "28.2.2017"},
                      Pripad{"Date - <ADOQuery1.\"Datum\">", "10"}));

// Two texts compare as text with Czech ordering: '2' < '10' is False, 'chata' sorts after 'hrad'
// because ch follows h, and č follows c. Equality of texts is case-sensitive. A variable's text
// compares as a number against a number, and empty text or a null field equals both '' and 0.
INSTANTIATE_TEST_SUITE_P(
    Porovnani, Hodnota,
    ::testing::Values(
        Pripad{"2 < 10", "True"}, Pripad{"'2' < '10'", "False"}, Pripad{"'a' < 'b'", "True"},
        Pripad{"'chata' > 'hrad'", "True"}, Pripad{"'čaj' > 'cukr'", "True"},
        Pripad{"'abc' = 'ABC'", "False"}, Pripad{"'abc' = 'abc'", "True"},
        Pripad{"'x' <> 'y'", "True"}, Pripad{"'b' >= 'a'", "True"}, Pripad{"'a' <= 'a'", "True"},
        Pripad{"1.0 = 1", "True"}, Pripad{"<Platce> = 1", "True"}, Pripad{"<Platce> = '1'", "True"},
        Pripad{"<CastkaCesky> > 1000", "True"}, Pripad{"<Prazdna> = ''", "True"},
        Pripad{"<Prazdna> = 0", "True"}, Pripad{"<ADOQuery1.\"Pozn\"> = 0", "True"},
        Pripad{"<ADOQuery1.\"Pozn\"> = ''", "True"}, Pripad{"<Nazev> = 5", "False"},
        Pripad{"True > False", "True"}, Pripad{"Date > <ADOQuery1.\"Datum\">", "True"},
        Pripad{"Date = '15.3.2017'", "True"}));

// IIF evaluates only the chosen branch, so an unknown name or 1 / 0 in the other branch raises
// nothing. A text condition counts as true for "1" and as false when empty, and 0 is false.
INSTANTIATE_TEST_SUITE_P(
    Podminka, Hodnota,
    ::testing::Values(Pripad{"IIF(1 = 1, 'ano', <Neexistuje>)", "ano"},
                      Pripad{"iif(False, Neexistuje.\"X\", 'ne')", "ne"},
                      Pripad{"IIF(<Platce> = '1', 'plátce DPH', 'neplátce')", "plátce DPH"},
                      Pripad{"IIF(<Platce>, 'a', 'b')", "a"},
                      Pripad{"IIF(<Prazdna>, 'a', 'b')", "b"}, Pripad{"IIF(0, 1 / 0, 2)", "2"},
                      Pripad{"IIF(<Prazdna> = '', '[none]', <Prazdna>)", "[none]"}));

// Names resolve with or without angle brackets and in any case. Spaces just inside the brackets
// are ignored, while a name containing a space needs the brackets. Quotes around a field name are
// optional, and a null field shows as empty.
INSTANTIATE_TEST_SUITE_P(
    Nazvy, Hodnota,
    ::testing::Values(Pripad{"<CisloDokladu>", "20170042"}, Pripad{"CisloDokladu", "20170042"},
                      Pripad{"cislodokladu", "20170042"}, Pripad{"< CisloDokladu >", "20170042"},
                      Pripad{"<Nazev>", "O'Brien | syn"}, Pripad{"Nazev", "O'Brien | syn"},
                      Pripad{"<Hranate>", "[Page#]"}, Pripad{"<Moje promenna>", "s mezerou"},
                      Pripad{"<Castka>", "100"}, Pripad{"Page#", "2"}, Pripad{"<TotalPages#>", "5"},
                      Pripad{"Line#", "1"}, Pripad{"Date", "15.3.2017"},
                      Pripad{"<Date>", "15.3.2017"}, Pripad{"Time", "9:05:00"},
                      Pripad{"ADOQuery1.\"Text\"", "Stůl"}, Pripad{"<ADOQuery1.\"Text\">", "Stůl"},
                      Pripad{"adoquery1.text", "Stůl"}, Pripad{"<ADOQuery1.\"Pozn\">", ""},
                      Pripad{"<ADOQuery1.\"Cena\">", "10"}));

// FormatFloat groups thousands with a no-break space, drops the leading zero for "#.##", keeps
// quoted literals, uses the part after ";" for negatives, and prints -0.001 as "0,00" without a
// sign. Format takes its arguments as a [..] list: %n groups, %m appends Kč, and "%1:s" picks by
// index. FormatDateTime uses Czech month and day names and shows "/" as a dot. Copy and Pos count
// from 1. Length counts characters, not UTF-8 bytes. Round sends halves away from zero, and Int
// truncates toward zero.
INSTANTIATE_TEST_SUITE_P(
    Funkce, Hodnota,
    ::testing::Values(
        Pripad{"FormatFloat('#,##0.00', 1234.5)", "1\u00A0234,50"},
        Pripad{"FormatFloat('0.00', <Castka>)", "100,00"},
        Pripad{"FormatFloat('0.###', 2.5)", "2,5"}, Pripad{"FormatFloat('000', 7)", "007"},
        Pripad{"FormatFloat('#.##', 0.5)", ",5"},
        Pripad{"FormatFloat('0.00 \"Kč\"', 3)", "3,00 Kč"},
        Pripad{"FormatFloat('0.00;(0.00)', -3)", "(3,00)"},
        Pripad{"FormatFloat('0.00', -0.001)", "0,00"}, Pripad{"FormatFloat('', 2.50)", "2,5"},
        Pripad{"Format('%2.2n', [1234.5])", "1\u00A0234,50"},
        Pripad{"Format('%s: %d ks', ['Zboží', 3])", "Zboží: 3 ks"},
        Pripad{"Format('%5d|%-5s|%.3d', [42, 'ab', 7])", "   42|ab   |007"},
        Pripad{"Format('%2.2m', [<CastkaCesky>])", "1\u00A0234,56 Kč"},
        Pripad{"Format('%x %%', [255])", "FF %"}, Pripad{"Format('%1:s%0:s', ['a', 'b'])", "ba"},
        Pripad{"Format('%.1f', 0.05)", "0,1"},
        Pripad{"FormatDateTime('dd.mm.yyyy', Date)", "15.03.2017"},
        Pripad{"FormatDateTime('d. mmmm yyyy', Date)", "15. března 2017"},
        Pripad{"FormatDateTime('dddd d.m.yy', Date)", "středa 15.3.17"},
        Pripad{"FormatDateTime('hh:mm', Time)", "09:05"},
        Pripad{"FormatDateTime('dd/mm/yyyy', '2017-03-05')", "05.03.2017"},
        Pripad{"FormatDateTime('\"den\" d', Date)", "den 15"},
        Pripad{"Copy('Tarvion', 2, 3)", "arv"}, Pripad{"Copy('abc', 3, 10)", "c"},
        Pripad{"Copy('abc', 9, 1)", ""}, Pripad{"Pos('b', 'abc')", "2"},
        Pripad{"Pos('', 'abc')", "0"}, Pripad{"Pos('x', 'abc')", "0"},
        Pripad{"Format('%.30s|', ['abcdefghijklmnopqrstuvwxyz'])", "abcdefghijklmnopqrstuvwxyz|"},
        Pripad{"UpperCase('čaj')", "ČAJ"}, Pripad{"LowerCase('ŽLUŤ')", "žluť"},
        Pripad{"Trim('  a b ')", "a b"}, Pripad{"Length('žluť')", "4"},
        Pripad{"Length(<Nazev>)", "13"}, Pripad{"Round(2.5)", "3"}, Pripad{"Round(-2.5)", "-3"},
        Pripad{"Round(2.675 * 100)", "268"}, Pripad{"Trunc(2.9)", "2"}, Pripad{"Int(-2.7)", "-2"},
        Pripad{"Frac(2.75)", "0,75"}, Pripad{"Abs(-3)", "3"}, Pripad{"Abs(-1.5)", "1,5"},
        Pripad{"StrToFloat('1 234,5') + 1", "1235,5"}, Pripad{"StrToInt('42') * 2", "84"},
        Pripad{"IntToStr(42) + 'x'", "42x"}, Pripad{"FloatToStr(2.50)", "2,5"},
        Pripad{"DateToStr(StrToDate('2017-03-05'))", "5.3.2017"},
        Pripad{"StrToDate('5.3.2017') + 1", "6.3.2017"}));

// Without a band the aggregate still runs over all three rows. COUNT(MasterData1) counts rows. SUM
// of Cena is 60.5, and of Cena * Pocet it is 132.
INSTANTIATE_TEST_SUITE_P(
    Agregace, Hodnota,
    ::testing::Values(
        Pripad{"SUM(<ADOQuery1.\"Cena\">, MasterData1)", "60,5"},
        Pripad{"Sum(ADOQuery1.\"Cena\" * ADOQuery1.\"Pocet\")", "132"},
        Pripad{"COUNT(MasterData1)", "3"}, Pripad{"COUNT(<ADOQuery1.\"Pozn\">, MasterData1)", "1"},
        Pripad{"MIN(<ADOQuery1.\"Cena\">)", "10"}, Pripad{"MAX(<ADOQuery1.\"Cena\">)", "30"},
        Pripad{"AVG(<ADOQuery1.\"Pocet\">)", "2,33333333333333"},
        Pripad{"'Celkem ' + FormatFloat('0.00', SUM(ADOQuery1.Cena))", "Celkem 60,50"}));

// An aggregate reaches the context with its name, its argument and the band it names.
struct PripadAgregace {
  const char* vyraz;
  const char* funkce;
  const char* argument;
  // Empty when the aggregate names no band.
  const char* pasmo;
};

class Agregace : public ::testing::TestWithParam<PripadAgregace> {};

// Exactly one call must reach the context. The function name is normalised to upper case, the
// argument keeps its written text without the surrounding spaces, and the band keeps its letter
// case ("masterdata1").
TEST_P(Agregace, dostaneKontextSPasmem) {
  Kontext k;
  Vyraz::preloz(u8(GetParam().vyraz)).vyhodnot(k);
  ASSERT_EQ(k.volani.size(), 1u);
  EXPECT_EQ(k.volani[0].funkce, u8(GetParam().funkce));
  EXPECT_EQ(k.volani[0].vyraz, u8(GetParam().argument));
  EXPECT_EQ(k.volani[0].pasmo, u8(GetParam().pasmo));
}

// "Count(MasterData1)" shows that a lone band argument becomes the argument "1" plus that band.
// The last two cases put an aggregate inside IIF and IIF inside an aggregate.
INSTANTIATE_TEST_SUITE_P(
    Pasma, Agregace,
    ::testing::Values(PripadAgregace{"SUM(<ADOQuery1.\"Cena\">, MasterData1)", "SUM",
                                     "<ADOQuery1.\"Cena\">", "MasterData1"},
                      PripadAgregace{"sum( ADOQuery1.Cena * 2 )", "SUM", "ADOQuery1.Cena * 2", ""},
                      PripadAgregace{"Count(MasterData1)", "COUNT", "1", "MasterData1"},
                      PripadAgregace{"COUNT(<Castka>)", "COUNT", "<Castka>", ""},
                      PripadAgregace{"MAX(ADOQuery1.Cena, masterdata1)", "MAX", "ADOQuery1.Cena",
                                     "masterdata1"},
                      PripadAgregace{"IIF(True, AVG(1,MasterData1), 0)", "AVG", "1", "MasterData1"},
                      PripadAgregace{"MIN(IIF(1 = 1, ADOQuery1.Cena, 0))", "MIN",
                                     "IIF(1 = 1, ADOQuery1.Cena, 0)", ""}));

// The context's message must come through word for word, without the expression quote the
// evaluator adds to its own faults.
TEST(Vyraz, chybaPasmaOdKontextuProjde) {
  Kontext k;
  try {
    Vyraz::preloz("1 + AVG(1, Neexistuje)").vyhodnot(k);
    FAIL();
  } catch (const ChybaVyrazu& c) {
    EXPECT_EQ(c.text(), u8("Neznámé pásmo „Neexistuje“."));
  }
}

// An aggregate in the untaken branch of IIF must never be evaluated, so the context sees no call
// at all.
TEST(Vyraz, agregaceVNeprovedeneVetviSeNepta) {
  Kontext k;
  Vyraz::preloz("IIF(False, SUM(1, MasterData1), 0)").vyhodnot(k);
  EXPECT_TRUE(k.volani.empty());
}

// A value and how a memo shows it with a display format.
struct PripadFormatu {
  QVariant hodnota;
  FormatZobrazeni::Druh druh;
  const char* vzor;
  const char* ocekavano;
};

// Prints the value and the pattern, so a failing format case is identifiable.
std::ostream& operator<<(std::ostream& os, const PripadFormatu& p) {
  return os << p.hodnota.toString().toStdString() << " / " << p.vzor;
}

class Format : public ::testing::TestWithParam<PripadFormatu> {};

// The second argument builds a display format from the kind and pattern of the case.
TEST_P(Format, ceskyZapis) {
  const PripadFormatu& p = GetParam();
  EXPECT_EQ(NaText(p.hodnota, {p.druh, u8(p.vzor)}).toStdString(), std::string(p.ocekavano));
}

using D = FormatZobrazeni::Druh;

INSTANTIATE_TEST_SUITE_P(
    Cisla, Format,
    ::testing::Values(PripadFormatu{1234.5, D::Zadny, "", "1234,5"},
                      PripadFormatu{qlonglong(42), D::Zadny, "", "42"},
                      PripadFormatu{2.0, D::Zadny, "", "2"}, PripadFormatu{-0.0, D::Zadny, "", "0"},
                      PripadFormatu{1.0 / 3, D::Zadny, "", "0,333333333333333"},
                      PripadFormatu{1234.5, D::Cislo, "%2.2n", "1\u00A0234,50"},
                      PripadFormatu{1234.5, D::Cislo, "%2.2f", "1234,50"},
                      PripadFormatu{1234.5, D::Cislo, "%2.2m", "1\u00A0234,50 Kč"},
                      PripadFormatu{-1234567.5, D::Cislo, "%2.2n", "-1\u00A0234\u00A0567,50"},
                      PripadFormatu{999.995, D::Cislo, "%2.2n", "1\u00A0000,00"},
                      PripadFormatu{2.675, D::Cislo, "%2.2f", "2,68"},
                      PripadFormatu{1.005, D::Cislo, "%2.2f", "1,01"},
                      PripadFormatu{-0.004, D::Cislo, "%2.2f", "0,00"},
                      PripadFormatu{qlonglong(123456789012345678), D::Cislo, "%2.2n",
                                    "123\u00A0456\u00A0789\u00A0012\u00A0345\u00A0678,00"},
                      PripadFormatu{3.14159, D::Cislo, "%g", "3,14159"},
                      PripadFormatu{0.5, D::Cislo, "%8.3f", "   0,500"},
                      PripadFormatu{1234567.891, D::Cislo, "#,##0.00", "1\u00A0234\u00A0567,89"},
                      PripadFormatu{0.5, D::Cislo, "0.00", "0,50"},
                      PripadFormatu{QString("1234,5"), D::Cislo, "%2.2n", "1\u00A0234,50"},
                      PripadFormatu{QString("abc"), D::Cislo, "%2.2n", "abc"},
                      PripadFormatu{QString(""), D::Cislo, "%2.2n", ""},
                      PripadFormatu{QVariant(), D::Cislo, "%2.2n", ""},
                      PripadFormatu{QDate(2017, 3, 5), D::Cislo, "%2.2n", "5.3.2017"},
                      PripadFormatu{1234.5, D::Text, "", "1234,5"}));

// Pattern letters ignore case. "mm" after an hour means minutes, and "nn" always does. With no
// format, a midnight QDateTime shows only its date. Strings that parse as dates are reformatted,
// and the rest pass through unchanged. An invalid or null date gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Data, Format,
    ::testing::Values(
        PripadFormatu{QDate(2017, 3, 5), D::Zadny, "", "5.3.2017"},
        PripadFormatu{QDate(2017, 3, 5), D::Datum, "dd.mm.yyyy", "05.03.2017"},
        PripadFormatu{QDate(2017, 3, 5), D::Datum, "d.m.yyyy", "5.3.2017"},
        PripadFormatu{QDate(2017, 3, 5), D::Datum, "yyyy-mm-dd", "2017-03-05"},
        PripadFormatu{QDate(2017, 3, 5), D::Datum, "DD.MM.YY", "05.03.17"},
        PripadFormatu{QDateTime(QDate(2017, 3, 5), QTime(14, 7, 9)), D::Datum,
                      "dd.mm.yyyy hh:nn:ss", "05.03.2017 14:07:09"},
        PripadFormatu{QDateTime(QDate(2017, 3, 5), QTime(14, 7, 9)), D::Datum, "h:mm", "14:07"},
        PripadFormatu{QDateTime(QDate(2017, 3, 5), QTime(14, 7, 9)), D::Zadny, "",
                      "5.3.2017 14:07:09"},
        PripadFormatu{QDateTime(QDate(2017, 3, 5), QTime(0, 0)), D::Zadny, "", "5.3.2017"},
        PripadFormatu{QTime(8, 30), D::Zadny, "", "8:30:00"},
        PripadFormatu{QString("5.3.2017"), D::Datum, "dd.mm.yyyy", "05.03.2017"},
        PripadFormatu{QString("2017-03-05 10:20:30"), D::Datum, "d.m.yyyy hh:nn", "5.3.2017 10:20"},
        PripadFormatu{QString("zítra"), D::Datum, "dd.mm.yyyy", "zítra"},
        PripadFormatu{QVariant(), D::Datum, "dd.mm.yyyy", ""},
        PripadFormatu{QDate(), D::Zadny, "", ""}));

// Booleans print as True and False. Text that is not numeric passes a number format unchanged.
INSTANTIATE_TEST_SUITE_P(
    Ostatni, Format,
    ::testing::Values(PripadFormatu{true, D::Zadny, "", "True"},
                      PripadFormatu{false, D::Zadny, "", "False"},
                      PripadFormatu{QString("O'Brien | syn"), D::Zadny, "", "O'Brien | syn"},
                      PripadFormatu{QString("O'Brien"), D::Cislo, "%2.2n", "O'Brien"}));

// A memo's text and what it shows.
struct PripadTextu {
  const char* text;
  const char* ocekavano;
};

std::ostream& operator<<(std::ostream& os, const PripadTextu& p) { return os << p.text; }

class Memo : public ::testing::TestWithParam<PripadTextu> {};

// Replaces each "[...]" of the text with the text of its value, evaluated against a fresh context.
TEST_P(Memo, rozvine) {
  Kontext k;
  EXPECT_EQ(RozvinText(u8(GetParam().text), k).toStdString(), std::string(GetParam().ocekavano));
}

// A value's text is never expanded again: [<Hranate>] shows "[Page#]". A "]" inside a quoted
// string does not close the bracket, and a lone "]" outside one stays as is. After "#", n gives a
// number format, d a date format, and b two texts for false and true: "1" shows "Ano", empty shows
// "Ne". Line breaks inside a bracket count as spaces.
INSTANTIATE_TEST_SUITE_P(
    Zavorky, Memo,
    ::testing::Values(PripadTextu{"bez výrazů", "bez výrazů"}, PripadTextu{"", ""},
                      PripadTextu{"Faktura č. [CisloDokladu]\r\nStrana [Page#] z [TotalPages#]",
                                  "Faktura č. 20170042\r\nStrana 2 z 5"},
                      PripadTextu{"[<Castka>][<Platce>]", "1001"},
                      PripadTextu{"Odběratel: [<Nazev>].", "Odběratel: O'Brien | syn."},
                      PripadTextu{"[<Hranate>]", "[Page#]"},
                      PripadTextu{"[IIF(<Prazdna> = '', '[none]', <Prazdna>)]", "[none]"},
                      PripadTextu{"[']']", "]"}, PripadTextu{"a ] b", "a ] b"},
                      PripadTextu{"[Format('%2.2n', [<Castka>])] Kč", "100,00 Kč"},
                      PripadTextu{"[<Castka> #n%2.2f]", "100,00"},
                      PripadTextu{"[SUM(<ADOQuery1.\"Cena\">, MasterData1) #n%2.2n]", "60,50"},
                      PripadTextu{"[Date #ddd.mm.yyyy]", "15.03.2017"},
                      PripadTextu{"[<Platce> #bNe,Ano]/[<Prazdna> #bNe,Ano]", "Ano/Ne"},
                      PripadTextu{"[Page#]/[TotalPages#]", "2/5"},
                      PripadTextu{"[\n1 +\n1\n]", "2"}));

// The memo-wide format applies to every bracket that has no "#" of its own, and a "#" suffix
// overrides it. DPH is 100 * 0.21 = 21, shown as "21,00".
TEST(Vyraz, formatPametiPlatiProKazdouZavorku) {
  Kontext k;
  EXPECT_EQ(RozvinText("Cena: [<Castka>], DPH: [<Castka> * 0.21]", k,
                       {FormatZobrazeni::Druh::Cislo, "%2.2n"}),
            "Cena: 100,00, DPH: 21,00");
  EXPECT_EQ(RozvinText("[<Castka>] / [<Castka> #n0.0]", k, {FormatZobrazeni::Druh::Cislo, "%2.2f"}),
            "100,00 / 100,0");
}

// A copy keeps the text and gives the same value, and the original stays usable after copying. A
// default-constructed Vyraz evaluates to an invalid QVariant.
TEST(Vyraz, kopieVyhodnocujeStejne) {
  Kontext k;
  const Vyraz a = Vyraz::preloz("<Castka> * 3");
  const Vyraz b = a;
  EXPECT_EQ(b.text(), "<Castka> * 3");
  EXPECT_EQ(NaText(b.vyhodnot(k)), "300");
  EXPECT_EQ(NaText(a.vyhodnot(k)), "300");
  EXPECT_FALSE(Vyraz().vyhodnot(k).isValid());
}

// 20000 chained additions give 1 + 20000 = 20001. A long chain of operators must not count against
// the nesting limit.
TEST(Vyraz, dlouhyRetezOperatoruNeniVnoreni) {
  QString text = "1";
  for (int i = 0; i < 20000; ++i) text += " + 1";
  EXPECT_EQ(vypocti(text.toUtf8().constData()), "20001");
}

// 200 levels of parentheses or unary minus are still accepted. 200 minus signs cancel in pairs,
// leaving 1.
TEST(Vyraz, vnoreniDoDvouSetUrovniProjde) {
  const QString text = QString(200, u'(') + "1" + QString(200, u')');
  EXPECT_EQ(vypocti(text.toUtf8().constData()), "1");
  EXPECT_EQ(vypocti((QString(200, u'-') + "1").toUtf8().constData()), "1");
}

// A fault and what its Czech message says.
struct PripadChyby {
  const char* vyraz;
  const char* zprava;
};

std::ostream& operator<<(std::ostream& os, const PripadChyby& p) { return os << p.vyraz; }

class Chyby : public ::testing::TestWithParam<PripadChyby> {};

// Besides its own wording, every evaluation fault must quote the expression after "ve výrazu „".
TEST_P(Chyby, hlasiCesky) {
  Kontext k;
  try {
    const QString v = u8(GetParam().vyraz);
    Vyraz::preloz(v).vyhodnot(k);
    FAIL() << "no fault for " << GetParam().vyraz;
  } catch (const ChybaVyrazu& c) {
    EXPECT_TRUE(c.text().contains(u8(GetParam().zprava))) << c.text().toStdString();
    EXPECT_TRUE(c.text().contains(u8("ve výrazu „"))) << c.text().toStdString();
  }
}

// "(znak N)" is the 1-based position of the offending token: in "1 + Neznama" the name starts at
// 5. Faults come from parsing (missing brackets, unknown functions, wrong argument counts) and
// from evaluation (unknown names, division by zero, values of the wrong type, formats, ranges).
// div needs integer operands, and a boolean is not a number.
INSTANTIATE_TEST_SUITE_P(
    Vyrazy, Chyby,
    ::testing::Values(
        PripadChyby{"<Neznama>", "Neznámý název „Neznama“ ve výrazu „<Neznama>“ (znak 1)"},
        PripadChyby{"1 + Neznama", "Neznámý název „Neznama“ ve výrazu „1 + Neznama“ (znak 5)"},
        PripadChyby{"IIF(True, <Neznama>, 1)", "Neznámý název „Neznama“"},
        PripadChyby{"ADOQuery1.\"Nic\"", "Neznámé pole „ADOQuery1.\"Nic\"“"},
        PripadChyby{"<Jiny.\"Cena\">", "Neznámé pole „Jiny.\"Cena\"“"},
        PripadChyby{"", "Prázdný výraz"}, PripadChyby{"   ", "Prázdný výraz"},
        PripadChyby{"1 +", "Výraz předčasně končí"}, PripadChyby{"(1 + 2", "Chybí „)“"},
        PripadChyby{"1 2", "Neočekávaný symbol „2“ ve výrazu „1 2“ (znak 3)"},
        PripadChyby{"1 + * 2", "Neočekávaný symbol „*“"}, PripadChyby{"'abc", "Neukončený text"},
        PripadChyby{"1 ? 2", "Neočekávaný znak „?“"}, PripadChyby{"<Castka", "Chybí „>“"},
        PripadChyby{"<>", "Chybí název mezi „<“ a „>“"},
        PripadChyby{"ADOQuery1.", "chybí název pole"}, PripadChyby{"1 and", "Výraz předčasně"},
        PripadChyby{"and 1", "Před „and“ chybí hodnota"},
        PripadChyby{"Foo(1)", "Neznámá funkce „Foo“"},
        PripadChyby{"Copy('a', 1)", "Počet argumentů funkce „Copy“ má být 3, ne 2"},
        PripadChyby{"IIF(1, 2, 3, 4)", "Počet argumentů funkce „IIF“ má být 3, ne 4"},
        PripadChyby{"Round(1,5)", "Počet argumentů funkce „Round“ má být 1, ne 2"},
        PripadChyby{"Copy('a', 1, 2", "Chybí „)“"}, PripadChyby{"SUM()", "chybí argument"},
        PripadChyby{"SUM(1, 2)", "název pásma"}, PripadChyby{"SUM(1, MasterData1, 2)", "Chybí „)“"},
        PripadChyby{"[1, 2]", "jen argumentem funkce Format"},
        PripadChyby{"'a' #0", "Neplatný kód znaku"}, PripadChyby{"#55296", "Neplatný kód znaku"},
        PripadChyby{"1e999", "Číslo „1e999“ je mimo rozsah"},
        PripadChyby{"1e308 * 10", "Výsledek je mimo rozsah čísel"},
        PripadChyby{"1 / 0", "Dělení nulou ve výrazu „1 / 0“ (znak 3)"},
        PripadChyby{"1 / (<Castka> - 100)", "Dělení nulou"}, PripadChyby{"5 mod 0", "Dělení nulou"},
        PripadChyby{"5 div 0.0", "Dělení nulou"},
        PripadChyby{"7.5 div 2", "Hodnota 7,5 není celé číslo"},
        PripadChyby{"'abc' * 2", "Hodnota „abc“ není číslo"},
        PripadChyby{"<Nazev> - 1", "Hodnota „O'Brien | syn“ není číslo"},
        PripadChyby{"-'x'", "není číslo"}, PripadChyby{"True + 1", "Hodnota „True“ není číslo"},
        PripadChyby{"IIF('abc', 1, 2)", "Hodnota „abc“ není logická hodnota"},
        PripadChyby{"not 'abc'", "není logická hodnota"},
        PripadChyby{"StrToFloat('1,234.5')", "není číslo"},
        PripadChyby{"StrToDate('31.2.2017')", "není datum"},
        PripadChyby{"FormatDateTime('dd', 5)", "Hodnota „5“ není datum"},
        PripadChyby{"Format('%q', [1])", "Nesrozumitelný formát „%q“"},
        PripadChyby{"Format('%d %d', [1])", "Formátu „%d“ chybí hodnota"},
        PripadChyby{"Format('%d', [1.5])", "není celé číslo"},
        PripadChyby{"Date + 1e9", "Datum je mimo rozsah"}));

// More than 200 levels of parentheses, minus signs, lists or nested IIF must fail while parsing,
// before any context is involved. The message speaks either of depth or of the list.
TEST(Vyraz, prilisHlubokeVnoreniJeChyba) {
  for (const QString& text :
       {QString(201, u'(') + "1" + QString(201, u')'), QString(201, u'-') + "1",
        QString(100000, u'('), QString(5000, u'[') + QString(5000, u']'),
        QString("IIF(").repeated(300)}) {
    try {
      Vyraz::preloz(text);
      ADD_FAILURE() << "no fault at depth";
    } catch (const ChybaVyrazu& c) {
      EXPECT_TRUE(c.text().contains(u8("příliš hluboko")) || c.text().contains(u8("Seznam")))
          << c.text().toStdString();
    }
  }
}

// A long expression is quoted as its first 40 characters followed by an ellipsis (U+2026), never
// 41.
TEST(Vyraz, zpravaCitujeNejvyseCtyricetZnaku) {
  const QString dlouhy = "<Neznama> + " + QString("1 + ").repeated(50) + "1";
  try {
    Kontext k;
    Vyraz::preloz(dlouhy).vyhodnot(k);
    FAIL();
  } catch (const ChybaVyrazu& c) {
    EXPECT_TRUE(c.text().contains(dlouhy.left(40) + QChar(0x2026))) << c.text().toStdString();
    EXPECT_FALSE(c.text().contains(dlouhy.left(41)));
  }
}

struct PripadChybyTextu {
  const char* text;
  const char* zprava;
};

std::ostream& operator<<(std::ostream& os, const PripadChybyTextu& p) { return os << p.text; }

class ChybyTextu : public ::testing::TestWithParam<PripadChybyTextu> {};

// Faults found while expanding a memo come out as ChybaVyrazu, just as expression faults do.
TEST_P(ChybyTextu, hlasiCesky) {
  Kontext k;
  try {
    RozvinText(u8(GetParam().text), k);
    FAIL() << "no fault for " << GetParam().text;
  } catch (const ChybaVyrazu& c) {
    EXPECT_TRUE(c.text().contains(u8(GetParam().zprava))) << c.text().toStdString();
  }
}

// The position of an unmatched "[" is 1-based within the whole text: in "Cena [<Castka>" it is 6.
// An inner "[" opens a list and needs its own "]". Only bracket contents are evaluated, so the
// plain "Kč" before the bracket is left alone. #b needs two comma-separated texts and a value that
// reads as a boolean.
INSTANTIATE_TEST_SUITE_P(
    Texty, ChybyTextu,
    ::testing::Values(PripadChybyTextu{"Cena [<Castka>",
                                       "Chybí „]“ k „[“ na znaku 6 textu „Cena [<Castka>“"},
                      PripadChybyTextu{"[[<Castka>]", "Chybí „]“"},
                      PripadChybyTextu{"[IIF(1 = 1, ']', 2)", "Chybí „]“"},
                      PripadChybyTextu{"[]", "Prázdný výraz"},
                      PripadChybyTextu{"Kč [Kč]", "Neznámý název „Kč“ ve výrazu „Kč“"},
                      PripadChybyTextu{"[1 / 0] a", "Dělení nulou ve výrazu „1 / 0“"},
                      PripadChybyTextu{"[<Castka> #bAno]", "dva texty oddělené čárkou"},
                      PripadChybyTextu{"[<Nazev> #bNe,Ano]", "není logická hodnota"},
                      PripadChybyTextu{"[<Castka> #n%z]", "Nesrozumitelný formát „%z“"}));

// A display-format fault carries no expression quote. A number pattern is checked only when the
// value is a number: "%d" rejects 1.5, while a non-numeric string passes even the malformed
// "%2.2q".
TEST(Vyraz, spatnyFormatPametiJeChybaVyrazu) {
  try {
    NaText(1.5, {FormatZobrazeni::Druh::Cislo, "%2.2q"});
    FAIL();
  } catch (const ChybaVyrazu& c) {
    EXPECT_EQ(c.text(), u8("Nesrozumitelný formát „%2.2q“."));
  }
  try {
    NaText(1.5, {FormatZobrazeni::Druh::Cislo, "Cena %d"});
    FAIL();
  } catch (const ChybaVyrazu& c) {
    EXPECT_EQ(c.text(), u8("Hodnota 1,5 není celé číslo (formát „Cena %d“)."));
  }
  EXPECT_EQ(NaText(QString("abc"), {FormatZobrazeni::Druh::Cislo, "%2.2q"}), "abc");
}

}  // namespace
