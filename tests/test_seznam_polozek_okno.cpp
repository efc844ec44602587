// The item picker's window: the list of a year, the filter, the counter and the choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "common/Format.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/ProgramVeSlozce.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "ui/Dialogy.h"
#include "windows/SeznamPolozek_f.h"

// Google Test shows a QString in a failure message through this overload, as its UTF-8 text in
// quotes.
static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// The expected Czech texts are written as UTF-8 literals and read through fromUtf8, so they
// compare with the model's data character by character.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Every column is a QVariant so that a row can leave any of them empty with {}, as the text-only
// item in CellsOfTheRows does; those empty values show as "", "0,00" and "0".
struct Polozka {
  QVariant kod, oznaceni, mj, cenaMJ, sazba, pouzeText;
};

// A database with invoices and items, and the picker over it.
class SeznamPolozekOkno : public ::testing::Test {
 protected:
  // Declared before okno, so it is destroyed after the dialog, which is built over its pripojeni.
  DocasnaDatabaze databaze;
  // Held by pointer so that vytvor can build a fresh dialog and a test can destroy it while it is
  // shown.
  std::unique_ptr<TSeznamPolozek> okno;

  // Returns the Id that vloz reports. The year of the invoice lies in its Cislo: FA20160001
  // belongs to 2016.
  qint64 faktura(const QString& cislo) {
    return databaze.pripojeni.vloz("INSERT INTO Faktura (Cislo) VALUES (?)", {cislo});
  }
  qint64 polozka(qint64 idFaktury, const Polozka& p) {
    return databaze.pripojeni.vloz(
        "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, CenaMJ, SazbaDPH, "
        "PouzeText) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {idFaktury, p.kod, p.oznaceni, p.mj, p.cenaMJ, p.sazba, p.pouzeText});
  }
  // Every item made here is in "ks" at 10 with rate 21, which is why the non-payer row reads
  // "10,00".
  qint64 polozka(qint64 idFaktury, const QString& kod, const QString& oznaceni) {
    return polozka(idFaktury, Polozka{kod, oznaceni, "ks", 10, 21, false});
  }

  // Replaces any earlier dialog. With platce false the list has four columns and no rate.
  void vytvor(bool platce = true) {
    okno = std::make_unique<TSeznamPolozek>(nullptr, databaze.pripojeni, platce);
  }
  // Rok is set before show(). The tests expect the rows to be there right after show(), and
  // ShownAgain expects a second show() to read the year again.
  void otevri(const QString& rok = "2016", bool platce = true) {
    vytvor(platce);
    okno->Rok = rok;
    okno->show();
  }

  // These helpers find the widgets by object name: ListView1, Tl_Ok, Tl_Filtr, Ed_Vyraz and
  // La_Pocitadlo. findChild gives null when no name matches, and most helpers use the result
  // without a check.
  QTreeView* seznam() const { return okno->findChild<QTreeView*>("ListView1"); }
  QAbstractItemModel* model() const { return seznam()->model(); }
  QPushButton* tlacitko(const char* nazev) const {
    return okno->findChild<QPushButton*>(QString::fromLatin1(nazev));
  }
  QPushButton* ok() const { return tlacitko("Tl_Ok"); }
  QPushButton* filtr() const { return tlacitko("Tl_Filtr"); }
  QLineEdit* vyraz() const { return okno->findChild<QLineEdit*>("Ed_Vyraz"); }
  QString pocitadlo() const { return okno->findChild<QLabel*>("La_Pocitadlo")->text(); }

  int radku() const { return model()->rowCount(); }
  // Reads the display text, so numbers compare as formatted strings such as "1 234,50" with a
  // no-break space.
  QString bunka(int r, int s) const { return model()->index(r, s).data().toString(); }
  // The record's Id is kept under Qt::UserRole. CellsOfTheRows checks it on column 4 too, so any
  // column of a row gives it.
  qint64 id(int r) const { return model()->index(r, 0).data(Qt::UserRole).toLongLong(); }
  QStringList oznaceni() const {
    QStringList o;
    for (int r = 0; r < radku(); ++r) o << bunka(r, 1);
    return o;
  }
  QStringList bunky(int r) const {
    QStringList b;
    for (int s = 0; s < model()->columnCount(); ++s) b << bunka(r, s);
    return b;
  }
  // The selected rows, by position.
  std::vector<int> vybrane() const {
    std::vector<int> v;
    // selectedRows() lists a row only when all of its columns are selected, which SelectRows
    // ensures. With SingleSelection the vector holds at most one entry.
    for (const QModelIndex& i : seznam()->selectionModel()->selectedRows()) v.push_back(i.row());
    return v;
  }

  // Column 1 is the 340-pixel description, so its centre lies well inside the row.
  QPoint stred(int r) const { return seznam()->visualRect(model()->index(r, 1)).center(); }
  QPoint podRadky() const {
    const QRect posledni = seznam()->visualRect(model()->index(radku() - 1, 1));
    // A point 5 pixels above the bottom of the viewport. The check below makes a test fail rather
    // than click a row when the rows reach that far.
    const QPoint p(20, seznam()->viewport()->height() - 5);
    EXPECT_GT(p.y(), posledni.bottom());
    return p;
  }
  void klikni(const QPoint& kde) const {
    // Mouse events go to the viewport, where an item view takes them, not to the view itself.
    QTest::mouseClick(seznam()->viewport(), Qt::LeftButton, {}, kde);
  }
  void dvojklik(const QPoint& kde) const {
    QTest::mouseDClick(seznam()->viewport(), Qt::LeftButton, {}, kde);
  }
  // The box alone does nothing; the button runs the filter. The same button becomes Zrušit while a
  // filter is on, so filtruj on a filtered list clears it instead, which is why tests click once
  // before each new filter.
  void filtruj(const QString& text) const {
    vyraz()->setText(text);
    QTest::mouseClick(filtr(), Qt::LeftButton);
  }

  // Three items of 2016 and one of another year.
  void triPolozky() {
    const qint64 f = faktura("FA20160001");
    // The 2017 item's code ABC-9 also contains "abc", so a filter giving exactly two rows also
    // shows that the other year was left out.
    polozka(f, "ABC-1", u8("Šroub M8"));
    polozka(f, "X-2", "Kabcel");
    polozka(f, "Y-3", u8("Oprava čerpadla"));
    polozka(faktura("FA20170001"), "ABC-9", u8("Jiný rok"));
  }
};

TEST_F(SeznamPolozekOkno, WindowAndColumnsOfAVatPayer) {
  triPolozky();
  vytvor();
  EXPECT_EQ(okno->objectName(), "SeznamPolozek");
  EXPECT_EQ(okno->VybraneId(), -1);
  EXPECT_FALSE(ok()->isEnabled());
  // Ok starts disabled but is the default button.
  EXPECT_TRUE(ok()->isDefault());
  EXPECT_EQ(ok()->text(), "Ok");
  EXPECT_EQ(tlacitko("Tl_Storno")->text(), "Storno");
  EXPECT_EQ(filtr()->text(), "Filtr");
  // Equal minimum and maximum sizes: the dialog cannot be resized.
  EXPECT_EQ(okno->minimumSize(), okno->maximumSize());
  // Out of the tab order, reached by a click.
  EXPECT_EQ(vyraz()->focusPolicy(), Qt::ClickFocus);

  // The title with the year is only checked after show(), once Rok is set.
  okno->Rok = "2016";
  okno->show();
  EXPECT_EQ(okno->windowTitle(), u8("Seznam položek, rok 2016"));
  EXPECT_FALSE(ok()->isEnabled());

  QTreeView* lv = seznam();
  ASSERT_NE(lv, nullptr);
  const struct {
    const char* titulek;
    Qt::Alignment zarovnani;
    int sirka;
  } sloupce[] = {{"Kód", Qt::AlignLeft, 60},
                 {"Označení dodávky", Qt::AlignLeft, 340},
                 {"MJ", Qt::AlignHCenter, 60},
                 {"Cena MJ", Qt::AlignRight, 80},
                 {"DPH", Qt::AlignHCenter, 40}};
  ASSERT_EQ(model()->columnCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(model()->headerData(i, Qt::Horizontal).toString(), u8(sloupce[i].titulek));
    const auto zarovnani = [](const QVariant& v) {
      // The role may also carry vertical alignment bits, so only the horizontal bits are compared.
      return Qt::Alignment(v.toInt()) & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(zarovnani(model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole)),
              sloupce[i].zarovnani);
    EXPECT_EQ(zarovnani(model()->index(0, i).data(Qt::TextAlignmentRole)), sloupce[i].zarovnani);
    // The price widens where the font needs it to show millions whole.
    if (i == 3) {
      EXPECT_GE(lv->columnWidth(i), sloupce[i].sirka);
      // The price column is at least 80 pixels and at least as wide as FormatPenize(9999999.99) in
      // the view's font.
      EXPECT_GE(lv->columnWidth(i), lv->fontMetrics().horizontalAdvance(FormatPenize(9999999.99)));
    } else {
      EXPECT_EQ(lv->columnWidth(i), sloupce[i].sirka);
    }
  }
  EXPECT_FALSE(lv->rootIsDecorated());
  EXPECT_EQ(lv->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(lv->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(lv->isSortingEnabled());
  EXPECT_FALSE(lv->header()->sectionsClickable());
  // The inactive highlight equals the active one, so the selected row stays visible while focus is
  // in the filter box.
  EXPECT_EQ(lv->palette().color(QPalette::Inactive, QPalette::Highlight),
            lv->palette().color(QPalette::Active, QPalette::Highlight));
  // All five columns fit beside the vertical scroll bar.
  EXPECT_LE(lv->header()->length(), lv->viewport()->width());
}

TEST_F(SeznamPolozekOkno, ANonPayerSeesFourColumnsWithoutTheRate) {
  triPolozky();
  otevri("2016", false);
  ASSERT_EQ(model()->columnCount(), 4);
  EXPECT_EQ(model()->headerData(3, Qt::Horizontal).toString(), "Cena MJ");
  // No fifth column exists, so its header data is invalid.
  EXPECT_FALSE(model()->headerData(4, Qt::Horizontal).isValid());
  EXPECT_EQ(bunky(0), (QStringList{"ABC-1", u8("Šroub M8"), "ks", "10,00"}));
}

TEST_F(SeznamPolozekOkno, CellsOfTheRows) {
  const qint64 f = faktura("FA20160001");
  const qint64 plna = polozka(f, Polozka{"ABC-1", u8("Montáž"), "hod", 1234.5, 21, false});
  const qint64 prazdna = polozka(f, Polozka{{}, "Jen text", {}, {}, {}, true});
  const qint64 velka = polozka(f, Polozka{"V", "Stroj", "ks", 1234567.891, 15, false});
  const qint64 zaporna = polozka(f, Polozka{"S", "Sleva", "", -12.3, 0, false});
  otevri();

  ASSERT_EQ(radku(), 4);
  // "#,##0.00": thousands parted as Czech writes them.
  EXPECT_EQ(bunky(0), (QStringList{"ABC-1", u8("Montáž"), "hod", FormatPenize(1234.5), "21"}));
  // FormatPenize(1234.5) parts the thousands with U+00A0 and uses a decimal comma.
  EXPECT_EQ(bunka(0, 3), u8("1\u00a0234,50"));
  EXPECT_EQ(bunky(1), (QStringList{"", "Jen text", "", "0,00", "0"}));
  // 1234567.891 shows rounded to two places, as 1 234 567,89.
  EXPECT_EQ(bunky(2), (QStringList{"V", "Stroj", "ks", u8("1\u00a0234\u00a0567,89"), "15"}));
  EXPECT_EQ(bunky(3), (QStringList{"S", "Sleva", "", "-12,30", "0"}));
  EXPECT_EQ(id(0), plna);
  EXPECT_EQ(id(1), prazdna);
  EXPECT_EQ(id(2), velka);
  EXPECT_EQ(id(3), zaporna);
  // Every column of a row remembers its record.
  EXPECT_EQ(model()->index(2, 4).data(Qt::UserRole).toLongLong(), velka);
}

TEST_F(SeznamPolozekOkno, OpravaAndOPRAVAAreOneRowTheFirstMet) {
  const qint64 prvni = polozka(faktura("FA20160001"), "K1", "Oprava");
  polozka(faktura("FA20160002"), "K2", "OPRAVA");
  polozka(faktura("FA20160003"), "K3", u8("Čerpadlo"));
  polozka(faktura("FA20160004"), "K4", u8("ČERPADLO"));
  otevri();
  // Four items give two rows, in the order first met. OPRAVA and ČERPADLO fold into the rows of
  // the texts found before them.
  EXPECT_EQ(oznaceni(), (QStringList{"Oprava", u8("Čerpadlo")}));
  EXPECT_EQ(id(0), prvni);
  EXPECT_EQ(bunka(0, 0), "K1");
  // The counter reads the position of the marked row, counted from 1, then "z" and the row count:
  // "1 z 2".
  EXPECT_EQ(pocitadlo(), "1 z 2");
}

TEST_F(SeznamPolozekOkno, AYearOfOneItemShowsItSelectedOneOfOne) {
  const qint64 jedina = polozka(faktura("FA20160001"), "K1", "Jediná");
  otevri();
  ASSERT_EQ(radku(), 1);
  EXPECT_EQ(vybrane(), std::vector<int>{0});
  EXPECT_EQ(pocitadlo(), "1 z 1");
  // Marked for the user, not chosen by the user: Ok waits.
  EXPECT_FALSE(ok()->isEnabled());
  EXPECT_EQ(id(0), jedina);
}

TEST_F(SeznamPolozekOkno, AYearWithoutItemsReadsNoughtOfNought) {
  faktura("FA20160001");
  otevri();
  EXPECT_EQ(radku(), 0);
  EXPECT_EQ(pocitadlo(), "0 z 0");
  EXPECT_FALSE(ok()->isEnabled());
}

TEST_F(SeznamPolozekOkno, FilterAbcMatchesCodeABC1AndDescriptionKabcel) {
  triPolozky();
  otevri();
  ASSERT_EQ(radku(), 3);
  filtruj("abc");
  EXPECT_EQ(oznaceni(), (QStringList{u8("Šroub M8"), "Kabcel"}));
  EXPECT_EQ(pocitadlo(), "1 z 2");
  // After filtering, the first matching row is marked.
  EXPECT_EQ(vybrane(), std::vector<int>{0});
  EXPECT_EQ(filtr()->text(), u8("Zrušit"));

  // "Zrušit" brings every record back; the text stays for another try.
  QTest::mouseClick(filtr(), Qt::LeftButton);
  EXPECT_EQ(radku(), 3);
  EXPECT_EQ(pocitadlo(), "1 z 3");
  EXPECT_EQ(filtr()->text(), "Filtr");
  EXPECT_EQ(vyraz()->text(), "abc");
}

TEST_F(SeznamPolozekOkno, TheFilterIgnoresLetterCaseAndSurroundingSpaces) {
  triPolozky();
  otevri();
  // The filter is trimmed and matched without regard to letter case, so "  ABC " finds ABC-1 and
  // Kabcel.
  filtruj("  ABC ");
  EXPECT_EQ(oznaceni(), (QStringList{u8("Šroub M8"), "Kabcel"}));
}

TEST_F(SeznamPolozekOkno, CzechCapitalsMatchTheFilter) {
  const qint64 f = faktura("FA20160001");
  polozka(f, "K1", u8("ČERPADLO"));
  polozka(f, "K2", u8("Cerpadlo"));
  polozka(f, u8("ŘZ-1"), u8("Řezání"));
  otevri();
  vyraz()->setFocus();
  napis(vyraz(), u8("č"));
  QTest::mouseClick(filtr(), Qt::LeftButton);
  // Cerpadlo, without the háček, does not match "č".
  EXPECT_EQ(oznaceni(), QStringList{u8("ČERPADLO")});

  // This clears the filter, so the filtruj below runs a new one.
  QTest::mouseClick(filtr(), Qt::LeftButton);
  filtruj(u8("ČERP"));
  EXPECT_EQ(oznaceni(), QStringList{u8("ČERPADLO")});

  QTest::mouseClick(filtr(), Qt::LeftButton);
  filtruj(u8("řz"));
  EXPECT_EQ(oznaceni(), QStringList{u8("Řezání")});
}

TEST_F(SeznamPolozekOkno, AFilterOfSpacesOnlyIsSaidAndChangesNothing) {
  triPolozky();
  SkriptovanyOdpovidac odp;
  // Two Ok presses are queued, one for each message that the two blank filters bring up.
  odp.stiskni(QMessageBox::Ok).stiskni(QMessageBox::Ok);
  otevri();
  filtruj("   ");
  filtruj("");
  EXPECT_EQ(odp.texty(),
            (QStringList{u8("Není zadaný výraz pro filtr."), u8("Není zadaný výraz pro filtr.")}));
  EXPECT_EQ(odp.posledni().ikona, QMessageBox::Information);
  EXPECT_EQ(radku(), 3);
  EXPECT_EQ(pocitadlo(), "1 z 3");
  EXPECT_EQ(filtr()->text(), "Filtr");
  EXPECT_TRUE(okno->isVisible());
}

TEST_F(SeznamPolozekOkno, AFilterMatchingNothingReadsNoughtOfNoughtAndZrusitRestores) {
  triPolozky();
  otevri();
  filtruj("nic takového");
  EXPECT_EQ(radku(), 0);
  // No rows gives "0 z 0".
  EXPECT_EQ(pocitadlo(), "0 z 0");
  EXPECT_EQ(filtr()->text(), u8("Zrušit"));

  QTest::mouseClick(filtr(), Qt::LeftButton);
  EXPECT_EQ(oznaceni(), (QStringList{u8("Šroub M8"), "Kabcel", u8("Oprava čerpadla")}));
  EXPECT_EQ(pocitadlo(), "1 z 3");
  EXPECT_EQ(vybrane(), std::vector<int>{0});
}

TEST_F(SeznamPolozekOkno, TypingIntoTheFilterBoxChangesNothingByItself) {
  triPolozky();
  otevri();
  vyraz()->setFocus();
  QTest::keyClicks(vyraz(), "abc");
  EXPECT_EQ(radku(), 3);
  EXPECT_EQ(filtr()->text(), "Filtr");
}

TEST_F(SeznamPolozekOkno, EnterInTheFilterBoxRunsTheFilterAndKeepsTheDialogOpen) {
  triPolozky();
  otevri();
  klikni(stred(2));
  ASSERT_TRUE(ok()->isEnabled());
  vyraz()->setFocus();
  QTest::keyClicks(vyraz(), "abc");
  // Return in the box runs the filter and does not reach the enabled default Ok, so the dialog
  // stays open.
  QTest::keyClick(vyraz(), Qt::Key_Return);
  EXPECT_TRUE(okno->isVisible());
  EXPECT_EQ(radku(), 2);
  EXPECT_EQ(filtr()->text(), u8("Zrušit"));
}

TEST_F(SeznamPolozekOkno, TheDownArrowMovesTheSelectionAndTheCounterFollows) {
  triPolozky();
  otevri();
  seznam()->setFocus();
  EXPECT_EQ(pocitadlo(), "1 z 3");
  QTest::keyClick(seznam(), Qt::Key_Down);
  EXPECT_EQ(vybrane(), std::vector<int>{1});
  EXPECT_EQ(pocitadlo(), "2 z 3");
  QTest::keyClick(seznam(), Qt::Key_Down);
  EXPECT_EQ(pocitadlo(), "3 z 3");
  // At the end the selection stays, and so does the counter.
  QTest::keyClick(seznam(), Qt::Key_Down);
  EXPECT_EQ(pocitadlo(), "3 z 3");
  QTest::keyClick(seznam(), Qt::Key_Home);
  EXPECT_EQ(pocitadlo(), "1 z 3");
}

TEST_F(SeznamPolozekOkno, ARowChosenWithTheKeysEnablesOkAndEnterConfirmsIt) {
  triPolozky();
  otevri();
  const qint64 druha = id(1);
  seznam()->setFocus();
  EXPECT_FALSE(ok()->isEnabled());
  QTest::keyClick(seznam(), Qt::Key_Down);
  EXPECT_TRUE(ok()->isEnabled());
  // Return on the list accepts, with the Id of the selected row.
  QTest::keyClick(seznam(), Qt::Key_Return);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_EQ(okno->VybraneId(), druha);
}

TEST_F(SeznamPolozekOkno, EnterPicksTheRowMarkedAtTheStart) {
  const qint64 jedina = polozka(faktura("FA20160001"), "K1", "Jediná");
  otevri();
  seznam()->setFocus();
  ASSERT_FALSE(ok()->isEnabled());
  // Enter accepts the row marked at the start, though Ok was never enabled.
  QTest::keyClick(seznam(), Qt::Key_Enter);
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_EQ(okno->VybraneId(), jedina);
}

TEST_F(SeznamPolozekOkno, AClickEnablesOkAndSetsTheCounterAClickBesideTheRowsUndoesBoth) {
  triPolozky();
  otevri();
  klikni(stred(2));
  EXPECT_EQ(vybrane(), std::vector<int>{2});
  EXPECT_TRUE(ok()->isEnabled());
  EXPECT_EQ(pocitadlo(), "3 z 3");

  // A click on empty space clears the selection, disables Ok and sets the counter to "0 z 3".
  klikni(podRadky());
  EXPECT_TRUE(vybrane().empty());
  EXPECT_FALSE(ok()->isEnabled());
  EXPECT_EQ(pocitadlo(), "0 z 3");

  // A filter marks its first row but leaves Ok as the last click left it.
  klikni(stred(1));
  filtruj("oprava");
  // "oprava" matches only "Oprava čerpadla". Ok stays enabled from the click on row 1.
  EXPECT_EQ(pocitadlo(), "1 z 1");
  EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(SeznamPolozekOkno, ADoubleClickOnARowConfirmsIt) {
  triPolozky();
  SkriptovanyOdpovidac odp;
  // Runs once the dialog is shown modally. It double-clicks row 1 and returns the result the
  // dialog ends with.
  odp.potom([this](QDialog& d) {
    dvojklik(stred(1));
    return d.result();
  });
  vytvor();
  okno->Rok = "2016";

  EXPECT_EQ(Dialogy::spustModalne(*okno), QDialog::Accepted);
  EXPECT_TRUE(odp.texty().isEmpty());
  ASSERT_EQ(odp.zobrazene().size(), 1u);
  EXPECT_EQ(odp.zobrazene()[0].nazev, "SeznamPolozek");
  EXPECT_EQ(odp.zobrazene()[0].titulek, u8("Seznam položek, rok 2016"));
  // The list is emptied when the dialog ends; the pick stays.
  EXPECT_EQ(radku(), 0);
  const auto zaznamy = NactiZaznamy(databaze.pripojeni, "2016");
  EXPECT_EQ(okno->VybraneId(), zaznamy[1].Id);
}

TEST_F(SeznamPolozekOkno, OkWithoutASelectionIsSaidAndGivesMinusOne) {
  triPolozky();
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  otevri();

  klikni(stred(0));
  ASSERT_TRUE(ok()->isEnabled());
  // The double click's first click clears the selection beside the rows.
  dvojklik(podRadky());

  ASSERT_EQ(odp.texty(), QStringList{u8("Není vybrána žádná položka")});
  EXPECT_EQ(odp.posledni().ikona, QMessageBox::Information);
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->VybraneId(), -1);
}

TEST_F(SeznamPolozekOkno, OkOnAFilteredEmptyListIsSaidAndGivesMinusOne) {
  triPolozky();
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  otevri();
  klikni(stred(0));
  filtruj("nic takového");
  // Ok stays enabled after a filter leaves no rows. Pressing it brings the message and gives -1.
  ASSERT_TRUE(ok()->isEnabled());
  QTest::mouseClick(ok(), Qt::LeftButton);
  EXPECT_EQ(odp.texty(), QStringList{u8("Není vybrána žádná položka")});
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_EQ(okno->VybraneId(), -1);
}

TEST_F(SeznamPolozekOkno, OkOnAClickedRowGivesItsId) {
  triPolozky();
  otevri();
  const qint64 treti = id(2);
  klikni(stred(2));
  QTest::mouseClick(ok(), Qt::LeftButton);
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->VybraneId(), treti);
}

TEST_F(SeznamPolozekOkno, StornoEscAndTheCloseButtonCancel) {
  triPolozky();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each pass builds a fresh dialog and selects row 1 before ending it in a different way.
    otevri();
    klikni(stred(1));
    if (i == 0) QTest::mouseClick(tlacitko("Tl_Storno"), Qt::LeftButton);
    if (i == 1) QTest::keyClick(seznam(), Qt::Key_Escape);
    if (i == 2) okno->close();
    EXPECT_EQ(okno->result(), QDialog::Rejected);
    EXPECT_FALSE(okno->isVisible());
    // The Id is of the row selected at the end, whatever the end: the caller looks at the
    // result first.
    EXPECT_EQ(okno->VybraneId(), NactiZaznamy(databaze.pripojeni, "2016")[1].Id);
  }
}

TEST_F(SeznamPolozekOkno, ShownAgainItReadsTheYearAfreshWithoutAFilter) {
  triPolozky();
  otevri();
  klikni(stred(1));
  filtruj("abc");
  QTest::mouseClick(tlacitko("Tl_Storno"), Qt::LeftButton);
  ASSERT_NE(okno->VybraneId(), -1);
  polozka(faktura("FA20160002"), "N", "Nová");
  // The second show() reads the year again, so the new item appears. It also drops the filter and
  // the choice.
  okno->show();
  EXPECT_EQ(radku(), 4);
  EXPECT_EQ(pocitadlo(), "1 z 4");
  EXPECT_EQ(filtr()->text(), "Filtr");
  EXPECT_FALSE(ok()->isEnabled());
  EXPECT_EQ(okno->VybraneId(), -1);
}

TEST_F(SeznamPolozekOkno, AnErrorOfTheQueryIsSaidAndEndsThePick) {
  triPolozky();
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  // With the connection closed the read fails. A Critical message is expected, and the dialog ends
  // with nothing listed.
  databaze.pripojeni.zavri();
  otevri();
  ASSERT_EQ(odp.texty().size(), 1);
  EXPECT_EQ(odp.posledni().ikona, QMessageBox::Critical);
  EXPECT_EQ(radku(), 0);
  EXPECT_EQ(pocitadlo(), "0 z 0");
  // Closed without a choice once the event loop runs.
  QApplication::processEvents();
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->result(), QDialog::Rejected);
  EXPECT_EQ(okno->VybraneId(), -1);
}

