#pragma once
// The printed variants of an invoice: title, label of the number and template, and the whole
// report request of one of them.
#include <QString>
#include <optional>

struct TNastaveni;

namespace db {
class DataSet;
class Pripojeni;
}  // namespace db

struct VariantaDokladu {
  QString nadpis;         // "FAKTURA - DAŇOVÝ DOKLAD", "DOBROPIS", ...
  QString oznaceniCisla;  // "Číslo faktury", ...
  QString soubor;         // the template in "Ses"
  bool kVraceni = false;  // a credit note: money goes back to the customer
};

// kod: 1 invoice, 2 proforma, 3 tax document, 4 credit note, 6 delivery note, 10 price
// offer; no value for any other code. The invoice family prints "Faktura<typPredlohy>.fr3".
std::optional<VariantaDokladu> NajdiVariantuDokladu(int kod, bool platce, int typPredlohy);

// The common request, then OznaceniCisla and QRCode (the payment descriptor), for the
// invoice in hlavicka. A credit note carries an empty QRCode: a code inviting payment on it
// would have the customer pay what is to be returned to him.
QString PozadavekDokladu(const TNastaveni& nastaveni, db::Pripojeni& pripojeni,
                         const VariantaDokladu& varianta, const db::DataSet& hlavicka);
