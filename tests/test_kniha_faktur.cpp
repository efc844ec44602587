// The invoice book on a fresh database: numbering, years and sums, with no window.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/Penize.h"
#include "tests/DocasnaDatabaze.h"

namespace {

class KnihaFakturTest : public ::testing::Test {
 protected:
  // A fixed clock, so new invoices get 15 March 2017. TearDown's empty QDateTime sets the clock
  // back for the next tests.
  void SetUp() override { Hodiny::nastav(QDateTime(QDate(2017, 3, 15), QTime(10, 30))); }
  void TearDown() override { Hodiny::nastav({}); }
  void vloz(const QString& cislo) {
    // The number is bound as a parameter, so the apostrophe in "X'20180001" reaches the table
    // unchanged.
    db.pripojeni.proved("INSERT INTO Faktura (Cislo) VALUES (?)", {cislo});
  }

  // db is declared before kniha, so the connection exists before KnihaFaktur is constructed from
  // it.
  DocasnaDatabaze db;
  KnihaFaktur kniha{db.pripojeni};
};

TEST_F(KnihaFakturTest, NumbersAndYears) {
  // An empty book reports the text "0", not an empty string.
  EXPECT_EQ(kniha.PosledniCisloRoku(2017), "0");
  EXPECT_EQ(kniha.PosledniIdFaktury(), 0);
  EXPECT_TRUE(kniha.SeznamRoku().isEmpty());

  // Years come from the last eight characters: "FA20170002" gives 2017, and "X'20180001" gives
  // 2018.
  for (const char* c : {"FA20170002", "FA20160009", "20170001", "X'20180001"}) vloz(c);
  // The newest of the year by creation, not the highest.
  EXPECT_EQ(kniha.PosledniCisloRoku(2017), "20170001");
  EXPECT_EQ(kniha.PosledniCisloRoku(2016), "FA20160009");
  EXPECT_EQ(kniha.PosledniCisloRoku(2019), "0");
  EXPECT_EQ(kniha.PocetFakturRoku(2017), 2);
  EXPECT_EQ(kniha.PocetFakturRoku(2019), 0);
  EXPECT_EQ(kniha.SeznamRoku(), QStringList({"2016", "2017", "2018"}));
  EXPECT_EQ(kniha.PosledniIdFaktury(), 4);
  EXPECT_EQ(kniha.CisloFaktury(4), "X'20180001");
  EXPECT_EQ(kniha.CisloFaktury(99), "");
  EXPECT_TRUE(kniha.ExistujeCislo("fa20170002"));
  EXPECT_TRUE(kniha.ExistujeCislo("X'20180001"));
  // "FA2017000" is only a prefix of a stored number, so it does not match.
  EXPECT_FALSE(kniha.ExistujeCislo("FA2017000"));
}

TEST_F(KnihaFakturTest, CzechLettersCountAsTheSameNumberInEitherCase) {
  vloz(QString::fromUtf8("ŽŠ120150001"));
  vloz(QString::fromUtf8("čř20150002"));
  EXPECT_TRUE(kniha.ExistujeCislo(QString::fromUtf8("žš120150001")));
  EXPECT_TRUE(kniha.ExistujeCislo(QString::fromUtf8("Žš120150001")));
  EXPECT_TRUE(kniha.ExistujeCislo(QString::fromUtf8("ČŘ20150002")));
  // Only the case of a letter is ignored: S and Š stay different letters.
  EXPECT_FALSE(kniha.ExistujeCislo(QString::fromUtf8("ŽS120150001")));
  EXPECT_FALSE(kniha.ExistujeCislo(QString::fromUtf8("ŽŠ120150002")));
}

TEST_F(KnihaFakturTest, TheProposedSequenceFollowsTheNewestNumberOfTheYear) {
  EXPECT_EQ(kniha.NavrhPoradi(2017), 1);
  vloz("FA20170041");
  vloz("20170007");
  // The newest number is 20170007, so the proposal is 7 + 1 = 8, even though 41 was inserted
  // earlier.
  EXPECT_EQ(kniha.NavrhPoradi(2017), 8);  // the newest, not the highest
  vloz("X2017ABCD");
  EXPECT_EQ(kniha.NavrhPoradi(2017), 1);  // a tail that is no sequence starts afresh
  vloz("20189999");
  // 9999 + 1 = 10000; the book itself does not cap the proposal.
  EXPECT_EQ(kniha.NavrhPoradi(2018), 10000);  // the dialog holds it to 9999
}

TEST_F(KnihaFakturTest, NewInvoiceTakesTodayAndTheDueDaysAndRefusesADuplicate) {
  ASSERT_TRUE(kniha.VlozFakturu("O'20170001", "H", "EUR", 30));
  db::DataSet f(db.pripojeni);
  f.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {kniha.PosledniIdFaktury()});
  f.otevri();
  EXPECT_EQ(f.text("Cislo"), "O'20170001");
  EXPECT_EQ(f.text("FormaUhrady"), "H");
  EXPECT_EQ(f.text("Mena"), "EUR");
  EXPECT_EQ(f.datum("DatumVystaveni"), QDate(2017, 3, 15));
  EXPECT_EQ(f.datum("DatumPlneni"), QDate(2017, 3, 15));
  // 15 March plus the 30 due days passed in is 14 April.
  EXPECT_EQ(f.datum("DatumSplatnosti"), QDate(2017, 4, 14));
  EXPECT_EQ(f.penize("Castka"), 0.0);
  EXPECT_TRUE(f.jeNull("Uhrada"));

