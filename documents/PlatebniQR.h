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

// The descriptor of an invoice, asking for what is left to pay: `Castka` less `Uhrada` (null
// counts as nothing paid). Empty when nothing is left to pay or the supplier has no valid
// account. zprava is the message for the payee.
QString PlatebniQR(const TNastaveni& nastaveni, const QVariant& castka, const QVariant& uhrada,
                   const QString& mena, const QString& variabilniSymbol, const QString& zprava);

// The message for the payee: the description of the invoice's item with the code MSG (letter
// case aside); empty when there is none.
QString ZpravaProPrijemce(db::Pripojeni& pripojeni, int idFaktury);
