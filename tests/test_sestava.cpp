// The report engine as a user sees its output: templates from tests/sablony filled from
// variables and an invoice database, written to PDF and read back with pdftotext; the QR
// symbol read back with zbarimg.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "DocasnaDatabaze.h"
#include "common/Cp1250.h"
#include "common/Format.h"
#include "common/Hodiny.h"
#include "report/Dotazy.h"
#include "report/Sestava.h"

// Failures show texts as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
// PrintTo sits in Qt's namespace so googletest finds it by argument-dependent lookup for QString;
// anywhere else googletest would use its default printer for failed QString comparisons.
QT_END_NAMESPACE

using namespace report;

namespace {

// Joins the test-template folder given by the build macro with the file name; it does not check
// that the file exists.
QString sablona(const char* jmeno) {
  return QStringLiteral(TARVION_SABLONY_TESTU "/") + QString::fromUtf8(jmeno);
}

// Returns an empty array when the file cannot be opened, so a test built on a missing template
// hands an empty text to nactiText, which the empty case of SpatnaSablona shows is refused.
QByteArray obsahSablony(const char* jmeno) {
  QFile f(sablona(jmeno));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Waits at most 120000 ms (two minutes) and ignores the exit code and standard error. If the
// program is missing or too slow, whatever was written so far, possibly nothing, is returned, and
// the calling expectation fails on that text.
QString spust(const QString& program, const QStringList& argumenty) {
  QProcess p;
  p.start(program, argumenty);
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// What a reader of the PDF sees, page by page (pdftotext parts pages with a form feed).
// The thousands separator is a no-break space; a reader sees a blank.
QStringList strankyPdf(const QString& pdf) {
  // -layout keeps the columns of one band on one text line, which radkyStrany and the
  // line-distance checks rely on; "-" sends the text to standard output.
  QString text =
      spust(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  text.replace(QChar(0x00A0), u' ');
  QStringList stranky = text.split(u'\f');
  // A form feed after the last page leaves an empty last piece; dropping it makes size() equal the
  // page count that the tests compare with Dokument::pocetStran.
  if (!stranky.isEmpty() && stranky.back().trimmed().isEmpty()) stranky.removeLast();
  return stranky;
}

// Members are initialised in declaration order, so slozka exists before cesta asks it for a path;
// swapping the two would build cesta from a folder not yet created. The file lives as long as the
// Pdf, because the temporary folder is removed with it.
struct Pdf {
  QTemporaryDir slozka;
  QString cesta = slozka.filePath(QStringLiteral("sestava.pdf"));
  QStringList stranky;
  // Pages are joined again with form feeds, so vPoradi can check order across pages while a search
  // text never matches across a page break.
  QString text() const { return stranky.join(u'\f'); }
};

// The Pdf is kept on the heap so its temporary folder, and the file other tools read through
// cesta, stays in place for as long as the caller holds the pointer.
std::unique_ptr<Pdf> doPdf(const Dokument& d, const Dokument::MetadataPdf& m = {}) {
  auto pdf = std::make_unique<Pdf>();
  d.ulozPdf(pdf->cesta, m);
  pdf->stranky = strankyPdf(pdf->cesta);
  return pdf;
}

// zbarimg with --raw -q prints only the decoded data. One trailing newline is removed so the
// result compares equal to kPlatba. A failed save returns a readable marker, so the comparison
// fails with a message instead of reading a stale file.
QString precti(const QImage& obrazek) {
  QTemporaryDir slozka;
  const QString png = slozka.filePath(QStringLiteral("kod.png"));
  if (!obrazek.save(png)) return QStringLiteral("(obrázek nelze uložit)");
  QString s =
      spust(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
  if (s.endsWith(u'\n')) s.chop(1);
  return s;
}

// The engine's own money format with its no-break spaces turned into blanks, matching what
// strankyPdf returns, so expected sums can be built without hard-coding separators.
QString penize(double castka) { return FormatPenize(castka).replace(QChar(0x00A0), u' '); }

// The invoice database: invoices and their items.
struct Faktury : DocasnaDatabaze {
  // Every invoice gets the same customer name; the value vloz returns is used as the invoice's id
  // by polozka and by the IdFaktury variable.
  qint64 faktura(const QString& cislo) {
    return pripojeni.vloz(QStringLiteral("INSERT INTO Faktura (Cislo, Nazev1) VALUES (?, ?)"),
                          {cislo, QStringLiteral("Odběratel a.s.")});
  }
  // Each item is one unit whose unit price equals its total, so a report column of either shows
  // the same amount.
  void polozka(qint64 faktura, const QString& kod, const QString& text, double celkem) {
    pripojeni.proved(QStringLiteral("INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, "
                                    "PocetMJ, CenaMJ, CenaCelkem) VALUES (?, ?, ?, 1, ?, ?)"),
                     {faktura, kod, text, celkem, celkem});
  }
  // Items K0001… with prices that do not add up in binary: 0.1, 0.2, 0.3 and so on.
  std::vector<double> polozky(qint64 faktura, int pocet) {
    // Price of item i is 1000 + i*0.1 + (i mod 7)*0.01, for example i = 12 gives 1001.25 and i =
    // 100 gives 1010.02. Codes are zero-padded to four digits, K0001 to K0100.
    std::vector<double> ceny;
    db::Transakce t(pripojeni);
    for (int i = 1; i <= pocet; ++i) {
      const double cena = 1000 + i * 0.1 + (i % 7) * 0.01;
      ceny.push_back(cena);
      polozka(faktura, QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')),
              QStringLiteral("Položka %1").arg(i), cena);
    }
    // All inserts go through one transaction and are confirmed only here, after the last row.
    t.potvrd();
    return ceny;
  }
  // Counts the rows of every invoice, so a refused statement that had deleted or added rows would
  // change this number.
  qint64 polozkyCelkem() {
    db::Prikaz p(pripojeni, QStringLiteral("SELECT COUNT(*) FROM Polozky"), {});
    // The cursor is moved onto the single result row before column 0 is read.
    p.dalsi();
    return p.hodnota(0).toLongLong();
  }
};

// Clearing first removes variables from earlier calls and the template's own variables, so only
// these three remain; the id is passed as text.
void promenneFaktury(Sestava& s, qint64 id) {
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("IdFaktury"), QString::number(id));
  s.pridejPromennou(QStringLiteral("CisloDokladu"), QStringLiteral("FA20240001"));
  s.pridejPromennou(QStringLiteral("SestavaNadpis"), QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD"));
}

// Where each text starts in the whole output; -1 when missing.
std::vector<qsizetype> pozice(const QString& text, const QStringList& hledane) {
  // indexOf finds the first occurrence, so a text that also appears earlier, say in a page header,
  // is judged by that earlier place.
  std::vector<qsizetype> v;
  for (const QString& h : hledane) v.push_back(text.indexOf(h));
  return v;
}

// Two passes: first each text must be present, then each must start after the one before it. A
// missing text has -1, so it also fails the order check next to it.
void vPoradi(const QString& text, const QStringList& hledane) {
  const auto p = pozice(text, hledane);
  for (size_t i = 0; i < p.size(); ++i)
    EXPECT_GE(p[i], 0) << "chybí „" << hledane[qsizetype(i)].toStdString() << "“ v\n"
                       << text.toStdString();
  for (size_t i = 1; i < p.size(); ++i)
    EXPECT_LT(p[i - 1], p[i]) << "„" << hledane[qsizetype(i)].toStdString() << "“ je před „"
                              << hledane[qsizetype(i) - 1].toStdString() << "“";
}

// ---------------------------------------------------------------------------------------
// Values in their places

TEST(Sestava, VariablesAndQueryRowsReadInOrder) {
  // A second invoice with its own item checks that the query filters by IdFaktury: its row must
  // not reach the output.
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA20240001"));
  db.polozka(id, QStringLiteral("K001"), QStringLiteral("Stůl dubový"), 1200.5);
  db.polozka(id, QStringLiteral("K002"), QStringLiteral("Židle"), 350);
  db.polozka(id, QStringLiteral("K003"), QStringLiteral("Lampa"), 99.9);
  const qint64 jina = db.faktura(QStringLiteral("FA20240002"));
  db.polozka(jina, QStringLiteral("X999"), QStringLiteral("Cizí položka"), 1);

  Sestava s;
  s.nactiSoubor(sablona("polozky.fr3"));
  // soubor() reports the absolute path even though the template was opened through sablona's path.
  EXPECT_EQ(s.soubor(), QFileInfo(sablona("polozky.fr3")).absoluteFilePath());
  EXPECT_EQ(s.nazev(), QStringLiteral("Položky faktury"));
  promenneFaktury(s, id);
  s.nastavPripojeni(&db.pripojeni);
  const Dokument d = s.priprav();
  ASSERT_EQ(d.pocetStran(), 1);
  // The page size comes back in millimetres; 210 by 297 is A4.
  EXPECT_EQ(d.velikostStranyMm(0), QSizeF(210, 297));
  const auto pdf = doPdf(d);
  ASSERT_EQ(pdf->stranky.size(), 1);
  // 1 650,40 is the sum 1200.5 + 350 + 99.9, shown with a comma for decimals and a blank for
  // thousands.
  vPoradi(pdf->text(), {"FAKTURA - DAŇOVÝ DOKLAD", "Číslo faktury: FA20240001", "Kód", "K001",
                        "Stůl dubový", "1 200,50", "K002", "Židle", "350,00", "K003", "Lampa",
                        "99,90", "Celkem za položky:", "1 650,40", "Strana 1 z 1"});
  EXPECT_FALSE(pdf->text().contains(QStringLiteral("Cizí"))) << "rows of another invoice";
}

// MIN and MAX of texts follow Czech order ("ch" after "h", "č" after "c"), as "<" does.
TEST(Sestava, MinAndMaxOfTextsFollowCzechOrder) {
  // The query returns constants, so the database is empty; a connection is still set because
  // without one queries yield no rows. With a plain code-point compare chata would sort before cop
  // because h precedes o; under Czech rules ch comes after h, so MAX is chata and MIN is cop.
  Faktury db;
  const QByteArray xml =
      "<TfrxReport><TfrxDataPage Name=\"Data\"><TfrxADOQuery Name=\"Q\" SQL.Text=\"SELECT "
      "'hrad' AS Slovo UNION ALL SELECT 'chata' UNION ALL SELECT 'cop' UNION ALL SELECT "
      "'&#268;&#225;p' UNION ALL SELECT 'd&#367;m'\"/></TfrxDataPage>"
      "<TfrxReportPage Name=\"Page1\">"
      "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" DataSet=\"Q\"><TfrxMemoView "
      "Name=\"R\" Width=\"600\" Height=\"20\" Text=\"[Q.&#34;Slovo&#34;]\"/></TfrxMasterData>"
      "<TfrxFooter Name=\"F\" Height=\"20\"><TfrxMemoView Name=\"M\" Width=\"600\" "
      "Height=\"20\" Text=\"od [MIN(&#60;Q.&#34;Slovo&#34;&#62;,MasterData1)] do "
      "[MAX(&#60;Q.&#34;Slovo&#34;&#62;,MasterData1)] [IIF('&#268;&#225;p' &#60; 'd&#367;m', "
      "'ano', 'ne')]\"/></TfrxFooter>"
      "</TfrxReportPage></TfrxReport>";
  Sestava s;
  s.nactiText(xml);
  s.nastavPripojeni(&db.pripojeni);
  // The IIF compares two of the words with the plain < operator, and ano shows that it uses the
  // same Czech order as MIN and MAX.
  EXPECT_TRUE(doPdf(s.priprav())->text().contains(QStringLiteral("od cop do chata ano")));
}

// One Sestava is prepared twice; the second Dokument must reflect variables changed between the
// calls rather than values kept from the first run.
TEST(Sestava, PreparingAgainGivesTheSamePagesAndSeesNewVariables) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozka(id, QStringLiteral("K001"), QStringLiteral("Stůl"), 10);
  Sestava s;
  s.nactiSoubor(sablona("polozky.fr3"));
  promenneFaktury(s, id);
  s.nastavPripojeni(&db.pripojeni);
  EXPECT_TRUE(doPdf(s.priprav())->text().contains(QStringLiteral("FA20240001")));
  // vyprazdniPromenne removes every variable, so IdFaktury has to be set again or the second run's
  // query would lack its invoice id.
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("IdFaktury"), QString::number(id));
  s.pridejPromennou(QStringLiteral("CisloDokladu"), QStringLiteral("DRUHÉ"));
  s.pridejPromennou(QStringLiteral("SestavaNadpis"), QStringLiteral("Dobropis"));
  const QString t = doPdf(s.priprav())->text();
  EXPECT_TRUE(t.contains(QStringLiteral("Číslo faktury: DRUHÉ"))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("Dobropis")));
}

// Both spellings stay in the list in insertion order, but when the template reads the name, letter
// case is ignored and the first entry wins.
TEST(Sestava, TheFirstVariableOfANameWinsLetterCaseAside) {
  Sestava s;
  s.nactiSoubor(sablona("polozky.fr3"));
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("sestavanadpis"), QStringLiteral("První"));
  s.pridejPromennou(QStringLiteral("SestavaNadpis"), QStringLiteral("Druhý"));
  // The apostrophe and the bar are printed as given, not read as expression syntax.
  s.pridejPromennou(QStringLiteral("CisloDokladu"), QStringLiteral("O'Brien | syn"));
  EXPECT_EQ(s.jmenaPromennych(), QStringList({"sestavanadpis", "SestavaNadpis", "CisloDokladu"}));
  const QString t = doPdf(s.priprav())->text();
  EXPECT_TRUE(t.contains(QStringLiteral("První"))) << t.toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("Druhý")));
  EXPECT_TRUE(t.contains(QStringLiteral("Číslo faktury: O'Brien | syn")));
}

