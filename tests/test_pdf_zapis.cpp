// The PDF writer that takes the pages one by one: the same file as the whole prepared
// document, nothing left behind when it is not finished, the old file kept on a full disk,
// and a long invoice that stays small per page. Read back with pdftotext, pdfinfo and, where
// it is installed, qpdf --check.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <vector>

#include "DocasnaDatabaze.h"
#include "SouboryVTestu.h"
#include "common/Hodiny.h"
#include "common/UlozeniSouboru.h"
#include "report/PdfZapis.h"
#include "report/Sestava.h"
#include "report/Strana.h"

using namespace report;

namespace {

struct Beh {
  int kod = -1;
  QString vystup;
};

Beh spust(const QString& program, const QStringList& argumenty) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, argumenty);
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput())};
}

QString textPdf(const QString& pdf) {
  QString t =
      spust(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
          .vystup;
  t.replace(QChar(0x00A0), u' ');
  return t;
}

// An invoice of the given rows from the test template of a whole invoice (parties, items,
// VAT per rate, total, payment QR, page numbers), as the benchmark makes it.
struct Faktura : DocasnaDatabaze {
  qint64 zaloz(int radku) {
    db::Transakce t(pripojeni);
    const qint64 id = pripojeni.vloz(
        QStringLiteral("INSERT INTO Faktura (Cislo, VariabilniSymbol, Nazev1, UliceCislo, PSC, "
                       "Mesto, IC, DIC, DatumVystaveni, DatumPlneni, DatumSplatnosti, Mena) "
                       "VALUES ('FA20240001', '20240001', 'Odběratel a.s.', 'Brněnská 5', "
                       "'602 00', 'Brno', '87654321', 'CZ87654321', '2024-03-05', '2024-03-05', "
                       "'2024-03-19', 'CZK')"),
        {});
    const int sazby[] = {21, 12, 0};
    for (int i = 0; i < radku; ++i) {
      const int q = 1 + i % 5;
      const double p = 100 + (i * 37) % 900 + 0.5;
      const int r = sazby[i % 3];
      const double zaklad = std::round(q * p * 100) / 100;
      const double dph = std::round(zaklad * r) / 100;
      pripojeni.proved(
          QStringLiteral("INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, "
                         "PocetMJ, CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
                         "VALUES (?, ?, ?, 'ks', ?, ?, ?, ?, ?, ?, 0)"),
          {id, QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')),
           QStringLiteral("Položka číslo %1 — servis a údržba zařízení").arg(i), q, p, zaklad, r,
           dph, zaklad + dph});
    }
    t.potvrd();
    return id;
  }

  // The template with an invoice of the given rows, ready to be laid out.
  void nastav(Sestava& s, int radku) {
    const qint64 id = zaloz(radku);
    s.nactiSoubor(QStringLiteral(TARVION_SABLONY_TESTU "/faktura.fr3"));
    s.nastavPripojeni(&pripojeni);
    s.vyprazdniPromenne();
    const QList<std::pair<const char*, QString>> promenne = {
        {"IdFaktury", QString::number(id)},
        {"CisloDokladu", QStringLiteral("FA20240001")},
        {"SestavaNadpis", QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD")},
        {"NazevSubjektu", QStringLiteral("Žluťoučký kůň s.r.o.")},
        {"Ulice", QStringLiteral("Pražská 12")},
        {"PSC", QStringLiteral("110 00")},
        {"Mesto", QStringLiteral("Praha 1")},
        {"ICO", QStringLiteral("12345678")},
        {"DIC", QStringLiteral("CZ12345678")},
        {"QRCode",
         QStringLiteral("SPD*1.0*ACC:CZ6508000000192000145399*AM:1603478.00*CC:CZK*X-VS:20240001")},
    };
    for (const auto& [jmeno, hodnota] : promenne)
      s.pridejPromennou(QString::fromUtf8(jmeno), hodnota);
  }

  Dokument priprav(int radku) {
    Sestava s;
    nastav(s, radku);
    return s.priprav();
  }
};

const Dokument::MetadataPdf kMetadata{QStringLiteral("Faktura FA20240001"),
                                      QStringLiteral("Jiří Novák"), QStringLiteral("Tarvion")};

// The writer dates the file: a fixed moment makes two writes comparable byte for byte.
struct PevnyCas {
  PevnyCas() { Hodiny::nastav(QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30))); }
  ~PevnyCas() { Hodiny::nastav({}); }
};

