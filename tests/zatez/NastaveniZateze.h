#pragma once
// What the load test's clients and the test that checks their work agree on: the settings
// the clients run with (a VAT payer, totals rounded by payment form) and the shape of the
// invoice numbers.
#include <QString>

#include "common/Pomocne.h"
#include "settings/Nastaveni.h"

namespace zatez {

// A VAT payer with the usual three rates; the item VAT to the haléř and the total to the
// haléř for a bank transfer, to whole units otherwise, so both roundings of the total occur.
inline TNastaveni NastaveniKlienta() {
  TNastaveni n;
  n.Platce = true;
  n.SazbaDPH1 = 21;
  n.SazbaDPH2 = 12;
  n.SazbaDPH3 = 10;
  n.TypVypoctuDPH = 1;
  n.ZaokrouhlFakturu = 1;
  n.Prefix = QStringLiteral("ZT");
  return n;
}

// As the new-invoice dialog builds it: prefix, year, the sequence in four digits.
inline QString CisloFaktury(const QString& prefix, int rok, int poradi) {
  return prefix + QString::number(rok) + DoplnNulami(QString::number(poradi), 4, Doplneni::Pred);
}

}  // namespace zatez
