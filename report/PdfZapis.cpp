#include "report/PdfZapis.h"

// The PDF is written here straight from the laid-out pages rather than through QPdfWriter:
// it is several times faster for long documents, and it sets the document's author and
// producer, which QPdfWriter cannot. Fonts are embedded as subset TrueType (CIDFontType2,
// Identity-H) with a ToUnicode map, so the text can be searched and copied. Each page's
// content stream goes to the file as the page is added; the dictionaries (pages, fonts) go
// a hundred at a time into compressed object streams and the cross-reference is a compressed
// stream too, so a long document costs little more than its pages' content.
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "common/Hodiny.h"
#include "common/UlozeniSouboru.h"
#include "report/Pisma.h"
#include "report/PodmnozinaPisma.h"
#include "report/Strana.h"

namespace report {

namespace {

constexpr double kBoduNaMm = 72 / 25.4;

// Thousandths, the precision every number of the file has.
long long tisiciny(double x) { return std::isfinite(x) ? std::llround(x * 1000) : 0; }

// A number given in thousandths, with at most three decimals, then a blank: "12.5 ".
void cisloTisicin(QByteArray& v, long long m) {
  char buf[32];
  int n = 0;
  const bool zaporne = m < 0;
  if (zaporne) m = -m;
  long long cele = m / 1000;
  int zlomek = int(m % 1000);
  char cislice[24];
  int c = 0;
  do {
    cislice[c++] = char('0' + cele % 10);
    cele /= 10;
  } while (cele > 0 && c < 20);
  if (zaporne && m != 0) buf[n++] = '-';
  while (c > 0) buf[n++] = cislice[--c];
  if (zlomek) {
    buf[n++] = '.';
    int rad = 100;
    while (zlomek) {
      buf[n++] = char('0' + zlomek / rad);
      zlomek %= rad;
      rad /= 10;
    }
  }
  buf[n++] = ' ';
  v.append(buf, n);
}

void cislo(QByteArray& v, double x) { cisloTisicin(v, tisiciny(x)); }

void hex4(QByteArray& v, uint x) {
  static const char cislice[] = "0123456789ABCDEF";
  const char b[4] = {cislice[(x >> 12) & 15], cislice[(x >> 8) & 15], cislice[(x >> 4) & 15],
                     cislice[x & 15]};
  v.append(b, 4);
}

QByteArray zlib(const QByteArray& data) {
  // qCompress writes the length in front of the zlib stream that FlateDecode reads. zlib's
  // default level: a page's content comes out a third smaller than at the fastest one, at a
  // cost that stays well below the layout's.
  return qCompress(data, 6).mid(4);
}

// A glyph's two-byte code inside a literal string: raw bytes, the string's delimiters and
// the backslash escaped, and a carriage return too, which a reader would take for a line end.
void kodGlyfu(QByteArray& v, quint32 g) {
  for (const char b : {char(g >> 8), char(g)}) {
    if (b == '(' || b == ')' || b == '\\') {
      v += '\\';
      v += b;
    } else if (b == '\r') {
      v += "\\r";
    } else {
      v += b;
    }
  }
}

// A text string of the Info dictionary: UTF-16BE with its byte order mark, in hex.
QByteArray textPdf(const QString& s) {
  QByteArray v = "<FEFF";
  for (const QChar c : s) hex4(v, c.unicode());
  v += '>';
  return v;
}

struct PismoPdf {
  int objekt = 0;
  QByteArray jmeno;           // "/F0"
  std::vector<bool> pouzite;  // by glyph
  std::set<quint32> glyfy() const {
    std::set<quint32> v;
    for (size_t g = 0; g < pouzite.size(); ++g)
      if (pouzite[g]) v.insert(quint32(g));
    return v;
  }
};

struct ObrazekPdf {
  int objekt = 0;
  QByteArray jmeno;
};

// The file's identifier is a hash of its beginning (and its date).
constexpr qsizetype kZacatekProId = 4096;

class Zapis {
 public:
  Zapis(ZapisSouboru& soubor, Dokument::MetadataPdf m) : soubor_(soubor), metadata_(std::move(m)) {
    data_.reserve(64 * 1024);
    // 1.5 for object streams and a cross-reference stream.
    data_ += "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    katalog_ = novy();
    strany_ = novy();
    info_ = novy();
    zdroje_ = novy();
  }