TEST_F(SeznamPolozekOkno, RowsHoldCzechCapitalsWhole) {
  const qint64 f = faktura("FA20160001");
  polozka(f, u8("ŠČ-1"), u8("ŠČŘŽÁŮ Ďábel"));
  polozka(f, u8("ŘŽ-2"), u8("Žluťoučký ÚŮ"));
  otevri();
  const QRect prvni = seznam()->visualRect(model()->index(0, 1));
  EXPECT_TRUE(pojmeCeskaVelkaPismena(prvni, seznam()->fontMetrics()));
  // Rows must be tall enough for accents over capitals, and the second row starts no higher than
  // the first one's bottom.
  EXPECT_GE(seznam()->visualRect(model()->index(1, 1)).top(), prvni.bottom());
}

TEST_F(SeznamPolozekOkno, ThousandsOfDescriptionsScrollAndFilter) {
  const qint64 f = faktura("FA20160001");
  // The 5000 inserts run in one transaction.
  databaze.pripojeni.proved("BEGIN");
  for (int i = 1; i <= 5000; ++i)
    polozka(f, QString("K%1").arg(i), QString(u8("Položka č. %1")).arg(i));
  databaze.pripojeni.proved("COMMIT");
  otevri();
  ASSERT_EQ(radku(), 5000);
  EXPECT_EQ(pocitadlo(), "1 z 5000");
  seznam()->setFocus();
  QTest::keyClick(seznam(), Qt::Key_End);
  EXPECT_EQ(pocitadlo(), "5000 z 5000");
  // "Č. 4999" matches the description "č. 4999" regardless of letter case. No other number up to
  // 5000 contains 4999.
  filtruj(u8("Č. 4999"));
  EXPECT_EQ(oznaceni(), QStringList{u8("Položka č. 4999")});
  EXPECT_EQ(pocitadlo(), "1 z 1");
}

