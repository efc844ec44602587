/*
 * Pages the bands. Strankovac tracks the page number, the page within the section, the current y
 * and the body's limits. rozlozSkupinu places a group's header, rows and footer through
 * PasmaSkupiny, breaking the page where a band does not fit. celkemStran runs whole layout passes
 * to learn the page count.
 */
#include "report/Strankovani.h"

namespace report {

void Strankovac::zacniStranu(const RozmeryStrany& r, bool novyOddil) {
  r_ = r;
  ++strana_;
  // The page count within the section restarts at 1 with a new section.
  stranaOddilu_ = novyOddil ? 1 : stranaOddilu_ + 1;
  y_ = r.nahore;
  zacatekTela_ = y_;
  // The body ends above the bottom margin and the footer.
  dolniMez_ = r.vyska - r.dole - r.paticka;
}

double Strankovac::umisti(double vyska) {
  const double y = y_;
  y_ += vyska;
  return y;
}

bool tiskneSePaticka(const PravidlaPaticky& p, bool prvniStrana, bool posledniStrana) {
  if (posledniStrana && !p.naPosledniStrane) return false;
  if (prvniStrana && !p.naPrvniStrane) return false;
  return true;
}

void rozlozSkupinu(Strankovac& s, PasmaSkupiny& pasma, const SkupinaPasem& skupina) {
  const int n = skupina.radku;
  double yPredRadkem = 0;
  int stranaRadku = 0;
  for (int i = 0; i < n; ++i) {
    double vyska = pasma.radek(i);
    if (i == 0 && skupina.hlavicka) {
      // The header goes with the first row.
      const double hlavicka = pasma.hlavicka();
      // The header and the first row must fit together. After a break both are measured again,
      // because a new page may change their heights.
      if ((s.zalomitPred(hlavicka + vyska)) || (skupina.hlavickaNaNovouStranu && !s.naZacatku())) {
        pasma.zalom();
        pasma.hlavicka();
        vyska = pasma.radek(i);
      }
      pasma.umistiHlavicku();
    }
    if ((skupina.radekNaNovouStranu && i > 0 && !s.naZacatku()) || s.zalomitPred(vyska)) {
      pasma.zalom();
      pasma.radek(i);
    }
    yPredRadkem = s.y();
    stranaRadku = s.strana();
    pasma.umistiRadek(i, true);
  }
  if (n == 0 || !skupina.paticka) return;
  if (s.zalomitPred(pasma.paticka())) {
    // The last row moves with the footer only when it was not at the body's top and sits on the
    // current page.
    const bool presunout = skupina.drzetPaticku && yPredRadkem > s.zacatekTela() + kTolerance &&
                           stranaRadku == s.strana();
    if (presunout) {
      pasma.odeberRadek(n - 1);
      s.naY(yPredRadkem);
      pasma.zalom();
      pasma.radek(n - 1);
      pasma.umistiRadek(n - 1, false);
    } else {
      pasma.zalom();
    }
    pasma.paticka();
  }
  pasma.umistiPaticku();
}

int celkemStran(const std::function<Pruchod(int celkem)>& pruchod) {
  const Pruchod prvni = pruchod(0);
  if (!prvni.ptalSeNaCelkem) return 0;
  int celkem = prvni.stran;
  // The first pass runs with a count of 0; a second pass is needed only when the count can move
  // the layout.
  if (prvni.celekMeniSazbu) celkem = pruchod(celkem).stran;
  return celkem;
}

}  // namespace report