// Without nastavPripojeni the query has no rows: the title band prints, and the text Celkem za
// položky must not reach the output.
TEST(Sestava, WithoutAConnectionTheQueriesAreEmpty) {
  Sestava s;
  s.nactiSoubor(sablona("polozky.fr3"));
  promenneFaktury(s, 1);
  const auto pdf = doPdf(s.priprav());
  EXPECT_TRUE(pdf->text().contains(QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD")));
  EXPECT_FALSE(pdf->text().contains(QStringLiteral("Celkem za položky")));
}

// ---------------------------------------------------------------------------------------
// Pages

// The rows of each page: line number, code and price as the reader sees them.
struct RadekStrany {
  // Line number as printed before its dot, item code and price converted back to a number.
  int cislo;
  QString kod;
  double cena;
};
// Matches lines such as "12. K0012 Položka 12 1 001,25"; MultilineOption makes ^ and $ anchor each
// line, so headers and totals are skipped. The price drops its blanks and turns the comma into a
// dot, so "1 001,25" becomes 1001.25. The expression is static, compiled once.
std::vector<RadekStrany> radkyStrany(const QString& strana) {
  static const QRegularExpression radek(
      QStringLiteral("^\\s*(\\d+)\\.\\s+(K\\d{4})\\s+Položka \\d+\\s+([\\d ]+,\\d\\d)\\s*$"),
      QRegularExpression::MultilineOption);
  std::vector<RadekStrany> v;
  for (auto m = radek.globalMatch(strana); m.hasNext();) {
    const auto r = m.next();
    QString cena = r.captured(3);
    cena.remove(u' ').replace(u',', u'.');
    v.push_back({r.captured(1).toInt(), r.captured(2), cena.toDouble()});
  }
  return v;
}

// 100 items of strany.fr3 must fill exactly three pages, with a title only on the first page and a
// continuation heading on the others.
TEST(Sestava, PageNumbersAndSumsOverAMasterBandThatSpansPages) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  const std::vector<double> ceny = db.polozky(id, 100);
  Sestava s;
  s.nactiSoubor(sablona("strany.fr3"));
  promenneFaktury(s, id);
  s.nastavPripojeni(&db.pripojeni);
  const Dokument d = s.priprav();
  const auto pdf = doPdf(d);
  ASSERT_EQ(d.pocetStran(), 3);
  ASSERT_EQ(pdf->stranky.size(), 3);

  // The expected line number carries across pages, so numbering must continue rather than restart
  // on each page.
  int dalsiRadek = 1;
  // Unrounded prices are summed in long double so the expected totals do not pick up extra binary
  // rounding before penize formats them to cents.
  long double vsechny = 0;
  for (int i = 0; i < 3; ++i) {
    const QString& strana = pdf->stranky[i];
    SCOPED_TRACE(strana.toStdString());
    EXPECT_TRUE(strana.contains(QStringLiteral("Strana %1 z 3").arg(i + 1)));
    EXPECT_EQ(strana.contains(QStringLiteral("Pokračování přehledu FA20240001")), i > 0);
    EXPECT_EQ(strana.contains(QStringLiteral("Přehled položek faktury")), i == 0);
    EXPECT_TRUE(strana.contains(QStringLiteral("Řádek"))) << "the header on every page";
    const auto radky = radkyStrany(strana);
    ASSERT_FALSE(radky.empty());
    long double naStrane = 0;
    for (const RadekStrany& r : radky) {
      EXPECT_EQ(r.cislo, dalsiRadek);
      EXPECT_EQ(r.kod, QStringLiteral("K%1").arg(dalsiRadek, 4, 10, QLatin1Char('0')));
      // The printed price is the stored one rounded to cents; EXPECT_DOUBLE_EQ allows a difference
      // of a few units in the last place after parsing.
      EXPECT_DOUBLE_EQ(r.cena, std::round(ceny[size_t(dalsiRadek - 1)] * 100) / 100);
      naStrane += ceny[size_t(dalsiRadek - 1)];
      ++dalsiRadek;
    }
    vsechny += naStrane;
    // The per-page sum must cover exactly the rows printed on that page.
    EXPECT_TRUE(strana.contains(QStringLiteral("Na této straně: ") + penize(double(naStrane))));
  }
  // 101 means rows 1 to 100 were each seen once, in order, with no gap or repeat.
  EXPECT_EQ(dalsiRadek, 101) << "every row once";
  const QString posledni = pdf->stranky[2];
  // The grand total, the item count and the last page footer follow the last row on page 3.
  vPoradi(posledni, {"K0100", QStringLiteral("Celkem: ") + penize(double(vsechny)),
                     "Počet položek: 100", "Strana 3 z 3"});
}

// A page count in a view that grows with its text may move the layout: the report is laid
// out again with the count.
TEST(Sestava, PageCountInAGrowingViewIsRightOnEveryPage) {
  // The same template with its page-footer memo set to grow with its text; a page count in such a
  // view must still be right on every page.
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozky(id, 100);
  QByteArray xml = obsahSablony("strany.fr3");
  const QByteArray strana = "HAlign=\"haRight\" Text=\"Strana [Page#] z [TotalPages#]\"";
  // Guards the replace below: without the match the test would silently run the unchanged
  // template.
  ASSERT_TRUE(xml.contains(strana));
  xml.replace(strana, "StretchMode=\"smActualHeight\" " + strana);
  Sestava s;
  s.nactiText(xml);
  promenneFaktury(s, id);
  s.nastavPripojeni(&db.pripojeni);
  const auto pdf = doPdf(s.priprav());
  ASSERT_EQ(pdf->stranky.size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(pdf->stranky[i].contains(QStringLiteral("Strana %1 z 3").arg(i + 1)));
}

// Opening a folder throws ChybaSestavy and leaves no file name behind.
TEST(Sestava, AFolderIsNoTemplate) {
  QTemporaryDir slozka;
  Sestava s;
  EXPECT_THROW(s.nactiSoubor(slozka.path()), ChybaSestavy);
  EXPECT_TRUE(s.soubor().isEmpty());
}

struct PripadPaticky {
  // radku is the number of items, drzetPaticku switches KeepFooter on, stran is the expected page
  // count and the rest describe page 1.
  int radku;
  bool drzetPaticku;
  int stran;
  int radkuNaPrvni;  // rows on page 1
  bool patickaNaPrvni, souhrnNaPrvni;
};

class Paticky : public ::testing::TestWithParam<PripadPaticky> {};

// A footer or a summary that does not fit goes to the next page; KeepFooter takes the last
// row with it. Rows are 10 mm, the page holds 26 of them above the page footer.
TEST_P(Paticky, GoToTheNextPageWhenTheyDoNotFit) {
  const PripadPaticky& p = GetParam();
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  const std::vector<double> ceny = db.polozky(id, p.radku);
  QByteArray xml = obsahSablony("paticky.fr3");
  // The switch works only while paticky.fr3 spells the attribute exactly KeepFooter="False".
  if (p.drzetPaticku) xml.replace("KeepFooter=\"False\"", "KeepFooter=\"True\"");
  Sestava s;
  s.nactiText(xml);
  promenneFaktury(s, id);
  s.nastavPripojeni(&db.pripojeni);
  const auto pdf = doPdf(s.priprav());
  ASSERT_EQ(pdf->stranky.size(), p.stran) << pdf->text().toStdString();
  const QString& prvni = pdf->stranky[0];
  SCOPED_TRACE(pdf->text().toStdString());
  // Each data row prints the word Řádek followed by a blank, so this counts the rows on page 1.
  EXPECT_EQ(prvni.count(QStringLiteral("Řádek ")), p.radkuNaPrvni);
  EXPECT_EQ(prvni.contains(QStringLiteral("Patička dat:")), p.patickaNaPrvni);
  EXPECT_EQ(prvni.contains(QStringLiteral("Souhrn sestavy")), p.souhrnNaPrvni);
  long double soucet = 0;
  for (const double c : ceny) soucet += c;
  // The sum may be written either with or without a thousands separator, so both forms are
  // accepted.
  EXPECT_TRUE(pdf->text().contains(QStringLiteral("Patička dat: ") +
                                   QString::number(double(soucet), 'f', 2).replace(u'.', u',')) ||
              pdf->text().contains(QStringLiteral("Patička dat: ") + penize(double(soucet))));
  for (int i = 0; i < p.stran; ++i)
    EXPECT_TRUE(pdf->stranky[i].contains(QStringLiteral("Strana %1 z %2").arg(i + 1).arg(p.stran)));
  // Whatever the paging, the last row comes before the data footer, that before the summary, and
  // the last page footer ends the text.
  vPoradi(pdf->text(), {QStringLiteral("Řádek %1 ").arg(p.radku), "Patička dat:", "Souhrn sestavy",
                        QStringLiteral("Strana %1 z %1").arg(p.stran)});
}

// 24 rows leave room for the footer and the summary on page 1. At 25 only the footer fits, and at
// 26 both move. With KeepFooter, row 26 moves along with the footer, leaving 25. At 52 rows both
// pages are full of rows and the footers open page 3.
INSTANTIATE_TEST_SUITE_P(Sestava, Paticky,
                         ::testing::Values(PripadPaticky{24, false, 1, 24, true, true},
                                           PripadPaticky{25, false, 2, 25, true, false},
                                           PripadPaticky{26, false, 2, 26, false, false},
                                           PripadPaticky{26, true, 2, 25, false, false},
                                           PripadPaticky{52, false, 3, 26, false, false}));

// ---------------------------------------------------------------------------------------
// Czech text

const QString kPismena = QStringLiteral("ěščřžýáíéůú ĚŠČŘŽÝÁÍÉŮÚ");

// The letters reach the report in three ways: as the item text read by the query, as the Pismena
// variable, and as text written in the template. IdFaktury points the query at the invoice made
// here.
QString textCestiny(const QByteArray& xml) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozka(id, QStringLiteral("K1"), kPismena, 1);
  Sestava s;
  s.nactiText(xml);
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("IdFaktury"), QString::number(id));
  s.pridejPromennou(QStringLiteral("Pismena"), kPismena);
  s.nastavPripojeni(&db.pripojeni);
  return doPdf(s.priprav())->text();
}

