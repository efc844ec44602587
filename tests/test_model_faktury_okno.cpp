// The customer's box of the main window, built from the invoice's columns: the fields,
// captions and places the window has always had.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "tests/ProgramVeSlozce.h"

namespace {

// One row of the layout table: a field's object name, the caption expected beside it, and the grid
// cell of that caption. The field itself is checked one column to the right of that cell.
struct MistoPole {
  const char* pole;
  const char* popisek;
  int radek;
  int sloupec;
};

TEST(OknoOdberatele, PoleZeSloupcuMajiSvaMistaAPopisky) {
  ProgramVeSlozce p;
  p.spust();
  auto* box = p.najdi<QGroupBox>("GBox_Odberatel");
  ASSERT_TRUE(box);
  auto* mrizka = qobject_cast<QGridLayout*>(box->layout());
  ASSERT_TRUE(mrizka);
  // Captions of the left block are in column 0 and those of the right block in column 3. For
  // example, the caption of DBEd_PSC is at (1,3) and its field at (1,4).
  const MistoPole mista[] = {{"DBEd_KodOdberatele", "Kód odběratele", 0, 0},
                             {"DBEd_Nazev1", "Název 1", 1, 0},
                             {"DBEd_Nazev2", "Název 2", 2, 0},
                             {"DBEd_OdpovednaOsoba", "Odpovědná osoba", 3, 0},
                             {"DBEd_UliceCislo", "Ulice, číslo", 0, 3},
                             {"DBEd_PSC", "PSČ", 1, 3},
                             {"DBEd_Mesto", "Město", 2, 3},
                             {"DBEd_IC", "IČ", 3, 3},
                             {"DBEd_DIC", "DIČ", 4, 3}};
  for (const MistoPole& m : mista) {
    QLineEdit* pole = p.pole(m.pole);
    ASSERT_TRUE(pole) << m.pole;
    EXPECT_EQ(pole->parentWidget(), box) << m.pole;
    // The position is asked through the field's index in the grid. The caption is fetched by its
    // expected cell instead, so a caption placed in the wrong cell fails either the cast or the
    // text check.
    int radek = -1, sloupec = -1, r = 0, s = 0;
    mrizka->getItemPosition(mrizka->indexOf(pole), &radek, &sloupec, &r, &s);
    EXPECT_EQ(radek, m.radek) << m.pole;
    EXPECT_EQ(sloupec, m.sloupec + 1) << m.pole;
    auto* popisek = qobject_cast<QLabel*>(mrizka->itemAtPosition(m.radek, m.sloupec)->widget());
    ASSERT_TRUE(popisek) << m.pole;
    EXPECT_EQ(popisek->text(), QString::fromUtf8(m.popisek)) << m.pole;
  }
  // The country has no field of its own; the button stands beside the code.
  EXPECT_FALSE(p.najdi<QLineEdit>("DBEd_Stat"));
  // Nine matches the nine rows of the table above. Any extra line edit in the box fails here.
  EXPECT_EQ(box->findChildren<QLineEdit*>().size(), 9);
  // Column 2 of row 0 sits between the code field in column 1 and the right-hand captions in
  // column 3.
  EXPECT_EQ(mrizka->itemAtPosition(0, 2)->widget(), p.najdi<QWidget>("Tl_VybratOdberatele"));
  EXPECT_FALSE(p.pole("DBEd_KodOdberatele")->toolTip().isEmpty());
}

TEST(OknoOdberatele, TabulatorVedePolePoradimSloupcu) {
  ProgramVeSlozce p;
  p.spust();
  QWidget* w = p.pole("DBEd_KodOdberatele");
  QStringList poradi;
  // The loop walks the focus chain from the code field and skips every widget that is not a
  // QLineEdit, such as labels and the button. It stops after nine names or at a null. The focus
  // chain is circular, so the bound of nine is what ends the loop.
  for (int i = 0; i < 9 && w; ++i) {
    poradi << w->objectName();
    do {
      w = w->nextInFocusChain();
    } while (w && !qobject_cast<QLineEdit*>(w));
  }
  // The expected order runs down the left block first and then down the right block, the same
  // order as the table.
  EXPECT_EQ(poradi,
            (QStringList{"DBEd_KodOdberatele", "DBEd_Nazev1", "DBEd_Nazev2", "DBEd_OdpovednaOsoba",
                         "DBEd_UliceCislo", "DBEd_PSC", "DBEd_Mesto", "DBEd_IC", "DBEd_DIC"}));
}

}  // namespace