  void strana(const Dokument::Strana& s) {
    obsah_.clear();
    stav_ = {};
    vTextu_ = false;
    const double vyska = s.velikost.height() * kBoduNaMm;
    // Millimetres from the top left corner, as layout placed everything.
    obsah_ += QByteArray::number(kBoduNaMm, 'f', 6) + " 0 0 " +
              QByteArray::number(-kBoduNaMm, 'f', 6) + " 0 " + QByteArray::number(vyska, 'f', 4) +
              " cm\n";
    for (const Prvek& p : s.prvky) prvek(p);
    konecTextu();
    const int proud = proudObjekt("", zlib(obsah_), true);
    const int stranka = novy();
    QByteArray t = "<< /Type /Page /Parent " + odkaz(strany_) + " /MediaBox [0 0 ";
    cislo(t, s.velikost.width() * kBoduNaMm);
    cislo(t, vyska);
    t += "] /Resources " + odkaz(zdroje_) + " /Contents " + odkaz(proud) + " >>";
    slovnik(stranka, t);
    stranky_.push_back(stranka);
    odesli();  // the page is done: nothing of it stays in memory
  }

  int pocetStran() const { return int(stranky_.size()); }

  // The fonts, the shared objects and the cross-reference; everything to the file.
  void dokonci() {
    for (auto& [id, f] : pisma_) zapisPismo(Pisma::podleId(id), f);
    QByteArray t = "<< /Font <<";
    for (const auto& [id, f] : pisma_) t += " " + f.jmeno + " " + odkaz(f.objekt);
    t += " >> /XObject <<";
    for (const auto& o : obrazky_) t += " " + o.jmeno + " " + odkaz(o.objekt);
    t += " >> /ProcSet [/PDF /Text /ImageB /ImageC] >>";
    slovnik(zdroje_, t);
    t = "<< /Type /Pages /Kids [";
    for (const int s : stranky_) t += odkaz(s) + " ";
    t += "] /Count " + QByteArray::number(qsizetype(stranky_.size())) + " >>";
    slovnik(strany_, t);
    slovnik(katalog_, "<< /Type /Catalog /Pages " + odkaz(strany_) + " >>");
    const QDateTime ted = Hodiny::ted();
    const int posun = ted.offsetFromUtc() / 60;
    const QByteArray datum = "D:" + ted.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() +
                             (posun < 0 ? "-" : "+") +
                             QByteArray::number(std::abs(posun) / 60).rightJustified(2, '0') + "'" +
                             QByteArray::number(std::abs(posun) % 60).rightJustified(2, '0') + "'";
    slovnik(info_, "<< /Title " + textPdf(metadata_.titulek) + " /Author " +
                       textPdf(metadata_.autor) + " /Producer " + textPdf(metadata_.producent) +
                       " /Creator " + textPdf(QStringLiteral("Tarvion")) + " /CreationDate (" +
                       datum + ") >>");
    zapisProudObjektu();

    // The cross-reference as a stream: per object its kind, then the offset in the file or
    // the object stream and the index in it.
    const int xref = novy();
    const qsizetype poziceXref = pozice();
    pozice_[size_t(xref - 1)] = {1, poziceXref, 0};
    int sirka = 1;
    while (sirka < 8 && (quint64(poziceXref) >> (8 * sirka)) != 0) ++sirka;
    QByteArray tabulka;
    tabulka.reserve(qsizetype(pozice_.size() + 1) * (3 + sirka));
    auto radek = [&](uint8_t druh, qint64 a, uint16_t b) {
      tabulka += char(druh);
      for (int k = sirka - 1; k >= 0; --k) tabulka += char((quint64(a) >> (8 * k)) & 0xFF);
      tabulka += char(b >> 8);
      tabulka += char(b & 0xFF);
    };
    radek(0, 0, 0xFFFF);
    for (const Zaznam& z : pozice_) radek(z.druh, z.a, z.b);
    const QByteArray zacatek = zacatek_ + data_.left(kZacatekProId - zacatek_.size());
    const QByteArray id =
        QCryptographicHash::hash(zacatek + datum, QCryptographicHash::Md5).toHex();
    const QByteArray proud = zlib(tabulka);
    data_ += QByteArray::number(xref) + " 0 obj\n<< /Type /XRef /Size " +
             QByteArray::number(qsizetype(pozice_.size()) + 1) + " /W [1 " +
             QByteArray::number(sirka) + " 2] /Root " + odkaz(katalog_) + " /Info " +
             odkaz(info_) + " /ID [<" + id + "> <" + id + ">] /Length " +
             QByteArray::number(proud.size()) + " /Filter /FlateDecode >>\nstream\n" + proud +
             "\nendstream\nendobj\nstartxref\n" + QByteArray::number(poziceXref) + "\n%%EOF\n";
    odesli();
  }

