#include "isdoc/CteniFaktur.h"

#include <algorithm>
#include <utility>

#include "db/Pripojeni.h"
#include "db/Schema.h"

namespace isdoc {

std::optional<Faktura> NactiFakturu(db::Pripojeni& pripojeni, int idFaktury) {
  // The header's statement stays open while the items are read: both come from one state
  // of the database.
  db::Prikaz h(pripojeni, VyberHlavicek() + " WHERE Id = ?", {idFaktury});
  if (!h.dalsi()) return std::nullopt;
  Faktura f{HlavickaZRadku(h), {}};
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

CteniRoku::CteniRoku(db::Pripojeni& pripojeni, int rok) {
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
  faktura = Faktura{HlavickaZRadku(*hlavicky_), {}};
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
