// The storage behind its interface, run over both engines (the SQLite file and a real
// PostgreSQL server started for the tests): values as the program reads them, the dialect,
// new rows' Id, transactions, error kinds, case folding, the columns' check, the schema's
// version, stopping a long query, and an invoice with items whose sums are exact.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <sys/wait.h>

#include "cli/KodUkonceni.h"
#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "db/JetSql.h"
#include "db/Schema.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "invoices/Penize.h"
#include "settings/Nastaveni.h"
#include "tests/ServerVTestu.h"

using db::DruhChyby;
using db::Stroj;

namespace {

// Every TEST_P below runs once for each engine value given at instantiation. Each run gets a fresh
// database from DatabazeNaStroji and a pinned clock, so dates derived from "today" come out the
// same every time.
class UlozisteTest : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    // Pins Hodiny to 5 March 2024 10:30. A 14-day term set from today therefore gives the due date
    // 2024-03-19, as AnInvoiceWithItemsHasExactSums expects.
    Hodiny::nastav(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    d_ = std::make_unique<DatabazeNaStroji>(GetParam());
    // A non-empty chyba means the engine's database could not be prepared. The ASSERT stops the
    // test here, so the tests never go on with an unusable connection.
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
  }
  // An empty QDateTime releases the pinned clock, so the fixed date does not carry over into tests
  // that run later.
  void TearDown() override { Hodiny::nastav({}); }
  db::Pripojeni& p() { return d_->pripojeni; }
  // Runs a query and returns the first column of its first row, or a null QVariant when no row
  // comes back. Any further rows are never read.
  QVariant jedna(const QString& sql, const QVariantList& parametry = {}) {
    db::Prikaz prikaz(p(), sql, parametry);
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  // Runs a statement that is expected to fail and returns the kind of the ChybaDatabaze it throws,
  // copying the message when text is given. When nothing is thrown, the result is Jina.
  DruhChyby druhChyby(const QString& sql, const QVariantList& parametry,
                      QString* text = nullptr) {
    try {
      p().proved(sql, parametry);
    } catch (const db::ChybaDatabaze& c) {
      if (text) *text = c.text();
      return c.druh();
    }
    return DruhChyby::Jina;
  }

  // Owns the engine's database for one test; SetUp creates it again for each test.
  std::unique_ptr<DatabazeNaStroji> d_;
};

TEST_P(UlozisteTest, ValuesComeBackAsTheProgramReadsThem) {
  // vloz returns the Id generated for the new row. The name holds an apostrophe, an ampersand and
  // Czech letters, and it must pass through as a bound parameter unchanged.
  const qint64 id = p().vloz(
      "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, DatumUhrady, Castka, Uhrada) "
      "VALUES (?, ?, ?, ?, ?, ?)",
      {"20240001", "O'Brien & Žluťoučký", QDate(2024, 3, 5),
       QDateTime(QDate(2024, 3, 6), QTime(14, 15, 16)), 1234.5678, QVariant()});
  EXPECT_GT(id, 0);
  db::Prikaz r(p(),
               "SELECT Id, Cislo, Nazev1, DatumVystaveni, DatumUhrady, Castka, Uhrada "
               "FROM Faktura WHERE Nazev1 = ?",
               {"O'Brien & Žluťoučký"});
  ASSERT_TRUE(r.dalsi());
  EXPECT_EQ(r.hodnota(0), QVariant(id));
  EXPECT_EQ(r.hodnota(1), QVariant(QString("20240001")));
  EXPECT_EQ(r.hodnota(2).toString(), QString::fromUtf8("O'Brien & Žluťoučký"));
  // Dates are read back as ISO text, not as QDate. A value with only a date gives "yyyy-MM-dd".
  EXPECT_EQ(r.hodnota(3), QVariant(QString("2024-03-05")));
  // A timestamp with a time of day is read back as "yyyy-MM-dd hh:mm:ss" text.
  EXPECT_EQ(r.hodnota(4), QVariant(QString("2024-03-06 14:15:16")));
  // Money is read as a double, and 1234.5678 comes back equal to the stored value.
  EXPECT_EQ(r.hodnota(5).typeId(), QMetaType::Double);
  EXPECT_EQ(r.hodnota(5).toDouble(), 1234.5678);
  EXPECT_TRUE(r.hodnota(6).isNull());
  EXPECT_FALSE(r.dalsi());
  // The names as the program spells them, the types as the report engine reads them.
  EXPECT_EQ(r.jmenoSloupce(4), "DatumUhrady");
  // deklarovanyTyp gives the program's own type names, including CURRENCY on the server engine
  // too, whose script declares Castka as NUMERIC (see TheSchemaIsWrittenForTheServer).
  EXPECT_EQ(r.deklarovanyTyp(1), "VARCHAR(16)");
  EXPECT_EQ(r.deklarovanyTyp(3), "DATETIME");
  EXPECT_EQ(r.deklarovanyTyp(5), "CURRENCY");

  // A payment date at midnight is a date alone.
  p().proved("UPDATE Faktura SET DatumUhrady = ? WHERE Id = ?",
             {QDateTime(QDate(2024, 3, 7), QTime(0, 0)), id});
  // A timestamp at exactly 00:00 is read as a date alone, "2024-03-07", not "2024-03-07 00:00:00".
  EXPECT_EQ(jedna("SELECT DatumUhrady FROM Faktura"), QVariant(QString("2024-03-07")));

  // Flags are 0/1 numbers; counts are whole.
  p().proved("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PouzeText) VALUES (?, ?, ?)",
             {id, "text", true});
  db::Prikaz pol(p(), "SELECT PouzeText, Count(*) AS Pocet FROM Polozky GROUP BY PouzeText", {});
  ASSERT_TRUE(pol.dalsi());
  // The bound true is read back as the integer 1 of type qint64, not as a bool.
  EXPECT_EQ(pol.hodnota(0), QVariant(qint64(1)));
  EXPECT_EQ(pol.deklarovanyTyp(0), "BOOLEAN");
  EXPECT_EQ(pol.hodnota(1), QVariant(qint64(1)));
  // A computed column such as Count(*) has no declared type, so it reports an empty string.
  EXPECT_EQ(pol.deklarovanyTyp(1), "");
}

TEST_P(UlozisteTest, TheJetIdiomsAreTranslated) {
  for (const char* c : {"FA20230007", "FA20240001", "FA20240002"})
    p().proved("INSERT INTO Faktura (Cislo, DatumVystaveni) VALUES (?, #2024-03-05#);", {c});
  // Two of the three numbers contain the year 2024. ORDER BY Id DESC with TOP 1 picks the one
  // inserted last, FA20240002.
  EXPECT_EQ(jedna("SELECT TOP 1 Cislo FROM Faktura WHERE " + db::kRokCisla +
                  " = ? ORDER BY Id DESC",
                  {"2024"}),
            QVariant(QString("FA20240002")));
  // For FA20230007, LEFT(Cislo, 2) is "FA" and RIGHT(Cislo, 1) is "7", which gives "FA7". Id 1 is
  // the first row of a fresh database.
  EXPECT_EQ(jedna("SELECT LEFT(Cislo, 2) || RIGHT(Cislo, 1) FROM Faktura WHERE Id = ?", {1}),
            QVariant(QString("FA7")));
  // The '?' inside quotes is a literal, not a parameter, so no value is bound. All three rows
  // share the date, hence the count of 3.
  EXPECT_EQ(jedna("SELECT Count(*) FROM Faktura WHERE DatumVystaveni = #2024-03-05# AND "
                  "Cislo <> '?'"),
            QVariant(qint64(3)));
}

TEST_P(UlozisteTest, ANewRowsIdComesFromItsInsert) {
  const qint64 a = p().vloz("INSERT INTO Faktura (Cislo) VALUES (?)", {"1"});
  // A trailing semicolon must not keep vloz from returning the new Id.
  const qint64 b = p().vloz("INSERT INTO Faktura (Cislo) VALUES (?);", {"2"});
  EXPECT_GT(b, a);
  EXPECT_EQ(jedna("SELECT Cislo FROM Faktura WHERE Id = ?", {b}), QVariant(QString("2")));
}

TEST_P(UlozisteTest, ATransactionIsAllOrNothing) {
  {
    // A Transakce that leaves its scope without potvrd() rolls back, so the row below disappears.
    db::Transakce t(p());
    p().proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"zmizi"});
  }
  EXPECT_EQ(jedna("SELECT Count(*) FROM Faktura").toInt(), 0);
  {
    db::Transakce t(p());
    p().proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"zustane"});
    // Only potvrd() keeps the insert.
    t.potvrd();
  }
  EXPECT_EQ(jedna("SELECT Count(*) FROM Faktura").toInt(), 1);
  // An error inside leaves nothing behind either, and the connection works on.
  try {
    db::Transakce t(p());
    p().proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"druha"});
    // "ZUSTANE" equals the kept "zustane" apart from letter case, so it throws Duplicita before
    // potvrd(). Unwinding then rolls back "druha" as well.
    p().proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"ZUSTANE"});
    t.potvrd();
    ADD_FAILURE() << "a duplicate number was accepted";
  } catch (const db::ChybaDatabaze& c) {
    EXPECT_EQ(c.druh(), DruhChyby::Duplicita);
  }
  // Still one row: "druha" is gone, and the count shows the connection still answers after the
  // error.
  EXPECT_EQ(jedna("SELECT Count(*) FROM Faktura").toInt(), 1);
}