 private:
  // What the content stream has set, so that it is not repeated. Q forgets all of it.
  struct Stav {
    std::optional<QRgb> vypln, cara;
    double sirka = -1;
    int styl = -1;
    int pismo = -1;  // the font and size of Tf, which outlast a text object
    double velikost = -1;
  };

  // Consecutive texts share one text object; a path, a picture or a clip ends it.
  void konecTextu() {
    if (!vTextu_) return;
    obsah_ += "ET\n";
    vTextu_ = false;
  }

  // The bytes gathered so far to the file; they are not needed again, only their offsets.
  void odesli() {
    if (zacatek_.size() < kZacatekProId) zacatek_ += data_.left(kZacatekProId - zacatek_.size());
    if (!soubor_.zapis(data_)) throw ChybaSestavy(soubor_.duvod());
    odeslano_ += data_.size();
    data_.resize(0);  // keeps its capacity for the next page
  }
  qsizetype pozice() const { return odeslano_ + data_.size(); }

  int novy() {
    pozice_.push_back({});
    return int(pozice_.size());
  }
  void zacni(int objekt) {
    pozice_[size_t(objekt - 1)] = {1, pozice(), 0};
    data_ += QByteArray::number(objekt) + " 0 obj\n";
  }
  static QByteArray odkaz(int objekt) { return QByteArray::number(objekt) + " 0 R"; }

  // A dictionary waits for an object stream, which compresses a hundred of them together
  // (streams themselves cannot go in one).
  void slovnik(int objekt, const QByteArray& telo) {
    cekajici_.push_back({objekt, cekajiciTela_.size()});
    cekajiciTela_ += telo;
    cekajiciTela_ += '\n';
    if (cekajici_.size() >= 100) zapisProudObjektu();
  }

  void zapisProudObjektu() {
    if (cekajici_.empty()) return;
    QByteArray hlava;
    for (const Cekajici& c : cekajici_)
      hlava += QByteArray::number(c.objekt) + ' ' + QByteArray::number(c.od) + ' ';
    const int o = proudObjekt(" /Type /ObjStm /N " + QByteArray::number(qsizetype(cekajici_.size())) +
                                  " /First " + QByteArray::number(hlava.size()),
                              zlib(hlava + cekajiciTela_), true);
    for (size_t i = 0; i < cekajici_.size(); ++i)
      pozice_[size_t(cekajici_[i].objekt - 1)] = {2, o, uint16_t(i)};
    cekajici_.clear();
    cekajiciTela_.clear();
  }

  int proudObjekt(const QByteArray& slovnik, const QByteArray& obsah, bool zkomprimovany) {
    const int o = novy();
    zacni(o);
    data_ += "<< /Length " + QByteArray::number(obsah.size()) +
             (zkomprimovany ? " /Filter /FlateDecode" : "") + slovnik + " >>\nstream\n";
    data_ += obsah;
    data_ += "\nendstream\nendobj\n";
    return o;
  }

  void barvaVyplne(QRgb b) {
    if (stav_.vypln == b) return;
    stav_.vypln = b;
    cislo(obsah_, qRed(b) / 255.0);
    cislo(obsah_, qGreen(b) / 255.0);
    cislo(obsah_, qBlue(b) / 255.0);
    obsah_ += "rg\n";
  }

