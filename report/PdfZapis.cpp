#include "report/PdfZapis.h"

// The PDF is written here straight from the laid-out pages rather than through QPdfWriter:
// it is several times faster for long documents, and it sets the document's author and
// producer, which QPdfWriter cannot. Fonts are embedded as subset TrueType (CIDFontType2,
// Identity-H) with a ToUnicode map, so the text can be searched and copied. Each page's
// content stream goes to the file as the page is added; the dictionaries (pages, fonts) go
// a hundred at a time into compressed object streams and the cross-reference is a compressed
// stream too, so a long document costs little more than its pages' content.
//
// Here: the document's own objects and their order. The file's objects and cross-reference
// are report/PdfObjekty, a page's content stream report/PdfObsah, the fonts report/PdfPisma
// and the pictures report/PdfObrazky.
#include <QDateTime>
#include <cmath>
#include <future>
#include <optional>
#include <vector>

#include "common/Hodiny.h"
#include "common/UlozeniSouboru.h"
#include "report/PdfObjekty.h"
#include "report/PdfObrazky.h"
#include "report/PdfObsah.h"
#include "report/PdfPisma.h"
#include "report/Strana.h"

namespace report {

namespace {

using namespace pdf;

class Zapis {
 public:
  // A null soubor keeps the file in memory (OdlozenePdf).
  Zapis(ZapisSouboru* soubor, Dokument::MetadataPdf m) : metadata_(std::move(m)), objekty_(soubor) {
    katalog_ = objekty_.novy();
    strany_ = objekty_.novy();
    info_ = objekty_.novy();
    zdroje_ = objekty_.novy();
  }

  void strana(const Dokument::Strana& s) {
    const double vyska = s.velikost.height() * kBoduNaMm;
    const int proud = objekty_.proudObjekt("", obsah_.strana(s));
    const int stranka = objekty_.novy();
    QByteArray t = "<< /Type /Page /Parent " + odkaz(strany_) + " /MediaBox [0 0 ";
    cislo(t, s.velikost.width() * kBoduNaMm);
    cislo(t, vyska);
    t += "] /Resources " + odkaz(zdroje_) + " /Contents " + odkaz(proud) + " >>";
    objekty_.slovnik(stranka, t);
    stranky_.push_back(stranka);
    objekty_.odesli();  // the page is done: nothing of it stays in memory
  }

  int pocetStran() const { return int(stranky_.size()); }

  // The fonts and the shared objects: the last of what needs the engine.
  void uzavri() {
    pisma_.zapis();
    QByteArray t = "<< /Font <<";
    for (const auto& [id, f] : pisma_.vsechna()) t += " " + f.jmeno + " " + odkaz(f.objekt);
    t += " >> /XObject <<";
    for (const auto& o : obrazky_.vsechny()) t += " " + o.jmeno + " " + odkaz(o.objekt);
    t += " >> /ProcSet [/PDF /Text /ImageB /ImageC] >>";
    objekty_.slovnik(zdroje_, t);
    t = "<< /Type /Pages /Kids [";
    for (const int s : stranky_) t += odkaz(s) + " ";
    t += "] /Count " + QByteArray::number(qsizetype(stranky_.size())) + " >>";
    objekty_.slovnik(strany_, t);
    objekty_.slovnik(katalog_, "<< /Type /Catalog /Pages " + odkaz(strany_) + " >>");
    const QDateTime ted = Hodiny::ted();
    const int posun = ted.offsetFromUtc() / 60;
    datum_ = "D:" + ted.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
             (posun < 0 ? "-" : "+") +
             QByteArray::number(std::abs(posun) / 60).rightJustified(2, '0') + "'" +
             QByteArray::number(std::abs(posun) % 60).rightJustified(2, '0') + "'";
    objekty_.slovnik(
        info_, "<< /Title " + textPdf(metadata_.titulek) + " /Author " + textPdf(metadata_.autor) +
                   " /Producer " + textPdf(metadata_.producent) + " /Creator " +
                   textPdf(QStringLiteral("Tarvion")) + " /CreationDate (" + datum_ + ") >>");
  }

  // The streams compressed and the cross-reference: to the file, or the file's bytes.
  QByteArray dokonci() { return objekty_.dokonci(katalog_, info_, datum_); }

 private:
  const Dokument::MetadataPdf metadata_;
  ObjektyPdf objekty_;
  PismaPdf pisma_{objekty_};
  ObrazkyPdf obrazky_{objekty_};
  ObsahPdf obsah_{pisma_, obrazky_};
  std::vector<int> stranky_;
  int katalog_ = 0, strany_ = 0, info_ = 0, zdroje_ = 0;
  QByteArray datum_;
};

void pridejPrazdnouStranu(Zapis& z) {
  Dokument::Strana prazdna;
  prazdna.velikost = QSizeF(210, 297);
  z.strana(prazdna);
}

}  // namespace

struct ZapisPdf::Stav {
  ZapisSouboru soubor;
  DavkaSouboru* davka = nullptr;
  std::optional<Zapis> zapis;
  bool hotovo = false;
  QString chyba;  // a write that failed: the file cannot be finished