TEST_P(UlozisteTest, ErrorsHaveTheirKindsAndCzechSentences) {
  p().proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"FA1"});
  QString text;
  // "fa1" collides with "FA1" because uniqueness ignores letter case. The message names the column
  // and says the value must be unique.
  EXPECT_EQ(druhChyby("INSERT INTO Faktura (Cislo) VALUES (?)", {"fa1"}, &text),
            DruhChyby::Duplicita);
  EXPECT_TRUE(text.contains("Cislo")) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromUtf8("jedinečná"))) << text.toStdString();
  // Seventeen nines exceed VARCHAR(16), and the message quotes the limit 16.
  EXPECT_EQ(druhChyby("INSERT INTO Faktura (Cislo) VALUES (?)", {QString(17, u'9')}, &text),
            DruhChyby::PrilisDlouhy);
  EXPECT_TRUE(text.contains("16")) << text.toStdString();
  // An item inserted without OznaceniDodavky gives ChybiHodnota, and the message names that
  // column.
  EXPECT_EQ(druhChyby("INSERT INTO Polozky (Id_Faktura) VALUES (?)", {1}, &text),
            DruhChyby::ChybiHodnota);
  EXPECT_TRUE(text.contains("OznaceniDodavky")) << text.toStdString();
  // An unknown table is not a classified error, so it falls to Jina with the generic "Chyba
  // databáze: " prefix.
  EXPECT_EQ(druhChyby("SELECT Nic FROM Nikde", {}, &text), DruhChyby::Jina);
  EXPECT_TRUE(text.startsWith(QString::fromUtf8("Chyba databáze: "))) << text.toStdString();
  // Czech letters count as the same number in either case, on the index too.
  p().proved("INSERT INTO Faktura (Cislo) VALUES (?)", {QString::fromUtf8("ŽŠ1")});
  // The engines differ here: the server expects Duplicita for ŽŠ1 against žš1. For SQLite the
  // expected value is Jina, which druhChyby returns both for an unclassified error and for an
  // insert that goes through.
  EXPECT_EQ(druhChyby("INSERT INTO Faktura (Cislo) VALUES (?)", {QString::fromUtf8("žš1")}),
            GetParam() == Stroj::Postgres ? DruhChyby::Duplicita : DruhChyby::Jina);
}

