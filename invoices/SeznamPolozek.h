#pragma once
// The items used on the invoices of one year, one per description, and the filter that
// picks among them. The item picker shows them; nothing here writes to the database.
#include <QString>
#include <QStringView>
#include <vector>

namespace db {
class Pripojeni;
}

struct TZaznam {
  qint64 Id = 0;
  QString Kod;
  QString OznaceniDodavky;
  QString MerJednotka;
  double CenaMJ = 0;  // to four decimals, as money is held
  int SazbaDPH = 0;
  bool PouzeText = false;
};

// The items of every invoice whose number carries the year rok, by Id, the first of each
// description only: descriptions differing in letter case (Czech letters too) are one.
// Text-only items count like any other. Errors of the database are thrown.
std::vector<TZaznam> NactiZaznamy(db::Pripojeni& pripojeni, const QString& rok);

// The filter occurs in the code or the description, letter case aside (Czech letters too);
// an empty filter lets everything through.
bool OdpovidaFiltru(const TZaznam& zaznam, QStringView filtr);
