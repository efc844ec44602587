#pragma once
// The VAT summary of an invoice: base, VAT and total per rate, summed from the stored item
// columns. The printed documents and the ISDOC export both take their figures from here, so
// the two can never disagree.
#include <vector>

#include "invoices/KurzyCnb.h"

namespace db {
class Pripojeni;
}

// The money columns of one stored item, each to the ten-thousandth.
struct CastkyPolozky {
  int sazba = 0;  // SazbaDPH; an empty one is 0
  double zaklad = 0;
  double dph = 0;
  double celkem = 0;
  bool pouzeText = false;
};

struct RadekSouhrnuDPH {
  int sazba = 0;
  double zaklad = 0;
  double dph = 0;
  double celkem = 0;
};

struct SouhrnDPH {
  std::vector<RadekSouhrnuDPH> sazby;  // the rates that have an item, highest first
  double zaklad = 0;                   // over all rates
  double dph = 0;
  double celkem = 0;
};

// Text-only items are left out. A company that is not a VAT payer charges no VAT, so all its
// items make one row at rate 0, whatever rate they hold. Every sum is exact to the
// ten-thousandth, whatever the order of the items.
SouhrnDPH SpocitejSouhrnDPH(const std::vector<CastkyPolozky>& polozky, bool platce);
// The same over the items of the invoice as stored.
SouhrnDPH SouhrnDPHFaktury(db::Pripojeni& pripojeni, int idFaktury, bool platce);

// The summary of an invoice in a foreign currency in koruny, as a tax document must state it:
// per rate the base converted by the invoice's rate (PrepocetNaKoruny: once, to the haléř,
// halves away from zero), the VAT counted from that base at the rate and rounded the same
// way, and their sum; the totals sum the rows. A rate of 0 (reverse charge, a company that is
// not a VAT payer) carries no VAT. Throws Chyba for a rate that is not positive.
SouhrnDPH SouhrnDPHVKorunach(const SouhrnDPH& veMene, const KurzMeny& kurz);
