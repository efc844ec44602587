/*
 * Sums stored item amounts into a VAT summary per rate and over all rates, exactly in
 * ten-thousandths, and converts a foreign-currency summary to koruny. SouhrnDPHFaktury reads the
 * items and passes them to SpocitejSouhrnDPH, which adds each item into its rate's Soucet counters
 * and into the overall ones. SouhrnDPHVKorunach does not convert the foreign VAT; it converts each
 * rate's base and counts that rate's VAT again from the result.
 */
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
    // An empty result sends the amount to the long double part, and from then on hodnota()
    // combines both parts.
    if (const auto k = Castka::zHodnoty(castka)) {
      presne += *k;
    } else {
      jenPresne = false;
      mimoRozsah += std::nearbyintl(castka * 10000.0L);
    }
  }
  double hodnota() const {
    if (jenPresne) return presne.hodnota();
    // The exact part and the out-of-range part are added in ten-thousandths and then rounded back
    // to the ten-thousandth.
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
  // std::greater orders the map by highest rate first, which is the order the rows are emitted in.
  std::map<int, SouctySazby, std::greater<int>> sazby;
  SouctySazby vse;
  for (const CastkyPolozky& p : polozky) {
    if (p.pouzeText) continue;
    // A company that is not a VAT payer puts every item under rate 0. Each item is also added into
    // vse, which holds the overall totals.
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

namespace {

// zaklad × sazba %, to the haléř with halves away from zero, exactly.
Castka DanZeZakladu(Castka zaklad, int sazba) {
  // Example: a base of 123.4550 is 1,234,550 ten-thousandths, and at 21 % n is 25,925,550. That
  // gives 2592 haléř with remainder 5550, which rounds up to 2593, so 25.93 Kč.
  const qint64 n = zaklad.desetitisiciny() * sazba;  // 10^-6 koruny; far from overflow
  const qint64 abs = n < 0 ? -n : n;
  qint64 halere = abs / 10'000;
  if (2 * (abs % 10'000) >= 10'000) ++halere;
  return Castka::zDesetitisicin((n < 0 ? -halere : halere) * 100);
}

// An amount Castka cannot hold becomes zero here.
Castka Presne(double hodnota) { return Castka::zHodnoty(hodnota).value_or(Castka()); }

}  // namespace

SouhrnDPH SouhrnDPHVKorunach(const SouhrnDPH& veMene, const KurzMeny& kurz) {
  SouhrnDPH kc;
  Castka zaklad, dph;
  for (const RadekSouhrnuDPH& r : veMene.sazby) {
    const Castka z = PrepocetNaKoruny(Presne(r.zaklad), kurz);
    // A rate of 0, or a row with no VAT, gets no VAT. Otherwise the VAT is counted from the
    // converted base.
    const Castka d = r.sazba > 0 && r.dph != 0 ? DanZeZakladu(z, r.sazba) : Castka();
    kc.sazby.push_back({r.sazba, z.hodnota(), d.hodnota(), (z + d).hodnota()});
    zaklad += z;
    dph += d;
  }
  kc.zaklad = zaklad.hodnota();
  kc.dph = dph.hodnota();
  // The totals add up the already rounded rows, so they agree with the rows exactly.
  kc.celkem = (zaklad + dph).hodnota();
  return kc;
}
