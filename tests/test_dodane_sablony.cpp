// The templates the program ships in "Ses", printed as a customer gets them: a company's
// invoices made through the core, the request built as the print commands build it, the
// PDF read back with pdftotext and the payment QR with zbarimg. TARVION_PDF_DIR keeps the
// PDFs there, named by template and case, to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>

#include "common/Hodiny.h"
#include "documents/PozadavekSestavy.h"
#include "documents/PrijmovyDoklad.h"
#include "documents/Upominka.h"
#include "documents/VariantyDokladu.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "report/Pozadavek.h"
#include "report/Sestava.h"
#include "report/Strana.h"
#include "settings/Nastaveni.h"
#include "tests/DocasnaDatabaze.h"

// Prints the templates in resources/Ses through the same core the print commands use, and checks
// the output as text. Each test builds a Firma, which is a temporary database with fixed settings
// and clock, and stores invoices in it with faktura. It turns one invoice into a request with
// pozadavekFaktury or a sibling builder and hands template and request to vytiskni. vytiskni lays
// the report out, fails any clipped text, writes the PDF and reads it back with pdftotext. The
// checks then search that text with obsahuje, radek and radekS, search the laid-out memos through
// Pdf::texty, and compare the payment symbol decoded by qrNaStrane. The PrintTo overload in the Qt
// namespace lets GoogleTest show QString values in failed comparisons.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }
QT_END_NAMESPACE

