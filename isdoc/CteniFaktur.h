#pragma once
// What the ISDOC export reads of an invoice: its header row and its items, as stored.
#include <QString>
#include <memory>
#include <optional>

#include "invoices/ZaznamFaktury.h"

namespace db {
class Pripojeni;
class Prikaz;
}  // namespace db

namespace isdoc {

// The invoice model of the core, under the names the export has always used, with the
// header columns of schema version 4 that only the export reads so far.
using Polozka = PolozkaFaktury;

struct Faktura : FakturaSPolozkami {
  // A corrective document: the Id of the invoice it corrects (0 on every other invoice), the
  // original's number as copied when it was made, and the reason.
  int idOpravovane = 0;
  QString cisloOpravovane;
  QString duvodOpravy;
  // The original as stored now, for the reference to it; empty when it is no longer there.
  QString cisloPuvodni;
  QDate vystaveniPuvodni;
  // The exchange rate: koruny for kurzMnozstvi units of the currency; 0 when there is none.
  double kurz = 0;
  int kurzMnozstvi = 1;  // an empty one counts as 1
  QDate datumKurzu;
  // Reverse charge and its legal basis (ZakonPrenesene, 1..3).
  bool prenesenaDan = false;
  int zakonPrenesene = 0;

  bool jeOprava() const { return idOpravovane != 0; }
};

// The invoice with the Id; none when there is no such invoice.
std::optional<Faktura> NactiFakturu(db::Pripojeni& pripojeni, int idFaktury);
// The Id of the invoice with the number, letter case aside (Czech letters too); 0 for none.
int IdFakturyPodleCisla(db::Pripojeni& pripojeni, const QString& cislo);

// The invoices of a year (by the year in the number, db::kRokCisla), one after another by
// Id, each with its items. Both tables are read through one pass each (a corrective
// document's original by one look-up more), and while the reading lasts the database stays
// as it was at its start.
class CteniRoku {
 public:
  CteniRoku(db::Pripojeni& pripojeni, int rok);
  ~CteniRoku();
  CteniRoku(const CteniRoku&) = delete;
  CteniRoku& operator=(const CteniRoku&) = delete;

  int pocet() const { return pocet_; }  // as counted when the reading started
  // The next invoice into faktura; false after the last one.
  bool dalsi(Faktura& faktura);

 private:
  db::Pripojeni& pripojeni_;  // for a corrective document's original
  std::unique_ptr<db::Prikaz> hlavicky_;
  std::unique_ptr<db::Prikaz> polozky_;
  bool polozkaCeka_ = false;  // polozky_ stands on an item not yet handed out
  int pocet_ = 0;
};

}  // namespace isdoc
