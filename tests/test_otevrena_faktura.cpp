// The open invoice without a window: loading, editing, the item rules, the total and the
// copy from an earlier invoice.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <map>
#include <ostream>
#include <random>

#include "invoices/OtevrenaFaktura.h"
#include "invoices/Penize.h"
#include "settings/Nastaveni.h"
#include "tests/DocasnaDatabaze.h"

using db::StavDat;

namespace {

// db and nastaveni are declared before faktura, so they exist when faktura is constructed on them.
class OtevrenaFakturaTest : public ::testing::Test {
 protected:
  // An invoice with Id 1 and an item total of `soucet` split over two items.
  void fakturaSPolozkami(double soucet, const QString& forma = "PP") {
    // The new row's Id is taken to be pocet_. This relies on the fresh table giving Ids 1, 2, … in
    // insertion order.
    db.pripojeni.proved("INSERT INTO Faktura (Cislo, FormaUhrady, Castka) VALUES (?, ?, 0)",
                        {"2017" + QString::number(++pocet_).rightJustified(4, '0'), forma});
    const int id = pocet_;
    // Two items of soucet − 100 and 100; for example, 1 234.50 gives 1 134.50 and 100.
    for (double c : {soucet - 100.0, 100.0})
      db.pripojeni.proved(
          "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem, "
          "PouzeText) VALUES (?, 'x', ?, 0)",
          {id, c});
  }
  // Reads the stored total straight from the database, not from the open invoice's header.
  double castka(int id) {
    db::DataSet d(db.pripojeni);
    d.nastavSql("SELECT Castka FROM Faktura WHERE Id = ?", {id});
    d.otevri();
    return d.penize("Castka");
  }

  DocasnaDatabaze db;
  TNastaveni nastaveni;
  OtevrenaFaktura faktura{db.pripojeni, nastaveni};
  int pocet_ = 0;
};

TEST_F(OtevrenaFakturaTest, LoadsOnlyAnInvoiceThatExists) {
  // The database is empty, so Id 1 does not exist.
  EXPECT_FALSE(faktura.nacti(1));
  EXPECT_FALSE(faktura.jeOtevrena());
  EXPECT_EQ(faktura.stav(), StavDat::Neaktivni);
  // Without an invoice, its items are not open either.
  EXPECT_FALSE(faktura.polozky().jeOtevreny());

  fakturaSPolozkami(200);
  ASSERT_TRUE(faktura.nacti(1));
  EXPECT_EQ(faktura.id(), 1);
  EXPECT_EQ(faktura.stav(), StavDat::Prohlizeni);
  EXPECT_EQ(faktura.polozky().pocetRadku(), 2);

  faktura.zavri();
  EXPECT_FALSE(faktura.jeOtevrena());
  EXPECT_FALSE(faktura.polozky().jeOtevreny());
  // zavri resets the id to 0.
  EXPECT_EQ(faktura.id(), 0);
}

TEST_F(OtevrenaFakturaTest, EditSaveAndCancelWithTheirStates) {
  fakturaSPolozkami(200);
  ASSERT_TRUE(faktura.nacti(1));
  // The spies record each state change and each header field change.
  QSignalSpy stavy(&faktura, &OtevrenaFaktura::stavZmenen);
  QSignalSpy pole(&faktura, &OtevrenaFaktura::hlavickaZmenena);

  // The apostrophe and the ampersand must survive as data through the save and the reload.
  faktura.nastav("Nazev1", "O'Brien & syn");
  EXPECT_TRUE(faktura.maNeulozeneZmeny());
  faktura.uloz();
  EXPECT_FALSE(faktura.maNeulozeneZmeny());
  faktura.nastav("Nazev1", "Zahozeno");
  // Cancelling returns the field to the last saved value.
  faktura.zrus();
  EXPECT_EQ(faktura.hlavicka().text("Nazev1"), "O'Brien & syn");

  // The four state changes are editing, browsing after the save, editing, and browsing after the
  // cancel.
  ASSERT_EQ(stavy.size(), 4);
  EXPECT_EQ(stavy[0][0].value<StavDat>(), StavDat::Editace);
  EXPECT_EQ(stavy[1][0].value<StavDat>(), StavDat::Prohlizeni);
  // At least the two nastav calls signal a change; zrus may add more.
  EXPECT_GE(pole.size(), 2);
  EXPECT_EQ(pole[0][0].toString(), "Nazev1");

  // The reload from the database confirms that the save was written.
  faktura.nacti(1);
  EXPECT_EQ(faktura.hlavicka().text("Nazev1"), "O'Brien & syn");
}

struct PripadPrepoctu {
  double soucet;
  ZaokrouhleniFaktury zaokrouhleni;
  const char* forma;
  double castka;
};

// Gives each case a readable name in gtest's output.
void PrintTo(const PripadPrepoctu& p, std::ostream* os) {
  *os << p.soucet << " / " << static_cast<int>(p.zaokrouhleni) << " / " << p.forma;
}

class PrepocetCastky : public OtevrenaFakturaTest,
                       public ::testing::WithParamInterface<PripadPrepoctu> {};

TEST_P(PrepocetCastky, StoresTheRoundedSumOfTheItems) {
  const PripadPrepoctu& p = GetParam();
  nastaveni.ZaokrouhlFakturu = static_cast<int>(p.zaokrouhleni);
  fakturaSPolozkami(p.soucet, p.forma);
  ASSERT_TRUE(faktura.nacti(1));
  faktura.PrepocitejCastku();
  EXPECT_EQ(castka(1), p.castka);
  EXPECT_EQ(faktura.stav(), StavDat::Prohlizeni) << "the total is posted";
}

// Halves go to even: 1 234.50 becomes 1 234, 1 235.50 becomes 1 236, and 101.50 becomes 102. Under
// KromePrevodu, form PP keeps 100.50 and form H rounds. Nezaokrouhlovat keeps 101.50.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrepocetCastky,
    ::testing::Values(PripadPrepoctu{1234.50, ZaokrouhleniFaktury::NaJednotky, "PP", 1234.0},
                      PripadPrepoctu{1235.50, ZaokrouhleniFaktury::NaJednotky, "H", 1236.0},
                      PripadPrepoctu{100.50, ZaokrouhleniFaktury::KromePrevodu, "PP", 100.50},
                      PripadPrepoctu{101.50, ZaokrouhleniFaktury::KromePrevodu, "H", 102.0},
                      PripadPrepoctu{101.50, ZaokrouhleniFaktury::Nezaokrouhlovat, "H", 101.50}));