TEST_P(UlozisteTest, InvoiceNumbersIgnoreLetterCaseCzechOnesIncluded) {
  // KnihaFaktur works over the same connection, so the rows inserted directly below are visible to
  // it.
  KnihaFaktur kniha(p());
  for (const char* c : {"FA20170002", "ŽŠ120150001", "čř20150002"})
    p().proved("INSERT INTO Faktura (Cislo) VALUES (?)", {QString::fromUtf8(c)});
  // ExistujeCislo matches whole numbers regardless of case, Czech letters included. The prefix
  // FA2017000 does not match, and neither does S in place of Š.
  EXPECT_TRUE(kniha.ExistujeCislo("fa20170002"));
  EXPECT_FALSE(kniha.ExistujeCislo("FA2017000"));
  EXPECT_TRUE(kniha.ExistujeCislo(QString::fromUtf8("žš120150001")));
  EXPECT_TRUE(kniha.ExistujeCislo(QString::fromUtf8("ČŘ20150002")));
  EXPECT_FALSE(kniha.ExistujeCislo(QString::fromUtf8("ŽS120150001")));
  // ŽŠ120150001 and čř20150002 both fall in 2015 and FA20170002 falls in 2017. Years are listed
  // once each, ascending, and 2015 counts two invoices.
  EXPECT_EQ(kniha.SeznamRoku(), QStringList({"2015", "2017"}));
  EXPECT_EQ(kniha.PocetFakturRoku(2015), 2);
  EXPECT_EQ(kniha.PosledniCisloRoku(2017), "FA20170002");
}