// Each of seven labelled lines, one per font or source in cestina.fr3, must be followed by the
// whole letter set, so any letter lost or replaced in any font fails the test.
void cestinaCela(const QString& t) {
  for (const char* radek : {"Šablona: ", "Proměnná: ", "Patkové: ", "Neproporcionální: ",
                            "Neznámé písmo: ", "Tahoma: ", "Dotaz: "})
    EXPECT_TRUE(t.contains(QString::fromUtf8(radek) + kPismena)) << radek << " chybí v\n"
                                                                 << t.toStdString();
}

TEST(Sestava, CzechLettersComeOutOfThePdfIntactInEveryFont) {
  cestinaCela(textCestiny(obsahSablony("cestina.fr3")));
}

// doCp1250 turns the whole text into code page 1250 bytes while the declaration still says utf-8;
// the reader must still decode each value correctly.
TEST(Sestava, AttributesInCodePage1250UnderAUtf8DeclarationAreReadAs1250) {
  const QString utf8 = QString::fromUtf8(obsahSablony("cestina.fr3"));
  // The whole file in 1250, and a file where only some values are: each is read as it is.
  cestinaCela(textCestiny(doCp1250(utf8)));
  QByteArray smisene = obsahSablony("cestina.fr3");
  const QByteArray puvodni = QStringLiteral("Šablona: ").toUtf8() + kPismena.toUtf8();
  // Guards the replace, so the mixed file really has one value in 1250 and the rest in UTF-8.
  ASSERT_TRUE(smisene.contains(puvodni));
  smisene.replace(puvodni, doCp1250(QStringLiteral("Šablona: ") + kPismena));
  cestinaCela(textCestiny(smisene));
}

