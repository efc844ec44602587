// Two users on one database at once, over both engines: transactions inside transactions,
// a save over another user's change refused rather than overwriting it, a change of other
// columns kept, the total equal to every item whoever posted them, a number taken meanwhile,
// and on the server a lost connection that the next command restores.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/Hodiny.h"
#include "db/DatabazeServeru.h"
#include "db/Schema.h"
#include "db/DataSet.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "invoices/Penize.h"
#include "settings/Nastaveni.h"
#include "tests/ServerVTestu.h"

using db::DruhChyby;
using db::Stroj;

namespace {

class SoubehTest : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    Hodiny::nastav(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
    d_ = std::make_unique<DatabazeNaStroji>(GetParam());
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
    // The second user: another connection to the same database.
    const bool otevreno = GetParam() == Stroj::Sqlite
                              ? db::PripojitDatabazi(druhy_, d_->slozka.filePath("Tarvion.mdb"))
                              : druhy_.otevriServer(d_->adresa);
    ASSERT_TRUE(otevreno) << druhy_.duvodNeotevreni().toStdString();
    nastaveni_.Platce = true;
    nastaveni_.ZaokrouhlFakturu = static_cast<int>(ZaokrouhleniFaktury::Nezaokrouhlovat);
  }
  void TearDown() override { Hodiny::nastav({}); }