TEST_F(OtevrenaFakturaTest, AnUnknownRoundingSettingLeavesTheTotal) {
  // 9 is no known mode, so the recount keeps the 5 already stored.
  nastaveni.ZaokrouhlFakturu = 9;
  fakturaSPolozkami(300);
  db.pripojeni.proved("UPDATE Faktura SET Castka = 5 WHERE Id = 1");
  ASSERT_TRUE(faktura.nacti(1));
  faktura.PrepocitejCastku();
  EXPECT_EQ(castka(1), 5.0);
}

TEST_F(OtevrenaFakturaTest, ItemRulesOnInsertAndPost) {
  fakturaSPolozkami(200);
  ASSERT_TRUE(faktura.nacti(1));
  db::DataSet& p = faktura.polozky();
  // pridej fills Id_Faktura with the open invoice's Id and sets PouzeText to false.
  p.pridej();
  EXPECT_EQ(p.cele("Id_Faktura"), 1);
  EXPECT_FALSE(p.logicke("PouzeText"));
  p.nastav("OznaceniDodavky", "Jen poznámka");
  p.nastav("PouzeText", true);
  for (const char* s : {"PocetMJ", "CenaMJ", "CenaBezDPH", "DPH", "CenaCelkem"}) p.nastav(s, 12.5);
  p.nastav("SazbaDPH", 21);
  p.nastav("MerJednotka", "ks");
  // Saving a text-only item clears every amount field, whatever was typed.
  p.uloz();
  for (const char* s :
       {"MerJednotka", "PocetMJ", "CenaMJ", "CenaBezDPH", "SazbaDPH", "DPH", "CenaCelkem"})
    EXPECT_TRUE(p.jeNull(s)) << s << ": a text-only item carries no amounts";
  EXPECT_EQ(p.text("OznaceniDodavky"), QString::fromUtf8("Jen poznámka"));
}

