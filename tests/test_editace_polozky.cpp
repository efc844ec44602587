// Items through the running program: the item editor driven from the keyboard, the grid,
// the summary panel and the invoice total after every command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include "common/Format.h"
#include "tests/ProgramVeSlozce.h"
#include "windows/EditacePolozky_f.h"

namespace {

// Source literals here are UTF-8, so every Czech label, title and message compared below goes
// through fromUtf8 to keep its diacritics intact.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Each test gets its own program over its own folder in p; spust must run before anything touches
// p.okno, the labels or the grid.
struct SPolozkami : ::testing::Test {
  ProgramVeSlozce p;

  // A VAT payer (or not) with one open invoice, Id 1, paid by transfer.
  void spust(bool platce, int typVypoctuDPH = 1) {
    // TypVypoctuDPH picks how item VAT is rounded: with 1 it goes to the haléř (31.50 at 21 %
    // gives 6,62), with 0 to whole units (31.50 gives 32). ZaokrouhlFakturu=2 keeps the invoice
    // total to the haléř.
    p.ini(QByteArray("[Nastaveni]\r\nPlatce=") + (platce ? "1" : "0") + "\r\nTypVypoctuDPH=" +
          QByteArray::number(typVypoctuDPH) + "\r\nZaokrouhlFakturu=2\r\nAktualniRok=2017\r\n");
    p.spust();
    // Inserted after the program has started and its database exists; every test addresses this
    // invoice as Id 1 and hangs its items on Id_Faktura 1.
    p.sql(
        "INSERT INTO Faktura (Cislo, FormaUhrady, Mena, Castka) VALUES ('20170001', 'PP', "
        "'CZK', 0)");
    // Shown so that the item commands, the grid and the summary labels all act on invoice 1.
    p.okno->ZobrazFakturu(1, true);
  }

  // The editor as the user sees it: shown, with the keyboard in it.
  static SkriptovanyOdpovidac::Odpoved vEditoru(std::function<void(QDialog&)> kroky) {
    return [kroky](QDialog& d) {
      d.show();
      // Shown and made active so that QApplication::focusWidget and the simulated keys land in the
      // editor rather than in the main window.
      QApplication::setActiveWindow(&d);
      kroky(d);
      // The result is read before hiding, so the caller sees whether Ok or Storno closed it.
      const int vysledek = d.result();
      d.hide();
      // Activation goes back to the owner so later key clicks such as Insert reach the main window
      // and its grid again.
      if (QWidget* vlastnik = d.parentWidget()) QApplication::setActiveWindow(vlastnik->window());
      return vysledek;
    };
  }
  static void enter(QDialog& d) {
    // With nothing focused the key goes to the dialog itself, where Return can still reach its
    // default button.
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : &d, Qt::Key_Return);
  }
  // Types into the focused box, replacing what it held, then Enter.
  static void pisAEnter(QDialog& d, const QString& text) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    // Selecting first makes the typing replace the old text; a combo box's own editor is a
    // QLineEdit too, so it is covered here.
    if (auto* e = qobject_cast<QLineEdit*>(f)) e->selectAll();
    napis(f, text);
    enter(d);
  }
  static QString fokus() {
    QWidget* f = QApplication::focusWidget();
    // A combo box's editable text is a child line edit; the combo's name is reported instead, so
    // the focus path reads "DBCBox_SazbaDPH".
    if (f && qobject_cast<QComboBox*>(f->parentWidget())) f = f->parentWidget();
    return f ? f->objectName() : QString();
  }

  QVariant zPolozky(const QString& sloupec, int radek = 0) {
    // Rows are ordered by Id, so radek 0 is the first item inserted. The column name is spliced
    // into the SQL text, so it must be a plain column name.
    return p.hodnota("SELECT " + sloupec + " FROM Polozky ORDER BY Id LIMIT 1 OFFSET " +
                     QString::number(radek));
  }
  // Read from the database, not the window, so it shows what has actually been posted.
  double castka() { return p.hodnota("SELECT Castka FROM Faktura WHERE Id = 1").toDouble(); }
  QString popisek(const char* nazev) { return p.najdi<QLabel>(nazev)->text(); }
};

