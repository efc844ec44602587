// The prepared pages painted with QPainter: on screen, on a printer, into an image.
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "report/PdfZapis.h"
#include "report/Pisma.h"
#include "report/Strana.h"

namespace report {

namespace {

// No pen when there is no line colour or the width is not positive. Dvojita is drawn as a single
// solid line here.
QPen pero(const Prvek& p) {
  if (!p.barvaCary || p.sirkaCary <= 0) return Qt::NoPen;
  QPen pen(QColor::fromRgb(*p.barvaCary), p.sirkaCary);
  switch (p.styl) {
    case StylCary::Carkovana:
      pen.setStyle(Qt::DashLine);
      break;
    case StylCary::Teckovana:
      pen.setStyle(Qt::DotLine);
      break;
    case StylCary::CarkaTecka:
      pen.setStyle(Qt::DashDotLine);
      break;
    case StylCary::CarkaTeckaTecka:
      pen.setStyle(Qt::DashDotDotLine);
      break;
    case StylCary::Plna:
    case StylCary::Dvojita:
      break;
  }
  // A solid line gets square caps, so its ends reach half the width past the points and corners
  // close. Dashed styles get flat caps, so dash lengths are not lengthened.
  pen.setCapStyle(pen.style() == Qt::SolidLine ? Qt::SquareCap : Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

// No fill colour means no fill at all.
QBrush stetec(const Prvek& p) {
  return p.vypln ? QBrush(QColor::fromRgb(*p.vypln)) : QBrush(Qt::NoBrush);
}

// Glyphs are painted at the device's own pixel size, so a small font keeps its shape.
void vykresliText(const TextPrvku& t, QPainter& malir) {
  // The square root of the absolute determinant is the uniform page-to-pixel scale. For mm pages
  // rendered at 300 dpi, the scale is 300/25.4 ≈ 11.81, the determinant ≈ 139.5, and its root is
  // 11.81 again.
  const QTransform svet = malir.deviceTransform();
  double meritko = std::sqrt(std::fabs(svet.determinant()));
  // A zero, NaN or infinite scale falls back to 72/25.4, points per millimetre.
  if (!(meritko > 0) || !std::isfinite(meritko)) meritko = 72 / 25.4;
  malir.save();
  if (t.orez) malir.setClipRect(*t.orez, Qt::IntersectClip);
  // Drawing in device pixels means positions and font size are multiplied by meritko below, and
  // the glyphs are rasterised at their true pixel size.
  malir.scale(1 / meritko, 1 / meritko);
  malir.setPen(QColor::fromRgb(t.barva));
  QVector<quint32> glyfy;
  QVector<QPointF> pozice;
  for (const BehTextu& b : t.behy) {
    Rez& rez = Pisma::podleId(b.rez);
    glyfy.resize(qsizetype(b.glyfy.size()));
    pozice.resize(qsizetype(b.glyfy.size()));
    for (size_t i = 0; i < b.glyfy.size(); ++i) {
      glyfy[qsizetype(i)] = b.glyfy[i];
      pozice[qsizetype(i)] = QPointF(b.x[i] * meritko, b.y * meritko);
    }
    QGlyphRun beh;
    beh.setRawFont(rez.velikost(t.velikost * meritko));
    beh.setGlyphIndexes(glyfy);
    beh.setPositions(pozice);
    malir.drawGlyphRun(QPointF(0, 0), beh);
    // The line runs from the first glyph's x to the last glyph's x plus its advance. Its thickness
    // is at least 0.03 of the font size, even if the font gives less.
    if ((t.podtrzene || t.preskrtnute) && !b.glyfy.empty()) {
      const double x1 = b.x.front() * meritko;
      const double x2 = (b.x.back() + rez.sirka(b.glyfy.back()) * t.velikost) * meritko;
      const double tloustka = std::max(rez.podtrzeniTloustka, 0.03) * t.velikost * meritko;
      auto cara = [&](double y) {
        malir.fillRect(QRectF(x1, y - tloustka / 2, x2 - x1, tloustka), QColor::fromRgb(t.barva));
      };
      if (t.podtrzene) cara((b.y - rez.podtrzeniPozice * t.velikost) * meritko);
      // Strike-through sits at 45% of the capital height from the baseline.
      if (t.preskrtnute) cara((b.y - rez.vyskaVersalek * t.velikost * 0.45) * meritko);
    }
  }
  malir.restore();
}

// All dark modules go into one path with winding fill, so touching or overlapping rectangles merge
// into one area filled in a single call.
void vykresliQr(const Prvek& p, QPainter& malir) {
  QPainterPath cesta;
  cesta.setFillRule(Qt::WindingFill);
  p.qr->prochazejBehy(p.r, [&cesta](const QRectF& r) { cesta.addRect(r); });
  malir.fillPath(cesta, QColor::fromRgb(p.barvaQr));
}

}  // namespace

Dokument::Dokument() = default;
Dokument::~Dokument() = default;
Dokument::Dokument(Dokument&&) noexcept = default;
Dokument& Dokument::operator=(Dokument&&) noexcept = default;

int Dokument::pocetStran() const { return int(strany_.size()); }

// Unlike its neighbours this does no bounds check; the caller must pass 0 to pocetStran()-1.
const Dokument::Strana& Dokument::strana(int strana) const { return *strany_[size_t(strana)]; }

QSizeF Dokument::velikostStranyMm(int strana) const {
  if (strana < 0 || strana >= pocetStran()) return {};
  return strany_[size_t(strana)]->velikost;
}

// save/restore keeps the pen and brush set per element from reaching the caller. An out-of-range
// page draws nothing.
void Dokument::vykresli(int strana, QPainter& malir) const {
  if (strana < 0 || strana >= pocetStran()) return;
  malir.save();
  for (const Prvek& p : strany_[size_t(strana)]->prvky) {
    switch (p.druh) {
      case Prvek::Druh::Obdelnik:
        // Rectangles are filled first and then outlined with no brush; the other shapes fill and
        // outline in one call.
        if (p.vypln) malir.fillRect(p.r, QColor::fromRgb(*p.vypln));
        if (p.barvaCary) {
          malir.setPen(pero(p));
          malir.setBrush(Qt::NoBrush);
          malir.drawRect(p.r);
        }
        break;
      case Prvek::Druh::ZaoblenyObdelnik:
        malir.setPen(pero(p));
        malir.setBrush(stetec(p));
        malir.drawRoundedRect(p.r, p.zaobleni, p.zaobleni);
        break;
      case Prvek::Druh::Elipsa:
        malir.setPen(pero(p));
        malir.setBrush(stetec(p));
        malir.drawEllipse(p.r);
        break;
      case Prvek::Druh::Mnohouhelnik:
        malir.setPen(pero(p));
        malir.setBrush(stetec(p));
        malir.drawPolygon(QPolygonF(QList<QPointF>(p.body.begin(), p.body.end())));
        break;
      case Prvek::Druh::Cara:
        malir.setPen(pero(p));
        // A line goes from the top-left to the bottom-right corner of its rectangle.
        malir.drawLine(QLineF(p.r.topLeft(), p.r.bottomRight()));
        break;
      case Prvek::Druh::Text:
        vykresliText(*p.text, malir);
        break;
      case Prvek::Druh::Obrazek:
        malir.drawImage(p.r, p.obrazek);
        break;
      case Prvek::Druh::Qr:
        vykresliQr(p, malir);
        break;
    }
  }
  malir.restore();
}

QImage Dokument::obrazek(int strana, double dpi) const {
  // dpi must lie in (0, 2400]; NaN fails the first test.
  if (strana < 0 || strana >= pocetStran() || !(dpi > 0) || dpi > 2400) return {};
  const QSizeF mm = velikostStranyMm(strana);
  const double naPixel = dpi / 25.4;
  // Sizes round up. A 210×297 mm page at 300 dpi is 11.811 px/mm, so 2480.3 becomes 2481 and
  // 3507.9 becomes 3508 pixels. The image resolution is set as 300/0.0254 ≈ 11811 dots per metre.
  QImage obr(QSize(int(std::ceil(mm.width() * naPixel)), int(std::ceil(mm.height() * naPixel))),
             QImage::Format_RGB32);
  // A null image, when it cannot be allocated, gives an empty result instead of painting.
  if (obr.isNull()) return {};
  obr.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  obr.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  obr.fill(Qt::white);
  QPainter malir(&obr);
  malir.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                       QPainter::SmoothPixmapTransform);
  // After this scale, the page is painted in millimetres as vykresli expects.
  malir.scale(naPixel, naPixel);
  vykresli(strana, malir);
  return obr;
}

void Dokument::ulozPdf(const QString& soubor, const MetadataPdf& metadata) const {
  zapisPdf(*this, soubor, metadata);
}

}  // namespace report