  db::Pripojeni& prvni() { return d_->pripojeni; }
  QVariant jedna(const QString& sql, const QVariantList& parametry = {}) {
    db::Prikaz prikaz(prvni(), sql, parametry);
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  int novaFaktura(const QString& cislo = "20240001") {
    return KnihaFaktur(prvni()).VlozFakturu(cislo, "PP", "CZK", 14);
  }
  // Posts an item as the item editor's Ok does.
  static void pridejPolozku(OtevrenaFaktura& f, const QString& text, double cenaMJ) {
    f.polozky().pridej();
    f.polozky().nastav("OznaceniDodavky", text);
    f.polozky().nastav("PocetMJ", 1.0);
    f.polozky().nastav("CenaMJ", cenaMJ);
    f.UlozPolozku();
  }
  // The error a command throws, or nothing.
  template <typename F>
  static std::optional<db::ChybaDatabaze> chybaZ(F prikaz) {
    try {
      prikaz();
    } catch (const db::ChybaDatabaze& c) {
      return c;
    }
    return std::nullopt;
  }

  std::unique_ptr<DatabazeNaStroji> d_;
  db::Pripojeni druhy_;
  TNastaveni nastaveni_;
};

TEST_P(SoubehTest, AnInnerTransactionIsUndoneAloneAndKeptWithTheOuter) {
  {
    db::Transakce vnejsi(prvni());
    prvni().proved("INSERT INTO Faktura (Cislo, Castka) VALUES ('20240001', 0)");
    {
      db::Transakce vnitrni(prvni());
      prvni().proved("INSERT INTO Faktura (Cislo, Castka) VALUES ('20240002', 0)");
    }  // undone
    {
      db::Transakce vnitrni(prvni());
      // A refused statement inside: the outer transaction goes on (on the server too).
      EXPECT_TRUE(chybaZ([&] {
        prvni().proved("INSERT INTO Faktura (Cislo, Castka) VALUES ('20240001', 0)");
      }));
    }
    {
      db::Transakce vnitrni(prvni());
      prvni().proved("INSERT INTO Faktura (Cislo, Castka) VALUES ('20240003', 0)");
      vnitrni.potvrd();
    }
    vnejsi.potvrd();
  }
  db::Prikaz cisla(prvni(), "SELECT Cislo FROM Faktura ORDER BY Cislo", {});
  QStringList ulozena;
  while (cisla.dalsi()) ulozena << cisla.hodnota(0).toString();
  EXPECT_EQ(ulozena, QStringList({"20240001", "20240003"}));

  // Nothing of an outer transaction rolled back stays, its confirmed inner ones neither.
  {
    db::Transakce vnejsi(prvni());
    db::Transakce vnitrni(prvni());
    prvni().proved("INSERT INTO Faktura (Cislo, Castka) VALUES ('20240004', 0)");
    vnitrni.potvrd();
  }
  EXPECT_EQ(jedna("SELECT Count(*) FROM Faktura").toInt(), 2);
}

TEST_P(SoubehTest, ASaveOverAnotherUsersChangeIsRefusedNotOverwriting) {
  const int id = novaFaktura();
  OtevrenaFaktura a(prvni(), nastaveni_), b(druhy_, nastaveni_);
  ASSERT_TRUE(a.nacti(id));
  ASSERT_TRUE(b.nacti(id));
  b.nastav("Nazev1", "Novák s.r.o.");
  b.uloz();

  a.nastav("Nazev1", "Dvořák a syn");
  const auto chyba = chybaZ([&] { a.uloz(); });
  ASSERT_TRUE(chyba);
  EXPECT_EQ(chyba->druh(), DruhChyby::Zmenena);
  EXPECT_EQ(chyba->text(), "Fakturu mezitím změnil jiný uživatel.");
  EXPECT_EQ(jedna("SELECT Nazev1 FROM Faktura WHERE Id = ?", {id}).toString(),
            "Novák s.r.o.");
  // What was typed stays to be compared.
  EXPECT_EQ(a.stav(), db::StavDat::Editace);
  ASSERT_EQ(a.hlavicka().zmeny().size(), 1);
  EXPECT_EQ(a.hlavicka().zmeny()[0].first, "Nazev1");
  EXPECT_EQ(a.hlavicka().zmeny()[0].second.toString(), "Dvořák a syn");

  // Read again, the user's change goes through.
  a.zrus();
  ASSERT_TRUE(a.nacti(id));
  a.nastav("Nazev1", "Dvořák a syn");
  a.uloz();
  EXPECT_EQ(jedna("SELECT Nazev1 FROM Faktura WHERE Id = ?", {id}).toString(),
            "Dvořák a syn");
}

TEST_P(SoubehTest, ChangesOfOtherColumnsAreBothKeptAndShown) {
  const int id = novaFaktura();
  OtevrenaFaktura a(prvni(), nastaveni_), b(druhy_, nastaveni_);
  ASSERT_TRUE(a.nacti(id));
  ASSERT_TRUE(b.nacti(id));
  b.nastav("Komentar1", "Volal pan O'Brien");
  b.uloz();
  a.nastav("Nazev1", "Dvořák a syn");
  a.uloz();
  EXPECT_EQ(jedna("SELECT Komentar1 FROM Faktura WHERE Id = ?", {id}).toString(),
            "Volal pan O'Brien");
  EXPECT_EQ(jedna("SELECT Nazev1 FROM Faktura WHERE Id = ?", {id}).toString(),
            "Dvořák a syn");
  // The saved header shows the other user's change as well.
  EXPECT_EQ(a.hlavicka().text("Komentar1"), "Volal pan O'Brien");
  // Saving twice in a row is no conflict with oneself.
  a.nastav("Nazev2", "Dlouhá 5");
  a.uloz();
  a.nastav("Nazev2", "Dlouhá 6");
  EXPECT_FALSE(chybaZ([&] { a.uloz(); }));
}

TEST_P(SoubehTest, ASaveOfAnInvoiceAnotherUserRemovedSaysSo) {
  const int id = novaFaktura();
  OtevrenaFaktura a(prvni(), nastaveni_);
  ASSERT_TRUE(a.nacti(id));
  druhy_.proved("DELETE FROM Faktura WHERE Id = ?", {id});
  a.nastav("Komentar1", "x");
  const auto chyba = chybaZ([&] { a.uloz(); });
  ASSERT_TRUE(chyba);
  EXPECT_EQ(chyba->druh(), DruhChyby::Zmenena);
  EXPECT_EQ(chyba->text(), "Fakturu mezitím smazal jiný uživatel.");
  EXPECT_EQ(jedna("SELECT Count(*) FROM Faktura").toInt(), 0);
}

TEST_P(SoubehTest, TheTotalCountsEveryUsersItems) {
  const int id = novaFaktura();
  OtevrenaFaktura a(prvni(), nastaveni_), b(druhy_, nastaveni_);
  ASSERT_TRUE(a.nacti(id));
  ASSERT_TRUE(b.nacti(id));
  pridejPolozku(a, "od A 1", 100);
  pridejPolozku(b, "od B 1", 10.5);
  pridejPolozku(a, "od A 2", 0.25);
  const double ocekavana = jedna("SELECT Sum(CenaCelkem) FROM Polozky WHERE Id_Faktura = ?", {id})
                               .toDouble();
  EXPECT_EQ(jedna("SELECT Count(*) FROM Polozky WHERE Id_Faktura = ?", {id}).toInt(), 3);
  EXPECT_DOUBLE_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble(), ocekavana);
  EXPECT_DOUBLE_EQ(a.hlavicka().penize("Castka"), ocekavana);
  // The one who posted before the last item shows what was stored then, and no conflict
  // follows from the total: b changes the header's comment without trouble.
  b.nastav("Komentar1", "Doplněno");
  EXPECT_FALSE(chybaZ([&] { b.uloz(); }));
  EXPECT_DOUBLE_EQ(b.hlavicka().penize("Castka"), ocekavana);
}

