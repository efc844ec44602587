#pragma once
// The payment descriptor a Czech banking application reads from a QR code (Short Payment
// Descriptor 1.0): "SPD*1.0*ACC:…*AM:…*CC:…*X-VS:…[*MSG:…]".
#include <QString>
#include <QVariant>

struct TNastaveni;

namespace db {
class Pripojeni;
}

// The supplier's account as an IBAN: built from the Czech account number ("[prefix-]number")
// and the bank code with its own check digits when both are valid, else the IBAN setting when
// that one is valid. Empty when neither gives a valid account: a wrong account must never
// reach a payment.
QString IBANUctu(const TNastaveni& nastaveni);

// The descriptor of an invoice; empty when it has no amount (null or 0) or the supplier no
// valid account. castka is the stored `Castka`; zprava the message for the payee.
QString PlatebniQR(const TNastaveni& nastaveni, const QVariant& castka, const QString& mena,
                   const QString& variabilniSymbol, const QString& zprava);

// The message for the payee: the description of the invoice's item with the code MSG (letter
// case aside); empty when there is none.
QString ZpravaProPrijemce(db::Pripojeni& pripojeni, int idFaktury);