// qpdf's structural check, where qpdf is installed.
void zkontrolujQpdf(const QString& pdf) {
  const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
  if (qpdf.isEmpty()) return;
  const Beh b = spust(qpdf, {QStringLiteral("--check"), pdf});
  EXPECT_EQ(b.kod, 0) << b.vystup.toStdString();
  EXPECT_FALSE(b.vystup.contains(QStringLiteral("WARNING"))) << b.vystup.toStdString();
}

TEST(PdfZapis, PageByPageMakesTheSameFileAsTheWholeDocument) {
  PevnyCas cas;
  Faktura f;
  const Dokument d = f.priprav(120);
  ASSERT_GT(d.pocetStran(), 2);
  QTemporaryDir slozka;
  const QString cely = slozka.filePath(QStringLiteral("cely.pdf"));
  const QString postupne = slozka.filePath(QStringLiteral("postupne.pdf"));
  zapisPdf(d, cely, kMetadata);
  {
    ZapisPdf z(postupne, kMetadata);
    for (int i = 0; i < d.pocetStran(); ++i) {
      z.pridejStranu(d.strana(i));
      EXPECT_EQ(z.pocetStran(), i + 1);
    }
    EXPECT_FALSE(QFileInfo::exists(postupne)) << "the target appears only when finished";
    z.dokonci();
  }
  const QByteArray a = obsahSouboru(cely);
  ASSERT_FALSE(a.isEmpty());
  EXPECT_TRUE(a == obsahSouboru(postupne)) << "the two files differ";
  EXPECT_EQ(vseVeSlozce(slozka.path()), QStringList({"cely.pdf", "postupne.pdf"}));

  const QString text = textPdf(postupne);
  EXPECT_TRUE(text.contains(QStringLiteral("Položka číslo 0 — servis a údržba zařízení")));
  EXPECT_TRUE(text.contains(QStringLiteral("Položka číslo 119 — servis a údržba zařízení")));
  const QString info = spust(QStringLiteral("pdfinfo"), {postupne}).vystup;
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(d.pocetStran())))
      << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Jiří Novák"))) << info.toStdString();
  zkontrolujQpdf(postupne);
}

TEST(PdfZapis, TheSameInputGivesTheSameBytes) {
  PevnyCas cas;
  Faktura f;
  const Dokument d = f.priprav(60);
  QTemporaryDir slozka;
  const QString a = slozka.filePath(QStringLiteral("a.pdf"));
  const QString b = slozka.filePath(QStringLiteral("b.pdf"));
  zapisPdf(d, a, kMetadata);
  zapisPdf(d, b, kMetadata);
  EXPECT_TRUE(obsahSouboru(a) == obsahSouboru(b));
}

TEST(PdfZapis, NoPagesGiveOneBlankPage) {
  QTemporaryDir slozka;
  const QString pdf = slozka.filePath(QStringLiteral("prazdne.pdf"));
  {
    ZapisPdf z(pdf, kMetadata);
    z.dokonci();
    EXPECT_EQ(z.pocetStran(), 1);
  }
  const QString info = spust(QStringLiteral("pdfinfo"), {pdf}).vystup;
  EXPECT_TRUE(info.contains(QStringLiteral("Pages:           1"))) << info.toStdString();
  zkontrolujQpdf(pdf);
}

