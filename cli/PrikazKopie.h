#pragma once
// Tarvion --copy-to ADRESA: the invoices and items of the data folder's Tarvion.mdb, with its
// imported bank statements and their movements, copied into an empty invoice database on a
// PostgreSQL server (made by --init-server), for an office that moves to a shared database.
// ADRESA as for --init-server; the password comes from ~/.pgpass or PGPASSFILE, never from
// the command line.
#include <QString>
#include <QStringList>
#include <cstdio>

namespace cli {

// The arguments ask for the copy, so the program must not open its window.
bool JePrikazKopie(int argc, const char* const* argv);

// argumenty as QCoreApplication::arguments() gives them (the program first); slozkaDat holds
// Tarvion.mdb. The result goes to vystup, a failure to chyby. Returns a KodUkonceni.
int SpustPrikazKopie(const QStringList& argumenty, const QString& slozkaDat,
                     std::FILE* vystup = stdout, std::FILE* chyby = stderr);

}  // namespace cli
