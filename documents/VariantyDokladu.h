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
  // A VAT payer's tax document: in a foreign currency it states the VAT in koruny.
  bool danovy = false;
  bool opravny = false;  // the corrective tax document: no payment code
};

// kod: 1 invoice, 2 proforma, 3 tax document, 4 credit note, 6 delivery note, 10 price
// offer; no value for any other code. The invoice family prints "Faktura<typPredlohy>.fr3".
std::optional<VariantaDokladu> NajdiVariantuDokladu(int kod, bool platce, int typPredlohy);
// "OPRAVNÝ DAŇOVÝ DOKLAD" with its own template "OpravnyDoklad.fr3"; "OPRAVNÝ DOKLAD" for a
// company that is not a VAT payer.
VariantaDokladu VariantaOpravnehoDokladu(bool platce);
// A corrective document: a header whose Id_Opravovana is set.
bool JeOpravnyDoklad(const db::DataSet& hlavicka);
// The variant the invoice in hlavicka prints as when the user asks for kod: a corrective
// document asked for as an invoice, a tax document or a credit note (1, 3, 4) prints as the
// corrective tax document, any other code as NajdiVariantuDokladu gives it. Every print path
// (the main window, --pdf) asks here.
std::optional<VariantaDokladu> VariantaDokladuFaktury(int kod, bool platce, int typPredlohy,
                                                      const db::DataSet& hlavicka);

// The common request, then OznaceniCisla, the pairs of PridejDanoveUdaje (reverse charge, the
// VAT in koruny), QRPopisek (the code's caption) and QRCode (the payment descriptor), for the
// invoice in hlavicka. QRCode is SepaQR for an invoice in euros, PlatebniQR for any other
// currency; a credit note and a corrective document carry an empty one: a code inviting
// payment on them would have the customer pay what is to be returned to him. Throws Chyba for
// a VAT payer's invoice, tax document or corrective document in a foreign currency without a
// rate.
QString PozadavekDokladu(const TNastaveni& nastaveni, db::Pripojeni& pripojeni,
                         const VariantaDokladu& varianta, const db::DataSet& hlavicka);