TEST_F(SPolozkami, APayerWritesAnItemByKeyboardAloneAndEveryFigureFollows) {
  spust(true);
  QStringList cesta;
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), u8("Nová položka"));
    EXPECT_FALSE(d.findChild<QPushButton*>("Tl_Ok")->isEnabled());
    cesta << fokus();
    pisAEnter(d, u8("Šroubování"));
    cesta << fokus();
    pisAEnter(d, "hod");
    cesta << fokus();
    pisAEnter(d, "3");
    cesta << fokus();
    pisAEnter(d, "10,50");
    cesta << fokus();  // the base is computed on entering it
    // 3 × 10,50 = 31,50, filled in as the focus leaves the unit price.
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_CenaBezDPH")->text(), "31,50");
    enter(d);
    cesta << fokus();
    pisAEnter(d, "21");
    cesta << fokus();  // the VAT is computed on entering it
    // 31,50 × 21 % = 6.615, rounded to the haléř under TypVypoctuDPH 1, gives 6,62.
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_DPH")->text(), "6,62");
    enter(d);
    cesta << fokus();
    enter(d);  // to Ok, which Enter presses
  }));
  // Insert on the main window opens the new-item editor; the queued answer runs once the editor is
  // up.
  QTest::keyClick(p.okno.get(), Qt::Key_Insert);

  // The exact Enter order; a field added to or dropped from the tab chain shows up here.
  EXPECT_EQ(cesta,
            QStringList({"DBEd_OznaceniDodavky", "DBEd_MerJednotka", "DBEd_PocetMJ", "DBEd_CenaMJ",
                         "DBEd_CenaBezDPH", "DBCBox_SazbaDPH", "DBEd_DPH", "DBEd_CenaCelkem"}));
  EXPECT_EQ(zPolozky("OznaceniDodavky").toString(), u8("Šroubování"));
  EXPECT_EQ(zPolozky("PocetMJ").toDouble(), 3.0);
  EXPECT_EQ(zPolozky("CenaBezDPH").toDouble(), 31.50);
  EXPECT_EQ(zPolozky("SazbaDPH").toInt(), 21);
  EXPECT_EQ(zPolozky("DPH").toDouble(), 6.62);
  // 31,50 + 6,62 = 38,12; with a single item the invoice total, the line total and the summary all
  // carry the same figure.
  EXPECT_EQ(zPolozky("CenaCelkem").toDouble(), 38.12);
  EXPECT_EQ(castka(), 38.12);
  EXPECT_EQ(popisek("La_CelkemPolozek"), "1");
  EXPECT_EQ(popisek("La_SACelkem"), "31,50");
  EXPECT_EQ(popisek("La_SADPH"), "6,62");
  EXPECT_EQ(popisek("La_CelkemFaktura"), "38,12");
}

TEST_F(SPolozkami, AnEarlierItemIsCopiedThroughTheYearMenuAndThePicker) {
  spust(true);
  p.sql("INSERT INTO Faktura (Cislo, FormaUhrady, Castka) VALUES ('20160007', 'PP', 0)");
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
      "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (2, 'Š-1', 'Čištění', 'hod', "
      "4, 350, 1400, 15, 210, 1610, 0)");
  QStringList roky;
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    // Alt+P opens the year menu; its actions are listed by object name, so the current year must
    // come before the earlier ones.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    auto* menu = d.findChild<QMenu*>("PMenu_Rok");
    for (QAction* a : menu->actions()) roky << a->objectName();
    menu->hide();
    menu->findChild<QAction*>("PMenu_Rok_2016")->trigger();
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_OznaceniDodavky")->text(), u8("Čištění"));
    // The copied item keeps its description and price but starts with quantity 0, so the user has
    // to enter it.
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_PocetMJ")->text(), "0");
    d.findChild<QLineEdit*>("DBEd_PocetMJ")->setFocus();
    pisAEnter(d, "2");
    pisAEnter(d, "");  // unit price as copied
    enter(d);          // base
    enter(d);          // rate as copied
    enter(d);          // VAT
    enter(d);          // total, then Ok
  }));
  // The second answer serves the item picker the year action opens; its title names the year
  // chosen.
  p.odpovidac.potom([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), u8("Seznam položek, rok 2016"));
    auto* seznam = d.findChild<QTreeView*>("ListView1");
    seznam->setFocus();
    QTest::keyClick(seznam, Qt::Key_Down);
    QTest::keyClick(seznam, Qt::Key_Return);
    return d.result();
  });
  p.okno->Akce_NovaPolozka->trigger();
  EXPECT_EQ(roky, QStringList({"PMenu_Rok_2017", "PMenu_Rok_2016"}));
  EXPECT_EQ(p.hodnota("SELECT Kod FROM Polozky WHERE Id_Faktura = 1").toString(), u8("Š-1"));
  // 2 × 350 = 700 base; the rate copied from 2016 is 15 %, so the VAT is 105.
  EXPECT_EQ(p.hodnota("SELECT CenaBezDPH FROM Polozky WHERE Id_Faktura = 1").toDouble(), 700.0);
  EXPECT_EQ(p.hodnota("SELECT DPH FROM Polozky WHERE Id_Faktura = 1").toDouble(), 105.0);
}

