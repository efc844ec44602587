#include "invoices/SeznamPolozek.h"

#include <QSet>

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"

std::vector<TZaznam> NactiZaznamy(db::Pripojeni& pripojeni, const QString& rok) {
  // By Id, so that "the first met" is the oldest item, the same on every run and engine.
  db::Prikaz prikaz(pripojeni,
                    "SELECT Id, Kod, OznaceniDodavky, MerJednotka, CenaMJ, SazbaDPH, PouzeText "
                    "FROM Polozky WHERE Id_Faktura IN (SELECT Id FROM Faktura WHERE " +
                        db::kRokCisla + " = ?) ORDER BY Polozky.Id",
                    {rok});
  std::vector<TZaznam> zaznamy;
  // Folded rather than compared with NOCASE, which knows only ASCII letters.
  QSet<QString> prijata;
  while (prikaz.dalsi()) {
    QString oznaceni = prikaz.hodnota(2).toString();
    // One lookup: a description met before leaves the set as it was.
    const qsizetype predtim = prijata.size();
    prijata.insert(oznaceni.toCaseFolded());
    if (prijata.size() == predtim) continue;
    TZaznam z;
    z.Id = prikaz.hodnota(0).toLongLong();
    z.Kod = prikaz.hodnota(1).toString();
    z.OznaceniDodavky = std::move(oznaceni);
    z.MerJednotka = prikaz.hodnota(3).toString();
    z.CenaMJ = db::naDesetitisiciny(prikaz.hodnota(4).toDouble());
    z.SazbaDPH = int(prikaz.hodnota(5).toLongLong());
    z.PouzeText = prikaz.hodnota(6).toLongLong() != 0;
    zaznamy.push_back(std::move(z));
  }
  return zaznamy;
}

bool OdpovidaFiltru(const TZaznam& zaznam, QStringView filtr) {
  if (filtr.isEmpty()) return true;
  return QStringView(zaznam.Kod).contains(filtr, Qt::CaseInsensitive) ||
         QStringView(zaznam.OznaceniDodavky).contains(filtr, Qt::CaseInsensitive);
}
