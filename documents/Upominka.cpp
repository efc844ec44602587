#include "documents/Upominka.h"

#include <QRegularExpression>
#include <optional>

#include "common/Castka.h"
#include "common/Format.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "documents/PlatebniQR.h"
#include "documents/PozadavekSestavy.h"

namespace {

const QString kPosledniUpominka = QStringLiteral("PosledniUpominka");

std::optional<Castka> castka(const db::DataSet& h, const QString& pole) {
  if (h.jeNull(pole)) return std::nullopt;
  return Castka::zHodnoty(h.penize(pole));
}

// What was paid: nothing when the column is empty.
Castka uhrazeno(const db::DataSet& h) { return castka(h, "Uhrada").value_or(Castka()); }

QDate datum(const db::DataSet& h, const QString& pole) {
  return h.jeNull(pole) ? QDate() : h.datum(pole);
}

QString penize(const std::optional<Castka>& c) { return c ? FormatCislo(c->hodnota()) : QString(); }

// The symbol the customer pays with: the invoice's own, else its number when that can serve
// as one (digits only, at most ten); a wrong symbol would send the payment astray.
QString variabilniSymbol(const db::DataSet& h) {
  const QString vs = h.text("VariabilniSymbol").trimmed();
  if (!vs.isEmpty()) return vs;
  static const QRegularExpression cislice(QStringLiteral("^[0-9]{1,10}$"));
  const QString cislo = h.text("Cislo").trimmed();
  return cislice.match(cislo).hasMatch() ? cislo : QString();
}

}  // namespace

bool LzeUpominat(const db::DataSet& h, QDate dnes, QString* proc) {
  auto ne = [proc](const QString& duvod) {
    if (proc) *proc = duvod;
    return false;
  };
  const std::optional<Castka> celkem = castka(h, "Castka");
  if (!celkem || *celkem <= Castka())
    return ne(QStringLiteral("Faktura nemá žádnou částku k úhradě, upomínku nelze vytisknout."));
  if (*celkem - uhrazeno(h) <= Castka())
    return ne(QStringLiteral("Faktura je uhrazena, upomínku nelze vytisknout."));
  const QDate splatnost = datum(h, "DatumSplatnosti");
  if (!splatnost.isValid())
    return ne(QStringLiteral("Faktura nemá datum splatnosti, upomínku nelze vytisknout."));
  if (dnes <= splatnost)
    return ne(QStringLiteral("Faktura ještě není po splatnosti (splatná %1).")
                  .arg(FormatDatumDvoumistne(splatnost)));
  if (proc) proc->clear();
  return true;
}

QString PozadavekUpominky(const TNastaveni& nastaveni, db::Pripojeni& pripojeni,
                          const db::DataSet& h, QDate dnes) {
  const int id = int(h.cele("Id"));
  QString p = PozadavekSestavy(nastaveni, h.text("Cislo"), QStringLiteral("Upominka.fr3"),
                               QStringLiteral("Upomínka"), id);
  for (const char* pole :
       {"Nazev1", "Nazev2", "OdpovednaOsoba", "UliceCislo", "PSC", "Mesto", "IC", "DIC", "Mena"})
    PridejPar(p, pole, h.text(pole));
  const QString vs = variabilniSymbol(h);
  PridejPar(p, "VariabilniSymbol", vs);
  const QDate splatnost = datum(h, "DatumSplatnosti");
  PridejPar(p, "DatumVystaveni", FormatDatum(datum(h, "DatumVystaveni")));
  PridejPar(p, "DatumSplatnosti", FormatDatum(splatnost));

  const std::optional<Castka> celkem = castka(h, "Castka");
  const Castka zaplaceno = uhrazeno(h);
  PridejPar(p, "Castka", penize(celkem));
  PridejPar(p, "Uhrazeno", penize(zaplaceno));
  // Exact: 100.10 less 0.10 leaves 100, not 99.99999.
  PridejPar(p, "Zbyva", penize(celkem ? std::optional<Castka>(*celkem - zaplaceno) : std::nullopt));
  const qint64 dnu = splatnost.isValid() ? splatnost.daysTo(dnes) : 0;
  PridejPar(p, "DnuPoSplatnosti", QString::number(qMax<qint64>(dnu, 0)));
  PridejPar(p, "DatumUpominky", FormatDatum(dnes));
  // A database from before the column has no record of earlier reminders.
  PridejPar(
      p, "PosledniUpominka",
      h.indexPole(kPosledniUpominka) >= 0 ? FormatDatum(datum(h, kPosledniUpominka)) : QString());
  PridejPar(p, "QRCode",
            PlatebniQR(nastaveni, celkem ? QVariant(h.penize("Castka")) : QVariant(),
                       h.jeNull("Uhrada") ? QVariant() : QVariant(h.penize("Uhrada")),
                       h.text("Mena"), vs, ZpravaProPrijemce(pripojeni, id)));
  return p;
}

void ZaznamenejUpominku(db::Pripojeni& pripojeni, int idFaktury, QDate dnes) {
  pripojeni.proved(QStringLiteral("UPDATE Faktura SET PosledniUpominka = ? WHERE Id = ?"),
                   {dnes, idFaktury});
}