TEST_P(UlozisteTest, TheColumnsAndTheVersionAreThoseOfTheProgram) {
  EXPECT_EQ(p().verze(), db::kVerzeSchematu);
  for (const QString& t : {QStringLiteral("Faktura"), QStringLiteral("Polozky")}) {
    // sloupceTabulky reads the live table's columns. Their names and order must equal the
    // program's list for that table.
    const QStringList sloupce = p().spojeni().sloupceTabulky(t);
    EXPECT_EQ(sloupce.join(", "), db::SeznamSloupcu(db::SloupceTabulky(t)));
    // Against the current schema version, no column is reported missing.
    EXPECT_TRUE(db::ChybejiciSloupce(t, sloupce, db::kVerzeSchematu).isEmpty());
  }
  // An unknown table gives an empty list, not an exception.
  EXPECT_TRUE(p().spojeni().sloupceTabulky("Nikde").isEmpty());
  EXPECT_EQ(jedna("SELECT Verze FROM Verze").toInt(), db::kVerzeSchematu);
  // nastavVerziSchematu writes the stored version, and verzeSchematu reads it back from the
  // database.
  p().spojeni().nastavVerziSchematu(7);
  EXPECT_EQ(p().spojeni().verzeSchematu(), 7);
}

TEST_P(UlozisteTest, ALongQueryStopsWhenAsked) {
  QElapsedTimer hodiny;
  hodiny.start();
  // The interrupt callback is asked while the query runs, and it starts returning true after 200
  // ms. It captures the local timer by reference and is cleared below, before the timer goes out
  // of scope.
  p().spojeni().nastavPreruseni([&] { return hodiny.elapsed() > 200; });
  QString text;
  // A recursive CTE that counts to a billion runs long enough to be stopped on either engine.
  EXPECT_EQ(druhChyby("WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE "
                      "n < 1000000000) SELECT Count(*) FROM r",
                      {}, &text),
            DruhChyby::Prerusena);
  EXPECT_EQ(text, QString::fromUtf8("Příkaz databáze byl přerušen."));
  // The query must stop long before it could finish, here within 10 s.
  EXPECT_LT(hodiny.elapsed(), 10000);
  // An empty function removes the callback. The next query shows the connection still works after
  // an interrupted statement.
  p().spojeni().nastavPreruseni({});
  EXPECT_EQ(jedna("SELECT 1 + 1").toInt(), 2);
}

TEST_P(UlozisteTest, AReportQueryIsOneReadingStatement) {
  // kurzor() inspects the prepared statement without running it, so the unbound ? does no harm
  // here.
  db::Prikaz cte(p(), "SELECT Cislo FROM Faktura WHERE Id = ?", {});
  EXPECT_TRUE(cte.kurzor().jenCte());
  EXPECT_TRUE(cte.kurzor().jedinyPrikaz());
  // A second statement after the semicolon means the text is not a single statement.
  db::Prikaz dva(p(), "SELECT 1; DELETE FROM Faktura", {});
  EXPECT_FALSE(dva.kurzor().jedinyPrikaz());
  db::Prikaz pise(p(), "DELETE FROM Faktura WHERE Id = ?", {});
  EXPECT_FALSE(pise.kurzor().jenCte());
  // Text that holds only a comment counts as empty.
  db::Prikaz nic(p(), "  -- jen komentář\n", {});
  EXPECT_TRUE(nic.kurzor().jePrazdny());
}

TEST_P(UlozisteTest, AnInvoiceWithItemsHasExactSums) {
  KnihaFaktur kniha(p());
  // The invoice has a 14-day term. With the clock pinned to 2024-03-05, the due date read below is
  // 2024-03-19.
  const int id = kniha.VlozFakturu("20240001", "PP", "CZK", 14);
  ASSERT_GT(id, 0);
  TNastaveni nastaveni;
  // Rounding is off, so Castka should be the exact item sum, taken only to whole haléře.
  nastaveni.ZaokrouhlFakturu = static_cast<int>(ZaokrouhleniFaktury::Nezaokrouhlovat);
  OtevrenaFaktura faktura(p(), nastaveni);
  ASSERT_TRUE(faktura.nacti(id));
  EXPECT_EQ(faktura.hlavicka().text("DatumSplatnosti"), "2024-03-19");
  qint64 desetitisiciny = 0;
  for (int i = 0; i < 30; ++i) {
    faktura.polozky().pridej();
    faktura.polozky().nastav("OznaceniDodavky", QString("položka %1").arg(i));
    // Amounts such as 1000.1033 have four decimals that a double cannot hold exactly, so summing
    // the doubles would drift.
    faktura.polozky().nastav("CenaCelkem", 0.1 + i * 1000.0033);
    faktura.UlozPolozku();
    // The expected sum is kept in integer ten-thousandths. Item 0 adds 1000 and item 1 adds
    // 10001033; for exact items, all thirty make 30·1000 + 10000033·435 = 4350044355.
    desetitisiciny += std::llround((0.1 + i * 1000.0033) * 10000.0);
  }
  EXPECT_EQ(kniha.PocetPolozek(id), 30);
  // SoucetPolozek must equal the integer sum exactly when taken to four decimals.
  EXPECT_EQ(std::llround(kniha.SoucetPolozek(id, "CenaCelkem") * 10000.0), desetitisiciny);
  db::DataSet h(p());
  h.nastavSql("SELECT Castka FROM Faktura WHERE Id = ?", {id});
  h.otevri();
  // The total rounded to the haléř, halves to even, in integers.
  qint64 halere = desetitisiciny / 100;
  const qint64 zbytek = desetitisiciny % 100;
  if (zbytek > 50 || (zbytek == 50 && halere % 2 != 0)) ++halere;
  // Castka read through DataSet::penize must equal the rounded total, compared in ten-thousandths.
  EXPECT_EQ(std::llround(h.penize("Castka") * 10000.0), halere * 100);

  // Saved and read again with the header's edits.
  faktura.nastav("Nazev1", QString::fromUtf8("Řezník & syn"));
  // uloz writes the header edit. Reading the invoice again shows the edit, and all 30 items are
  // still there.
  faktura.uloz();
  ASSERT_TRUE(faktura.nacti(id));
  EXPECT_EQ(faktura.hlavicka().text("Nazev1"), QString::fromUtf8("Řezník & syn"));
  EXPECT_EQ(faktura.polozky().pocetRadku(), 30);
}

