#include "invoices/FakturyRoku.h"

#include <QHash>
#include <QVariant>

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "invoices/OpravneDoklady.h"

namespace {

// A stored date ("yyyy-mm-dd", perhaps with a time); invalid when there is none.
QDate datumZ(const QVariant& hodnota) {
  if (hodnota.isNull()) return {};
  const QString t = hodnota.toString();
  if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return {};
  // Digits as stored are read straight: a year holds thousands of dates.
  int cislice[8] = {};
  int n = 0;
  for (const int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    const char16_t c = t[i].unicode();
    if (c < u'0' || c > u'9') break;
    cislice[n++] = c - u'0';
  }
  if (n == 8)
    return QDate(cislice[0] * 1000 + cislice[1] * 100 + cislice[2] * 10 + cislice[3],
                 cislice[4] * 10 + cislice[5], cislice[6] * 10 + cislice[7]);
  const QStringView v(t);
  return QDate(v.mid(0, 4).toInt(), v.mid(5, 2).toInt(), v.mid(8, 2).toInt());
}

double penizeZ(const QVariant& hodnota) {
  return hodnota.isNull() ? 0.0 : db::naDesetitisiciny(hodnota.toDouble());
}

}  // namespace

std::vector<FakturaRoku> NactiFakturyRoku(db::Pripojeni& pripojeni, int rok,
                                          const QString& dalsiPodminka) {
  // Summed once for every original; each row of the year looks its own up.
  const QHash<qint64, Castka> opravy = SoucetOprav(pripojeni);

  db::Prikaz prikaz(
      pripojeni,
      "SELECT Id, Cislo, DatumVystaveni, Nazev1, Castka, DatumSplatnosti, Uhrada, Mena "
      "FROM Faktura WHERE " +
          db::kRokCisla + " = ?" + dalsiPodminka + " ORDER BY Id",
      {QString::number(rok)});
  std::vector<FakturaRoku> radky;
  while (prikaz.dalsi()) {
    FakturaRoku& f = radky.emplace_back();
    f.Id = prikaz.hodnota(0).toLongLong();
    f.Cislo = prikaz.hodnota(1).toString();
    f.Vystaveno = datumZ(prikaz.hodnota(2));
    f.Odberatel = prikaz.hodnota(3).toString();
    const QVariant castka = prikaz.hodnota(4);
    f.Celkem = penizeZ(castka);
    // The sum in Castka, so no correction is lost to binary arithmetic.
    if (const auto o = opravy.constFind(f.Id); o != opravy.constEnd())
      f.PoOpravach = Castka::zHodnoty(castka.toDouble()).value_or(Castka()) + *o;
    f.Splatnost = datumZ(prikaz.hodnota(5));
    f.Uhrada = penizeZ(prikaz.hodnota(6));
    f.Mena = prikaz.hodnota(7).toString();
  }
  return radky;
}
