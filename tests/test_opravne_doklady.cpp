// Corrective tax documents over both engines: the number in its own series per year, the
// copied header, the negated items and the totals against hand counts, the refusals with
// nothing written, a number taken meanwhile, the two series not seeing each other, the
// corrections of an original with the amount after them, netting in the receivables and the
// header's check of the reason.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/Chyba.h"
#include "common/Hodiny.h"
#include "db/DataSet.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OpravneDoklady.h"
#include "invoices/Pohledavky.h"
#include "tests/FakturaVTestu.h"
#include "tests/ServerVTestu.h"

using db::Stroj;

namespace {

Castka Kc(double hodnota) { return *Castka::zHodnoty(hodnota); }

// Today is 13 December 2026 in every test.
const QDate kDnes(2026, 12, 13);

class OpravneDokladyTest : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    Hodiny::nastav(QDateTime(kDnes, QTime(9, 0)));
    d_ = std::make_unique<DatabazeNaStroji>(GetParam());
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
    n_.Platce = true;
    n_.PrefixOpravy = "OD";
    n_.VychoziDobaSplatnosti = 14;
    n_.ZaokrouhlFakturu = 0;  // whole koruny
  }
  void TearDown() override { Hodiny::nastav({}); }
  db::Pripojeni& p() { return d_->pripojeni; }

  QVariant jedna(const QString& sql, const QVariantList& parametry = {}) {
    db::Prikaz prikaz(p(), sql, parametry);
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  int pocet(const QString& tabulka) { return jedna("SELECT Count(*) FROM " + tabulka).toInt(); }
  // The invoice FA20260005 of a customer: 2 x 500 at 21 % (VAT 210), 3 x 33.33 at 10 %
  // (base 99.99, VAT 9.999 rounded to 10), and a line of text: items 1 319.99, total 1 320.
  int puvodni(const QString& cislo = "FA20260005") {
    return ZalozFakturu(p(), n_, cislo,
                        {PolozkaVTestu("Práce", 2, 500, 21, "PR", "hod"),
                         PolozkaVTestu("Materiál", 3, 33.33, 10, "MAT", "ks"),
                         TextovaPolozka("Dle objednávky 12/2026")},
                        {{"Nazev1", "Žluťoučký kůň s.r.o."},
                         {"IC", "25596641"},
                         {"DIC", "CZ25596641"},
                         {"UliceCislo", "Dlouhá 12"},
                         {"Prijemce", "Sklad Brno"},
                         {"Vyskladneni", "Praha"},
                         {"VariabilniSymbol", "20260005"},
                         {"Objednavka", "OBJ-7"},
                         {"Komentar1", "Děkujeme"},
                         {"FormaUhrady", "PP"},
                         {"Mena", "EUR"},
                         {"Kurz", 24.335},
                         {"KurzMnozstvi", 1},
                         {"DatumKurzu", "2026-11-30"},
                         {"PrenesenaDan", 0},
                         {"ZakonPrenesene", 2},
                         {"DatumUhrady", "2026-12-01"},
                         {"Uhrada", 500.0},
                         {"DatumVystaveni", "2026-11-30"}});
  }

  std::unique_ptr<DatabazeNaStroji> d_;
  TNastaveni n_;
};

