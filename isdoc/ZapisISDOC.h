#pragma once
// An invoice as an ISDOC 6.0.2 document (UTF-8 XML): the supplier from the settings, the
// customer, items, dates, totals and payment from the invoice as stored. docs/isdoc.md tells
// the user what each element is filled from.
#include <QByteArray>
#include <QString>
#include <QUuid>

#include "common/Chyba.h"
#include "isdoc/CteniFaktur.h"

class QIODevice;
struct TNastaveni;

namespace isdoc {

// Why an invoice cannot be exported, in the user's words.
class ChybaExportu : public Chyba {
 public:
  using Chyba::Chyba;
};

// Throws ChybaExportu when the document would not say what the invoice says: a currency
// other than CZK (the program keeps no exchange rate), no date of issue, an amount out of
// range, VAT on the invoice of a company that is not a VAT payer, or a total that differs
// from the items by more than a rounding.
QByteArray DokumentISDOC(const Faktura& faktura, const TNastaveni& nastaveni);
// The same into a device, in one write: nothing is written when the invoice is refused;
// false when the device took less than the whole.
bool ZapisISDOC(QIODevice& cil, const Faktura& faktura, const TNastaveni& nastaveni);

// The document's UUID: a name-based one (version 5) from the supplier's IČO and the invoice
// number, so each export of the same invoice carries the same one.
QUuid UUIDFaktury(const QString& icDodavatele, const QString& cislo);

// "<number>.isdoc" with every character a file name cannot hold on Windows or Linux made
// '_' (and a device name such as "CON" prefixed by one).
QString JmenoSouboru(const QString& cislo);

}  // namespace isdoc
