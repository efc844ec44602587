#pragma once
// Reverse charge: the customer, not the supplier, pays the VAT of the invoice. The header
// column ZakonPrenesene holds the legal basis as one of these codes.
#include <QString>
#include <QStringList>

enum class ZakonPrenesene {
  Tuzemsko = 1,  // domestic reverse charge, § 92a
  SluzbaEU = 2,  // a service to a VAT payer of another member state, § 9 odst. 1
  ZboziEU = 3    // goods to a VAT payer of another member state, § 64
};

// What the document states in place of the VAT.
inline const QString kDanOdvedeZakaznik = QStringLiteral("Daň odvede zákazník");

// The basis as the document prints it; empty for a code not listed.
QString TextZakonaPrenesene(int kod);
// The choices of the header's list, in the order of the codes 1, 2, 3.
QStringList ZakonyPrenesene();
