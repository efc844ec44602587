#include "invoices/SeznamPolozek.h"

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"

namespace {

// The invoices of the year, for the statements below.
const QString kFakturyRoku = "(SELECT Id FROM Faktura WHERE " + db::kRokCisla + " = ?)";

}  // namespace

std::vector<TZaznam> NactiZaznamy(db::Pripojeni& pripojeni, const QString& rok) {
  CteniZaznamu cteni(pripojeni, rok);
  std::vector<TZaznam> zaznamy;
  while (cteni.cti(zaznamy)) {
  }
  return zaznamy;
}

CteniZaznamu::CteniZaznamu(db::Pripojeni& pripojeni, const QString& rok)
    : pripojeni_(pripojeni), rok_(rok) {
  const qint64 prvni = mez("MIN");
  if (prvni < 0) {
    hotovo_ = true;
    return;
  }
  od_ = prvni;
  // The first span without growing the set on the way.
  prijata_.reserve(kRozpeti);
  // The Ids themselves pick the rows: a range of the primary key read in its order. The
  // index of Polozky by invoice must not be used here ("+"), else the engine would gather
  // and sort the whole year for every span.
  rozpeti_ = std::make_unique<db::Prikaz>(
      pripojeni_,
      "SELECT Id, Kod, OznaceniDodavky, MerJednotka, CenaMJ, SazbaDPH, PouzeText FROM Polozky "
      "WHERE Id >= ? AND Id < ? AND +Id_Faktura IN " +
          kFakturyRoku + " ORDER BY Id",
      QVariantList{});
}

CteniZaznamu::~CteniZaznamu() = default;

// The first or last Id of the year's items, -1 when there are none: one step of the index
// by invoice per invoice of the year, not a pass over its items.
qint64 CteniZaznamu::mez(const char* funkce) {
  const QString f = QString::fromLatin1(funkce);
  db::Prikaz prikaz(pripojeni_,
                    "SELECT " + f + "((SELECT " + f +
                        "(Id) FROM Polozky WHERE Polozky.Id_Faktura = Faktura.Id)) FROM Faktura "
                        "WHERE " +
                        db::kRokCisla + " = ?",
                    {rok_});
  if (!prikaz.dalsi() || prikaz.hodnota(0).isNull()) return -1;
  return prikaz.hodnota(0).toLongLong();
}

bool CteniZaznamu::cti(std::vector<TZaznam>& kam) {
  if (hotovo_) return false;
  // After the first span, which is all a window waits for: where the year ends, unless the
  // first span reached the end of the whole table.
  if (posledni_ >= 0 && !konecRoku_) {
    posledni_ = mez("MAX");
    konecRoku_ = true;
    hotovo_ = od_ > posledni_;
    if (hotovo_) return false;
  }
  const qint64 konec = od_ + kRozpeti;
  rozpeti_->znovu({od_, konec, rok_});
  while (rozpeti_->dalsi()) {
    QString oznaceni = rozpeti_->hodnota(2).toString();
    QString slozene = oznaceni.toCaseFolded();
    // One lookup: a description met before leaves the set as it was.
    const qsizetype predtim = prijata_.size();
    prijata_.insert(slozene);
    if (prijata_.size() == predtim) continue;
    TZaznam z;
    z.Id = rozpeti_->hodnota(0).toLongLong();
    z.Kod = rozpeti_->hodnota(1).toString();
    z.OznaceniDodavky = std::move(oznaceni);
    z.MerJednotka = rozpeti_->hodnota(3).toString();
    z.CenaMJ = db::naDesetitisiciny(rozpeti_->hodnota(4).toDouble());
    z.SazbaDPH = int(rozpeti_->hodnota(5).toLongLong());
    z.PouzeText = rozpeti_->hodnota(6).toLongLong() != 0;
    // The set holds the same text: no copy.
    z.OznaceniSlozene = std::move(slozene);
    z.KodSlozeny = z.Kod.toCaseFolded();
    kam.push_back(std::move(z));
  }
  od_ = konec;
  if (posledni_ < 0) {
    // The last item of all: one step of the primary key.
    db::Prikaz prikaz(pripojeni_, "SELECT MAX(Id) FROM Polozky", {});
    posledni_ = prikaz.dalsi() ? prikaz.hodnota(0).toLongLong() : 0;
  }
  hotovo_ = od_ > posledni_;
  return !hotovo_;
}

bool OdpovidaFiltru(const TZaznam& zaznam, QStringView filtr) {
  if (filtr.isEmpty()) return true;
  return QStringView(zaznam.Kod).contains(filtr, Qt::CaseInsensitive) ||
         QStringView(zaznam.OznaceniDodavky).contains(filtr, Qt::CaseInsensitive);
}

void PripravKFiltru(TZaznam& zaznam) {
  zaznam.KodSlozeny = zaznam.Kod.toCaseFolded();
  zaznam.OznaceniSlozene = zaznam.OznaceniDodavky.toCaseFolded();
}