TEST_F(OtevrenaFakturaTest, CopiesHeaderAndItemsOfAnotherInvoice) {
  // The pattern's items sum to 1 235.50.
  fakturaSPolozkami(1235.50, "H");  // the pattern, Id 1
  db.pripojeni.proved(
      "UPDATE Faktura SET Nazev1 = ?, Mena = 'EUR', DatumUhrady = '2017-01-02', "
      "Uhrada = 10 WHERE Id = 1",
      {"Odběratel s.r.o."});
  fakturaSPolozkami(50, "PP");  // the open one, Id 2
  db.pripojeni.proved("UPDATE Faktura SET DatumUhrady = '2017-02-03', Uhrada = 7 WHERE Id = 2");
  ASSERT_TRUE(faktura.nacti(2));

  // The header is copied, but the payment date and the payment are cleared. The stored total of
  // invoice 2 stays 0.
  faktura.PrevezmiHlavicku(1);
  EXPECT_EQ(faktura.hlavicka().text("Nazev1"), QString::fromUtf8("Odběratel s.r.o."));
  EXPECT_EQ(faktura.hlavicka().text("FormaUhrady"), "H");
  EXPECT_TRUE(faktura.hlavicka().jeNull("DatumUhrady"));
  EXPECT_TRUE(faktura.hlavicka().jeNull("Uhrada"));
  EXPECT_EQ(castka(2), 0.0);

  // The copied items sum to 1 235.50, stored as 1 236.
  ASSERT_TRUE(faktura.PrevezmiPolozky(1));
  EXPECT_EQ(faktura.polozky().pocetRadku(), 2);
  EXPECT_EQ(castka(2), 1236.0);
  // The pattern's stored total was 0 and is still 0.
  EXPECT_EQ(castka(1), 0.0) << "the pattern is not touched";
  EXPECT_EQ(faktura.stav(), StavDat::Prohlizeni);
}

TEST_F(OtevrenaFakturaTest, APatternCopyThatFailsHalfwayChangesNothing) {
  fakturaSPolozkami(1235.50, "H");  // the pattern, Id 1
  db.pripojeni.proved("UPDATE Faktura SET Nazev1 = 'Vzor' WHERE Id = 1");
  fakturaSPolozkami(50, "PP");  // the open one, Id 2
  db.pripojeni.proved("UPDATE Faktura SET Nazev1 = 'Vlastní', Castka = 50 WHERE Id = 2");
  // The second copied item is refused, after the header and the first item went in.
  db.pripojeni.proved(
      "CREATE TRIGGER jen_jedna BEFORE INSERT ON Polozky WHEN (SELECT Count(*) FROM Polozky "
      "WHERE Id_Faktura = 2) >= 1 BEGIN SELECT RAISE(ABORT, 'plno'); END");
  ASSERT_TRUE(faktura.nacti(2));
  // This change is unsaved when the copy starts.
  faktura.nastav("Objednavka", "napsáno");  // typed before the copy: kept

  // The failure throws Chyba, and everything is rolled back: the header, the typed field and the
  // item list.
  EXPECT_THROW(faktura.PrevezmiVzor(1, true), Chyba);
  EXPECT_EQ(faktura.hlavicka().text("Nazev1"), QString::fromUtf8("Vlastní"));
  EXPECT_EQ(faktura.hlavicka().text("Objednavka"), QString::fromUtf8("napsáno"));
  EXPECT_EQ(faktura.polozky().pocetRadku(), 2);
  EXPECT_EQ(faktura.stav(), StavDat::Prohlizeni);
  db::DataSet ulozene(db.pripojeni);
  ulozene.nastavSql(
      "SELECT Nazev1, Castka, Objednavka, (SELECT Count(*) FROM Polozky WHERE "
      "Id_Faktura = 2) AS Polozek FROM Faktura WHERE Id = 2");
  ulozene.otevri();
  EXPECT_EQ(ulozene.text("Nazev1"), QString::fromUtf8("Vlastní"));
  EXPECT_EQ(ulozene.penize("Castka"), 50.0);
  EXPECT_EQ(ulozene.text("Objednavka"), QString::fromUtf8("napsáno"));
  // Only invoice 2's own two items remain stored.
  EXPECT_EQ(ulozene.cele("Polozek"), 2);

  // Without the obstacle the same command goes through whole.
  db.pripojeni.proved("DROP TRIGGER jen_jedna");
  // The same call now returns true and copies the header with the total.
  EXPECT_TRUE(faktura.PrevezmiVzor(1, true));
  EXPECT_EQ(faktura.hlavicka().text("Nazev1"), "Vzor");
  EXPECT_EQ(castka(2), 1236.0);
}

