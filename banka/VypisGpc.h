#pragma once
// The Czech banks' GPC (ABO) statement: fixed-width lines of 128 characters, a "074" header
// with the account and balances, a "075" line per movement, and after it the optional "076",
// "078" and "079" lines some banks add with longer texts.
#include <QByteArray>

#include "banka/Vypis.h"

namespace banka {

// Reads a GPC statement. Several "074" headers of the same account (days exported together)
// make one statement from the first opening to the last closing balance; headers of different
// accounts are refused. Throws Chyba with a Czech sentence naming the line and field.
Vypis PrectiGpc(const QByteArray& data);

}  // namespace banka