TEST(PdfZapis, AWriterNotFinishedLeavesNoFileAndNoTemporary) {
  Faktura f;
  const Dokument d = f.priprav(120);
  QTemporaryDir slozka;
  const QString pdf = slozka.filePath(QStringLiteral("nedokonceny.pdf"));
  {
    ZapisPdf z(pdf, kMetadata);
    // Each page goes to a temporary file beside the target as it is added.
    const QStringList docasne = vseVeSlozce(slozka.path());
    ASSERT_EQ(docasne.size(), 1);
    const QString docasny = slozka.filePath(docasne.front());
    qint64 predtim = QFileInfo(docasny).size();
    for (int i = 0; i < d.pocetStran(); ++i) {
      z.pridejStranu(d.strana(i));
      const qint64 ted = QFileInfo(docasny).size();
      EXPECT_GT(ted, predtim + 500) << "page " << i;
      predtim = ted;
    }
    EXPECT_EQ(vseVeSlozce(slozka.path()), docasne);
  }
  EXPECT_EQ(vseVeSlozce(slozka.path()), QStringList());
  {
    ZapisPdf z(pdf, kMetadata);  // not a page
  }
  EXPECT_EQ(vseVeSlozce(slozka.path()), QStringList());
}

TEST(PdfZapis, AFileThatCannotBeStartedIsACzechFault) {
  try {
    ZapisPdf z(QStringLiteral("/neexistuje/slozka/sestava.pdf"), kMetadata);
    FAIL() << "the writer started";
  } catch (const ChybaSestavy& e) {
    EXPECT_TRUE(e.text().contains(QStringLiteral("/neexistuje/slozka/sestava.pdf")))
        << e.text().toStdString();
  }
}

TEST(PdfZapis, AFullDiskIsACzechFaultAndKeepsTheOldFile) {
  Faktura f;
  const Dokument d = f.priprav(300);
  QTemporaryDir slozka;
  const QString pdf = slozka.filePath(QStringLiteral("faktura.pdf"));
  zapisPdf(d, pdf, kMetadata);
  const rlim_t velikost = rlim_t(QFileInfo(pdf).size());
  ASSERT_GT(velikost, rlim_t(30000));
  ASSERT_TRUE(zapisSouboru(pdf, "původní PDF"));
  const QString ocekavany =
      QStringLiteral("Soubor „%1“ nelze uložit: Soubor je příliš velký.").arg(pdf);
  // The limit falls inside the pages, then inside the fonts at the end, then on the last byte.
  for (const rlim_t limit : {velikost / 3, velikost - 2000, velikost - 1}) {
    QString duvod;
    {
      OmezenaVelikostSouboru omezeni(limit);
      ASSERT_TRUE(omezeni.platne());
      try {
        ZapisPdf z(pdf, kMetadata);
        for (int i = 0; i < d.pocetStran(); ++i) z.pridejStranu(d.strana(i));
        z.dokonci();
      } catch (const ChybaSestavy& e) {
        duvod = e.text();
      }
    }
    EXPECT_EQ(duvod, ocekavany) << limit;
    EXPECT_EQ(obsahSouboru(pdf), QByteArray("původní PDF")) << limit;
    EXPECT_EQ(vseVeSlozce(slozka.path()), QStringList{"faktura.pdf"}) << limit;
  }
  // The whole-document path says the same.
  {
    OmezenaVelikostSouboru omezeni(velikost / 3);
    try {
      zapisPdf(d, pdf, kMetadata);
      ADD_FAILURE() << "written past the limit";
    } catch (const ChybaSestavy& e) {
      EXPECT_EQ(e.text(), ocekavany);
    }
  }
  EXPECT_EQ(obsahSouboru(pdf), QByteArray("původní PDF"));
}

// A page with a picture decoded anew for it, as a page made on its own may bring it.
Dokument::Strana stranaSObrazkem() {
  QImage obrazek(160, 160, QImage::Format_RGB32);
  quint32 x = 12345;  // noise that does not compress
  for (int r = 0; r < obrazek.height(); ++r)
    for (int c = 0; c < obrazek.width(); ++c) {
      x = x * 1103515245u + 12345u;
      obrazek.setPixel(c, r, qRgb(int(x >> 24), int(x >> 16) & 255, int(x >> 8) & 255));
    }
  Dokument::Strana s;
  s.velikost = QSizeF(210, 297);
  Prvek p;
  p.druh = Prvek::Druh::Obrazek;
  p.r = QRectF(20, 20, 40, 40);
  p.obrazek = obrazek;
  s.prvky.push_back(p);
  return s;
}

