/*
 * Tests the TOtevrit dialog. It lists one year's invoices from a temporary database and returns
 * the chosen invoice's Id in VybraneId. The fixture stores Faktura rows through vloz. It builds
 * and shows the dialog with otevri and reaches the list and buttons by their object names. Helpers
 * read back cell texts and the Id kept under Qt::UserRole, and they drive the list with
 * synthesized clicks at row centres or below the rows. Tests that expect a message box first tell
 * a SkriptovanyOdpovidac which button to press.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "db/DataSet.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/ProgramVeSlozce.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "ui/Dialogy.h"
#include "windows/Otevrit_f.h"

// Lets googletest print QString values as quoted text in failure messages instead of as raw bytes.
static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// The source literals with Czech letters are UTF-8, so converting them with fromUtf8 keeps those
// letters equal to what the dialog shows.
QString u8(const char* text) { return QString::fromUtf8(text); }

// One Faktura row to insert. Every field but the number is a QVariant, so a field left as {} goes
// to the database as a null value, which ObsahBunek shows as an empty date or "0,00".
struct Faktura {
  QString cislo;
  QVariant vystaveni, nazev, castka, splatnost, uhrada, mena;
};

// A database with invoices and the dialog.
class OtevritTest : public ::testing::Test {
 protected:
  DocasnaDatabaze databaze;
  std::unique_ptr<TOtevrit> okno;

  // Returns the new row's Id, which tests compare with the Qt::UserRole data of the list rows.
  qint64 vloz(const Faktura& f) {
    return databaze.pripojeni.vloz(
        "INSERT INTO Faktura (Cislo, DatumVystaveni, Nazev1, Castka, DatumSplatnosti, Uhrada, "
        "Mena) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {f.cislo, f.vystaveni, f.nazev, f.castka, f.splatnost, f.uhrada, f.mena});
  }
  // An invoice with only its number set.
  qint64 vloz(const QString& cislo) { return vloz(Faktura{cislo, {}, {}, {}, {}, {}, {}}); }

  // Replaces any earlier dialog, since resetting the unique_ptr destroys it. Rok and DalsiPodminka
  // are set before show() because the list is filled and the title set when the dialog is shown.
  void otevri(int rok, const QString& podminka = {}) {
    okno = std::make_unique<TOtevrit>(nullptr, databaze.pripojeni);
    okno->Rok = rok;
    okno->DalsiPodminka = podminka;
    okno->show();
  }

  // The names ListView1, Tl_Ok and Tl_Storno must match the dialog's objects, or findChild returns
  // null.
  QTreeWidget* seznam() const { return okno->findChild<QTreeWidget*>("ListView1"); }
  QPushButton* ok() const { return okno->findChild<QPushButton*>("Tl_Ok"); }
  QPushButton* storno() const { return okno->findChild<QPushButton*>("Tl_Storno"); }
  // Returns null past the last row, so tests assert the row count before reading cells.
  QTreeWidgetItem* radek(int i) const { return seznam()->topLevelItem(i); }

  QStringList cisla() const {
    QStringList c;
    for (int i = 0; i < seznam()->topLevelItemCount(); ++i) c << radek(i)->text(0);
    return c;
  }
  QStringList bunky(int i) const {
    QStringList b;
    for (int s = 0; s < seznam()->columnCount(); ++s) b << radek(i)->text(s);
    return b;
  }

  // The centre is in viewport coordinates, which is what clicks sent to the viewport expect.
  QPoint stred(int i) const { return seznam()->visualItemRect(radek(i)).center(); }
  // A point of the list below the last row.
  QPoint podRadky() const {
    // The point is 20 px in and 5 px above the viewport's bottom. It lies below the rows only
    // while they do not fill the viewport, and EXPECT_GT checks that.
    const QRect posledni = seznam()->visualItemRect(radek(seznam()->topLevelItemCount() - 1));
    const QPoint p(20, seznam()->viewport()->height() - 5);
    EXPECT_GT(p.y(), posledni.bottom());
    return p;
  }
  void klikni(const QPoint& kde) const {
    // Item views take mouse input on their viewport, so clicks sent to the tree widget itself
    // would not select rows.
    QTest::mouseClick(seznam()->viewport(), Qt::LeftButton, {}, kde);
  }
  void dvojklik(const QPoint& kde) const {
    QTest::mouseDClick(seznam()->viewport(), Qt::LeftButton, {}, kde);
  }
};

TEST_F(OtevritTest, OknoASloupce) {
  vloz("FA20160001");
  okno = std::make_unique<TOtevrit>(nullptr, databaze.pripojeni);
  EXPECT_EQ(okno->objectName(), "Otevrit");
  // Before show, nothing is chosen and Ok stays disabled while still being the default button.
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(okno->VybraneId, 0);
  EXPECT_FALSE(ok()->isEnabled());
  EXPECT_TRUE(ok()->isDefault());
  EXPECT_EQ(ok()->text(), "Ok");
  EXPECT_EQ(storno()->text(), "Storno");
  EXPECT_EQ(okno->minimumSize(), okno->maximumSize());

  okno->Rok = 2016;
  okno->show();
  // The title carries the year, and it is set only on show, after Rok is known.
  EXPECT_EQ(okno->windowTitle(), u8("Otevřít fakturu, rok 2016"));
  EXPECT_FALSE(ok()->isEnabled());

  QTreeWidget* lv = seznam();
  ASSERT_NE(lv, nullptr);
  // Each column's expected title, right alignment and width.
  const struct {
    const char* titulek;
    bool vpravo;
    int sirka;
  } sloupce[] = {{"Číslo", false, 150}, {"Datum", true, 70},     {"Odběratel", false, 220},
                 {"Celkem", true, 80},  {"Splatnost", true, 70}, {"Uhrazeno", true, 70},
                 {"Měna", false, 50}};
  ASSERT_EQ(lv->columnCount(), 7);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lv->headerItem()->text(i), u8(sloupce[i].titulek));
    // Date columns widen where the font needs it to show a whole date.
    if (i == 1 || i == 4) {
      EXPECT_GE(lv->columnWidth(i), sloupce[i].sirka);
      EXPECT_GE(lv->columnWidth(i), lv->fontMetrics().horizontalAdvance("00.00.0000"));
    } else {
      EXPECT_EQ(lv->columnWidth(i), sloupce[i].sirka);
    }
    const Qt::Alignment zarovnani = Qt::Alignment(lv->headerItem()->textAlignment(i));
    EXPECT_EQ(bool(zarovnani & Qt::AlignRight), sloupce[i].vpravo);
    // Cells of row 0 are aligned like their header, so numbers and dates line up under
    // right-aligned titles.
    EXPECT_EQ(bool(Qt::Alignment(radek(0)->textAlignment(i)) & Qt::AlignRight), sloupce[i].vpravo);
  }
  EXPECT_FALSE(lv->rootIsDecorated());
  EXPECT_EQ(lv->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(lv->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(lv->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(lv->isSortingEnabled());
  EXPECT_FALSE(lv->header()->sectionsClickable());
  // The chosen row stays marked when the list has no focus.
  EXPECT_EQ(lv->palette().color(QPalette::Inactive, QPalette::Highlight),
            lv->palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(OtevritTest, ObsahBunek) {
  // Amounts have a decimal comma and two places: 1234.5 gives "1234,50" and 1234567.891 gives
  // "1234567,89". Dates show as dd.MM.yyyy.
  const qint64 plna = vloz(Faktura{"FA20160001", QDate(2016, 3, 1), u8("Dřevo s.r.o."), 1234.5,
                                   QDate(2016, 3, 15), 100, "CZK"});
  const qint64 prazdna = vloz("FA20160002");
  const qint64 velka = vloz(Faktura{"FA20160003", QDate(2016, 12, 31), "X", 1234567.891,
                                    QDate(2017, 1, 14), 0.005, "EUR"});
  const qint64 zaporna = vloz(Faktura{"FA20160004", {}, "", -12.3, {}, 12.3, ""});
  otevri(2016);

  ASSERT_EQ(seznam()->topLevelItemCount(), 4);
  EXPECT_EQ(bunky(0), (QStringList{"FA20160001", "01.03.2016", u8("Dřevo s.r.o."), "1234,50",
                                   "15.03.2016", "100,00", "CZK"}));
  // An invoice with only a number shows empty text and dates, and "0,00" for both amounts.
  EXPECT_EQ(bunky(1), (QStringList{"FA20160002", "", "", "0,00", "", "0,00", ""}));
  // No thousands separator in amounts.
  EXPECT_EQ(bunky(2), (QStringList{"FA20160003", "31.12.2016", "X", "1234567,89", "14.01.2017",
                                   "0,01", "EUR"}));
  EXPECT_EQ(bunky(3), (QStringList{"FA20160004", "", "", "-12,30", "", "12,30", ""}));
  // Each row keeps its invoice Id under Qt::UserRole, which the dialog returns on confirmation.
  EXPECT_EQ(radek(0)->data(0, Qt::UserRole).toLongLong(), plna);
  EXPECT_EQ(radek(1)->data(0, Qt::UserRole).toLongLong(), prazdna);
  EXPECT_EQ(radek(2)->data(0, Qt::UserRole).toLongLong(), velka);
  EXPECT_EQ(radek(3)->data(0, Qt::UserRole).toLongLong(), zaporna);
}

TEST_F(OtevritTest, JenFakturyRokuVPoradiZalozeni) {
  vloz("FA20160009");
  vloz("FA20170001");   // another year
  vloz("20160002");     // no prefix
  vloz("99920160003");  // a prefix ending in digits
  vloz("2016");         // shorter than eight: its first four count
  vloz("2016AB");
  vloz("2016123");
  vloz("A2016");        // first four "A201"
  vloz("FA201600001");  // the year sits before the last four, here "2016" is not it
  vloz("20171602016");  // ... and here it is "1602"
  vloz("FA20150001");
  vloz("FA20160001");
  otevri(2016);
  // The rows keep insertion order, not number order: FA20160009, inserted first, comes before
  // FA20160001. "2016" and "2016123" are shorter than eight characters, so their first four,
  // "2016", count.
  EXPECT_EQ(cisla(), (QStringList{"FA20160009", "20160002", "99920160003", "2016", "2016AB",
                                  "2016123", "FA20160001"}));

  otevri(2017);
  EXPECT_EQ(okno->windowTitle(), u8("Otevřít fakturu, rok 2017"));
  EXPECT_EQ(cisla(), (QStringList{"FA20170001"}));

  // A year with no invoices gives an empty list, not an error.
  otevri(2030);
  EXPECT_EQ(seznam()->topLevelItemCount(), 0);
}

TEST_F(OtevritTest, DalsiPodminkaVynechaFakturu) {
  vloz("FA20160001");
  const qint64 otevrena = vloz("FA20160002");
  vloz("FA20160003");
  // DalsiPodminka is SQL text joined to the query's condition, so it can leave out one Id, such as
  // the invoice already open.
  otevri(2016, " AND NOT(Id = " + QString::number(otevrena) + ") ");
  EXPECT_EQ(cisla(), (QStringList{"FA20160001", "FA20160003"}));
  for (int i = 0; i < seznam()->topLevelItemCount(); ++i)
    EXPECT_NE(radek(i)->data(0, Qt::UserRole).toLongLong(), otevrena);
}

TEST_F(OtevritTest, ApostrofySeZobraziJakJsou) {
  // Apostrophes, quotes and SQL-like text stored in values come back unchanged in the cells.
  vloz(Faktura{"O'20160001", {}, "O'Brien & syn 'Praha'", {}, {}, {}, {}});
  vloz(Faktura{"FA20160002", {}, "\"Ano\"; --", {}, {}, {}, {}});
  otevri(2016);
  EXPECT_EQ(cisla(), (QStringList{"O'20160001", "FA20160002"}));
  EXPECT_EQ(radek(0)->text(2), "O'Brien & syn 'Praha'");
  EXPECT_EQ(radek(1)->text(2), "\"Ano\"; --");
}

TEST_F(OtevritTest, ChybaDotazuJdeVolajicimu) {
  vloz("FA20160001");
  okno = std::make_unique<TOtevrit>(nullptr, databaze.pripojeni);
  // Called directly, NaplnSeznam passes a query error to its caller as db::ChybaDatabaze. The next
  // test shows how show() handles the same error.
  okno->NaplnSeznam(2016, {});
  EXPECT_EQ(seznam()->topLevelItemCount(), 1);
  EXPECT_THROW(okno->NaplnSeznam(2016, " AND Neexistuje = 1"), db::ChybaDatabaze);
}

TEST_F(OtevritTest, ChybaDotazuUkonciVyberBezVolby) {
  vloz("FA20160001");
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  okno = std::make_unique<TOtevrit>(nullptr, databaze.pripojeni);
  okno->Rok = 2016;
  okno->DalsiPodminka = " AND Neexistuje = 1";
  okno->show();

  // On show, the query error becomes one critical message box and the list stays empty.
  ASSERT_EQ(odp.texty().size(), 1);
  EXPECT_FALSE(odp.texty()[0].isEmpty());
  EXPECT_EQ(odp.posledni().ikona, QMessageBox::Critical);
  EXPECT_EQ(seznam()->topLevelItemCount(), 0);

  // Closed without a choice once the event loop runs.
  EXPECT_TRUE(okno->isVisible());
  // The dialog closes only once queued events are processed, so it is still visible right after
  // show().
  QApplication::processEvents();
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->result(), QDialog::Rejected);
  EXPECT_EQ(okno->VybraneId, 0);
}

TEST_F(OtevritTest, VyberSipkamiPovoliOkAEnterPotvrdi) {
  vloz("FA20160001");
  const qint64 druha = vloz("FA20160002");
  otevri(2016);
  seznam()->setFocus();
  EXPECT_FALSE(ok()->isEnabled());
  // The first Down marks row 0 and the second marks row 1, so Return confirms the second invoice's
  // Id.
  QTest::keyClick(seznam(), Qt::Key_Down);
  QTest::keyClick(seznam(), Qt::Key_Down);
  ASSERT_EQ(seznam()->selectedItems().size(), 1);
  EXPECT_TRUE(ok()->isEnabled());
  QTest::keyClick(seznam(), Qt::Key_Return);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_EQ(okno->VybraneId, druha);
}

// Focused as a window manager focuses it, the list makes its first row current unmarked; the
// first Down must mark that row, not skip to the second.
TEST_F(OtevritTest, PrvniSipkaOznaciPrvniRadek) {
  const qint64 prvni = vloz("FA20160001");
  vloz("FA20160002");
  otevri(2016);
  // Activating the window and focusing with Qt::TabFocusReason imitates a window manager's focus,
  // which makes row 0 current without marking it.
  QApplication::setActiveWindow(okno.get());
  seznam()->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(seznam()->hasFocus());
  EXPECT_TRUE(seznam()->selectedItems().isEmpty());
  QTest::keyClick(seznam(), Qt::Key_Down);
  ASSERT_EQ(seznam()->selectedItems().size(), 1);
  EXPECT_EQ(seznam()->selectedItems()[0], radek(0));
  QTest::keyClick(seznam(), Qt::Key_Return);
  EXPECT_EQ(okno->VybraneId, prvni);
}

TEST_F(OtevritTest, KlikPovoliOkKlikMimoZakaze) {
  vloz("FA20160001");
  const qint64 druha = vloz("FA20160002");
  otevri(2016);

  klikni(stred(1));
  ASSERT_EQ(seznam()->selectedItems().size(), 1);
  EXPECT_EQ(seznam()->selectedItems()[0], radek(1));
  EXPECT_TRUE(ok()->isEnabled());

  // Moving on with the keyboard keeps Ok as the last click left it.
  QTest::keyClick(seznam(), Qt::Key_Up);
  EXPECT_EQ(seznam()->selectedItems()[0], radek(0));
  EXPECT_TRUE(ok()->isEnabled());

  // A click beside the rows leaves nothing chosen.
  klikni(podRadky());
  EXPECT_TRUE(seznam()->selectedItems().isEmpty());
  EXPECT_FALSE(ok()->isEnabled());

  klikni(stred(1));
  // A click on Ok confirms the marked row, here the second invoice.
  QTest::mouseClick(ok(), Qt::LeftButton);
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->VybraneId, druha);
}

TEST_F(OtevritTest, DvojklikNaRadekPotvrdi) {
  vloz("FA20160001");
  const qint64 druha = vloz("FA20160002");
  vloz("FA20160003");
  SkriptovanyOdpovidac odp;
  // The callback runs while the dialog is shown modally. It double-clicks row 1 and returns the
  // dialog's result as the answer.
  odp.potom([this](QDialog& d) {
    dvojklik(stred(1));
    return d.result();
  });
  okno = std::make_unique<TOtevrit>(nullptr, databaze.pripojeni);
  okno->Rok = 2016;

  EXPECT_EQ(Dialogy::spustModalne(*okno), QDialog::Accepted);
  EXPECT_EQ(okno->VybraneId, druha);
  // No message box appears, and exactly one dialog was shown, recorded with its object name and
  // title.
  EXPECT_TRUE(odp.texty().isEmpty());
  ASSERT_EQ(odp.zobrazene().size(), 1u);
  EXPECT_EQ(odp.zobrazene()[0].nazev, "Otevrit");
  EXPECT_EQ(odp.zobrazene()[0].titulek, u8("Otevřít fakturu, rok 2016"));
}

TEST_F(OtevritTest, OkBezVyberuOznamiAVratiNulu) {
  vloz("FA20160001");
  vloz("FA20160002");
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  otevri(2016);

  // A row chosen before does not count: the double click's first click clears it.
  klikni(stred(0));
  ASSERT_TRUE(ok()->isEnabled());
  // The double click lands below the rows, so its first click clears row 0's selection and the
  // second then confirms with nothing chosen.
  dvojklik(podRadky());

  ASSERT_EQ(odp.texty(), QStringList{u8("Není vybrána žádná položka")});
  EXPECT_EQ(odp.posledni().ikona, QMessageBox::Information);
  // Confirming without a row still ends as Accepted, after an information message, and leaves
  // VybraneId at 0.
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->VybraneId, 0);
}

TEST_F(OtevritTest, DvojklikDoPrazdnehoSeznamu) {
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  otevri(2016);
  ASSERT_EQ(seznam()->topLevelItemCount(), 0);
  // With no rows at all, any double click in the viewport confirms with nothing chosen.
  dvojklik(QPoint(30, 30));
  EXPECT_EQ(odp.texty(), QStringList{u8("Není vybrána žádná položka")});
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_EQ(okno->VybraneId, 0);
}

TEST_F(OtevritTest, StornoAEscNecoNemeni) {
  vloz("FA20160001");
  otevri(2016);
  klikni(stred(0));
  // Storno, Escape and close() each reject the dialog and leave VybraneId at 0, even with a row
  // marked.
  QTest::mouseClick(storno(), Qt::LeftButton);
  EXPECT_EQ(okno->result(), QDialog::Rejected);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->VybraneId, 0);

  otevri(2016);
  klikni(stred(0));
  QTest::keyClick(seznam(), Qt::Key_Escape);
  EXPECT_EQ(okno->result(), QDialog::Rejected);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->VybraneId, 0);

  otevri(2016);
  klikni(stred(0));
  okno->close();
  EXPECT_EQ(okno->result(), QDialog::Rejected);
  EXPECT_EQ(okno->VybraneId, 0);
}

TEST_F(OtevritTest, DesetTisicFaktur) {
  // All ten thousand inserts run inside one transaction.
  databaze.pripojeni.proved("BEGIN");
  for (int i = 1; i <= 10000; ++i)
    vloz(Faktura{QString("FA2016%1").arg(i % 10000, 4, 10, QChar('0')),
                 QDate(2016, 1, 1),
                 QString("Odběratel %1").arg(i),
                 i * 1.25,
                 QDate(2016, 1, 15),
                 {},
                 "CZK"});
  vloz("FA20170001");
  databaze.pripojeni.proved("COMMIT");
  otevri(2016);
  // The 2017 invoice is left out, so exactly the ten thousand 2016 rows remain.
  ASSERT_EQ(seznam()->topLevelItemCount(), 10000);
  EXPECT_EQ(bunky(0), (QStringList{"FA20160001", "01.01.2016", u8("Odběratel 1"), "1,25",
                                   "15.01.2016", "0,00", "CZK"}));
  EXPECT_EQ(radek(9999)->text(0), "FA20160000");
  EXPECT_EQ(radek(9999)->text(3), "12500,00");
  // In this fresh database the 10000th insert got Id 10000.
  EXPECT_EQ(radek(9999)->data(0, Qt::UserRole).toLongLong(), 10000);
  // All seven columns fit beside the vertical scroll bar.
  QApplication::processEvents();
  EXPECT_TRUE(seznam()->verticalScrollBar()->isVisible());
  EXPECT_EQ(seznam()->horizontalScrollBar()->maximum(), 0);
}

}  // namespace
TEST_F(OtevritTest, RadkyPojmouCeskaVelkaPismenaCela) {
  // Czech capitals with háček and acute accents are checked against the first row's rectangle. The
  // second row must start at or below the first row's bottom, so the rows do not overlap.
  vloz(Faktura{u8("ŠČ20160001"), {}, u8("ŠČŘŽÁŮ Ďábel"), {}, {}, {}, {}});
  vloz(Faktura{u8("ŘŽ20160002"), {}, u8("Žluťoučký ÚŮ"), {}, {}, {}, {}});
  otevri(2016);
  EXPECT_TRUE(pojmeCeskaVelkaPismena(seznam()->visualItemRect(radek(0)), seznam()->fontMetrics()));
  EXPECT_GE(seznam()->visualItemRect(radek(1)).top(), seznam()->visualItemRect(radek(0)).bottom());
}
