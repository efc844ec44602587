#pragma once
// The invoice database on a PostgreSQL server, shared by an office. The only code that knows
// the server's client library (libpq).
#include <QString>
#include <memory>

#include "db/Uloziste.h"

namespace db::postgres {

// Connects to the server by a libpq connection string or URI ("postgresql://host/db",
// "host=... dbname=..."). The password is libpq's own business (~/.pgpass, PGPASSFILE); the
// program never sees or keeps it. Throws ChybaDatabaze with a Czech sentence (the server is
// not running, a wrong name or password, no such database) when it cannot connect.
std::unique_ptr<Spojeni> Pripoj(const QString& adresa);

// The dialect of PostgreSQL: the Jet idioms (TOP n, #date#, ?) translated, LEFT/RIGHT kept,
// and the case folding by lower() in an ICU collation, which folds Czech letters as well.
const Dialekt& DialektPostgres();

// The statements that create the collation the case-insensitive columns use (the invoice
// number): letter case ignored, accents not.
QString SkriptKolace();

}  // namespace db::postgres