TEST_F(OtevrenaFakturaTest, APatternThatIsGoneCopiesNothing) {
  fakturaSPolozkami(200);
  db.pripojeni.proved("UPDATE Faktura SET Nazev1 = 'Zůstává' WHERE Id = 1");
  ASSERT_TRUE(faktura.nacti(1));
  // Id 42 does not exist.
  faktura.PrevezmiHlavicku(42);
  EXPECT_EQ(faktura.hlavicka().text("Nazev1"), QString::fromUtf8("Zůstává"));
  // Nothing is marked as changed.
  EXPECT_FALSE(faktura.maNeulozeneZmeny());
}

TEST_F(OtevrenaFakturaTest, AnItemAndTheTotalAreWrittenTogetherOrNotAtAll) {
  fakturaSPolozkami(200);  // 100 + 100
  ASSERT_TRUE(faktura.nacti(1));
  faktura.polozky().pridej();
  faktura.polozky().nastav("OznaceniDodavky", "nová");
  // 100 + 100 + 50.4 = 250.4, stored as 250.
  faktura.polozky().nastav("CenaCelkem", 50.4);
  faktura.UlozPolozku();
  EXPECT_EQ(castka(1), 250.0);
  EXPECT_EQ(faktura.polozky().pocetRadku(), 3);

  // The total is refused: the item must not stay without it, in either direction.
  db.pripojeni.proved(
      "CREATE TRIGGER bez_castky BEFORE UPDATE OF Castka ON Faktura "
      "BEGIN SELECT RAISE(ABORT, 'plno'); END");
  faktura.polozky().pridej();
  faktura.polozky().nastav("OznaceniDodavky", "další");
  faktura.polozky().nastav("CenaCelkem", 10.0);
  // The new item is refused because its total cannot be written with it.
  EXPECT_THROW(faktura.UlozPolozku(), Chyba);
  faktura.polozky().prvni();
  // Deleting is refused for the same reason.
  EXPECT_THROW(faktura.SmazPolozku(), Chyba);
  // Still three rows: the refused item is not shown, and the undeleted one stays.
  EXPECT_EQ(faktura.polozky().pocetRadku(), 3) << "shown as stored";
  EXPECT_EQ(faktura.hlavicka().penize("Castka"), 250.0) << "no total of rows that are not there";
  db::DataSet ulozene(db.pripojeni);
  ulozene.nastavSql("SELECT Count(*) AS N, Sum(CenaCelkem) AS S FROM Polozky");
  ulozene.otevri();
  EXPECT_EQ(ulozene.cele("N"), 3);
  // The database still holds the three items summing to 250.4.
  EXPECT_EQ(ulozene.penize("S"), 250.4);
  EXPECT_EQ(castka(1), 250.0);

  db.pripojeni.proved("DROP TRIGGER bez_castky");
  faktura.polozky().prvni();
  // The first item is 100, so 250.4 − 100 = 150.4, stored as 150.
  faktura.SmazPolozku();
  EXPECT_EQ(castka(1), 150.0);
  EXPECT_EQ(faktura.polozky().pocetRadku(), 2);
}

// The item editor's automatic steps on a new item of invoice 1.
class KrokyPolozky : public OtevrenaFakturaTest {
 protected:
  void SetUp() override {
    fakturaSPolozkami(200);
    ASSERT_TRUE(faktura.nacti(1));
    faktura.polozky().pridej();
    faktura.polozky().nastav("OznaceniDodavky", "Práce");
  }
  double pole(const char* jmeno) { return faktura.polozky().penize(jmeno); }
};

