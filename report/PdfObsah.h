#pragma once
// A page's content stream, private to the PDF writer: shapes, text runs, pictures and QR
// symbols in the page's millimetres, each state (colour, pen, font) set only when it changes.
#include <QByteArray>
#include <QRgb>
#include <optional>

#include "report/Sestava.h"

class QPointF;
class QRectF;

namespace report {

struct Prvek;
struct TextPrvku;

namespace pdf {

class PismaPdf;
class ObrazkyPdf;

class ObsahPdf {
 public:
  // The fonts mark the glyphs a page uses; the pictures go to the file as a page shows them.
  ObsahPdf(PismaPdf& pisma, ObrazkyPdf& obrazky) : pisma_(pisma), obrazky_(obrazky) {}
  // The page's content, not compressed; valid until the next page.
  const QByteArray& strana(const Dokument::Strana& s);

 private:
  // What the content stream has set, so that it is not repeated. Q forgets all of it.
  struct Stav {
    std::optional<QRgb> vypln, cara;
    double sirka = -1;
    int styl = -1;
    int pismo = -1;  // the font and size of Tf, which outlast a text object
    double velikost = -1;
  };

  void konecTextu();
  void barvaVyplne(QRgb b);
  void pero(const Prvek& p);
  void obdelnik(const QRectF& r);
  void bod(const QPointF& b, const char* op);
  void elipsa(const QRectF& r);
  void zaoblenyObdelnik(const QRectF& r, double polomer);
  void vyplnATah(const Prvek& p);
  void pripravCestu(const Prvek& p);
  void prvek(const Prvek& p);
  void text(const TextPrvku& t);
  void qr(const Prvek& p);
  void obrazek(const Prvek& p);

  PismaPdf& pisma_;
  ObrazkyPdf& obrazky_;
  QByteArray obsah_;
  Stav stav_;
  bool vTextu_ = false;                // inside BT … ET
  long long radekX_ = 0, radekY_ = 0;  // where the text object's last line started
};

}  // namespace pdf
}  // namespace report
