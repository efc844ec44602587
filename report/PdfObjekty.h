#pragma once
// The PDF's low-level pieces, private to the PDF writer: numbers as the file writes them,
// zlib streams, strings, and the file's objects with their cross-reference.
#include <QByteArray>
#include <QString>
#include <vector>

class ZapisSouboru;

namespace report::pdf {

constexpr double kBoduNaMm = 72 / 25.4;

// Thousandths, the precision every number of the file has.
long long tisiciny(double x);
// A number given in thousandths, with at most three decimals, then a blank: "12.5 ".
void cisloTisicin(QByteArray& v, long long m);
void cislo(QByteArray& v, double x);
// Four capital hex digits.
void hex4(QByteArray& v, uint x);
// The stream FlateDecode reads.
QByteArray zlib(const QByteArray& data);
// A glyph's two-byte code inside a literal string.
void kodGlyfu(QByteArray& v, quint32 g);
// A text string of the Info dictionary: UTF-16BE with its byte order mark, in hex.
QByteArray textPdf(const QString& s);
// "12 0 R".
QByteArray odkaz(int objekt);

// The file's objects as they are made: numbered in order, the streams compressed and the bytes
// sent to the file as soon as a page is done, only the offsets kept. Throws ChybaSestavy when a
// write fails. Without a file everything is kept until dokonci(), which compresses it all and
// then needs nothing of the engine: it may run on another thread than the objects were made on.
class ObjektyPdf {
 public:
  // Starts the file with its header; a null soubor keeps the file in memory.
  explicit ObjektyPdf(ZapisSouboru* soubor);

  // A new object's number; its body comes later.
  int novy();
  // A dictionary, to an object stream.
  void slovnik(int objekt, const QByteArray& telo);
  // A stream object, its content compressed (FlateDecode) on its way to the file; its number.
  int proudObjekt(const QByteArray& slovnik, QByteArray obsah);
  // The objects made so far to the file; kept, without one.
  void odesli();
  // The waiting dictionaries, the cross-reference stream and the trailer; all to the file, or
  // the whole file's bytes returned when it is kept in memory. The date goes into the file's
  // identifier.
  QByteArray dokonci(int katalog, int info, const QByteArray& datum);

 private:
  qsizetype pozice() const { return odeslano_ + data_.size(); }
  void zapisProudObjektu();
  void zkomprimujProudy();

  ZapisSouboru* soubor_;
  struct Proud {
    int objekt;
    QByteArray slovnik, obsah;  // the content not yet compressed
  };
  std::vector<Proud> proudy_;  // made, not yet in data_
  QByteArray data_;            // not yet in the file
  qsizetype odeslano_ = 0;     // bytes in the file
  QByteArray zacatek_;         // the file's first bytes, for its identifier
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
};

}  // namespace report::pdf
