#pragma once
// A database file at a schema version other than the program's: made by today's program and
// set back (no table Verze, user_version 0, as the first program left it) or forward.
#include <QFile>
#include <QString>

#include "db/Databaze.h"
#include "db/Pripojeni.h"

inline bool ZalozDatabaziVerze(const QString& cesta, int userVersion) {
  if (!db::ZalozitDatabazi(cesta)) return false;
  db::Pripojeni p;
  if (!p.otevri(cesta)) return false;
  if (userVersion < 2) p.proved("DROP TABLE Verze");
  p.proved("INSERT INTO Faktura (Cislo, Nazev1, Castka) VALUES ('20170001', 'Alfa', 0)");
  // A pragma takes no parameters; the number is the test's own.
  p.proved("PRAGMA user_version = " + QString::number(userVersion));
  return true;
}

inline QByteArray ObsahSouboru(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
