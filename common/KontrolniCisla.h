#pragma once
// Check digits of the numbers a Czech supplier prints on an invoice: the bank account with
// its bank code, the IBAN and the company number (IČO). A failed check is a warning only:
// the user may keep the value.
#include <QString>

enum class Platnost {
  Platne,
  SpatnyTvar,    // not even the right characters or length
  SpatnySoucet,  // the right shape, but the check digits do not agree
};

// "[předčíslí-]číslo": a prefix of at most 6 digits, a number of at most 10 digits with at
// least two non-zero ones (the Czech National Bank's rule for account numbers), each part
// passing the weighted sum modulo 11. Blanks around the whole are ignored.
Platnost PlatnostCislaUctu(const QString& text);
// Exactly four digits; blanks around them are ignored.
Platnost PlatnostSmerovehoKodu(const QString& text);
// Two letters, two check digits and up to 30 letters or digits, 15 to 34 characters in
// all; blanks anywhere and small letters are allowed, as on paper. The check is ISO 7064
// modulo 97.
Platnost PlatnostIBAN(const QString& text);
// Eight digits, the last being the check digit of the first seven; blanks around them are
// ignored.
Platnost PlatnostICO(const QString& text);
