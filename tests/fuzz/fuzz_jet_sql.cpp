// libFuzzer target of the statement translator: any text translates without a fault, the
// translation is handed to SQLite to prepare against the program's schema, and a text with
// nothing to translate comes out as it went in.
#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "db/Databaze.h"
#include "db/JetSql.h"

namespace {

[[noreturn]] void selhani(const char* co) {
  std::fprintf(stderr, "fuzz_jet_sql: %s\n", co);
  std::abort();
}

// In memory, made once: preparing reads only the schema.
sqlite3* databaze() {
  static sqlite3* spojeni = [] {
    sqlite3* s = nullptr;
    const QByteArray skript = db::SablonaDatabaze().toUtf8();
    if (skript.isEmpty() || sqlite3_open(":memory:", &s) != SQLITE_OK ||
        sqlite3_exec(s, skript.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
      selhani("the schema does not load");
    return s;
  }();
  return spojeni;
}

// No TOP, LEFT, RIGHT, date mark or trailing semicolon, and no blanks at the ends.
bool nicKPrekladu(const QString& s) {
  for (const char* slovo : {"top", "left", "right", "#"})
    if (s.contains(QLatin1String(slovo), Qt::CaseInsensitive)) return false;
  return s == s.trimmed() && !s.endsWith(u';');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString jet = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString preklad = db::prelozJetSql(jet);
  if (nicKPrekladu(jet) && preklad != jet) selhani("a text with nothing to translate changed");

  const QByteArray sql = preklad.toUtf8();
  sqlite3_stmt* prikaz = nullptr;
  sqlite3_prepare_v2(databaze(), sql.constData(), int(sql.size()), &prikaz, nullptr);
  sqlite3_finalize(prikaz);
  return 0;
}