namespace {

// Turns a UTF-8 literal into a QString; it is used for the const char* fields of Polozka and for
// literals with Czech letters.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Runs a program and returns its standard output decoded as UTF-8; standard error is dropped. A
// program that cannot start leaves the output empty, so a missing pdftotext or zbarimg shows up
// here as empty text, not as an error.
QString spust(const QString& program, const QStringList& argumenty) {
  QProcess p;
  p.start(program, argumenty);
  // Waits at most 120 seconds; whatever was written by then is returned.
  p.waitForFinished(120000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// One invoice line as faktura stores it. The pointers must stay valid until faktura has run. For a
// line with pouzeText set, only kod and text are stored and the unit, amounts and rate are
// ignored. Brace lists that stop after sazba leave pouzeText false.
struct Polozka {
  const char* kod;
  const char* text;
  const char* mj;
  // pocet may be negative, which gives the returned items of the credit-note and correction tests.
  // A cenaMJ of 0 gives the gift in PolozkaBezCenyNepridaRadekRekapitulace.
  double pocet, cenaMJ;
  // A VAT percentage, 21, 12 or 0 in the data here. faktura stores it for a non-payer too.
  int sazba;
  bool pouzeText = false;
};

// A joinery that sells furniture, its fitting, a book and postage abroad.
const Polozka kNakup[] = {
    {"STUL160", "Stůl jídelní dubový 160 × 90 cm, olejovaný", "ks", 2, 12500, 21},
    {"MONTAZ",
     "Montáž a doprava nábytku na místo určení včetně vynesení do patra a odvozu obalového "
     "materiálu",
     "h", 3, 450, 21},
    {"KNIHA", "Kniha: Péče o dřevěný nábytek", "ks", 1, 349, 12},
    {"POSTA", "Poštovné do zahraničí", "ks", 1, 180, 0},
    {"", "Záruka na nábytek 24 měsíců od převzetí.", "", 0, 0, 0, true},
    {"MSG", "Děkujeme za nákup", "", 0, 0, 0, true},
};

// A company in its own temporary database. The base DocasnaDatabaze supplies pripojeni, n holds
// the settings, and kniha inserts invoices through that connection. The base is built before the
// members, so pripojeni exists when kniha is initialised from it. Tests change fields of n after
// construction, and every request built afterwards reads the changed value.
struct Firma : DocasnaDatabaze {
  TNastaveni n;
  KnihaFaktur kniha{pripojeni};

  // platce decides the VAT-payer setting and whether the company has a DIČ; every other field is
  // the same for both. The account, bank code, IBAN and BIC are what the payment symbols are
  // checked against; for example, the IBAN without its spaces appears after ACC: in the SPD text.
  explicit Firma(bool platce) {
    // The clock is fixed before anything is stored, and the tests expect 5.3.2024 as the issue
    // date. They expect 19.3.2024, fourteen days later, as the due date, in line with the 14
    // passed to VlozFakturu.
    Hodiny::nastav(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
    n.NazevSubjektu = u8("Truhlářství Novák s.r.o.");
    n.Ulice = u8("Dlouhá");
    n.Cislo = "12";
    n.PSC = "602 00";
    n.Mesto = "Brno";
    n.Stat = u8("Česká republika");
    n.IC = "27074358";
    // A non-payer gets an empty DIČ, so no "DIČ: CZ27" line can appear on its documents.
    n.DIC = platce ? "CZ27074358" : "";
    n.Registrace =
        u8("Zapsáno v obchodním rejstříku vedeném Krajským soudem v Brně, oddíl C, "
           "vložka 51234");
    n.Banka = "Fio banka, a.s.";
    n.CisloUctu = "19-2000145399";
    n.SmerovyKod = "0800";
    n.IBAN = "CZ65 0800 0000 1920 0014 5399";
    n.BIC = "GIBACZPX";
    n.Tel = "+420 541 000 111";
    n.Email = "faktury@truhlarstvi-novak.cz";
    n.WWW = "www.truhlarstvi-novak.cz";
    n.Osoba = u8("Jana Nováková");
    n.AktualniRok = 2024;
    n.Platce = platce;
    // The item data uses only 21 %, 12 % and 0 %.
    n.SazbaDPH1 = 21;
    n.SazbaDPH2 = 12;
    n.SazbaDPH3 = 10;
    n.TypVypoctuDPH = 1;
    // With 0, totals print in whole crowns: 32 454,38 becomes 32 454,00 with a rounding line of
    // -0,38. Tests that need halíře set 2 after construction.
    n.ZaokrouhlFakturu = 0;
  }
  // A null QDateTime releases the fixed time, so it does not carry over into the next test.
  ~Firma() { Hodiny::nastav(QDateTime()); }

  // A customer's invoice with the items, saved as the item editor saves them.
  int faktura(const QString& cislo, const QString& forma, const std::vector<Polozka>& polozky,
              QVariant uhrada = {}) {
    // Creates the invoice with number cislo, payment form forma, currency CZK and 14. Its id is
    // then read back as the last one inserted, so nothing may insert another invoice in between.
    EXPECT_TRUE(kniha.VlozFakturu(cislo, forma, "CZK", 14));
    const int id = kniha.PosledniIdFaktury();
    // The header is filled and saved before any item is added, in the same order the editor uses.
    // The items are then added to this same opened invoice.
    OtevrenaFaktura f(pripojeni, n);
    EXPECT_TRUE(f.nacti(id));
    // cislo.right(8) gives the variable symbol, e.g. "FA20240001" → "20240001", which the tests
    // find in the SPD text and in the reminders.
    const std::pair<const char*, QVariant> hlavicka[] = {
        {"VariabilniSymbol", cislo.right(8)},
        {"Objednavka", "OBJ-2024-117"},
        {"Nazev1", u8("Stavebniny Horák s.r.o.")},
        {"Nazev2", u8("provozovna Jihlava")},
        {"OdpovednaOsoba", u8("Ing. Petr Horák")},
        {"UliceCislo", u8("Havlíčkova 1520/34")},
        {"PSC", "586 01"},
        {"Mesto", "Jihlava"},
        {"IC", "25596641"},
        {"DIC", "CZ25596641"},
        {"Komentar1", u8("Zboží zůstává až do úplného zaplacení majetkem dodavatele.")},
        {"Uhrada", uhrada},
    };
    // Uhrada is set even when the caller gives none, as an empty QVariant. 10000.0 records a
    // payment, and a negative amount records money already returned on a credit note.
    for (const auto& [pole, hodnota] : hlavicka) f.nastav(pole, hodnota);
    f.uloz();
    // For each item: add a row, set its fields, compute the base, compute the VAT for a payer,
    // then store the row. The computations run only after quantity, price and rate are set.
    for (const Polozka& p : polozky) {
      f.polozky().pridej();
      f.polozky().nastav("Kod", u8(p.kod));
      f.polozky().nastav("OznaceniDodavky", u8(p.text));
      // A text-only row gets only Kod, text and the PouzeText flag. No computation runs for it, so
      // its amounts stay as a new row leaves them.
      if (p.pouzeText) {
        f.polozky().nastav("PouzeText", true);
      } else {
        f.polozky().nastav("MerJednotka", u8(p.mj));
        f.polozky().nastav("PocetMJ", p.pocet);
        f.polozky().nastav("CenaMJ", p.cenaMJ);
        f.polozky().nastav("SazbaDPH", p.sazba);
        f.SpocitejZaklad();
        if (n.Platce) {
          EXPECT_TRUE(f.SpocitejDPH());
        }
      }
      // Every row is stored here, text-only or not.
      f.UlozPolozku();
    }
    // The id is what pozadavekFaktury opens and what the tests' SQL updates target.
    return id;
  }

  // Items "Položka 01"… at the three rates in turn, every fourth with a long description.
  std::vector<Polozka> mnohoPolozek(int pocet) {
    // texty is static, so the UTF-8 buffers behind each returned text pointer outlive the call.
    // The next call clears them, so use the items from one call before calling mnohoPolozek again.
    // reserve sizes the vector up front, so it does not reallocate while pointers into earlier
    // entries are held.
    static std::vector<QByteArray> texty;
    texty.clear();
    texty.reserve(size_t(pocet));
    std::vector<Polozka> v;
    for (int i = 1; i <= pocet; ++i) {
      // The number is padded to two digits, "Položka 01" … "Položka 45". This lets the tests count
      // each row exactly once by searching for "Položka %1 ".
      QString t = u8("Položka %1 – řezivo smrkové hoblované").arg(i, 2, 10, QChar(u'0'));
      // Items 4, 8, 12 … get the longer description. Such a description can need more room in its
      // cell, which changes how many rows fit on a page.
      if (i % 4 == 0) t += u8(", sušené na 12 % vlhkosti, čtyřstranně opracované, délka 4 m");
      texty.push_back(t.toUtf8());
      // The rate follows i % 3: item 1 gets 12 %, item 2 gets 0 % and item 3 gets 21 %. The
      // quantity is i % 3 + 1 and the price 100 × i, so item 1 is 2 × 100,00 at 12 % and item 3 is
      // 1 × 300,00 at 21 %.
      const int sazby[] = {21, 12, 0};
      v.push_back(
          {"REZIVO", texty.back().constData(), "m3", double(i % 3 + 1), 100.0 * i, sazby[i % 3]});
    }
    return v;
  }
};

// One printed report: the PDF file, its text page by page as pdftotext reads it, and each page's
// elements as the report laid them out. docasna lives as long as the Pdf, because cesta may point
// into it and qrNaStrane writes its image there.
struct Pdf {
  QTemporaryDir docasna;
  QString cesta;
  QStringList stranky;
  std::vector<std::vector<report::Prvek>> prvky;  // what each page holds, as laid out
  // Joins the pages with form feeds again, for checks that do not care which page a text is on.
  QString text() const { return stranky.join(u'\f'); }
  // The printed texts of the memos on every page.
  QStringList texty() const {
    // Collects the obsah of every text element on every page, in layout order; shapes and symbols
    // have no text and add nothing. Each memo comes whole but may still hold line breaks, which
    // callers split on.
    QStringList t;
    for (const auto& strana : prvky)
      for (const report::Prvek& p : strana)
        if (p.text) t << p.text->obsah;
    return t;
  }
};

// The report of a template of "Ses" with the request, as a PDF read back page by page.
std::unique_ptr<Pdf> vytiskni(db::Pripojeni& pripojeni, const QString& sablona,
                              const QString& pozadavek, const QString& pripad) {
  auto pdf = std::make_unique<Pdf>();
  // With TARVION_PDF_DIR set, the PDFs are written there and kept, named like
  // "Faktura0-platce.pdf" from template and case. Otherwise they go into the Pdf's own temporary
  // directory and are removed with it. Two prints with the same template and case overwrite one
  // file.
  const QString slozka = qEnvironmentVariable("TARVION_PDF_DIR");
  if (!slozka.isEmpty()) QDir().mkpath(slozka);
  const QString jmeno = QString(sablona).replace(".fr3", "") + "-" + pripad + ".pdf";
  pdf->cesta = slozka.isEmpty() ? pdf->docasna.filePath(jmeno) : QDir(slozka).filePath(jmeno);
  report::Sestava s;
  // The template is read from the source tree given by TARVION_ZDROJE. An empty soubor()
  // afterwards is reported with the template's name.
  s.nactiSoubor(QString(TARVION_ZDROJE) + "/resources/Ses/" + sablona);
  EXPECT_FALSE(s.soubor().isEmpty()) << sablona.toStdString();
  // The request sets the report's variables the way the print commands do. The connection then
  // gives the report access to the invoice and item data in the test database.
  NastavPromenne(s, pozadavek);
  s.nastavPripojeni(&pripojeni);
  // priprav lays out every page once; the clipping check, the stored elements and the PDF all come
  // from this one layout.
  const report::Dokument d = s.priprav();
  // A text that does not fit its box is cut off on paper, though a PDF reader still finds it.
  for (int i = 0; i < d.pocetStran(); ++i)
    for (const report::Prvek& p : d.strana(i).prvky)
      if (p.text && p.text->orez)
        ADD_FAILURE() << sablona.toStdString() << " " << pripad.toStdString() << ", strana "
                      << i + 1 << ": oříznutý text „" << p.text->obsah.toStdString() << "“";
  // Each page's elements are kept, so tests can measure positions such as the QR quiet zone
  // without parsing the PDF.
  for (int i = 0; i < d.pocetStran(); ++i) pdf->prvky.push_back(d.strana(i).prvky);
  d.ulozPdf(pdf->cesta, {});
  // -layout keeps each table row on one line, which radek relies on; "-" sends the text to
  // standard output.
  QString text = spust("pdftotext", {"-layout", pdf->cesta, "-"});
  // Non-breaking spaces become plain ones, so amounts such as "12 500,00" match the test literals
  // whichever space the template sets.
  text.replace(QChar(0x00A0), u' ');
  // pdftotext ends each page with a form feed, so the split leaves one string per page plus an
  // empty tail, removed below. Empty output gives no pages at all.
  pdf->stranky = text.split(u'\f');
  if (!pdf->stranky.isEmpty() && pdf->stranky.back().trimmed().isEmpty()) pdf->stranky.removeLast();
  return pdf;
}

// Renders one page, counted from 1, at 300 dpi to "qr.png" in the Pdf's temporary directory;
// -singlefile makes pdftoppm add only ".png" to the name. zbarimg --raw -q prints just the decoded
// data, trimmed here of its newline. A page without a symbol gives an empty string, which the
// tests expect wherever no payment is asked for. Each call overwrites the previous image.
QString qrNaStrane(const Pdf& pdf, int strana) {
  const QString png = pdf.docasna.filePath("qr");
  QProcess::execute("pdftoppm", {"-r", "300", "-png", "-singlefile", "-f", QString::number(strana),
                                 "-l", QString::number(strana), pdf.cesta, png});
  return spust("zbarimg", {"--raw", "-q", png + ".png"}).trimmed();
}

// Removes only ordinary spaces; vytiskni has already replaced the non-breaking ones.
QString bezMezer(QString s) { return s.remove(u' '); }

// One line of the page holds all the texts, in this order. Blanks do not count: pdftotext
// may drop one between columns set close together.
bool radek(const QString& text, const QStringList& casti) {
  // Each line is tried on its own. The parts must appear in it in the given order, each after the
  // end of the one before, compared with spaces removed. Matching is by substring, so "0,00" is
  // also found inside "180,00".
  for (const QString& r : text.split(u'\n')) {
    qsizetype od = 0;
    bool vse = true;
    // An empty list of parts matches the first line.
    for (const QString& c : casti) {
      od = bezMezer(r).indexOf(bezMezer(c), od);
      if (od < 0) {
        vse = false;
        break;
      }
      // Moving past the match means the next part must start after it, so two parts never share
      // characters.
      od += bezMezer(c).size();
    }
    if (vse) return true;
  }
  // No line held all parts in order.
  return false;
}

// Returns the first line that contains co, as pdftotext laid it out, or an empty string when none
// does; the checks then test what else that line holds.
QString radekS(const QString& text, const QString& co) {
  for (const QString& r : text.split(u'\n'))
    if (r.contains(co)) return r;
  return {};
}

// Each missing string fails on its own and prints the whole text, so one run lists every missing
// piece.
void obsahuje(const QString& text, const QStringList& hledane) {
  for (const QString& h : hledane)
    EXPECT_TRUE(text.contains(h)) << "chybí „" << h.toStdString() << "“ v\n" << text.toStdString();
}

// Opens the stored invoice, asks NajdiVariantuDokladu for the variant of kod for a payer or a
// non-payer, and builds the request from settings, connection, variant and header. The invoice is
// read from the database here, so SQL updates made after faktura are in the request. The tests
// pass 1 for invoices, 2 for the proforma, 4 for credit notes, 6 with DodaciList.fr3 and 10 with
// CenovaNabidka.fr3.
QString pozadavekFaktury(Firma& firma, int id, int kod, int typPredlohy = 0) {
  OtevrenaFaktura f(firma.pripojeni, firma.n);
  EXPECT_TRUE(f.nacti(id));
  const auto v = NajdiVariantuDokladu(kod, firma.n.Platce, typPredlohy);
  return PozadavekDokladu(firma.n, firma.pripojeni, *v, f.hlavicka());
}

// ---------------------------------------------------------------------------------------
// The four invoice templates

class Faktury : public ::testing::TestWithParam<const char*> {
 protected:
  // The parameter is the template's file name without extension, and also the suffix of the test's
  // name.
  QString sablona() const { return QString(GetParam()) + ".fr3"; }
};

TEST_P(Faktury, PlatceDPHMaRekapitulaciPoSazbachCelkemUhraduAQR) {
  Firma firma(true);
  // The whole of kNakup with 10 000 paid. The number "FA20240001" gives the variable symbol
  // 20240001 checked below.
  const int id = firma.faktura("FA20240001", "PP", {std::begin(kNakup), std::end(kNakup)}, 10000.0);
  const QString pozadavek = pozadavekFaktury(firma, id, 1);
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavek, "platce");
  // The checks below assume a single page, so more pages stop the test here.
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  obsahuje(t, {u8("FAKTURA - DAŇOVÝ DOKLAD"),
               u8("Číslo faktury: FA20240001"),
               u8("Truhlářství Novák s.r.o."),
               "IČO: 27074358",
               "DIČ: CZ27074358",
               u8("Zapsáno v obchodním rejstříku"),
               u8("Stavebniny Horák s.r.o."),
               u8("Havlíčkova 1520/34"),
               "586 01 Jihlava",
               "IČO: 25596641",
               "DIČ: CZ25596641",
               u8("převodem"),
               "19-2000145399/0800",
               "CZ65 0800 0000 1920 0014 5399",
               "20240001",
               "5.3.2024",
               "19.3.2024",
               u8("Stůl jídelní dubový"),
               u8("odvozu obalového"),
               u8("Záruka na nábytek 24 měsíců"),
               u8("Zboží zůstává až do úplného zaplacení"),
               "QR Platba",
               "Strana 1 z 1"});
  // A payer's invoice must not carry the non-payer note.
  EXPECT_FALSE(t.contains(u8("Neplátce")));
  // The items in their columns: quantity, unit, unit price, base, rate, VAT, total.
  EXPECT_TRUE(radek(t, {u8("Stůl jídelní"), "2", "ks", "12 500,00", "25 000,00", "21 %", "5 250,00",
                        "30 250,00"}))
      << t.toStdString();
  // Postage at 0 %: its VAT is 0,00 and its total equals its base.
  EXPECT_TRUE(radek(t, {u8("Poštovné"), "180,00", "180,00", "0 %", "0,00", "180,00"}))
      << t.toStdString();
  // A text-only line prints its text alone.
  const QString zaruka = radekS(t, u8("Záruka na nábytek"));
  // The warranty line is text-only: no amount with two decimals and no percent sign.
  EXPECT_FALSE(zaruka.contains(QRegularExpression("\\d,\\d\\d|%"))) << zaruka.toStdString();
  // The VAT summary: base, VAT and total of each rate used, and of all.
  EXPECT_TRUE(radek(t, {"21 %", "26 350,00", "5 533,50", "31 883,50"})) << t.toStdString();
  // By hand: 21 % covers the tables 25 000 and the fitting 3 × 450 = 1 350, so 26 350 × 21 % = 5
  // 533,50. The book gives 349 × 12 % = 41,88. With the postage of 180, all rates come to 26
  // 879,00 base, 5 575,38 VAT and 32 454,38 total.
  EXPECT_TRUE(radek(t, {"12 %", "349,00", "41,88", "390,88"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"0 %", "180,00", "0,00", "180,00"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"Celkem", "26 879,00", "5 575,38", "32 454,38"})) << t.toStdString();
  // Rounded to whole crowns; what was paid and what is left.
  EXPECT_TRUE(radek(t, {u8("Zaokrouhlení"), u8("-0,38 Kč")})) << t.toStdString();
  // 32 454,38 rounded to whole crowns is 32 454,00, hence the -0,38. Less the 10 000 paid, 22
  // 454,00 is left.
  EXPECT_TRUE(radek(t, {u8("Celkem k úhradě"), u8("32 454,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"Uhrazeno", u8("10 000,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Zbývá uhradit"), u8("22 454,00 Kč")})) << t.toStdString();
  // The symbol on paper is the request's payment descriptor.
  const QStringList tokeny = RozdelPozadavek(pozadavek);
  // The symbol's text is the token after "QRCode" in the split request. Its AM is the amount left,
  // 22454, not the invoice total.
  const QString qr = tokeny[tokeny.indexOf("QRCode") + 1];
  EXPECT_TRUE(qr.startsWith("SPD*1.0*ACC:CZ6508000000192000145399*AM:22454*")) << qr.toStdString();
  // The symbol decoded from the printed page must equal that text character for character.
  EXPECT_EQ(qrNaStrane(*pdf, 1), qr);
}

TEST_P(Faktury, NeplatceDPHBezDaneASazeb) {
  Firma firma(false);
  // Nothing is paid, so the payment lines must be missing as well.
  const int id = firma.faktura("FA20240002", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "neplatce");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  obsahuje(t, {"FAKTURA", u8("Číslo faktury: FA20240002"), u8("Neplátce DPH"), "IČO: 27074358",
               u8("Datum plnění"), "QR Platba", "Strana 1 z 1"});
  // "zdan" catches every form of the taxable-supply wording, and "21 %" any rate column.
  for (const char* nema : {"DAŇOVÝ", "DIČ: CZ27", "Rekapitulace", "21 %", "zdan", "Uhrazeno"})
    EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Stůl jídelní"), "2", "ks", "12 500,00", "25 000,00"}))
      << t.toStdString();
  // A non-payer's amount due is the sum of the bases, 26 879,00, with no VAT and, this sum being
  // whole, no rounding.
  EXPECT_TRUE(radek(t, {u8("Celkem k úhradě"), u8("26 879,00 Kč")})) << t.toStdString();
}

TEST_P(Faktury, DvacetPolozekSeVejdeNaJednuStranu) {
  Firma firma(true);
  const int id = firma.faktura("FA20240003", "PP", firma.mnohoPolozek(20));
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "20");
  // Twenty items must not spill onto a second page.
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  obsahuje(pdf->text(), {u8("Položka 01"), u8("Položka 20"), "Strana 1 z 1", "Rekapitulace DPH",
                         u8("Celkem k úhradě"), "QR Platba"});
}

TEST_P(Faktury, DvacetPetPolozekCislujeStrany) {
  Firma firma(true);
  const int id = firma.faktura("FA20240004", "PP", firma.mnohoPolozek(25));
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "25");
  const auto n = pdf->stranky.size();
  ASSERT_GE(n, 1);
  // 25 items may fit on one page or need two; both are accepted, as long as every page then states
  // its own number and the total.
  ASSERT_LE(n, 2) << pdf->text().toStdString();
  for (qsizetype i = 0; i < n; ++i)
    EXPECT_TRUE(pdf->stranky[i].contains(QString("Strana %1 z %2").arg(i + 1).arg(n))) << i;
  // The totals and the payment block must be on the last page.
  obsahuje(pdf->stranky.back(), {"FA20240004", u8("Celkem k úhradě"), "QR Platba"});
  // Each item appears exactly once, so the page break neither drops nor repeats a row.
  for (int i = 1; i <= 25; ++i)
    EXPECT_EQ(pdf->text().count(u8("Položka %1 ").arg(i, 2, 10, QChar(u'0'))), 1) << i;
}

TEST_P(Faktury, DalsiStranaOpakujeHlavickuTabulky) {
  Firma firma(true);
  // 45 items must need exactly two pages.
  const int id = firma.faktura("FA20240011", "PP", firma.mnohoPolozek(45));
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "45");
  ASSERT_EQ(pdf->stranky.size(), 2) << pdf->text().toStdString();
  const QString& druha = pdf->stranky[1];
  obsahuje(druha, {u8("Označení dodávky"), "FA20240011", u8("Položka 45"), "Strana 2 z 2",
                   "Rekapitulace DPH", u8("Celkem k úhradě")});
  // The head comes before the rows that continue.
  EXPECT_LT(druha.indexOf(u8("Označení dodávky")), druha.indexOf(u8("Položka 45")));
  // As above, every row printed once across the break.
  for (int i = 1; i <= 45; ++i)
    EXPECT_EQ(pdf->text().count(u8("Položka %1 ").arg(i, 2, 10, QChar(u'0'))), 1) << i;
}

TEST_P(Faktury, ProformaNeniDanovyDoklad) {
  Firma firma(true);
  const int id = firma.faktura("FA20240005", "PP", {std::begin(kNakup), std::end(kNakup)});
  // kod 2 prints the proforma from an ordinary stored invoice.
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 2), "proforma");
  const QString t = pdf->text();
  obsahuje(t, {"PROFORMA FAKTURA", u8("Toto není daňový doklad."), u8("Celkem k úhradě")});
  // No taxable-supply date or wording on a proforma.
  EXPECT_FALSE(t.contains("zdan")) << t.toStdString();
}

// An item of no value (a gift, a message) at a rate no other item has adds no summary row.
TEST_P(Faktury, PolozkaBezCenyNepridaRadekRekapitulace) {
  Firma firma(true);
  // The gift is 1 × 0,00 at 12 %, a rate no other item has.
  const int id =
      firma.faktura("FA20240017", "PP", {kNakup[0], {"DAREK", "Dárkové balení", "ks", 1, 0, 12}});
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "darek");
  const QString t = pdf->text();
  // The 21 % row holds the tables alone: 25 000 × 21 % = 5 250.
  EXPECT_TRUE(radek(t, {"21 %", "25 000,00", "5 250,00", "30 250,00"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Dárkové balení"), "1", "ks", "12 %"})) << t.toStdString();
  // "12 %" may appear only in the gift's own row; a summary row at 12 % would make a second one.
  EXPECT_EQ(t.count("12 %"), 1) << t.toStdString();
}

// A text-only line written with zeros instead of empty amounts (an import, an old file).
TEST_P(Faktury, TextovyRadekSNulamiJeBezCisel) {
  Firma firma(true);
  // Postage only, so 0 % is the only rate with a priced item.
  const int id = firma.faktura("FA20240018", "PP", {kNakup[3]});
  // Written straight into the table, bypassing OtevrenaFaktura: zeros in every amount and
  // PouzeText 1.
  firma.pripojeni.proved(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
      "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (?, '', ?, '', 0, 0, 0, 0, 0, 0, "
      "1)",
      {id, u8("Poznámka uložená s nulami")});
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "nuly");
  const QString t = pdf->text();
  const QString r = radekS(t, u8("Poznámka uložená s nulami"));
  // The note's line must hold no digit and no percent sign at all.
  EXPECT_FALSE(r.contains(QRegularExpression("\\d|%"))) << r.toStdString();
  // The lookbehind counts "0 %" or "0%" only where no digit precedes it, so "10 %" or "20 %" do
  // not count; exactly two are expected.
  EXPECT_EQ(t.count(QRegularExpression("(?<!\\d)0 ?%")), 2)
      << "the exempt item and its summary row\n"
      << t.toStdString();
}

TEST_P(Faktury, BezUctuNeniQRAMenaJeKodem) {
  Firma firma(true);
  firma.n.CisloUctu.clear();
  firma.n.SmerovyKod.clear();
  firma.n.IBAN.clear();
  // Without CZK_na_Kc the currency prints as the code "CZK", not "Kč".
  firma.n.CZK_na_Kc = false;
  const int id = firma.faktura("FA20240012", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "bezuctu");
  const QString t = pdf->text();
  // 32 454,00, the same amount due as the invoice with an account.
  EXPECT_TRUE(radek(t, {u8("Celkem k úhradě"), "32 454,00 CZK"})) << t.toStdString();
  EXPECT_FALSE(t.contains("QR Platba")) << t.toStdString();
  EXPECT_FALSE(t.contains(u8("Kč"))) << t.toStdString();
  // With no account there is no symbol anywhere on the page.
  EXPECT_EQ(qrNaStrane(*pdf, 1), "");
}

TEST_P(Faktury, DobropisSeSvymNazvemACislemDokladu) {
  Firma firma(true);
  const int id = firma.faktura("FA20240013", "PP", {kNakup[0]});
  // kod 4, a credit note of a positive invoice; 30 250,00 is 2 × 12 500 with 21 % added.
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 4), "dobropis");
  obsahuje(pdf->text(), {"DOBROPIS", u8("Číslo dokladu: FA20240013"), "30 250,00"});
}

// Every field at its longest in the database: nothing is cut off.
TEST_P(Faktury, NejdelsiUdajeSeVytisknouCele) {
  Firma firma(true);
  firma.n.NazevSubjektu = u8("Truhlářství a stolařství Novák a synové s.r.o.");
  const QString popis =
      u8("Skříň šatní třídveřová z masivního dubu, povrch olejovosk, "
         "kování mosazné, 220 × 180 × 60 cm, konec.");
  // Holds the description at exactly 100 characters, so an edit to the literal cannot shorten the
  // test unnoticed.
  ASSERT_EQ(popis.size(), 100);
  const QByteArray popis8 = popis.toUtf8();
  // A 10-character code, and 100 pieces at the highest price the test uses.
  const int id = firma.faktura("FA20240016", "PP",
                               {{"ABCDEFGH10", popis8.constData(), "ks", 100, 99999.99, 21}});
  OtevrenaFaktura f(firma.pripojeni, firma.n);
  ASSERT_TRUE(f.nacti(id));
  // The phrase is 31 characters, so eight copies make 248, and "KONEC1" adds 6. left(249) plus a
  // six-character marker gives 255 characters, so seeing the marker proves the whole field
  // printed.
  const QString komentar =
      QString(u8("Poznámka k dodávce a k platbě, ")).repeated(8) + u8("KONEC1");
  f.nastav("Nazev1", u8("Stavebniny a dřevařství Horák a syn, a.s"));
  f.nastav("UliceCislo", u8("Náměstí Svobody 1520/34 a 35/b"));
  f.nastav("Komentar1", komentar.left(255 - 6) + u8("KONEC1"));
  f.nastav("Komentar2", komentar.left(255 - 6) + u8("KONEC2"));
  f.uloz();
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "dlouhe");
  const QString t = pdf->text();
  // 100 × 99 999,99 = 9 999 999,00; its 21 % is 2 099 999,79 and the total 12 099 998,79, the
  // widest amounts the columns must hold.
  obsahuje(t, {u8("Truhlářství a stolařství Novák a synové s.r.o."),
               u8("Stavebniny a dřevařství Horák a syn, a.s"), u8("Náměstí Svobody 1520/34 a 35/b"),
               "ABCDEFGH10", u8("Skříň šatní"), "konec", "KONEC1", "KONEC2", "99 999,99",
               "9 999 999,00", "2 099 999,79", "12 099 998,79"});
}

