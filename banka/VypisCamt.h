#pragma once
// The ISO 20022 bank statement camt.053 (BankToCustomerStatement), any version of its
// namespace "urn:iso:std:iso:20022:tech:xsd:camt.053.001.NN" (.02 and .08 as Czech banks
// write them).
#include <QByteArray>

#include "banka/Vypis.h"

namespace banka {

// The namespace prefix every version shares.
inline constexpr char kNamespaceCamt053[] = "urn:iso:std:iso:20022:tech:xsd:camt.053";

// Reads a camt.053 document. Several statements (Stmt) of one account make one statement
// from the first opening to the last closing balance; of different accounts they are
// refused. Only booked entries are read (pending and informative ones have not moved money).
// A document with a DTD is refused: no entity of it is ever expanded or fetched. Throws
// Chyba with a Czech sentence.
Vypis PrectiCamt(const QByteArray& data);

}  // namespace banka