  Stav(const QString& cil, DavkaSouboru* d) : soubor(cil), davka(d) {}
  void zkontroluj() const {
    if (!chyba.isEmpty()) throw ChybaSestavy(chyba);
    if (hotovo)
      throw ChybaSestavy(QStringLiteral("Soubor PDF „%1“ je už uzavřený.").arg(soubor.cil()));
  }
};

ZapisPdf::ZapisPdf(const QString& soubor, const Dokument::MetadataPdf& metadata,
                   DavkaSouboru* davka)
    : stav_(std::make_unique<Stav>(soubor, davka)) {
  if (!stav_->soubor.otevri()) throw ChybaSestavy(stav_->soubor.duvod());
  stav_->zapis.emplace(&stav_->soubor, metadata);
}

// Without dokonci() the temporary file goes with ZapisSouboru; the target stays.
ZapisPdf::~ZapisPdf() = default;

void ZapisPdf::pridejStranu(const Dokument::Strana& strana) {
  stav_->zkontroluj();
  try {
    stav_->zapis->strana(strana);
  } catch (const ChybaSestavy& e) {
    stav_->chyba = e.text();
    throw;
  }
}

void ZapisPdf::dokonci() {
  stav_->zkontroluj();
  try {
    if (stav_->zapis->pocetStran() == 0) pridejPrazdnouStranu(*stav_->zapis);
    stav_->zapis->uzavri();
    stav_->zapis->dokonci();
  } catch (const ChybaSestavy& e) {
    stav_->chyba = e.text();
    throw;
  }
  // Whole or not at all: the PDF the user had stays until the new one is complete.
  if (!(stav_->davka ? stav_->soubor.dokonci(*stav_->davka) : stav_->soubor.dokonci())) {
    stav_->chyba = stav_->soubor.duvod();
    throw ChybaSestavy(stav_->chyba);
  }
  stav_->hotovo = true;
}

int ZapisPdf::pocetStran() const { return stav_->zapis->pocetStran(); }

struct OdlozenePdf::Stav {
  ZapisSouboru soubor;
  Zapis zapis;
  bool uzavreno = false;
  std::future<QByteArray> bajty;

  Stav(const QString& cil, const Dokument::MetadataPdf& metadata)
      : soubor(cil), zapis(nullptr, metadata) {}
};

OdlozenePdf::OdlozenePdf(const QString& soubor, const Dokument::MetadataPdf& metadata)
    : stav_(std::make_unique<Stav>(soubor, metadata)) {
  if (!stav_->soubor.otevri()) throw ChybaSestavy(stav_->soubor.duvod());
}

// The compression still on its way works on what goes here: it ends first.
OdlozenePdf::~OdlozenePdf() {
  if (stav_->bajty.valid()) stav_->bajty.wait();
}

void OdlozenePdf::pridejStranu(const Dokument::Strana& strana) {
  if (stav_->uzavreno)
    throw ChybaSestavy(QStringLiteral("Soubor PDF „%1“ je už uzavřený.").arg(stav_->soubor.cil()));
  stav_->zapis.strana(strana);
}

void OdlozenePdf::uzavri() {
  if (stav_->uzavreno) return;
  stav_->uzavreno = true;  // a fault here leaves it unfinished: dokonci() refuses it
  if (stav_->zapis.pocetStran() == 0) pridejPrazdnouStranu(stav_->zapis);
  stav_->zapis.uzavri();
  // From here on the writer touches nothing of the engine (fonts, pictures, the clock).
  stav_->bajty = std::async(std::launch::async, [z = &stav_->zapis] { return z->dokonci(); });
}

void OdlozenePdf::dokonci(DavkaSouboru& davka) {
  uzavri();
  if (!stav_->bajty.valid())
    throw ChybaSestavy(QStringLiteral("Soubor PDF „%1“ je už uzavřený.").arg(stav_->soubor.cil()));
  const QByteArray bajty = stav_->bajty.get();
  if (!stav_->soubor.zapis(bajty) || !stav_->soubor.dokonci(davka))
    throw ChybaSestavy(stav_->soubor.duvod());
}

int OdlozenePdf::pocetStran() const { return stav_->zapis.pocetStran(); }

void zapisPdf(const Dokument& dokument, const QString& soubor,
              const Dokument::MetadataPdf& metadata) {
  ZapisPdf z(soubor, metadata);
  for (int i = 0; i < dokument.pocetStran(); ++i) z.pridejStranu(dokument.strana(i));
  z.dokonci();
}

}  // namespace report
