#pragma once
// The invoice database on a PostgreSQL server: its schema, made from the same column tables
// as the SQLite file's.
#include <QString>
#include <vector>

#include "db/Databaze.h"

namespace db {

// The script that creates the schema on the server: the collation of the case-insensitive
// invoice number, text + integer as Jet reads it (the text's number), Faktura and Polozky from
// their columns (db/SloupceFaktury), the unique number ignoring letter case (lower(Cislo)), the
// year index from the dialect, the items' index, the table Verze and the schema's version
// (VerzeSchematu, one row).
QString SablonaServeru();

// Creates the schema in an empty database on the server (adresa: a libpq connection string
// or URI), in one transaction. False with the reason in Czech when the server cannot be
// reached, the database already has tables (nothing is then changed) or the script fails.
bool ZalozitNaServeru(const QString& adresa, QString* duvod);

// Upgrades the open server database by the steps that follow its version, all in one
// transaction: the server's schema changes are transactional, so a failed step leaves it as
// it was. The version table is locked first, so of several programs starting at once one
// upgrades and the others find it done. False with the reason in Czech.
bool UpgradujServer(Pripojeni& pripojeni, const std::vector<KrokSchematu>& kroky, QString* duvod);

// Connects as Pripojeni::otevriServer does and upgrades a database of an older version
// (KrokySchematu). False with duvodNeotevreni() when it cannot connect, the database is not
// ours or is newer, or the upgrade failed (the database then stays as it was).
bool PripojitServer(Pripojeni& pripojeni, const QString& adresa);

}  // namespace db
