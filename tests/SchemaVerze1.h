#pragma once
// The tables of the first program's database (tests/data/schema-v1.sql), frozen: files out
// there were made by it, so the upgrade and a new database are checked against it.
#include <QByteArray>
#include <QFile>

inline QByteArray TabulkyVerze1() {
  QFile f(QStringLiteral(TARVION_DATA_TESTU "/schema-v1.sql"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
