// What the core knows of PostgreSQL without its client library: the dialect and the collation.
#include "db/JetSql.h"
#include "db/PostgresUloziste.h"

namespace db::postgres {

namespace {

class DialektPostgresImpl final : public Dialekt {
 public:
  Stroj stroj() const override { return Stroj::Postgres; }
  QString preloz(const QString& sqlJet) const override { return prelozJetSqlPostgres(sqlJet); }
  // An ICU collation folds Czech letters whatever the database's own locale is.
  QString bezVelikosti(const QString& vyraz) const override {
    return "lower(CAST(" + vyraz + " AS TEXT) COLLATE \"und-x-icu\")";
  }
  QString zamceniRadku() const override { return QStringLiteral(" FOR UPDATE"); }
};

}  // namespace

const Dialekt& DialektPostgres() {
  static const DialektPostgresImpl dialekt;
  return dialekt;
}

QString SkriptKolace() {
  return QStringLiteral(
      "CREATE COLLATION IF NOT EXISTS bez_velikosti "
      "(provider = icu, locale = 'und-u-ks-level2', deterministic = false)");
}

}  // namespace db::postgres
