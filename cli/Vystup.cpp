#include "cli/Vystup.h"

#include <QByteArray>

#include <unistd.h>

namespace cli {

void Pis(std::FILE* kam, const QString& text, bool radek) {
  const QByteArray b = (radek ? text + QLatin1Char('\n') : text).toUtf8();
  std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), kam);
  std::fflush(kam);
}

PrubehNaVystup::PrubehNaVystup(std::FILE* vystup)
    : vystup_(vystup), terminal_(isatty(fileno(vystup)) == 1) {}

void PrubehNaVystup::hotovo(int hotovo, int celkem) {
  posledni_ = hotovo;
  celkem_ = celkem;
  const QString stav = QStringLiteral("%1/%2").arg(hotovo).arg(celkem);
  if (terminal_) {
    Pis(vystup_, QLatin1Char('\r') + stav, hotovo == celkem);
    return;
  }
  const int procento = static_cast<int>(qint64(hotovo) * 100 / celkem);
  if (procento != posledniProcento_ || hotovo == celkem) Pis(vystup_, stav);
  posledniProcento_ = procento;
}

void PrubehNaVystup::zastav() {
  if (terminal_ && posledni_ > 0 && posledni_ < celkem_) Pis(vystup_, QString());
}

}  // namespace cli
