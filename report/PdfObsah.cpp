/*
 * Builds one page's content stream from its laid-out elements, in millimetres with y growing
 * downward under an initial matrix that scales to points and flips the page. strana() clears the
 * buffer and the remembered state, then prvek() sends each element to the shape, text, picture or
 * QR writer. Fill colour, pen and font are written only when they differ from stav_. Text stays in
 * one BT…ET object until a path, clip or picture calls konecTextu(). After any q…Q, stav_ is
 * cleared because the restore undoes what was set inside. Glyphs used are marked in PismaPdf, and
 * pictures are registered with ObrazkyPdf.
 */
#include "report/PdfObsah.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "report/PdfObjekty.h"
#include "report/PdfObrazky.h"
#include "report/PdfPisma.h"
#include "report/Pisma.h"
#include "report/Strana.h"

namespace report::pdf {

const QByteArray& ObsahPdf::strana(const Dokument::Strana& s) {
  obsah_.clear();
  // Each page's stream starts from the default graphics state, so nothing remembered from the
  // previous page may be skipped.
  stav_ = {};
  vTextu_ = false;
  const double vyska = s.velikost.height() * kBoduNaMm;
  // Millimetres from the top left corner, as layout placed everything.
  obsah_ += QByteArray::number(kBoduNaMm, 'f', 6) + " 0 0 " +
            QByteArray::number(-kBoduNaMm, 'f', 6) + " 0 " + QByteArray::number(vyska, 'f', 4) +
            " cm\n";
  for (const Prvek& p : s.prvky) prvek(p);
  // An open text object must be closed before the stream ends.
  konecTextu();
  return obsah_;
}

// Consecutive texts share one text object; a path, a picture or a clip ends it.
void ObsahPdf::konecTextu() {
  if (!vTextu_) return;
  obsah_ += "ET\n";
  vTextu_ = false;
}

void ObsahPdf::barvaVyplne(QRgb b) {
  if (stav_.vypln == b) return;
  stav_.vypln = b;
  // Components are written as fractions of 255: a red of 0x80 becomes about 0.502.
  cislo(obsah_, qRed(b) / 255.0);
  cislo(obsah_, qGreen(b) / 255.0);
  cislo(obsah_, qBlue(b) / 255.0);
  obsah_ += "rg\n";
}

void ObsahPdf::pero(const Prvek& p) {
  // Callers only come here with barvaCary set and a positive width.
  const QRgb b = *p.barvaCary;
  if (stav_.cara != b) {
    stav_.cara = b;
    cislo(obsah_, qRed(b) / 255.0);
    cislo(obsah_, qGreen(b) / 255.0);
    cislo(obsah_, qBlue(b) / 255.0);
    obsah_ += "RG\n";
  }
  // Width and dash pattern are written together, because the dash lengths scale with the width.
  if (stav_.sirka != p.sirkaCary || stav_.styl != int(p.styl)) {
    stav_.sirka = p.sirkaCary;
    stav_.styl = int(p.styl);
    cislo(obsah_, p.sirkaCary);
    obsah_ += "w ";
    // Dashes in line widths, as a painter draws them; solid lines meet at square ends.
    static const std::vector<double> vzory[] = {
        {}, {4, 2}, {1, 2}, {4, 2, 1, 2}, {4, 2, 1, 2, 1, 2}, {}};
    // The style picks a pattern, clamped to the six entries. For example, pattern {4, 2} at width
    // 0.5 gives dashes of 2 and gaps of 1.
    const auto& vzor = vzory[std::clamp(int(p.styl), 0, 5)];
    obsah_ += "[";
    for (const double d : vzor) cislo(obsah_, d * p.sirkaCary);
    // A solid line uses projecting square caps (2 J); a dashed line uses butt caps (0 J), so its
    // dashes keep their lengths.
    obsah_ += vzor.empty() ? "] 0 d 2 J\n" : "] 0 d 0 J\n";
  }
}

void ObsahPdf::obdelnik(const QRectF& r) {
  cislo(obsah_, r.x());
  cislo(obsah_, r.y());
  cislo(obsah_, r.width());
  cislo(obsah_, r.height());
  obsah_ += "re ";
}

void ObsahPdf::bod(const QPointF& b, const char* op) {
  cislo(obsah_, b.x());
  cislo(obsah_, b.y());
  obsah_ += op;
}

void ObsahPdf::elipsa(const QRectF& r) {
  // This is the usual control-point factor that makes a cubic Bézier approximate a quarter circle.
  constexpr double k = 0.5522847498;
  const double rx = r.width() / 2, ry = r.height() / 2, cx = r.center().x(), cy = r.center().y();
  // The four curves start at the rightmost point and go round through the bottom, left and top
  // before the path is closed.
  bod({cx + rx, cy}, "m ");
  const double b[4][6] = {{cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry},
                          {cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy},
                          {cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry},
                          {cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy}};
  for (const auto& c : b) {
    for (const double x : c) cislo(obsah_, x);
    obsah_ += "c ";
  }
  obsah_ += "h ";
}

void ObsahPdf::zaoblenyObdelnik(const QRectF& r, double polomer) {
  constexpr double k = 0.5522847498;
  const double p = polomer, l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
  // The path starts just after the top-left corner, runs along each edge and ends each edge with a
  // quarter-curve into the next.
  bod({l + p, t}, "m ");
  bod({rr - p, t}, "l ");
  for (const double x : {rr - p + k * p, t, rr, t + p - k * p, rr, t + p}) cislo(obsah_, x);
  obsah_ += "c ";
  bod({rr, b - p}, "l ");
  for (const double x : {rr, b - p + k * p, rr - p + k * p, b, rr - p, b}) cislo(obsah_, x);
  obsah_ += "c ";
  bod({l + p, b}, "l ");
  for (const double x : {l + p - k * p, b, l, b - p + k * p, l, b - p}) cislo(obsah_, x);
  obsah_ += "c ";
  bod({l, t + p}, "l ");
  for (const double x : {l, t + p - k * p, l + p - k * p, t, l + p, t}) cislo(obsah_, x);
  obsah_ += "c h ";
}

// Fill, stroke or both after a path, by what the element has.
void ObsahPdf::vyplnATah(const Prvek& p) {
  const bool vypln = p.vypln.has_value();
  const bool tah = p.barvaCary && p.sirkaCary > 0;
  // When there is neither fill nor stroke, n ends the path without painting it.
  obsah_ += vypln && tah ? "B\n" : (vypln ? "f\n" : (tah ? "S\n" : "n\n"));
}

void ObsahPdf::pripravCestu(const Prvek& p) {
  konecTextu();
  if (p.vypln) barvaVyplne(*p.vypln);
  if (p.barvaCary && p.sirkaCary > 0) pero(p);
}

void ObsahPdf::prvek(const Prvek& p) {
  switch (p.druh) {
    case Prvek::Druh::Obdelnik:
      // When there is nothing to paint, nothing is written at all.
      if (!p.vypln && !(p.barvaCary && p.sirkaCary > 0)) return;
      pripravCestu(p);
      obdelnik(p.r);
      vyplnATah(p);
      return;
    case Prvek::Druh::ZaoblenyObdelnik:
      pripravCestu(p);
      zaoblenyObdelnik(p.r, p.zaobleni);
      vyplnATah(p);
      return;
    case Prvek::Druh::Elipsa:
      pripravCestu(p);
      elipsa(p.r);
      vyplnATah(p);
      return;
    case Prvek::Druh::Mnohouhelnik:
      if (p.body.empty()) return;
      pripravCestu(p);
      bod(p.body.front(), "m ");
      for (size_t i = 1; i < p.body.size(); ++i) bod(p.body[i], "l ");
      // The closing segment back to the first point comes from h, not from a repeated point.
      obsah_ += "h ";
      vyplnATah(p);
      return;
    case Prvek::Druh::Cara:
      if (!p.barvaCary || p.sirkaCary <= 0) return;
      konecTextu();
      pero(p);
      // For a line, the rectangle's two corners are its endpoints.
      bod(p.r.topLeft(), "m ");
      bod(p.r.bottomRight(), "l S\n");
      return;
    case Prvek::Druh::Text:
      text(*p.text);
      return;
    case Prvek::Druh::Obrazek:
      obrazek(p);
      return;
    case Prvek::Druh::Qr:
      qr(p);
      return;
  }
}

void ObsahPdf::text(const TextPrvku& t) {
  if (t.behy.empty()) return;
  if (t.orez) {
    konecTextu();
    obsah_ += "q ";
    obdelnik(*t.orez);
    // W n makes the rectangle the clip without painting it; the matching Q comes after the runs.
    obsah_ += "W n\n";
  }
  barvaVyplne(t.barva);
  for (const BehTextu& b : t.behy) {
    if (b.glyfy.empty()) continue;
    Rez& rez = Pisma::podleId(b.rez);
    PismoPdf& f = pisma_.pismo(b.rez);
    // radekX_ and radekY_ are kept in these same units, so each Td is a plain difference.
    const long long x = tisiciny(b.x.front()), y = tisiciny(b.y);
    if (!vTextu_) {
      obsah_ += "BT\n";
      vTextu_ = true;
      // Tf outlasts the text object, so a new BT does not repeat it unless the face or size
      // changed.
      if (stav_.pismo != b.rez || stav_.velikost != t.velikost) {
        stav_.pismo = b.rez;
        stav_.velikost = t.velikost;
        obsah_ += f.jmeno + " ";
        cislo(obsah_, t.velikost);
        obsah_ += "Tf ";
      }
      // The -1 turns the glyphs upright again under the flipped page matrix.
      obsah_ += "1 0 0 -1 ";
      cisloTisicin(obsah_, x);
      cisloTisicin(obsah_, y);
      obsah_ += "Tm ";
    } else {
      if (stav_.pismo != b.rez || stav_.velikost != t.velikost) {
        stav_.pismo = b.rez;
        stav_.velikost = t.velikost;
        obsah_ += f.jmeno + " ";
        cislo(obsah_, t.velikost);
        obsah_ += "Tf ";
      }
      // From the previous line's start; the text matrix turns y over, as the page's does.
      cisloTisicin(obsah_, x - radekX_);
      // The y difference is reversed because of that flip. Going from y 10 to y 14 gives a Td y of
      // -4.
      cisloTisicin(obsah_, radekY_ - y);
      obsah_ += "Td ";
    }
    radekX_ = x;
    radekY_ = y;
    // Glyphs go one after another by their widths; where layout moved one (justified
    // text), the array says by how much.
    bool posunuto = false;
    // The expected advance is the previous glyph's width times the size. Any gap beyond 1e-4
    // switches the run to TJ.
    for (size_t i = 1; i < b.glyfy.size() && !posunuto; ++i)
      posunuto = std::fabs(b.x[i] - b.x[i - 1] - rez.sirka(b.glyfy[i - 1]) * t.velikost) > 1e-4;
    obsah_ += posunuto ? "[(" : "(";
    for (size_t i = 0; i < b.glyfy.size(); ++i) {
      const quint32 g = b.glyfy[i];
      // The guard skips ids beyond the face's glyph count, which are not marked for the subset.
      if (g < f.pouzite.size()) f.pouzite[g] = true;
      if (posunuto && i > 0) {
        const double o = b.x[i] - b.x[i - 1] - rez.sirka(b.glyfy[i - 1]) * t.velikost;
        if (std::fabs(o) > 1e-4) {
          obsah_ += ") ";
          // TJ counts in thousandths of the size and subtracts from the position. A 0.5 gap at
          // size 10 becomes -50.
          cislo(obsah_, -o / t.velikost * 1000);
          obsah_ += "(";
        }
      }
      kodGlyfu(obsah_, g);
    }
    obsah_ += posunuto ? ")] TJ\n" : ") Tj\n";
  }
  if (t.podtrzene || t.preskrtnute) {
    konecTextu();
    for (const BehTextu& b : t.behy) {
      if (b.glyfy.empty()) continue;
      const Rez& rez = Pisma::podleId(b.rez);
      const double x1 = b.x.front();
      const double x2 = b.x.back() + rez.sirka(b.glyfy.back()) * t.velikost;
      // The line is at least 0.03 of the size thick, even when the face reports less.
      const double tloustka = std::max(rez.podtrzeniTloustka, 0.03) * t.velikost;
      if (t.podtrzene)
        obdelnik(
            QRectF(x1, b.y - rez.podtrzeniPozice * t.velikost - tloustka / 2, x2 - x1, tloustka));
      if (t.preskrtnute)
        obdelnik(QRectF(x1, b.y - rez.vyskaVersalek * t.velikost * 0.45 - tloustka / 2, x2 - x1,
                        tloustka));
      // The lines are painted in the text's fill colour, set earlier.
      obsah_ += "f\n";
    }
  }
  if (t.orez) {
    konecTextu();
    obsah_ += "Q\n";
    // Q restored the state from before the clip, so what was remembered inside no longer holds.
    stav_ = {};
  }
}

void ObsahPdf::qr(const Prvek& p) {
  if (p.qr->rozmer <= 0) return;
  konecTextu();
  barvaVyplne(p.barvaQr);
  p.qr->prochazejBehy(p.r, [this](const QRectF& r) { obdelnik(r); });
  // All the symbol's rectangles form one path with a single fill.
  obsah_ += "f\n";
}

void ObsahPdf::obrazek(const Prvek& p) {
  if (p.obrazek.isNull()) return;
  const ObrazekPdf& o = obrazky_.obrazek(p.obrazek);
  konecTextu();
  obsah_ += "q ";
  cislo(obsah_, p.r.width());
  obsah_ += "0 0 ";
  // The cm maps the image's unit square onto the rectangle, flipped: unit y 0 lands at the bottom
  // edge. A rectangle (10, 20, 30, 40) gives 30 0 0 -40 10 60.
  cislo(obsah_, -p.r.height());
  cislo(obsah_, p.r.x());
  cislo(obsah_, p.r.y() + p.r.height());
  obsah_ += "cm " + o.jmeno + " Do Q\n";
  // The Q discards the remembered state, so the next element sets its colours again.
  stav_ = {};
}

}  // namespace report::pdf