// A credit note, and an invoice whose total is negative, return money: no code inviting a
// payment, and the sum to return without a sign.
TEST_P(Faktury, DobropisAZapornyCelekKVraceniBezQR) {
  Firma firma(true);
  const int kladna = firma.faktura("FA20240021", "PP", {kNakup[0]});
  // Quantity -2 gives a base of -25 000, VAT of -5 250 and a total of -30 250.
  const int zaporna =
      firma.faktura("FA20240022", "PP", {{"STUL160", "Vrácený stůl", "ks", -2, 12500, 21}});
  // Three cases: a credit note of the positive invoice, the negative invoice printed as an
  // invoice, and the negative invoice printed as a credit note.
  const struct {
    int id, kod;
    const char* pripad;
  } pripady[] = {
      {kladna, 4, "dobropis-kvraceni"}, {zaporna, 1, "zaporna"}, {zaporna, 4, "dobropis-zaporny"}};
  for (const auto& p : pripady) {
    const QString pozadavek = pozadavekFaktury(firma, p.id, p.kod);
    const QStringList tokeny = RozdelPozadavek(pozadavek);
    // The request already carries an empty symbol text, before anything is printed.
    EXPECT_EQ(tokeny[tokeny.indexOf("QRCode") + 1], "") << p.pripad;
    const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavek, p.pripad);
    const QString t = pdf->text();
    // All three print the same 30 250,00 without a sign; the next check rules out a leading minus.
    EXPECT_TRUE(radek(t, {u8("K vrácení:"), u8("30 250,00 Kč")})) << p.pripad << "\n"
                                                                  << t.toStdString();
    EXPECT_FALSE(radekS(t, u8("K vrácení")).contains("-30"))
        << radekS(t, u8("K vrácení")).toStdString();
    for (const char* nema : {"QR Platba", "k úhradě", "Zbývá uhradit"})
      EXPECT_FALSE(t.contains(u8(nema))) << p.pripad << ": " << nema << "\n" << t.toStdString();
    // No symbol is decoded from the paper either.
    EXPECT_EQ(qrNaStrane(*pdf, 1), "") << p.pripad;
  }
}

