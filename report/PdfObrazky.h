#pragma once
// The pictures of a PDF, private to the PDF writer: each goes in once as an image XObject
// (RGB, with a soft mask where it is transparent), however many pages show it.
#include <QByteArray>
#include <QHash>
#include <vector>

class QImage;

namespace report::pdf {

class ObjektyPdf;

struct ObrazekPdf {
  int objekt = 0;
  QByteArray jmeno;  // "/Im0"
};

class ObrazkyPdf {
 public:
  explicit ObrazkyPdf(ObjektyPdf& objekty) : objekty_(objekty) {}
  // The picture's XObject, written to the file the first time.
  const ObrazekPdf& obrazek(const QImage& obr);
  // For the pages' resources.
  const std::vector<ObrazekPdf>& vsechny() const { return obrazky_; }

 private:
  int zapis(const QImage& obr);

  ObjektyPdf& objekty_;
  std::vector<ObrazekPdf> obrazky_;
  QHash<qint64, int> podleKlice_;       // QImage::cacheKey
  QHash<QByteArray, int> podleObsahu_;  // a hash of the size and pixels
};

}  // namespace report::pdf
