#pragma once
// The database file beside the program: created empty when missing, upgraded when older, then
// connected.
#include <QString>
#include <functional>
#include <vector>

namespace db {
class Pripojeni;

// Writes an empty database to the path: built under a temporary name in the same folder and
// renamed into place, so no half-written file is ever left under the final name.
bool ZalozitDatabazi(const QString& cesta);
// Removes what an interrupted ZalozitDatabazi leaves beside the path: its temporary files
// ("Tarvion.mdb.zakladani-" and six letters or digits) and their journals. Nothing else.
void UklidPoZalozeni(const QString& cesta);
// Opens the file; false for anything that is not a Tarvion database (left untouched), for
// one another program keeps locked (Pripojeni::bylaZaneprazdnena) or one of a newer program
// (Pripojeni::vadilaVerze); the reason is Pripojeni::duvodNeotevreni. A writable database
// of an older version is upgraded (UpgradujDatabazi); a read-only one opens as it is, which
// the program reads the same.
bool PripojitDatabazi(Pripojeni& pripojeni, const QString& cesta);

// What turns the schema of version zVerze into zVerze + 1, run inside the upgrade's
// transaction. Throws ChybaDatabaze (or anything else) to give the upgrade up.
struct KrokSchematu {
  int zVerze;
  std::function<void(Pripojeni&)> proved;
};
// The program's steps, from version 1 up to kVerzeSchematu.
const std::vector<KrokSchematu>& KrokySchematu();
// Runs the steps from version zVerze up to naVerzi and records the new version, inside the
// caller's transaction. Throws ChybaDatabaze for a missing step, or what a step throws.
void ProvedKrokySchematu(Pripojeni& pripojeni, const std::vector<KrokSchematu>& kroky, int zVerze,
                         int naVerzi);
// Upgrades the open, writable database at `cesta` by the steps that follow its version.
// First the file is copied whole beside it ("Tarvion.mdb.v1.bak"), under the write lock the
// upgrade then holds; the steps and the new version are one transaction. False with the
// reason in Czech when anything fails: the file then stays at its old version.
bool UpgradujDatabazi(Pripojeni& pripojeni, const QString& cesta,
                      const std::vector<KrokSchematu>& kroky, QString* duvod);
// Where the copy of a database of the version is kept before its upgrade.
QString CestaZalohy(const QString& cesta, int verze);
// The SQL script that creates the empty database.
QString SablonaDatabaze();
}  // namespace db
