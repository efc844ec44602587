#include "banka/SouhrnImportu.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/Format.h"

namespace banka {

namespace {
QString penize(Castka c, const QString& mena) { return c.text() + u' ' + mena; }
}  // namespace

QString PopisPohybu(const ZpracovanyPohyb& z) {
  QStringList casti{FormatDatum(z.pohyb.datum), penize(z.pohyb.castka, z.pohyb.mena)};
  casti << (z.pohyb.variabilniSymbol.isEmpty() ? QStringLiteral("bez VS")
                                               : QStringLiteral("VS ") + z.pohyb.variabilniSymbol);
  const QString protistrana =
      QStringList{z.pohyb.nazevProtiuctu.trimmed(), z.pohyb.protiucet.trimmed()}
          .filter(QRegularExpression(QStringLiteral("\\S")))
          .join(u' ');
  if (!protistrana.isEmpty()) casti << protistrana;
  if (!z.pohyb.zprava.trimmed().isEmpty())
    casti << QStringLiteral("„%1“").arg(z.pohyb.zprava.trimmed());
  return casti.join(QStringLiteral("  "));
}

QString RadekPohybu(const ZpracovanyPohyb& z) {
  const QString mena = z.pohyb.mena;
  switch (z.stav) {
    case StavPohybu::Castecne:
      return QStringLiteral("  částečně uhrazena %1: %2, zbývá uhradit %3")
          .arg(z.cisloFaktury, PopisPohybu(z), penize(z.rozdil.value_or(Castka()), mena));
    case StavPohybu::Preplatek:
      return QStringLiteral("  přeplacena %1: %2, přeplatek %3")
          .arg(z.cisloFaktury, PopisPohybu(z), penize(z.rozdil.value_or(Castka()), mena));
    case StavPohybu::Nejednoznacne:
      return QStringLiteral("  nejednoznačný: %1 (hodí se faktury %2)")
          .arg(PopisPohybu(z), z.kandidati.join(QStringLiteral(", ")));
    case StavPohybu::Nesparovano:
      return (z.pohyb.storno ? QStringLiteral("  storno: ") : QStringLiteral("  nespárovaný: ")) +
             PopisPohybu(z);
    default:
      return {};
  }
}

QString NazevStavu(const ZpracovanyPohyb& z) {
  switch (z.stav) {
    case StavPohybu::Nesparovano:
      return z.pohyb.storno ? QStringLiteral("storno") : QStringLiteral("nespárovaná");
    case StavPohybu::Uhrazeno: return QStringLiteral("uhrazena ") + z.cisloFaktury;
    case StavPohybu::Castecne: return QStringLiteral("částečně ") + z.cisloFaktury;
    case StavPohybu::Preplatek: return QStringLiteral("přeplatek ") + z.cisloFaktury;
    case StavPohybu::Nejednoznacne:
      return QStringLiteral("nejednoznačná (%1)").arg(z.kandidati.join(QStringLiteral(", ")));
    case StavPohybu::Ignorovano: return QStringLiteral("ignorovaná");
    case StavPohybu::Odchozi: return QStringLiteral("odchozí");
  }
  return {};
}

QString SouhrnImportu(const Vypis& vypis, const VysledekImportu& v) {
  QString hlavicka = QStringLiteral("Výpis");
  if (!vypis.cislo.trimmed().isEmpty()) hlavicka += u' ' + vypis.cislo.trimmed();
  if (vypis.datum.isValid()) hlavicka += QStringLiteral(" z ") + FormatDatum(vypis.datum);
  if (!vypis.ucet.trimmed().isEmpty())
    hlavicka += QStringLiteral(" (účet %1)").arg(vypis.ucet.trimmed());
  QString text = QStringLiteral(
                     "%1: nových pohybů %2, uhrazeno faktur %3, částečně %4, s přeplatkem %5, "
                     "nespárováno %6, nejednoznačně %7, odchozích %8, již načteno %9.")
                     .arg(hlavicka)
                     .arg(v.pocetNovych())
                     .arg(v.pocet(StavPohybu::Uhrazeno))
                     .arg(v.pocet(StavPohybu::Castecne))
                     .arg(v.pocet(StavPohybu::Preplatek))
                     .arg(v.pocet(StavPohybu::Nesparovano) - v.storna)
                     .arg(v.pocet(StavPohybu::Nejednoznacne))
                     .arg(v.pocet(StavPohybu::Odchozi))
                     .arg(v.jizNacteno);
  if (v.storna > 0) text += QStringLiteral(" Storno pohybů: %1.").arg(v.storna);
  if (v.pocetNovych() == 0) text += QStringLiteral(" Nic se nezměnilo.");
  return text;
}

}  // namespace banka