TEST_P(OpravneDokladyTest, CopiesTheHeaderNegatesTheItemsAndCountsTheTotal) {
  const int id = puvodni();
  ASSERT_GT(id, 0);
  ASSERT_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble(), 1320.0);

  const int oprava = VytvorOpravnyDoklad(p(), n_, id, "  Vrácení zboží  ");
  ASSERT_GT(oprava, id);

  db::DataSet h(p());
  h.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {oprava});
  h.otevri();
  ASSERT_EQ(h.pocetRadku(), 1);
  EXPECT_EQ(h.text("Cislo"), "OD20260001");
  EXPECT_EQ(h.cele("Id_Opravovana"), id);
  EXPECT_EQ(h.text("CisloOpravovane"), "FA20260005");
  EXPECT_EQ(h.text("DuvodOpravy"), "Vrácení zboží") << "trimmed";
  EXPECT_EQ(h.datum("DatumVystaveni"), kDnes);
  EXPECT_EQ(h.datum("DatumPlneni"), kDnes);
  EXPECT_EQ(h.datum("DatumSplatnosti"), QDate(2026, 12, 27));
  // The customer, delivery, payment, symbol and rate come along.
  const struct {
    const char* pole;
    QVariant hodnota;
  } prevzate[] = {
      {"Nazev1", "Žluťoučký kůň s.r.o."}, {"IC", "25596641"},         {"DIC", "CZ25596641"},
      {"UliceCislo", "Dlouhá 12"},        {"Prijemce", "Sklad Brno"}, {"Vyskladneni", "Praha"},
      {"VariabilniSymbol", "20260005"},   {"FormaUhrady", "PP"},      {"Mena", "EUR"}};
  for (const auto& c : prevzate) EXPECT_EQ(h.text(c.pole), c.hodnota.toString()) << c.pole;
  EXPECT_EQ(h.penize("Kurz"), 24.335);
  EXPECT_EQ(h.cele("KurzMnozstvi"), 1);
  EXPECT_EQ(h.datum("DatumKurzu"), QDate(2026, 11, 30));
  EXPECT_FALSE(h.logicke("PrenesenaDan"));
  EXPECT_EQ(h.cele("ZakonPrenesene"), 2);
  // Its own: no order, comments, payment or reminder of the original.
  for (const char* prazdne :
       {"Objednavka", "Komentar1", "Uhrada", "DatumUhrady", "PosledniUpominka"})
    EXPECT_TRUE(h.jeNull(prazdne) || h.text(prazdne).isEmpty()) << prazdne;
  // Items 1 319.99 back, rounded to whole koruny as any invoice.
  EXPECT_EQ(h.penize("Castka"), -1320.0);

  db::DataSet pol(p());
  pol.nastavSql("SELECT * FROM Polozky WHERE Id_Faktura = ? ORDER BY Id", {oprava});
  pol.otevri();
  ASSERT_EQ(pol.pocetRadku(), 3);
  const struct {
    const char* oznaceni;
    const char* kod;
    const char* mj;
    double pocet, cenaMJ, zaklad;
    int sazba;
    double dph, celkem;
    bool text;
  } ocekavane[] = {
      {"Práce", "PR", "hod", -2, 500, -1000, 21, -210, -1210, false},
      {"Materiál", "MAT", "ks", -3, 33.33, -99.99, 10, -10, -109.99, false},
      {"Dle objednávky 12/2026", "", "", 0, 0, 0, 0, 0, 0, true},
  };
  for (const auto& o : ocekavane) {
    SCOPED_TRACE(o.oznaceni);
    EXPECT_EQ(pol.text("OznaceniDodavky"), QString::fromUtf8(o.oznaceni));
    EXPECT_EQ(pol.logicke("PouzeText"), o.text);
    if (!o.text) {
      EXPECT_EQ(pol.text("Kod"), o.kod);
      EXPECT_EQ(pol.text("MerJednotka"), o.mj);
      EXPECT_EQ(pol.realne("PocetMJ"), o.pocet);
      EXPECT_EQ(pol.penize("CenaMJ"), o.cenaMJ) << "the unit price is kept";
      EXPECT_EQ(pol.penize("CenaBezDPH"), o.zaklad);
      EXPECT_EQ(pol.cele("SazbaDPH"), o.sazba);
      EXPECT_EQ(pol.penize("DPH"), o.dph);
      EXPECT_EQ(pol.penize("CenaCelkem"), o.celkem);
    } else {
      EXPECT_EQ(pol.penize("CenaCelkem"), 0.0);
    }
    pol.dalsi();
  }
  // The original stays as it was.
  EXPECT_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble(), 1320.0);
  EXPECT_EQ(jedna("SELECT Count(*) FROM Polozky WHERE Id_Faktura = ?", {id}).toInt(), 3);
}

TEST_P(OpravneDokladyTest, TheTotalIsRoundedByTheSettingAsForAnyInvoice) {
  const int id = puvodni();
  n_.ZaokrouhlFakturu = 2;  // to the haléř
  const int oprava = VytvorOpravnyDoklad(p(), n_, id, "Sleva");
  EXPECT_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {oprava}).toDouble(), -1319.99);
  // A bank transfer is kept to the haléř under "all but transfers"; the original is one.
  n_.ZaokrouhlFakturu = 1;
  const int druha = VytvorOpravnyDoklad(p(), n_, id, "Sleva 2");
  EXPECT_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {druha}).toDouble(), -1319.99);
}

