#include "isdoc/CteniFaktur.h"

#include <algorithm>

#include "db/DataSet.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"

namespace isdoc {

namespace {

const QString kSloupceFaktury = QStringLiteral(
    "Id, Cislo, VariabilniSymbol, Objednavka, FormaUhrady, Mena, DatumPlneni, DatumVystaveni, "
    "DatumSplatnosti, KodOdberatele, Nazev1, Nazev2, OdpovednaOsoba, UliceCislo, PSC, Mesto, Stat, "
    "IC, DIC, "
    "Komentar1, Komentar2, Castka, Uhrada");
const QString kSloupcePolozky = QStringLiteral(
    "Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, CenaBezDPH, SazbaDPH, DPH, "
    "CenaCelkem, PouzeText");

QString text(const db::Prikaz& p, int i) {
  const QVariant v = p.hodnota(i);
  return v.isNull() ? QString() : v.toString();
}

double penize(const db::Prikaz& p, int i) { return db::naDesetitisiciny(p.hodnota(i).toDouble()); }

// Dates are stored as "yyyy-mm-dd", sometimes with a time after them.
QDate datum(const db::Prikaz& p, int i) {
  const QVariant v = p.hodnota(i);
  if (v.isNull()) return {};
  return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

Faktura hlavicka(const db::Prikaz& p) {
  Faktura f;
  f.id = static_cast<int>(p.hodnota(0).toLongLong());
  QString* texty[] = {&f.cislo, &f.variabilniSymbol, &f.objednavka, &f.formaUhrady, &f.mena};
  for (int i = 0; i < 5; ++i) *texty[i] = text(p, 1 + i);
  f.datumPlneni = datum(p, 6);
  f.datumVystaveni = datum(p, 7);
  f.datumSplatnosti = datum(p, 8);
  QString* odberatel[] = {
      &f.kodOdberatele, &f.nazev1, &f.nazev2, &f.odpovednaOsoba, &f.uliceCislo, &f.psc, &f.mesto,
      &f.stat,          &f.ic,     &f.dic,    &f.komentar1,      &f.komentar2};
  for (int i = 0; i < 12; ++i) *odberatel[i] = text(p, 9 + i);
  f.castka = penize(p, 21);
  f.uhrada = penize(p, 22);
  return f;
}

// Column 0 is the invoice's Id.
Polozka polozka(const db::Prikaz& p) {
  Polozka r;
  r.kod = text(p, 1);
  r.oznaceni = text(p, 2);
  r.jednotka = text(p, 3);
  r.pocet = p.hodnota(4).toDouble();
  r.cenaMJ = penize(p, 5);
  r.castky.zaklad = penize(p, 6);
  r.castky.sazba = static_cast<int>(p.hodnota(7).toLongLong());
  r.castky.dph = penize(p, 8);
  r.castky.celkem = penize(p, 9);
  r.castky.pouzeText = p.hodnota(10).toLongLong() != 0;
  return r;
}

}  // namespace

std::optional<Faktura> NactiFakturu(db::Pripojeni& pripojeni, int idFaktury) {
  // The header's statement stays open while the items are read: both come from one state
  // of the database.
  db::Prikaz h(pripojeni, "SELECT " + kSloupceFaktury + " FROM Faktura WHERE Id = ?",
               {idFaktury});
  if (!h.dalsi()) return std::nullopt;
  Faktura f = hlavicka(h);
  db::Prikaz p(pripojeni,
               "SELECT " + kSloupcePolozky + " FROM Polozky WHERE Id_Faktura = ? ORDER BY Id",
               {idFaktury});
  while (p.dalsi()) f.polozky.push_back(polozka(p));
  return f;
}

int IdFakturyPodleCisla(db::Pripojeni& pripojeni, const QString& cislo) {
  const bool jenAscii =
      std::all_of(cislo.begin(), cislo.end(), [](QChar c) { return c.unicode() < 0x80; });
  // The column ignores the case of ASCII letters only; Czech ones need the slower scan.
  db::Prikaz p(pripojeni,
               jenAscii ? QStringLiteral("SELECT Id FROM Faktura WHERE Cislo = ?")
                        : QStringLiteral("SELECT Id FROM Faktura WHERE PismenaBezVelikosti(Cislo) "
                                         "= PismenaBezVelikosti(?)"),
               {cislo});
  return p.dalsi() ? static_cast<int>(p.hodnota(0).toLongLong()) : 0;
}

CteniRoku::CteniRoku(db::Pripojeni& pripojeni, int rok) {
  const QString r = QString::number(rok);
  hlavicky_ = std::make_unique<db::Prikaz>(
      pripojeni,
      "SELECT " + kSloupceFaktury + " FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Id",
      QVariantList{r});
  // The first step begins the reading; the statements after it see the same state for as
  // long as this one stays open.
  if (!hlavicky_->dalsi()) {
    hlavicky_.reset();
    return;
  }
  db::Prikaz pocet(pripojeni,
                   "SELECT COUNT(*) FROM Faktura WHERE " + db::kRokCisla + " = ?", {r});
  pocet_ = pocet.dalsi() ? static_cast<int>(pocet.hodnota(0).toLongLong()) : 0;
  polozky_ =
      std::make_unique<db::Prikaz>(pripojeni,
                                   "SELECT " + kSloupcePolozky +
                                       " FROM Polozky WHERE Id_Faktura IN (SELECT Id FROM Faktura "
                                       "WHERE " +
                                       db::kRokCisla + " = ?) ORDER BY Id_Faktura, Id",
                                   QVariantList{r});
  polozkaCeka_ = polozky_->dalsi();
}

CteniRoku::~CteniRoku() = default;

bool CteniRoku::dalsi(Faktura& faktura) {
  if (!hlavicky_) return false;
  faktura = hlavicka(*hlavicky_);
  while (polozkaCeka_) {
    const qint64 idFaktury = polozky_->hodnota(0).toLongLong();
    if (idFaktury > faktura.id) break;
    if (idFaktury == faktura.id) faktura.polozky.push_back(polozka(*polozky_));
    polozkaCeka_ = polozky_->dalsi();
  }
  if (!hlavicky_->dalsi()) hlavicky_.reset();
  return true;
}

}  // namespace isdoc