// What is already returned and what is left, of a credit note partly settled.
TEST_P(Faktury, CastecneVracenyDobropis) {
  Firma firma(true);
  // -10 000 recorded as paid on a total of -30 250.
  const int id = firma.faktura("FA20240023", "PP",
                               {{"STUL160", "Vrácený stůl", "ks", -2, 12500, 21}}, -10000.0);
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 4), "vraceno");
  const QString t = pdf->text();
  // 10 000 returned, so 30 250 - 10 000 = 20 250 is left to return.
  EXPECT_TRUE(radek(t, {u8("Vráceno:"), u8("10 000,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Zbývá vrátit:"), u8("20 250,00 Kč")})) << t.toStdString();
}

// An invoice in euros with the CNB rate: the summary in koruny counted by hand (855 × 24,335 =
// 20 806,425 → 20 806,43, its VAT 4 369,3503 → 4 369,35; 40 × 24,335 = 973,40, its VAT
// 116,808 → 116,81) with the rate line, and the SEPA code read back as its exact text.
TEST_P(Faktury, EuroSKurzemUvadiDPHVKorunachAKodSEPA) {
  Firma firma(true);
  // 2 keeps the cents in the euro total, 1 079,35.
  firma.n.ZaokrouhlFakturu = 2;
  // 10 × 85,5 = 855,00 at 21 % has VAT 179,55; the book at 40 and 12 % has VAT 4,80. Total: 1
  // 034,55 + 44,80 = 1 079,35 EUR.
  const int id = firma.faktura("FA20240031", "PP",
                               {{"KONZ", "Konzultace", "h", 10, 85.5, 21},
                                {"KNIHA", "Kniha: Péče o dřevěný nábytek", "ks", 1, 40, 12}});
  // The currency, a rate of 24,335 for 1 EUR and the rate's date are set by SQL after the items
  // are stored. The request, built afterwards, reads them back.
  firma.pripojeni.proved(
      "UPDATE Faktura SET Mena = ?, Kurz = ?, KurzMnozstvi = ?, DatumKurzu = ? WHERE Id = ?",
      {"EUR", 24.335, 1, QDate(2024, 3, 4), id});
  const QString pozadavek = pozadavekFaktury(firma, id, 1);
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavek, "eur");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  obsahuje(t, {u8("Rekapitulace DPH v Kč"), u8("Kurz ČNB ze dne 4.3.2024: 24,335 CZK/EUR"),
               u8("Základ v Kč"), u8("DPH v Kč"), "QR platba SEPA"});
  EXPECT_TRUE(radek(t, {"21 %", "855,00", "179,55", "1 034,55"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"21 %", "20 806,43", "4 369,35", "25 175,78"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"12 %", "973,40", "116,81", "1 090,21"})) << t.toStdString();
  // 20 806,43 + 973,40 = 21 779,83 base, 4 369,35 + 116,81 = 4 486,16 VAT, 26 265,99 total.
  EXPECT_TRUE(radek(t, {"Celkem", "21 779,83", "4 486,16", "26 265,99"})) << t.toStdString();
  // The amount due stays in euros; only the summary is converted.
  EXPECT_TRUE(radek(t, {u8("Celkem k úhradě"), "1 079,35 EUR"})) << t.toStdString();
  // The koruna summary comes below the one in euros.
  EXPECT_LT(t.indexOf("Rekapitulace DPH\n"), t.indexOf(u8("Rekapitulace DPH v Kč")));
  // The EPC text puts each element on its own line. The two empty lines are elements left blank
  // before the remittance text "VS 20240031".
  const QString epc =
      u8("BCD\n002\n1\nSCT\nGIBACZPX\nTruhlářství Novák s.r.o.\nCZ6508000000192000145399\n"
         "EUR1079.35\n\n\nVS 20240031");
  const QStringList tokeny = RozdelPozadavek(pozadavek);
  // The text is exact in the request, and the decoded symbol must match it too.
  EXPECT_EQ(tokeny[tokeny.indexOf("QRCode") + 1], epc);
  EXPECT_EQ(qrNaStrane(*pdf, 1), epc);
  // On a euro invoice the SPD label is replaced by the SEPA one.
  EXPECT_FALSE(t.contains("QR Platba")) << t.toStdString();
  // A proforma is no tax document: no koruny, but the code all the same.
  const auto proforma =
      vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 2), "eur-proforma");
  // Printed again as a proforma from the same stored invoice: no koruna lines and no rate, but the
  // same EPC symbol.
  EXPECT_FALSE(proforma->text().contains(u8("v Kč"))) << proforma->text().toStdString();
  EXPECT_FALSE(proforma->text().contains(u8("Kurz ČNB"))) << proforma->text().toStdString();
  EXPECT_EQ(qrNaStrane(*proforma, 1), epc);
}

