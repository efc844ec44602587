#pragma once
// What the program's statements rely on beyond the tables of the schema script.
#include <QString>

#include "db/Uloziste.h"  // Stroj

namespace db {

// The year of an invoice number: the four characters before its last four. Every query by
// year writes exactly this, and the index Faktura_Rok is made from its translation, so the
// two cannot drift apart.
inline const QString kRokCisla = QStringLiteral("LEFT(RIGHT(Cislo, 8), 4)");

// The index that finds the corrections of an invoice, on either engine.
inline const QString kIndexOprav =
    QStringLiteral("CREATE INDEX IF NOT EXISTS Faktura_Id_Opravovana ON Faktura (Id_Opravovana)");

// The index that finds the invoices of a year.
QString IndexRokuFaktur();

// The schema's version, kept in the file's "PRAGMA user_version". The first program set none
// (0), which counts as 1. A new column or table raises it by one step in KrokySchematu.
constexpr int kVerzeSchematu = 4;

// The script of the tables of imported bank statements (Vypisy) and their movements (Pohyby)
// with their indexes, as the engine writes them. The SQLite text is the part of
// db/databaze.sql from its marker on, so a file upgraded to version 3 has the schema of a
// new one; the server's is SablonaServeru's too.
QString TabulkyVypisu(Stroj stroj);

// The version a user_version value stands for.
constexpr int VerzeZUserVersion(int userVersion) { return userVersion < 1 ? 1 : userVersion; }

}  // namespace db