  void pero(const Prvek& p) {
    const QRgb b = *p.barvaCary;
    if (stav_.cara != b) {
      stav_.cara = b;
      cislo(obsah_, qRed(b) / 255.0);
      cislo(obsah_, qGreen(b) / 255.0);
      cislo(obsah_, qBlue(b) / 255.0);
      obsah_ += "RG\n";
    }
    if (stav_.sirka != p.sirkaCary || stav_.styl != int(p.styl)) {
      stav_.sirka = p.sirkaCary;
      stav_.styl = int(p.styl);
      cislo(obsah_, p.sirkaCary);
      obsah_ += "w ";
      // Dashes in line widths, as a painter draws them; solid lines meet at square ends.
      static const std::vector<double> vzory[] = {
          {}, {4, 2}, {1, 2}, {4, 2, 1, 2}, {4, 2, 1, 2, 1, 2}, {}};
      const auto& vzor = vzory[std::clamp(int(p.styl), 0, 5)];
      obsah_ += "[";
      for (const double d : vzor) cislo(obsah_, d * p.sirkaCary);
      obsah_ += vzor.empty() ? "] 0 d 2 J\n" : "] 0 d 0 J\n";
    }
  }

  void obdelnik(const QRectF& r) {
    cislo(obsah_, r.x());
    cislo(obsah_, r.y());
    cislo(obsah_, r.width());
    cislo(obsah_, r.height());
    obsah_ += "re ";
  }

  void bod(const QPointF& b, const char* op) {
    cislo(obsah_, b.x());
    cislo(obsah_, b.y());
    obsah_ += op;
  }

