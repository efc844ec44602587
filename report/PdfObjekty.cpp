#include "report/PdfObjekty.h"

#include <QCryptographicHash>
#include <cmath>
#include <utility>

#include "common/UlozeniSouboru.h"
#include "report/Sestava.h"

namespace report::pdf {

namespace {

// The file's identifier is a hash of its beginning (and its date).
constexpr qsizetype kZacatekProId = 4096;

}  // namespace

long long tisiciny(double x) { return std::isfinite(x) ? std::llround(x * 1000) : 0; }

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

// Raw bytes, the string's delimiters and the backslash escaped, and a carriage return too,
// which a reader would take for a line end.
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

QByteArray textPdf(const QString& s) {
  QByteArray v = "<FEFF";
  for (const QChar c : s) hex4(v, c.unicode());
  v += '>';
  return v;
}

QByteArray odkaz(int objekt) { return QByteArray::number(objekt) + " 0 R"; }

ObjektyPdf::ObjektyPdf(ZapisSouboru* soubor) : soubor_(soubor) {
  data_.reserve(64 * 1024);
  // 1.5 for object streams and a cross-reference stream.
  data_ += "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
}

// The bytes are not needed again, only their offsets.
void ObjektyPdf::odesli() {
  if (!soubor_) return;
  zkomprimujProudy();
  if (zacatek_.size() < kZacatekProId) zacatek_ += data_.left(kZacatekProId - zacatek_.size());
  if (!soubor_->zapis(data_)) throw ChybaSestavy(soubor_->duvod());
  odeslano_ += data_.size();
  data_.resize(0);  // keeps its capacity for the next page
}

int ObjektyPdf::novy() {
  pozice_.push_back({});
  return int(pozice_.size());
}

// A dictionary waits for an object stream, which compresses a hundred of them together
// (streams themselves cannot go in one).
void ObjektyPdf::slovnik(int objekt, const QByteArray& telo) {
  cekajici_.push_back({objekt, cekajiciTela_.size()});
  cekajiciTela_ += telo;
  cekajiciTela_ += '\n';
  if (cekajici_.size() >= 100) zapisProudObjektu();
}

void ObjektyPdf::zapisProudObjektu() {
  if (cekajici_.empty()) return;
  QByteArray hlava;
  for (const Cekajici& c : cekajici_)
    hlava += QByteArray::number(c.objekt) + ' ' + QByteArray::number(c.od) + ' ';
  const int o = proudObjekt(" /Type /ObjStm /N " + QByteArray::number(qsizetype(cekajici_.size())) +
                                " /First " + QByteArray::number(hlava.size()),
                            hlava + cekajiciTela_);
  for (size_t i = 0; i < cekajici_.size(); ++i)
    pozice_[size_t(cekajici_[i].objekt - 1)] = {2, o, uint16_t(i)};
  cekajici_.clear();
  cekajiciTela_.clear();
}

// Only the number now: the offset depends on the compressed sizes of the streams before.
int ObjektyPdf::proudObjekt(const QByteArray& slovnik, QByteArray obsah) {
  const int o = novy();
  proudy_.push_back({o, slovnik, std::move(obsah)});
  return o;
}

void ObjektyPdf::zkomprimujProudy() {
  for (Proud& p : proudy_) {
    const QByteArray obsah = zlib(p.obsah);
    p.obsah = QByteArray();
    pozice_[size_t(p.objekt - 1)] = {1, pozice(), 0};
    data_ += QByteArray::number(p.objekt) + " 0 obj\n<< /Length " +
             QByteArray::number(obsah.size()) + " /Filter /FlateDecode" + p.slovnik +
             " >>\nstream\n";
    data_ += obsah;
    data_ += "\nendstream\nendobj\n";
  }
  proudy_.clear();
}

QByteArray ObjektyPdf::dokonci(int katalog, int info, const QByteArray& datum) {
  zapisProudObjektu();
  zkomprimujProudy();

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
  const QByteArray id = QCryptographicHash::hash(zacatek + datum, QCryptographicHash::Md5).toHex();
  const QByteArray proud = zlib(tabulka);
  data_ += QByteArray::number(xref) + " 0 obj\n<< /Type /XRef /Size " +
           QByteArray::number(qsizetype(pozice_.size()) + 1) + " /W [1 " +
           QByteArray::number(sirka) + " 2] /Root " + odkaz(katalog) + " /Info " + odkaz(info) +
           " /ID [<" + id + "> <" + id + ">] /Length " + QByteArray::number(proud.size()) +
           " /Filter /FlateDecode >>\nstream\n" + proud + "\nendstream\nendobj\nstartxref\n" +
           QByteArray::number(poziceXref) + "\n%%EOF\n";
  if (!soubor_) return std::exchange(data_, QByteArray());
  odesli();
  return {};
}

}  // namespace report::pdf