TEST(DialektPostgres, TranslatesTheJetIdiomsAndNumbersTheParameters) {
  // Only the text translation is checked here, so no database is needed.
  const db::Dialekt& d = db::postgres::DialektPostgres();
  // The semicolon is dropped and TOP 3 becomes LIMIT 3 at the end. Each ? outside quotes becomes
  // $1, $2 in order, while the one inside 'a?b' stays as it is.
  EXPECT_EQ(d.preloz("SELECT TOP 3 Cislo FROM Faktura WHERE Cislo = ? AND Nazev1 <> 'a?b' "
                     "AND DatumPlneni > #2024-01-02# AND Mena = ?;"),
            "SELECT Cislo FROM Faktura WHERE Cislo = $1 AND Nazev1 <> 'a?b' "
            "AND DatumPlneni > DATE '2024-01-02' AND Mena = $2 LIMIT 3");
  // A ? inside a -- comment is not a parameter, so the real one becomes $1.
  EXPECT_EQ(d.preloz("SELECT LEFT(RIGHT(Cislo, 8), 4) -- kde?\nFROM Faktura WHERE Id = ?"),
            "SELECT LEFT(RIGHT(Cislo, 8), 4) -- kde?\nFROM Faktura WHERE Id = $1");
  // CAST to INTEGER becomes BIGINT; PostgreSQL's INTEGER is 32-bit.
  EXPECT_EQ(d.preloz("SELECT Sum(CAST(round(DPH * 10000) AS INTEGER)) FROM Polozky"),
            "SELECT Sum(CAST(round(DPH * 10000) AS BIGINT)) FROM Polozky");
  // A Jet literal with a time of day becomes a TIMESTAMP literal.
  EXPECT_EQ(d.preloz("SELECT #2024-01-02 10:11:12#"), "SELECT TIMESTAMP '2024-01-02 10:11:12'");
  // SQLite's translation stays its own.
  EXPECT_EQ(db::prelozJetSql("SELECT LEFT(Cislo, 2) FROM Faktura WHERE Id = ?"),
            "SELECT substr(Cislo, 1, 2) FROM Faktura WHERE Id = ?");
}

