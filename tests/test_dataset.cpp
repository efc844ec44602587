// Editing through a dataset: states, notifications, posting at once, failures that keep
// the pending change.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <limits>

#include "db/DataSet.h"
#include "tests/DocasnaDatabaze.h"

using db::DataSet;
using db::StavDat;

namespace {

// Two invoices, Id 1 "A" and Id 2 "B", with faktura opened on Id 1. d is declared before faktura,
// so the connection exists when faktura is constructed.
struct SFakturami : ::testing::Test {
  DocasnaDatabaze d;
  DataSet faktura{d.pripojeni, "Faktura"};

  void SetUp() override {
    d.pripojeni.proved("INSERT INTO Faktura (Cislo, Nazev1, Castka) VALUES ('FA20170001', 'A', 0)");
    d.pripojeni.proved("INSERT INTO Faktura (Cislo, Nazev1, Castka) VALUES ('FA20170002', 'B', 0)");
    otevri(1);
  }
  // Points faktura at one invoice by Id and reopens it; this is also how a test moves to Id 2.
  void otevri(int id) {
    faktura.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {id});
    faktura.otevri();
  }
  // Reads through a second DataSet, so the value comes from the database and not from faktura's
  // pending edit; the column name is put into the SQL text.
  QVariant zDatabaze(const QString& sloupec, int id) {
    DataSet s(d.pripojeni);
    s.nastavSql("SELECT " + sloupec + " FROM Faktura WHERE Id = ?", {id});
    s.otevri();
    return s.hodnotaRadku(0, 0);
  }
};

}  // namespace

// The spies record each stavZmenen and dataZmenena emission, so the test can check which states
// were announced and in what order.
TEST_F(SFakturami, EditPostsAtOnceAndReportsEveryState) {
  QSignalSpy stavy(&faktura, &DataSet::stavZmenen);
  QSignalSpy data(&faktura, &DataSet::dataZmenena);
  EXPECT_EQ(faktura.stav(), StavDat::Prohlizeni);
  faktura.nastav("nazev1", "O'Brien");  // browse switches to edit by itself
  EXPECT_EQ(faktura.stav(), StavDat::Editace);
  faktura.nastav("Castka", 1234.56789);
  faktura.nastav("DatumUhrady", QDate(2017, 3, 5));
  // Nothing is written before uloz(): the database still has "A".
  EXPECT_EQ(zDatabaze("Nazev1", 1).toString(), "A");
  faktura.uloz();
  EXPECT_EQ(faktura.stav(), StavDat::Prohlizeni);
  // Exactly two state changes, into Editace and back to Prohlizeni. The first dataZmenena names
  // "Nazev1" even though "nazev1" was passed, so the signal carries the schema's spelling.
  ASSERT_EQ(stavy.count(), 2);
  EXPECT_EQ(stavy[0][0].value<StavDat>(), StavDat::Editace);
  EXPECT_EQ(data[0][0].toString(), "Nazev1");
  EXPECT_EQ(zDatabaze("Nazev1", 1).toString(), "O'Brien");
  EXPECT_EQ(zDatabaze("Castka", 1).toDouble(), 1234.5679);
  EXPECT_EQ(zDatabaze("DatumUhrady", 1).toString(), "2017-03-05");
  // datum() finds "DATUMUHRADY" regardless of case and turns the stored ISO text back into a
  // QDate.
  EXPECT_EQ(faktura.datum("DATUMUHRADY"), QDate(2017, 3, 5));
  EXPECT_EQ(zDatabaze("Nazev1", 2).toString(), "B");
}