TEST_P(SoubehTest, AnItemPostAfterAnotherUsersHeaderChangeGoesThrough) {
  const int id = novaFaktura();
  OtevrenaFaktura a(prvni(), nastaveni_), b(druhy_, nastaveni_);
  ASSERT_TRUE(a.nacti(id));
  ASSERT_TRUE(b.nacti(id));
  b.nastav("Komentar1", "Zákazník platí předem");
  b.uloz();
  EXPECT_FALSE(chybaZ([&] { pridejPolozku(a, "Konzultace", 1000); }));
  EXPECT_DOUBLE_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble(), 1210);
  EXPECT_EQ(jedna("SELECT Komentar1 FROM Faktura WHERE Id = ?", {id}).toString(),
            "Zákazník platí předem");
}

TEST_P(SoubehTest, ATypedHeaderRefusedForAConflictKeepsTheTypedItem) {
  const int id = novaFaktura();
  OtevrenaFaktura a(prvni(), nastaveni_), b(druhy_, nastaveni_);
  ASSERT_TRUE(a.nacti(id));
  ASSERT_TRUE(b.nacti(id));
  b.nastav("Nazev1", "Novák");
  b.uloz();
  a.nastav("Nazev1", "Dvořák");
  a.polozky().pridej();
  a.polozky().nastav("OznaceniDodavky", "Práce");
  a.polozky().nastav("PocetMJ", 2.0);
  a.polozky().nastav("CenaMJ", 50.0);
  const auto chyba = chybaZ([&] { a.UlozPolozku(); });
  ASSERT_TRUE(chyba);
  EXPECT_EQ(chyba->druh(), DruhChyby::Zmenena);
  EXPECT_EQ(a.polozky().stav(), db::StavDat::Vkladani);
  EXPECT_EQ(a.polozky().text("OznaceniDodavky"), "Práce");
  EXPECT_EQ(jedna("SELECT Count(*) FROM Polozky").toInt(), 0);
  EXPECT_EQ(jedna("SELECT Nazev1 FROM Faktura WHERE Id = ?", {id}).toString(), "Novák");
}

TEST_P(SoubehTest, AnItemChangedByBothIsRefusedToTheSecond) {
  const int id = novaFaktura();
  {
    OtevrenaFaktura f(prvni(), nastaveni_);
    ASSERT_TRUE(f.nacti(id));
    pridejPolozku(f, "Šroub", 10);
  }
  OtevrenaFaktura a(prvni(), nastaveni_), b(druhy_, nastaveni_);
  ASSERT_TRUE(a.nacti(id));
  ASSERT_TRUE(b.nacti(id));
  b.polozky().nastav("CenaMJ", 20.0);
  b.UlozPolozku();
  a.polozky().nastav("CenaMJ", 30.0);
  const auto chyba = chybaZ([&] { a.UlozPolozku(); });
  ASSERT_TRUE(chyba);
  EXPECT_EQ(chyba->text(), "Položku mezitím změnil jiný uživatel.");
  EXPECT_EQ(a.polozky().stav(), db::StavDat::Editace);
  EXPECT_DOUBLE_EQ(jedna("SELECT CenaMJ FROM Polozky").toDouble(), 20);
  EXPECT_DOUBLE_EQ(jedna("SELECT Castka FROM Faktura WHERE Id = ?", {id}).toDouble(),
                   jedna("SELECT CenaCelkem FROM Polozky").toDouble());
}