TEST_F(SPolozkami, AChangedItemMovesTheTotalAndEnterThroughAllFieldsRecomputes) {
  spust(true, 0);
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, "
      "SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (1, 'Stůl', 2, 50, 100, 21, 21, 121, 0)");
  p.okno->ZobrazFakturu(1, true);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    enter(d);  // description
    enter(d);  // unit
    pisAEnter(d, "3");
    for (int i = 0; i < 5; ++i) enter(d);  // price, base, rate, VAT, total: then Ok
  }));
  p.okno->Akce_EditacePolozky->trigger();
  EXPECT_EQ(zPolozky("CenaBezDPH").toDouble(), 150.0);
  // 3 × 50 = 150, and 150 × 21 % = 31.50.
  EXPECT_EQ(zPolozky("DPH").toDouble(), 32.0);  // 31.50 to whole units, half to even
  // 150 + 32 = 182 stored; the label shows the same figure with a decimal comma.
  EXPECT_EQ(castka(), 182.0);
  EXPECT_EQ(popisek("La_CelkemFaktura"), "182,00");
}

TEST_F(SPolozkami, ANonPayerSeesNoVatAndTheTotalIsTheBase) {
  spust(false);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    // For a non-payer the rate, VAT, total and gross button are all hidden, and Enter must step
    // past them.
    for (const char* skryte :
         {"DBCBox_SazbaDPH", "DBEd_DPH", "DBEd_CenaCelkem", "Tl_VypocetDPHZhora"})
      EXPECT_FALSE(d.findChild<QWidget*>(skryte)->isVisible()) << skryte;
    pisAEnter(d, "Konzultace");
    // An empty unit is accepted, and Enter moves on.
    pisAEnter(d, "");
    pisAEnter(d, "2");
    pisAEnter(d, "1500");
    // 2 × 1500 = 3000 lands in the base, the last visible amount, so the next Enter presses Ok.
    EXPECT_EQ(fokus(), "DBEd_CenaBezDPH");
    enter(d);  // past the last visible amount: Ok
  }));
  p.okno->Akce_NovaPolozka->trigger();
  EXPECT_EQ(zPolozky("CenaBezDPH").toDouble(), 3000.0);
  EXPECT_EQ(zPolozky("CenaCelkem").toDouble(), 3000.0);
  EXPECT_EQ(castka(), 3000.0);
}

TEST_F(SPolozkami, GrossAmountThenStornoRestoresTheItemAndACancelledPromptChangesNothing) {
  spust(true, 0);
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, "
      "SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (1, 'Stůl', 2, 50, 100, 21, 21, 121, 0)");
  p.okno->ZobrazFakturu(1, true);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), u8("Oprava položky"));
    // The gross button opens a prompt inside this answer; the next queued answer, which types 242,
    // serves it.
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_VypocetDPHZhora"), Qt::LeftButton);
    // 242 gross at 21 % in whole units: VAT 242 × 0.1736 = 42.01, rounded to 42; the base is 200,
    // or 100 for each of the 2 units.
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_CenaCelkem")->text(), "242,00");
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_CenaMJ")->text(), "100,00");
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Storno"), Qt::LeftButton);
  }));
  p.odpovidac.potom([](QDialog& d) {
    d.findChild<QLineEdit*>()->setText("242");
    return stiskniOk(d);
  });
  p.okno->Akce_EditacePolozky->trigger();
  // Storno throws away the recomputed figures; the stored item is still 121 total at 50 a unit.
  EXPECT_EQ(zPolozky("CenaCelkem").toDouble(), 121.0);
  EXPECT_EQ(zPolozky("CenaMJ").toDouble(), 50.0);

  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_VypocetDPHZhora"), Qt::LeftButton);
    // A rejected prompt leaves the fields as they were, and Ok then stores those unchanged
    // figures.
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_CenaCelkem")->text(), "121,00");
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
  }));
  p.odpovidac.odmitni();  // the gross-amount prompt
  p.okno->Akce_EditacePolozky->trigger();
  EXPECT_EQ(zPolozky("CenaCelkem").toDouble(), 121.0);
  EXPECT_EQ(zPolozky("DPH").toDouble(), 21.0);
}

