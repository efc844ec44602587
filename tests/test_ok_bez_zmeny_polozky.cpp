// Ok in the item editor that posts nothing (the picker's menu enables it, the item stays as
// read) still ends the item command as every other does: what was typed into the header is
// posted and the total recounted. Only an Ok that posted the item has recounted it already.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "tests/ProgramVeSlozce.h"
#include "windows/EditacePolozky_f.h"

namespace {

struct OkBezZmeny : ::testing::TestWithParam<bool> {
  ProgramVeSlozce p;
};

// Parameter: the item is edited (Shift+Insert) or a new one is appended (Insert); a new item
// with nothing typed into it is refused, so there the picker's menu and a description are
// what is typed.
TEST_P(OkBezZmeny, TheTypedHeaderIsPostedAndTheTotalRecounted) {
  const bool nova = GetParam();
  p.ini("[Nastaveni]\r\nPlatce=1\r\nZaokrouhlFakturu=2\r\nAktualniRok=2017\r\n");
  p.spust();
  // A stored total that disagrees with the items: only a recount puts it right.
  p.sql(
      "INSERT INTO Faktura (Cislo, FormaUhrady, Mena, Castka) VALUES ('20170001', 'PP', "
      "'CZK', 0)");
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, SazbaDPH, "
      "DPH, CenaCelkem, PouzeText) VALUES (1, 'Stůl', 2, 50, 100, 21, 21, 121, 0)");
  p.okno->ZobrazFakturu(1, true);
  QLineEdit* objednavka = p.pole("DBEd_Objednavka");
  objednavka->setFocus();
  napis(objednavka, "OBJ-7");
  ASSERT_EQ(p.najdi<QLabel>("La_Rezim")->text(), QString::fromUtf8("[Editace]"));

  bool ulozeno = false;
  p.odpovidac.potom([&](QDialog& d) {
    d.show();
    QApplication::setActiveWindow(&d);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    d.findChild<QMenu*>("PMenu_Rok")->hide();  // no year chosen
    if (nova) napis(d.findChild<QLineEdit*>("DBEd_OznaceniDodavky"), QString::fromUtf8("Židle"));
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
    ulozeno = static_cast<TEditacePolozky&>(d).UlozenoSCastkou();
    d.hide();
    QApplication::setActiveWindow(p.okno.get());
    return d.result();
  });
  QTest::keyClick(p.okno.get(), Qt::Key_Insert, nova ? Qt::NoModifier : Qt::ShiftModifier);

  EXPECT_EQ(ulozeno, nova);
  EXPECT_EQ(p.najdi<QLabel>("La_Rezim")->text(), QString::fromUtf8("[Prohlížení]"));
  EXPECT_EQ(p.hodnota("SELECT Objednavka FROM Faktura WHERE Id = 1").toString(), "OBJ-7");
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky").toInt(), nova ? 2 : 1);
  EXPECT_EQ(p.hodnota("SELECT Castka FROM Faktura WHERE Id = 1").toDouble(), 121.0);
  EXPECT_EQ(p.najdi<QLabel>("La_CelkemFaktura")->text(), "121,00");
}

INSTANTIATE_TEST_SUITE_P(EditaceANova, OkBezZmeny, ::testing::Bool());

}  // namespace