// Here the declaration itself names windows-1250 and the bytes match it.
TEST(Sestava, ADeclaredCodePageIsFollowed) {
  QString text = QString::fromUtf8(obsahSablony("cestina.fr3"));
  text.replace(QStringLiteral("encoding=\"utf-8\""), QStringLiteral("encoding=\"windows-1250\""));
  cestinaCela(textCestiny(doCp1250(text)));
}

// ---------------------------------------------------------------------------------------
// QR

const QString kPlatba =
    QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:1234.50*CC:CZK*MSG:Zboží");

// The three variables feed the expression of the QR view in qr.fr3; the symbol must decode to
// kPlatba.
void sestavaQr(Sestava& s) {
  s.nactiSoubor(sablona("qr.fr3"));
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("Ucet"), QStringLiteral("CZ6508000000192000145399"));
  s.pridejPromennou(QStringLiteral("Castka"), QStringLiteral("1234.50"));
  s.pridejPromennou(QStringLiteral("Zprava"), QStringLiteral("Zboží"));
}

TEST(Sestava, TheQrSymbolReadsAsTheExpressionsText) {
  Sestava s;
  sestavaQr(s);
  const Dokument d = s.priprav();
  // Page 0 is rendered with 200 as the second argument, the value jeBarva treats as dots per inch
  // for obrazek, and the symbol is read straight from that image.
  EXPECT_EQ(precti(d.obrazek(0, 200)), kPlatba);
}

// The QR symbol written into the PDF must be readable as well, not only the one rendered in
// memory.
TEST(Sestava, TheQrSymbolInThePdfReadsAsTheExpressionsText) {
  Sestava s;
  sestavaQr(s);
  const auto pdf = doPdf(s.priprav());
  QTemporaryDir slozka;
  const QString koren = slozka.filePath(QStringLiteral("strana"));
  // pdftoppm renders the PDF at 300 dpi; -singlefile writes koren.png without a page suffix, which
  // is the file read next.
  spust(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), pdf->cesta, koren});
  EXPECT_EQ(precti(QImage(koren + QStringLiteral(".png"))), kPlatba);
  EXPECT_TRUE(pdf->text().contains(QStringLiteral("Platba QR kódem: 1234.50 Kč")));
}

// ---------------------------------------------------------------------------------------
// Broken templates

struct PripadChyby {
  // popis only describes the case; test names use the index, because googletest allows only
  // letters, digits and underscores in names.
  const char* popis;
  QByteArray xml;
};

class SpatnaSablona : public ::testing::TestWithParam<PripadChyby> {};

// A refused template must throw with a non-empty reason and leave the Sestava empty: no text and
// no Page1 object from a partly read file.
TEST_P(SpatnaSablona, IsRefusedWithAReason) {
  Sestava s;
  try {
    s.nactiText(GetParam().xml);
    FAIL() << "načteno";
  } catch (const ChybaSestavy& e) {
    EXPECT_FALSE(e.text().isEmpty());
  }
  EXPECT_TRUE(s.text().isEmpty());
  EXPECT_FALSE(s.maObjekt(QStringLiteral("Page1")));
}

// Cuts faktura.fr3 to the given share of its bytes; 0.999 removes only the last few bytes, so the
// end tag is incomplete.
QByteArray useknuta(double podil) {
  const QByteArray x = obsahSablony("faktura.fr3");
  return x.left(qsizetype(x.size() * podil));
}

// Well-formed XML nested 200 levels deep, so the refusal must come from the depth and not from a
// syntax error.
QByteArray vnorena(int hloubka) {
  QByteArray x = "<TfrxReport>";
  for (int i = 0; i < hloubka; ++i) x += "<a>";
  for (int i = 0; i < hloubka; ++i) x += "</a>";
  return x + "</TfrxReport>";
}

// The cases cover empty or blank input, plain text, binary bytes, cut-off files, a wrong root
// element, mismatched tags, an unclosed comment and deep nesting.
INSTANTIATE_TEST_SUITE_P(
    Sestava, SpatnaSablona,
    ::testing::Values(PripadChyby{"prázdná", ""}, PripadChyby{"jen mezery", "  \r\n "},
                      PripadChyby{"text", "Toto není šablona."},
                      PripadChyby{"binární", QByteArray("\x00\x01\x02\xFF\xFE PK\x03\x04", 10)},
                      PripadChyby{"useknutá v půli", useknuta(0.5)},
                      PripadChyby{"useknutá před koncem", useknuta(0.999)},
                      PripadChyby{"useknutá v hodnotě", "<TfrxReport Name=\"abc"},
                      PripadChyby{"jiný kořen", "<?xml version=\"1.0\"?><html><body/></html>"},
                      PripadChyby{"nespárované značky", "<TfrxReport><a></b></TfrxReport>"},
                      PripadChyby{"neukončený komentář", "<TfrxReport><!-- jen tak"},
                      PripadChyby{"hluboké vnoření", vnorena(200)}),
    [](const auto& info) { return "Pripad" + std::to_string(info.index); });

// The file is written in steps of 1000 memos until it reaches 50 MiB; it is otherwise well-formed,
// so the refusal must come from its size.
TEST(Sestava, AFiftyMegabyteFileIsRefused) {
  QTemporaryDir slozka;
  const QString cesta = slozka.filePath(QStringLiteral("obri.fr3"));
  {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TfrxReport>\n");
    const QByteArray memo =
        "<TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Width=\"10\" Height=\"10\" Text=\"xxxxxxxx"
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"/>\n";
    while (f.size() < 50 * 1024 * 1024) f.write(memo.repeated(1000));
    f.write("</TfrxReport>\n");
  }
  Sestava s;
  EXPECT_THROW(s.nactiSoubor(cesta), ChybaSestavy);
  EXPECT_TRUE(s.soubor().isEmpty());
  EXPECT_TRUE(s.text().isEmpty());
}

// Loading a missing file does not throw here, since any exception would fail the test; it drops
// the template loaded before and leaves a report that prepares to zero pages.
TEST(Sestava, AMissingFileLeavesAnEmptyReport) {
  Sestava s;
  s.nactiSoubor(sablona("polozky.fr3"));
  ASSERT_FALSE(s.nazev().isEmpty());
  s.nactiSoubor(sablona("neni.fr3"));
  EXPECT_TRUE(s.soubor().isEmpty());
  EXPECT_TRUE(s.nazev().isEmpty());
  EXPECT_TRUE(s.text().isEmpty());
  EXPECT_FALSE(s.maObjekt(QStringLiteral("ADOQuery1")));
  EXPECT_EQ(s.priprav().pocetStran(), 0);
}

