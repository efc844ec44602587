/*
 * Writes an invoice's documents, cash vouchers, payment reminders and the yearly overview to PDF
 * files without a window. Each public method reads the invoice header through hlavicka, checks
 * that the document applies, and builds a request string. It then calls uloz, which uses priprav
 * to load each template once into sablony_, set its variables and clear leftovers from the target
 * folder once per folder before the engine writes. pripravDoklad and ulozDoDavky split this into
 * laying out now and saving into a batch later. Write faults from the report engine are rethrown
 * as ChybaZapisu.
 */
#include "pdf/DokladyPdf.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/Hodiny.h"
#include "common/UlozeniSouboru.h"
#include "db/DataSet.h"
#include "documents/PozadavekSestavy.h"
#include "documents/PrijmovyDoklad.h"
#include "documents/Upominka.h"
#include "documents/VariantyDokladu.h"
#include "report/PdfZapis.h"
#include "report/Pozadavek.h"
#include "report/Sestava.h"

namespace pdf {

namespace {

QString cesta(const QString& c) { return QDir::toNativeSeparators(c); }

// The invoice's header row, as the print commands read it from the window.
std::unique_ptr<db::DataSet> hlavicka(db::Pripojeni& pripojeni, int idFaktury) {
  // Throwing on an empty result means callers can read h->text columns without checking for a row.
  auto h = std::make_unique<db::DataSet>(pripojeni);
  h->nastavSql(QStringLiteral("SELECT * FROM Faktura WHERE Id = ?"), {idFaktury});
  h->otevri();
  if (h->eof()) throw Chyba(QStringLiteral("Faktura s Id %1 v databázi není.").arg(idFaktury));
  return h;
}

}  // namespace

DokladyPdf::DokladyPdf(db::Pripojeni& pripojeni, TNastaveni nastaveni, QString slozkaSablon)
    : pripojeni_(pripojeni),
      nastaveni_(std::move(nastaveni)),
      slozkaSablon_(std::move(slozkaSablon)) {}

DokladyPdf::~DokladyPdf() = default;

DokladyPdf::Doklad DokladyPdf::doklad(int idFaktury, int kodVarianty) {
  // The variant is checked before any database query, so a bad code fails without touching the
  // invoice.
  if (!NajdiVariantuDokladu(kodVarianty, nastaveni_.Platce, nastaveni_.TypPredlohy))
    throw Chyba(QStringLiteral("Varianta dokladu %1 neexistuje (platné jsou 1, 2, 3, 4, 6 a 10).")
                    .arg(kodVarianty));
  const auto h = hlavicka(pripojeni_, idFaktury);
  // A corrective document prints as one whatever the variant asked for: the rule is the
  // documents' own, the same as the print menu's.
  const auto varianta =
      VariantaDokladuFaktury(kodVarianty, nastaveni_.Platce, nastaveni_.TypPredlohy, *h);
  // The title is the variant's heading, a space and the invoice number: a heading "X" and number
  // "105" give "X 105".
  return {varianta->soubor, PozadavekDokladu(nastaveni_, pripojeni_, *varianta, *h),
          varianta->nadpis + u' ' + h->text("Cislo")};
}

void DokladyPdf::ulozDoklad(int idFaktury, int kodVarianty, const QString& soubor,
                            DavkaSouboru* davka) {
  const Doklad d = doklad(idFaktury, kodVarianty);
  uloz(d.sablona, d.pozadavek, d.titulek, soubor, davka);
}

std::unique_ptr<report::OdlozenePdf> DokladyPdf::pripravDoklad(int idFaktury, int kodVarianty,
                                                               const QString& soubor) {
  const Doklad d = doklad(idFaktury, kodVarianty);
  report::Sestava& s = priprav(d.sablona, d.pozadavek, soubor);
  try {
    // Only write faults become ChybaZapisu; a template or data fault propagates unchanged, as in
    // uloz.
    return s.pripravOdlozenePdf(QFileInfo(soubor).absoluteFilePath(),
                                {d.titulek, nastaveni_.NazevSubjektu, QStringLiteral("Tarvion")});
  } catch (const report::ChybaZapisuSestavy& chyba) {
    throw ChybaZapisu(chyba.text());
  }
}

void DokladyPdf::ulozDoDavky(report::OdlozenePdf& doklad, DavkaSouboru& davka) {
  try {
    // This catches the broader ChybaSestavy, so any engine fault while finishing the document is
    // reported as a write fault.
    doklad.dokonci(davka);
  } catch (const report::ChybaSestavy& chyba) {
    throw ChybaZapisu(chyba.text());
  }
}

void DokladyPdf::ulozPrijmovyDoklad(int idFaktury, const QString& soubor) {
  const auto h = hlavicka(pripojeni_, idFaktury);
  // The payment form is checked before a template is loaded or a folder cleared, so a refused
  // voucher leaves nothing behind.
  if (!JePlatbaVHotovosti(h->text("FormaUhrady")))
    throw Chyba(QStringLiteral("Faktura %1: zadaná forma úhrady neodpovídá platbě v hotovosti.")
                    .arg(h->text("Cislo")));
  uloz(QStringLiteral("PrijmovyDoklad.fr3"), PozadavekPrijmovehoDokladu(nastaveni_, *h),
       QStringLiteral("Příjmový doklad ") + h->text("Cislo"), soubor);
}

void DokladyPdf::ulozUpominku(int idFaktury, const QString& soubor) {
  const auto h = hlavicka(pripojeni_, idFaktury);
  const QDate dnes = Hodiny::dnes();
  QString proc;
  // LzeUpominat fills proc with the reason for refusal, and that text is thrown as it is.
  if (!LzeUpominat(*h, dnes, &proc)) throw Chyba(proc);
  uloz(QStringLiteral("Upominka.fr3"), PozadavekUpominky(nastaveni_, pripojeni_, *h, dnes),
       QStringLiteral("Upomínka ") + h->text("Cislo"), soubor);
  // Only a reminder that exists counts as made.
  ZaznamenejUpominku(pripojeni_, idFaktury, dnes);
}

void DokladyPdf::ulozPrehled(int rok, const QString& soubor) {
  // A copy keeps the year change local to this overview, so later calls still see the stored
  // settings.
  TNastaveni n = nastaveni_;
  n.AktualniRok = rok;
  uloz(QStringLiteral("Prehled01.fr3"),
       PozadavekSestavy(n, {}, QStringLiteral("Prehled01"), QStringLiteral("Přehled faktur"), -1),
       QStringLiteral("Přehled faktur %1").arg(rok), soubor);
}

report::Sestava& DokladyPdf::priprav(const QString& sablona, const QString& pozadavek,
                                     const QString& soubor) {
  // operator[] inserts an empty entry on first use. If loading throws, for example because the
  // file is missing, the entry stays empty and the next call tries again.
  auto& s = sablony_[sablona];
  if (!s) {
    const QString plna = QDir(slozkaSablon_).filePath(sablona);
    if (!QFileInfo(plna).isFile())
      throw Chyba(QStringLiteral("Nebyl nalezen soubor předlohy „%1“.").arg(cesta(plna)));
    auto nova = std::make_unique<report::Sestava>();
    nova->nactiSoubor(plna);
    nova->nastavPripojeni(&pripojeni_);
    s = std::move(nova);
  }
  // Variables are set on every call because the cached template still holds the previous
  // document's values.
  NastavPromenne(*s, pozadavek);

  const QFileInfo cil(soubor);
  // Keyed by the folder's absolute path, so each folder is cleared only once during this object's
  // life.
  if (!uklizene_.contains(cil.absolutePath())) {
    // Ours, and the names the writer used before (".tarvion-Xy3kQ9.pdf").
    static const QRegularExpression stare(QStringLiteral("^\\.tarvion-[A-Za-z0-9]{6}\\.pdf$"));
    UklidNedokoncene(cil.absolutePath(), stare);
    uklizene_.insert(cil.absolutePath());
  }
  return *s;
}

void DokladyPdf::uloz(const QString& sablona, const QString& pozadavek, const QString& titulek,
                      const QString& soubor, DavkaSouboru* davka) {
  // Without davka the finished file is put in place directly instead of joining a batch.
  report::Sestava& s = priprav(sablona, pozadavek, soubor);
  const QFileInfo cil(soubor);
  try {
    // Each page goes to the file as it is laid out, none kept. The engine saves through
    // ZapisSouboru: whole or not at all, only over a regular file, the reason in Czech with
    // the file's name; a fault of the template or the data stays what it is.
    s.pripravDoPdf(cil.absoluteFilePath(),
                   {titulek, nastaveni_.NazevSubjektu, QStringLiteral("Tarvion")}, davka);
  } catch (const report::ChybaZapisuSestavy& chyba) {
    throw ChybaZapisu(chyba.text());
  }
}

}  // namespace pdf
