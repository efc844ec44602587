// A shared module that asks a question, reads the clock and the caller's database, as the
// report module will.
#include <QDate>

#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "ui/Dialogy.h"

extern "C" int ModulSeZepta() {
  return Dotaz(QStringLiteral("Modul"), QStringLiteral("Pokračovat?"), DruhDotazu::AnoNe);
}

extern "C" int ModulRokDnes() { return Hodiny::dnes().year(); }

extern "C" int ModulPocetFaktur(TarvionSpojeni* spojeni) {
  db::DataSet d(db::zModulu(spojeni));
  d.nastavSql("SELECT Count(*) AS Pocet FROM Faktura");
  d.otevri();
  return static_cast<int>(d.cele("Pocet"));
}
