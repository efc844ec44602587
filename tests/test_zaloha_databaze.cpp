// The database's backup: a consistent copy while another connection writes, whole or none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "db/DataSet.h"
#include "tests/DocasnaDatabaze.h"

namespace {

qint64 vlozFakturu(db::Pripojeni& p, const QString& cislo) {
  return p.vloz("INSERT INTO Faktura (Cislo, Castka) VALUES (?, 0)", {cislo});
}

QStringList cisla(const QString& soubor) {
  db::Pripojeni p;
  if (!p.otevri(soubor)) return {"(neotevřena)"};
  db::DataSet d(p);
  d.nastavSql("SELECT Cislo FROM Faktura ORDER BY Cislo");
  d.otevri();
  QStringList vysledek;
  for (int i = 0; i < d.pocetRadku(); ++i) vysledek << d.hodnotaRadku(i, 0).toString();
  return vysledek;
}

TEST(ZalohaDatabaze, CopiesWhatIsCommittedWhileAnotherConnectionWrites) {
  DocasnaDatabaze data;
  vlozFakturu(data.pripojeni, "20240001");
  vlozFakturu(data.pripojeni, "20240002");

  // Another program is in the middle of a change it has not committed.
  db::Pripojeni jiny;
  ASSERT_TRUE(jiny.otevri(data.cesta));
  db::Transakce rozepsana(jiny);
  vlozFakturu(jiny, "20240003");

  const QString cil = data.slozka.filePath("zaloha.mdb");
  data.pripojeni.spojeni().zalohuj(cil);
  EXPECT_EQ(cisla(cil), QStringList({"20240001", "20240002"}));
  // Nothing but the backup is left beside it.
  EXPECT_EQ(
      QDir(data.slozka.path()).entryList({"zaloha*", ".*zaloha*"}, QDir::Files | QDir::Hidden),
      QStringList{"zaloha.mdb"});
}

TEST(ZalohaDatabaze, ReplacesAnOlderBackupWhole) {
  DocasnaDatabaze data;
  vlozFakturu(data.pripojeni, "20240001");
  const QString cil = data.slozka.filePath("zaloha.mdb");
  data.pripojeni.spojeni().zalohuj(cil);
  vlozFakturu(data.pripojeni, "20240002");
  data.pripojeni.spojeni().zalohuj(cil);
  EXPECT_EQ(cisla(cil), QStringList({"20240001", "20240002"}));
}

TEST(ZalohaDatabaze, NeverOverTheDatabaseItself) {
  DocasnaDatabaze data;
  vlozFakturu(data.pripojeni, "20240001");
  try {
    data.pripojeni.spojeni().zalohuj(data.cesta);
    FAIL() << "the database's own file was accepted";
  } catch (const db::ChybaDatabaze& e) {
    EXPECT_EQ(e.text(), QString::fromUtf8("Zálohu nelze uložit do samotného souboru databáze."));
  }
  EXPECT_EQ(cisla(data.cesta), QStringList{"20240001"});
}

TEST(ZalohaDatabaze, AFolderInTheWayIsReportedAndKept) {
  DocasnaDatabaze data;
  const QString cil = data.slozka.filePath("slozka");
  ASSERT_TRUE(QDir().mkpath(cil));
  EXPECT_THROW(data.pripojeni.spojeni().zalohuj(cil), db::ChybaDatabaze);
  EXPECT_TRUE(QFileInfo(cil).isDir());
  EXPECT_EQ(QDir(data.slozka.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"Tarvion.mdb"});
}

}  // namespace
