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
  const QRecLevel u = urovne[std::clamp(uroven, 0, 3)];
  // Mixed modes make the smallest symbol; a text with NUL bytes can only go as 8-bit data.
  QRcode* kod =
      utf8.contains('\0')
          ? QRcode_encodeData(int(utf8.size()),
                              reinterpret_cast<const unsigned char*>(utf8.constData()), 0, u)
          : QRcode_encodeString(utf8.constData(), 0, u, QR_MODE_8, 1);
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