// kNejvetsiCastka, 99'999'999'999.9999, is accepted. Larger magnitudes and infinity are refused
// when set, and the value already held stays as it was.
TEST_F(SFakturami, AnAmountBeyondTheExactRangeIsRefusedAndAStoredOneKeepsItsSign) {
  faktura.nastav("Castka", db::kNejvetsiCastka);
  faktura.uloz();
  EXPECT_EQ(faktura.penize("Castka"), 99'999'999'999.9999);
  for (double mimo : {1e15, -1234567890123456.0, std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(faktura.nastav("Castka", mimo), db::ChybaDatabaze);
    EXPECT_EQ(faktura.penize("Castka"), 99'999'999'999.9999);
  }
  // Cancels the edit that still holds the largest amount, so the direct UPDATE that follows does
  // not compete with a pending change.
  faktura.zrus();
  // Written by someone else: shown as it is, not wrapped around to the other sign.
  d.pripojeni.proved("UPDATE Faktura SET Castka = 1e15, Uhrada = -1234567890123456 WHERE Id = 2");
  otevri(2);
  EXPECT_EQ(faktura.penize("Castka"), 1e15);
  EXPECT_EQ(faktura.penize("Uhrada"), -1234567890123456.0);
  // -0.00005 rounds to -0.0001, so a half at the fourth decimal place goes away from zero.
  EXPECT_EQ(db::naDesetitisiciny(-0.00005), -0.0001);
}

TEST_F(SFakturami, ATextIsStoredWithoutControlCharacters) {
  // Tab, CR LF and NUL are control characters: the tab becomes one space, and the run "\r\n\0"
  // also becomes a single space, giving "Jan Novák s.r.o.".
  faktura.nastav("Nazev1", QString("Jan\tNov\u00e1k\r\n") + QChar(0) + "s.r.o.");
  faktura.uloz();
  EXPECT_EQ(zDatabaze("Nazev1", 1).toString(), QString::fromUtf8("Jan Novák s.r.o."));
}

// zrus() brings back the row as it was read; an empty string is stored as NULL, the same as an
// explicit null QVariant.
TEST_F(SFakturami, CancelRestoresTheRowAndEmptyTextOrNullClearsAField) {
  faktura.nastav("Nazev1", "změna");
  faktura.zrus();
  EXPECT_EQ(faktura.text("Nazev1"), "A");
  EXPECT_EQ(faktura.stav(), StavDat::Prohlizeni);

  faktura.nastav("Nazev1", "");
  faktura.nastav("DatumUhrady", QVariant());
  faktura.uloz();
  EXPECT_TRUE(zDatabaze("Nazev1", 1).isNull());
  EXPECT_TRUE(faktura.jeNull("DatumUhrady"));
}

// The seven-character PSC breaks the six-character limit. The failed uloz() keeps Editace and the
// typed value, so correcting it and saving again works.
TEST_F(SFakturami, AFailedPostKeepsTheChangePendingUntilItIsMended) {
  faktura.nastav("PSC", "1234567");
  EXPECT_THROW(faktura.uloz(), db::ChybaDatabaze);
  EXPECT_EQ(faktura.stav(), StavDat::Editace);
  EXPECT_EQ(faktura.text("PSC"), "1234567");
  faktura.nastav("PSC", "123 45");
  faktura.uloz();
  EXPECT_EQ(zDatabaze("PSC", 1).toString(), "123 45");
}

// A check registered with pridejKontrolu runs inside uloz() before the write; when it throws, the
// throw reaches the caller and the row stays in Editace.
TEST_F(SFakturami, ChecksRunBeforePostAndCanStopIt) {
  bool spatne = true;
  faktura.pridejKontrolu(nullptr, [&] {
    if (spatne) throw Chyba("Neplatná částka.");
  });
  faktura.nastav("Nazev1", "C");
  EXPECT_THROW(faktura.uloz(), Chyba);
  EXPECT_EQ(faktura.stav(), StavDat::Editace);
  spatne = false;
  faktura.uloz();
  EXPECT_EQ(zDatabaze("Nazev1", 1).toString(), "C");
}

// An unknown field name throws ChybaDatabaze on both read and write.
TEST_F(SFakturami, UnknownFieldIsAnErrorNotACrash) {
  EXPECT_THROW(faktura.text("Neexistuje"), db::ChybaDatabaze);
  EXPECT_THROW(faktura.nastav("Neexistuje", 1), db::ChybaDatabaze);
}

// A new dataset on an invoice with no items is at eof with record number 0.
TEST(DataSetPolozek, AppendPostDeleteAndNavigation) {
  DocasnaDatabaze d;
  DataSet polozky(d.pripojeni, "Polozky");
  polozky.nastavSql("SELECT * FROM Polozky WHERE Id_Faktura = ? ORDER BY Id", {1});
  polozky.otevri();
  EXPECT_TRUE(polozky.eof());
  EXPECT_EQ(polozky.cisloZaznamu(), 0);

  // Defaults set after insert and the rule run before post, as the item page uses them.
  QObject::connect(&polozky, &DataSet::poVlozeni, [&] {
    polozky.nastav("PouzeText", false);
    polozky.nastav("Id_Faktura", 1);
  });
  QObject::connect(&polozky, &DataSet::predUlozenim, [&] {
    if (polozky.logicke("PouzeText")) polozky.nastav("CenaCelkem", QVariant());
  });

  // While inserting, cisloZaznamu is 0. After uloz(), Id i is assigned and the cursor sits on
  // record i, counted from 1.
  for (int i = 1; i <= 3; ++i) {
    polozky.pridej();
    EXPECT_EQ(polozky.stav(), StavDat::Vkladani);
    EXPECT_EQ(polozky.cisloZaznamu(), 0);
    polozky.nastav("OznaceniDodavky", QString("Položka %1").arg(i));
    polozky.nastav("CenaCelkem", 10.0 * i);
    polozky.nastav("PouzeText", i == 2);
    polozky.uloz();
    EXPECT_EQ(polozky.cele("Id"), i);
    EXPECT_EQ(polozky.cisloZaznamu(), i);
  }
  EXPECT_TRUE(polozky.jeNull("CenaCelkem") == false);
  // jdiNa counts from 0, so 1 is the second item, the one with PouzeText true; predUlozenim
  // cleared its CenaCelkem.
  polozky.jdiNa(1);
  EXPECT_TRUE(polozky.jeNull("CenaCelkem"));

  // Cancelling an append leaves nothing behind.
  polozky.pridej();
  // Cancelling the append removes the blank row: three rows are left, and the cursor is back on
  // record 2, where it was.
  polozky.zrus();
  EXPECT_EQ(polozky.pocetRadku(), 3);
  EXPECT_EQ(polozky.cisloZaznamu(), 2);

  // An item without its description cannot be saved.
  polozky.pridej();
  // OznaceniDodavky is required, so saving an item without it fails; zrus() then discards it.
  EXPECT_THROW(polozky.uloz(), db::ChybaDatabaze);
  polozky.zrus();

  polozky.jdiNa(0);
  // Deletes the first item; the cursor moves to the next row, "Položka 2".
  polozky.smaz();
  EXPECT_EQ(polozky.pocetRadku(), 2);
  EXPECT_EQ(polozky.text("OznaceniDodavky"), "Položka 2");

  // A new dataset reads the rows again from the database to confirm that the delete and the two
  // remaining items were stored.
  DataSet znovu(d.pripojeni, "Polozky");
  znovu.nastavSql("SELECT * FROM Polozky WHERE Id_Faktura = 1 ORDER BY Id");
  znovu.otevri();
  QStringList popisy;
  for (znovu.prvni(); !znovu.eof(); znovu.dalsi()) popisy << znovu.text("OznaceniDodavky");
  EXPECT_EQ(popisy.join("|"), "Položka 2|Položka 3");
  EXPECT_TRUE(znovu.logicke("PouzeText") == false);
}

TEST(DataSetPolozek, MovingAwayFromAPendingChangePostsIt) {
  DocasnaDatabaze d;
  d.pripojeni.proved("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (1, 'a')");
  d.pripojeni.proved("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (1, 'b')");
  DataSet polozky(d.pripojeni, "Polozky");
  polozky.nastavSql("SELECT * FROM Polozky ORDER BY Id");
  polozky.otevri();
  // nastav on a browsed row starts an edit; dalsi() then writes it before moving, as kontrola
  // confirms for Id 1.
  polozky.nastav("OznaceniDodavky", "A");
  polozky.dalsi();
  DataSet kontrola(d.pripojeni);
  kontrola.nastavSql("SELECT OznaceniDodavky FROM Polozky WHERE Id = 1");
  kontrola.otevri();
  EXPECT_EQ(kontrola.text("OznaceniDodavky"), "A");
}