TEST(PdfZapis, ThePicturesOfPagesAddedOneByOneGoInOnce) {
  QTemporaryDir slozka;
  auto zapis = [&](int stran) {
    const QString pdf = slozka.filePath(QStringLiteral("%1.pdf").arg(stran));
    ZapisPdf z(pdf, kMetadata);
    for (int i = 0; i < stran; ++i) z.pridejStranu(stranaSObrazkem());
    z.dokonci();
    zkontrolujQpdf(pdf);
    return QFileInfo(pdf).size();
  };
  const qint64 jedna = zapis(1);
  ASSERT_GT(jedna, 160 * 160 * 3 / 2);
  EXPECT_LT(zapis(5), jedna + 2000);
}

// A year lays out the next invoice while the one before is compressed on a thread of its own
// (OdlozenePdf): each file has the very bytes of the one written page by page, and one
// dropped before it is finished leaves nothing.
TEST(PdfZapis, ADeferredFileHasTheBytesOfTheFileWrittenPageByPage) {
  PevnyCas cas;
  QTemporaryDir slozka;
  const auto cesta = [&](const QString& jmeno, const char* zpusob) {
    return slozka.filePath(jmeno + QString::fromLatin1(zpusob) + QStringLiteral(".pdf"));
  };
  std::vector<std::unique_ptr<OdlozenePdf>> odlozene;
  // A report of one page and one of several, each laid out while the one before compresses.
  for (const int radku : {20, 120}) {
    Faktura f;
    Sestava s;
    f.nastav(s, radku);
    const QString jmeno = QString::number(radku);
    s.pripravDoPdf(cesta(jmeno, "-stranami"), kMetadata);
    odlozene.push_back(s.pripravOdlozenePdf(cesta(jmeno, "-odlozene"), kMetadata));
  }
  EXPECT_EQ(odlozene.front()->pocetStran(), 1);
  EXPECT_GT(odlozene.back()->pocetStran(), 2);
  // A picture, and no page at all.
  for (const int stran : {1, 0}) {
    const QString jmeno = stran ? QStringLiteral("obrazek") : QStringLiteral("prazdne");
    ZapisPdf z(cesta(jmeno, "-stranami"), kMetadata);
    auto o = std::make_unique<OdlozenePdf>(cesta(jmeno, "-odlozene"), kMetadata);
    for (int i = 0; i < stran; ++i) {
      z.pridejStranu(stranaSObrazkem());
      o->pridejStranu(stranaSObrazkem());
    }
    z.dokonci();
    o->uzavri();
    odlozene.push_back(std::move(o));
  }
  {
    OdlozenePdf zahozene(slozka.filePath(QStringLiteral("zahozene.pdf")), kMetadata);
    zahozene.pridejStranu(stranaSObrazkem());
    zahozene.uzavri();
  }
  DavkaSouboru davka;
  for (const auto& o : odlozene) o->dokonci(davka);
  EXPECT_EQ(davka.dokonci(), int(odlozene.size())) << davka.duvod().toStdString();
  for (const QString jmeno : {"20", "120", "obrazek", "prazdne"}) {
    const QByteArray stranami = obsahSouboru(cesta(jmeno, "-stranami"));
    ASSERT_FALSE(stranami.isEmpty()) << jmeno.toStdString();
    EXPECT_TRUE(stranami == obsahSouboru(cesta(jmeno, "-odlozene"))) << jmeno.toStdString();
  }
  EXPECT_EQ(vseVeSlozce(slozka.path()).size(), 8)
      << vseVeSlozce(slozka.path()).join(' ').toStdString();
  zkontrolujQpdf(cesta(QStringLiteral("120"), "-odlozene"));
}