TEST_F(KrokyPolozky, ZakladADanZeZakladuPodleNastaveni) {
  nastaveni.Platce = true;
  faktura.polozky().nastav("PocetMJ", 3);
  faktura.polozky().nastav("CenaMJ", 10.50);
  // 3 × 10.50 = 31.50.
  faktura.SpocitejZaklad();
  EXPECT_EQ(pole("CenaBezDPH"), 31.50);
  EXPECT_TRUE(faktura.polozky().jeNull("CenaCelkem")) << "a VAT payer's total waits for the VAT";
  faktura.polozky().nastav("SazbaDPH", 21);
  // Mode 1: 31.50 × 21 % = 6.615, which becomes 6.62 to the haléř, for a total of 38.12.
  nastaveni.TypVypoctuDPH = 1;
  ASSERT_TRUE(faktura.SpocitejDPH());
  EXPECT_EQ(pole("DPH"), 6.62);
  EXPECT_EQ(pole("CenaCelkem"), 38.12);
  // Mode 0 gives the VAT in whole units, 7, for a total of 38.50.
  nastaveni.TypVypoctuDPH = 0;
  ASSERT_TRUE(faktura.SpocitejDPH());
  EXPECT_EQ(pole("DPH"), 7.0);
  EXPECT_EQ(pole("CenaCelkem"), 38.50);
  faktura.UlozPolozku();
  // 200 + 38.50 = 238.50, and half to even makes it 238.
  EXPECT_EQ(castka(1), 238.0);  // 238.50 to whole units, half to even
}

TEST_F(KrokyPolozky, NeplatceMaCelkemRovnyZakladuABezZakladuDanNejde) {
  // Without a base there is no VAT, and the call returns false.
  EXPECT_FALSE(faktura.SpocitejDPH());
  EXPECT_TRUE(faktura.polozky().jeNull("DPH"));
  faktura.polozky().nastav("PocetMJ", 2);
  faktura.polozky().nastav("CenaMJ", 0.125);
  // 2 × 0.125 = 0.25, and for a non-payer the total equals the base.
  faktura.SpocitejZaklad();
  EXPECT_EQ(pole("CenaBezDPH"), 0.25);
  EXPECT_EQ(pole("CenaCelkem"), 0.25);
}

TEST_F(KrokyPolozky, DanZhoraDoplniMnozstviAPouzijeKoeficientSazby) {
  nastaveni.Platce = true;
  faktura.polozky().nastav("SazbaDPH", 21);
  // 121 at 21 % in mode 0 gives a base of 100 and VAT of 21.
  faktura.SpocitejDPHZhora(121);
  EXPECT_EQ(faktura.polozky().realne("PocetMJ"), 1.0) << "no quantity becomes 1";
  EXPECT_EQ(pole("CenaMJ"), 100.0);
  EXPECT_EQ(pole("CenaBezDPH"), 100.0);
  EXPECT_EQ(pole("DPH"), 21.0);
  EXPECT_EQ(pole("CenaCelkem"), 121.0);

  faktura.polozky().nastav("PocetMJ", 3);
  nastaveni.TypVypoctuDPH = 1;
  // In mode 1 with quantity 3: 100 / 3 is a unit price of 33.33, and 3 × 33.33 is a base of 99.99.
  // The VAT is what remains, 121 − 99.99 = 21.01.
  faktura.SpocitejDPHZhora(121);
  EXPECT_EQ(faktura.polozky().realne("PocetMJ"), 3.0);
  EXPECT_EQ(pole("CenaMJ"), 33.33);
  EXPECT_EQ(pole("CenaBezDPH"), 99.99);
  EXPECT_EQ(pole("DPH"), 21.01);

  // Rate 19 gives no VAT, so the whole 121 becomes the base.
  faktura.polozky().nastav("SazbaDPH", 19);  // none of the configured three
  faktura.SpocitejDPHZhora(121);
  EXPECT_EQ(pole("DPH"), 0.0);
  EXPECT_EQ(pole("CenaBezDPH"), 121.0);
}