TEST_P(OpravneDokladyTest, AnInvoiceWithoutItemsGivesADocumentWithoutItemsAndNoTotal) {
  const int id = ZalozFakturu(p(), n_, "FA20260001", {});
  const int oprava = VytvorOpravnyDoklad(p(), n_, id, "Chybný odběratel");
  EXPECT_EQ(jedna("SELECT Count(*) FROM Polozky WHERE Id_Faktura = ?", {oprava}).toInt(), 0);
  EXPECT_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {oprava}).toDouble(), 0.0);
}

TEST_P(OpravneDokladyTest, TheTwoSeriesAreNumberedEachOnItsOwn) {
  KnihaFaktur kniha(p());
  const int fa1 = puvodni("FA20260001");
  puvodni("FA20260002");
  // No corrective document yet: the series starts at 1 however many invoices there are.
  EXPECT_EQ(kniha.NavrhPoradi(2026, RadaCisel::Opravy), 1);
  EXPECT_EQ(kniha.PosledniCisloRoku(2026, RadaCisel::Opravy), "0");
  const int od1 = VytvorOpravnyDoklad(p(), n_, fa1, "Sleva");
  EXPECT_EQ(kniha.CisloFaktury(od1), "OD20260001");
  // Ctrl+N still proposes the invoice after FA20260002, not after OD20260001.
  EXPECT_EQ(kniha.PosledniCisloRoku(2026), "FA20260002");
  EXPECT_EQ(kniha.NavrhPoradi(2026), 3);
  const int fa3 = puvodni("FA20260003");
  EXPECT_EQ(kniha.NavrhPoradi(2026, RadaCisel::Opravy), 2);
  const int od2 = VytvorOpravnyDoklad(p(), n_, fa3, "Sleva");
  EXPECT_EQ(kniha.CisloFaktury(od2), "OD20260002");
  EXPECT_EQ(kniha.NavrhPoradi(2026), 4);
  // Another year has its own sequences; a prefix of the user's choice follows the setting.
  Hodiny::nastav(QDateTime(QDate(2027, 1, 2), QTime(8, 0)));
  n_.PrefixOpravy = "OPR-";
  const int od3 = VytvorOpravnyDoklad(p(), n_, fa3, "Sleva");
  EXPECT_EQ(kniha.CisloFaktury(od3), "OPR-20270001");
  EXPECT_EQ(kniha.NavrhPoradi(2027), 1);
  EXPECT_EQ(kniha.NavrhPoradi(2026, RadaCisel::Opravy), 3);
}

// A number taken meanwhile (here by an invoice numbered so by hand, which the corrective
// series does not see) is no error: the next one is taken, and on a server the failed insert
// does not spoil the transaction.
TEST_P(OpravneDokladyTest, ATakenNumberIsSkipped) {
  const int id = puvodni();
  p().vloz("INSERT INTO Faktura (Cislo, Castka) VALUES ('OD20260001', 0)");
  p().vloz("INSERT INTO Faktura (Cislo, Castka) VALUES ('OD20260002', 0)");
  const int pred = pocet("Polozky");
  const int oprava = VytvorOpravnyDoklad(p(), n_, id, "Sleva");
  EXPECT_EQ(jedna("SELECT Cislo FROM Faktura WHERE Id = ?", {oprava}).toString(), "OD20260003");
  EXPECT_EQ(pocet("Polozky"), pred + 3) << "the items once, not per attempt";
  EXPECT_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {oprava}).toDouble(), -1320.0);
}

TEST_P(OpravneDokladyTest, RefusalsSayWhyAndWriteNothing) {
  const int id = puvodni();
  const int oprava = VytvorOpravnyDoklad(p(), n_, id, "Sleva");
  const struct {
    const char* popis;
    int id;
    QString duvod;
    QString zprava;
  } pripady[] = {
      {"blank reason", id, " \t ", "Uveďte důvod opravy."},
      {"no reason", id, QString(), "Uveďte důvod opravy."},
      {"reason too long", id, QString(256, u'x'),
       "Důvod opravy je příliš dlouhý (256 znaků, nejvýš 255)."},
      {"no such invoice", id + 100, "Sleva",
       "Opravovaná faktura v databázi není (mohl ji smazat jiný uživatel). Opravný daňový "
       "doklad nebyl vytvořen."},
      {"a corrective document", oprava, "Sleva",
       "Opravný daňový doklad nelze opravit dalším opravným dokladem; opravte původní fakturu "
       "FA20260005."},
  };
  const int faktur = pocet("Faktura");
  const int polozek = pocet("Polozky");
  for (const auto& c : pripady) {
    SCOPED_TRACE(c.popis);
    // The window asks before the reason is typed; the reason is its own refusal.
    if (c.id != id) {
      EXPECT_EQ(ProcNelzeOpravit(p(), c.id), c.zprava);
    }
    try {
      VytvorOpravnyDoklad(p(), n_, c.id, c.duvod);
      ADD_FAILURE() << "not refused";
    } catch (const db::ChybaDatabaze& chyba) {
      ADD_FAILURE() << "a database error: " << chyba.text().toStdString();
    } catch (const Chyba& chyba) {
      EXPECT_EQ(chyba.text(), c.zprava);
    }
    EXPECT_EQ(pocet("Faktura"), faktur);
    EXPECT_EQ(pocet("Polozky"), polozek);
  }
  EXPECT_EQ(ProcNelzeOpravit(p(), id), "");
  // 255 characters are enough.
  EXPECT_GT(VytvorOpravnyDoklad(p(), n_, id, QString(255, u'y')), oprava);
}