// Unknown elements, attributes, a DOCTYPE with an entity, a comment and unhandled views such as
// TfrxRichView must not stop reading. Entities in the name are decoded, and a lone & is kept as
// is.
TEST(Sestava, UnknownElementsAndAttributesAreSkipped) {
  const QByteArray xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE report [ <!ENTITY x \"y\"> ]>\n"
      "<TfrxReport Neznamy=\"1\" ReportOptions.Name=\"A &amp; B &lt;C&gt; &quot;D&quot; & E\">\n"
      "  <!-- komentář --><TfrxNeznamyObjekt Name=\"X\"><Cokoli a='1'/></TfrxNeznamyObjekt>\n"
      "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"148\" PaperHeight=\"105,0\" "
      "LeftMargin=\"5.5\" Whatever=\"\">\n"
      "    <TfrxGroupHeader Name=\"G\" Height=\"20\"/>\n"
      "    <TfrxReportTitle Name=\"T\" Height=\"20\" Top=\"0\" Width=\"400\" Zvlastni=\"ano\">\n"
      "      <TfrxRichView Name=\"R\" Text=\"{\\rtf1}\"/>\n"
      "      <TfrxMemoView Name=\"M\" Left=\"0\" Top=\"0\" Width=\"400\" Height=\"20\" "
      "Highlight.Condition=\"x\" Text=\"Čte se dál\"><Formats><item/></Formats></TfrxMemoView>\n"
      "    </TfrxReportTitle>\n"
      "  </TfrxReportPage>\n"
      "</TfrxReport>\n";
  Sestava s;
  s.nactiText(xml);
  EXPECT_EQ(s.nazev(), QStringLiteral("A & B <C> \"D\" & E"));
  // An object named X inside an unknown element is still found, and maObjekt ignores letter case.
  EXPECT_TRUE(s.maObjekt(QStringLiteral("x")));
  const Dokument d = s.priprav();
  ASSERT_EQ(d.pocetStran(), 1);
  // A paper height written with a decimal comma, 105,0, is read as 105.
  EXPECT_EQ(d.velikostStranyMm(0), QSizeF(148, 105));
  EXPECT_TRUE(doPdf(d)->text().contains(QStringLiteral("Čte se dál")));
}

// A memo named ADOQuery1 is an object but not a query: nastavSql refuses it with the name in the
// message, and priprav fails naming the data band and its DataSet.
TEST(Sestava, AnObjectNamedLikeAQueryThatIsNoneIsAFault) {
  const QByteArray xml =
      "<TfrxReport><TfrxReportPage Name=\"Page1\">"
      "<TfrxReportTitle Name=\"T\" Height=\"20\"><TfrxMemoView Name=\"ADOQuery1\" Width=\"10\" "
      "Height=\"10\"/></TfrxReportTitle>"
      "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" DataSet=\"ADOQuery1\"/>"
      "</TfrxReportPage></TfrxReport>";
  Sestava s;
  s.nactiText(xml);
  // maObjekt ignores letter case while jeDotaz still says no, since the object is a memo.
  EXPECT_TRUE(s.maObjekt(QStringLiteral("adoquery1")));
  EXPECT_FALSE(s.jeDotaz(QStringLiteral("ADOQuery1")));
  try {
    s.nastavSql(QStringLiteral("ADOQuery1"), QStringLiteral("SELECT 1"));
    FAIL();
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("ADOQuery1"))) << e.text().toStdString();
  }
  Faktury db;
  s.nastavPripojeni(&db.pripojeni);
  try {
    s.priprav();
    FAIL();
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("MasterData1"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("ADOQuery1")));
  }
}

// text() gives back the loaded bytes unchanged, script included; the output must not carry the
// word nespouštět from the template.
TEST(Sestava, ScriptTextIsKeptAndNeverRun) {
  const QByteArray xml = obsahSablony("polozky.fr3");
  Sestava s;
  s.nactiText(xml);
  promenneFaktury(s, 1);
  EXPECT_EQ(s.text(), xml);
  EXPECT_TRUE(s.text().contains("ShowMessage"));
  EXPECT_FALSE(doPdf(s.priprav())->text().contains(QStringLiteral("nespouštět")));
}

// ---------------------------------------------------------------------------------------
// Expressions

struct PripadVyrazu {
  // text is spliced into the Text attribute of memo Pametka7; vZprave is a piece the error message
  // must contain.
  const char* text;
  const char* vZprave;
};

class SpatnyVyraz : public ::testing::TestWithParam<PripadVyrazu> {};

// Each broken expression must fail at priprav with a message naming the memo and the part at
// fault: an unknown variable with or without surrounding text, unfinished arithmetic, an unknown
// dataset, an aggregate naming a band that does not exist and a missing closing bracket.
TEST_P(SpatnyVyraz, NamesTheObjectAndTheExpression) {
  QByteArray xml =
      "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"T\" Height=\"20\">"
      "<TfrxMemoView Name=\"Pametka7\" Width=\"100\" Height=\"20\" Text=\"";
  xml += GetParam().text;
  xml += "\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>";
  Sestava s;
  s.nactiText(xml);
  try {
    s.priprav();
    FAIL() << "no fault";
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("Pametka7"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().vZprave))) << e.text().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Sestava, SpatnyVyraz,
                         ::testing::Values(PripadVyrazu{"Dobrý den [NeznamaPromenna]",
                                                        "NeznamaPromenna"},
                                           PripadVyrazu{"[NeznamaPromenna]", "NeznamaPromenna"},
                                           PripadVyrazu{"[1 + ]", "1 +"},
                                           PripadVyrazu{"[ADOQuery9.&#34;Pole&#34;]", "ADOQuery9"},
                                           PripadVyrazu{"[SUM(1, NeniPasmo)]", "NeniPasmo"},
                                           PripadVyrazu{"Chybí závorka [Page#", "]"}));