// A year whose items lie in more than one span of Ids: the first rows show at once, the
// rest follow while the dialog is open, under the filter set meanwhile.
TEST_F(SeznamPolozekOkno, ALargeYearShowsItsFirstRowsAtOnceAndTheRestUnderTheFilter) {
  const qint64 f = faktura("FA20160001");
  const qint64 jiny = faktura("FA20170001");
  polozka(f, "K1", u8("Oprava čerpadla"));
  polozka(f, "K2", u8("Šroub"));
  databaze.pripojeni.proved("BEGIN");
  // kRozpeti + 10 items of 2017 lie between K2 and K3, so the first span read holds only K1 and K2
  // of 2016.
  for (qint64 i = 0; i < CteniZaznamu::kRozpeti + 10; ++i)
    polozka(jiny, QString("J%1").arg(i), QString(u8("Jiný rok %1")).arg(i));
  databaze.pripojeni.proved("COMMIT");
  const qint64 pozdejsi = polozka(f, "K3", u8("ČERPADLO"));
  polozka(f, "K4", "Kabel");
  polozka(f, "K5", u8("oprava ČERPADLA"));

  otevri();
  EXPECT_EQ(oznaceni(), (QStringList{u8("Oprava čerpadla"), u8("Šroub")}));
  EXPECT_EQ(pocitadlo(), "1 z 2");
  // Clicked without running the event loop, so that the rest is not read yet.
  vyraz()->setText(u8("čerp"));
  // click() runs the filter without the event loop. Only the first span is read at this point, and
  // "čerp" keeps one of its two rows.
  filtr()->click();
  EXPECT_EQ(oznaceni(), QStringList{u8("Oprava čerpadla")});

  // qWaitFor runs the event loop until the later spans are read. Each row that arrives is shown
  // only if it matches the filter.
  EXPECT_TRUE(QTest::qWaitFor([this] { return radku() == 2; }));
  EXPECT_EQ(oznaceni(), (QStringList{u8("Oprava čerpadla"), u8("ČERPADLO")}));
  EXPECT_EQ(id(1), pozdejsi);
  EXPECT_EQ(pocitadlo(), "1 z 2");
  EXPECT_EQ(vybrane(), std::vector<int>{0});
  // The rows that arrived mark the first row again, but Ok stays disabled.
  EXPECT_FALSE(ok()->isEnabled());

  QTest::mouseClick(filtr(), Qt::LeftButton);
  // Five 2016 items give four rows, because "oprava ČERPADLA" folds into "Oprava čerpadla".
  EXPECT_EQ(oznaceni(), (QStringList{u8("Oprava čerpadla"), u8("Šroub"), u8("ČERPADLO"), "Kabel"}));
  EXPECT_EQ(pocitadlo(), "1 z 4");
}

