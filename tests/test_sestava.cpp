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

#include "DocasnaDatabaze.h"
#include "report/Sestava.h"

using namespace report;

namespace {

QString sablona(const char* jmeno) {
  return QStringLiteral(TARVION_SABLONY_TESTU "/") + QString::fromUtf8(jmeno);
}

QByteArray obsahSablony(const char* jmeno) {
  QFile f(sablona(jmeno));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// What a reader of the PDF sees, page by page (pdftotext parts pages with a form feed).
QStringList strankyPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  QStringList stranky = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
  if (!stranky.isEmpty() && stranky.back().trimmed().isEmpty()) stranky.removeLast();
  return stranky;
}

struct Pdf {
  QTemporaryDir slozka;
  QString cesta = slozka.filePath(QStringLiteral("sestava.pdf"));
  QStringList stranky;
  QString text() const { return stranky.join(u'\f'); }
};

std::unique_ptr<Pdf> doPdf(const Dokument& d, const Dokument::MetadataPdf& m = {}) {
  auto pdf = std::make_unique<Pdf>();
  d.ulozPdf(pdf->cesta, m);
  pdf->stranky = strankyPdf(pdf->cesta);
  return pdf;
}

// The invoice database with one invoice and its items.
struct Faktury : DocasnaDatabaze {
  qint64 faktura(const QString& cislo) {
    pripojeni.proved(QStringLiteral("INSERT INTO Faktura (Cislo, Nazev1) VALUES (?, ?)"),
                     {cislo, QStringLiteral("Odběratel a.s.")});
    return pripojeni.posledniVlozeneId();
  }
  void polozka(qint64 faktura, const QString& kod, const QString& text, double celkem) {
    pripojeni.proved(QStringLiteral("INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, "
                                    "PocetMJ, CenaMJ, CenaCelkem) VALUES (?, ?, ?, 1, ?, ?)"),
                     {faktura, kod, text, celkem, celkem});
  }
};

void promenneFaktury(Sestava& s, qint64 id) {
  s.vyprazdniPromenne();
  s.pridejPromennou(QStringLiteral("IdFaktury"), QString::number(id));
  s.pridejPromennou(QStringLiteral("CisloDokladu"), QStringLiteral("FA20240001"));
  s.pridejPromennou(QStringLiteral("SestavaNadpis"), QStringLiteral("FAKTURA - DAŇOVÝ DOKLAD"));
}

// Where each text starts in the whole output; -1 when missing.
std::vector<qsizetype> pozice(const QString& text, const QStringList& hledane) {
  std::vector<qsizetype> v;
  for (const QString& h : hledane) v.push_back(text.indexOf(h));
  return v;
}

TEST(Sestava, VariablesAndQueryRowsReadInOrder) {
  Faktury db;
  const qint64 id = db.faktura(QStringLiteral("FA20240001"));
  db.polozka(id, QStringLiteral("K001"), QStringLiteral("Stůl dubový"), 1200.5);
  db.polozka(id, QStringLiteral("K002"), QStringLiteral("Židle"), 350);
  db.polozka(id, QStringLiteral("K003"), QStringLiteral("Lampa"), 99.9);
  const qint64 jina = db.faktura(QStringLiteral("FA20240002"));
  db.polozka(jina, QStringLiteral("X999"), QStringLiteral("Cizí položka"), 1);

  Sestava s;
  s.nactiSoubor(sablona("polozky.fr3"));
  EXPECT_EQ(s.nazev(), QStringLiteral("Položky faktury"));
  promenneFaktury(s, id);
  s.nastavPripojeni(&db.pripojeni);
  const Dokument d = s.priprav();
  ASSERT_EQ(d.pocetStran(), 1);
  const auto pdf = doPdf(d);
  const QString t = pdf->text();
  const auto p = pozice(t, {"FAKTURA - DAŇOVÝ DOKLAD", "Číslo faktury: FA20240001", "Kód", "K001",
                            "Stůl dubový", "1 200,50", "K002", "Židle", "350,00", "K003", "Lampa",
                            "99,90", "Celkem za položky:", "1 650,40", "Strana 1 z 1"});
  for (size_t i = 0; i < p.size(); ++i) EXPECT_GE(p[i], 0) << i << "\n" << t.toStdString();
  for (size_t i = 1; i < p.size(); ++i) EXPECT_LT(p[i - 1], p[i]) << i;
  EXPECT_FALSE(t.contains(QStringLiteral("Cizí"))) << "rows of another invoice";
}

TEST(Sestava, ATemplateCutShortIsRefused) {
  const QByteArray cela = obsahSablony("polozky.fr3");
  ASSERT_FALSE(cela.isEmpty());
  Sestava s;
  EXPECT_THROW(s.nactiText(cela.left(cela.size() / 2)), ChybaSestavy);
  EXPECT_TRUE(s.text().isEmpty());
}

}  // namespace