TEST_F(SPolozkami, EditorRefusalsSayWhyAndKeepWhatWasTyped) {
  spust(true);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    // VAT without a base.
    d.findChild<QLineEdit*>("DBEd_DPH")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(fokus(), "DBEd_CenaBezDPH");
    // Gross amount without a rate (a new item starts with the first rate: emptied here).
    auto* sazba = d.findChild<QComboBox*>("DBCBox_SazbaDPH");
    // A new item starts with the first configured rate.
    EXPECT_EQ(sazba->currentText(), "21");
    sazba->lineEdit()->setFocus();
    sazba->lineEdit()->selectAll();
    QTest::keyClick(sazba->lineEdit(), Qt::Key_Backspace);
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_VypocetDPHZhora"), Qt::LeftButton);
    // The gross computation without a rate is refused, and the focus goes to the rate box.
    EXPECT_EQ(fokus(), "DBCBox_SazbaDPH");
    // No description.
    d.findChild<QLineEdit*>("DBEd_MerJednotka")->setFocus();
    napis(QApplication::focusWidget(), "ks");
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(fokus(), "DBEd_OznaceniDodavky");
    // The unit typed before the refusal is still there.
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_MerJednotka")->text(), "ks");
    napis(QApplication::focusWidget(), u8("Dodávka"));
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
  }));
  // One Ok for each of the three messages, in the order the refusals come.
  p.odpovidac.stiskni(QMessageBox::Ok).stiskni(QMessageBox::Ok).stiskni(QMessageBox::Ok);
  p.okno->Akce_NovaPolozka->trigger();
  EXPECT_EQ(p.odpovidac.texty(),
            QStringList({u8("Není zadána Celkem bez DPH."),
                         u8("Kolonka Sazba DPH musí mít vyplněnou sazbu."),
                         u8("Položku nelze uložit: není vyplněno „Označení dodávky“.")}));
  EXPECT_EQ(zPolozky("OznaceniDodavky").toString(), u8("Dodávka"));
  EXPECT_EQ(zPolozky("MerJednotka").toString(), "ks");
}

TEST_F(SPolozkami, ATextOnlyItemHidesItsAmountsAndStoresNone) {
  spust(true);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    pisAEnter(d, "Cena 100");
    d.findChild<QLineEdit*>("DBEd_PocetMJ")->setFocus();
    napis(QApplication::focusWidget(), "4");
    // Ticking text-only hides every amount; the quantity 4 typed before it is not stored (checked
    // below).
    QTest::mouseClick(d.findChild<QCheckBox*>("DBChBox_PouzeText"), Qt::LeftButton);
    for (const char* skryte : {"DBEd_PocetMJ", "DBEd_CenaBezDPH", "DBCBox_SazbaDPH", "DBEd_DPH"})
      EXPECT_FALSE(d.findChild<QWidget*>(skryte)->isVisible()) << skryte;
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
  }));
  p.okno->Akce_NovaPolozka->trigger();
  EXPECT_TRUE(zPolozky("PocetMJ").isNull());
  EXPECT_EQ(zPolozky("PouzeText").toInt(), 1);
  EXPECT_EQ(castka(), 0.0);
  // A text line contributes nothing; its line total reads zero.
  EXPECT_EQ(popisek("La_CelkemRadek"), "0,00");
}

TEST_F(SPolozkami, DeleteAsksAndTheTotalFollowsEitherAnswer) {
  spust(false);
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaBezDPH, CenaCelkem, PouzeText) "
      "VALUES (1, 'A', 100, 100, 0), (1, 'B', 50.5, 50.5, 0)");
  p.okno->ZobrazFakturu(1, true);
  // The header is edited before the delete; the delete command posts that edit together with the
  // recomputed total, even when the answer is No.
  p.pole("DBEd_Nazev1")->setFocus();
  napis(p.pole("DBEd_Nazev1"), "Odběratel");
  p.odpovidac.stiskni(QMessageBox::No);
  p.okno->Akce_SmazaniPolozky->trigger();
  // The question names the current item, which after opening is the first one.
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Opravdu chcete odstranit aktuální záznam?\nPoložka 1: „A“"));
  EXPECT_EQ(p.odpovidac.posledni().titulek, u8("Varování"));
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky").toInt(), 2);
  EXPECT_EQ(p.hodnota("SELECT Nazev1 FROM Faktura").toString(), u8("Odběratel"))
      << "what was typed into the header is posted with the total";
  EXPECT_EQ(castka(), 150.5);

  p.odpovidac.stiskni(QMessageBox::Yes);
  p.okno->Akce_SmazaniPolozky->trigger();
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky").toInt(), 1);
  EXPECT_EQ(castka(), 50.5);
  EXPECT_EQ(popisek("La_CelkemPolozek"), "1");
}

