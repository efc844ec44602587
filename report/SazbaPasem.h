#pragma once
// One band laid out: its views filled from the data, grown with their text and shifted below
// the views that grew, then placed on a page as shapes, glyph runs and pictures.
#include <QHash>
#include <QImage>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

#include "report/KontextDat.h"
#include "report/SazbaTextu.h"
#include "report/Strana.h"

namespace report {

class Rez;

struct VysazenyObjekt {
  const Objekt* objekt = nullptr;
  bool naCelkuStran = false;  // its value needs TotalPages#
  double y = 0, vyska = 0;    // in the band, after stretching and shifting
  RadkyTextu radky;
  std::shared_ptr<const MaticeQr> qr;
  QImage obrazek;
};

struct VysazenePasmo {
  const Pasmo* pasmo = nullptr;
  double vyska = 0;
  std::vector<VysazenyObjekt> objekty;
};

// A view placed while the page count was not yet known: its element on the page and its box.
struct CekaNaCelek {
  const Objekt* objekt = nullptr;
  size_t prvek = 0;
  QRectF box;
};

class SazecPasem {
 public:
  SazecPasem(const VstupSazby& vstup, DataSazby& data)
      : vstup_(vstup), data_(data), kontext_(data) {}
  SazecPasem(const SazecPasem&) = delete;
  SazecPasem& operator=(const SazecPasem&) = delete;

  // The band's views with their values for the current position, and the height it grows to.
  VysazenePasmo vysazej(const Pasmo& p);
  // Places the band with its top at y0 on the page; the views that print the page count are
  // added to *cekajici when it is given.
  void umisti(VysazenePasmo& v, const StranaSablony& sablona, double y0, Dokument::Strana& strana,
              std::vector<CekaNaCelek>* cekajici);
  // A view that printed the page count filled in again, now that the count is known.
  void doplnCelek(const Objekt& o, const QRectF& box, Prvek& prvek);

  // Bands laid out only for their heights (a pass that counts pages): a text that does not grow
  // is filled in, not broken into lines.
  void nastavJenVysky(bool jenVysky) { jenVysky_ = jenVysky; }

  // Whether a view that grows with its text printed the page count: the count may then move
  // the layout.
  bool celekMeniSazbu() const { return celekMeniSazbu_; }

 private:
  void umistiText(VysazenyObjekt& vo, const QRectF& box, Dokument::Strana& strana,
                  std::vector<CekaNaCelek>* cekajici);
  QImage obrazek(const Objekt& o);
  QString rozvin(const Objekt& o);
  const Vyraz* celyVyraz(const Objekt& o);
  QString obsahKodu(const Objekt& o);
  Rez& rez(const Objekt& o);

  const VstupSazby& vstup_;
  DataSazby& data_;
  KontextDat kontext_;
  bool celekMeniSazbu_ = false;
  bool jenVysky_ = false;
  QHash<const Objekt*, Rez*> rezy_;
  QHash<const Objekt*, std::optional<Vyraz>> celeVyrazy_;
  QHash<const Objekt*, Vyraz> vyrazyKodu_;
  QHash<const Objekt*, QImage> obrazky_;
};

}  // namespace report
