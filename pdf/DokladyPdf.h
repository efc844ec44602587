#pragma once
// An invoice's printed documents as PDF files with no window: the same variants, requests,
// templates and engine as the print commands, for the command line and scripts.
#include <QSet>
#include <QString>
#include <map>
#include <memory>

#include "common/Chyba.h"
#include "settings/Nastaveni.h"

class DavkaSouboru;

namespace db {
class Pripojeni;
}
namespace report {
class OdlozenePdf;
class Sestava;
}  // namespace report

namespace pdf {

// A PDF file that could not be written (a full disk, a missing permission), with the file's
// name and the reason in Czech; the next file would most likely fail the same way.
class ChybaZapisu : public Chyba {
 public:
  using Chyba::Chyba;
};

class DokladyPdf {
 public:
  // slozkaSablon: the template folder ("Ses" of the program folder).
  DokladyPdf(db::Pripojeni& pripojeni, TNastaveni nastaveni, QString slozkaSablon);
  ~DokladyPdf();

  // Each throws Chyba with a Czech sentence: no such invoice, variant or template, a voucher
  // for an invoice not paid in cash, a reminder of one paid or not yet due, a template fault;
  // ChybaZapisu for a file that cannot be written. A file is written whole or not at all
  // (ZapisSouboru), replacing a regular file of that name; the first file into a folder
  // clears what a killed run left there. With davka (a year's run) the finished file joins that
  // batch and is in place only once davka.dokonci() says so.
  void ulozDoklad(int idFaktury, int kodVarianty, const QString& soubor,
                  DavkaSouboru* davka = nullptr);
  // The same document laid out with its temporary open, its streams compressed on a thread of
  // their own meanwhile the caller goes on (a year lays out the next invoice); ulozDoDavky then
  // saves it. The same bytes as ulozDoklad; throws as it does.
  std::unique_ptr<report::OdlozenePdf> pripravDoklad(int idFaktury, int kodVarianty,
                                                     const QString& soubor);
  // A document of pripravDoklad, once compressed, to davka; ChybaZapisu when it cannot be.
  static void ulozDoDavky(report::OdlozenePdf& doklad, DavkaSouboru& davka);
  void ulozPrijmovyDoklad(int idFaktury, const QString& soubor);
  // The payment reminder as of today (Hodiny), refused with LzeUpominat's reason; once the
  // file is written, the day is noted as the invoice's last reminder.
  void ulozUpominku(int idFaktury, const QString& soubor);
  // The overview of the invoices of the year.
  void ulozPrehled(int rok, const QString& soubor);

 private:
  void uloz(const QString& sablona, const QString& pozadavek, const QString& titulek,
            const QString& soubor, DavkaSouboru* davka = nullptr);
  // The template read once, its variables set from pozadavek, the target's folder cleared.
  report::Sestava& priprav(const QString& sablona, const QString& pozadavek, const QString& soubor);
  // The variant's template, request and title of the invoice.
  struct Doklad {
    QString sablona, pozadavek, titulek;
  };
  Doklad doklad(int idFaktury, int kodVarianty);

  db::Pripojeni& pripojeni_;
  TNastaveni nastaveni_;
  QString slozkaSablon_;
  // A year prints thousands of invoices from one template: read it once.
  std::map<QString, std::unique_ptr<report::Sestava>> sablony_;
  QSet<QString> uklizene_;  // folders cleared of what a killed run left
};

}  // namespace pdf