// The queries of the delivered templates, as the report engine runs them (":Name" bound as a
// parameter), run on the engine and read to the end.
TEST_P(UlozisteTest, TheDeliveredTemplatesQueriesRun) {
  KnihaFaktur kniha(p());
  // One invoice numbered FA20240001 gets one item, so a template query for the year 2024 should
  // find exactly one row.
  const int id = kniha.VlozFakturu("FA20240001", "PP", "CZK", 14);
  ASSERT_GT(id, 0);
  p().proved(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, "
      "SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (?, 'x', 2, 10.5, 21, 21, 4.41, 25.41, 0)",
      {id});
  // TARVION_ZDROJE is a macro giving the source folder. Every .fr3 template in resources/Ses is
  // scanned, in name order.
  const QDir ses(QStringLiteral(TARVION_ZDROJE) + "/resources/Ses");
  int dotazu = 0;
  for (const QString& jmeno : ses.entryList({"*.fr3"}, QDir::Files, QDir::Name)) {
    QFile f(ses.filePath(jmeno));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << jmeno.toStdString();
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
      // Only start elements are looked at; one without a SQL.Text attribute is skipped.
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      const QString sql = xml.attributes().value("SQL.Text").toString();
      if (sql.isEmpty()) continue;
      QVariantList parametry;
      // The :Name placeholders are collected in order, so the values line up with the ? marks that
      // replace them. IdFaktury gets the invoice Id, AktualniRok gets 2024, and any other name
      // gets true.
      static const QRegularExpression parametr(":(\\w+)");
      QString sOtazniky = sql;
      for (auto m = parametr.globalMatch(sql); m.hasNext();) {
        const QString nazev = m.next().captured(1);
        parametry << (nazev == "IdFaktury" ? QVariant(id)
                      : nazev == "AktualniRok" ? QVariant(2024)
                                               : QVariant(true));
      }
      // Once the values are collected, each :Name becomes ? for the engine.
      sOtazniky.replace(parametr, "?");
      ++dotazu;
      try {
        // Every row is stepped through, so errors that appear only while reading are caught too.
        db::Prikaz prikaz(p(), sOtazniky, parametry);
        int radku = 0;
        while (prikaz.dalsi()) ++radku;
        // The year's overview finds the one invoice of 2024 (its number read as a number).
        if (sql.contains(":AktualniRok")) {
          EXPECT_EQ(radku, 1) << jmeno.toStdString();
        }
      } catch (const db::ChybaDatabaze& c) {
        // A failing query is recorded with its file and SQL, and the scan goes on to the other
        // queries.
        ADD_FAILURE() << jmeno.toStdString() << ": " << c.text().toStdString() << "\n"
                      << sql.toStdString();
      }
    }
  }
  // More than ten queries must run, so a scan that finds no templates cannot pass on nothing.
  EXPECT_GT(dotazu, 10);
}

// Runs every UlozisteTest case on both engines; JmenoStroje names the instances.
INSTANTIATE_TEST_SUITE_P(OboustrojeTest, UlozisteTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

// What only the server has: its connection's failures, the schema command.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every ServerTest needs the shared test server. If it is not running, the test stops and
    // reports why.
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
  }
  // jeden() returns the one shared server. Each test creates its own database with novaDatabaze,
  // so the tests do not see each other's rows.
  ServerVTestu& server = ServerVTestu::jeden();
};

TEST_F(ServerTest, AFailedConnectionSaysWhyInCzech) {
  db::Pripojeni p;
  // The address names a database that does not exist on the server.
  EXPECT_FALSE(p.otevriServer(server.adresa("neni_tu")));
  EXPECT_TRUE(p.duvodNeotevreni().contains(QString::fromUtf8("„neni_tu“ na serveru")))
      << p.duvodNeotevreni().toStdString();
  EXPECT_FALSE(p.jeOtevreno());

  // A port nobody listens on.
  EXPECT_FALSE(p.otevriServer("postgresql://postgres@127.0.0.1:1/x?connect_timeout=2"));
  // A port with nothing listening gives the "server not running" sentence.
  EXPECT_TRUE(p.duvodNeotevreni().contains(QString::fromUtf8("neběží")))
      << p.duvodNeotevreni().toStdString();

  // A database without our tables is not ours.
  const QString prazdna = server.novaDatabaze();
  // An existing database without the program's tables is refused as not the program's.
  EXPECT_FALSE(p.otevriServer(prazdna));
  EXPECT_EQ(p.duvodNeotevreni(),
            QString::fromUtf8("Databáze na serveru není databází programu Tarvion."));
}

TEST_F(ServerTest, ThePasswordComesFromThePgpassFileOnly) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  // ZalozitNaServeru creates the schema in the new, empty database.
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  const QString uzivatel = QString::fromLatin1(ServerVTestu::kUzivatelSHeslem);
  QString sHeslem = adresa;
  // The same address, but with the user that has a password in place of postgres.
  sHeslem.replace("postgres@", uzivatel + "@");
  QTemporaryDir slozka;
  const QString pgpass = slozka.filePath("pgpass");
  // Writes one pgpass line of the form host:port:database:user:password and makes the file
  // readable by its owner only. libpq ignores a pgpass file that others can read.
  auto zapisHeslo = [&](const QString& heslo) {
    QFile f(pgpass);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n")
                .arg(server.port())
                .arg(uzivatel, heslo)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  };
  const QByteArray predtim = qgetenv("PGPASSFILE");
  // PGPASSFILE points libpq at this file; the previous value is kept so it can be restored at the
  // end.
  qputenv("PGPASSFILE", pgpass.toLocal8Bit());

  zapisHeslo("spatne");
  db::Pripojeni p;
  EXPECT_FALSE(p.otevriServer(sHeslem));
  EXPECT_TRUE(p.duvodNeotevreni().contains(QString::fromUtf8("chybné jméno nebo heslo")))
      << p.duvodNeotevreni().toStdString();
  EXPECT_TRUE(p.duvodNeotevreni().contains(uzivatel)) << p.duvodNeotevreni().toStdString();
  // The message names the user but never repeats the password.
  EXPECT_FALSE(p.duvodNeotevreni().contains("spatne"));

  zapisHeslo(QString::fromLatin1(ServerVTestu::kHeslo));
  // Signed in, but without a right to the tables: said as it is, not as a foreign database.
  EXPECT_FALSE(p.otevriServer(sHeslem));
  EXPECT_TRUE(p.duvodNeotevreni().contains(QString::fromUtf8("oprávnění")))
      << p.duvodNeotevreni().toStdString();
  db::Pripojeni vlastnik;
  ASSERT_TRUE(vlastnik.otevriServer(adresa));
  // The owner's connection grants the rights. After that, the same Pripojeni opens and can write.
  vlastnik.proved("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " +
                  uzivatel);
  ASSERT_TRUE(p.otevriServer(sHeslem)) << p.duvodNeotevreni().toStdString();
  p.proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"20240001"});
  if (predtim.isNull())
    qunsetenv("PGPASSFILE");
  else
    qputenv("PGPASSFILE", predtim);
}

