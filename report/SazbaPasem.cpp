/*
 * SazecPasem turns one band into page elements in two steps: vysazej evaluates each printed view
 * (text expanded and broken into lines, QR symbol, picture), grows texts that stretch to their
 * content, moves views below them down and stretches band-height views; umisti then writes the
 * laid-out band as Prvek items at the y the caller gives. Pictures, parsed expressions and fonts
 * are cached by the Objekt's address for the life of the SazecPasem. Views whose value asked for
 * the page count are flagged during vysazej, recorded in cekajici by umisti with their element's
 * index, and rewritten later by doplnCelek.
 */
#include "report/SazbaPasem.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "report/KodQr.h"
#include "report/Pisma.h"
#include "report/Strankovani.h"

namespace report {

namespace {

// Only numeric values count as zero; a string "0" or an empty value is not hidden.
bool jeNula(const QVariant& h) {
  switch (h.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return h.toDouble() == 0;
    default:
      return false;
  }
}
// Views below one that grew move down with it; the band grows to hold them all.
void posunANatahni(VysazenePasmo& v) {
  // Views are visited by their designer top; the stable sort keeps template order for equal tops.
  std::vector<size_t> poradi(v.objekty.size());
  for (size_t i = 0; i < poradi.size(); ++i) poradi[i] = i;
  std::stable_sort(poradi.begin(), poradi.end(), [&](size_t a, size_t b) {
    return v.objekty[a].objekt->y < v.objekty[b].objekt->y;
  });
  std::vector<double> posun(v.objekty.size(), 0);
  // A view's shift is the largest shift plus growth of any earlier view that ends at or above its
  // top and overlaps it horizontally. Example: A at y 10, height 5, grew to 12 (growth 7); an
  // overlapping B at y 20 gets shift 7 and lands at y 27.
  for (size_t bi = 0; bi < poradi.size(); ++bi) {
    VysazenyObjekt& b = v.objekty[poradi[bi]];
    const Objekt& ob = *b.objekt;
    if (!ob.posouvat) continue;
    double nejvic = 0;
    for (size_t ai = 0; ai < bi; ++ai) {
      const VysazenyObjekt& a = v.objekty[poradi[ai]];
      const Objekt& oa = *a.objekt;
      const bool nad = oa.y + oa.vyska <= ob.y + kTolerance;
      const bool prekryv = oa.x < ob.x + ob.sirka && ob.x < oa.x + oa.sirka;
      if (nad && prekryv) nejvic = std::max(nejvic, posun[poradi[ai]] + (a.vyska - oa.vyska));
    }
    posun[poradi[bi]] = nejvic;
    b.y = ob.y + nejvic;
  }
  // Band-height views are left out here because they take their height from the band afterwards.
  for (const VysazenyObjekt& o : v.objekty)
    if (o.objekt->natahovani != Natahovani::DoVyskyPasma)
      v.vyska = std::max(v.vyska, o.y + o.vyska);
}

// The symbol with its quiet zone fills the largest square at the box's top left corner.
QRectF ctverecQr(const Objekt& o, const QRectF& box, int rozmer) {
  // Example: box 30 by 20, rozmer 21, tichaZona 2: side 20, module 20/25 = 0.8, symbol at offset
  // 1.6 with side 16.8.
  const double strana = std::min(box.width(), box.height());
  const double modul = strana / (rozmer + 2 * o.tichaZona);
  return QRectF(box.left() + o.tichaZona * modul, box.top() + o.tichaZona * modul, rozmer * modul,
                rozmer * modul);
}

void pero(Prvek& p, const Ramecek& r) {
  p.barvaCary = r.barva;
  p.sirkaCary = r.sirkaMm;
  p.styl = r.styl;
}

void ramecek(const Ramecek& r, const QRectF& box, std::vector<Prvek>& prvky) {
  // Each side flag adds one separate line element.
  if (r.strany == 0 || r.sirkaMm <= 0) return;
  auto cara = [&](QPointF a, QPointF b) {
    Prvek p;
    p.druh = Prvek::Druh::Cara;
    p.r = QRectF(a, b);
    pero(p, r);
    prvky.push_back(std::move(p));
  };
  if (r.strany & Ramecek::Vlevo) cara(box.topLeft(), box.bottomLeft());
  if (r.strany & Ramecek::Vpravo) cara(box.topRight(), box.bottomRight());
  if (r.strany & Ramecek::Nahore) cara(box.topLeft(), box.topRight());
  if (r.strany & Ramecek::Dole) cara(box.bottomLeft(), box.bottomRight());
}

void umistiTvar(const Objekt& o, const QRectF& box, std::vector<Prvek>& prvky) {
  Prvek p;
  p.r = box;
  p.vypln = o.vypln;
  pero(p, o.ramecek);
  switch (o.tvar) {
    case DruhTvaru::Obdelnik:
      p.druh = Prvek::Druh::Obdelnik;
      break;
    case DruhTvaru::ZaoblenyObdelnik:
      p.druh = Prvek::Druh::ZaoblenyObdelnik;
      // The corner radius is clamped to half the box's shorter side.
      p.zaobleni = std::min({o.zaobleni, box.width() / 2, box.height() / 2});
      break;
    case DruhTvaru::Elipsa:
      p.druh = Prvek::Druh::Elipsa;
      break;
    case DruhTvaru::Trojuhelnik:
      p.druh = Prvek::Druh::Mnohouhelnik;
      p.body = {QPointF(box.center().x(), box.top()), box.bottomRight(), box.bottomLeft()};
      break;
    case DruhTvaru::Uhlopricka1:
      p.druh = Prvek::Druh::Cara;
      p.vypln.reset();
      // Uhlopricka1 is stored as a rectangle from bottom left to top right; Uhlopricka2 keeps the
      // box from top left to bottom right.
      p.r = QRectF(box.bottomLeft(), box.topRight());
      break;
    case DruhTvaru::Uhlopricka2:
      p.druh = Prvek::Druh::Cara;
      p.vypln.reset();
      break;
  }
  prvky.push_back(std::move(p));
}

void umistiObrazek(const Objekt& o, const QImage& obr, const QRectF& box,
                   std::vector<Prvek>& prvky) {
  // The fill goes first so the picture and the frame lie over it.
  if (o.vypln) {
    Prvek p;
    p.r = box;
    p.vypln = o.vypln;
    prvky.push_back(std::move(p));
  }
  if (!obr.isNull() && obr.width() > 0 && obr.height() > 0) {
    // Natural size converts pixels at 96 dpi to millimetres; with roztahnout it fills the box, and
    // with zachovatPomer fits inside it: a 200 by 100 image in a 40 by 40 box becomes 40 by 20.
    QSizeF velikost(obr.width() * kMmNaPixel, obr.height() * kMmNaPixel);
    if (o.roztahnout) {
      velikost = box.size();
      if (o.zachovatPomer)
        velikost = QSizeF(obr.width(), obr.height()).scaled(box.size(), Qt::KeepAspectRatio);
    }
    QPointF roh = box.topLeft();
    if (o.naStred)
      roh = QPointF(box.center().x() - velikost.width() / 2,
                    box.center().y() - velikost.height() / 2);
    Prvek p;
    p.druh = Prvek::Druh::Obrazek;
    p.r = QRectF(roh, velikost);
    p.obrazek = obr;
    prvky.push_back(std::move(p));
  }
  ramecek(o.ramecek, box, prvky);
}

}  // namespace

VysazenePasmo SazecPasem::vysazej(const Pasmo& p) {
  VysazenePasmo v;
  v.pasmo = &p;
  v.vyska = p.vyska;
  // The current band is restored at the end because vysazej can run while another band's position
  // is set.
  const Pasmo* predchozi = data_.poloha.pasmo;
  data_.poloha.pasmo = &p;
  v.objekty.reserve(p.objekty.size());
  bool narostlo = false;
  for (const Objekt& o : p.objekty) {
    if (!o.tisknout) continue;
    VysazenyObjekt vo;
    vo.objekt = &o;
    vo.y = o.y;
    vo.vyska = o.vyska;
    // This first call clears any page-count flag left by earlier evaluation, so the call after the
    // switch reports only this view.
    data_.vezmiDotazNaCelek();
    switch (o.druh) {
      case DruhObjektu::Text: {
        const QString text = rozvin(o);
        // Only a text that grows decides the band's height.
        if (jenVysky_ && o.natahovani != Natahovani::PodleTextu) break;
        vo.radky = rozlamText(text, o, o.sirka, rez(o));
        if (o.natahovani == Natahovani::PodleTextu) {
          const double potreba = vo.radky.vyska(o);
          // Growth within kTolerance is ignored; narostlo makes posunANatahni run only when some
          // view actually grew.
          if (potreba > vo.vyska + kTolerance) {
            vo.vyska = potreba;
            narostlo = true;
          }
        }
        break;
      }
      case DruhObjektu::KodQr:
        vo.qr = zakodujQr(obsahKodu(o), o.urovenOpravy, o.jmeno);
        break;
      case DruhObjektu::Obrazek:
        vo.obrazek = obrazek(o);
        break;
      case DruhObjektu::Cara:
      case DruhObjektu::Tvar:
        break;
    }
    vo.naCelkuStran = data_.vezmiDotazNaCelek();
    // A stretching text that depends on the page count can change band heights, which tells the
    // caller the report must be laid out again with the count.
    if (vo.naCelkuStran && o.druh == DruhObjektu::Text && o.natahovani == Natahovani::PodleTextu)
      celekMeniSazbu_ = true;
    v.objekty.push_back(std::move(vo));
  }
  data_.poloha.pasmo = predchozi;
  if (narostlo) posunANatahni(v);
  // Example: a view at y 5 in a band now 30 high gets height at least 25.
  for (VysazenyObjekt& vo : v.objekty)
    if (vo.objekt->natahovani == Natahovani::DoVyskyPasma)
      vo.vyska = std::max(vo.vyska, v.vyska - vo.y);
  return v;
}

void SazecPasem::umisti(VysazenePasmo& v, const StranaSablony& sablona, double y0,
                        Dokument::Strana& strana, std::vector<CekaNaCelek>* cekajici) {
  const double x0 = sablona.vlevo + v.pasmo->x;
  auto& prvky = strana.prvky;
  if (v.pasmo->vypln) {
    // A band width of 0 means the fill spans the page between its margins.
    const double sirka = v.pasmo->sirka > 0
                             ? v.pasmo->sirka
                             : sablona.papir.width() - sablona.vlevo - sablona.vpravo;
    Prvek p;
    p.r = QRectF(x0, y0, sirka, v.vyska);
    p.vypln = v.pasmo->vypln;
    prvky.push_back(std::move(p));
  }
  for (VysazenyObjekt& vo : v.objekty) {
    const Objekt& o = *vo.objekt;
    const QRectF box(x0 + o.x, y0 + vo.y, o.sirka, vo.vyska);
    switch (o.druh) {
      case DruhObjektu::Text:
        umistiText(vo, box, strana, cekajici);
        break;
      case DruhObjektu::Cara: {
        Prvek p;
        p.druh = Prvek::Druh::Cara;
        // A line stretched to the band keeps its designer width but takes the grown height.
        const double vyska = o.natahovani == Natahovani::DoVyskyPasma ? vo.vyska : o.vyska;
        p.r = QRectF(box.topLeft(), QPointF(box.left() + o.sirka, box.top() + vyska));
        pero(p, o.ramecek);
        prvky.push_back(std::move(p));
        break;
      }
      case DruhObjektu::Tvar:
        umistiTvar(o, box, prvky);
        break;
      case DruhObjektu::Obrazek:
        umistiObrazek(o, vo.obrazek, box, prvky);
        break;
      case DruhObjektu::KodQr: {
        // A symbol with no modules produces no elements at all, not even the background.
        if (!vo.qr || vo.qr->rozmer <= 0) break;
        if (o.vypln) {
          Prvek pozadi;
          pozadi.r = box;
          pozadi.vypln = o.vypln;
          prvky.push_back(std::move(pozadi));
        }
        // The recorded index is that of the QR element about to be pushed, after the background.
        if (vo.naCelkuStran && cekajici) cekajici->push_back({&o, prvky.size(), box});
        Prvek p;
        p.druh = Prvek::Druh::Qr;
        p.r = ctverecQr(o, box, vo.qr->rozmer);
        p.qr = vo.qr;
        p.barvaQr = o.pismo.barva;
        prvky.push_back(std::move(p));
        break;
      }
    }
  }
}

void SazecPasem::umistiText(VysazenyObjekt& vo, const QRectF& box, Dokument::Strana& strana,
                            std::vector<CekaNaCelek>* cekajici) {
  const Objekt& o = *vo.objekt;
  auto& prvky = strana.prvky;
  if (o.vypln) {
    Prvek p;
    p.r = box;
    p.vypln = o.vypln;
    prvky.push_back(std::move(p));
  }
  if (vo.naCelkuStran && cekajici) cekajici->push_back({&o, prvky.size(), box});
  // A text waiting for the count gets an element even with no lines, so doplnCelek has one to
  // rewrite.
  if (vo.radky.radku > 0 || vo.naCelkuStran) {
    Prvek p;
    p.druh = Prvek::Druh::Text;
    p.r = box;
    p.text = report::umistiText(std::move(vo.radky), o, box);
    prvky.push_back(std::move(p));
  }
  ramecek(o.ramecek, box, prvky);
}

// Runs with the position and query rows the caller restored, so expressions see the same data as
// in the pass; the QR square is recomputed because the new symbol's size may differ.
void SazecPasem::doplnCelek(const Objekt& o, const QRectF& box, Prvek& p) {
  if (o.druh == DruhObjektu::Text) {
    p.text = report::umistiText(rozlamText(rozvin(o), o, o.sirka, rez(o)), o, box);
  } else if (o.druh == DruhObjektu::KodQr) {
    p.qr = zakodujQr(obsahKodu(o), o.urovenOpravy, o.jmeno);
    if (p.qr->rozmer > 0) p.r = ctverecQr(o, box, p.qr->rozmer);
  }
}

QImage SazecPasem::obrazek(const Objekt& o) {
  // Failed loads are cached too, so a missing file is looked up only once.
  if (const auto i = obrazky_.constFind(&o); i != obrazky_.constEnd()) return i.value();
  QImage obr;
  // Embedded bytes win; the file beside the template is tried only when they give no image.
  if (!o.obrazek.isEmpty()) obr.loadFromData(o.obrazek);
  if (obr.isNull() && !o.souborObrazku.isEmpty()) {
    const QFileInfo f(QDir(vstup_.slozkaSablony), o.souborObrazku);
    if (f.isFile()) obr.load(f.filePath());
  }
  obrazky_.insert(&o, obr);
  return obr;
}

// A memo's text: its [expressions] replaced by their values.
QString SazecPasem::rozvin(const Objekt& o) {
  // With expressions off or no '[' the text is used verbatim.
  if (!o.vyrazy || !o.text.contains(u'[')) return o.text;
  try {
    // A single whole expression keeps its value's type, so skrytNuly can test for zero before
    // formatting.
    if (const Vyraz* cely = celyVyraz(o)) {
      const QVariant h = cely->vyhodnot(kontext_);
      if (o.skrytNuly && jeNula(h)) return {};
      return NaText(h, o.format);
    }
    return RozvinText(o.text, kontext_, o.format);
  } catch (const ChybaVyrazu& e) {
    throw ChybaSestavy(QStringLiteral("Objekt „%1“: %2").arg(o.jmeno, e.text()));
  }
}

// A text that is one bracketed expression is parsed once per report.
const Vyraz* SazecPasem::celyVyraz(const Objekt& o) {
  auto i = celeVyrazy_.find(&o);
  if (i == celeVyrazy_.end()) {
    std::optional<Vyraz> v;
    const QString& t = o.text;
    // Only one bracket pair spanning the whole text qualifies; "[a] of [b]" goes through
    // RozvinText, and the empty result is cached so the test runs once.
    if (t.size() >= 2 && t.front() == u'[' && t.back() == u']' && t.count(u'[') == 1 &&
        t.count(u']') == 1)
      v = Vyraz::preloz(t.mid(1, t.size() - 2));
    i = celeVyrazy_.insert(&o, v);
  }
  return i.value() ? &*i.value() : nullptr;
}

QString SazecPasem::obsahKodu(const Objekt& o) {
  try {
    if (!o.vyrazKodu.isEmpty()) {
      auto i = vyrazyKodu_.find(&o);
      // The parsed code expression is cached; a parse error is caught below and reported with the
      // object's name.
      if (i == vyrazyKodu_.end()) i = vyrazyKodu_.insert(&o, Vyraz::preloz(o.vyrazKodu));
      return NaText(i.value().vyhodnot(kontext_));
    }
    if (!o.text.contains(u'[')) return o.text;
    return RozvinText(o.text, kontext_);
  } catch (const ChybaVyrazu& e) {
    throw ChybaSestavy(QStringLiteral("Objekt „%1“: %2").arg(o.jmeno, e.text()));
  }
}

Rez& SazecPasem::rez(const Objekt& o) {
  auto i = rezy_.constFind(&o);
  // The font returned by Pisma::pro is kept by address per object.
  if (i == rezy_.constEnd()) i = rezy_.insert(&o, &Pisma::pro(o.pismo));
  return *i.value();
}

}  // namespace report