TEST_P(SoubehTest, ANumberTakenMeanwhileIsToldApart) {
  KnihaFaktur a(prvni()), b(druhy_);
  const int poradi = a.NavrhPoradi(2024);
  EXPECT_EQ(b.NavrhPoradi(2024), poradi);
  ASSERT_GT(b.VlozFakturu("20240001", "PP", "CZK", 14), 0);
  QString pricina;
  DruhChyby druh = DruhChyby::Jina;
  EXPECT_EQ(a.VlozFakturu("20240001", "PP", "CZK", 14, &pricina, &druh), 0);
  EXPECT_EQ(druh, DruhChyby::Duplicita);
  EXPECT_FALSE(pricina.isEmpty());
  // The next proposal is free.
  EXPECT_EQ(a.NavrhPoradi(2024), poradi + 1);
}

INSTANTIATE_TEST_SUITE_P(OboustrojeTest, SoubehTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

// The server ends the program's session (a restart, a cable pulled): the command that meets
// it fails in Czech, the next one connects again; a transaction is never continued on the
// new connection.
class ZtraceneSpojeniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d_ = std::make_unique<DatabazeNaStroji>(Stroj::Postgres);
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
  }
  db::Pripojeni& p() { return d_->pripojeni; }
  QVariant jedna(const QString& sql, const QVariantList& parametry = {}) {
    db::Prikaz prikaz(p(), sql, parametry);
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  // Ends the program's session from another one, as a server restart would.
  void prerus() {
    const qint64 pid = jedna("SELECT pg_backend_pid()").toLongLong();
    db::Pripojeni spravce;
    ASSERT_TRUE(spravce.otevriServer(d_->adresa));
    spravce.proved("SELECT pg_terminate_backend(?)", {pid});
  }
  static std::optional<db::ChybaDatabaze> chybaZ(const std::function<void()>& prikaz) {
    try {
      prikaz();
    } catch (const db::ChybaDatabaze& c) {
      return c;
    }
    return std::nullopt;
  }

  std::unique_ptr<DatabazeNaStroji> d_;
};

TEST_F(ZtraceneSpojeniTest, TheNextCommandConnectsAgain) {
  KnihaFaktur kniha(p());
  ASSERT_GT(kniha.VlozFakturu("20240001", "PP", "CZK", 14), 0);
  // A statement prepared before the drop and run again after it.
  db::Prikaz pripraveny(p(), "SELECT Count(*) FROM Faktura WHERE Cislo = ?", {"20240001"});
  ASSERT_TRUE(pripraveny.dalsi());
  prerus();
  const auto chyba = chybaZ([&] { jedna("SELECT Count(*) FROM Faktura"); });
  ASSERT_TRUE(chyba);
  EXPECT_EQ(chyba->druh(), DruhChyby::Spojeni);
  EXPECT_TRUE(chyba->text().startsWith("Spojení se serverem databáze se přerušilo ("))
      << chyba->text().toStdString();
  EXPECT_EQ(jedna("SELECT Count(*) FROM Faktura").toInt(), 1);
  pripraveny.znovu({"20240001"});
  ASSERT_TRUE(pripraveny.dalsi());
  EXPECT_EQ(pripraveny.hodnota(0).toInt(), 1);
  // The session's settings came back with it: a date reads as the program writes it.
  EXPECT_EQ(jedna("SELECT CAST('2024-03-05' AS DATE)").toString(), "2024-03-05");
}

