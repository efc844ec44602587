#pragma once
// Tarvion --init-server ADRESA: creates the invoice schema in an empty database on a
// PostgreSQL server (ADRESA: "postgresql://uzivatel@server/databaze" or a libpq connection
// string; the password comes from ~/.pgpass or PGPASSFILE, never from the command line).
#include <QStringList>
#include <cstdio>

namespace cli {

// The arguments ask for the server's schema, so the program must not open its window.
bool JePrikazServeru(int argc, const char* const* argv);

// argumenty as QCoreApplication::arguments() gives them (the program first). The result goes
// to vystup, a failure to chyby. Returns a KodUkonceni.
int SpustPrikazServeru(const QStringList& argumenty, std::FILE* vystup = stdout,
                       std::FILE* chyby = stderr);

}  // namespace cli
