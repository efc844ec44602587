#include "tiskmod/TiskDokumentu.h"

#include <QPainter>
#include <QPrinter>

#include "report/Sestava.h"

void TiskDokumentu(const report::Dokument& dokument, QPrinter& tiskarna) {
  QPainter malir;
  if (!malir.begin(&tiskarna)) throw report::ChybaSestavy("Tiskárnu se nepodařilo otevřít.");
  for (int i = 0; i < dokument.pocetStran(); ++i) {
    if (i > 0) tiskarna.newPage();
    // The template places everything on the paper itself; the printer's own margins are
    // left out so that nothing moves.
    const QRectF papir = tiskarna.paperRect(QPrinter::DevicePixel);
    const QRectF tisknutelna = tiskarna.pageRect(QPrinter::DevicePixel);
    const QSizeF mm = dokument.velikostStranyMm(i);
    const double meritko = papir.width() / mm.width();
    malir.save();
    malir.translate(papir.left() - tisknutelna.left(), papir.top() - tisknutelna.top());
    malir.scale(meritko, meritko);
    dokument.vykresli(i, malir);
    malir.restore();
  }
  malir.end();
}