TEST_P(OpravneDokladyTest, TheCorrectionsOfAnOriginalAndTheAmountAfterThem) {
  const int id = puvodni();
  EXPECT_TRUE(NactiOpravy(p(), id).doklady.empty());
  EXPECT_EQ(PopisOprav(NactiOpravy(p(), id), "Kč"), "");
  const int od1 = VytvorOpravnyDoklad(p(), n_, id, "Vráceno vše");
  const int od2 = VytvorOpravnyDoklad(p(), n_, id, "Sleva");
  // The second one edited down to a discount of 100,50.
  p().proved("DELETE FROM Polozky WHERE Id_Faktura = ? AND Kod = 'PR'", {od2});
  p().proved("UPDATE Faktura SET Castka = -100.5 WHERE Id = ?", {od2});
  const OpravyFaktury o = NactiOpravy(p(), id);
  ASSERT_EQ(o.doklady.size(), 2u);
  EXPECT_EQ(o.doklady[0].Id, od1);
  EXPECT_EQ(o.doklady[0].Cislo, "OD20260001");
  EXPECT_EQ(o.doklady[0].Celkem, Kc(-1320));
  EXPECT_EQ(o.doklady[1].Cislo, "OD20260002");
  EXPECT_EQ(o.doklady[1].Celkem, Kc(-100.5));
  EXPECT_EQ(o.puvodni, Kc(1320));
  EXPECT_EQ(o.poOpravach, Kc(-100.5));
  EXPECT_EQ(o.mena, "EUR");
  // Czech grouping of thousands (a no-break space) and a true minus sign.
  EXPECT_EQ(
      PopisOprav(o, "EUR"),
      QString::fromUtf8("Opraveno: OD20260001 (−1\u00a0320,00 EUR), OD20260002 (−100,50 EUR); "
                        "po opravách −100,50 EUR"));
  // A corrective document has no corrections of its own.
  EXPECT_TRUE(NactiOpravy(p(), od1).doklady.empty());
  EXPECT_TRUE(NactiOpravy(p(), id + 1000).doklady.empty());
  const QHash<qint64, Castka> soucty = SoucetOprav(p());
  EXPECT_EQ(soucty.size(), 1);
  EXPECT_EQ(soucty.value(id), Kc(-1420.5));
}

