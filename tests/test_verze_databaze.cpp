// Schema versions: a database of the first program is upgraded at its opening, whole or not at
// all, after a copy is kept; one of a newer program is refused and left alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>

#include "common/Hodiny.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "db/Schema.h"
#include "db/SloupceFaktury.h"
#include "db/SqliteUloziste.h"
#include "tests/SchemaVerze1.h"
#include "tests/ServerVTestu.h"

namespace {

// The schema as the first program wrote it (no user_version, no table Verze): the upgrade must
// work on the files out there, not on today's script.
QByteArray schemaVerze1() {
  return TabulkyVerze1() + "CREATE INDEX Faktura_Rok ON Faktura (substr(substr(Cislo, -8), 1, 4));\n";
}
const char* const kIndexPolozek = "CREATE INDEX Polozky_Id_Faktura ON Polozky (Id_Faktura);";

// Invoices and items as the first program stored them: Czech text, apostrophes, NULLs,
// dates with and without a time, money with four decimals, a credit note, a gap in the ids.
const char* const kData = R"(
INSERT INTO Faktura (Cislo, VariabilniSymbol, Prijemce, FormaUhrady, DatumPlneni,
  DatumVystaveni, DatumSplatnosti, DatumUhrady, Mena, Nazev1, Mesto, PSC, IC, DIC, Komentar1,
  Castka, Uhrada)
VALUES ('FA20170001', '20170001', 'Žluťoučký kůň', 'PP', '2017-01-05', '2017-01-05',
  '2017-01-19', '2017-01-20 10:15:00', 'CZK', 'O''Brien s.r.o.', 'Čáslav', '286 01',
  '12345679', 'CZ12345679', 'Díky; -- za nákup', 1235.5, 1235.5);
INSERT INTO Faktura (Cislo, Castka) VALUES ('FA20170002', 0);
INSERT INTO Faktura (Cislo, DatumVystaveni, Castka, Uhrada)
  VALUES ('DB20170003', '2017-02-01', -121.0001, NULL);
DELETE FROM Faktura WHERE Cislo = 'FA20170002';
INSERT INTO Faktura (Cislo, Mena, Castka) VALUES ('fa20180001', 'EUR', 99.9999);
INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ,
  CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText)
VALUES (1, 'MSG', 'Zpráva „uvozovky“', 'ks', 2.5, 100.25, 250.625, 21, 52.6313, 303.2563, 0);
INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PouzeText) VALUES (1, 'Jen text', 1);
INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaCelkem)
  VALUES (3, 'Dobropis', -1, -121.0001);
INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (NULL, 'Bez faktury');
)";

QByteArray obsah(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void provedSql(const QString& cesta, const QByteArray& sql) {
  try {
    db::sqlite::Otevri(cesta, db::sqlite::Rezim::Zalozeni)->provedSkript(QString::fromUtf8(sql));
  } catch (const db::ChybaDatabaze& chyba) {
    FAIL() << chyba.text().toStdString();
  }
}

// The engine's storage class of a value as its number: 1 integer, 2 real, 3 text, 5 null.
QString hodnotaSeTridou(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::LongLong:
      return "1:" + v.toString();
    case QMetaType::Double:
      return "2:" + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QString:
      return "3:" + v.toString();
    default:
      return "5:";
  }
}

