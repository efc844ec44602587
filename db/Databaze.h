#pragma once
// The database file beside the program: created empty when missing, then connected.
#include <QString>

namespace db {
class Pripojeni;

// Writes an empty database to the path: built under a temporary name in the same folder and
// renamed into place, so no half-written file is ever left under the final name.
bool ZalozitDatabazi(const QString& cesta);
// Removes what an interrupted ZalozitDatabazi leaves beside the path: its temporary files
// ("Tarvion.mdb.zakladani-" and six letters or digits) and their journals. Nothing else.
void UklidPoZalozeni(const QString& cesta);
// Opens the file; false for anything that is not a Tarvion database (left untouched), or for
// one another program keeps locked (Pripojeni::bylaZaneprazdnena); the reason is
// Pripojeni::duvodNeotevreni.
bool PripojitDatabazi(Pripojeni& pripojeni, const QString& cesta);
// The SQL script that creates the empty database.
QString SablonaDatabaze();
}  // namespace db