TEST(Sestava, LineNumberDateAndTemplateVariables) {
  // The item whose name starts with a blank and has no value does not appear in jmenaPromennych,
  // which lists only Firma and Dvakrat. Values are expressions: a quoted text, and 2 * 21, which
  // prints as 42.
  const QByteArray xml =
      "<TfrxReport><Variables><item Name=\" Kategorie\"/>"
      "<item Name=\"Firma\" Value=\"'Šablonová firma'\"/>"
      "<item Name=\"Dvakrat\" Value=\"2 * 21\"/></Variables>"
      "<TfrxReportPage Name=\"Page1\">"
      "<TfrxReportTitle Name=\"T\" Height=\"20\"><TfrxMemoView Name=\"M\" Width=\"600\" "
      "Height=\"20\" Text=\"[Firma] [Dvakrat] [Date]\"/></TfrxReportTitle>"
      "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" RowCount=\"3\"><TfrxMemoView "
      "Name=\"R\" Width=\"600\" Height=\"20\" Text=\"Řádek číslo [Line#]\"/></TfrxMasterData>"
      "</TfrxReportPage></TfrxReport>";
  // The clock is fixed so [Date] is known; it prints as day.month.year without leading zeros. A
  // band with RowCount 3 and no dataset prints three times with Line# 1 to 3.
  Hodiny::nastav(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  Sestava s;
  s.nactiText(xml);
  EXPECT_EQ(s.jmenaPromennych(), QStringList({"Firma", "Dvakrat"}));
  const QString t = doPdf(s.priprav())->text();
  // The clock is handed back before the checks, so later tests see the real time.
  Hodiny::nastav({});
  vPoradi(t, {"Šablonová firma 42 5.3.2024", "Řádek číslo 1", "Řádek číslo 2", "Řádek číslo 3"});
  s.vyprazdniPromenne();
  EXPECT_TRUE(s.jmenaPromennych().isEmpty());
  // After vyprazdniPromenne the template's own variables are gone too, so [Firma] is unknown and
  // priprav throws.
  EXPECT_THROW(s.priprav(), ChybaSestavy) << "the template's variables are gone";
}

// Child bands print right under their parent, the summary with PrintAtBottom stands at the foot of
// the page, and the second template page adds a second output page counted in TotalPages#.
TEST(Sestava, ChildBandsZerosHiddenASummaryAtTheFootAndASecondPage) {
  const QByteArray xml =
      "<TfrxReport>"
      "<TfrxReportPage Name=\"Page1\" PaperWidth=\"100\" PaperHeight=\"100\" LeftMargin=\"5\" "
      "RightMargin=\"5\" TopMargin=\"5\" BottomMargin=\"5\">"
      "<TfrxReportTitle Name=\"T\" Height=\"20\" Child=\"Dite1\"><TfrxMemoView Name=\"M\" "
      "Width=\"300\" Height=\"20\" Text=\"Titul\"/></TfrxReportTitle>"
      "<TfrxChild Name=\"Dite1\" Height=\"20\"><TfrxMemoView Name=\"D\" Width=\"300\" "
      "Height=\"20\" Text=\"Pod titulem\"/></TfrxChild>"
      "<TfrxMasterData Name=\"MasterData1\" Height=\"20\" RowCount=\"2\" Child=\"Dite2\">"
      "<TfrxMemoView Name=\"R\" Width=\"300\" Height=\"20\" Text=\"Řádek [Line#]\"/>"
      "</TfrxMasterData>"
      "<TfrxChild Name=\"Dite2\" Height=\"20\"><TfrxMemoView Name=\"N\" Width=\"100\" "
      "Height=\"20\" HideZeros=\"True\" Text=\"[Line# - 1]\"/><TfrxMemoView Name=\"P\" "
      "Left=\"100\" Width=\"200\" Height=\"20\" Text=\"pod řádkem [Line#]\"/></TfrxChild>"
      "<TfrxReportSummary Name=\"S\" Height=\"20\" PrintAtBottom=\"True\"><TfrxMemoView "
      "Name=\"SM\" Width=\"300\" Height=\"20\" Text=\"Souhrn dole\"/></TfrxReportSummary>"
      "<TfrxPageFooter Name=\"PF\" Height=\"20\"><TfrxMemoView Name=\"F\" Width=\"300\" "
      "Height=\"20\" Text=\"Strana [Page#] z [TotalPages#]\"/></TfrxPageFooter>"
      "</TfrxReportPage>"
      "<TfrxReportPage Name=\"Page2\" PaperWidth=\"100\" PaperHeight=\"100\">"
      "<TfrxReportTitle Name=\"T2\" Height=\"20\"><TfrxMemoView Name=\"M2\" Width=\"300\" "
      "Height=\"20\" Text=\"Druhá stránka šablony\"/></TfrxReportTitle>"
      "<TfrxPageFooter Name=\"PF2\" Height=\"20\"><TfrxMemoView Name=\"F2\" Width=\"300\" "
      "Height=\"20\" Text=\"Strana [Page#] z [TotalPages#]\"/></TfrxPageFooter>"
      "</TfrxReportPage></TfrxReport>";
  Sestava s;
  s.nactiText(xml);
  const Dokument d = s.priprav();
  ASSERT_EQ(d.pocetStran(), 2);
  EXPECT_EQ(d.velikostStranyMm(1), QSizeF(100, 100));
  const auto pdf = doPdf(d);
  ASSERT_EQ(pdf->stranky.size(), 2);
  const QString prvni = pdf->stranky[0];
  vPoradi(prvni, {"Titul", "Pod titulem", "Řádek 1", "pod řádkem 1", "Řádek 2", "pod řádkem 2",
                  "Souhrn dole", "Strana 1 z 2"});
  // On row 2, Line# - 1 is 1 and prints in front of the child's text on the same line.
  EXPECT_TRUE(prvni.contains(QRegularExpression(QStringLiteral("1\\s+pod řádkem 2"))));
  // On row 1 the value 0 is hidden by HideZeros, so no 0 stands before pod řádkem 1.
  EXPECT_FALSE(prvni.contains(QRegularExpression(QStringLiteral("0\\s+pod řádkem 1"))))
      << "a zero is hidden";
  // The summary stands right above the page footer, far below the rows.
  const QStringList radky = prvni.split(u'\n');
  qsizetype radekSouhrnu = -1, radekRadku2 = -1;
  for (qsizetype i = 0; i < radky.size(); ++i) {
    if (radky[i].contains(QStringLiteral("Souhrn dole"))) radekSouhrnu = i;
    if (radky[i].contains(QStringLiteral("pod řádkem 2"))) radekRadku2 = i;
  }
  // Bands 20 px high are about 5.3 mm at 96 dpi. Six bands end near 37 mm on a page of 100 mm, so
  // a summary placed at the foot lies several text lines below the last child.
  EXPECT_GE(radekSouhrnu - radekRadku2, 4) << prvni.toStdString();
  vPoradi(pdf->stranky[1], {"Druhá stránka šablony", "Strana 2 z 2"});
}

// The example of docs/sablony.md works as the page says.
TEST(Sestava, TheExampleOfTheUsersGuideRuns) {
  // The guide sits two levels above the template folder. The first block fenced as xml is taken;
  // the 7 skipped characters are the opening fence and its newline, and the search for the closing
  // fence starts after them.
  QFile f(QStringLiteral(TARVION_SABLONY_TESTU "/../../docs/sablony.md"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString md = QString::fromUtf8(f.readAll());
  const qsizetype od = md.indexOf(QStringLiteral("```xml\n"));
  const qsizetype po = md.indexOf(QStringLiteral("```"), od + 7);
  ASSERT_GT(od, 0);
  ASSERT_GT(po, od);
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozka(id, QStringLiteral("K1"), QStringLiteral("Konzultace"), 1500);
  db.polozka(id, QStringLiteral("K2"), QStringLiteral("Instalace"), 2500.25);
  Sestava s;
  s.nactiText(md.mid(od + 7, po - od - 7).toUtf8());
  EXPECT_EQ(s.nazev(), QStringLiteral("Položky faktury"));
  promenneFaktury(s, id);
  s.nastavPripojeni(&db.pripojeni);
  // The total 4 000,25 is 1500 + 2500.25, followed by the currency.
  vPoradi(doPdf(s.priprav())->text(),
          {"FAKTURA - DAŇOVÝ DOKLAD č. FA20240001", "Označení dodávky", "Konzultace", "1 500,00",
           "Instalace", "2 500,25", "Celkem: 4 000,25 Kč", "Strana 1 z 1"});
}

struct PripadFormatu {
  // atributy is spliced into the memo before Text, text is the expression after "Hodnota: ", and
  // vysledek is the expected output.
  const char* atributy;
  const char* text;
  const char* vysledek;
};

class FormatZeSablony : public ::testing::TestWithParam<PripadFormatu> {};

// DisplayFormat.Kind and DisplayFormat.FormatStr as templates write them, also a pattern
// without its kind.
TEST_P(FormatZeSablony, ShowsTheValueAsTheTemplateAsks) {
  // Castka is added without clearing, since this template has no variables of its own; the clock
  // is fixed for the date cases.
  QByteArray xml =
      "<TfrxReport><TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"T\" Height=\"20\">"
      "<TfrxMemoView Name=\"M\" Width=\"600\" Height=\"20\" ";
  xml += GetParam().atributy;
  xml += " Text=\"Hodnota: ";
  xml += GetParam().text;
  xml += "\"/></TfrxReportTitle></TfrxReportPage></TfrxReport>";
  Hodiny::nastav(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  Sestava s;
  s.nactiText(xml);
  s.pridejPromennou(QStringLiteral("Castka"), QStringLiteral("1234.5"));
  const QString t = doPdf(s.priprav())->text();
  Hodiny::nastav({});
  EXPECT_TRUE(t.contains(QStringLiteral("Hodnota: ") + QString::fromUtf8(GetParam().vysledek)))
      << t.toStdString();
}

// %2.2n groups thousands with a blank and %2.2f does not. A pattern without a kind is applied by
// what it looks like, as a number or as a date. fkText prints the value as given. AllowExpressions
// False prints the brackets literally.
INSTANTIATE_TEST_SUITE_P(
    Sestava, FormatZeSablony,
    ::testing::Values(
        PripadFormatu{"DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2n\"",
                      "[Castka]", "1 234,50"},
        PripadFormatu{"DisplayFormat.Kind=\"fkNumeric\" DisplayFormat.FormatStr=\"%2.2f\"",
                      "[Castka]", "1234,50"},
        PripadFormatu{"DisplayFormat.FormatStr=\"%2.2n\"", "[Castka]", "1 234,50"},
        PripadFormatu{"DisplayFormat.Kind=\"fkDateTime\" DisplayFormat.FormatStr=\"dd.mm.yyyy\"",
                      "[Date]", "05.03.2024"},
        PripadFormatu{"DisplayFormat.FormatStr=\"dd.mm.yyyy\"", "[Date]", "05.03.2024"},
        PripadFormatu{"DisplayFormat.Kind=\"fkText\" DisplayFormat.FormatStr=\"%2.2n\"", "[Castka]",
                      "1234.5"},
        PripadFormatu{"AllowExpressions=\"False\"", "[Castka]", "[Castka]"}));

// A variable whose value reads itself must end in an error naming the memo and the variable rather
// than recurse.
TEST(Sestava, ATemplateVariableThatNamesItselfIsAFault) {
  const QByteArray xml =
      "<TfrxReport><Variables><item Name=\"Kruh\" Value=\"&#60;Kruh&#62; + 1\"/></Variables>"
      "<TfrxReportPage Name=\"Page1\"><TfrxReportTitle Name=\"T\" Height=\"20\">"
      "<TfrxMemoView Name=\"Smycka\" Width=\"600\" Height=\"20\" Text=\"[Kruh]\"/>"
      "</TfrxReportTitle></TfrxReportPage></TfrxReport>";
  Sestava s;
  s.nactiText(xml);
  try {
    s.priprav();
    FAIL();
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("Smycka"))) << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QStringLiteral("Kruh")));
  }
}

