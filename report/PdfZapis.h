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
  void dokonci();                                      // throws ChybaSestavy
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
