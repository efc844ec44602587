#include "report/PdfZapis.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace report {

void zapisPdf(const Dokument& dokument, const QString& soubor,
              const Dokument::MetadataPdf& metadata) {
  QPdfWriter pdf(soubor);
  pdf.setResolution(1200);
  pdf.setTitle(metadata.titulek);
  pdf.setCreator(metadata.producent);
  auto rozvrzeni = [&](int i) {
    QSizeF mm = dokument.pocetStran() > 0 ? dokument.velikostStranyMm(i) : QSizeF(210, 297);
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter), QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
  };
  pdf.setPageLayout(rozvrzeni(0));
  QPainter malir;
  if (!malir.begin(&pdf))
    throw ChybaSestavy(QStringLiteral("Soubor PDF „%1“ nelze zapsat.").arg(soubor));
  const double naBod = pdf.resolution() / 25.4;
  for (int i = 0; i < dokument.pocetStran(); ++i) {
    if (i > 0) {
      pdf.setPageLayout(rozvrzeni(i));
      pdf.newPage();
    }
    malir.save();
    malir.scale(naBod, naBod);
    dokument.vykresli(i, malir);
    malir.restore();
  }
  if (!malir.end()) throw ChybaSestavy(QStringLiteral("Soubor PDF „%1“ nelze zapsat.").arg(soubor));
}

}  // namespace report
