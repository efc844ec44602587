#pragma once
// The SEPA credit transfer a European banking application reads from a QR code (the EPC QR
// code, "BCD" version 002, UTF-8): for invoices in euros, as PlatebniQR is for Czech crowns.
#include <QString>
#include <QVariant>

struct TNastaveni;

// The payload's most bytes (UTF-8, line feeds included); the message is cut to fit. The code
// may be at most version 13 at error correction M, which holds 331 bytes; a payload with
// Czech letters goes with the ECI marker for UTF-8 (so every reader decodes the letters as
// written, not as Latin-1), and the encoder then fits no more than 328 bytes into version 13.
inline constexpr int kSepaQRNejvicBajtu = 328;

// The payload of an invoice in euros, asking for what is left to pay: `Castka` less `Uhrada`
// (null counts as nothing paid), to the cent. The same arguments as PlatebniQR, so that a
// template can take one or the other by the currency. Lines, separated by LF:
//   BCD, 002, 1, SCT, the BIC (empty when the setting is no valid BIC), the supplier's name
//   (at most 70 characters), the IBAN (IBANUctu), "EUR" and the amount with two decimals
//   ("EUR1234.50"), an empty purpose, an empty creditor reference, and the text for the payee:
//   "VS <symbol>" and the message, at most 140 characters.
// Trailing empty lines are left out. Control characters and line breaks of the texts become
// blanks or go. Empty when the currency is not EUR, nothing is left to pay, the amount is
// beyond 999,999,999.99, the supplier has no name or no valid account.
QString SepaQR(const TNastaveni& nastaveni, const QVariant& castka, const QVariant& uhrada,
               const QString& mena, const QString& variabilniSymbol, const QString& zprava);