TEST_F(SPolozkami, LargeAmountsAreReadableWithoutScrollingSideways) {
  spust(true);
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
      "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (1, 'K1', 'Šroubování', "
      "'hod', 1234.5, 9999999.99, 9999999.99, 21, 2099999.99, 9999999.99, 0)");
  p.okno->ZobrazFakturu(1, true);
  p.najdi<QTabWidget>("PageControl1")->setCurrentIndex(1);
  QApplication::processEvents();
  auto* mrizka = p.najdi<QTableView>("DBGrid1");
  // The widest figures must fit without a horizontal scroll bar.
  EXPECT_EQ(mrizka->horizontalScrollBar()->maximum(), 0);
  const QFontMetrics pismo(mrizka->font());
  for (int s = 0; s < mrizka->model()->columnCount(); ++s) {
    const QString text = mrizka->model()->index(0, s).data().toString();
    // Each cell's text plus 6 px of margin must fit its column.
    EXPECT_LE(pismo.horizontalAdvance(text) + 6, mrizka->columnWidth(s)) << text.toStdString();
  }
  // In the summary the count and the base stand apart, each under its own head.
  QLabel* pocet = p.najdi<QLabel>("La_CelkemPolozek");
  QLabel* zaklad = p.najdi<QLabel>("La_SACelkem");
  // The base label is right-aligned, so its text starts at its right edge minus the text width;
  // that start must be at least 10 px clear of the count label.
  const int zacatekZakladu =
      zaklad->geometry().right() - zaklad->fontMetrics().horizontalAdvance(zaklad->text());
  EXPECT_GE(zacatekZakladu - pocet->geometry().right(), 10);
  EXPECT_EQ(zaklad->geometry().right(), p.najdi<QLabel>("La_Hlavicka1")->geometry().right());
}

}  // namespace

