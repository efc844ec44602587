// libFuzzer target of the statement translator: any text translates without a fault, the
// translation is handed to SQLite to prepare against the program's schema, and a text with
// nothing to translate comes out as it went in.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "db/Databaze.h"
#include "db/JetSql.h"
#include "db/SqliteUloziste.h"

namespace {

[[noreturn]] void selhani(const char* co) {
  std::fprintf(stderr, "fuzz_jet_sql: %s\n", co);
  std::abort();
}

// In memory, made once: preparing reads only the schema.
db::Spojeni& databaze() {
  static const std::unique_ptr<db::Spojeni> spojeni = [] {
    const QString skript = db::SablonaDatabaze();
    if (skript.isEmpty()) selhani("the schema does not load");
    try {
      auto s = db::sqlite::Otevri(":memory:", db::sqlite::Rezim::Zalozeni);
      s->provedSkript(skript);
      return s;
    } catch (const db::ChybaDatabaze&) {
      selhani("the schema does not load");
    }
  }();
  return *spojeni;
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

  try {
    databaze().priprav(preklad, {});
  } catch (const db::ChybaDatabaze&) {
    // Refused by the engine is fine; only a fault is not.
  }
  return 0;
}