TEST_F(ServerTest, TwoConnectionsShareTheNumbersAndTheIds) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  db::Pripojeni a, b;
  ASSERT_TRUE(a.otevriServer(adresa));
  ASSERT_TRUE(b.otevriServer(adresa));
  // Ids from both connections go into one set. Forty distinct values show that the two connections
  // share one Id sequence.
  QSet<qint64> id;
  for (int i = 0; i < 20; ++i) {
    id << a.vloz("INSERT INTO Faktura (Cislo) VALUES (?)", {QString("A%1").arg(i)});
    id << b.vloz("INSERT INTO Faktura (Cislo) VALUES (?)", {QString("B%1").arg(i)});
  }
  EXPECT_EQ(id.size(), 40);
  // The insert is the judge of a number taken by the other one.
  try {
    // "a7" collides with "A7", inserted through the other connection, because letter case is
    // ignored.
    b.proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"a7"});
    ADD_FAILURE() << "a number taken by another connection was accepted";
  } catch (const db::ChybaDatabaze& c) {
    EXPECT_EQ(c.druh(), DruhChyby::Duplicita);
  }
  // What one has not committed the other does not see.
  db::Transakce t(a);
  a.proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"neviditelna"});
  db::Prikaz pocet(b, "SELECT Count(*) FROM Faktura", {});
  ASSERT_TRUE(pocet.dalsi());
  EXPECT_EQ(pocet.hodnota(0).toInt(), 40);
}

TEST_F(ServerTest, ARowAnotherUserHoldsIsBusyAfterAWait) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  db::Pripojeni a, b;
  ASSERT_TRUE(a.otevriServer(adresa));
  ASSERT_TRUE(b.otevriServer(adresa));
  const qint64 id = a.vloz("INSERT INTO Faktura (Cislo, Castka) VALUES (?, 0)", {"1"});
  // a holds a lock on the row by updating it inside a transaction that stays open.
  db::Transakce drzi(a);
  a.proved("UPDATE Faktura SET Castka = 1 WHERE Id = ?", {id});
  // lock_timeout makes b's update fail after 200 ms instead of waiting for a to finish.
  b.spojeni().provedSkript("SET lock_timeout = '200ms'");  // the wait shortened for the test
  try {
    b.proved("UPDATE Faktura SET Castka = 2 WHERE Id = ?", {id});
    ADD_FAILURE() << "a held row was written";
  } catch (const db::ChybaDatabaze& c) {
    // The lock timeout is reported as Zaneprazdnena with a fixed Czech sentence.
    EXPECT_EQ(c.druh(), DruhChyby::Zaneprazdnena);
    EXPECT_EQ(c.text(), QString::fromUtf8("Databázi právě používá jiný program."));
  }
}

TEST_F(ServerTest, ADatabaseWithoutAColumnOfItsVersionIsNotOurs) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  {
    db::Pripojeni p;
    ASSERT_TRUE(p.otevriServer(adresa));
    // Drops a column that the current schema version requires.
    p.proved("ALTER TABLE Polozky DROP COLUMN Kod");
  }
  db::Pripojeni p;
  // A missing column makes the database foreign, not a version mismatch, so vadilaVerze stays
  // false.
  EXPECT_FALSE(p.otevriServer(adresa));
  EXPECT_EQ(p.duvodNeotevreni(),
            QString::fromUtf8("Databáze na serveru není databází programu Tarvion."));
  EXPECT_FALSE(p.vadilaVerze());
}

