#pragma once
// A report: a template read from its XML, its variables and queries, and the pages it makes.
// No widgets: the report window only shows, prints and exports the pages made here.
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "common/Chyba.h"

class DavkaSouboru;
class QPainter;

namespace db {
class Pripojeni;
}

namespace report {

class OdlozenePdf;

// A template that cannot be read, or a fault while the pages are made. The text is Czech
// and names the object and, where there is one, the expression.
class ChybaSestavy : public Chyba {
 public:
  using Chyba::Chyba;
};

// The PDF file could not be written while the pages were laid out straight into it
// (Sestava::pripravDoPdf): the template and the data were fine, the file was not.
class ChybaZapisuSestavy : public ChybaSestavy {
 public:
  using ChybaSestavy::ChybaSestavy;
};

// The prepared pages, ready to be painted any number of times.
class Dokument {
 public:
  struct Strana;  // what one page holds, private to the engine
  Dokument();
  ~Dokument();
  Dokument(Dokument&&) noexcept;
  Dokument& operator=(Dokument&&) noexcept;

  int pocetStran() const;
  QSizeF velikostStranyMm(int strana) const;
  // Paints one page (0-based) with its top left at the painter's origin, 1 unit = 1 mm
  // scaled by the caller (the painter's transform decides the device resolution).
  void vykresli(int strana, QPainter& malir) const;
  // The whole document as a PDF; throws ChybaSestavy when the file cannot be written.
  struct MetadataPdf {
    QString titulek, autor, producent;
  };
  void ulozPdf(const QString& soubor, const MetadataPdf& metadata) const;
  // One page as an image (tests, the designer's live preview).
  QImage obrazek(int strana, double dpi = 96) const;
  // What a page holds, for the engine's own writers (report/Strana.h).
  const Strana& strana(int strana) const;

 private:
  std::vector<std::unique_ptr<Strana>> strany_;
  friend class Sestava;
};

// Reports are prepared and painted on the application's (GUI) thread: the font faces
// behind the text are shared by the whole process.
class Sestava {
 public:
  Sestava();
  ~Sestava();
  Sestava(const Sestava&) = delete;
  Sestava& operator=(const Sestava&) = delete;

  // A missing file leaves an empty report with an empty file name; an existing one
  // replaces the whole report. Throws ChybaSestavy for a file that is not a template.
  void nactiSoubor(const QString& cesta);
  // The same from the template's text (the designer's edits); the file name stays.
  void nactiText(const QByteArray& xml);
  QString soubor() const;   // the file loaded, empty when none
  QByteArray text() const;  // the template's XML as loaded
  QString nazev() const;    // ReportOptions.Name
  QString autor() const;    // ReportOptions.Author
  QString popis() const;    // ReportOptions.Description.Text

  // Objects by name, letter case aside.
  bool maObjekt(const QString& jmeno) const;
  bool jeDotaz(const QString& jmeno) const;  // a TfrxADOQuery
  // Replaces the SQL of a query object; throws ChybaSestavy when the object is no query.
  void nastavSql(const QString& jmenoDotazu, const QString& sql);

  // Variables: plain text values, looked up letter case aside, the first of a name wins.
  void vyprazdniPromenne();
  void pridejPromennou(const QString& jmeno, const QString& hodnota);
  QStringList jmenaPromennych() const;

  // The connection every query reads through (read-only); none leaves queries empty.
  void nastavPripojeni(db::Pripojeni* pripojeni);

  // Lays out the pages anew. Throws ChybaSestavy for a failing query or expression.
  Dokument priprav();
  // Lays out the pages straight into a PDF, each page written and dropped when it is done,
  // so a long report needs no memory for its pages: the same file ulozPdf writes from
  // priprav(). Throws ChybaSestavy as priprav() does, ChybaZapisuSestavy where the file cannot
  // be written; a file that was there then stays as it was. With davka the finished file joins
  // that batch and is put in place by davka.dokonci() (common/UlozeniSouboru).
  void pripravDoPdf(const QString& soubor, const Dokument::MetadataPdf& metadata,
                    DavkaSouboru* davka = nullptr);
  // The same laid out into memory and closed: its streams are being compressed on a thread of
  // their own, and OdlozenePdf::dokonci (report/PdfZapis.h) hands the file to a batch. The
  // same bytes as pripravDoPdf; throws as it does.
  std::unique_ptr<OdlozenePdf> pripravOdlozenePdf(const QString& soubor,
                                                  const Dokument::MetadataPdf& metadata);

  struct Data;  // private to the engine

 private:
  std::unique_ptr<Data> data_;
};

}  // namespace report