// ---------------------------------------------------------------------------------------
// Queries

void sestavaDotazu(Sestava& s, Faktury& db, const QString& sql) {
  // Sets IdFaktury to 1. The SQL is replaced under a lowercase query name, so nastavSql must
  // ignore letter case. An empty sql keeps the template's own query.
  s.nactiSoubor(sablona("polozky.fr3"));
  promenneFaktury(s, 1);
  s.nastavPripojeni(&db.pripojeni);
  if (!sql.isEmpty()) s.nastavSql(QStringLiteral("adoquery1"), sql);
}

class PrikazKteryNecte : public ::testing::TestWithParam<const char*> {};

// Each statement that is not a single plain read must be refused before it changes anything; the
// error names the query and the three rows must still be there.
TEST_P(PrikazKteryNecte, IsRefusedAndLeavesTheDataAlone) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozky(id, 3);
  Sestava s;
  sestavaDotazu(s, db, QString::fromUtf8(GetParam()));
  try {
    s.priprav();
    FAIL() << "run";
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("ADOQuery1"))) << e.text().toStdString();
  }
  EXPECT_EQ(db.polozkyCelkem(), 3);
}

// Besides writing statements, a read followed by a second statement, a blank text and a read from
// a missing table are refused in the same way.
INSTANTIATE_TEST_SUITE_P(
    Sestava, PrikazKteryNecte,
    ::testing::Values("DELETE FROM Polozky", "UPDATE Polozky SET CenaCelkem = 0",
                      "INSERT INTO Polozky (OznaceniDodavky) VALUES ('x')",
                      "SELECT * FROM Polozky; DELETE FROM Polozky", "DROP TABLE Polozky",
                      "WITH x AS (SELECT 1) DELETE FROM Polozky", "PRAGMA user_version = 5",
                      "ATTACH DATABASE ':memory:' AS jina", "BEGIN", "  ", "SELECT * FROM Neni"));

// :Hledany is bound as a value. :Nic inside the line comment and the colons inside quoted literals
// are not parameters; otherwise they would need values and priprav would throw, as the next test
// shows.
TEST(Sestava, ParametersAreBoundNeverSpliced) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozka(id, QStringLiteral("K1"), QStringLiteral("O'Brien"), 5);
  Sestava s;
  sestavaDotazu(s, db,
                QStringLiteral("SELECT Kod, OznaceniDodavky, CenaCelkem FROM Polozky WHERE "
                               "OznaceniDodavky = :Hledany -- :Nic\n AND ':Text' <> 'x:Jmeno'"));
  s.pridejPromennou(QStringLiteral("Hledany"), QStringLiteral("O'Brien"));
  EXPECT_TRUE(doPdf(s.priprav())->text().contains(QStringLiteral("O'Brien")));
  s.vyprazdniPromenne();
  promenneFaktury(s, id);
  // Bound as one value, this text matches no row, so the item must not appear; spliced into the
  // SQL it would match every row.
  s.pridejPromennou(QStringLiteral("Hledany"), QStringLiteral("x' OR '1'='1"));
  EXPECT_FALSE(doPdf(s.priprav())->text().contains(QStringLiteral("O'Brien")));
}

// A parameter with no variable of its name must fail, naming the parameter.
TEST(Sestava, AParameterWithoutAValueIsNamed) {
  Faktury db;
  Sestava s;
  sestavaDotazu(s, db, QStringLiteral("SELECT Kod FROM Polozky WHERE Id_Faktura = :NeniTakova"));
  try {
    s.priprav();
    FAIL();
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("NeniTakova"))) << e.text().toStdString();
  }
}

// faktura.fr3 gives its query parameters through expressions of its own. Every variable the
// template reads is set, to a dash where the value does not matter, so only the item row from the
// query is checked.
TEST(Sestava, TheTemplatesParameterListGivesValuesByExpression) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozka(id, QStringLiteral("K1"), QStringLiteral("Z parametru"), 5);
  Sestava s;
  s.nactiSoubor(sablona("faktura.fr3"));
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("IdFaktury"), QString::number(id));
  s.pridejPromennou(QStringLiteral("QRCode"), QStringLiteral("SPD*1.0"));
  for (const char* j :
       {"SestavaNadpis", "CisloDokladu", "NazevSubjektu", "Ulice", "PSC", "Mesto", "ICO", "DIC"})
    s.pridejPromennou(QString::fromUtf8(j), QStringLiteral("-"));
  s.nastavPripojeni(&db.pripojeni);
  EXPECT_TRUE(doPdf(s.priprav())->text().contains(QStringLiteral("Z parametru")));
}

TEST(Sestava, QueriesReadOnTheCallersConnectionInTheJetDialect) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  db.polozky(id, 5);
  Sestava s;
  // TOP, LEFT and a trailing semicolon must work on the caller's connection. With two rows K0001
  // and K0002 and the text cut to three letters, no K0003 appears and Položka 1 shows only as Pol.
  sestavaDotazu(
      s, db,
      QStringLiteral("SELECT TOP 2 Kod, LEFT(OznaceniDodavky, 3) AS OznaceniDodavky, "
                     "CenaCelkem FROM Polozky WHERE Id_Faktura = :IdFaktury ORDER BY Id;"));
  s.vyprazdniPromenne();
  promenneFaktury(s, id);
  // jeDotaz ignores letter case as well.
  EXPECT_TRUE(s.jeDotaz(QStringLiteral("ADOQUERY1")));
  const QString t = doPdf(s.priprav())->text();
  EXPECT_TRUE(t.contains(QStringLiteral("K0002"))) << t.toStdString();
  EXPECT_FALSE(t.contains(QStringLiteral("K0003")));
  EXPECT_FALSE(t.contains(QStringLiteral("Položka 1")));
  EXPECT_TRUE(t.contains(QStringLiteral("Pol")));
}

// A query that would read billions of rows, or run for hours, is stopped with a message that
// names it; the limits are lowered here only to keep the test quick.
struct PrilisVelkyDotaz {
  // sql exceeds one limit in meze; zprava is a part of the expected message.
  const char* sql;
  report::MezeDotazu meze;
  const char* zprava;  // a part of the message
};
// Lets googletest print a failing case as its SQL instead of raw bytes.
void PrintTo(const PrilisVelkyDotaz& p, std::ostream* os) { *os << p.sql; }
// The limits in force before the test are saved when the fixture is built and restored in
// TearDown, so a lowered limit does not reach later tests even when this one fails halfway.
class DotazPresMeze : public ::testing::TestWithParam<PrilisVelkyDotaz> {
 protected:
  report::MezeDotazu puvodni_ = report::mezeDotazu();
  void TearDown() override { report::nastavMezeDotazu(puvodni_); }
};