  QString pricina;
  // A number differing only in case counts as a duplicate; the database's reason is written to
  // pricina.
  EXPECT_FALSE(kniha.VlozFakturu("o'20170001", "H", "EUR", 30, &pricina));
  EXPECT_EQ(pricina, QString::fromUtf8(
                         "Hodnota pole Cislo se v databázi již vyskytuje; musí být jedinečná."));
  // A 17-character number is refused for the 16-character limit.
  EXPECT_FALSE(kniha.VlozFakturu("ABCDEFGHI20170001", "H", "EUR", 30, &pricina));  // 17 characters
  EXPECT_EQ(pricina, QString::fromUtf8("Text pole Cislo je delší než povolených 16 znaků."));
  // Neither refused insert left a row behind.
  EXPECT_EQ(kniha.PocetFakturRoku(2017), 1);
}

TEST_F(KnihaFakturTest, ItemSumsAreExactToTheTenThousandth) {
  vloz("20170001");
  vloz("20170002");
  for (double c : {533.30, 508.75, 172.33, 21.12})
    db.pripojeni.proved(
        "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaBezDPH, DPH, "
        "CenaCelkem) VALUES (1, 'x', ?, 0.0001, ?)",
        {c, c});
  db.pripojeni.proved(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem) VALUES (2, 'y', 7)");
  EXPECT_EQ(kniha.SoucetPolozek(1, "CenaCelkem"), 1235.50);  // as doubles: 1235.4999999999998
  EXPECT_EQ(Zaokrouhli(0, kniha.SoucetPolozek(1, "CenaCelkem")), 1236.0);
  EXPECT_EQ(kniha.SoucetPolozek(1, "CenaBezDPH"), 1235.50);
  // Four items with DPH 0.0001 each.
  EXPECT_EQ(kniha.SoucetPolozek(1, "DPH"), 0.0004);
  EXPECT_EQ(kniha.SoucetPolozek(2, "CenaCelkem"), 7.0);
  // An invoice with no items sums to zero rather than failing.
  EXPECT_EQ(kniha.SoucetPolozek(3, "CenaCelkem"), 0.0);
  // Only the three money columns: never a text spliced into the statement.
  EXPECT_EQ(kniha.SoucetPolozek(1, "PocetMJ"), 0.0);
  // Any other column name returns 0 instead of being placed into the SQL statement.
  EXPECT_EQ(kniha.SoucetPolozek(1, "CenaCelkem) FROM Polozky; --"), 0.0);
}

// The book's queries run on the same connection. The open DataSet must keep its row: index 1, the
// second invoice.
TEST_F(KnihaFakturTest, QuestionsLeaveAnOpenDatasetWhereItWas) {
  for (const char* c : {"20170001", "20170002", "20170003"}) vloz(c);
  db::DataSet seznam(db.pripojeni);
  seznam.nastavSql("SELECT * FROM Faktura ORDER BY Id");
  seznam.otevri();
  seznam.dalsi();
  kniha.PocetFakturRoku(2017);
  kniha.SeznamRoku();
  kniha.PosledniCisloRoku(2017);
  EXPECT_TRUE(seznam.jeOtevreny());
  EXPECT_EQ(seznam.aktualniRadek(), 1);
  EXPECT_EQ(seznam.text("Cislo"), "20170002");
}

TEST_F(KnihaFakturTest, TheYearQueriesUseTheYearIndex) {
  db::DataSet plan(db.pripojeni);
  // The same year expression the book's year queries use; the plan has to go through the
  // Faktura_Rok index.
  plan.nastavSql(
      "EXPLAIN QUERY PLAN SELECT COUNT(*) FROM Faktura WHERE LEFT(RIGHT(Cislo, 8), 4) = ?",
      {"2017"});
  plan.otevri();
  QString popis;
  for (plan.prvni(); !plan.eof(); plan.dalsi()) popis += plan.text("detail") + "\n";
  EXPECT_TRUE(popis.contains("Faktura_Rok")) << popis.toStdString();
}

// A book on a connection that was never opened throws Chyba instead of returning a count.
TEST(KnihaFakturBezDatabaze, SaysTheDatabaseIsNotConnected) {
  db::Pripojeni nic;
  KnihaFaktur kniha(nic);
  try {
    kniha.PocetFakturRoku(2017);
    FAIL() << "no error";
  } catch (const Chyba& chyba) {
    EXPECT_EQ(chyba.text(), QString::fromUtf8("Databáze není připojena."));
  }
}

}  // namespace
