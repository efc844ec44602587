#pragma once
// The invoice database on a PostgreSQL server: its schema, made from the same column tables
// as the SQLite file's.
#include <QString>

namespace db {

// The script that creates the schema on the server: the collation of the case-insensitive
// invoice number, text + integer as Jet reads it (the text's number), Faktura and Polozky from their columns (db/SloupceFaktury), the unique
// number ignoring letter case (lower(Cislo)), the year index from the dialect, the items'
// index, the table Verze and the schema's version (VerzeSchematu, one row).
QString SablonaServeru();

// Creates the schema in an empty database on the server (adresa: a libpq connection string
// or URI), in one transaction. False with the reason in Czech when the server cannot be
// reached, the database already has tables (nothing is then changed) or the script fails.
bool ZalozitNaServeru(const QString& adresa, QString* duvod);

}  // namespace db
