#include "isdoc/CteniFaktur.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "db/SloupceFaktury.h"

namespace isdoc {

namespace {

// A column of the current row of a VyberHlavicek statement, by name.
QVariant sloupec(const db::Prikaz& radek, const char* jmeno) {
  const int i = db::IndexSloupce(db::SloupceFaktury(), jmeno);
  if (i < 0) throw std::logic_error(std::string("Tabulka Faktura nemá sloupec ") + jmeno + ".");
  return radek.hodnota(i);
}

// Dates are stored as "yyyy-mm-dd", sometimes with a time after them.
QDate datum(const QVariant& v) {
  if (v.isNull()) return {};
  return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// The header row into a Faktura: the core's fields and the export's own.
Faktura zRadku(const db::Prikaz& radek) {
  Faktura f;
  static_cast<HlavickaFaktury&>(f) = HlavickaZRadku(radek);
  f.idOpravovane = int(sloupec(radek, "Id_Opravovana").toLongLong());
  f.cisloOpravovane = sloupec(radek, "CisloOpravovane").toString();
  f.duvodOpravy = sloupec(radek, "DuvodOpravy").toString();
  f.kurz = db::naDesetitisiciny(sloupec(radek, "Kurz").toDouble());
  const QVariant mnozstvi = sloupec(radek, "KurzMnozstvi");
  f.kurzMnozstvi = mnozstvi.isNull() ? 1 : int(mnozstvi.toLongLong());
  f.datumKurzu = datum(sloupec(radek, "DatumKurzu"));
  f.prenesenaDan = sloupec(radek, "PrenesenaDan").toLongLong() != 0;
  f.zakonPrenesene = int(sloupec(radek, "ZakonPrenesene").toLongLong());
  return f;
}

// A corrective document's original, as stored now: its number and date of issue.
void nactiPuvodni(db::Pripojeni& pripojeni, Faktura& f) {
  if (!f.jeOprava()) return;
  db::Prikaz p(pripojeni, QStringLiteral("SELECT Cislo, DatumVystaveni FROM Faktura WHERE Id = ?"),
               {f.idOpravovane});
  if (!p.dalsi()) return;
  f.cisloPuvodni = p.hodnota(0).toString();
  f.vystaveniPuvodni = datum(p.hodnota(1));
}

}  // namespace

std::optional<Faktura> NactiFakturu(db::Pripojeni& pripojeni, int idFaktury) {
  // The header's statement stays open while the items are read: both come from one state
  // of the database.
  db::Prikaz h(pripojeni, VyberHlavicek() + " WHERE Id = ?", {idFaktury});
  if (!h.dalsi()) return std::nullopt;
  Faktura f = zRadku(h);
  nactiPuvodni(pripojeni, f);
  db::Prikaz p(pripojeni, VyberPolozek() + " WHERE Id_Faktura = ? ORDER BY Id", {idFaktury});
  while (p.dalsi()) f.polozky.push_back(PolozkaZRadku(p));
  return f;
}

int IdFakturyPodleCisla(db::Pripojeni& pripojeni, const QString& cislo) {
  const bool jenAscii =
      std::all_of(cislo.begin(), cislo.end(), [](QChar c) { return c.unicode() < 0x80; });
  // The column ignores the case of ASCII letters only; Czech ones need the slower scan,
  // folded by the engine's dialect (the server has no PismenaBezVelikosti).
  const db::Dialekt& d = pripojeni.dialekt();
  db::Prikaz p(pripojeni,
               jenAscii ? QStringLiteral("SELECT Id FROM Faktura WHERE Cislo = ?")
                        : "SELECT Id FROM Faktura WHERE " + d.bezVelikosti("Cislo") + " = " +
                              d.bezVelikosti("?"),
               {cislo});
  return p.dalsi() ? static_cast<int>(p.hodnota(0).toLongLong()) : 0;
}

CteniRoku::CteniRoku(db::Pripojeni& pripojeni, int rok) : pripojeni_(pripojeni) {
  const QString r = QString::number(rok);
  hlavicky_ = std::make_unique<db::Prikaz>(
      pripojeni, VyberHlavicek() + " WHERE " + db::kRokCisla + " = ? ORDER BY Id", QVariantList{r});
  // The first step begins the reading; the statements after it see the same state for as
  // long as this one stays open.
  if (!hlavicky_->dalsi()) {
    hlavicky_.reset();
    return;
  }
  db::Prikaz pocet(pripojeni, "SELECT COUNT(*) FROM Faktura WHERE " + db::kRokCisla + " = ?", {r});
  pocet_ = pocet.dalsi() ? static_cast<int>(pocet.hodnota(0).toLongLong()) : 0;
  polozky_ = std::make_unique<db::Prikaz>(
      pripojeni,
      VyberPolozek() + " WHERE Id_Faktura IN (SELECT Id FROM Faktura WHERE " + db::kRokCisla +
          " = ?) ORDER BY Id_Faktura, Id",
      QVariantList{r});
  polozkaCeka_ = polozky_->dalsi();
}

CteniRoku::~CteniRoku() = default;

bool CteniRoku::dalsi(Faktura& faktura) {
  if (!hlavicky_) return false;
  faktura = zRadku(*hlavicky_);
  nactiPuvodni(pripojeni_, faktura);
  while (polozkaCeka_) {
    PolozkaFaktury polozka = PolozkaZRadku(*polozky_);
    if (polozka.idFaktury > faktura.id) break;
    if (polozka.idFaktury == faktura.id) faktura.polozky.push_back(std::move(polozka));
    polozkaCeka_ = polozky_->dalsi();
  }
  if (!hlavicky_->dalsi()) hlavicky_.reset();
  return true;
}

}  // namespace isdoc