// Every row of every table (sqlite_sequence included), each value with its storage class, and
// the names of the indexes and tables: what the user had must come out the same.
QStringList vypis(const QString& cesta, bool jenData = false) {
  QStringList radky;
  std::unique_ptr<db::Spojeni> s;
  try {
    s = db::sqlite::Otevri(cesta, db::sqlite::Rezim::Cteni);
  } catch (const db::ChybaDatabaze&) {
    return {"<nelze otevřít>"};
  }
  const QStringList tabulky = {"Faktura", "Polozky", "sqlite_sequence"};
  for (const QString& tabulka : tabulky) {
    // The columns the first program had: a later version's columns are checked on their own.
    QStringList sloupce;
    for (const db::Sloupec& sl : db::SloupceTabulky(tabulka))
      if (sl.verze == 1) sloupce << sl.nazev();
    const QString co = sloupce.isEmpty() ? QStringLiteral("*") : sloupce.join(", ");
    std::unique_ptr<db::Kurzor> p;
    try {
      p = s->priprav("SELECT " + co + " FROM " + tabulka + " ORDER BY 1", {});
    } catch (const db::ChybaDatabaze&) {
      radky << tabulka + ": <chybí>";
      continue;
    }
    while (p->dalsi()) {
      QStringList hodnoty;
      for (int i = 0; i < p->pocetSloupcu(); ++i) hodnoty << hodnotaSeTridou(p->hodnota(i));
      radky << tabulka + ": " + hodnoty.join("|");
    }
  }
  if (!jenData) {
    auto p = s->priprav("SELECT type, name FROM sqlite_schema ORDER BY name", {});
    while (p->dalsi())
      radky << QString("schema: %1 %2").arg(p->hodnota(0).toString(), p->hodnota(1).toString());
  }
  return radky;
}

QString jednaHodnota(const QString& cesta, const char* sql) {
  try {
    const auto s = db::sqlite::Otevri(cesta, db::sqlite::Rezim::Cteni);
    const auto p = s->priprav(sql, {});
    return p->dalsi() ? p->hodnota(0).toString() : QString("<žádný řádek>");
  } catch (const db::ChybaDatabaze&) {
    return "<chyba>";
  }
}

int userVersion(const QString& cesta) { return jednaHodnota(cesta, "PRAGMA user_version").toInt(); }

// A database as the first program left it, in a folder of its own.
struct StaraDatabaze {
  QTemporaryDir slozka;
  QString cesta = slozka.filePath("Tarvion.mdb");
  QString zaloha = slozka.filePath("Tarvion.mdb.v1.bak");

  explicit StaraDatabaze(int userVersion = 0, bool sIndexemPolozek = true) {
    QByteArray sql = schemaVerze1();
    if (sIndexemPolozek) sql += kIndexPolozek;
    sql += kData;
    if (userVersion) sql += "PRAGMA user_version = " + QByteArray::number(userVersion) + ";";
    provedSql(cesta, sql);
  }
};

class DnesniDatum : public ::testing::Test {
 protected:
  void SetUp() override { Hodiny::nastav(QDateTime(QDate(2026, 3, 14), QTime(9, 30))); }
  void TearDown() override { Hodiny::nastav({}); }
};

struct StaryPripad {
  const char* nazev;
  int userVersion;
  bool sIndexemPolozek;
};

class UpgradeStareDatabaze : public DnesniDatum,
                             public ::testing::WithParamInterface<StaryPripad> {};

TEST_P(UpgradeStareDatabaze, KeepsEveryRowAndACopyOfTheOldFileAndMigratesOnlyOnce) {
  StaraDatabaze s(GetParam().userVersion, GetParam().sIndexemPolozek);
  const QByteArray puvodni = obsah(s.cesta);
  const QStringList data = vypis(s.cesta, true);
  ASSERT_EQ(data.size(), 3 + 4 + 2);

  {
    db::Pripojeni p;
    ASSERT_TRUE(db::PripojitDatabazi(p, s.cesta)) << p.duvodNeotevreni().toStdString();
    EXPECT_EQ(p.verze(), db::kVerzeSchematu);
    EXPECT_EQ(p.duvodNeotevreni(), "");
  }

  EXPECT_EQ(obsah(s.zaloha), puvodni);
  EXPECT_EQ(vypis(s.cesta, true), data) << "the rows changed";
  EXPECT_EQ(userVersion(s.cesta), db::kVerzeSchematu);
  EXPECT_EQ(jednaHodnota(s.cesta, "SELECT Verze || ' ' || Prevedeno FROM Verze"),
            QString::number(db::kVerzeSchematu) + " 2026-03-14");
  EXPECT_EQ(jednaHodnota(s.cesta,
                         "SELECT COUNT(*) FROM sqlite_schema WHERE type = 'index' AND "
                         "name = 'Polozky_Id_Faktura'"),
            "1");
  EXPECT_EQ(jednaHodnota(s.cesta, "PRAGMA integrity_check"), "ok");
  // No temporary of the copy is left beside it.
  EXPECT_EQ(QDir(s.slozka.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"Tarvion.mdb", "Tarvion.mdb.v1.bak"}));

  // The next start finds the current version: no second copy, no second upgrade.
  ASSERT_TRUE(QFile::remove(s.zaloha));
  const QByteArray upgradovany = obsah(s.cesta);
  Hodiny::nastav(QDateTime(QDate(2026, 3, 15), QTime(8, 0)));
  {
    db::Pripojeni p;
    ASSERT_TRUE(db::PripojitDatabazi(p, s.cesta)) << p.duvodNeotevreni().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(s.zaloha));
  EXPECT_EQ(obsah(s.cesta), upgradovany);
  EXPECT_EQ(jednaHodnota(s.cesta, "SELECT COUNT(*) FROM Verze"), "1");
}

