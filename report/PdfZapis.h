#pragma once
// The prepared pages as a PDF file.
#include <QString>
#include <memory>

#include "report/Sestava.h"

namespace report {

// Writes a PDF page by page: each page's content goes to the file when it is added; the fonts
// (subset to the glyphs the whole document used) and the cross-reference at the end. The whole
// file or none, as every file the program saves (common/UlozeniSouboru: a temporary beside the
// target, renamed on dokonci()); destroyed unfinished, nothing is left behind.
class ZapisPdf {
 public:
  // Throws ChybaSestavy with the Czech reason when the file cannot be started. With davka,
  // dokonci() hands the file to that batch, which puts it in place.
  ZapisPdf(const QString& soubor, const Dokument::MetadataPdf& metadata,
           DavkaSouboru* davka = nullptr);
  ~ZapisPdf();
  ZapisPdf(const ZapisPdf&) = delete;
  ZapisPdf& operator=(const ZapisPdf&) = delete;
  void pridejStranu(const Dokument::Strana& strana);  // throws ChybaSestavy
  void dokonci();                                     // throws ChybaSestavy
  int pocetStran() const;

 private:
  struct Stav;
  std::unique_ptr<Stav> stav_;
};

// The same file laid out into memory, for many documents in a row (a year): the pages are added
// and the fonts subset on the engine's thread, as ZapisPdf does, while the streams are
// compressed and the file's bytes put together on a thread of their own once uzavri() has
// closed the document, so the next document can be laid out meanwhile. The bytes are ZapisPdf's.
// The temporary opens at once and the file joins a batch in dokonci(); destroyed before, it
// leaves nothing behind.
class OdlozenePdf {
 public:
  // Throws ChybaSestavy with the Czech reason when the file cannot be started.
  OdlozenePdf(const QString& soubor, const Dokument::MetadataPdf& metadata);
  ~OdlozenePdf();
  OdlozenePdf(const OdlozenePdf&) = delete;
  OdlozenePdf& operator=(const OdlozenePdf&) = delete;
  void pridejStranu(const Dokument::Strana& strana);  // throws ChybaSestavy once closed
  // The last step on the engine's thread; the compression starts. No page without one blank.
  void uzavri();
  // Waits for the compression and hands the whole file to davka, which puts it in place;
  // throws ChybaSestavy with the file's reason when it cannot be written.
  void dokonci(DavkaSouboru& davka);
  int pocetStran() const;

 private:
  struct Stav;
  std::unique_ptr<Stav> stav_;
};

// The whole prepared document, as today. A document without pages gives one blank A4 page,
// as a finished ZapisPdf without pages does. A file that was there stays as it was when the
// new one cannot be written.
void zapisPdf(const Dokument& dokument, const QString& soubor,
              const Dokument::MetadataPdf& metadata);

}  // namespace report
