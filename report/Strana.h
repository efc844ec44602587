#pragma once
// What a prepared page holds: shapes, glyph runs and pictures placed in millimetres from
// the page's top left corner. Layout fills it; painting and the PDF only read it.
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <memory>
#include <optional>
#include <vector>

#include "report/Sablona.h"
#include "report/Sestava.h"

namespace report {

// Glyphs of one face on one line: the pen's x for each glyph, one baseline.
struct BehTextu {
  int rez = 0;
  double y = 0;
  std::vector<quint32> glyfy;
  std::vector<double> x;
};

struct TextPrvku {
  double velikost = 0;  // the em in millimetres
  QRgb barva = qRgb(0, 0, 0);
  bool podtrzene = false, preskrtnute = false;
  std::optional<QRectF> orez;  // only where a line leaves the view's box
  std::vector<BehTextu> behy;
  QString obsah;  // the memo's text as printed, for exports that want words, not glyphs
};

struct MaticeQr {
  int rozmer = 0;               // modules on a side
  std::vector<uint8_t> moduly;  // rozmer × rozmer, row by row, 1 = dark

  // Calls obdelnik(QRectF) once per run of dark modules in a row of the symbol drawn into
  // ramec: fewer, larger rectangles than one per module, for the screen and the PDF alike.
  template <typename F>
  void prochazejBehy(const QRectF& ramec, F obdelnik) const {
    if (rozmer <= 0) return;
    const double modul = ramec.width() / rozmer;
    for (int r = 0; r < rozmer; ++r) {
      int s = 0;
      while (s < rozmer) {
        if (!moduly[size_t(r * rozmer + s)]) {
          ++s;
          continue;
        }
        int k = s;
        while (k < rozmer && moduly[size_t(r * rozmer + k)]) ++k;
        obdelnik(QRectF(ramec.left() + s * modul, ramec.top() + r * modul, (k - s) * modul, modul));
        s = k;
      }
    }
  }
};

struct Prvek {
  enum class Druh : uint8_t {
    Obdelnik,
    ZaoblenyObdelnik,
    Elipsa,
    Mnohouhelnik,
    Cara,
    Text,
    Obrazek,
    Qr
  };
  Druh druh = Druh::Obdelnik;
  QRectF r;  // the box; a line runs from its top left to its bottom right corner
  std::optional<QRgb> vypln;
  std::optional<QRgb> barvaCary;
  double sirkaCary = 0;
  StylCary styl = StylCary::Plna;
  double zaobleni = 0;
  std::vector<QPointF> body;  // Mnohouhelnik
  std::shared_ptr<const TextPrvku> text;
  QImage obrazek;
  std::shared_ptr<const MaticeQr> qr;
  QRgb barvaQr = qRgb(0, 0, 0);
};

struct Dokument::Strana {
  QSizeF velikost;
  std::vector<Prvek> prvky;
};

}  // namespace report