// Destroyed while shown, with its rows: QDialog hides it only afterwards.
TEST_F(SeznamPolozekOkno, ADialogDestroyedWhileShownLeavesNothingBehind) {
  triPolozky();
  otevri();
  ASSERT_EQ(radku(), 3);
  okno.reset();
  // Anything still queued runs here, after the dialog is gone. The test passes when this ends
  // without a crash.
  QApplication::processEvents();
}

// Closed before the year is read whole, the dialog reads no more; shown again, it starts anew.
TEST_F(SeznamPolozekOkno, ClosedWhileReadingItStopsAndShownAgainReadsAfresh) {
  const qint64 f = faktura("FA20160001");
  const qint64 jiny = faktura("FA20170001");
  polozka(f, "K1", u8("První"));
  databaze.pripojeni.proved("BEGIN");
  for (qint64 i = 0; i < CteniZaznamu::kRozpeti + 10; ++i)
    polozka(jiny, QString("J%1").arg(i), QString(u8("Jiný rok %1")).arg(i));
  databaze.pripojeni.proved("COMMIT");
  polozka(f, "K2", u8("Druhá"));

  otevri();
  ASSERT_EQ(radku(), 1);
  // Escape comes before the later spans are read. The rows are emptied once events run, and no
  // further reading shows up.
  QTest::keyClick(seznam(), Qt::Key_Escape);
  EXPECT_FALSE(okno->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(radku(), 0);

  okno->show();
  EXPECT_EQ(oznaceni(), QStringList{u8("První")});
  // Shown again, the first span appears at once and the second item follows through the event
  // loop.
  EXPECT_TRUE(QTest::qWaitFor([this] { return radku() == 2; }));
  EXPECT_EQ(oznaceni(), (QStringList{u8("První"), u8("Druhá")}));
  EXPECT_EQ(pocitadlo(), "1 z 2");
}

}  // namespace