TEST_P(DotazPresMeze, StopsWithAMessageNamingTheQuery) {
  // The defaults: a million rows, 30000 ms and 2^30 bytes (1 GiB).
  EXPECT_EQ(puvodni_.radku, 1000000);
  EXPECT_EQ(puvodni_.milisekund, 30000);
  EXPECT_EQ(puvodni_.bajtu, qint64(1) << 30);
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA1"));
  // 221 items make the four-way cross join 221^4, about 2.39 billion rows; the two-way join has
  // 221^2 = 48,841 rows, under the row limit, so only the byte limit can stop it.
  db.polozky(id, 221);
  Sestava s;
  sestavaDotazu(s, db, QString::fromUtf8(GetParam().sql));
  // Set after sestavaDotazu, so only priprav runs under the lowered limits.
  report::nastavMezeDotazu(GetParam().meze);
  try {
    s.priprav();
    FAIL() << "not stopped";
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().startsWith(QStringLiteral("Dotaz „ADOQuery1“ byl zastaven: ")))
        << e.text().toStdString();
    EXPECT_TRUE(e.text().contains(QString::fromUtf8(GetParam().zprava))) << e.text().toStdString();
  }
  // The connection is as before: the next query within the limits reads its rows.
  report::nastavMezeDotazu(puvodni_);
  sestavaDotazu(s, db, {});
  promenneFaktury(s, id);
  EXPECT_TRUE(doPdf(s.priprav())->text().contains(QStringLiteral("K0221")));
}

// The first case trips the 5000-row limit; the second returns one row but is stopped by a time
// limit of 0 ms; the third trips the 1 MB (1 << 20 bytes) memory limit.
INSTANTIATE_TEST_SUITE_P(
    Sestava, DotazPresMeze,
    ::testing::Values(
        PrilisVelkyDotaz{"SELECT a.Id FROM Polozky a, Polozky b, Polozky c, Polozky d",
                         {5000, 30000},
                         "vrací víc než 5 000 řádků, sestava jich smí načíst nejvýš 5 000."},
        PrilisVelkyDotaz{"SELECT COUNT(*) AS Kod FROM Polozky a, Polozky b, Polozky c, Polozky d",
                         {1000000, 0},
                         "běžel déle než 0 s."},
        PrilisVelkyDotaz{"SELECT a.OznaceniDodavky, b.OznaceniDodavky AS Kod FROM Polozky a, "
                         "Polozky b",
                         {1000000, 30000, 1 << 20},
                         "jeho data by zabrala víc než 1 MB paměti."}));

// ---------------------------------------------------------------------------------------
// Views, units and the PDF itself

bool jeBarva(const QImage& obr, double xMm, double yMm, QRgb barva, double dpi = 100) {
  // Millimetres become pixels as mm * dpi / 25.4, so 21 mm at 100 dpi is pixel 82. Each channel
  // may differ by less than 40, which allows for smoothed edges.
  const QColor c = obr.pixelColor(int(xMm * dpi / 25.4), int(yMm * dpi / 25.4));
  const QColor o = QColor::fromRgb(barva);
  return std::abs(c.red() - o.red()) < 40 && std::abs(c.green() - o.green()) < 40 &&
         std::abs(c.blue() - o.blue()) < 40;
}

// Positions are pixels at 96 dpi from the band, within the page's margins (10 mm).
TEST(Sestava, ViewsStandWhereTheirPixelsAt96DpiSay) {
  Sestava s;
  s.nactiSoubor(sablona("objekty.fr3"));
  const Dokument d = s.priprav();
  const QImage obr = d.obrazek(0, 100);
  const QRgb bila = qRgb(255, 255, 255);
  // The red shape: 10–30 mm from the left margin, 0–10 mm below the top margin.
  EXPECT_TRUE(jeBarva(obr, 21, 11, qRgb(255, 0, 0)));
  EXPECT_TRUE(jeBarva(obr, 39, 19, qRgb(255, 0, 0)));
  // Points just left of the shape and just below it must stay white, so the shape is neither too
  // large nor shifted.
  EXPECT_TRUE(jeBarva(obr, 18.5, 15, bila));
  EXPECT_TRUE(jeBarva(obr, 30, 21.5, bila));
  EXPECT_TRUE(jeBarva(obr, 55, 15, qRgb(0, 0, 255))) << "BGR $00FF0000 is blue";
  EXPECT_TRUE(jeBarva(obr, 85, 15, bila)) << "clNone fills nothing";
  EXPECT_TRUE(jeBarva(obr, 115, 15, qRgb(0, 160, 0))) << "the picture of Picture.PropData";
  EXPECT_TRUE(jeBarva(obr, 145, 15, qRgb(255, 255, 0)));
  EXPECT_TRUE(jeBarva(obr, 100, 35, qRgb(255, 0, 0))) << "the red line 25 mm down";
}

// The memo's 40 words are followed by konec., then by the view below it and the report's last
// text, so the grown memo must push those down rather than overlap them.
TEST(Sestava, AMemoGrowsWithItsTextAndPushesWhatIsBelow) {
  Sestava s;
  s.nactiSoubor(sablona("objekty.fr3"));
  const auto pdf = doPdf(s.priprav());
  QStringList slova;
  for (int i = 1; i <= 40; ++i) slova << QStringLiteral("slovo%1").arg(i);
  slova << QStringLiteral("konec.") << QStringLiteral("Pod textem")
        << QStringLiteral("Konec sestavy");
  vPoradi(pdf->text(), slova);
  // Several lines, each within the memo's 100 mm: no line holds the whole text.
  EXPECT_FALSE(
      pdf->text().contains(QStringLiteral("slovo1 slovo2 slovo3 slovo4 slovo5 slovo6 "
                                          "slovo7 slovo8 slovo9 slovo10 slovo11 "
                                          "slovo12 slovo13 slovo14 slovo15")));
}

TEST(Sestava, ThePdfCarriesTitleAuthorAndProducerAndEmbedsItsFonts) {
  Sestava s;
  s.nactiSoubor(sablona("cestina.fr3"));
  s.pridejPromennou(QStringLiteral("Pismena"), kPismena);
  // MetadataPdf takes title, author and producer in that order; pdfinfo must show each under its
  // own key.
  const auto pdf = doPdf(s.priprav(), {QStringLiteral("Faktura č. 5"), QStringLiteral("Jiří Novák"),
                                       QStringLiteral("https://tarvion.cz")});
  const QString info = spust(QStringLiteral("pdfinfo"), {pdf->cesta});
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Faktura č. 5"))))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Jiří Novák"))));
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Producer:\\s+https://tarvion.cz"))));
  // A4 is about 595.28 by 841.89 points, so only the first decimals are fixed.
  EXPECT_TRUE(info.contains(
      QRegularExpression(QStringLiteral("Page size:\\s+595.2\\d* x 841.8\\d* pts \\(A4\\)"))));
  const QString pisma = spust(QStringLiteral("pdffonts"), {pdf->cesta});
  // pdffonts prints a heading and a ruler line before the fonts, so the first two lines are
  // skipped; at least three fonts must follow.
  const QStringList radky = pisma.split(u'\n', Qt::SkipEmptyParts).mid(2);
  EXPECT_GE(radky.size(), 3) << pisma.toStdString();
  // The emb, sub and uni columns must all be yes on every font line.
  for (const QString& r : radky)
    EXPECT_TRUE(r.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
        << "embedded, subset, with Unicode: " << r.toStdString();
}

TEST(Sestava, APdfThatCannotBeWrittenIsAFault) {
  Sestava s;
  sestavaQr(s);
  const Dokument d = s.priprav();
  // The folder does not exist, so writing must throw rather than return as if the PDF were saved.
  EXPECT_THROW(d.ulozPdf(QStringLiteral("/neexistuje/slozka/sestava.pdf"), {}), ChybaSestavy);
}

TEST(Sestava, PaintingScalesWithThePainter) {
  Sestava s;
  sestavaQr(s);
  const Dokument d = s.priprav();
  const QSizeF mm = d.velikostStranyMm(0);
  // The image has 4 pixels for each millimetre of the page and the painter is scaled by 4, so the
  // page's millimetres map onto the whole image; the QR must still read.
  QImage obr(QSize(int(mm.width() * 4), int(mm.height() * 4)), QImage::Format_RGB32);
  obr.fill(Qt::white);
  QPainter malir(&obr);
  malir.scale(4, 4);
  d.vykresli(0, malir);
  malir.end();
  EXPECT_EQ(precti(obr), kPlatba);
  d.vykresli(5, malir);  // no such page: nothing
  // A page beyond the last gives a null image.
  EXPECT_TRUE(d.obrazek(5).isNull());
}

}  // namespace