// Glyph codes go as raw bytes: those that are a string's delimiters, its escape or a line end
// must come back as the characters they stand for. In Liberation Sans "E", "F", "y", "*" and
// "'" have the glyph numbers 0x28, 0x29, 0x5C, 0x0D and 0x0A.
TEST(PdfZapis, GlyphCodesThatLookLikeDelimitersReadBackAsTheirCharacters) {
  const QString nadpis = QStringLiteral("EFy*' (závorky) \\ \"uvozovky\" ĚŠČŘŽ");
  Sestava s;
  s.nactiSoubor(QStringLiteral(TARVION_SABLONY_TESTU "/polozky.fr3"));
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("SestavaNadpis"), nadpis);
  s.pridejPromennou(QStringLiteral("CisloDokladu"), QStringLiteral("y)(y"));
  QTemporaryDir slozka;
  const QString pdf = slozka.filePath(QStringLiteral("znaky.pdf"));
  zapisPdf(s.priprav(), pdf, kMetadata);
  const QString text = textPdf(pdf);
  EXPECT_TRUE(text.contains(nadpis)) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Číslo faktury: y)(y"))) << text.toStdString();
  zkontrolujQpdf(pdf);
}

// Every test template, with its shapes, pictures, QR symbol and clipped lines, makes a file
// that qpdf finds sound and whose fonts are embedded subsets with a Unicode map.
TEST(PdfZapis, EveryTestTemplateMakesASoundFile) {
  const QStringList sablony =
      QDir(QStringLiteral(TARVION_SABLONY_TESTU)).entryList({QStringLiteral("*.fr3")});
  ASSERT_GE(sablony.size(), 5);
  Faktura f;
  const QByteArray id = QByteArray::number(f.zaloz(5));
  QTemporaryDir slozka;
  for (const QString& jmeno : sablony) {
    SCOPED_TRACE(jmeno.toStdString());
    Sestava s;
    s.nactiSoubor(QStringLiteral(TARVION_SABLONY_TESTU "/") + jmeno);
    s.nastavPripojeni(&f.pripojeni);
    // What any of them asks for.
    const QList<std::pair<const char*, const char*>> promenne = {
        {"Pismena", "ěščřžýáíéůú ĚŠČŘŽÝÁÍÉŮÚ"},
        {"SestavaNadpis", "FAKTURA"},
        {"CisloDokladu", "FA1"},
        {"IdFaktury", id.constData()},
        {"NazevSubjektu", "Žluťoučký kůň s.r.o."},
        {"Ulice", "Pražská 12"},
        {"PSC", "110 00"},
        {"Mesto", "Praha"},
        {"ICO", "12345678"},
        {"DIC", "CZ12345678"},
        {"QRCode", "SPD*1.0*AM:1.00"},
        {"Ucet", "CZ6508000000192000145399"},
        {"Castka", "1234.50"},
        {"Zprava", "Zboží"},
    };
    for (const auto& [promenna, hodnota] : promenne)
      s.pridejPromennou(QString::fromUtf8(promenna), QString::fromUtf8(hodnota));
    const QString pdf = slozka.filePath(jmeno + QStringLiteral(".pdf"));
    zapisPdf(s.priprav(), pdf, kMetadata);
    zkontrolujQpdf(pdf);
    const QString pisma = spust(QStringLiteral("pdffonts"), {pdf}).vystup;
    for (const QString& r : pisma.split(u'\n', Qt::SkipEmptyParts).mid(2))
      EXPECT_TRUE(r.contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
          << r.toStdString();
  }
}

// A long invoice: every page full of items. The fonts go in once for the whole document, so
// what a page adds is its own content.
TEST(PdfZapis, ALongInvoiceTakesUnderSixKilobytesAPage) {
  Faktura f;
  const Dokument d = f.priprav(1000);
  ASSERT_GT(d.pocetStran(), 20);
  QTemporaryDir slozka;
  const QString pdf = slozka.filePath(QStringLiteral("faktura.pdf"));
  zapisPdf(d, pdf, kMetadata);
  const qint64 velikost = QFileInfo(pdf).size();
  RecordProperty("bajtu_na_stranu", int(velikost / d.pocetStran()));
  EXPECT_LT(velikost / d.pocetStran(), 6 * 1024)
      << velikost << " bytes for " << d.pocetStran() << " pages";
  const QString text = textPdf(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("Položka číslo 999 — servis a údržba zařízení")));
  EXPECT_TRUE(text.contains(QStringLiteral("Žluťoučký kůň s.r.o.")));
  zkontrolujQpdf(pdf);
}

}  // namespace
