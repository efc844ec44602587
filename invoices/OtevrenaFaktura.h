#pragma once
// The invoice being worked on: its header row and its items as two editable datasets, and
// the rules that keep them consistent (item defaults, text-only items, the total). Windows
// bind to the datasets and run their commands through this object; it shows nothing itself.
#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include "db/DataSet.h"
#include "invoices/KnihaFaktur.h"

struct KurzMeny;
struct TNastaveni;

namespace db {
class Pripojeni;
}

class OtevrenaFaktura : public QObject {
  Q_OBJECT
 public:
  // nastaveni: the program's settings record, read whenever the total is recounted.
  OtevrenaFaktura(db::Pripojeni& pripojeni, const TNastaveni& nastaveni, QObject* rodic = nullptr);

  db::DataSet& hlavicka() { return hlavicka_; }  // the one row of table Faktura
  db::DataSet& polozky() { return polozky_; }    // its rows of table Polozky, by Id

  // Opens the invoice and its items. False, with nothing open, when there is no such
  // invoice (e.g. removed behind the program's back).
  bool nacti(int id);
  void zavri();
  bool jeOtevrena() const { return hlavicka_.jeOtevreny() && !hlavicka_.eof(); }
  int id() const;
  db::StavDat stav() const { return hlavicka_.stav(); }
  // The header is being edited or inserted: there may be changes not yet saved.
  bool maNeulozeneZmeny() const;

  // Posts the header's pending changes; an error of the database is thrown and the header
  // stays in edit mode with what was typed. Every post of the header (this one, and the one
  // before an item command or a recount) checks it first: reverse charge needs the customer's
  // DIČ and a legal basis 1..3, a rate must be positive and its units at least 1; an invoice
  // in koruny keeps no rate (its rate columns are emptied). A post that switches reverse
  // charge on or off recounts every stored item (PrepocitejDanPolozek) and the total with it,
  // in one transaction; on an error nothing of it is stored and the header is in edit mode
  // again with what was typed.
  void uloz();
  // Drops the header's pending changes.
  void zrus();
  // Reverse charge ("přenesená daňová povinnost") as the header holds it now, typed or stored:
  // the customer pays the VAT, so the items carry none.
  bool prenesenaDan() const;
  // The invoice is in a foreign currency (Mena, blank for the default one), so it has a rate.
  bool maCiziMenu() const;
  // Sets the rate columns (Kurz, KurzMnozstvi, DatumKurzu) of the header from a CNB list's
  // rate and the day the list was declared for; posted with the header.
  void NastavKurz(const KurzMeny& kurz, const QDate& datumListku);
  // Sets the rate the user typed (null clears it); typed without its units, it is the rate of
  // one unit of the currency.
  void NastavZadanyKurz(const QVariant& kurz);
  // Sets a header field, switching a browsed header to edit mode first.
  void nastav(const QString& pole, const QVariant& hodnota);

  // Posts what was typed into the header, then writes the rounded sum of the stored item
  // totals into `Castka` with the header row locked (KnihaFaktur::UlozCastku).
  void PrepocitejCastku();
  // Posts the item being edited or appended and recounts the total, as one transaction.
  // First the figures the user changed without moving through the fields that follow from
  // them are brought up to date (DopocitejPolozku); a VAT payer's item with a price and no
  // rate is refused. What was typed into the header is posted before, on its own (so the
  // header shown is never one the database rolled back); when that post is refused, nothing
  // is written and both keep what was typed. On an error of the item nothing of it is
  // written; the item stays as typed when its own post was refused, else the items are shown
  // again as stored.
  void UlozPolozku();
  // Recomputes, in the order the editor's fields follow, each figure set before one it
  // depends on changed: the base after quantity or unit price, VAT and total after base or
  // rate, the total after base or VAT. A figure set later than what it depends on, typed over
  // or computed (a gross amount sets all of them at once), stays.
  void DopocitejPolozku();
  // Deletes the current item and recounts the total, as one transaction.
  void SmazPolozku();

  // The stored items' sums of base, VAT and total, each as KnihaFaktur::SoucetPolozek counts
  // it, read in one query.
  struct SouctyPolozek {
    double zaklad = 0;
    double dph = 0;
    double celkem = 0;
  };
  SouctyPolozek SouctyUlozenychPolozek();

  // The automatic steps of the item editor, on the current item (switched to edit mode
  // when browsed). The base from quantity and unit price; for a company that is not a VAT
  // payer the total as well.
  void SpocitejZaklad();
  // VAT and total from the base; false, with nothing changed, when the base is empty. Under
  // reverse charge the VAT is 0 and the total the base, the rate kept.
  bool SpocitejDPH();
  // Quantity (1 when none), unit price, base, VAT and total from a gross amount, by the
  // coefficient of the item's rate among the three configured ones; under reverse charge the
  // gross amount is the base.
  void SpocitejDPHZhora(double brutto);
  // Copies code, description, unit, unit price, rate (VAT payer only) and the text-only
  // flag of another item into the current one; quantity and base become 0 (under reverse
  // charge VAT and total too). False when there is no such item.
  bool PrevezmiPolozku(qint64 idPolozky);
  // The pattern copy as one command, all or nothing: the header (PrevezmiHlavicku), then
  // with sPolozkami the items (PrevezmiPolozky), else only the total. False when the old
  // items could not be removed; an error is thrown on. Either way nothing was changed and the
  // invoice is shown again as stored.
  bool PrevezmiVzor(int idVzoru, bool sPolozkami);
  // Copies the customer, payment and comment fields of another invoice into this header,
  // clears the payment date and amount paid, zeroes the total and posts.
  void PrevezmiHlavicku(int idVzoru);
  // Replaces the items with copies of another invoice's items, then recounts the total.
  // False when the old items could not be removed: nothing was copied, the total was
  // recounted from the items that remain.
  bool PrevezmiPolozky(int idVzoru);

 signals:
  void stavZmenen(db::StavDat stav);          // of the header
  void hlavickaZmenena(const QString& pole);  // a field (its name) or the whole row (empty)
  void polozkyZmeneny(const QString& pole);   // as above, for the items

 private:
  // Posts the header as uloz() says; nothing when it is not being edited.
  void ulozHlavicku();
  void KontrolaHlavicky();
  // Every stored item's VAT and total again from its base and rate, by the reverse-charge
  // flag of the header: an item being edited is counted in memory and posted by its own
  // command. Text-only items and items without a base stay.
  void PrepocitejDanPolozek();
  // Under reverse charge: the current item's VAT 0 and total = base.
  void BezDanePrenesene();
  void PolozkyPoVlozeni();
  void PolozkyPredUlozenim();
  void zmenPolozkySCastkou(const std::function<void()>& zmena);

  db::Pripojeni& pripojeni_;
  const TNastaveni& nastaveni_;
  KnihaFaktur kniha_;
  db::DataSet hlavicka_;
  db::DataSet polozky_;
  // When each field of the current item was last set (a rising count; absent: not since the
  // row was loaded, appended or posted).
  QHash<QString, quint64> zmenaPolozky_;
  quint64 pocitadloZmen_ = 0;
  // The stored items changed under an item being edited: read again once it is posted.
  bool polozkyZastarale_ = false;
};