namespace {

// Thirty items by keyboard alone, mixed rates, text-only lines and gross-amount lines; every
// figure checked against a count in whole haléře.
TEST_F(SPolozkami, AThirtyItemInvoiceByKeyboardMatchesAHandCount) {
  // VAT is rounded to the haléř, which is what the hand count below does.
  spust(true, 1);  // VAT to the haléř
  struct Ocekavani {
    qint64 zaklad = 0, dph = 0, celkem = 0;  // haléře
  } soucet;
  const int sazby[] = {21, 15, 0};  // two of the configured rates, and none
  for (int i = 1; i <= 30; ++i) {
    // i % 3 picks the rate: i = 1 gives 15, i = 2 gives 0, i = 3 gives 21.
    const int sazba = sazby[i % 3];
    // Every fifth item, 6 of the 30, is text only.
    const bool jenText = i % 5 == 0;
    // Gross lines are multiples of 7 that are not text only and have a rate: i = 7 (15 %), 21 (21
    // %) and 28 (15 %); i = 14 falls on 0 % and stays plain.
    const bool zhora = !jenText && i % 7 == 0 && sazba > 0;
    const int pocet = i % 4 + 1;
    // Unit prices in haléře: i = 1 gives 137, so 1,37 is typed.
    const qint64 cenaHalere = 100 * i + 37;
    p.odpovidac.potom(vEditoru([&](QDialog& d) {
      pisAEnter(d, QString("Položka %1").arg(i));
      if (jenText) {
        // Alt+T ticks text only; the amounts disappear.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        // Back in the description: Enter goes past the hidden amounts straight to Ok.
        d.findChild<QLineEdit*>("DBEd_OznaceniDodavky")->setFocus();
        enter(d);
        return;
      }
      pisAEnter(d, "ks");
      pisAEnter(d, QString::number(pocet));
      // A gross line leaves the unit price empty; the gross prompt fills the figures in.
      pisAEnter(d, zhora ? QString() : FormatPenizeBezOddelovace(cenaHalere / 100.0));
      enter(d);  // the base
      pisAEnter(d, QString::number(sazba));
      if (zhora) {
        // Alt+Z presses the gross button; its prompt is served by the answer queued just below,
        // which types 1210.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
        enter(d);  // the focus is on Ok
      } else {
        enter(d);  // the VAT
        enter(d);  // the total, then Ok
      }
    }));
    if (zhora)
      p.odpovidac.potom([](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>();
        e->selectAll();
        napis(e, "1210");
        QTest::keyClick(e, Qt::Key_Return);
        return d.result();
      });
    QTest::keyClick(p.najdi<QTableView>("DBGrid1"), Qt::Key_Insert);
    // Every queued answer must have been used; otherwise the editor or the prompt did not open as
    // expected, and the loop stops at that item.
    ASSERT_EQ(p.odpovidac.zbyvajici(), 0) << "item " << i;

    if (jenText) continue;
    qint64 zaklad, dph, celkem;
    if (zhora) {
      // 1210 gross: VAT by the rate's coefficient (0.1736 for 21 %, 0.1304 for 15 %).
      const qint64 koeficient = sazba == 21 ? 1736 : 1304;
      celkem = 121000;
      // 21 %: 121000 × 1736 = 210056000, plus 5000, divided by 10000 gives 21006 (210,06). 15 %:
      // 157784000 plus 5000 gives 15778 (157,78).
      dph = (celkem * koeficient + 5000) / 10000;  // no exact halves with these figures
      zaklad = celkem - dph;
    } else {
      zaklad = pocet * cenaHalere;
      // i = 1: 2 × 137 = 274 base; 274 × 15 = 4110 hundredths, plus 50, divided by 100 gives 41
      // haléře of VAT.
      const qint64 setiny = zaklad * sazba;  // VAT in hundredths of a haléř
      ASSERT_NE(setiny % 100, 50) << "the test data must avoid exact halves";
      dph = (setiny + 50) / 100;
      celkem = zaklad + dph;
    }
    soucet.zaklad += zaklad;
    soucet.dph += dph;
    soucet.celkem += celkem;
  }
  auto halere = [](qint64 h) { return FormatPenizeBezOddelovace(h / 100.0); };
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky").toInt(), 30);
  EXPECT_EQ(popisek("La_CelkemPolozek"), "30");
  EXPECT_EQ(popisek("La_SACelkem"), halere(soucet.zaklad));
  EXPECT_EQ(popisek("La_SADPH"), halere(soucet.dph));
  EXPECT_EQ(popisek("La_CelkemFaktura"), halere(soucet.celkem));
  // Compared in whole haléře so that the floating total need not match to the last bit.
  EXPECT_EQ(std::llround(castka() * 100), soucet.celkem);  // ZaokrouhlFakturu 2: to the haléř
}

// The grid's current row, moved by mouse or key, is the item that the commands act on.
TEST_F(SPolozkami, TheGridsCurrentRowIsTheItemTheCommandsActOn) {
  spust(false);
  for (int i = 1; i <= 8; ++i)
    p.sql(
        "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaBezDPH, CenaCelkem, PouzeText) "
        "VALUES (1, ?, 10, 10, 0)",
        {QString("P%1").arg(i)});
  p.okno->ZobrazFakturu(1, true);
  p.najdi<QTabWidget>("PageControl1")->setCurrentIndex(1);
  auto* mrizka = p.najdi<QTableView>("DBGrid1");
  auto radek = [&](int r) { return mrizka->visualRect(mrizka->model()->index(r, 1)).center(); };
  auto klavesa = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, m);
  };

  // Row 4 is the fifth item; La_Poradi counts from 1.
  QTest::mouseClick(mrizka->viewport(), Qt::LeftButton, {}, radek(4));
  EXPECT_EQ(popisek("La_Poradi"), "5");
  ASSERT_EQ(QApplication::focusWidget(), mrizka);
  QStringList poradi;
  for (int i = 0; i < 3; ++i) {
    klavesa(Qt::Key_Down);
    poradi << popisek("La_Poradi");
  }
  EXPECT_EQ(poradi, QStringList({"6", "7", "8"}));
  klavesa(Qt::Key_Up);
  klavesa(Qt::Key_Up);
  EXPECT_EQ(popisek("La_Poradi"), "6");
  EXPECT_EQ(mrizka->currentIndex().row(), 5);

  p.odpovidac.stiskni(QMessageBox::Yes);
  // Shift+Delete on the grid is the delete command; the Yes queued above confirms it.
  klavesa(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Opravdu chcete odstranit aktuální záznam?\nPoložka 6: „P6“"));
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky WHERE OznaceniDodavky = 'P6'").toInt(), 0);
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky").toInt(), 7);
  // The next item takes the deleted one's place, in the grid as in the panel.
  EXPECT_EQ(popisek("La_Poradi"), "6");
  EXPECT_EQ(mrizka->currentIndex().row(), 5);
  EXPECT_EQ(mrizka->model()->index(5, 1).data().toString(), "P7");

  // A double click on a row that is not current opens the editor on that row.
  QString upravovana;
  p.odpovidac.potom([&](QDialog& d) {
    upravovana = d.findChild<QLineEdit*>("DBEd_OznaceniDodavky")->text();
    // Rejected, so only the description the editor opened with is captured and nothing is stored.
    return QDialog::Rejected;
  });
  // As a mouse sends it: press, release, then the second press as a double click.
  QTest::mouseClick(mrizka->viewport(), Qt::LeftButton, {}, radek(1));
  QTest::mouseDClick(mrizka->viewport(), Qt::LeftButton, {}, radek(1));
  EXPECT_EQ(upravovana, "P2");
  EXPECT_EQ(popisek("La_Poradi"), "2");

  // A new item stays current once it is posted.
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    napis(QApplication::focusWidget(), "P9");
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
  }));
  klavesa(Qt::Key_Insert);
  // 7 items remained after the delete, so the new one is the eighth, row 7.
  EXPECT_EQ(popisek("La_Poradi"), "8");
  EXPECT_EQ(mrizka->currentIndex().row(), 7);
  EXPECT_EQ(mrizka->model()->index(7, 1).data().toString(), "P9");
}