INSTANTIATE_TEST_SUITE_P(VerzeDatabaze, UpgradeStareDatabaze,
                         ::testing::Values(StaryPripad{"BezVerze", 0, true},
                                           StaryPripad{"Verze1", 1, true},
                                           StaryPripad{"BezIndexuPolozek", 0, false}),
                         [](const ::testing::TestParamInfo<StaryPripad>& i) {
                           return std::string(i.param.nazev);
                         });

// A file the first program wrote (tests/data/vytvor_databazi_v1.py made it), not one built by
// this test: every row comes through its upgrade, and the copy is the file as it was.
TEST_F(DnesniDatum, TheFileOfTheFirstProgramUpgradesWithEveryRow) {
  QTemporaryDir slozka;
  const QString cesta = slozka.filePath("Tarvion.mdb");
  ASSERT_TRUE(QFile::copy(TARVION_DATA_TESTU "/Tarvion-v1.mdb", cesta));
  QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray puvodni = obsah(cesta);
  const QStringList data = vypis(cesta, true);
  ASSERT_EQ(data.size(), 23 + 57 + 2) << data.join("\n").toStdString();
  {
    db::Pripojeni p;
    ASSERT_TRUE(db::PripojitDatabazi(p, cesta)) << p.duvodNeotevreni().toStdString();
    EXPECT_EQ(p.verze(), db::kVerzeSchematu);
  }
  EXPECT_EQ(vypis(cesta, true), data);
  EXPECT_EQ(obsah(slozka.filePath("Tarvion.mdb.v1.bak")), puvodni);
  EXPECT_EQ(jednaHodnota(cesta, "PRAGMA integrity_check"), "ok");
}

