#pragma once
// Corrective tax documents ("opravný daňový doklad"): a new row of Faktura, numbered in a
// series of its own (PrefixOpravy + year + sequence), linked to the invoice it corrects
// (Id_Opravovana), whose items start as the original's with the amounts negated; the user
// then edits them down to what is corrected. What a customer owes on an original is its
// total with its corrections' totals.
#include <QHash>
#include <QString>
#include <vector>

#include "common/Castka.h"

struct TNastaveni;
class QObject;

namespace db {
class Pripojeni;
class DataSet;
}  // namespace db

// The refusals, as the user reads them.
inline const QString kUvedteDuvodOpravy = QStringLiteral("Uveďte důvod opravy.");

// A corrective document's number: the prefix, the year in four digits and the sequence in
// four ("OD20260001").
QString CisloOpravy(const QString& prefix, int rok, int poradi);

// Creates the corrective document of the invoice idFaktury with the reason duvod (control
// characters dropped, trimmed), dated today (Hodiny), due VychoziDobaSplatnosti days on,
// numbered next in the corrective series of today's year: the original's customer,
// delivery, payment, variable symbol and rate columns copied, its items with quantity, base,
// VAT and total negated, the total counted as for any invoice (ZaokrouhlFakturu). One
// transaction; a number taken meanwhile (another user, or an invoice numbered so by hand) is
// retried with the next one. Returns the new Id. A Chyba with a Czech sentence refuses a
// blank or too long reason, an invoice that is not in the database and a corrective
// document; any error of the database is thrown as it is, with nothing written.
int VytvorOpravnyDoklad(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, int idFaktury,
                        const QString& duvod);

// Why the invoice idFaktury cannot be corrected (it is not in the database, or it is a
// corrective document itself), as VytvorOpravnyDoklad would refuse it; empty when it can.
QString ProcNelzeOpravit(db::Pripojeni& pripojeni, int idFaktury);

struct OpravnyDoklad {
  qint64 Id = 0;
  QString Cislo;
  Castka Celkem;  // its Castka (negative when money goes back), NULL as 0
};

// The corrections of one invoice, oldest first, and what is owed after them.
struct OpravyFaktury {
  std::vector<OpravnyDoklad> doklady;
  Castka puvodni;     // the original's Castka
  Castka poOpravach;  // puvodni plus every correction's Castka
  QString mena;       // the original's, as stored
};

// The corrective documents of the invoice idPuvodni (none for an invoice without any, or
// for one that is not there).
OpravyFaktury NactiOpravy(db::Pripojeni& pripojeni, int idPuvodni);

// The sum of the corrections' totals per original Id, for every original that has any.
QHash<qint64, Castka> SoucetOprav(db::Pripojeni& pripojeni);

// The line an original's header shows: "Opraveno: OD20260001 (−1 210,00 Kč); po opravách
// 2 420,00 Kč", each correction with its total; empty without corrections. mena: the text
// after the amounts ("Kč", "EUR").
QString PopisOprav(const OpravyFaktury& opravy, const QString& mena);

// The header dataset refuses to post a corrective document (Id_Opravovana set) whose reason
// is blank, with kUvedteDuvodOpravy; the check goes with vlastnik.
void HlidejDuvodOpravy(db::DataSet& hlavicka, const QObject* vlastnik);
