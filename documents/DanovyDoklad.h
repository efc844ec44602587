#pragma once
// What a VAT payer's tax document states beyond the invoice itself: the VAT per rate in
// koruny with the exchange rate for an invoice in a foreign currency, and the customer's
// duty to pay the VAT under reverse charge.
#include <QString>
#include <optional>

#include "common/Chyba.h"
#include "invoices/KurzyCnb.h"

struct TNastaveni;

namespace db {
class DataSet;
class Pripojeni;
}  // namespace db

// A document its invoice's data do not allow (a foreign invoice without its rate), not a fault
// of a template or a folder: a run over a year leaves out this invoice and goes on.
class DokladNelzeVytisknout : public Chyba {
 public:
  using Chyba::Chyba;
};

// The invoice's currency code in upper case: Mena, a blank one the setting VychoziMena, and
// both blank "CZK".
QString MenaFaktury(const TNastaveni& nastaveni, const db::DataSet& hlavicka);
// CZK, or "Kč" typed as a currency.
bool JeMenaKoruny(const QString& mena);
// The rate of the header (Kurz per KurzMnozstvi units, NULL units counting as 1); nothing
// when the rate is empty or not positive or the units are not positive.
std::optional<KurzMeny> KurzFaktury(const db::DataSet& hlavicka, const QString& mena);
// "Kurz ČNB ze dne 12.12.2026: 24,335 CZK/EUR", "… 15,873 CZK/100 JPY"; without " ze dne …"
// when the date is unknown.
QString TextKurzu(const KurzMeny& kurz, const QDate& datum);

// Appends the pairs every invoice template reads, empty where they do not apply:
//   PrenesenaDan ("1"/"0"), DanOdvedeZakaznik and ZakonPrenesene (the sentence and the legal
//   basis of a VAT payer's reverse-charge invoice);
//   KurzText and RekapKcSazby, RekapKcZaklad, RekapKcDPH, RekapKcCelkem (one line per rate,
//   "\n" between), RekapKcSoucetZaklad, RekapKcSoucetDPH, RekapKcSoucet: the summary in
//   koruny of a tax document (danovy) in a foreign currency, from SouhrnDPHVKorunach.
// A tax document that must state the VAT in koruny (vyzadujeKurz) in a foreign currency
// without a rate is refused with DokladNelzeVytisknout saying to fill in the rate.
void PridejDanoveUdaje(QString& pozadavek, const TNastaveni& nastaveni, db::Pripojeni& pripojeni,
                       const db::DataSet& hlavicka, bool danovy, bool vyzadujeKurz);