// Ok brings up to date every figure that follows from one the user changed without moving
// through the fields after it, and keeps what the user typed over.
struct PripadDopocitani {
  // Names the generated test case.
  const char* nazev;
  bool platce;
  std::function<void(QDialog&)> kroky;
  double zaklad, dph, celkem;
  // When null, the steps open no gross prompt and no answer is queued for one.
  const char* brutto = nullptr;  // typed into the gross-amount prompt, when the steps open it
};

class DopocitaniPriOk : public SPolozkami, public ::testing::WithParamInterface<PripadDopocitani> {
 public:
  // The focus is put straight into the field, skipping the ones between, so Enter never recomputes
  // the figures that follow; only Ok can bring them up to date.
  static void prepis(QDialog& d, const char* pole, const QString& text) {
    auto* e = d.findChild<QLineEdit*>(pole);
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    napis(e, text);
  }
};

TEST_P(DopocitaniPriOk, StoredFiguresAgree) {
  spust(GetParam().platce, 1);
  // The starting item is 1500 at 21 %, VAT 315; its total is 1815 for a payer and 1500 for a
  // non-payer.
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, "
      "SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (1, 'Práce', 1, 1500, 1500, 21, 315, ?, 0)",
      {GetParam().platce ? 1815 : 1500});
  p.okno->ZobrazFakturu(1, true);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    GetParam().kroky(d);
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
  }));
  if (const char* brutto = GetParam().brutto) {
    p.odpovidac.potom([brutto](QDialog& d) {
      auto* e = d.findChild<QLineEdit*>("Ed_CisloReal");
      e->selectAll();
      napis(e, brutto);
      // The prompt's entry is Ed_CisloReal; Ok accepts the gross amount typed into it.
      return stiskniOk(d);
    });
  }
  // Opens the editor on the one existing item, the first row.
  p.okno->Akce_EditacePolozky->trigger();
  EXPECT_DOUBLE_EQ(zPolozky("CenaBezDPH").toDouble(), GetParam().zaklad);
  if (GetParam().platce) {
    // A non-payer's VAT is not checked.
    EXPECT_DOUBLE_EQ(zPolozky("DPH").toDouble(), GetParam().dph);
  }
  EXPECT_DOUBLE_EQ(zPolozky("CenaCelkem").toDouble(), GetParam().celkem);
  EXPECT_DOUBLE_EQ(castka(), GetParam().celkem);
}

