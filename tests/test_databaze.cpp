// The database file, its schema and the statements the program runs on it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <thread>

#include "common/Pomocne.h"
#include "db/DataSet.h"
#include "db/JetSql.h"
#include "db/SqliteUloziste.h"
#include "tests/DocasnaDatabaze.h"

using db::DataSet;

namespace {

// Returns the file's bytes, so a test can compare them before and after a refused connection and
// show that refusing wrote nothing.
QByteArray obsah(const QString& cesta) {
  QFile f(cesta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// WriteOnly creates or truncates the file, so each case starts with exactly these bytes and
// nothing left from an earlier write.
void zapis(const QString& cesta, const QByteArray& data) {
  QFile f(cesta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

// Stores only Cislo and a zero Castka and returns what vloz gives back; the tests compare that
// with 1, 2 and 3, the Id of the new row.
qint64 vlozFakturu(db::Pripojeni& p, const QString& cislo) {
  return p.vloz("INSERT INTO Faktura (Cislo, Castka) VALUES (?, 0)", {cislo});
}

// Opens a throwaway DataSet and returns column 0 of row 0, or a null QVariant when there is no
// row, so callers can test an empty result with isNull().
QVariant jednaHodnota(db::Pripojeni& p, const QString& sql, const QVariantList& parametry = {}) {
  DataSet d(p);
  d.nastavSql(sql, parametry);
  d.otevri();
  return d.eof() ? QVariant() : d.hodnotaRadku(0, 0);
}

}  // namespace

// Each pair is a statement in the program's own dialect and the SQLite text it must become: TOP n
// turns into a trailing LIMIT n (even with the stray comma after TOP 1), a trailing semicolon is
// dropped, #date# becomes a quoted string, LEFT(x, n) becomes substr(x, 1, n) and RIGHT(x, n)
// becomes substr(x, -n), with a compound n wrapped as -(Id + 1). Text inside quotes and the LEFT
// JOIN keyword stay untouched.
TEST(JetSql, TranslatesTheIdiomsOfTheProgramsStatements) {
  const struct {
    const char* jet;
    const char* sqlite;
  } pripady[] = {
      {"SELECT TOP 1, Cislo FROM Faktura  WHERE LEFT(RIGHT(Cislo, 8), 4) = ? ORDER BY ID DESC",
       "SELECT Cislo FROM Faktura  WHERE substr(substr(Cislo, -8), 1, 4) = ? ORDER BY ID DESC "
       "LIMIT 1"},
      {"SELECT TOP 5 Id FROM Faktura;", "SELECT Id FROM Faktura LIMIT 5"},
      {"INSERT INTO Faktura (DatumPlneni) VALUES (#2016-03-01#);",
       "INSERT INTO Faktura (DatumPlneni) VALUES ('2016-03-01')"},
      {"SELECT 'LEFT(x, 1) #2016-03-01#' FROM Faktura",
       "SELECT 'LEFT(x, 1) #2016-03-01#' FROM Faktura"},
      {"SELECT left( Nazev1 , 2 ), Right(Mesto, Id + 1) FROM Faktura",
       "SELECT substr(Nazev1, 1, 2), substr(Mesto, -(Id + 1)) FROM Faktura"},
      {"SELECT * FROM Faktura f LEFT JOIN Polozky p ON p.Id_Faktura = f.Id",
       "SELECT * FROM Faktura f LEFT JOIN Polozky p ON p.Id_Faktura = f.Id"},
  };
  // Streaming p.jet makes a failing row name the statement it came from.
  for (const auto& p : pripady) EXPECT_EQ(db::prelozJetSql(p.jet), QString(p.sqlite)) << p.jet;
}

// A new file gets the full Faktura schema in this column order, the declared sizes and types, and
// Ids that are never handed out twice.
TEST(Databaze, NewFileHasTheSchemaAndStartsIdsAtOneWithoutReuse) {
  DocasnaDatabaze d;
  DataSet f(d.pripojeni, "Faktura");
  f.nastavSql("SELECT * FROM Faktura");
  f.otevri();
  QStringList jmena;
  for (const auto& p : f.pole()) jmena << p.jmeno;
  EXPECT_EQ(jmena.join(","),
            "Id,Cislo,VariabilniSymbol,Objednavka,Prijemce,Vyskladneni,FormaUhrady,DatumPlneni,"
            "DatumVystaveni,DatumSplatnosti,DatumUhrady,Mena,KodOdberatele,Nazev1,Nazev2,"
            "OdpovednaOsoba,UliceCislo,PSC,Mesto,Stat,IC,DIC,Komentar1,Komentar2,Castka,Uhrada,"
            "PosledniUpominka,Id_Opravovana,CisloOpravovane,DuvodOpravy,Kurz,KurzMnozstvi,"
            "DatumKurzu,PrenesenaDan,ZakonPrenesene");
  // The lowercase "cislo" still finds the column, so field lookup ignores case; 16 and 255 are the
  // limits that the length errors later quote.
  EXPECT_EQ(f.popisPole("cislo").velikost, 16);
  EXPECT_EQ(f.popisPole("Komentar2").velikost, 255);
  EXPECT_EQ(f.popisPole("Castka").typ, db::TypPole::Penize);
  EXPECT_EQ(f.popisPole("DatumUhrady").typ, db::TypPole::Datum);

  EXPECT_EQ(vlozFakturu(d.pripojeni, "FA20170001"), 1);
  EXPECT_EQ(vlozFakturu(d.pripojeni, "FA20170002"), 2);
  // The row removed is the one with the highest Id, yet the next insert gets 3 and not 2: a freed
  // Id is not reused, even at the top.
  d.pripojeni.proved("DELETE FROM Faktura WHERE Id = 2");
  EXPECT_EQ(vlozFakturu(d.pripojeni, "FA20170003"), 3);
  // Polozky counts its Ids on its own and starts at 1, whatever Faktura holds.
  EXPECT_EQ(d.pripojeni.vloz("INSERT INTO Polozky (OznaceniDodavky) VALUES ('x')"), 1);
}

// Each refused statement must raise ChybaDatabaze with a Czech text and a kind a caller can act
// on.
TEST(Databaze, EngineRefusesWhatTheSchemaForbidsWithCzechMessages) {
  DocasnaDatabaze d;
  vlozFakturu(d.pripojeni, "FA20170001");
  using db::DruhChyby;
  const struct {
    const char* sql;
    QVariantList parametry;
    const char* zprava;
    DruhChyby druh;
  } pripady[] = {
      {"INSERT INTO Faktura (Cislo) VALUES (?)", {"fa20170001"}, "Cislo", DruhChyby::Duplicita},
      {"INSERT INTO Faktura (Mena) VALUES (?)",
       {"CZK"},
       "Pole Cislo musí být vyplněno.",
       DruhChyby::ChybiHodnota},
      {"INSERT INTO Faktura (Cislo) VALUES (?)",
       {"12345678901234567"},
       "Text pole Cislo je delší než povolených 16 znaků.",
       DruhChyby::PrilisDlouhy},
      {"INSERT INTO Faktura (Cislo, PSC) VALUES (?, ?)",
       {"X20170009", "1234567"},
       "Text pole PSC je delší než povolených 6 znaků.",
       DruhChyby::PrilisDlouhy},
      {"INSERT INTO Polozky (Kod) VALUES (?)",
       {"A"},
       "Pole OznaceniDodavky musí být vyplněno.",
       DruhChyby::ChybiHodnota},
      {"SELECT Neni FROM Faktura", {}, "Chyba databáze: no such column: Neni", DruhChyby::Jina},
  };
  // Reaching ADD_FAILURE means the engine accepted the statement; otherwise the catch checks the
  // text and the kind.
  for (const auto& p : pripady) {
    try {
      d.pripojeni.proved(p.sql, p.parametry);
      ADD_FAILURE() << "accepted: " << p.sql;
    } catch (const db::ChybaDatabaze& e) {
      // contains() and not equality, because the duplicate case checks only for the column name
      // inside a longer message.
      EXPECT_TRUE(e.text().contains(QString::fromUtf8(p.zprava))) << e.text().toStdString();
      EXPECT_EQ(e.druh(), p.druh) << p.sql;
    }
  }
  // All the statements failed, so the single invoice from the start is still the only row: no
  // refused insert left a partial row behind.
  EXPECT_EQ(jednaHodnota(d.pripojeni, "SELECT Count(*) AS C FROM Faktura").toInt(), 1);
  // Czech letters count as one character each.
  EXPECT_NO_THROW(d.pripojeni.proved("INSERT INTO Faktura (Cislo, PSC) VALUES (?, ?)",
                                     {"Č20170002", "ŽŠČŘĎŤ"}));
}

// Values go in as bound parameters, so the apostrophe, the semicolon and the "--" are stored as
// typed and never become part of the SQL text.
TEST(Databaze, AnApostropheInAnyValueIsStoredAndFoundAsTyped) {
  DocasnaDatabaze d;
  const QString cislo = "A'B20170001";
  vlozFakturu(d.pripojeni, cislo);
  d.pripojeni.proved("UPDATE Faktura SET Nazev1 = ? WHERE Cislo = ?", {"O'Brien; --", cislo});
  // A count of exactly 1 shows that the Cislo with the apostrophe matches itself when looked up as
  // a parameter.
  EXPECT_EQ(
      jednaHodnota(d.pripojeni, "SELECT Count(*) AS Celkem FROM Faktura WHERE Cislo = ?", {cislo})
          .toInt(),
      1);
  EXPECT_EQ(
      jednaHodnota(d.pripojeni, "SELECT Nazev1 FROM Faktura WHERE Cislo = ?", {cislo}).toString(),
      "O'Brien; --");
}

// Runs each statement form the program uses against a known set of rows: Ids 1 to 4 hold
// FA20160007, FA20180001, FA20160002 and 20170001, and invoice 1 has three items.
TEST(Databaze, RunsEveryStatementOfTheProgram) {
  DocasnaDatabaze d;
  auto& p = d.pripojeni;
  p.proved(
      "INSERT INTO Faktura (Cislo, FormaUhrady, DatumPlneni, DatumVystaveni, "
      "DatumSplatnosti, Mena, Castka) VALUES (?, ?, " +
          DatumSQL(QDate(2016, 12, 25)) + ", " + DatumSQL(QDate(2016, 12, 25)) + ", " +
          DatumSQL(QDate(2017, 1, 8)) + ", ?, 0);",
      {"FA20160007", "PP", "CZK"});
  vlozFakturu(p, "FA20180001");
  vlozFakturu(p, "FA20160002");
  vlozFakturu(p, "20170001");
  // Three items with 100.5 before tax and 121.5 in total each, so the sums expected later are
  // 301.5 and 364.5.
  for (const char* text : {"MSG", "MSG", "jiné"})
    p.proved(
        "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, CenaBezDPH, DPH, "
        "CenaCelkem) VALUES (1, ?, ?, 100.5, 21, 121.5)",
        {QString(text), QString("Zpráva ") + text});

  // Year of an invoice number: the last eight characters, then the first four of those.
  // "FA20160002" gives "20160002", then "2016"; "20170001" gives "2017", so numbers with and
  // without a prefix both work.
  const QString rok = "LEFT(RIGHT(Cislo, 8), 4)";
  // SELECT * puts Id first, so column 0 of invoice 1 is 1.
  EXPECT_EQ(jednaHodnota(p, "SELECT * FROM Faktura WHERE Id = 1").toInt(), 1);
  EXPECT_EQ(jednaHodnota(p, "SELECT Cislo FROM Faktura WHERE Id = 3").toString(), "FA20160002");
  // The 2016 invoices are Ids 1 and 3; ORDER BY ID DESC with TOP 1 picks Id 3, FA20160002.
  EXPECT_EQ(
      jednaHodnota(p, "SELECT TOP 1, Cislo FROM Faktura  WHERE " + rok + " = ? ORDER BY ID DESC",
                   {"2016"})
          .toString(),
      "FA20160002");
  // The lowercase parameter still counts FA20160007, so comparing Cislo ignores case.
  EXPECT_EQ(
      jednaHodnota(p, "SELECT Count(*) AS Celkem FROM Faktura WHERE Cislo = ?", {"fa20160007"})
          .toInt(),
      1);
  EXPECT_EQ(jednaHodnota(p, "SELECT Max(Id) AS PosledniId FROM Faktura").toInt(), 4);
  // Counts Ids 1 and 3, the two invoices whose number gives 2016.
  EXPECT_EQ(
      jednaHodnota(p, "SELECT COUNT(*) AS CelkovyPocetfaktur FROM Faktura WHERE " + rok + " = ?",
                   {"2016"})
          .toInt(),
      2);
  {
    DataSet roky(p);
    roky.nastavSql("SELECT F.Rok FROM ( SELECT DISTINCT " + rok +
                   " AS Rok FROM Faktura ) AS F  ORDER BY Rok ASC");
    roky.otevri();
    QStringList seznam;
    // text("rok") finds the column aliased "Rok", so names given in a query are matched without
    // regard to case too.
    for (roky.prvni(); !roky.eof(); roky.dalsi()) seznam << roky.text("rok");
    EXPECT_EQ(seznam.join(","), "2016,2017,2018");
  }
  {
    // The 2016 invoices minus Id 1 leave only Id 3.
    DataSet seznam(p);
    seznam.nastavSql(
        "SELECT * FROM Faktura WHERE " + rok + " = ?" + " AND NOT(Id = 1) " + " ORDER BY Id",
        {"2016"});
    seznam.otevri();
    ASSERT_EQ(seznam.pocetRadku(), 1);
    EXPECT_EQ(seznam.text("Cislo"), "FA20160002");
  }
  EXPECT_DOUBLE_EQ(
      jednaHodnota(p, "SELECT Sum(CenaBezDPH) AS SA FROM Polozky WHERE Id_Faktura = 1").toDouble(),
      301.5);
  // Invoice 2 has no items, and SUM over no rows gives NULL, not 0.
  EXPECT_TRUE(jednaHodnota(p, "SELECT Sum(DPH) AS SA FROM Polozky WHERE Id_Faktura = 2").isNull());
  EXPECT_DOUBLE_EQ(jednaHodnota(p,
                                "SELECT SUM(CenaCelkem) AS Celkem FROM Polozky WHERE "
                                "Id_Faktura = 1")
                       .toDouble(),
                   364.5);
  // Only invoice 1 has items and it is from 2016; the first column of its first item is Id 1.
  EXPECT_EQ(jednaHodnota(p,
                         "SELECT * FROM  Polozky WHERE Id_Faktura in (SELECT Id FROM Faktura "
                         "WHERE " +
                             rok + " = ?" + ")",
                         {"2016"})
                .toInt(),
            1);
  // The first two items both have Kod "MSG"; jednaHodnota returns the first row, whose description
  // is "Zpráva MSG".
  EXPECT_EQ(jednaHodnota(p,
                         "SELECT OznaceniDodavky FROM Polozky WHERE (Id_Faktura = 1) AND "
                         "(Kod = ?)",
                         {"MSG"})
                .toString(),
            "Zpráva MSG");
  EXPECT_EQ(jednaHodnota(p, "SELECT Kod FROM Polozky WHERE Id = 3").toString(), "jiné");
  p.proved("DELETE FROM Polozky WHERE Id_Faktura = 1");
  // After the delete no row is left, so jednaHodnota returns a null QVariant.
  EXPECT_TRUE(jednaHodnota(p, "SELECT * FROM Polozky WHERE Id_Faktura = 1 ORDER BY Id").isNull());
  EXPECT_EQ(jednaHodnota(p, "SELECT DatumSplatnosti FROM Faktura WHERE Id = 1").toString(),
            "2017-01-08");
}

// The items point at invoice 1, which is never inserted, and the inserts still succeed.
TEST(Databaze, SumsOfMoneyComeOutExact) {
  DocasnaDatabaze d;
  // Added as doubles these give 1235.4999999999998.
  for (double castka : {533.30, 508.75, 172.33, 21.12})
    d.pripojeni.proved(
        "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem) "
        "VALUES (1, 'x', ?)",
        {castka});
  DataSet s(d.pripojeni);
  s.nastavSql("SELECT SUM(CenaCelkem) AS Celkem FROM Polozky WHERE Id_Faktura = ?", {1});
  s.otevri();
  // EXPECT_EQ and not EXPECT_DOUBLE_EQ: the money value must be exactly 1235.5, which the plain
  // double sum above misses.
  EXPECT_EQ(s.penize("Celkem"), 1235.5);
}

// Connecting to a file that is not a database of this program must fail and leave the file byte
// for byte as it was.
TEST(Databaze, ConnectingRefusesFilesThatAreNotOurDatabaseAndLeavesThemAlone) {
  QTemporaryDir slozka;
  QByteArray nahodne(5000, '\0');
  // Fills the buffer with a fixed arithmetic pattern, so the file is neither empty nor text and
  // has the same bytes on every run.
  for (int i = 0; i < nahodne.size(); ++i) nahodne[i] = char((i * 7919 + 13) % 251);

  const QString cizi = slozka.filePath("cizi.mdb");
  {
    // A real database made by ZalozitDatabazi, then with Polozky renamed: it opens as SQLite but
    // lacks a table the program needs. The block closes the connection before the file is read.
    db::Pripojeni p;
    ASSERT_TRUE(db::ZalozitDatabazi(cizi));
    p.otevri(cizi);
    p.proved("ALTER TABLE Polozky RENAME TO Jine");
  }
  const struct {
    const char* nazev;
    QByteArray data;
  } soubory[] = {
      {"nahodne.mdb", nahodne},
      {"prazdny.mdb", QByteArray()},
      {"text.mdb", QByteArray("Tohle není databáze.\n")},
  };
  // For each file: write it, fail to connect, and find the bytes unchanged, so a refused
  // connection never adds the schema or anything else.
  for (const auto& s : soubory) {
    const QString cesta = slozka.filePath(s.nazev);
    zapis(cesta, s.data);
    db::Pripojeni p;
    EXPECT_FALSE(db::PripojitDatabazi(p, cesta)) << s.nazev;
    EXPECT_EQ(obsah(cesta), s.data) << s.nazev;
  }
  // The database with the renamed table is refused as well and is also left unchanged.
  const QByteArray predtim = obsah(cizi);
  db::Pripojeni p;
  EXPECT_FALSE(db::PripojitDatabazi(p, cizi));
  EXPECT_EQ(obsah(cizi), predtim);

  // A folder under the database's name cannot be read as a file.
  ASSERT_TRUE(QDir(slozka.path()).mkdir("slozka.mdb"));
  // A folder named like the database and a path that does not exist are both refused, and the
  // missing path is not created as a new file.
  EXPECT_FALSE(db::PripojitDatabazi(p, slozka.filePath("slozka.mdb")));
  EXPECT_FALSE(db::PripojitDatabazi(p, slozka.filePath("neni.mdb")));
  EXPECT_FALSE(QFile::exists(slozka.filePath("neni.mdb")));
}

// The schema may grow: a column the program does not know leaves the file ours; one it needs
// and the file lacks makes it foreign, before any statement could fail on it.
TEST(Databaze, ExtraColumnsAreAllowedMissingOnesRefused) {
  // Each case starts from a freshly created file, changes one column, then connects; nase says
  // whether the result still counts as the program's database.
  QTemporaryDir slozka;
  const struct {
    const char* nazev;
    const char* zmena;
    bool nase;
  } pripady[] = {
      {"navic.mdb", "ALTER TABLE Faktura ADD COLUMN Poznamka VARCHAR(40)", true},
      {"polozky-navic.mdb", "ALTER TABLE Polozky ADD COLUMN Sklad INTEGER", true},
      {"bez-uhrady.mdb", "ALTER TABLE Faktura DROP COLUMN Uhrada", false},
      {"bez-kodu.mdb", "ALTER TABLE Polozky DROP COLUMN Kod", false},
  };
  // The change runs in its own block, so its connection is closed before PripojitDatabazi opens
  // the file.
  for (const auto& p : pripady) {
    const QString cesta = slozka.filePath(p.nazev);
    ASSERT_TRUE(db::ZalozitDatabazi(cesta));
    {
      db::Pripojeni upravy;
      ASSERT_TRUE(upravy.otevri(cesta));
      upravy.proved(p.zmena);
    }
    db::Pripojeni pripojeni;
    EXPECT_EQ(db::PripojitDatabazi(pripojeni, cesta), p.nase) << p.nazev;
    if (!p.nase) {
      // A missing column gives the same reason text as a file that is not a database at all.
      EXPECT_EQ(pripojeni.duvodNeotevreni(), "Soubor není databází programu Tarvion.") << p.nazev;
    }
  }
}

// The folder "chybi" does not exist, so creation fails, and the parent folder is left with no
// file, not even a partial one.
TEST(Databaze, CreatingFailsCleanlyWhereTheFolderCannotBeWritten) {
  QTemporaryDir slozka;
  EXPECT_FALSE(db::ZalozitDatabazi(slozka.filePath("chybi/Tarvion.mdb")));
  EXPECT_TRUE(QDir(slozka.path()).entryList(QDir::Files).isEmpty());
}

// The file must be plain SQLite: the stock sqlite3 shell adds a row, runs the substr form that
// prelozJetSql produces, and checks integrity. Without the shell the test is skipped.
TEST(Databaze, TheStockShellReadsAndWritesTheFile) {
  const QString shell = QStandardPaths::findExecutable("sqlite3");
  if (shell.isEmpty()) GTEST_SKIP() << "sqlite3 shell not installed";
  DocasnaDatabaze d;
  vlozFakturu(d.pripojeni, "FA20170001");
  QProcess proces;
  proces.start(shell, {d.cesta,
                       "INSERT INTO Faktura (Cislo) VALUES ('FA20170002'); "
                       "SELECT Cislo FROM Faktura WHERE substr(substr(Cislo, -8), 1, 4) "
                       "= '2017' ORDER BY Id; PRAGMA integrity_check;"});
  ASSERT_TRUE(proces.waitForFinished());
  EXPECT_EQ(proces.exitCode(), 0) << proces.readAllStandardError().toStdString();
  // Both 2017 invoices in Id order, then "ok" from the integrity check; any other output means the
  // file or the translated query is not what the shell expects.
  EXPECT_EQ(QString::fromUtf8(proces.readAllStandardOutput()), "FA20170001\nFA20170002\nok\n");
}

TEST(Databaze, LeftoversOfAnInterruptedCreationAreClearedAndNothingElse) {
  QTemporaryDir slozka;
  const QString cesta = slozka.filePath("Tarvion.mdb");
  const QStringList nase = {"Tarvion.mdb.zakladani-a1B2c3", "Tarvion.mdb.zakladani-a1B2c3-journal",
                            "Tarvion.mdb.zakladani-Zz9900-wal", ".Tarvion.mdb.tarvion-q1W2e3",
                            ".Tarvion.mdb.tarvion-q1W2e3-journal"};
  const QStringList cizi = {"Tarvion.mdb.backup", "Tarvion.mdb.zakladani-abc",
                            "Tarvion.mdb.zakladani-a1B2c3.txt", "Jiny.mdb.zakladani-a1B2c3",
                            "Tarvion.mdb"};
  for (const QString& jmeno : nase + cizi) {
    QFile f(slozka.filePath(jmeno));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  db::UklidPoZalozeni(cesta);
  for (const QString& jmeno : nase)
    EXPECT_FALSE(QFileInfo::exists(slozka.filePath(jmeno))) << jmeno.toStdString();
  for (const QString& jmeno : cizi)
    EXPECT_TRUE(QFileInfo::exists(slozka.filePath(jmeno))) << jmeno.toStdString();
}

// Another program writing the database holds it locked. Opening waits for it a while and,
// when the lock stays, says the file is busy: it is not a foreign or damaged file.
// What a caller may act on comes with the error: a file that is no database, one that may
// only be read.
TEST(Databaze, ErrorsOfTheEngineSayTheirKind) {
  // A file of 4096 'x' bytes opens in read mode, and the error only comes when a statement is
  // prepared; its kind is NeniDatabaze.
  DocasnaDatabaze d;
  const QString cizi = d.slozka.filePath("cizi.mdb");
  zapis(cizi, QByteArray(4096, 'x'));
  try {
    db::sqlite::Otevri(cizi, db::sqlite::Rezim::Cteni)->priprav("SELECT 1 FROM Faktura", {});
    ADD_FAILURE() << "a file of x's read as a database";
  } catch (const db::ChybaDatabaze& chyba) {
    EXPECT_EQ(chyba.druh(), db::DruhChyby::NeniDatabaze) << chyba.text().toStdString();
  }
  // A read-only connection says so through jenProCteni(); the write fails when dalsi() steps the
  // statement, not when priprav() prepares it, with kind JenProCteni and a Czech text.
  const auto jenCteni = db::sqlite::Otevri(d.cesta, db::sqlite::Rezim::Cteni);
  EXPECT_TRUE(jenCteni->jenProCteni());
  try {
    jenCteni->priprav("INSERT INTO Faktura (Cislo) VALUES ('FA20170001')", {})->dalsi();
    ADD_FAILURE() << "written through a read-only connection";
  } catch (const db::ChybaDatabaze& chyba) {
    EXPECT_EQ(chyba.druh(), db::DruhChyby::JenProCteni) << chyba.text().toStdString();
    EXPECT_TRUE(chyba.text().startsWith("Do databáze nelze zapisovat")) << chyba.text().toStdString();
  }
}

// One connection holds the write lock; a new connection and an older one both report it as busy,
// and the new one gets in once the lock goes.
TEST(Databaze, ALockedDatabaseIsBusyNotForeignAndOpensOnceReleased) {
  DocasnaDatabaze d;
  // Connected before the lock is taken, so the later insert tests a statement on a connection that
  // is already open.
  db::Pripojeni drivePripojene;
  ASSERT_TRUE(db::PripojitDatabazi(drivePripojene, d.cesta));
  d.pripojeni.proved("BEGIN EXCLUSIVE");
  vlozFakturu(d.pripojeni, "FA20170001");
  db::Pripojeni druhe;
  // The connection fails, but bylaZaneprazdnena() separates "busy" from "not our file".
  EXPECT_FALSE(db::PripojitDatabazi(druhe, d.cesta));
  EXPECT_TRUE(druhe.bylaZaneprazdnena());
  EXPECT_EQ(druhe.duvodNeotevreni(), "Databázi právě používá jiný program.");
  // A statement of a program connected before waits as long, then says the same in Czech.
  try {
    // The insert on the connection opened earlier waits the same time, then fails with kind
    // Zaneprazdnena.
    vlozFakturu(drivePripojene, "FA20170002");
    ADD_FAILURE() << "written through another program's lock";
  } catch (const db::ChybaDatabaze& chyba) {
    EXPECT_EQ(chyba.text(), "Databázi právě používá jiný program.");
    EXPECT_EQ(chyba.druh(), db::DruhChyby::Zaneprazdnena);
  }

  // The lock goes while the second program waits: it connects and sees the write.
  std::thread jinyProgram([&d] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    d.pripojeni.proved("COMMIT");
  });
  const bool pripojeno = db::PripojitDatabazi(druhe, d.cesta);
  // Joined before ASSERT_TRUE: an assertion returns from the test, and destroying a std::thread
  // that is still joinable ends the program.
  jinyProgram.join();
  ASSERT_TRUE(pripojeno) << druhe.duvodNeotevreni().toStdString();
  // A successful connection clears the busy flag and the reason text from the failed attempt on
  // the same object.
  EXPECT_FALSE(druhe.bylaZaneprazdnena());
  EXPECT_EQ(druhe.duvodNeotevreni(), "");
  // The second connection sees the row committed by the first, so the count is 1.
  EXPECT_EQ(jednaHodnota(druhe, "SELECT COUNT(*) FROM Faktura").toInt(), 1);

  // A file that is not ours is said as such, not as busy.
  const QString cizi = d.slozka.filePath("cizi.mdb");
  zapis(cizi, "Tohle není databáze.\n");
  db::Pripojeni treti;
  // A plain text file is refused as not being a database, and the busy flag stays false.
  EXPECT_FALSE(db::PripojitDatabazi(treti, cizi));
  EXPECT_FALSE(treti.bylaZaneprazdnena());
  EXPECT_EQ(treti.duvodNeotevreni(), "Soubor není databází programu Tarvion.");
}
