#pragma once
// A real, throwaway PostgreSQL server for the tests (never a mock): tests/ServerPostgres.h,
// started on first use, once per test process, so tests that do not need it pay nothing, and
// stopped and removed when the test binary ends. A server that cannot start fails the test
// that needs it, with the server's log. Every test takes a fresh database of its own
// (novaDatabaze).
//
// DatabazeNaStroji: an empty invoice database on either engine, connected, for tests that
// run over both (a test parameter).
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>

#include "db/DatabazeServeru.h"
#include "db/Databaze.h"
#include "db/PostgresUloziste.h"
#include "db/Pripojeni.h"
#include "db/SloupceFaktury.h"
#include "tests/ServerPostgres.h"

// The tests' server is the gtest-free throwaway server (tests/ServerPostgres.h), one per
// test process.
using ServerVTestu = ServerPostgres;

// Stops the server when the tests are over, also after a failed test.
class ProstrediServeru : public ::testing::Environment {
 public:
  void TearDown() override { ServerVTestu::zastavJestliBezi(); }
};
inline ::testing::Environment* const kProstrediServeru =
    ::testing::AddGlobalTestEnvironment(new ProstrediServeru);

inline std::ostream& operator<<(std::ostream& o, db::Stroj s) {
  return o << (s == db::Stroj::Sqlite ? "Sqlite" : "Postgres");
}
inline std::string JmenoStroje(const ::testing::TestParamInfo<db::Stroj>& info) {
  return info.param == db::Stroj::Sqlite ? "Sqlite" : "Postgres";
}

// An empty invoice database on the engine, connected (a file in a temporary folder, or a
// fresh database on the test server with the schema of --init-server).
struct DatabazeNaStroji {
  QTemporaryDir slozka;
  db::Pripojeni pripojeni;
  QString adresa;  // the server's database; empty for the file
  QString chyba;

  explicit DatabazeNaStroji(db::Stroj stroj) {
    if (stroj == db::Stroj::Sqlite) {
      const QString cesta = slozka.filePath("Tarvion.mdb");
      if (!db::ZalozitDatabazi(cesta) || !db::PripojitDatabazi(pripojeni, cesta))
        chyba = "Databázi nelze založit.";
      return;
    }
    ServerVTestu& server = ServerVTestu::jeden();
    if (!server.bezi()) {
      chyba = server.chyba();
      return;
    }
    adresa = server.novaDatabaze();
    if (!db::ZalozitNaServeru(adresa, &chyba)) return;
    if (!pripojeni.otevriServer(adresa)) chyba = pripojeni.duvodNeotevreni();
  }
};