// Reverse charge: the bases only, the sentence and its legal basis, no VAT anywhere.
TEST_P(Faktury, PrenesenaDanBezDaneSVetouAZakonem) {
  Firma firma(true);
  const int id = firma.faktura("FA20240032", "PP", {kNakup[0], kNakup[2]});
  // Every row's VAT is zeroed and its total set to its base, the form reverse-charge rows take.
  firma.pripojeni.proved("UPDATE Polozky SET DPH = 0, CenaCelkem = CenaBezDPH WHERE Id_Faktura = ?",
                         {id});
  // PrenesenaDan and ZakonPrenesene set to 1, Castka to 25 349 = 25 000 + 349, the bases alone.
  firma.pripojeni.proved(
      "UPDATE Faktura SET PrenesenaDan = ?, ZakonPrenesene = ?, Castka = ? WHERE Id = ?",
      {1, 1, 25349.0, id});
  const auto pdf =
      vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "prenesena");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  // The sentences are checked in the laid-out texts, where each stays whole; the first must be a
  // memo line of its own.
  const QString texty = pdf->texty().join(u'\n');
  EXPECT_TRUE(texty.split(u'\n').contains(u8("Daň odvede zákazník"))) << texty.toStdString();
  EXPECT_TRUE(
      texty.contains(u8("Právní důvod: přenesení daňové povinnosti podle § 92a zákona "
                        "č. 235/2004 Sb., o DPH")))
      << texty.toStdString();
  // The row ends with the base again as its total.
  EXPECT_TRUE(
      radek(t, {u8("Stůl jídelní"), "2", "ks", "12 500,00", "25 000,00", "21 %", "25 000,00"}))
      << t.toStdString();
  // The summary rows hold base and total only, with no VAT between them.
  EXPECT_TRUE(radek(t, {"21 %", "25 000,00", "25 000,00"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"12 %", "349,00", "349,00"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Celkem k úhradě"), u8("25 349,00 Kč")})) << t.toStdString();
  // No VAT figure, not even a zero, and no VAT column heading.
  EXPECT_FALSE(
      t.contains(QRegularExpression("(^|\\s)0,00(\\s|$)", QRegularExpression::MultilineOption)))
      << t.toStdString();
  // The VAT amounts of an ordinary invoice, 5 250 and 41,88, appear nowhere.
  for (const char* nema : {"5 250", "41,88"}) EXPECT_FALSE(t.contains(nema)) << nema;
  // The table's heading line carries neither a VAT-rate column nor a with-VAT column.
  EXPECT_FALSE(radekS(t, u8("Označení dodávky")).contains(QRegularExpression("Sazba\\s+DPH")))
      << radekS(t, u8("Označení dodávky")).toStdString();
  EXPECT_FALSE(radekS(t, u8("Označení dodávky")).contains("s DPH"))
      << radekS(t, u8("Označení dodávky")).toStdString();
}

// An invoice in koruny prints as it always did: none of the new lines.
TEST_P(Faktury, KorunyBezKurzuAPrenesene) {
  Firma firma(true);
  const int id = firma.faktura("FA20240033", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "koruny");
  const QString t = pdf->text();
  // None of the euro or reverse-charge texts appear on a plain koruna invoice.
  for (const char* nema : {"v Kč", "Kurz", "odvede", "Právní důvod", "SEPA"})
    EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
  obsahuje(t, {"QR Platba", "Rekapitulace DPH"});
  // The symbol is the SPD one, not the EPC one.
  EXPECT_TRUE(qrNaStrane(*pdf, 1).startsWith("SPD*1.0*"));
}

// The payment code keeps four modules of blank on every side: nothing printed comes closer,
// so a banking application finds the symbol's edge.
TEST_P(Faktury, QRMaKolemSebeTichouZonu) {
  Firma firma(true);
  const int id = firma.faktura("FA20240024", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf = vytiskni(firma.pripojeni, sablona(), pozadavekFaktury(firma, id, 1), "qr");
  // One page only, so prvky[0] holds every element the check must see.
  ASSERT_EQ(pdf->prvky.size(), 1u);
  const auto& prvky = pdf->prvky[0];
  const auto qr = std::find_if(prvky.begin(), prvky.end(), [](const report::Prvek& p) {
    return p.druh == report::Prvek::Druh::Qr;
  });
  ASSERT_NE(qr, prvky.end());
  // The module size is the symbol's width divided by rozmer. A 33 mm symbol with rozmer 33 has 1
  // mm modules and a zone reaching 4 mm beyond each edge.
  const double modul = qr->r.width() / qr->qr->rozmer;
  const QRectF zona = qr->r.adjusted(-4 * modul, -4 * modul, 4 * modul, 4 * modul);
  const double tolerance = 1e-3;  // mm
  // The zone shrinks by 0,001 mm on each side, so an element that only touches its edge is not
  // counted.
  const QRectF uvnitr = zona.adjusted(tolerance, tolerance, -tolerance, -tolerance);
  for (const report::Prvek& p : prvky) {
    // The symbol itself is skipped, found by address.
    if (&p == &*qr) continue;
    // A text is visible only when it has runs; any other element only with a fill, a line colour
    // or a symbol. Empty boxes may therefore lie inside the zone.
    const bool viditelny = p.text ? !p.text->behy.empty() : (p.vypln || p.barvaCary || p.qr);
    if (!viditelny) continue;
    EXPECT_FALSE(p.r.normalized().intersects(uvnitr))
        << "„" << (p.text ? p.text->obsah.toStdString() : std::string("tvar")) << "“ v tiché zóně";
  }
  // Compares the decoded symbol with the request's last token, so the symbol's text must stay last
  // in the request.
  EXPECT_EQ(qrNaStrane(*pdf, 1), RozdelPozadavek(pozadavekFaktury(firma, id, 1)).last());
}

// Runs every Faktury test for the four invoice templates, named after each.
INSTANTIATE_TEST_SUITE_P(Ses, Faktury,
                         ::testing::Values("Faktura0", "Faktura1", "Faktura2", "Faktura3"),
                         [](const auto& info) { return std::string(info.param); });

// ---------------------------------------------------------------------------------------
// Corrective tax document

// The original of 5 March and its corrective document of 20 March, inserted with its link,
// the original's number and the reason as the program stores them; the variant the print
// commands choose for it.
struct Oprava {
  // A payer. It is built before the constructor body runs, and the body uses it.
  Firma firma{true};
  int puvodni = 0, id = 0;

  // The rounding is set before either invoice is stored. The original holds the tables and the
  // book, and the correction holds only rozdily. SQL then links the correction to the original by
  // id and number, stores the reason, and dates it 20 March with 3 April due.
  explicit Oprava(const std::vector<Polozka>& rozdily, int zaokrouhleni = 0) {
    firma.n.ZaokrouhlFakturu = zaokrouhleni;
    puvodni = firma.faktura("FA20240001", "PP", {kNakup[0], kNakup[2]});
    id = firma.faktura("OD20240001", "PP", rozdily);
    firma.pripojeni.proved(
        "UPDATE Faktura SET Id_Opravovana = ?, CisloOpravovane = ?, DuvodOpravy = ?, "
        "DatumVystaveni = ?, DatumPlneni = ?, DatumSplatnosti = ? WHERE Id = ?",
        {puvodni, "FA20240001", u8("Vrácení jednoho stolu – reklamace"), QDate(2024, 3, 20),
         QDate(2024, 3, 20), QDate(2024, 4, 3), id});
  }
  // VariantaDokladuFaktury chooses from kod and the header, which carries the link to the
  // original; every kod tried must lead to OpravnyDoklad.fr3. The request is copied out when
  // pozadavek is given. ::vytiskni names the free function, which this member hides.
  std::unique_ptr<Pdf> vytiskni(int kod, const QString& pripad, QString* pozadavek = nullptr) {
    OtevrenaFaktura f(firma.pripojeni, firma.n);
    EXPECT_TRUE(f.nacti(id));
    const auto v = VariantaDokladuFaktury(kod, firma.n.Platce, 0, f.hlavicka());
    EXPECT_EQ(v->soubor, "OpravnyDoklad.fr3");
    const QString p = PozadavekDokladu(firma.n, firma.pripojeni, *v, f.hlavicka());
    if (pozadavek) *pozadavek = p;
    return ::vytiskni(firma.pripojeni, v->soubor, p, pripad);
  }
};

TEST(OpravnyDoklad, VracenaPolozkaKVraceniBezQR) {
  // One table returned: -1 × 12 500 = -12 500, VAT -2 625, total -15 125.
  Oprava o({{"STUL160", "Stůl jídelní dubový 160 × 90 cm, olejovaný", "ks", -1, 12500, 21}});
  // kod 1, 3 and 4 must all give the same document.
  for (const int kod : {1, 3, 4}) {
    QString pozadavek;
    // Each kod prints under its own case name, so the kept files do not overwrite each other.
    const auto pdf = o.vytiskni(kod, QString("vraceni%1").arg(kod), &pozadavek);
    ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
    const QString t = pdf->text();
    obsahuje(t,
             {u8("OPRAVNÝ DAŇOVÝ DOKLAD"), u8("Číslo dokladu: OD20240001"),
              u8("Opravný daňový doklad k daňovému dokladu č. FA20240001"),
              u8("Datum uskutečnění zdanitelného plnění opravovaného dokladu: 5.3.2024"),
              u8("Důvod opravy: Vrácení jednoho stolu – reklamace"), u8("Truhlářství Novák s.r.o."),
              "DIČ: CZ27074358", u8("Stavebniny Horák s.r.o."), "DIČ: CZ25596641", "20.3.2024",
              "3.4.2024", u8("Rozdíly podle sazeb DPH"), "Strana 1 z 1"});
    // The difference of the item, of its rate and of the whole.
    EXPECT_TRUE(radek(t, {u8("Stůl jídelní"), "-1", "ks", "12 500,00", "-12 500,00", "21 %",
                          "-2 625,00", "-15 125,00"}))
        << t.toStdString();
    EXPECT_TRUE(radek(t, {"21 %", "-12 500,00", "-2 625,00", "-15 125,00"})) << t.toStdString();
    EXPECT_TRUE(radek(t, {"Celkem", "-12 500,00", "-2 625,00", "-15 125,00"})) << t.toStdString();
    EXPECT_FALSE(t.contains("12 %")) << "the book was not corrected\n" << t.toStdString();
    // The amount to return prints without its sign.
    EXPECT_TRUE(radek(t, {u8("K vrácení:"), u8("15 125,00 Kč")})) << t.toStdString();
    EXPECT_FALSE(radekS(t, u8("K vrácení")).contains("-15")) << t.toStdString();
    for (const char* nema : {"QR", "k úhradě", "K úhradě", "PROFORMA"})
      EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
    // No symbol on paper, and none in the request.
    EXPECT_EQ(qrNaStrane(*pdf, 1), "");
    const QStringList tokeny = RozdelPozadavek(pozadavek);
    EXPECT_EQ(tokeny[tokeny.indexOf("QRCode") + 1], "");
  }
}

// A company that is not a VAT payer corrects a plain invoice: no tax document, no VAT.
TEST(OpravnyDoklad, NeplatceBezDane) {
  Firma firma(false);
  const int puvodni = firma.faktura("FA20240001", "PP", {kNakup[0]});
  const int id =
      firma.faktura("OD20240001", "PP", {{"STUL160", "Vrácený stůl", "ks", -1, 12500, 21}});
  firma.pripojeni.proved(
      "UPDATE Faktura SET Id_Opravovana = ?, CisloOpravovane = ?, DuvodOpravy = ? WHERE Id = ?",
      {puvodni, "FA20240001", u8("Reklamace"), id});
  OtevrenaFaktura f(firma.pripojeni, firma.n);
  ASSERT_TRUE(f.nacti(id));
  // For a non-payer the header's link also picks the correction template; its file name is used
  // without being checked.
  const auto v = VariantaDokladuFaktury(1, false, 0, f.hlavicka());
  const auto pdf =
      vytiskni(firma.pripojeni, v->soubor,
               PozadavekDokladu(firma.n, firma.pripojeni, *v, f.hlavicka()), "neplatce");
  const QString t = pdf->text();
  obsahuje(t, {u8("OPRAVNÝ DOKLAD"), u8("Opravný doklad k faktuře č. FA20240001"),
               u8("Datum plnění opravované faktury: 5.3.2024"), u8("Důvod opravy: Reklamace"),
               u8("Neplátce DPH")});
  // The table alone, 12 500 back; a non-payer adds no VAT.
  EXPECT_TRUE(radek(t, {u8("K vrácení:"), u8("12 500,00 Kč")})) << t.toStdString();
  // No tax-document wording and no differences by rate.
  for (const char* nema : {"DAŇOV", "daňov", "zdaniteln", "Rozdíly podle sazeb"})
    EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
}

// A price raised afterwards: what the customer pays in addition, still without a code.
TEST(OpravnyDoklad, DoplatekKUhrade) {
  // 2 × 500 = 1 000 at 21 %, so VAT of 210 and 1 210 to pay.
  Oprava o({{"MONTAZ", "Montáž navíc", "h", 2, 500, 21}});
  const auto pdf = o.vytiskni(1, "doplatek");
  const QString t = pdf->text();
  EXPECT_TRUE(radek(t, {u8("K úhradě:"), u8("1 210,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"21 %", "1 000,00", "210,00", "1 210,00"})) << t.toStdString();
  EXPECT_FALSE(t.contains(u8("K vrácení"))) << t.toStdString();
  // An additional payment still gets no symbol.
  EXPECT_EQ(qrNaStrane(*pdf, 1), "");
}

// A corrective document of a euro invoice states its differences in koruny at the original's
// rate: -855 × 24,335 = -20 806,425 → -20 806,43, its VAT -4 369,35.
TEST(OpravnyDoklad, VCiziMeneSRekapitulaciVKorunach) {
  // Rounding 2 keeps the euro cents; ten hours returned.
  Oprava o({{"KONZ", "Konzultace", "h", -10, 85.5, 21}}, 2);
  // Both documents switch to euros at 24,335, so the correction's koruna figures use the
  // original's rate.
  o.firma.pripojeni.proved(
      "UPDATE Faktura SET Mena = ?, Kurz = ?, KurzMnozstvi = ?, DatumKurzu = ? WHERE Id IN (?, ?)",
      {"EUR", 24.335, 1, QDate(2024, 3, 4), o.id, o.puvodni});
  const auto pdf = o.vytiskni(1, "eur");
  const QString t = pdf->text();
  obsahuje(t, {u8("Rekapitulace DPH v Kč"), u8("Kurz ČNB ze dne 4.3.2024: 24,335 CZK/EUR")});
  EXPECT_TRUE(radek(t, {"21 %", "-20 806,43", "-4 369,35", "-25 175,78"})) << t.toStdString();
  // -855 - 179,55 = -1 034,55 EUR, printed without the sign.
  EXPECT_TRUE(radek(t, {u8("K vrácení:"), "1 034,55 EUR"})) << t.toStdString();
  EXPECT_EQ(qrNaStrane(*pdf, 1), "");
}

// ---------------------------------------------------------------------------------------
// What every document with a customer prints alike

struct SablonaDokladu {
  // The template's file name with its extension.
  const char* sablona;
  // kod as pozadavekFaktury takes it; in DokladySOdberatelem, 0 and -1 choose the voucher and
  // reminder builders instead.
  int kod;
};

// Templates printed from an invoice through pozadavekFaktury.
class Doklady : public ::testing::TestWithParam<SablonaDokladu> {};
// The same and the cash receipt voucher (kod 0), which names the customer too.
class DokladySOdberatelem : public ::testing::TestWithParam<SablonaDokladu> {};

// The order number at the longest the database holds prints whole, within the page.
TEST_P(Doklady, CisloObjednavkyCele) {
  const QString objednavka = u8("SOD 2026/44 – rekonstrukce 3NP");
  // 30 characters is the field's longest; the assertion holds the literal at that length.
  ASSERT_EQ(objednavka.size(), 30);
  Firma firma(true);
  const int id = firma.faktura("FA20240031", "PP", {std::begin(kNakup), std::end(kNakup)});
  // Set by SQL after faktura, so the request reads the longer value.
  firma.pripojeni.proved("UPDATE Faktura SET Objednavka = ? WHERE Id = ?", {objednavka, id});
  const auto pdf = vytiskni(firma.pripojeni, GetParam().sablona,
                            pozadavekFaktury(firma, id, GetParam().kod), "objednavka");
  // Split into lines, the laid-out texts must hold the number as one whole line.
  EXPECT_TRUE(pdf->texty().join(u'\n').split(u'\n').contains(objednavka))
      << pdf->texty().join(" | ").toStdString();
  // Its words as a PDF reader finds them, left to right on one line, between the margins.
  const QString bbox = spust("pdftotext", {"-bbox", pdf->cesta, "-"});
  // -bbox gives XHTML: a page element with its width, and each word with its box in points.
  QXmlStreamReader xml(bbox);
  double sirkaStrany = 0;
  struct Slovo {
    QString text;
    double xMin, xMax, yMin;
  };
  std::vector<Slovo> slova;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    const auto a = xml.attributes();
    // Each page element overwrites the width, so the last page read wins.
    if (xml.name() == u"page") sirkaStrany = a.value("width").toDouble();
    // The attributes are taken before readElementText, which moves the reader past the word.
    if (xml.name() == u"word")
      slova.push_back({xml.readElementText(), a.value("xMin").toDouble(),
                       a.value("xMax").toDouble(), a.value("yMin").toDouble()});
  }
  // Five words: "SOD", "2026/44", "–", "rekonstrukce", "3NP".
  const QStringList hledana = objednavka.split(u' ');
  // 10 mm is 10 / 25,4 × 72 ≈ 28,35 pt.
  const double okraj = 10 / 25.4 * 72;  // the templates' 10 mm margins, in points
  bool nalezeno = false;
  // Every start is tried. The words must match in turn, share their yMin within 1 pt, and each
  // begin right of the previous one's end.
  for (size_t i = 0; i + hledana.size() <= slova.size() && !nalezeno; ++i) {
    bool shoda = true;
    for (qsizetype j = 0; j < hledana.size() && shoda; ++j) {
      const Slovo& w = slova[i + size_t(j)];
      shoda = w.text == hledana[j] && std::abs(w.yMin - slova[i].yMin) < 1 &&
              (j == 0 || w.xMin > slova[i + size_t(j) - 1].xMax);
    }
    if (!shoda) continue;
    nalezeno = true;
    // The first word may start no further left than the margin, and the last may end no further
    // right than the page width less the margin, with 0,5 pt slack.
    EXPECT_GE(slova[i].xMin, okraj - 0.5);
    EXPECT_LE(slova[i + size_t(hledana.size()) - 1].xMax, sirkaStrany - okraj + 0.5);
  }
  EXPECT_TRUE(nalezeno) << bbox.toStdString();
}

// A customer without an IČO: the DIČ starts its line, with no gap where the IČO would be.
TEST_P(DokladySOdberatelem, DICBezICONeniOdsazene) {
  Firma firma(true);
  // Form "H", as the cash voucher is printed for.
  const int id = firma.faktura("FA20240032", "H", {kNakup[0]});
  // The customer's IČO is emptied by SQL after the invoice is saved.
  firma.pripojeni.proved("UPDATE Faktura SET IC = '' WHERE Id = ?", {id});
  OtevrenaFaktura f(firma.pripojeni, firma.n);
  ASSERT_TRUE(f.nacti(id));
  // kod 0: the voucher, -1: the payment reminder; else the invoice's variant.
  auto pozadavekDokladu = [&]() {
    // The voucher builder takes the settings and the header only.
    if (GetParam().kod == 0) return PozadavekPrijmovehoDokladu(firma.n, f.hlavicka());
    // The reminder is made as of 2 April.
    if (GetParam().kod < 0)
      return PozadavekUpominky(firma.n, firma.pripojeni, f.hlavicka(), QDate(2024, 4, 2));
    return pozadavekFaktury(firma, id, GetParam().kod);
  };
  // The first request has the supplier's IČO, the second has n.IC cleared. The lambda captures
  // firma by reference, so the second call sees the change.
  const QString pozadavek = pozadavekDokladu();
  // The voucher names the supplier's DIČ under the variable DIC; the customer's is below.
  firma.n.IC.clear();
  const QString bezICDodavatele = pozadavekDokladu();
  // Both prints use the case name "bezico", so with TARVION_PDF_DIR the second file replaces the
  // first.
  for (const QString& p : {pozadavek, bezICDodavatele}) {
    const auto pdf = vytiskni(firma.pripojeni, GetParam().sablona, p, "bezico");
    bool odberatel = false;
    // Every memo line containing "DIČ: " must start with "DIČ: " or "IČO: ", so no gap can stand
    // where the empty IČO would be.
    for (const QString& text : pdf->texty())
      for (const QString& r : text.split(u'\n'))
        if (r.contains("DIČ: ")) {
          if (r.contains("CZ25596641")) odberatel = true;
          EXPECT_TRUE(r.startsWith("DIČ: ") || r.startsWith("IČO: "))
              << "„" << r.toStdString() << "“";
        }
    // The customer's DIČ must be among those lines in both cases.
    EXPECT_TRUE(odberatel) << pdf->texty().join(" | ").toStdString();
  }
}

// Seven templates for the Doklady tests, named without ".fr3".
INSTANTIATE_TEST_SUITE_P(
    Ses, Doklady,
    ::testing::Values(SablonaDokladu{"Faktura0.fr3", 1}, SablonaDokladu{"Faktura1.fr3", 1},
                      SablonaDokladu{"Faktura2.fr3", 1}, SablonaDokladu{"Faktura3.fr3", 1},
                      SablonaDokladu{"DodaciList.fr3", 6}, SablonaDokladu{"CenovaNabidka.fr3", 10},
                      SablonaDokladu{"OpravnyDoklad.fr3", 1}),
    [](const auto& info) { return QString(info.param.sablona).remove(".fr3").toStdString(); });

// The same seven plus the voucher (kod 0) and the reminder (kod -1).
INSTANTIATE_TEST_SUITE_P(
    Ses, DokladySOdberatelem,
    ::testing::Values(SablonaDokladu{"Faktura0.fr3", 1}, SablonaDokladu{"Faktura1.fr3", 1},
                      SablonaDokladu{"Faktura2.fr3", 1}, SablonaDokladu{"Faktura3.fr3", 1},
                      SablonaDokladu{"DodaciList.fr3", 6}, SablonaDokladu{"CenovaNabidka.fr3", 10},
                      SablonaDokladu{"PrijmovyDoklad.fr3", 0}, SablonaDokladu{"Upominka.fr3", -1},
                      SablonaDokladu{"OpravnyDoklad.fr3", 1}),
    [](const auto& info) { return QString(info.param.sablona).remove(".fr3").toStdString(); });

// The template manager lists templates by their report names: each says what it prints.
TEST(DodaneSablony, KazdaMaSvujNazevSestavy) {
  // Every shipped template with the report name it must carry.
  const std::pair<const char*, const char*> nazvy[] = {
      {"Faktura0.fr3", "Faktura – Standardní"},
      {"Faktura1.fr3", "Faktura – Úsporná"},
      {"Faktura2.fr3", "Faktura – Elegantní"},
      {"Faktura3.fr3", "Faktura – Uživatelská"},
      {"DodaciList.fr3", "Dodací list"},
      {"CenovaNabidka.fr3", "Cenová nabídka"},
      {"Prehled01.fr3", "Přehled faktur"},
      {"PrijmovyDoklad.fr3", "Příjmový pokladní doklad"},
      {"Upominka.fr3", "Upomínka"},
      {"OpravnyDoklad.fr3", "Opravný daňový doklad"}};
  const QStringList soubory =
      QDir(QString(TARVION_ZDROJE) + "/resources/Ses").entryList({"*.fr3"}, QDir::Files);
  // The directory must hold exactly as many .fr3 files as the table lists, so a template added
  // without a row here fails.
  EXPECT_EQ(soubory.size(), qsizetype(std::size(nazvy))) << soubory.join(", ").toStdString();
  for (const auto& [soubor, nazev] : nazvy) {
    report::Sestava s;
    s.nactiSoubor(QString(TARVION_ZDROJE) + "/resources/Ses/" + soubor);
    // The name is read from each loaded template.
    EXPECT_EQ(s.nazev(), u8(nazev)) << soubor;
  }
}

// A new invoice before its first item: every document still prints, with nothing to pay.
TEST(DodaneSablony, FakturaBezPolozekSeVytiskne) {
  Firma firma(true);
  // No items at all.
  const int id = firma.faktura("FA20240014", "PP", {});
  const std::pair<const char*, int> sablony[] = {{"Faktura0.fr3", 1},     {"Faktura1.fr3", 1},
                                                 {"Faktura2.fr3", 1},     {"Faktura3.fr3", 1},
                                                 {"DodaciList.fr3", 6},   {"CenovaNabidka.fr3", 10},
                                                 {"OpravnyDoklad.fr3", 1}};
  for (const auto& [sablona, kod] : sablony) {
    const auto pdf =
        vytiskni(firma.pripojeni, sablona, pozadavekFaktury(firma, id, kod), "prazdna");
    // One page each, and "Strana 1 z 1" on it.
    EXPECT_EQ(pdf->stranky.size(), 1) << sablona;
    obsahuje(pdf->text(), {"FA20240014", "Strana 1 z 1"});
    // Nothing to pay, so no payment block.
    EXPECT_FALSE(pdf->text().contains("QR Platba")) << sablona;
  }
}

// ---------------------------------------------------------------------------------------
// Delivery note, price offer, overview, cash receipt

TEST(DodaciList, PolozkyAPocetBezCenSMistemProPodpisy) {
  Firma firma(true);
  const int id = firma.faktura("FA20240006", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf =
      vytiskni(firma.pripojeni, "DodaciList.fr3", pozadavekFaktury(firma, id, 6), "platce");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  obsahuje(
      t, {u8("DODACÍ LIST"), u8("Číslo dodacího listu: FA20240006"), u8("Stavebniny Horák s.r.o."),
          "OBJ-2024-117", u8("Předal"), u8("Převzal"), u8("Záruka na nábytek"), "Strana 1 z 1"});
  // Beside each text only the quantity and unit, no price.
  EXPECT_TRUE(radek(t, {u8("Stůl jídelní"), "2", "ks"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Montáž"), "3", "h"})) << t.toStdString();
  // No prices, VAT, currency or symbol anywhere on a delivery note.
  for (const char* nema : {"12 500", "25 000", "DPH", "Kč", "QR Platba"})
    EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
}

TEST(DodaciList, DlouhyDodaciListKonciPodpisy) {
  Firma firma(true);
  // 45 items force a second page.
  const int id = firma.faktura("FA20240007", "PP", firma.mnohoPolozek(45));
  const auto pdf =
      vytiskni(firma.pripojeni, "DodaciList.fr3", pozadavekFaktury(firma, id, 6), "45");
  ASSERT_EQ(pdf->stranky.size(), 2) << pdf->text().toStdString();
  obsahuje(pdf->stranky[1],
           {u8("Označení dodávky"), u8("Položka 45"), u8("Převzal"), "Strana 2 z 2"});
  // The signature block comes only after the last row.
  EXPECT_FALSE(pdf->stranky[0].contains(u8("Převzal")));
}

TEST(CenovaNabidka, CenyBezNalezitostiDanovehoDokladu) {
  Firma firma(true);
  const int id = firma.faktura("FA20240008", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf =
      vytiskni(firma.pripojeni, "CenovaNabidka.fr3", pozadavekFaktury(firma, id, 10), "platce");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  // The validity date is 19.3.2024, the date an invoice prints as due.
  obsahuje(t, {u8("CENOVÁ NABÍDKA"), u8("Kód nabídky: FA20240008"), u8("Stavebniny Horák s.r.o."),
               u8("Platnost nabídky do"), "19.3.2024", "Strana 1 z 1"});
  EXPECT_TRUE(radek(t, {u8("Stůl jídelní"), "2", "ks", "12 500,00", "25 000,00", "21 %", "5 250,00",
                        "30 250,00"}))
      << t.toStdString();
  // The offer prints 26 879,00 without VAT and 32 454,38 with it, unrounded, where the invoice's
  // amount due is 32 454,00.
  EXPECT_TRUE(radek(t, {"Celkem bez DPH", u8("26 879,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"Celkem s DPH", u8("32 454,38 Kč")})) << t.toStdString();
  // No tax-document wording, no variable symbol, no due date and no payment.
  for (const char* nema : {"daňov", "DAŇOV", "zdaniteln", "Variabilní", "k úhradě", "QR Platba",
                           "Splatnost", "splatnosti"})
    EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
}

TEST(CenovaNabidka, NeplatceJenCeny) {
  Firma firma(false);
  const int id = firma.faktura("FA20240009", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf =
      vytiskni(firma.pripojeni, "CenovaNabidka.fr3", pozadavekFaktury(firma, id, 10), "neplatce");
  const QString t = pdf->text();
  // A non-payer's offer shows the sum of the bases alone.
  EXPECT_TRUE(radek(t, {u8("Celkem"), u8("26 879,00 Kč")})) << t.toStdString();
  for (const char* nema : {"bez DPH", "s DPH", "Sazba"})
    EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
}

TEST(Prehled, FakturyUcetnihoRokuSeSoucty) {
  Firma firma(true);
  // One invoice numbered in 2023, one paid in full, and one unpaid cash invoice.
  firma.faktura("FA20230007", "PP", {kNakup[3]});
  firma.faktura("FA20240001", "PP", {std::begin(kNakup), std::end(kNakup)}, 32454.0);
  firma.faktura("FA20240002", "H", {kNakup[0], kNakup[2]});
  // The overview takes its request from PozadavekSestavy with an empty string, the template's
  // name, its title and -1.
  const auto pdf =
      vytiskni(firma.pripojeni, "Prehled01.fr3",
               PozadavekSestavy(firma.n, QString(), "Prehled01", u8("Přehled faktur"), -1), "2024");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  obsahuje(t, {u8("Přehled faktur"), "2024", u8("Truhlářství Novák s.r.o."), "Strana 1 z 1"});
  // The invoice numbered in 2023 is not listed.
  EXPECT_FALSE(t.contains("FA20230007")) << t.toStdString();
  // Each invoice with its customer, base, VAT, total and what was paid.
  EXPECT_TRUE(radek(t, {"FA20240001", u8("Stavebniny Horák"), "5.3.2024", "26 879,00", "5 575,38",
                        "32 454,00", "32 454,00"}))
      << t.toStdString();
  // FA20240002: 25 000 + 349 = 25 349, VAT 5 250 + 41,88 = 5 291,88, and 30 641,88 in whole crowns
  // is 30 641,00; nothing paid.
  EXPECT_TRUE(
      radek(t, {"FA20240002", u8("Stavebniny Horák"), "25 349,00", "5 291,88", "30 641,00"}))
      << t.toStdString();
  // Totals for the two invoices: 52 228,00 base, 10 867,26 VAT, 63 095,00 = 32 454 + 30 641 total,
  // 32 454,00 paid and 30 641,00 left.
  EXPECT_TRUE(
      radek(t, {u8("Kč"), "2", "52 228,00", "10 867,26", "63 095,00", "32 454,00", "30 641,00"}))
      << t.toStdString();
}

TEST(Prehled, DelsiRokPokracujeSHlavickouTabulky) {
  Firma firma(true);
  // Seventy invoices of the book alone, FA20240001 to FA20240070.
  for (int i = 1; i <= 70; ++i)
    firma.faktura(QString("FA2024%1").arg(i, 4, 10, QChar(u'0')), "PP", {kNakup[2]});
  const auto pdf =
      vytiskni(firma.pripojeni, "Prehled01.fr3",
               PozadavekSestavy(firma.n, QString(), "Prehled01", u8("Přehled faktur"), -1), "70");
  ASSERT_EQ(pdf->stranky.size(), 2) << pdf->text().toStdString();
  const QString& druha = pdf->stranky[1];
  // The sums by currency come on the second page: 70 × 349 = 24 430 and 70 × 41,88 = 2 931,60.
  obsahuje(druha, {u8("Odběratel"), "FA20240070", "Strana 2 z 2", u8("Součty podle měny")});
  // The column heading repeats above the last invoice.
  EXPECT_LT(druha.indexOf(u8("Odběratel")), druha.indexOf("FA20240070"));
  // 70 × 390,88 rounded to whole crowns: 391 each.
  EXPECT_TRUE(radek(druha, {u8("Kč"), "70", "24 430,00", "2 931,60", "27 370,00"}))
      << druha.toStdString();
}

TEST(Prehled, NeplatceBezDane) {
  Firma firma(false);
  firma.faktura("FA20240001", "PP", {std::begin(kNakup), std::end(kNakup)});
  const auto pdf = vytiskni(
      firma.pripojeni, "Prehled01.fr3",
      PozadavekSestavy(firma.n, QString(), "Prehled01", u8("Přehled faktur"), -1), "neplatce");
  const QString t = pdf->text();
  // A non-payer's base and total are both 26 879,00.
  EXPECT_TRUE(radek(t, {"FA20240001", u8("Stavebniny Horák"), "26 879,00", u8("Kč"), "26 879,00"}))
      << t.toStdString();
  // No VAT anywhere, not even in a heading.
  EXPECT_FALSE(t.contains("DPH")) << t.toStdString();
}

// The overview request used by the tests below.
QString pozadavekPrehledu(const Firma& firma) {
  return PozadavekSestavy(firma.n, QString(), "Prehled01", u8("Přehled faktur"), -1);
}

// The currency as the invoices name it: "Kč" for CZK when the setting says so, else the code.
TEST(Prehled, MenaPodleNastaveniJakoNaFakturach) {
  // Each run has its own Firma and so its own database.
  for (const bool naKc : {true, false}) {
    Firma firma(true);
    firma.n.CZK_na_Kc = naKc;
    firma.faktura("FA20240001", "PP", {kNakup[2]});
    const auto pdf =
        vytiskni(firma.pripojeni, "Prehled01.fr3", pozadavekPrehledu(firma), naKc ? "kc" : "czk");
    const QString t = pdf->text();
    const QString mena = naKc ? u8("Kč") : "CZK";
    // 349 + 41,88 = 390,88, printed in whole crowns as 391,00.
    EXPECT_TRUE(radek(t, {"FA20240001", "391,00", mena})) << t.toStdString();
    // One invoice counted in the currency's total line.
    EXPECT_TRUE(radek(t, {"Celkem " + mena, "1"})) << t.toStdString();
    // "CZK" appears only when CZK_na_Kc is off.
    EXPECT_EQ(t.contains("CZK"), !naKc) << t.toStdString();
  }
}

// A long customer's name ends after its last whole word that fits, marked "…", and leaves
// the date beside it alone; a date stored with a time prints as the date.
class DlouhyOdberatel : public ::testing::TestWithParam<const char*> {};

TEST_P(DlouhyOdberatel, KonciCelymSlovemVeSloupciADatumJeBezCasu) {
  Firma firma(true);
  const int id = firma.faktura("FA20240001", "PP", {kNakup[2]});
  const QString nazev = u8(GetParam());
  // The names are all 40 characters, too long for the column.
  ASSERT_EQ(nazev.size(), 40);
  // The issue date is stored as text with a time of day.
  firma.pripojeni.proved(
      "UPDATE Faktura SET Nazev1 = ?, DatumVystaveni = '2024-03-05 14:35:00' WHERE Id = ?",
      {nazev, id});
  const auto pdf = vytiskni(firma.pripojeni, "Prehled01.fr3", pozadavekPrehledu(firma), "dlouhy");
  QString zkraceny;
  // The shortened name is found among the laid-out texts by its first ten characters; the last
  // match wins.
  for (const QString& text : pdf->texty())
    if (text.startsWith(nazev.left(10))) zkraceny = text;
  ASSERT_TRUE(zkraceny.endsWith(u8("…"))) << zkraceny.toStdString();
  // Without "…", the text must be the start of the name and be followed in the name by a space, so
  // the cut falls between words. It must also keep at least ten characters.
  const QString zacatek = zkraceny.chopped(1);
  EXPECT_TRUE(nazev.startsWith(zacatek)) << zkraceny.toStdString();
  EXPECT_EQ(nazev.at(zacatek.size()), u' ') << "cut inside a word: " << zkraceny.toStdString();
  EXPECT_GE(zacatek.size(), 10) << zkraceny.toStdString();
  const QString t = pdf->text();
  // The shortened name sits on the row between the number and both dates.
  EXPECT_TRUE(radek(t, {"FA20240001", zkraceny, "5.3.2024", "19.3.2024"})) << t.toStdString();
  // The stored time does not print.
  EXPECT_FALSE(t.contains("14:35")) << t.toStdString();
}

// Mixed case, capitals, long words: vytiskni fails any of them clipped.
INSTANTIATE_TEST_SUITE_P(Prehled, DlouhyOdberatel,
                         ::testing::Values("Stavebniny a dřevařství Horák a syn, a.s",
                                           "STAVEBNINY A DŘEVAŘSTVÍ HORÁK A SYN, A.S",
                                           "Velkoobchod Severomoravské stavebniny 12"));

TEST(PrijmovyDoklad, CastkaCislemISlovyUcelAPodpisy) {
  Firma firma(true);
  // Form "H", with the tables, the book and the text-only warranty line.
  const int id = firma.faktura("FA20240010", "H", {kNakup[0], kNakup[2], kNakup[4]});
  OtevrenaFaktura f(firma.pripojeni, firma.n);
  ASSERT_TRUE(f.nacti(id));
  // Paid on 6 March, the date the voucher prints.
  f.nastav("DatumUhrady", QDate(2024, 3, 6));
  f.uloz();
  const auto pdf = vytiskni(firma.pripojeni, "PrijmovyDoklad.fr3",
                            PozadavekPrijmovehoDokladu(firma.n, f.hlavicka()), "hotove");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  // 30 250,00 + 390,88 rounded to whole crowns for cash.
  obsahuje(t, {u8("PŘÍJMOVÝ POKLADNÍ DOKLAD"), "FA20240010", u8("Truhlářství Novák s.r.o."),
               "IČO: 27074358", "DIČ: CZ27074358", u8("Stavebniny Horák s.r.o."),
               u8("Havlíčkova 1520/34"), "586 01 Jihlava", "IČO: 25596641", "6.3.2024",
               u8("30 641,00 Kč"), u8("třicettisícšestsetčtyřicetjedna"),
               u8("Úhrada faktury č. FA20240010"), u8("Přijal"), u8("Vyhotovil")});
  // A voucher asks for no payment.
  EXPECT_FALSE(t.contains("QR Platba"));
}

TEST(PrijmovyDoklad, HalereAMenaKodem) {
  Firma firma(true);
  // 2 keeps the halíře; the currency prints as its code.
  firma.n.ZaokrouhlFakturu = 2;
  firma.n.CZK_na_Kc = false;
  // 30 250,00 + 390,88 stays 30 640,88 with halíře kept.
  const int id = firma.faktura("FA20240015", "H", {kNakup[0], kNakup[2]});
  OtevrenaFaktura f(firma.pripojeni, firma.n);
  ASSERT_TRUE(f.nacti(id));
  const auto pdf = vytiskni(firma.pripojeni, "PrijmovyDoklad.fr3",
                            PozadavekPrijmovehoDokladu(firma.n, f.hlavicka()), "halere");
  const QString t = pdf->text();
  // No payment date: the day of issue.
  obsahuje(t, {"30 640,88 CZK", "5.3.2024", u8("Úhrada faktury č. FA20240015")});
  EXPECT_FALSE(t.contains(u8("Kč"))) << t.toStdString();
}

// ---------------------------------------------------------------------------------------
// Payment reminder

// The reminder of an invoice partly paid, made on a fixed day: 22 454 Kč of 32 454 Kč left,
// 33 days after the due date of 19 March 2024.
struct Upominka {
  Firma firma{true};
  int id = 0;
  // From 19 March to 21 April is 12 + 21 days.
  QDate dnes{2024, 4, 21};

  // Full kNakup with 10 000 paid. The number is a parameter, so one test can use a long one.
  explicit Upominka(const QString& cislo = "FA20240041") {
    id = firma.faktura(cislo, "PP", {std::begin(kNakup), std::end(kNakup)}, 10000.0);
  }
  // Reopens the invoice on each call, so changes to dnes, firma.n or the database made before a
  // call appear in the request.
  QString pozadavek() {
    OtevrenaFaktura f(firma.pripojeni, firma.n);
    EXPECT_TRUE(f.nacti(id));
    return PozadavekUpominky(firma.n, firma.pripojeni, f.hlavicka(), dnes);
  }
  // The reminder template with a fresh request, under the given case name.
  std::unique_ptr<Pdf> vytiskni(const QString& pripad) {
    return ::vytiskni(firma.pripojeni, "Upominka.fr3", pozadavek(), pripad);
  }
};

// The letter's texts as set, each memo on one line: a sentence a PDF reader breaks across
// lines is still found whole.
QString dopis(const Pdf& pdf) {
  // Joins the memos; line breaks and non-breaking spaces become plain spaces, so a sentence can be
  // matched as one string.
  return pdf.texty().join(u'\n').replace(u'\n', u' ').replace(QChar(0x00A0), u' ');
}

TEST(UpominkaSablona, CeleJakoDopisSCastkamiPlatbouAQR) {
  Upominka u;
  const auto pdf = u.vytiskni("castecne");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  const QString t = pdf->text();
  obsahuje(t, {u8("UPOMÍNKA"),
               u8("k faktuře č. FA20240041"),
               u8("Truhlářství Novák s.r.o."),
               "IČO: 27074358",
               "DIČ: CZ27074358",
               u8("Stavebniny Horák s.r.o."),
               u8("provozovna Jihlava"),
               u8("Havlíčkova 1520/34"),
               "586 01 Jihlava",
               "IČO: 25596641",
               u8("K rukám: Ing. Petr Horák"),
               "Datum: 21.4.2024",
               u8("Vážený obchodní partnere,"),
               "Fio banka, a.s.",
               "19-2000145399",
               "0800",
               "CZ65 0800 0000 1920 0014 5399",
               "QR Platba",
               "S pozdravem",
               u8("Jana Nováková"),
               u8("Zapsáno v obchodním rejstříku")});
  EXPECT_TRUE(radek(t, {u8("Datum splatnosti:"), "19.3.2024"})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Částka faktury celkem:"), u8("32 454,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {"Uhrazeno:", u8("10 000,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Zbývá uhradit:"), u8("22 454,00 Kč")})) << t.toStdString();
  EXPECT_TRUE(radek(t, {u8("Variabilní symbol:"), "20240041"})) << t.toStdString();
  const QString d = dopis(*pdf);
  obsahuje(d, {u8("Dovolujeme si Vás upozornit, že faktura č. FA20240041 vystavená dne 5.3.2024 "
                  "se splatností 19.3.2024 dosud nebyla uhrazena."),
               u8("Ke dni 21.4.2024 je faktura 33 dní po splatnosti."),
               u8("Prosíme o úhradu dlužné částky 22 454,00 Kč na účet 19-2000145399/0800 "
                  "s variabilním symbolem 20240041 co nejdříve."),
               u8("Pokud jste již zaplatili, považujte prosím tuto upomínku za bezpředmětnou.")});
  // No earlier reminder is recorded, so the letter has no sentence about one.
  EXPECT_FALSE(d.contains(u8("upozornili již"))) << "no reminder before";
  // The code asks for what is left, with the symbol, and reads back from the paper.
  const QStringList tokeny = RozdelPozadavek(u.pozadavek());
  // The last "QRCode" token is taken.
  const QString qr = tokeny[tokeny.lastIndexOf("QRCode") + 1];
  // AM is the 22 454 left, X-VS the variable symbol. MSG matches the text of kNakup's item coded
  // MSG, in capitals and without diacritics.
  EXPECT_EQ(qr,
            "SPD*1.0*ACC:CZ6508000000192000145399*AM:22454*CC:CZK*X-VS:20240041*MSG:DEKUJEME ZA "
            "NAKUP");
  EXPECT_EQ(qrNaStrane(*pdf, 1), qr);
}

// The days in the Czech forms of 1, 2–4 and 5 on; the previous reminder said when there was
// one.
TEST(UpominkaSablona, DnyPoSplatnostiCeskyAPredchoziUpominka) {
  Upominka u;
  const std::pair<int, const char*> dny[] = {
      {1, "je faktura 1 den po splatnosti"},   {2, "je faktura 2 dny po splatnosti"},
      {4, "je faktura 4 dny po splatnosti"},   {5, "je faktura 5 dní po splatnosti"},
      {11, "je faktura 11 dní po splatnosti"}, {101, "je faktura 101 dní po splatnosti"}};
  for (const auto& [pocet, veta] : dny) {
    // dnes is the due date plus pocet, so pocet is the number of days overdue.
    u.dnes = QDate(2024, 3, 19).addDays(pocet);
    const auto pdf = u.vytiskni(QString::number(pocet));
    EXPECT_TRUE(dopis(*pdf).contains(u8(veta))) << veta << "\n" << dopis(*pdf).toStdString();
  }
  // Back to 21 April for the letter that follows an earlier reminder.
  u.dnes = QDate(2024, 4, 21);
  // Records a reminder of 7 April, which the next letter must name.
  ZaznamenejUpominku(u.firma.pripojeni, u.id, QDate(2024, 4, 7));
  const QString d = dopis(*u.vytiskni("druha"));
  EXPECT_TRUE(d.contains(u8("po splatnosti. Na její úhradu jsme Vás upozornili již 7.4.2024.")))
      << d.toStdString();
}

// No account: no code, no "na účet", the currency as its code when so set.
TEST(UpominkaSablona, BezUctuBezQRAMenaKodem) {
  Upominka u;
  u.firma.n.CisloUctu.clear();
  u.firma.n.SmerovyKod.clear();
  u.firma.n.IBAN.clear();
  u.firma.n.CZK_na_Kc = false;
  const auto pdf = u.vytiskni("bezuctu");
  const QString t = pdf->text();
  EXPECT_TRUE(radek(t, {u8("Zbývá uhradit:"), "22 454,00 CZK"})) << t.toStdString();
  const QString d = dopis(*pdf);
  // Without an account the sentence drops "na účet" but keeps the symbol.
  EXPECT_TRUE(d.contains(u8("dlužné částky 22 454,00 CZK s variabilním symbolem 20240041")))
      << d.toStdString();
  // No symbol label, no account phrase and no "Kč".
  for (const char* nema : {"QR Platba", "na účet", "Kč"})
    EXPECT_FALSE(t.contains(u8(nema))) << nema << "\n" << t.toStdString();
  EXPECT_EQ(qrNaStrane(*pdf, 1), "");
}

// Every field at its longest, in capitals too: nothing is cut off (vytiskni fails any text
// that does not fit) and the page stays one.
TEST(UpominkaSablona, NejdelsiUdajeSeVejdou) {
  // A 16-character invoice number.
  Upominka u("ABCDEFGH12345678");
  u.firma.n.NazevSubjektu = u8("TRUHLÁŘSTVÍ A STOLAŘSTVÍ NOVÁK A SYNOVÉ S.R.O.");
  u.firma.n.Nazev2 = u8("ODŠTĚPNÝ ZÁVOD JIŽNÍ MORAVA A VYSOČINA");
  u.firma.n.Banka = u8("Československá obchodní banka, a. s.");
  u.firma.n.Osoba = u8("Ing. Jana Nováková-Dvořáková, Ph.D.");
  const std::pair<const char*, const char*> sloupce[] = {
      {"Nazev1", "STAVEBNINY A DŘEVAŘSTVÍ HORÁK A SYN, A.S"},
      {"Nazev2", "PROVOZOVNA JIHLAVA – SKLAD ŘEZIVA Č. 12"},
      {"OdpovednaOsoba", "ING. PŘEMYSL ŠŤASTNÝ-HORÁČEK M"},
      {"UliceCislo", "NÁMĚSTÍ SVOBODY 1520/34 A 35/B"},
      {"Mesto", "VELKÉ MEZIŘÍČÍ – DOLNÍ ČÁST MĚ"},
      {"Stat", "ČESKÁ REPUBLIKA"},
      {"VariabilniSymbol", "12345678901"}};
  // Each column is set by SQL; its name is formatted into the statement from the fixed table
  // above.
  for (const auto& [sloupec, hodnota] : sloupce)
    u.firma.pripojeni.proved(QStringLiteral("UPDATE Faktura SET %1 = ? WHERE Id = ?").arg(sloupec),
                             {u8(hodnota), u.id});
  // An earlier reminder adds its sentence, so the longest letter is checked.
  ZaznamenejUpominku(u.firma.pripojeni, u.id, QDate(2024, 4, 7));
  // From 19.3.2024: 287 days to the end of 2024, plus 3 × 365, gives the 1 382 days checked below.
  u.dnes = QDate(2027, 12, 31);
  const auto pdf = u.vytiskni("dlouhe");
  ASSERT_EQ(pdf->stranky.size(), 1) << pdf->text().toStdString();
  obsahuje(pdf->text(), {u8("ABCDEFGH12345678"), u8("STAVEBNINY A DŘEVAŘSTVÍ HORÁK A SYN, A.S"),
                         u8("ING. PŘEMYSL ŠŤASTNÝ-HORÁČEK M"), u8("ČESKÁ REPUBLIKA"),
                         u8("ODŠTĚPNÝ ZÁVOD JIŽNÍ MORAVA A VYSOČINA"), "12345678901",
                         u8("Ing. Jana Nováková-Dvořáková, Ph.D.")});
  EXPECT_TRUE(dopis(*pdf).contains(u8("je faktura 1382 dní po splatnosti")))
      << dopis(*pdf).toStdString();
}

// The payment code keeps four modules of blank on every side, as on the invoices.
TEST(UpominkaSablona, QRMaKolemSebeTichouZonu) {
  Upominka u;
  const auto pdf = u.vytiskni("qr");
  ASSERT_EQ(pdf->prvky.size(), 1u);
  const auto& prvky = pdf->prvky[0];
  const auto qr = std::find_if(prvky.begin(), prvky.end(), [](const report::Prvek& p) {
    return p.druh == report::Prvek::Druh::Qr;
  });
  ASSERT_NE(qr, prvky.end());
  const double modul = qr->r.width() / qr->qr->rozmer;
  // The same zone as on the invoices, four modules out from the symbol's box, with the 0,001 mm
  // tolerance taken off each side directly.
  const QRectF uvnitr =
      qr->r.adjusted(-4 * modul + 1e-3, -4 * modul + 1e-3, 4 * modul - 1e-3, 4 * modul - 1e-3);
  for (const report::Prvek& p : prvky) {
    if (&p == &*qr) continue;
    const bool viditelny = p.text ? !p.text->behy.empty() : (p.vypln || p.barvaCary || p.qr);
    if (!viditelny) continue;
    EXPECT_FALSE(p.r.normalized().intersects(uvnitr))
        << "„" << (p.text ? p.text->obsah.toStdString() : std::string("tvar")) << "“ v tiché zóně";
  }
}

}  // namespace