TEST_F(KrokyPolozky, PrevzetiPolozkyNulujeMnozstviAZaklad) {
  // vloz returns the new Id. The doubled apostrophe escapes one inside the SQL literal.
  const qint64 id = db.pripojeni.vloz(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
      "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) "
      "VALUES (1, 'K-1', 'Šroub O''Neil', 'ks', 5, 12.5, 62.5, 15, 9.38, 71.88, 0)");
  // A VAT preset before the copy shows that PrevezmiPolozku leaves the field alone.
  faktura.polozky().nastav("DPH", 1.0);
  // Both payer states are checked on the same item.
  for (bool platce : {false, true}) {
    nastaveni.Platce = platce;
    ASSERT_TRUE(faktura.PrevezmiPolozku(id));
    EXPECT_EQ(faktura.polozky().text("OznaceniDodavky"), QString::fromUtf8("Šroub O'Neil"));
    EXPECT_EQ(faktura.polozky().text("MerJednotka"), "ks");
    // The quantity and base come back as 0, while the unit price is copied.
    EXPECT_EQ(faktura.polozky().realne("PocetMJ"), 0.0);
    EXPECT_EQ(pole("CenaMJ"), 12.5);
    EXPECT_EQ(pole("CenaBezDPH"), 0.0);
    // The rate is copied only for a VAT payer.
    EXPECT_EQ(faktura.polozky().cele("SazbaDPH"), platce ? 15 : 0);
    EXPECT_EQ(pole("DPH"), 1.0) << "VAT and total wait for the VAT field";
  }
  // A missing Id returns false.
  EXPECT_FALSE(faktura.PrevezmiPolozku(9999));
}

// Many item commands in a row: the stored total must always be the rounded sum of the item
// totals, counted here in whole ten-thousandths where nothing can drift.
TEST_F(OtevrenaFakturaTest, TheTotalNeverDriftsOverALongRandomRunOfItemCommands) {
  nastaveni.Platce = true;
  // No rounding mode, yet the stored total is still expected to the haléř, as checked below.
  nastaveni.ZaokrouhlFakturu = static_cast<int>(ZaokrouhleniFaktury::Nezaokrouhlovat);
  db.pripojeni.proved(
      "INSERT INTO Faktura (Cislo, FormaUhrady, Castka) VALUES ('20170001', 'PP', 0)");
  ASSERT_TRUE(faktura.nacti(1));
  // The fixed seed makes a failing step repeat on every run.
  std::mt19937 nahoda(20261212);
  std::map<qint64, qint64> celkemPolozek;  // item Id -> total in ten-thousandths
  const int sazby[] = {0, 10, 15, 21};
  for (int krok = 0; krok < 400; ++krok) {
    db::DataSet& p = faktura.polozky();
    const int volba = int(nahoda() % 10);
    // volba 0–1 deletes (20 %), 2–4 edits an existing row (30 %), and 5–9 adds. With no items,
    // every step adds.
    if (volba < 2 && !celkemPolozek.empty()) {
      p.jdiNa(int(nahoda() % p.pocetRadku()));
      // The item is erased from the map while the cursor is still on its row.
      celkemPolozek.erase(p.cele("Id"));
      faktura.SmazPolozku();
    } else {
      if (volba < 5 && !celkemPolozek.empty())
        p.jdiNa(int(nahoda() % p.pocetRadku()));
      else
        p.pridej();
      p.nastav("OznaceniDodavky", "x");
      // The quantity ranges from 0.00 to 19.99, and the unit price from 0 to 9 999.999.
      p.nastav("PocetMJ", double(nahoda() % 2000) / 100.0);
      p.nastav("CenaMJ", double(nahoda() % 10'000'000) / 1000.0);
      p.nastav("SazbaDPH", sazby[nahoda() % 4]);
      nastaveni.TypVypoctuDPH = int(nahoda() % 2);
      faktura.SpocitejZaklad();
      // One step in three computes the amounts from a gross price.
      if (nahoda() % 3 == 0)
        faktura.SpocitejDPHZhora(double(nahoda() % 100'000'000) / 1000.0);
      else
        faktura.SpocitejDPH();
      faktura.UlozPolozku();
      // The item's total is kept as integer ten-thousandths.
      celkemPolozek[p.cele("Id")] = std::llround(p.penize("CenaCelkem") * 10000.0);
    }
    qint64 soucet = 0;
    for (const auto& [id, celkem] : celkemPolozek) soucet += celkem;
    // To the haléř, exact halves to even, in integers.
    qint64 halere = soucet / 100;
    const qint64 zbytek = soucet % 100;
    if (zbytek > 50 || (zbytek == 50 && halere % 2 != 0)) ++halere;
    // The stored total is compared in ten-thousandths, as an exact integer.
    ASSERT_EQ(std::llround(castka(1) * 10000.0), halere * 100) << "after step " << krok;
    // The shown rows match the items the map expects.
    ASSERT_EQ(faktura.polozky().pocetRadku(), int(celkemPolozek.size()));
  }
}

}  // namespace
