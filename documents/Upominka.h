#pragma once
// The payment reminder: a letter asking the customer to pay what is left of an invoice past
// its due date, with the payment details and QR code for that sum.
#include <QDate>
#include <QString>

struct TNastaveni;

namespace db {
class DataSet;
class Pripojeni;
}  // namespace db

// True when something is left to pay (total less what was paid, both exact) and the due date
// has passed before dnes. Else false, with the Czech reason in *proc (if given): nothing to
// pay, already paid, no due date, or not yet due ("splatná dd.mm.yyyy").
bool LzeUpominat(const db::DataSet& hlavicka, QDate dnes, QString* proc = nullptr);

// The common request ("Upomínka", template "Upominka.fr3"), then the customer (Nazev1, Nazev2,
// OdpovednaOsoba, UliceCislo, PSC, Mesto, IC, DIC), Mena, VariabilniSymbol (the invoice number
// when none is set and the number is a valid symbol: up to ten digits), DatumVystaveni,
// DatumSplatnosti, Castka, Uhrazeno, Zbyva (exact: total less paid), DnuPoSplatnosti (0 when
// not yet due or no due date), DatumUpominky (dnes), PosledniUpominka (the previous reminder,
// empty when none) and QRCode (what is left, with the message for the payee). The customer's
// names that the supplier's profile already uses (Nazev2, PSC, Mesto, IC, DIC) are shadowed by
// it in a template, which reads them from the invoice's row instead.
QString PozadavekUpominky(const TNastaveni& nastaveni, db::Pripojeni& pripojeni,
                          const db::DataSet& hlavicka, QDate dnes);

// Notes that a reminder of the invoice was made on dnes (Faktura.PosledniUpominka), so that
// the next one can say when the last one was.
void ZaznamenejUpominku(db::Pripojeni& pripojeni, int idFaktury, QDate dnes);
