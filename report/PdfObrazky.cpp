/*
 * Turns QImages into PDF image XObjects and writes each distinct picture once through the shared
 * object writer. obrazek() first looks up the image's Qt cache key. On a miss, zapis() converts
 * the pixels to 8-bit RGB, adds a grey alpha mask only when some pixel is not opaque, and looks up
 * a SHA-1 of size, pixels and mask, so a picture decoded anew on a later page reuses its earlier
 * object. New pictures take the next index in obrazky_ and the name /Im<index>.
 */
#include "report/PdfObrazky.h"

#include <QCryptographicHash>
#include <QImage>

#include "report/PdfObjekty.h"

namespace report::pdf {

const ObrazekPdf& ObrazkyPdf::obrazek(const QImage& obr) {
  const qint64 klic = obr.cacheKey();
  auto i = podleKlice_.find(klic);
  if (i == podleKlice_.end()) i = podleKlice_.insert(klic, zapis(obr));
  // Both maps hold indices into obrazky_, so the returned reference lasts only until the next
  // picture is added.
  return obrazky_[size_t(i.value())];
}

int ObrazkyPdf::zapis(const QImage& obr) {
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
    // A fully opaque picture keeps no mask, so no SMask object is written for it.
    if (!pruhledne) maska.clear();
  }
  // Pages that come one by one may bring the same picture decoded anew (a logo on every
  // page): it goes in once.
  QCryptographicHash otisk(QCryptographicHash::Sha1);
  otisk.addData(QByteArray::number(w) + 'x' + QByteArray::number(h) + ':');
  otisk.addData(pixely);
  otisk.addData(maska);
  const QByteArray obsah = otisk.result();
  if (const auto i = podleObsahu_.constFind(obsah); i != podleObsahu_.constEnd()) return i.value();
  const QByteArray rozmery = " /Type /XObject /Subtype /Image /Width " + QByteArray::number(w) +
                             " /Height " + QByteArray::number(h) + " /BitsPerComponent 8";
  QByteArray smask;
  if (!maska.isEmpty())
    smask = " /SMask " + odkaz(objekty_.proudObjekt(rozmery + " /ColorSpace /DeviceGray", maska));
  ObrazekPdf o;
  o.objekt = objekty_.proudObjekt(rozmery + " /ColorSpace /DeviceRGB" + smask, pixely);
  o.jmeno = "/Im" + QByteArray::number(qsizetype(obrazky_.size()));
  obrazky_.push_back(o);
  podleObsahu_.insert(obsah, int(obrazky_.size()) - 1);
  return int(obrazky_.size()) - 1;
}

}  // namespace report::pdf