TEST_F(DnesniDatum, ANewDatabaseIsMadeAtTheCurrentVersionWithoutACopy) {
  QTemporaryDir slozka;
  const QString cesta = slozka.filePath("Tarvion.mdb");
  ASSERT_TRUE(db::ZalozitDatabazi(cesta));
  EXPECT_EQ(userVersion(cesta), db::kVerzeSchematu);
  EXPECT_EQ(jednaHodnota(cesta, "SELECT Verze || ' ' || Prevedeno FROM Verze"),
            QString::number(db::kVerzeSchematu) + " 2026-03-14");
  const QByteArray novy = obsah(cesta);
  db::Pripojeni p;
  ASSERT_TRUE(db::PripojitDatabazi(p, cesta));
  p.zavri();
  EXPECT_EQ(obsah(cesta), novy);
  EXPECT_EQ(QDir(slozka.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tarvion.mdb"});
}

class NovejsiVerze : public ::testing::TestWithParam<int> {};

// A newer program's file has every column of this program's version, and more.
struct NovejsiDatabaze {
  QTemporaryDir slozka;
  QString cesta = slozka.filePath("Tarvion.mdb");

  explicit NovejsiDatabaze(int userVersion) {
    if (!db::ZalozitDatabazi(cesta)) return;
    provedSql(cesta, "ALTER TABLE Faktura ADD COLUMN Novy INTEGER; PRAGMA user_version = " +
                         QByteArray::number(userVersion) + ";");
  }
};

TEST_P(NovejsiVerze, IsRefusedInCzechAndLeftUntouched) {
  NovejsiDatabaze s(GetParam());
  const QByteArray puvodni = obsah(s.cesta);
  db::Pripojeni p;
  EXPECT_FALSE(db::PripojitDatabazi(p, s.cesta));
  EXPECT_FALSE(p.jeOtevreno());
  EXPECT_TRUE(p.vadilaVerze());
  EXPECT_FALSE(p.bylaZaneprazdnena());
  EXPECT_TRUE(p.duvodNeotevreni().startsWith(
      QString("Databázi vytvořila novější verze programu Tarvion (verze %1). ").arg(GetParam())))
      << p.duvodNeotevreni().toStdString();
  EXPECT_EQ(obsah(s.cesta), puvodni);
  EXPECT_EQ(QDir(s.slozka.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"Tarvion.mdb"});
}

INSTANTIATE_TEST_SUITE_P(VerzeDatabaze, NovejsiVerze,
                         ::testing::Values(db::kVerzeSchematu + 1, 99));

// A step that fails part way, after it has written: the whole upgrade goes back.
struct PrerusenyPripad {
  const char* nazev;
  std::function<void(db::Pripojeni&)> chybnyKrok;
  int zVerze;  // the step that fails follows the program's steps or replaces the first one
};

class PrerusenyUpgrade : public DnesniDatum,
                         public ::testing::WithParamInterface<PrerusenyPripad> {};

TEST_P(PrerusenyUpgrade, LeavesTheOldVersionAndTheCopy) {
  StaraDatabaze s;
  const QByteArray puvodni = obsah(s.cesta);
  const QStringList predtim = vypis(s.cesta);
  std::vector<db::KrokSchematu> kroky;
  if (GetParam().zVerze > 1) kroky = db::KrokySchematu();
  kroky.push_back({GetParam().zVerze, GetParam().chybnyKrok});

  db::Pripojeni p;
  ASSERT_TRUE(p.otevri(s.cesta));
  QString duvod;
  EXPECT_FALSE(db::UpgradujDatabazi(p, s.cesta, kroky, &duvod));
  EXPECT_FALSE(duvod.isEmpty());
  // The connection stays usable, at the old version.
  EXPECT_EQ(p.verze(), 1);
  EXPECT_NO_THROW(p.proved("BEGIN IMMEDIATE"));
  p.proved("ROLLBACK");
  p.zavri();

  EXPECT_EQ(vypis(s.cesta), predtim);
  EXPECT_EQ(userVersion(s.cesta), 0);
  EXPECT_EQ(obsah(s.zaloha), puvodni);
}

INSTANTIATE_TEST_SUITE_P(
    VerzeDatabaze, PrerusenyUpgrade,
    ::testing::Values(PrerusenyPripad{"ChybaSql",
                                      [](db::Pripojeni& p) {
                                        p.proved("CREATE TABLE Nova (A INTEGER)");
                                        p.proved("INSERT INTO Nova (B) VALUES (1)");
                                      },
                                      1},
                      PrerusenyPripad{"VyjimkaPoZapisu",
                                      [](db::Pripojeni& p) {
                                        p.proved("CREATE INDEX Polozky_Kod ON Polozky (Kod)");
                                        p.proved("UPDATE Faktura SET Castka = 0");
                                        throw std::runtime_error("přerušeno");
                                      },
                                      db::kVerzeSchematu},
                      PrerusenyPripad{"ChybaZaKrokyProgramu",
                                      [](db::Pripojeni& p) {
                                        p.proved(
                                            "ALTER TABLE Faktura ADD COLUMN Poznamka VARCHAR(50)");
                                        throw db::ChybaDatabaze("přerušeno");
                                      },
                                      db::kVerzeSchematu}),
    [](const ::testing::TestParamInfo<PrerusenyPripad>& i) { return std::string(i.param.nazev); });

TEST(VerzeDatabaze, AFailedUpgradeRefusesTheDatabaseWithItsReasonAndChangesNothing) {
  StaraDatabaze s;
  const QByteArray puvodni = obsah(s.cesta);
  // A folder under the copy's name: the copy cannot be made, so the upgrade does not start.
  ASSERT_TRUE(QDir(s.slozka.path()).mkdir("Tarvion.mdb.v1.bak"));
  db::Pripojeni p;
  EXPECT_FALSE(db::PripojitDatabazi(p, s.cesta));
  EXPECT_TRUE(p.vadilaVerze());
  EXPECT_TRUE(p.duvodNeotevreni().startsWith(
      QString("Databázi verze 1 se nepodařilo převést na verzi %1: ").arg(db::kVerzeSchematu)))
      << p.duvodNeotevreni().toStdString();
  EXPECT_TRUE(p.duvodNeotevreni().endsWith(" Databáze zůstala beze změny."));
  EXPECT_EQ(obsah(s.cesta), puvodni);
}

// A read-only file of the first program is read as it is: nothing is written, not even a copy.
TEST(VerzeDatabaze, AReadOnlyOldDatabaseOpensForReadingUnchanged) {
  StaraDatabaze s;
  const QByteArray puvodni = obsah(s.cesta);
  ASSERT_TRUE(QFile::setPermissions(s.cesta, QFile::ReadOwner | QFile::ReadGroup));
  db::Pripojeni p;
  ASSERT_TRUE(db::PripojitDatabazi(p, s.cesta)) << p.duvodNeotevreni().toStdString();
  EXPECT_TRUE(p.jenProCteni());
  EXPECT_EQ(p.verze(), 1);
  db::Prikaz dotaz(p, "SELECT Nazev1 FROM Faktura WHERE Cislo = ?", {"FA20170001"});
  ASSERT_TRUE(dotaz.dalsi());
  EXPECT_EQ(dotaz.hodnota(0).toString(), "O'Brien s.r.o.");
  p.zavri();
  QFile::setPermissions(s.cesta, QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(obsah(s.cesta), puvodni);
  EXPECT_FALSE(QFileInfo::exists(s.zaloha));
}

// The upgrade killed in the middle, with its changes already spilled into the file: the next
// opening finds the old version whole (the engine's journal undoes the rest) and the copy.
TEST(VerzeDatabaze, AProcessKilledDuringTheUpgradeLeavesTheOldVersionAndTheCopy) {
  StaraDatabaze s;
  const QByteArray puvodni = obsah(s.cesta);
  const QStringList predtim = vypis(s.cesta);
  int trubka[2];
  ASSERT_EQ(pipe(trubka), 0);
  const pid_t dite = fork();
  ASSERT_GE(dite, 0);
  if (dite == 0) {
    close(trubka[0]);
    db::Pripojeni p;
    if (!p.otevri(s.cesta)) _exit(2);
    std::vector<db::KrokSchematu> kroky = db::KrokySchematu();
    kroky.push_back({db::kVerzeSchematu, [&](db::Pripojeni& q) {
                       // A small cache makes the engine write pages into the file before commit.
                       q.proved("PRAGMA cache_size = 5");
                       q.proved("CREATE TABLE Velka (T TEXT)");
                       for (int i = 0; i < 400; ++i)
                         q.proved("INSERT INTO Velka VALUES (?)", {QString(2000, QChar('x'))});
                       if (write(trubka[1], "x", 1) != 1) _exit(3);
                       for (;;) pause();
                     }});
    db::UpgradujDatabazi(p, s.cesta, kroky, nullptr);
    _exit(4);
  }
  close(trubka[1]);
  char znak = 0;
  const bool zapsano = read(trubka[0], &znak, 1) == 1;
  close(trubka[0]);
  kill(dite, SIGKILL);
  int stav = 0;
  waitpid(dite, &stav, 0);
  ASSERT_TRUE(zapsano) << "the child ended before its step";
  ASSERT_TRUE(WIFSIGNALED(stav));
  EXPECT_TRUE(QFileInfo::exists(s.cesta + "-journal"));
  EXPECT_NE(obsah(s.cesta), puvodni) << "nothing reached the file before the kill";
  EXPECT_EQ(obsah(s.zaloha), puvodni);

  // Opened as at start, short of the upgrade: the engine rolls the journal back.
  {
    db::Pripojeni p;
    ASSERT_TRUE(p.otevri(s.cesta)) << p.duvodNeotevreni().toStdString();
    EXPECT_EQ(p.verze(), 1);
  }
  EXPECT_FALSE(QFileInfo::exists(s.cesta + "-journal"));
  EXPECT_EQ(vypis(s.cesta), predtim);
  EXPECT_EQ(userVersion(s.cesta), 0);
  EXPECT_EQ(jednaHodnota(s.cesta, "PRAGMA integrity_check"), "ok");

  // The next start upgrades it.
  db::Pripojeni p;
  ASSERT_TRUE(db::PripojitDatabazi(p, s.cesta)) << p.duvodNeotevreni().toStdString();
  EXPECT_EQ(p.verze(), db::kVerzeSchematu);
  p.zavri();
  EXPECT_EQ(obsah(s.zaloha), puvodni);
}

// A file switched to WAL by another tool, with rows still in its log while that tool stays
// connected: the copy is still the whole database.
TEST(VerzeDatabaze, TheCopyOfAFileInWalModeHoldsTheRowsOfItsLog) {
  StaraDatabaze s;
  std::unique_ptr<db::Spojeni> jiny = db::sqlite::Otevri(s.cesta, db::sqlite::Rezim::Zapis);
  jiny->provedSkript(
      "PRAGMA journal_mode = WAL; INSERT INTO Faktura (Cislo, Castka) VALUES ('FA20190001', 7)");
  ASSERT_GT(QFileInfo(s.cesta + "-wal").size(), 0);
  {
    db::Pripojeni p;
    ASSERT_TRUE(db::PripojitDatabazi(p, s.cesta)) << p.duvodNeotevreni().toStdString();
    EXPECT_EQ(p.verze(), db::kVerzeSchematu);
  }
  jiny.reset();
  // The copy alone, without any log beside it.
  QTemporaryDir jinde;
  const QString kopie = jinde.filePath("kopie.mdb");
  ASSERT_TRUE(QFile::copy(s.zaloha, kopie));
  EXPECT_EQ(jednaHodnota(kopie, "SELECT Castka FROM Faktura WHERE Cislo = 'FA20190001'"), "7");
  EXPECT_EQ(userVersion(kopie), 0);
  EXPECT_EQ(userVersion(s.cesta), db::kVerzeSchematu);
}

// The upgraded file stays an ordinary SQLite database.
TEST(VerzeDatabaze, TheStockShellReadsAndWritesAnUpgradedFile) {
  const QString shell = QStandardPaths::findExecutable("sqlite3");
  if (shell.isEmpty()) GTEST_SKIP() << "sqlite3 shell not installed";
  StaraDatabaze s;
  {
    db::Pripojeni p;
    ASSERT_TRUE(db::PripojitDatabazi(p, s.cesta));
  }
  QProcess proces;
  proces.start(shell, {s.cesta,
                       "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (1, 'y'); "
                       "SELECT COUNT(*) FROM Polozky WHERE Id_Faktura = 1; "
                       "SELECT Verze FROM Verze; PRAGMA user_version; PRAGMA integrity_check;"});
  ASSERT_TRUE(proces.waitForFinished());
  EXPECT_EQ(proces.exitCode(), 0) << proces.readAllStandardError().toStdString();
  const QString verze = QString::number(db::kVerzeSchematu);
  EXPECT_EQ(QString::fromUtf8(proces.readAllStandardOutput()),
            "3\n" + verze + "\n" + verze + "\nok\n");
}

// The schema's rows of the given tables (type, name, table, text), for comparing an upgraded
// file with a new one.
QStringList schemaTabulek(const QString& cesta, const QString& tabulky) {
  QStringList radky;
  const auto s = db::sqlite::Otevri(cesta, db::sqlite::Rezim::Cteni);
  const auto p = s->priprav(
      "SELECT type, name, tbl_name, sql FROM sqlite_schema WHERE tbl_name "
      "IN (" +
          tabulky + ") ORDER BY name",
      {});
  while (p->dalsi())
    radky << QStringList{p->hodnota(0).toString(), p->hodnota(1).toString(),
                         p->hodnota(2).toString(), p->hodnota(3).toString()}
                 .join(" | ");
  const auto info = s->priprav("PRAGMA table_info(Faktura)", {});
  while (info->dalsi())
    radky << "Faktura." + info->hodnota(1).toString() + " " + info->hodnota(2).toString();
  return radky;
}

// A file of version 2 (the first program's, upgraded by the first step only) reaches version
// 3: every row kept, a copy of the version-2 file beside it, the statements' tables and the
// reminder's column exactly as a new database has them.
TEST_F(DnesniDatum, AVersion2FileGainsTheStatementTablesWithEveryRowKept) {
  StaraDatabaze s;
  {
    db::Pripojeni p;
    ASSERT_TRUE(p.otevri(s.cesta));
    QString duvod;
    ASSERT_TRUE(db::UpgradujDatabazi(p, s.cesta, {db::KrokySchematu().front()}, &duvod))
        << duvod.toStdString();
    ASSERT_EQ(p.verze(), 2);
  }
  ASSERT_EQ(userVersion(s.cesta), 2);
  const QByteArray verze2 = obsah(s.cesta);
  const QStringList data = vypis(s.cesta, true);
  Hodiny::nastav(QDateTime(QDate(2026, 4, 1), QTime(7, 0)));
  {
    db::Pripojeni p;
    ASSERT_TRUE(db::PripojitDatabazi(p, s.cesta)) << p.duvodNeotevreni().toStdString();
    EXPECT_EQ(p.verze(), 4);
  }
  EXPECT_EQ(obsah(s.slozka.filePath("Tarvion.mdb.v2.bak")), verze2);
  EXPECT_EQ(vypis(s.cesta, true), data) << "the rows changed";
  EXPECT_EQ(jednaHodnota(s.cesta, "SELECT COUNT(*) FROM Faktura WHERE PosledniUpominka IS NULL"),
            "3");
  EXPECT_EQ(jednaHodnota(s.cesta,
                         "SELECT group_concat(Verze || ' ' || Prevedeno, ', ') FROM "
                         "(SELECT * FROM Verze ORDER BY Verze)"),
            "2 2026-03-14, 4 2026-04-01");
  EXPECT_EQ(jednaHodnota(s.cesta,
                         "SELECT COUNT(*) FROM Faktura WHERE Id_Opravovana IS NULL AND "
                         "Kurz IS NULL AND PrenesenaDan IS NULL"),
            "3");
  EXPECT_EQ(jednaHodnota(s.cesta, "PRAGMA integrity_check"), "ok");

  QTemporaryDir jinde;
  const QString nova = jinde.filePath("Tarvion.mdb");
  ASSERT_TRUE(db::ZalozitDatabazi(nova));
  const QString tabulky = "'Vypisy', 'Pohyby'";
  EXPECT_EQ(schemaTabulek(s.cesta, tabulky), schemaTabulek(nova, tabulky));
  EXPECT_EQ(schemaTabulek(nova, tabulky).size(), 5 + 35);
  const char* indexOprav =
      "SELECT sql FROM sqlite_schema WHERE name = 'Faktura_Id_Opravovana'";
  EXPECT_EQ(jednaHodnota(s.cesta, indexOprav), jednaHodnota(nova, indexOprav));
  EXPECT_FALSE(jednaHodnota(nova, indexOprav).isEmpty());
}

// The same on the server: a database at version 2 is upgraded when a program connects, and its
// statements' tables then answer as those of a database made at version 3.
TEST(VerzeDatabazeServeru, AVersion2DatabaseGainsTheStatementTablesWithEveryRowKept) {
  ServerVTestu& server = ServerVTestu::jeden();
  ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
  const auto sloupce = [](db::Pripojeni& p) {
    QStringList radky;
    db::Prikaz dotaz(p,
                     "SELECT table_name, column_name, data_type, is_nullable, "
                     "COALESCE(character_maximum_length, 0), COALESCE(numeric_scale, -1) "
                     "FROM information_schema.columns WHERE table_schema = current_schema() AND "
                     "table_name IN ('vypisy', 'pohyby', 'faktura') ORDER BY table_name, "
                     "ordinal_position",
                     {});
    while (dotaz.dalsi()) {
      QStringList r;
      for (int i = 0; i < 6; ++i) r << dotaz.hodnota(i).toString();
      radky << r.join(" ");
    }
    db::Prikaz indexy(p,
                      "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = "
                      "current_schema() AND tablename IN ('vypisy', 'pohyby') ORDER BY indexname",
                      {});
    while (indexy.dalsi())
      radky << indexy.hodnota(0).toString() + " " + indexy.hodnota(1).toString();
    return radky;
  };
  const QString nova = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(nova, &duvod)) << duvod.toStdString();
  QStringList ocekavane;
  {
    db::Pripojeni p;
    ASSERT_TRUE(p.otevriServer(nova));
    ocekavane = sloupce(p);
  }

  // Version 2 as the program before left it, with invoices and items.
  const QString adresa = server.novaDatabaze();
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  const auto radky = [](db::Pripojeni& p) {
    QStringList r;
    db::Prikaz dotaz(p,
                     "SELECT f.Id, f.Cislo, f.Mena, f.Castka, f.Uhrada, f.DatumUhrady, i.Id, "
                     "i.OznaceniDodavky, i.CenaCelkem FROM Faktura f LEFT JOIN Polozky i ON "
                     "i.Id_Faktura = f.Id ORDER BY f.Id, i.Id",
                     {});
    while (dotaz.dalsi()) {
      QStringList h;
      for (int i = 0; i < dotaz.pocetSloupcu(); ++i) h << dotaz.hodnota(i).toString();
      r << h.join("|");
    }
    return r;
  };
  QStringList predtim;
  {
    db::Pripojeni p;
    ASSERT_TRUE(p.otevriServer(adresa));
    p.spojeni().provedSkript(
        "DROP TABLE Pohyby; DROP TABLE Vypisy; ALTER TABLE Faktura DROP COLUMN PosledniUpominka, "
        "DROP COLUMN Id_Opravovana, DROP COLUMN CisloOpravovane, DROP COLUMN DuvodOpravy, "
        "DROP COLUMN Kurz, DROP COLUMN KurzMnozstvi, DROP COLUMN DatumKurzu, "
        "DROP COLUMN PrenesenaDan, DROP COLUMN ZakonPrenesene; "
        "UPDATE VerzeSchematu SET Verze = 2");
    const qint64 id = p.vloz(
        "INSERT INTO Faktura (Cislo, Mena, Castka, Uhrada, DatumUhrady) VALUES (?, ?, ?, ?, ?)",
        {"FA20240001", "CZK", 1234.5678, 1000.0, QDate(2024, 3, 1)});
    p.proved("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem) VALUES (?, ?, ?)",
             {id, QString("Žluťoučký kůň"), 1234.5678});
    p.proved("INSERT INTO Faktura (Cislo, Castka) VALUES (?, ?)", {"fa20240002", -5.0});
    predtim = radky(p);
    ASSERT_EQ(predtim.size(), 2);
  }
  db::Pripojeni p;
  ASSERT_TRUE(db::PripojitServer(p, adresa)) << p.duvodNeotevreni().toStdString();
  EXPECT_EQ(p.verze(), db::kVerzeSchematu);
  EXPECT_EQ(radky(p), predtim);
  EXPECT_EQ(sloupce(p), ocekavane);
  db::Prikaz verze(p, "SELECT Max(Verze) FROM Verze", {});
  ASSERT_TRUE(verze.dalsi());
  EXPECT_EQ(verze.hodnota(0).toInt(), db::kVerzeSchematu);
}

}  // namespace
