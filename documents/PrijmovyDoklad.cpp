#include "documents/PrijmovyDoklad.h"

#include <cmath>

#include "common/Chyba.h"
#include "common/Format.h"
#include "db/DataSet.h"
#include "documents/CisloSlovy.h"
#include "documents/PozadavekSestavy.h"

namespace {

// Short date, with the time only when the stored value has one.
QString datum(const db::DataSet& h, const QString& pole) {
  if (h.jeNull(pole)) return {};
  const QDateTime dt = h.datumCas(pole);
  if (!dt.isValid()) return {};
  QString text = FormatDatum(dt.date());
  if (dt.time() != QTime(0, 0)) text += u' ' + dt.time().toString(QStringLiteral("H:mm:ss"));
  return text;
}

}  // namespace

bool JePlatbaVHotovosti(const QString& formaUhrady) {
  return formaUhrady.toUpper() == QStringLiteral("H");
}

QString CastkaSlovy(double castka) {
  const double cele = std::nearbyint(castka);  // the default rounding: halves to even
  // Beyond a 32-bit number: the digits, as CisloSlovy gives them from eight characters on.
  if (std::fabs(cele) >= 1e9) return QString::number(cele, 'f', 0);
  try {
    return CisloSlovy(int(cele));
  } catch (const Chyba&) {
    throw Chyba("Příjmový doklad nelze vytisknout: částka faktury " + FormatCislo(castka) +
                " je záporná a slovy ji vyjádřit nelze.");
  }
}

QString PozadavekPrijmovehoDokladu(const TNastaveni& nastaveni, const db::DataSet& h) {
  const QString nazev = QStringLiteral("Příjmový doklad");
  QString p = PozadavekSestavy(nastaveni, h.text("Cislo"), nazev, nazev, int(h.cele("Id")));
  for (const char* pole :
       {"Nazev1", "Nazev2", "OdpovednaOsoba", "UliceCislo", "PSC", "Mesto", "IC", "DIC", "Mena"})
    PridejPar(p, pole, h.text(pole));
  const bool bezCastky = h.jeNull("Castka");
  const double castka = bezCastky ? 0.0 : h.penize("Castka");
  PridejPar(p, "Castka", bezCastky ? QString() : FormatCislo(castka));
  PridejPar(p, "CastkaSlovy", CastkaSlovy(castka));
  PridejPar(p, "DatumVystaveni", datum(h, "DatumVystaveni"));
  PridejPar(p, "DatumUhrady", datum(h, "DatumUhrady"));
  return p;
}
