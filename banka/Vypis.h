#pragma once
// A bank statement as the program reads it, whatever format the bank wrote: the account,
// the statement's number and date, and its movements with the symbols Czech payments carry.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/Castka.h"

namespace banka {

enum class FormatVypisu {
  Gpc,      // the Czech banks' GPC/ABO text: a "074" header and "075" movement lines
  Camt053,  // ISO 20022 BankToCustomerStatement XML
};

struct PohybVypisu {
  // The bank's own identifier of the movement, unique within the account: the same
  // statement read twice gives the same references.
  QString reference;
  QDate datum;        // the value date
  Castka castka;      // signed: positive incoming, negative outgoing
  QString mena;       // ISO code; "CZK" where the statement does not say
  QString protiucet;  // "prefix-number/bank" or an IBAN, as the bank wrote it; may be empty
  QString nazevProtiuctu;
  // Digits only, leading zeros dropped ("0260100010" → "260100010"); empty when none or 0.
  QString variabilniSymbol;
  QString konstantniSymbol;
  QString specifickySymbol;
  QString zprava;  // the message for the payee
  bool storno = false;  // a reversal of an earlier movement
};

struct Vypis {
  FormatVypisu format = FormatVypisu::Gpc;
  QString ucet;   // the statement's own account, as the bank wrote it
  QString cislo;  // the statement's serial number
  QDate datum;    // the statement's date
  std::optional<Castka> pocatecniZustatek;
  std::optional<Castka> konecnyZustatek;
  std::vector<PohybVypisu> pohyby;
};

// Reads a statement of either format, told apart by its content (not the file's name).
// Throws Chyba with a Czech sentence when the data is not a statement it knows, is cut off
// or damaged; nothing of it is then used.
Vypis PrectiVypis(const QByteArray& data);

}  // namespace banka