TEST_F(ServerTest, AReadOnlyDatabaseSaysSo) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  // The database name is the last path segment of the address.
  const QString jmeno = adresa.section('/', -1);
  // Through the postgres maintenance database, the new database is set to start new sessions
  // read-only.
  db::postgres::Pripoj(server.adresa("postgres"))
      ->provedSkript("ALTER DATABASE " + jmeno + " SET default_transaction_read_only = on");
  db::Pripojeni p;
  ASSERT_TRUE(p.otevriServer(adresa)) << p.duvodNeotevreni().toStdString();
  // jenProCteni reports the read-only default found when opening.
  EXPECT_TRUE(p.jenProCteni());
  try {
    p.proved("INSERT INTO Faktura (Cislo) VALUES (?)", {"1"});
    ADD_FAILURE() << "a read-only database was written";
  } catch (const db::ChybaDatabaze& c) {
    // A write is refused with the kind JenProCteni.
    EXPECT_EQ(c.druh(), DruhChyby::JenProCteni);
  }
}

TEST_F(ServerTest, TheSchemaIsCreatedOnlyInAnEmptyDatabase) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  // A second creation is refused because the database already holds tables.
  EXPECT_FALSE(db::ZalozitNaServeru(adresa, &duvod));
  EXPECT_TRUE(duvod.contains(QString::fromUtf8("už obsahuje tabulky"))) << duvod.toStdString();
  db::Pripojeni p;
  ASSERT_TRUE(p.otevriServer(adresa)) << p.duvodNeotevreni().toStdString();
  EXPECT_EQ(p.verze(), db::kVerzeSchematu);
  EXPECT_FALSE(p.jenProCteni());

  // A newer program's database is refused, unchanged.
  p.spojeni().nastavVerziSchematu(db::kVerzeSchematu + 1);
  // The stored version is now higher than the program's, so opening fails and vadilaVerze is set.
  db::Pripojeni novejsi;
  EXPECT_FALSE(novejsi.otevriServer(adresa));
  EXPECT_TRUE(novejsi.vadilaVerze());
}

TEST_F(ServerTest, TheSchemaIsWrittenForTheServer) {
  // SablonaServeru returns the schema script text for the server engine.
  const QString s = db::SablonaServeru();
  EXPECT_TRUE(s.contains("Castka NUMERIC(19,4)"));
  EXPECT_TRUE(s.contains("Cislo VARCHAR(16) COLLATE bez_velikosti NOT NULL"));
  EXPECT_TRUE(s.contains("Id INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
  // Cislo is kept unique through an index on lower(Cislo), so numbers that differ only in letter
  // case collide on the server.
  EXPECT_TRUE(s.contains("CREATE UNIQUE INDEX Faktura_Cislo ON Faktura (lower(Cislo))"));
  // The year index uses LEFT(RIGHT(Cislo, 8), 4), the first four of the last eight characters of
  // the number.
  EXPECT_TRUE(s.contains("CREATE INDEX Faktura_Rok ON Faktura (LEFT(RIGHT(Cislo, 8), 4))"));
  EXPECT_FALSE(s.contains("CURRENCY"));
  // The file's script is the SQLite one, word for word as before.
  EXPECT_TRUE(db::SablonaDatabaze().contains("Castka CURRENCY"));
}

}  // namespace

namespace {

// Runs the built program through the shell with all output thrown away. It returns the program's
// exit code, or -1 when the program did not exit normally, for example when killed by a signal.
int spustProgram(const QString& argumenty) {
  const int stav = std::system(
      (QStringLiteral(TARVION_PROGRAM) + " " + argumenty + " >/dev/null 2>&1").toLocal8Bit().constData());
  return WIFEXITED(stav) ? WEXITSTATUS(stav) : -1;
}

TEST_F(ServerTest, TheInitServerCommandAnswersWithItsExitStatus) {
  const QString adresa = server.novaDatabaze();
  // On an empty database the command creates the schema and exits with kHotovo; the connection
  // that follows proves the schema is there.
  EXPECT_EQ(spustProgram("--init-server " + adresa), cli::kHotovo);
  db::Pripojeni p;
  EXPECT_TRUE(p.otevriServer(adresa)) << p.duvodNeotevreni().toStdString();
  // A database with tables stays as it is.
  EXPECT_EQ(spustProgram("--init-server " + adresa), cli::kChyba);
  // Without an address, the command exits with kPouziti.
  EXPECT_EQ(spustProgram("--init-server"), cli::kPouziti);
  // An address naming a database that does not exist gives kChyba.
  EXPECT_EQ(spustProgram("--init-server " + server.adresa("neni_tu")), cli::kChyba);
}

}  // namespace
