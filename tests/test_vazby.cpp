// The binders of controls to datasets: errors of typing reach the general handler, and a
// binder or a dataset may go first without leaving anything behind.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

#include "db/DataSet.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "ui/DataSetModel.h"
#include "ui/PoleEditace.h"

namespace {

class Vazby : public ::testing::Test {
 protected:
  void SetUp() override {
    db.pripojeni.proved("INSERT INTO Faktura (Cislo, Uhrada) VALUES ('20170001', 5)");
    faktura->nastavSql("SELECT * FROM Faktura");
    faktura->otevri();
  }
  DocasnaDatabaze db;
  std::unique_ptr<db::DataSet> faktura = std::make_unique<db::DataSet>(db.pripojeni, "Faktura");
  SkriptovanyOdpovidac odpovidac;
};

TEST_F(Vazby, AnErrorWhileTypingGoesToTheGeneralHandler) {
  db::DataSet jenCteni(db.pripojeni);  // no table to post to: editing it is an error
  jenCteni.nastavSql("SELECT * FROM Faktura");
  jenCteni.otevri();
  QLineEdit pole;
  new ui::PoleEditace(&pole, jenCteni, "Nazev1");
  odpovidac.stiskni(QMessageBox::Ok);
  QTest::keyClicks(&pole, "x");
  ASSERT_EQ(odpovidac.texty().size(), 1);
  EXPECT_EQ(odpovidac.posledni().text, QString::fromUtf8("Tato data nelze měnit."));
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Critical);
  EXPECT_EQ(jenCteni.stav(), db::StavDat::Prohlizeni);
}

TEST_F(Vazby, ABinderThatGoesTakesItsCheckAlong) {
  auto pole = std::make_unique<QLineEdit>();
  new ui::PoleEditace(pole.get(), *faktura, "Uhrada");
  QTest::keyClicks(pole.get(), "abc");  // not a number: the binder would stop the post
  ASSERT_EQ(faktura->stav(), db::StavDat::Editace);
  pole.reset();
  faktura->nastav("Nazev1", "Bez pole");
  EXPECT_NO_THROW(faktura->uloz());
  EXPECT_EQ(faktura->stav(), db::StavDat::Prohlizeni);
}

TEST_F(Vazby, ADatasetThatGoesFirstLeavesTheControlsQuiet) {
  QLineEdit pole;
  auto* vazba = new ui::PoleEditace(&pole, *faktura, "Nazev1");
  QTableView mrizka;
  ui::DataSetModel model(*faktura);
  model.nastavSloupce({{"Cislo", "Číslo"}});
  mrizka.setModel(&model);
  EXPECT_EQ(model.rowCount(), 1);
  faktura.reset();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString().isEmpty());
  QTest::keyClicks(&pole, "x");  // nothing to write to, and nothing to report
  vazba->obnov();
  EXPECT_EQ(pole.text(), "");
}

}  // namespace