  void elipsa(const QRectF& r) {
    constexpr double k = 0.5522847498;
    const double rx = r.width() / 2, ry = r.height() / 2, cx = r.center().x(), cy = r.center().y();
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

  void zaoblenyObdelnik(const QRectF& r, double polomer) {
    constexpr double k = 0.5522847498;
    const double p = polomer, l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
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
  void vyplnATah(const Prvek& p) {
    const bool vypln = p.vypln.has_value();
    const bool tah = p.barvaCary && p.sirkaCary > 0;
    obsah_ += vypln && tah ? "B\n" : (vypln ? "f\n" : (tah ? "S\n" : "n\n"));
  }

  void pripravCestu(const Prvek& p) {
    konecTextu();
    if (p.vypln) barvaVyplne(*p.vypln);
    if (p.barvaCary && p.sirkaCary > 0) pero(p);
  }

  void prvek(const Prvek& p) {
    switch (p.druh) {
      case Prvek::Druh::Obdelnik:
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
        obsah_ += "h ";
        vyplnATah(p);
        return;
      case Prvek::Druh::Cara:
        if (!p.barvaCary || p.sirkaCary <= 0) return;
        konecTextu();
        pero(p);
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

  void text(const TextPrvku& t) {
    if (t.behy.empty()) return;
    if (t.orez) {
      konecTextu();
      obsah_ += "q ";
      obdelnik(*t.orez);
      obsah_ += "W n\n";
    }
    barvaVyplne(t.barva);
    for (const BehTextu& b : t.behy) {
      if (b.glyfy.empty()) continue;
      Rez& rez = Pisma::podleId(b.rez);
      PismoPdf& f = pismo(b.rez);
      const long long x = tisiciny(b.x.front()), y = tisiciny(b.y);
      if (!vTextu_) {
        obsah_ += "BT\n";
        vTextu_ = true;
        if (stav_.pismo != b.rez || stav_.velikost != t.velikost) {
          stav_.pismo = b.rez;
          stav_.velikost = t.velikost;
          obsah_ += f.jmeno + " ";
          cislo(obsah_, t.velikost);
          obsah_ += "Tf ";
        }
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
        cisloTisicin(obsah_, radekY_ - y);
        obsah_ += "Td ";
      }
      radekX_ = x;
      radekY_ = y;
      // Glyphs go one after another by their widths; where layout moved one (justified
      // text), the array says by how much.
      bool posunuto = false;
      for (size_t i = 1; i < b.glyfy.size() && !posunuto; ++i)
        posunuto = std::fabs(b.x[i] - b.x[i - 1] - rez.sirka(b.glyfy[i - 1]) * t.velikost) > 1e-4;
      obsah_ += posunuto ? "[(" : "(";
      for (size_t i = 0; i < b.glyfy.size(); ++i) {
        const quint32 g = b.glyfy[i];
        if (g < f.pouzite.size()) f.pouzite[g] = true;
        if (posunuto && i > 0) {
          const double o = b.x[i] - b.x[i - 1] - rez.sirka(b.glyfy[i - 1]) * t.velikost;
          if (std::fabs(o) > 1e-4) {
            obsah_ += ") ";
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
        const double tloustka = std::max(rez.podtrzeniTloustka, 0.03) * t.velikost;
        if (t.podtrzene)
          obdelnik(
              QRectF(x1, b.y - rez.podtrzeniPozice * t.velikost - tloustka / 2, x2 - x1, tloustka));
        if (t.preskrtnute)
          obdelnik(QRectF(x1, b.y - rez.vyskaVersalek * t.velikost * 0.45 - tloustka / 2, x2 - x1,
                          tloustka));
        obsah_ += "f\n";
      }
    }
    if (t.orez) {
      konecTextu();
      obsah_ += "Q\n";
      stav_ = {};
    }
  }

  void qr(const Prvek& p) {
    if (p.qr->rozmer <= 0) return;
    konecTextu();
    barvaVyplne(p.barvaQr);
    p.qr->prochazejBehy(p.r, [this](const QRectF& r) { obdelnik(r); });
    obsah_ += "f\n";
  }

  void obrazek(const Prvek& p) {
    if (p.obrazek.isNull()) return;
    const qint64 klic = p.obrazek.cacheKey();
    auto i = obrazkyPodleKlice_.find(klic);
    if (i == obrazkyPodleKlice_.end()) i = obrazkyPodleKlice_.insert(klic, zapisObrazek(p.obrazek));
    const ObrazekPdf& o = obrazky_[size_t(i.value())];
    konecTextu();
    obsah_ += "q ";
    cislo(obsah_, p.r.width());
    obsah_ += "0 0 ";
    cislo(obsah_, -p.r.height());
    cislo(obsah_, p.r.x());
    cislo(obsah_, p.r.y() + p.r.height());
    obsah_ += "cm " + o.jmeno + " Do Q\n";
    stav_ = {};
  }

  int zapisObrazek(const QImage& obr) {
    const QImage rgb = obr.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    QByteArray pixely;
    pixely.reserve(qsizetype(w) * h * 3);
    for (int y = 0; y < h; ++y)
      pixely.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), qsizetype(w) * 3);
    QByteArray maska;
    if (obr.hasAlphaChannel()) {
      const QImage a = obr.convertToFormat(QImage::Format_ARGB32);
      bool pruhledne = false;
      maska.reserve(qsizetype(w) * h);
      for (int y = 0; y < h; ++y) {
        const QRgb* radek = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < w; ++x) {
          maska.append(char(qAlpha(radek[x])));
          pruhledne = pruhledne || qAlpha(radek[x]) != 255;
        }
      }
      if (!pruhledne) maska.clear();
    }
    // Pages that come one by one may bring the same picture decoded anew (a logo on every
    // page): it goes in once.
    QCryptographicHash otisk(QCryptographicHash::Sha1);
    otisk.addData(QByteArray::number(w) + 'x' + QByteArray::number(h) + ':');
    otisk.addData(pixely);
    otisk.addData(maska);
    const QByteArray obsah = otisk.result();
    if (const auto i = obrazkyPodleObsahu_.constFind(obsah); i != obrazkyPodleObsahu_.constEnd())
      return i.value();
    const QByteArray rozmery = " /Type /XObject /Subtype /Image /Width " + QByteArray::number(w) +
                               " /Height " + QByteArray::number(h) + " /BitsPerComponent 8";
    QByteArray smask;
    if (!maska.isEmpty())
      smask =
          " /SMask " + odkaz(proudObjekt(rozmery + " /ColorSpace /DeviceGray", zlib(maska), true));
    ObrazekPdf o;
    o.objekt = proudObjekt(rozmery + " /ColorSpace /DeviceRGB" + smask, zlib(pixely), true);
    o.jmeno = "/Im" + QByteArray::number(qsizetype(obrazky_.size()));
    obrazky_.push_back(o);
    obrazkyPodleObsahu_.insert(obsah, int(obrazky_.size()) - 1);
    return int(obrazky_.size()) - 1;
  }

  PismoPdf& pismo(int rez) {
    auto i = pisma_.find(rez);
    if (i == pisma_.end()) {
      PismoPdf f;
      f.objekt = novy();
      f.pouzite.assign(size_t(Pisma::podleId(rez).pocetGlyfu()), false);
      f.jmeno = "/F" + QByteArray::number(qsizetype(pisma_.size()));
      i = pisma_.emplace(rez, std::move(f)).first;
    }
    return i->second;
  }

  void zapisPismo(const Rez& rez, const PismoPdf& pismo) {
    const double na1000 = 1000.0 / rez.jednotkyEm;
    const std::set<quint32> glyfy = pismo.glyfy();
    // The subset's tag: six capitals that differ with the glyphs it holds.
    QByteArray seznam;
    for (const quint32 g : glyfy) hex4(seznam, g);
    const QByteArray otisk = QCryptographicHash::hash(seznam, QCryptographicHash::Md5);
    QByteArray jmeno;
    for (int i = 0; i < 6; ++i) jmeno += char('A' + uchar(otisk[i]) % 26);
    jmeno += "+" + rez.jmenoPdf.toLatin1();

    const QByteArray ttf = podmnozinaPisma(rez, glyfy);
    const int soubor = proudObjekt(" /Length1 " + QByteArray::number(ttf.size()), zlib(ttf), true);
    const int popis = novy();
    int priznaky = 32;
    if (rez.pevnaSirka) priznaky |= 1;
    if (rez.sklon != 0) priznaky |= 64;
    QByteArray t = "<< /Type /FontDescriptor /FontName /" + jmeno + " /Flags " +
                   QByteArray::number(priznaky) + " /FontBBox [";
    for (const int h : rez.ohraniceni) cislo(t, h * na1000);
    t += "] /ItalicAngle ";
    cislo(t, rez.sklon);
    t += "/Ascent ";
    cislo(t, rez.vzestupHhea * 1000);
    t += "/Descent ";
    cislo(t, -rez.sestupHhea * 1000);
    t += "/CapHeight ";
    cislo(t, rez.vyskaVersalek * 1000);
    t += "/StemV 80 /FontFile2 " + odkaz(soubor) + " >>";
    slovnik(popis, t);

    const int cid = novy();
    t = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + jmeno +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
        " /FontDescriptor " +
        odkaz(popis) + " /CIDToGIDMap /Identity /W [";
    // Runs of consecutive glyphs share one array.
    quint32 predchozi = 0;
    bool otevreno = false;
    for (const quint32 g : glyfy) {
      if (!otevreno || g != predchozi + 1) {
        if (otevreno) t += "] ";
        t += QByteArray::number(g) + " [";
        otevreno = true;
      }
      cislo(t, rez.sirkaJednotky(g) * na1000);
      predchozi = g;
    }
    if (otevreno) t += "]";
    t += "] >>";
    slovnik(cid, t);

    QByteArray mapa =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, QString>> znaky;
    for (const quint32 g : glyfy) {
      const QString z = rez.znakyGlyfu().value(g);
      if (!z.isEmpty()) znaky.emplace_back(g, z);
    }
    // Glyphs that follow one another as their characters do ("a" to "z") make one range;
    // a range stays within one high byte of the code, as a CMap's must.
    struct Usek {
      quint32 od, do_;
      QString znaky;
    };
    std::vector<Usek> rozsahy, jednotlive;
    for (size_t i = 0; i < znaky.size();) {
      size_t k = i + 1;
      if (znaky[i].second.size() == 1)
        while (k < znaky.size() && znaky[k].first == znaky[k - 1].first + 1 &&
               (znaky[k].first >> 8) == (znaky[i].first >> 8) && znaky[k].second.size() == 1 &&
               znaky[k].second[0].unicode() == znaky[k - 1].second[0].unicode() + 1 &&
               znaky[k].second[0].unicode() >> 8 == znaky[i].second[0].unicode() >> 8)
          ++k;
      (k - i > 1 ? rozsahy : jednotlive)
          .push_back({znaky[i].first, znaky[k - 1].first, znaky[i].second});
      i = k;
    }
    for (size_t i = 0; i < jednotlive.size(); i += 100) {
      const size_t konec = std::min(jednotlive.size(), i + 100);
      mapa += QByteArray::number(qsizetype(konec - i)) + " beginbfchar\n";
      for (size_t k = i; k < konec; ++k) {
        mapa += "<";
        hex4(mapa, jednotlive[k].od);
        mapa += "><";
        for (const QChar c : jednotlive[k].znaky) hex4(mapa, c.unicode());
        mapa += ">\n";
      }
      mapa += "endbfchar\n";
    }
    for (size_t i = 0; i < rozsahy.size(); i += 100) {
      const size_t konec = std::min(rozsahy.size(), i + 100);
      mapa += QByteArray::number(qsizetype(konec - i)) + " beginbfrange\n";
      for (size_t k = i; k < konec; ++k) {
        mapa += "<";
        hex4(mapa, rozsahy[k].od);
        mapa += "><";
        hex4(mapa, rozsahy[k].do_);
        mapa += "><";
        hex4(mapa, rozsahy[k].znaky[0].unicode());
        mapa += ">\n";
      }
      mapa += "endbfrange\n";
    }
    mapa += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    const int unicode = proudObjekt("", zlib(mapa), true);

    slovnik(pismo.objekt, "<< /Type /Font /Subtype /Type0 /BaseFont /" + jmeno +
                              " /Encoding /Identity-H /DescendantFonts [" + odkaz(cid) +
                              "] /ToUnicode " + odkaz(unicode) + " >>");
  }

  ZapisSouboru& soubor_;
  const Dokument::MetadataPdf metadata_;
  QByteArray data_;         // not yet in the file
  qsizetype odeslano_ = 0;  // bytes in the file
  QByteArray zacatek_;      // the file's first bytes, for its identifier
  QByteArray obsah_;
  Stav stav_;
  bool vTextu_ = false;             // inside BT … ET
  long long radekX_ = 0, radekY_ = 0;  // where the text object's last line started
  // Where each object is: 1 at an offset in the file, 2 in an object stream at an index.
  struct Zaznam {
    uint8_t druh = 1;
    qint64 a = 0;
    uint16_t b = 0;
  };
  std::vector<Zaznam> pozice_;
  struct Cekajici {
    int objekt;
    qsizetype od;  // in cekajiciTela_
  };
  std::vector<Cekajici> cekajici_;  // dictionaries not yet in an object stream
  QByteArray cekajiciTela_;
  std::vector<int> stranky_;
  int katalog_ = 0, strany_ = 0, info_ = 0, zdroje_ = 0;
  std::map<int, PismoPdf> pisma_;
  std::vector<ObrazekPdf> obrazky_;
  QHash<qint64, int> obrazkyPodleKlice_;      // QImage::cacheKey
  QHash<QByteArray, int> obrazkyPodleObsahu_;  // a hash of the size and pixels
};

}  // namespace

struct ZapisPdf::Stav {
  ZapisSouboru soubor;
  std::optional<Zapis> zapis;
  bool hotovo = false;
  QString chyba;  // a write that failed: the file cannot be finished

  explicit Stav(const QString& cil) : soubor(cil) {}
  void zkontroluj() const {
    if (!chyba.isEmpty()) throw ChybaSestavy(chyba);
    if (hotovo) throw ChybaSestavy(QStringLiteral("Soubor PDF „%1“ je už uzavřený.").arg(soubor.cil()));
  }
};

ZapisPdf::ZapisPdf(const QString& soubor, const Dokument::MetadataPdf& metadata)
    : stav_(std::make_unique<Stav>(soubor)) {
  if (!stav_->soubor.otevri()) throw ChybaSestavy(stav_->soubor.duvod());
  stav_->zapis.emplace(stav_->soubor, metadata);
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
    if (stav_->zapis->pocetStran() == 0) {
      Dokument::Strana prazdna;
      prazdna.velikost = QSizeF(210, 297);
      stav_->zapis->strana(prazdna);
    }
    stav_->zapis->dokonci();
  } catch (const ChybaSestavy& e) {
    stav_->chyba = e.text();
    throw;
  }
  // Whole or not at all: the PDF the user had stays until the new one is complete.
  if (!stav_->soubor.dokonci()) {
    stav_->chyba = stav_->soubor.duvod();
    throw ChybaSestavy(stav_->chyba);
  }
  stav_->hotovo = true;
}

int ZapisPdf::pocetStran() const { return stav_->zapis->pocetStran(); }

void zapisPdf(const Dokument& dokument, const QString& soubor,
              const Dokument::MetadataPdf& metadata) {
  ZapisPdf z(soubor, metadata);
  for (int i = 0; i < dokument.pocetStran(); ++i) z.pridejStranu(dokument.strana(i));
  z.dokonci();
}

}  // namespace report
