// The command "Zálohovat databázi…": the save dialog, the question before a file is replaced,
// the messages, and the copy itself, with every dialog answered by a script.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

#include "common/Hodiny.h"
#include "db/SqliteUloziste.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "windows/ZalohaDatabaze_f.h"

namespace {

QByteArray obsah(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The invoice numbers in a database file, read through its own connection.
QStringList cislaFaktur(const QString& cesta) {
  QStringList cisla;
  const auto s = db::sqlite::Otevri(cesta, db::sqlite::Rezim::Cteni);
  const auto k = s->priprav("SELECT Cislo FROM Faktura ORDER BY Id", {});
  while (k->dalsi()) cisla << k->hodnota(0).toString();
  return cisla;
}

class ZalohaTest : public ::testing::Test {
 protected:
  ZalohaTest() {
    Hodiny::nastav(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    db.pripojeni.proved("INSERT INTO Faktura (Cislo) VALUES ('FA20260001')");
  }
  ~ZalohaTest() override { Hodiny::nastav({}); }

  SkriptovanyOdpovidac::Odpoved ulozJako(const QString& soubor) {
    return [this, soubor](QDialog& d) {
      auto* dialog = qobject_cast<QFileDialog*>(&d);
      if (!dialog) return int(QDialog::Rejected);
      navrh = QFileInfo(dialog->selectedFiles().value(0)).fileName();
      dialog->selectFile(soubor);
      static_cast<QDialog*>(dialog)->accept();
      return dialog->result();
    };
  }

  DocasnaDatabaze db;
  QWidget okno;
  QTemporaryDir cil;
  SkriptovanyOdpovidac odpovidac;
  QString navrh;
};

TEST_F(ZalohaTest, ProposesTodaysNameAndWritesAWholeCopy) {
  const QString soubor = cil.filePath("zaloha.mdb");
  odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::Ok);
  ZalohujDatabazi(&okno, db.pripojeni);
  ASSERT_EQ(odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(odpovidac.zobrazene()[0].nazev, "Dlg_ZalohaDatabaze");
  EXPECT_EQ(navrh, "Tarvion-2026-12-13.mdb");
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Information);
  EXPECT_EQ(odpovidac.posledni().text, "Databáze byla zálohována do souboru „" + soubor + "“.");
  EXPECT_EQ(cislaFaktur(soubor), QStringList{"FA20260001"});
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"zaloha.mdb"})
      << "no temporary file left";
}

TEST_F(ZalohaTest, AnExistingFileIsReplacedOnlyAfterYes) {
  const QString soubor = cil.filePath("zaloha.mdb");
  {
    QFile f(soubor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("starší záloha");
  }
  odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::No);
  ZalohujDatabazi(&okno, db.pripojeni);
  EXPECT_EQ(odpovidac.posledni().text,
            "Soubor „" + soubor + "“ již existuje. Chcete ho přepsat?");
  EXPECT_EQ(obsah(soubor), QByteArray("starší záloha"));

  odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  ZalohujDatabazi(&okno, db.pripojeni);
  EXPECT_EQ(cislaFaktur(soubor), QStringList{"FA20260001"});
}

TEST_F(ZalohaTest, TheDatabaseItselfIsRefusedAndCancelWritesNothing) {
  odpovidac.potom(ulozJako(db.cesta)).stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  const QByteArray puvodni = obsah(db.cesta);
  ZalohujDatabazi(&okno, db.pripojeni);
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(odpovidac.posledni().text, "Zálohu nelze uložit do samotného souboru databáze.");
  EXPECT_EQ(obsah(db.cesta), puvodni);

  odpovidac.odmitni();
  ZalohujDatabazi(&okno, db.pripojeni);
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

}  // namespace
