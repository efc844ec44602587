#include "invoices/SouhrnDPH.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "common/Castka.h"
#include "db/DataSet.h"
#include "db/Pripojeni.h"

namespace {

// A sum of whole ten-thousandths, exact whatever the order of the items. An amount beyond
// the range (a damaged database) is counted apart in long double, as it always was.
struct Soucet {
  Castka presne;
  long double mimoRozsah = 0;
  bool jenPresne = true;
  void pricti(double castka) {
    if (const auto k = Castka::zHodnoty(castka)) {
      presne += *k;
    } else {
      jenPresne = false;
      mimoRozsah += std::nearbyintl(castka * 10000.0L);
    }
  }
  double hodnota() const {
    if (jenPresne) return presne.hodnota();
    return db::naDesetitisiciny(
        static_cast<double>((presne.desetitisiciny() + mimoRozsah) / 10000.0L));
  }
};

struct SouctySazby {
  Soucet zaklad;
  Soucet dph;
  Soucet celkem;
};

}  // namespace

SouhrnDPH SpocitejSouhrnDPH(const std::vector<CastkyPolozky>& polozky, bool platce) {
  std::map<int, SouctySazby, std::greater<int>> sazby;
  SouctySazby vse;
  for (const CastkyPolozky& p : polozky) {
    if (p.pouzeText) continue;
    SouctySazby& s = sazby[platce ? p.sazba : 0];
    for (SouctySazby* cil : {&s, &vse}) {
      cil->zaklad.pricti(p.zaklad);
      cil->dph.pricti(p.dph);
      cil->celkem.pricti(p.celkem);
    }
  }
  SouhrnDPH souhrn;
  for (const auto& [sazba, s] : sazby)
    souhrn.sazby.push_back({sazba, s.zaklad.hodnota(), s.dph.hodnota(), s.celkem.hodnota()});
  souhrn.zaklad = vse.zaklad.hodnota();
  souhrn.dph = vse.dph.hodnota();
  souhrn.celkem = vse.celkem.hodnota();
  return souhrn;
}

SouhrnDPH SouhrnDPHFaktury(db::Pripojeni& pripojeni, int idFaktury, bool platce) {
  db::Prikaz prikaz(pripojeni,
                    "SELECT SazbaDPH, CenaBezDPH, DPH, CenaCelkem, PouzeText FROM Polozky "
                    "WHERE Id_Faktura = ? ORDER BY Id",
                    {idFaktury});
  std::vector<CastkyPolozky> polozky;
  while (prikaz.dalsi()) {
    CastkyPolozky p;
    p.sazba = static_cast<int>(prikaz.hodnota(0).toLongLong());
    p.zaklad = db::naDesetitisiciny(prikaz.hodnota(1).toDouble());
    p.dph = db::naDesetitisiciny(prikaz.hodnota(2).toDouble());
    p.celkem = db::naDesetitisiciny(prikaz.hodnota(3).toDouble());
    p.pouzeText = prikaz.hodnota(4).toLongLong() != 0;
    polozky.push_back(p);
  }
  return SpocitejSouhrnDPH(polozky, platce);
}