// QuantityChanged: 2 × 1500 = 3000, 21 % gives 630. PriceChanged: 1200 × 21 % = 252. RateChanged:
// 1500 × 12 % = 180. BaseTypedOver: 2800 is kept over 2 × 1500, 21 % gives 588. VatTypedOver keeps
// 300. NonPayer: 3 × 1500 = 4500.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, DopocitaniPriOk,
    ::testing::Values(
        PripadDopocitani{"QuantityChanged", true,
                         [](QDialog& d) { DopocitaniPriOk::prepis(d, "DBEd_PocetMJ", "2"); }, 3000,
                         630, 3630},
        PripadDopocitani{"PriceChanged", true,
                         [](QDialog& d) { DopocitaniPriOk::prepis(d, "DBEd_CenaMJ", "1200"); },
                         1200, 252, 1452},
        PripadDopocitani{"RateChanged", true,
                         [](QDialog& d) {
                           auto* sazba = d.findChild<QComboBox*>("DBCBox_SazbaDPH");
                           sazba->lineEdit()->setFocus();
                           sazba->lineEdit()->selectAll();
                           napis(sazba->lineEdit(), "12");
                         },
                         1500, 180, 1680},
        PripadDopocitani{"BaseTypedOverAfterQuantity", true,
                         [](QDialog& d) {
                           DopocitaniPriOk::prepis(d, "DBEd_PocetMJ", "2");
                           DopocitaniPriOk::prepis(d, "DBEd_CenaBezDPH", "2800");
                         },
                         2800, 588, 3388},
        PripadDopocitani{"VatTypedOver", true,
                         [](QDialog& d) { DopocitaniPriOk::prepis(d, "DBEd_DPH", "300"); }, 1500,
                         300, 1800},
        PripadDopocitani{"GrossAmountKeepsItsOwnBase", true,
                         [](QDialog& d) {
                           DopocitaniPriOk::prepis(d, "DBEd_PocetMJ", "3");
                           QTest::mouseClick(d.findChild<QPushButton*>("Tl_VypocetDPHZhora"),
                                             Qt::LeftButton);
                         },
                         // 1210 gross at 21 %: VAT 1210 × 0.1736 = 210.06; unit price 333.31.
                         999.94, 210.06, 1210, "1210"},
        PripadDopocitani{"NothingChanged", true, [](QDialog&) {}, 1500, 315, 1815},
        PripadDopocitani{"NonPayerQuantityChanged", false,
                         [](QDialog& d) { DopocitaniPriOk::prepis(d, "DBEd_PocetMJ", "3"); }, 4500,
                         0, 4500}),
    [](const auto& info) { return std::string(info.param.nazev); });

TEST_F(SPolozkami, APayersItemWithAPriceNeedsARate) {
  spust(true);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    // A new item starts at 21 %; clearing it below must be refused, not defaulted.
    EXPECT_EQ(d.findChild<QComboBox*>("DBCBox_SazbaDPH")->currentText(), "21");
    napis(QApplication::focusWidget(), u8("Konzultace"));
    DopocitaniPriOk::prepis(d, "DBEd_PocetMJ", "1");
    DopocitaniPriOk::prepis(d, "DBEd_CenaMJ", "100");
    auto* sazba = d.findChild<QComboBox*>("DBCBox_SazbaDPH");
    sazba->lineEdit()->setFocus();
    sazba->lineEdit()->selectAll();
    QTest::keyClick(sazba->lineEdit(), Qt::Key_Backspace);
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
    // Ok with a price and an empty rate is refused: the editor stays open with the focus on the
    // rate and the typed price kept.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(fokus(), "DBCBox_SazbaDPH");
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_CenaMJ")->text(), "100,00");
    // 0 is a valid rate; only an empty rate is refused.
    napis(sazba->lineEdit(), "0");
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
  }));
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_NovaPolozka->trigger();
  ASSERT_EQ(p.odpovidac.texty().size(), 1);
  EXPECT_TRUE(p.odpovidac.texty()[0].contains(u8("není vyplněna „Sazba DPH“")))
      << p.odpovidac.texty()[0].toStdString();
  EXPECT_EQ(zPolozky("SazbaDPH").toInt(), 0);
  // The rate 0 is stored as a number, not as an empty value.
  EXPECT_FALSE(zPolozky("SazbaDPH").isNull());
  EXPECT_DOUBLE_EQ(zPolozky("CenaCelkem").toDouble(), 100);
}

}  // namespace
