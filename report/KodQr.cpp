#include "report/KodQr.h"

#include <qrencode.h>

#include <QByteArray>
#include <algorithm>

#include "common/Format.h"

namespace report {

std::shared_ptr<const MaticeQr> zakodujQr(const QString& text, int uroven,
                                          const QString& jmenoObjektu) {
  static const QRecLevel urovne[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
  const QByteArray utf8 = text.toUtf8();
  // Nothing to say draws nothing: an invoice without a payment descriptor has no symbol.
  if (utf8.isEmpty()) return std::make_shared<MaticeQr>();
  const QRecLevel u = urovne[std::clamp(uroven, 0, 3)];
  bool ascii = true;
  for (const char c : utf8) ascii = ascii && uchar(c) < 0x80;
  QRcode* kod = nullptr;
  if (ascii) {
    // Mixed modes make the smallest symbol.
    kod = QRcode_encodeString(utf8.constData(), 0, u, QR_MODE_8, 1);
  } else {
    // Bytes of a QR symbol are Latin-1 unless an ECI says otherwise: 26 is UTF-8, so that
    // "Zboží" reads back as written.
    QRinput* vstup = QRinput_new2(0, u);
    if (vstup && QRinput_appendECIheader(vstup, 26) == 0 &&
        QRinput_append(vstup, QR_MODE_8, int(utf8.size()),
                       reinterpret_cast<const unsigned char*>(utf8.constData())) == 0)
      kod = QRcode_encodeInput(vstup);
    QRinput_free(vstup);
  }
  if (!kod)
    throw ChybaSestavy(QStringLiteral("Objekt „%1“: text „%2“ (%3 bajtů) se do kódu QR nevejde.")
                           .arg(jmenoObjektu, UryvekVstupu(text))
                           .arg(utf8.size()));
  auto m = std::make_shared<MaticeQr>();
  m->rozmer = kod->width;
  m->moduly.resize(size_t(kod->width) * size_t(kod->width));
  for (size_t i = 0; i < m->moduly.size(); ++i) m->moduly[i] = kod->data[i] & 1;
  QRcode_free(kod);
  return m;
}

}  // namespace report