TEST_F(ZtraceneSpojeniTest, ATransactionCutOffLeavesNothingHalfSaved) {
  KnihaFaktur kniha(p());
  const int id = kniha.VlozFakturu("20240001", "PP", "CZK", 14);
  ASSERT_GT(id, 0);
  const auto chyba = chybaZ([&] {
    db::Transakce transakce(p());
    p().proved("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (?, 'první')", {id});
    prerus();
    p().proved("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (?, 'druhá')", {id});
    transakce.potvrd();
  });
  ASSERT_TRUE(chyba);
  EXPECT_EQ(chyba->druh(), DruhChyby::Spojeni);
  EXPECT_EQ(jedna("SELECT Count(*) FROM Polozky").toInt(), 0);
  // And the header typed on screen is posted by the next command.
  TNastaveni nastaveni;
  OtevrenaFaktura f(p(), nastaveni);
  ASSERT_TRUE(f.nacti(id));
  f.nastav("Nazev1", "Novák");
  prerus();
  EXPECT_TRUE(chybaZ([&] { f.uloz(); }));
  EXPECT_EQ(f.stav(), db::StavDat::Editace);
  EXPECT_EQ(f.hlavicka().text("Nazev1"), "Novák");
  f.uloz();
  EXPECT_EQ(jedna("SELECT Nazev1 FROM Faktura WHERE Id = ?", {id}).toString(), "Novák");
}


// A newer program upgrades the server's schema in one transaction: a failed step leaves it as
// it was, and of programs starting at once one upgrades while the others find it done.
class UpgradeServeruTest : public ZtraceneSpojeniTest {
 protected:
  // The program's next version: a column for the items' discount.
  static std::vector<db::KrokSchematu> kroky(bool selze = false) {
    return {{db::kVerzeSchematu, [selze](db::Pripojeni& p) {
               EXPECT_EQ(p.dialekt().stroj(), Stroj::Postgres);
               p.proved("ALTER TABLE Polozky ADD COLUMN Sleva NUMERIC(19,4)");
               if (selze) p.proved("ALTER TABLE Neni ADD COLUMN X INTEGER");
             }}};
  }
  QStringList sloupcePolozek() { return p().spojeni().sloupceTabulky("Polozky"); }
};

TEST_F(UpgradeServeruTest, AllStepsOrNone) {
  QString duvod;
  EXPECT_FALSE(db::UpgradujServer(p(), kroky(true), &duvod));
  EXPECT_FALSE(duvod.isEmpty());
  EXPECT_EQ(p().verze(), db::kVerzeSchematu);
  EXPECT_FALSE(sloupcePolozek().contains("Sleva", Qt::CaseInsensitive));

  ASSERT_TRUE(db::UpgradujServer(p(), kroky(), &duvod)) << duvod.toStdString();
  EXPECT_EQ(p().verze(), db::kVerzeSchematu + 1);
  EXPECT_TRUE(sloupcePolozek().contains("Sleva", Qt::CaseInsensitive));
  EXPECT_EQ(jedna("SELECT Max(Verze) FROM Verze").toInt(), db::kVerzeSchematu + 1);
  // Once done, nothing is run again.
  EXPECT_TRUE(db::UpgradujServer(p(), kroky(), &duvod)) << duvod.toStdString();
}

TEST_F(UpgradeServeruTest, OfTwoProgramsOneUpgrades) {
  db::Pripojeni druhy;
  ASSERT_TRUE(druhy.otevriServer(d_->adresa));
  // The first holds the version table while it upgrades; the second waits and then finds
  // the new version.
  db::Transakce prvniUpgrade(p());
  p().spojeni().provedSkript("LOCK TABLE VerzeSchematu IN SHARE ROW EXCLUSIVE MODE");
  p().proved("ALTER TABLE Polozky ADD COLUMN Sleva NUMERIC(19,4)");
  p().spojeni().nastavVerziSchematu(db::kVerzeSchematu + 1);
  QString duvod;
  // The second is refused as busy while the first holds the lock past the wait.
  EXPECT_FALSE(db::UpgradujServer(druhy, kroky(), &duvod));
  EXPECT_EQ(duvod, "Databázi právě používá jiný program.");
  prvniUpgrade.potvrd();
  EXPECT_TRUE(db::UpgradujServer(druhy, kroky(), &duvod)) << duvod.toStdString();
  EXPECT_EQ(druhy.verze(), db::kVerzeSchematu + 1);
}

}  // namespace