TEST_P(OpravneDokladyTest, ReceivablesNetTheCorrectionsIntoTheOriginal) {
  // FA20260005: 1 320 with 500 paid; corrected down by 320 (the first item's price cut).
  const int id = puvodni();
  const int oprava = VytvorOpravnyDoklad(p(), n_, id, "Sleva");
  p().proved("UPDATE Faktura SET Castka = -320 WHERE Id = ?", {oprava});
  // FA20260006: 1 320, nothing paid, returned whole.
  const int vracena = puvodni("FA20260006");
  p().proved("UPDATE Faktura SET Uhrada = NULL, DatumUhrady = NULL WHERE Id = ?", {vracena});
  VytvorOpravnyDoklad(p(), n_, vracena, "Vráceno vše");

  Pohledavky pohledavky;
  pohledavky.nacti(p());
  ASSERT_EQ(pohledavky.radky().size(), 2u) << "corrective documents are no receivables";
  const Pohledavka& a = pohledavky.radky()[0];
  EXPECT_EQ(a.Cislo, "FA20260005");
  EXPECT_EQ(a.Opravy, Kc(-320));
  EXPECT_EQ(a.Celkem, Kc(1000));
  EXPECT_EQ(a.Zbyva, Kc(500));
  EXPECT_EQ(a.Stav, StavPohledavky::PoSplatnosti) << "due 29 March 2024";
  const Pohledavka& b = pohledavky.radky()[1];
  EXPECT_EQ(b.Cislo, "FA20260006");
  EXPECT_EQ(b.Celkem, Kc(0));
  EXPECT_EQ(b.Zbyva, Kc(0));
  EXPECT_EQ(b.Stav, StavPohledavky::Uhrazeno) << "nothing is owed after the correction";
  const std::vector<SoucetMeny> soucty = SoucetPodleMen(pohledavky.radky(), {0, 1});
  ASSERT_EQ(soucty.size(), 1u);
  EXPECT_EQ(soucty[0].celkem, Kc(1000));
  EXPECT_EQ(soucty[0].zbyva, Kc(500));
  // The statement matching offers the original with what is left after the correction.
  EXPECT_EQ(FakturyKPlatbe(pohledavky.radky(), "EUR", {}), std::vector<int>{0});

  // Marked paid: Uhrada is the amount after the correction.
  EXPECT_EQ(OznacUhrazene(p(), {a}, kDnes), 1);
  EXPECT_EQ(jedna("SELECT Uhrada FROM Faktura WHERE Id = ?", {id}).toDouble(), 1000.0);
  pohledavky.nacti(p());
  EXPECT_EQ(pohledavky.radky()[0].Stav, StavPohledavky::Uhrazeno);
}

TEST_P(OpravneDokladyTest, MarkingPaidRefusesAnInvoiceCorrectedMeanwhile) {
  const int id = puvodni();
  Pohledavky pohledavky;
  pohledavky.nacti(p());
  ASSERT_EQ(pohledavky.radky().size(), 1u);
  VytvorOpravnyDoklad(p(), n_, id, "Sleva");  // another user, after the list was read
  try {
    OznacUhrazene(p(), pohledavky.radky(), kDnes);
    ADD_FAILURE() << "not refused";
  } catch (const db::ChybaDatabaze& chyba) {
    EXPECT_EQ(chyba.druh(), db::DruhChyby::Zmenena);
    EXPECT_TRUE(chyba.text().startsWith("Fakturu FA20260005 mezitím změnil jiný uživatel."))
        << chyba.text().toStdString();
  }
  EXPECT_EQ(jedna("SELECT Uhrada FROM Faktura WHERE Id = ?", {id}).toDouble(), 500.0);
}

TEST_P(OpravneDokladyTest, TheHeaderRefusesABlankReasonOnACorrectiveDocumentOnly) {
  const int id = puvodni();
  const int oprava = VytvorOpravnyDoklad(p(), n_, id, "Sleva");
  QObject vlastnik;
  for (const int i : {id, oprava}) {
    db::DataSet h(p(), "Faktura");
    h.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {i});
    h.otevri();
    HlidejDuvodOpravy(h, &vlastnik);
    h.edituj();
    h.nastav("DuvodOpravy", "   ");
    if (i == id) {
      EXPECT_NO_THROW(h.uloz()) << "an invoice needs no reason";
      continue;
    }
    try {
      h.uloz();
      ADD_FAILURE() << "a blank reason was saved";
    } catch (const Chyba& chyba) {
      EXPECT_EQ(chyba.text(), kUvedteDuvodOpravy);
    }
    EXPECT_EQ(h.stav(), db::StavDat::Editace) << "what was typed stays";
    h.nastav("DuvodOpravy", "Sleva za vadu");
    EXPECT_NO_THROW(h.uloz());
  }
  EXPECT_EQ(jedna("SELECT DuvodOpravy FROM Faktura WHERE Id = ?", {oprava}).toString(),
            "Sleva za vadu");
}

INSTANTIATE_TEST_SUITE_P(Stroje, OpravneDokladyTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

TEST(CisloOpravy, PrefixYearAndSequenceOfFourDigits) {
  const struct {
    const char* prefix;
    int rok, poradi;
    const char* cislo;
  } pripady[] = {{"OD", 2026, 1, "OD20260001"},
                 {"OD", 2026, 123, "OD20260123"},
                 {"", 2027, 9999, "20279999"},
                 {"OPRAVA-X", 2026, 42, "OPRAVA-X20260042"}};
  for (const auto& c : pripady)
    EXPECT_EQ(CisloOpravy(c.prefix, c.rok, c.poradi), c.cislo) << c.cislo;
}

}  // namespace
