// The corrective tax document from the main window: the command and its key, the reason
// asked in a dialog of its own, the new document opened, the header lines of an original and
// of a corrective document, the reason required on saving, the refusals, and the amounts the
// open-invoice dialog and the receivables window list.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>

#include "invoices/OpravneDoklady.h"
#include "tests/FakturaVTestu.h"
#include "tests/ProgramVeSlozce.h"
#include "windows/Pohledavky_f.h"

namespace {

// Every Czech literal in the assertions goes through this, so the diacritics match the widget
// texts they are compared with.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Keys and typed text go to this widget, as a user's keyboard would send them. It is null when
// nothing has focus, which stiskniKlavesu asserts against.
QWidget* fokus() { return QApplication::focusWidget(); }

// Types the reason into the dialog's focused field as a keyboard would and confirms by Enter.
SkriptovanyOdpovidac::Odpoved napisDuvod(const QString& duvod, QString* popis = nullptr) {
  // The lambda is queued on the scripted answerer and runs while the modal dialog is shown. It
  // captures popis as a raw pointer, so the caller's string must outlive the dialog.
  return [duvod, popis](QDialog& d) {
    // focusWidget only resolves inside the active window, so the dialog is made active before its
    // focus is read.
    QApplication::setActiveWindow(&d);
    QWidget* pole = fokus();
    // The reason field must hold the focus on opening, so that typing goes into it without a
    // click.
    EXPECT_TRUE(pole && pole->objectName() == "Ed_DuvodOpravy");
    // Rejecting when nothing has focus ends the dialog without creating a document, so the test
    // fails on the expectation and does not hang.
    if (!pole) return int(QDialog::Rejected);
    // The caller checks this description for the number of the invoice being corrected.
    if (popis) *popis = d.findChild<QLabel*>("La_Popis")->text();
    napis(pole, duvod);
    QTest::keyClick(pole, Qt::Key_Return);
    // The result is Accepted only if Enter really closed the dialog through its default button. A
    // dialog that stayed open would report Rejected.
    return d.result();
  };
}

// The program on 13 December 2026 with one invoice, FA20260005 (items 1 319.99, total 1 320
// in whole koruny), open in browse mode.
struct OpravnyDokladOkno : ::testing::Test {
  // The fixed date and AktualniRok=2026 go with the year in the numbers the tests expect, such as
  // OD20260001.
  ProgramVeSlozce p{QDate(2026, 12, 13)};
  int id = 0;

  void SetUp() override {
    // The ini is written before spust reads it. PrefixOpravy=OD gives the corrective numbers their
    // prefix, as in OD20260001.
    p.ini("[Nastaveni]\r\nAktualniRok=2026\r\nPlatce=1\r\nPrefixOpravy=OD\r\n");
    p.spust();
    // This makes the tests fail early if the ini was not read, rather than on a later expectation.
    ASSERT_TRUE(p.okno->Nastaveni.Platce);
    // 2 × 500 plus 21 % is 1 210, and 3 × 33.33 plus 10 % is 109.99. The item sum of 1 319.99
    // becomes the stored 1 320.
    id = ZalozFakturu(p.okno->Spojeni, p.okno->Nastaveni, "FA20260005",
                      {PolozkaVTestu("Práce", 2, 500, 21), PolozkaVTestu("Materiál", 3, 33.33, 10)},
                      {{"Nazev1", "Alfa s.r.o."}, {"DatumVystaveni", "2026-12-01"}});
    ASSERT_GT(id, 0);
    p.okno->ZobrazFakturu(id, true);
    // The command's key is a window shortcut, so it only fires while the main window is the active
    // one.
    QApplication::setActiveWindow(p.okno.get());
  }
  // Returns the first column of the first row, or an invalid QVariant when the query returns no
  // row.
  QVariant jedna(const QString& sql, const QVariantList& parametry = {}) {
    db::Prikaz prikaz(p.okno->Spojeni, sql, parametry);
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  // Counts originals and corrective documents alike, so an unchanged count proves that nothing was
  // created.
  int faktur() { return jedna("SELECT Count(*) FROM Faktura").toInt(); }
  QAction* akce() { return p.okno->Akce_OpravnyDoklad; }
  // The main window active again, as after a dialog closes.
  void aktivuj() { QApplication::setActiveWindow(p.okno.get()); }
  // The command by its key, pressed in the focused control.
  void stiskniKlavesu() {
    // A dialog that just closed may leave the main window inactive, and its shortcut would then be
    // ignored.
    aktivuj();
    ASSERT_TRUE(fokus());
    // Ctrl+Shift+O is the command. Ctrl+O alone opens the open-invoice dialog, used later in this
    // file.
    QTest::keyClick(fokus(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
  }
  // Creates a corrective document of the open invoice with the reason, by the key.
  void vytvor(const QString& duvod) {
    // The answer is queued before the key, because the reason dialog is modal and would otherwise
    // block the test.
    p.odpovidac.potom(napisDuvod(duvod));
    stiskniKlavesu();
    aktivuj();
  }
};

}  // namespace

TEST_F(OpravnyDokladOkno, TheCommandHasACaptionALetterAndAKeyOfItsOwn) {
  EXPECT_EQ(akce()->objectName(), "Akce_OpravnyDoklad");
  EXPECT_EQ(akce()->text(), u8("Opravný daňový &doklad…"));
  EXPECT_EQ(akce()->shortcut().toString(QKeySequence::PortableText), "Ctrl+Shift+O");
  // The command is listed in the invoices menu.
  EXPECT_TRUE(p.najdi<QMenu>("HMenu_Faktury")->actions().contains(akce()));
  // No other command of the window answers the same key.
  for (QAction* a : p.okno->actions()) {
    if (a == akce()) continue;
    for (const QKeySequence& k : a->shortcuts())
      EXPECT_NE(k, akce()->shortcut()) << a->objectName().toStdString();
  }
}

TEST_F(OpravnyDokladOkno, TheKeyAsksForTheReasonCreatesTheDocumentAndOpensIt) {
  // The command is on for a saved invoice shown in browse mode.
  EXPECT_TRUE(akce()->isEnabled());
  QString popis;
  p.odpovidac.potom(napisDuvod(u8("Vrácení části zboží"), &popis));
  stiskniKlavesu();
  // Exactly one dialog appeared, the reason dialog; no message box came with it.
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 1u);
  EXPECT_EQ(p.odpovidac.posledni().trida, "TDuvodOpravy");
  EXPECT_EQ(p.odpovidac.posledni().titulek, u8("Opravný daňový doklad"));
  EXPECT_TRUE(popis.contains("FA20260005")) << popis.toStdString();

  // The new document is open, as a new invoice is after Ctrl+N.
  EXPECT_EQ(p.okno->windowTitle(), "Tarvion - OD20260001");
  EXPECT_EQ(p.pole("DBEd_Cislo")->text(), "OD20260001");
  // A different record is now open; the original is no longer the current one.
  EXPECT_NE(p.okno->Otevrena.id(), id);
  // The customer's name is copied from the original's header.
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), u8("Alfa s.r.o."));
  auto* opravuje = p.najdi<QLabel>("La_Opravuje");
  EXPECT_TRUE(opravuje->isVisible());
  EXPECT_EQ(opravuje->text(), u8("Opravný daňový doklad k faktuře FA20260005"));
  EXPECT_TRUE(p.pole("DBEd_DuvodOpravy")->isVisible());
  EXPECT_EQ(p.pole("DBEd_DuvodOpravy")->text(), u8("Vrácení části zboží"));
  // The list of corrections belongs only on an original, so it is hidden on the corrective
  // document.
  EXPECT_FALSE(p.najdi<QLabel>("La_Opravy")->isVisible());
  // The stored total is the original's 1 320 with the opposite sign.
  EXPECT_EQ(jedna("SELECT Castka FROM Faktura WHERE Cislo = 'OD20260001'").toDouble(), -1320.0);
  EXPECT_EQ(p.okno->Otevrena.polozky().pocetRadku(), 2);

  // Back on the original: its correction and the amount after it.
  p.okno->ZobrazFakturu(id, true);
  auto* opravy = p.najdi<QLabel>("La_Opravy");
  EXPECT_TRUE(opravy->isVisible());
  // 1 320 + (−1 320) = 0. The text uses a real minus sign and a no-break space as the thousands
  // separator.
  EXPECT_EQ(opravy->text(), u8("Opraveno: OD20260001 (−1\u00a0320,00 Kč); po opravách 0,00 Kč"));
  EXPECT_FALSE(p.najdi<QLabel>("La_Opravuje")->isVisible());
  EXPECT_FALSE(p.pole("DBEd_DuvodOpravy")->isVisible());
  // A recount of the original (its first item, 1 210, deleted: 110 left) shows the new
  // amount after them.
  p.okno->Otevrena.polozky().prvni();
  p.okno->Otevrena.SmazPolozku();
  EXPECT_EQ(opravy->text(), u8("Opraveno: OD20260001 (−1\u00a0320,00 Kč); po opravách −1\u00a0210,00 Kč"))
      << opravy->text().toStdString();
  // An invoice without corrections shows none of it.
  p.okno->ZobrazFakturu(-1, false);
  const int jina = ZalozFakturu(p.okno->Spojeni, p.okno->Nastaveni, "FA20260006", {});
  p.okno->ZobrazFakturu(jina, true);
  // With no correction on either side, the whole panel is hidden, not just its labels.
  EXPECT_FALSE(p.najdi("Panel_Oprava")->isVisible());
}

TEST_F(OpravnyDokladOkno, AStornoOrABlankReasonCreatesNothing) {
  const int pred = faktur();
  // The first reason dialog is cancelled.
  p.odpovidac.odmitni();
  stiskniKlavesu();
  EXPECT_EQ(faktur(), pred);
  // The original stays the open invoice.
  EXPECT_EQ(p.okno->Otevrena.id(), id);

  // Ok with only spaces says what is missing and stays open; then Storno.
  p.odpovidac
      .potom([](QDialog& d) {
        QApplication::setActiveWindow(&d);
        napis(fokus(), "   ");
        QTest::keyClick(fokus(), Qt::Key_Return);
        // The message box is answered by the Ok queued after this lambda. The reason dialog must
        // survive it, and the focus goes back to the field.
        EXPECT_FALSE(d.isHidden()) << "still open after the message";
        EXPECT_EQ(fokus(), d.findChild<QLineEdit*>("Ed_DuvodOpravy"));
        // Storno then closes the dialog without a document.
        QTest::mouseClick(d.findChild<QPushButton*>("Tl_Storno"), Qt::LeftButton);
        return d.result();
      })
      .stiskni(QMessageBox::Ok);
  stiskniKlavesu();
  // The dialogs shown are the first refused dialog, the second reason dialog, and the message
  // raised from inside it, in that order.
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 3u);
  EXPECT_EQ(p.odpovidac.zobrazene()[2].text, u8("Uveďte důvod opravy."));
  EXPECT_EQ(faktur(), pred);
  EXPECT_EQ(p.okno->Otevrena.id(), id);
  // The title still names the original, so no new document was opened.
  EXPECT_EQ(p.okno->windowTitle(), "Tarvion - FA20260005");
}

TEST_F(OpravnyDokladOkno, ACorrectiveDocumentIsNotCorrectedAgain) {
  // The corrective document OD20260001 is now the open one.
  vytvor("Sleva");
  ASSERT_EQ(p.pole("DBEd_Cislo")->text(), "OD20260001");
  const int pred = faktur();
  // Only a message box is expected. If a reason dialog appeared instead, the class check below
  // would fail.
  p.odpovidac.stiskni(QMessageBox::Ok);  // no reason is asked for
  stiskniKlavesu();
  EXPECT_EQ(p.odpovidac.posledni().trida, "QMessageBox");
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Opravný daňový doklad nelze opravit dalším opravným dokladem; opravte původní "
               "fakturu FA20260005."));
  // Nothing new in the database, and the corrective document stays open.
  EXPECT_EQ(faktur(), pred);
  EXPECT_EQ(p.pole("DBEd_Cislo")->text(), "OD20260001");
}

TEST_F(OpravnyDokladOkno, UnsavedChangesComeFirst) {
  auto* vs = p.pole("DBEd_VariabilniSymbol");
  vs->setFocus();
  napis(fokus(), "77");
  // Typing puts the invoice into editing with unsaved changes.
  ASSERT_TRUE(p.okno->Otevrena.maNeulozeneZmeny());
  EXPECT_FALSE(akce()->isEnabled()) << "off while the invoice is being edited";
  // A disabled action's key triggers nothing, so the Ok queued next is still unused when the slot
  // is called directly below.
  stiskniKlavesu();  // nothing happens: the command is off
  p.odpovidac.stiskni(QMessageBox::Ok);
  // The slot is called past the disabled action, to reach its own check for unsaved changes.
  p.okno->Akce_OpravnyDokladExecute();
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Faktura má neuložené změny. Nejdříve je uložte nebo stornujte, potom vytvořte "
               "opravný daňový doklad."));
  // Only the original exists.
  EXPECT_EQ(faktur(), 1);
  EXPECT_TRUE(p.okno->Otevrena.maNeulozeneZmeny()) << "what was typed stays";
  // Saved, the command is back.
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(p.okno->Otevrena.maNeulozeneZmeny());
  EXPECT_TRUE(akce()->isEnabled());
  // With no invoice open there is nothing to correct.
  p.okno->ZobrazFakturu(-1, false);
  EXPECT_FALSE(akce()->isEnabled()) << "no invoice open";
}

TEST_F(OpravnyDokladOkno, TheReasonIsEditedAndABlankOneIsNotSaved) {
  vytvor("Sleva");
  QLineEdit* duvod = p.pole("DBEd_DuvodOpravy");
  duvod->setFocus();
  // Select-all followed by Delete empties the reason field.
  QTest::keyClick(fokus(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(fokus(), Qt::Key_Delete);
  ASSERT_TRUE(duvod->text().isEmpty());
  // The Ok answers the message that the save shows.
  p.odpovidac.stiskni(QMessageBox::Ok);
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  // Saving a blank reason is refused with the same message the dialog uses.
  EXPECT_EQ(p.odpovidac.posledni().text, u8("Uveďte důvod opravy."));
  EXPECT_TRUE(p.okno->Otevrena.maNeulozeneZmeny()) << "still being edited";
  // The stored reason is still the one given at creation.
  EXPECT_EQ(jedna("SELECT DuvodOpravy FROM Faktura WHERE Cislo = 'OD20260001'").toString(),
            "Sleva");
  // The focus is still in the reason field after the message, so the new text goes there.
  napis(fokus(), u8("Sleva za vadné kusy"));
  QTest::keyClick(fokus(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(p.okno->Otevrena.maNeulozeneZmeny());
  EXPECT_EQ(jedna("SELECT DuvodOpravy FROM Faktura WHERE Cislo = 'OD20260001'").toString(),
            u8("Sleva za vadné kusy"));
}

TEST_F(OpravnyDokladOkno, TheOpenDialogListsTheOriginalAfterItsCorrections) {
  vytvor("Sleva");
  // The document's total is set directly, so the original after its correction is 1 320 − 320 = 1
  // 000.
  p.sql("UPDATE Faktura SET Castka = -320 WHERE Cislo = 'OD20260001'");
  p.okno->ZobrazFakturu(-1, false);
  aktivuj();
  QStringList celkem;
  QString napoveda;
  // Reads column 0 and column 3 of every row, and the tooltip of the first row's column 3. It then
  // rejects, so nothing is opened.
  p.odpovidac.potom([&](QDialog& d) {
    auto* seznam = d.findChild<QTreeWidget*>("ListView1");
    for (int i = 0; i < seznam->topLevelItemCount(); ++i) {
      celkem << seznam->topLevelItem(i)->text(0) + "=" + seznam->topLevelItem(i)->text(3);
      if (i == 0) napoveda = seznam->topLevelItem(i)->toolTip(3);
    }
    return int(QDialog::Rejected);
  });
  QTest::keyClick(fokus(), Qt::Key_O, Qt::ControlModifier);
  // The original is listed at 1 000 after its correction; the corrective document at its own −320.
  EXPECT_EQ(celkem.join("|"), "FA20260005=1000,00|OD20260001=-320,00");
  // The tooltip keeps the original's own total of 1 320 visible.
  EXPECT_EQ(napoveda, u8("Po opravných dokladech; faktura sama 1320,00"));
}

TEST_F(OpravnyDokladOkno, AReadOnlyDatabaseOffersNoCorrection) {
  // The program is closed so that it can be started again on a file that is read-only.
  p.okno.reset();
  QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::ReadGroup);
  // Queued in case a message box appears while the program starts.
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.spust();
  p.okno->ZobrazFakturu(id, true);
  EXPECT_FALSE(p.okno->Akce_OpravnyDoklad->isEnabled());
  // The owner's write permission is restored afterwards, so the file is not left read-only.
  QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(OpravnyDokladOkno, AnInvoiceRemovedMeanwhileIsSaidAndNothingIsAsked) {
  // Items first, then the invoice, both behind the window's back. The window still shows the
  // invoice as open.
  p.sql("DELETE FROM Polozky WHERE Id_Faktura = ?", {id});
  p.sql("DELETE FROM Faktura WHERE Id = ?", {id});  // another user
  p.odpovidac.stiskni(QMessageBox::Ok);
  stiskniKlavesu();
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Opravovaná faktura v databázi není (mohl ji smazat jiný uživatel). Opravný "
               "daňový doklad nebyl vytvořen."));
  // Nothing was created, and the deleted original leaves no invoice at all.
  EXPECT_EQ(faktur(), 0);
}

TEST_F(OpravnyDokladOkno, ReceivablesListTheOriginalAfterItsCorrectionAndNotTheCorrection) {
  vytvor("Sleva");
  // −320 leaves the original at 1 000 after its correction.
  p.sql("UPDATE Faktura SET Castka = -320 WHERE Cislo = 'OD20260001'");
  p.okno->ZobrazFakturu(-1, false);
  aktivuj();
  // F7 opens the receivables window as a child of the main window.
  QTest::keyClick(fokus(), Qt::Key_F7);
  auto* okno = p.okno->findChild<TPohledavky*>("Pohledavky");
  ASSERT_NE(okno, nullptr);
  const QAbstractItemModel* m = okno->findChild<QTableView*>("Tab_Pohledavky")->model();
  // Finds a column by its header text, returning −1 if there is none, so no column order is
  // assumed.
  auto sloupec = [m](const QString& nadpis) {
    for (int i = 0; i < m->columnCount(); ++i)
      if (m->headerData(i, Qt::Horizontal).toString() == nadpis) return i;
    return -1;
  };
  // One row: the corrective document is not listed as a receivable of its own.
  ASSERT_EQ(m->rowCount(), 1);
  EXPECT_EQ(m->index(0, sloupec(u8("Číslo"))).data().toString(), "FA20260005");
  // The no-break thousands separators are replaced with plain spaces for the comparison.
  auto castka = [m](int s) { return m->index(0, s).data().toString().replace(QChar(0xA0), u' '); };
  EXPECT_EQ(castka(sloupec("Celkem")), "1 000,00");
  // Nothing was paid on the original, so the remainder equals the total after correction.
  EXPECT_EQ(castka(sloupec(u8("Zbývá"))), "1 000,00");
  okno->close();
}

TEST_F(OpravnyDokladOkno, CtrlNProposesTheNextInvoiceNotTheNextCorrection) {
  vytvor("Sleva");
  p.okno->ZobrazFakturu(-1, false);
  aktivuj();
  QString navrh;
  // potvrdCislo records the proposed number. The No answers the message box that follows.
  p.odpovidac.potom(potvrdCislo(&navrh)).stiskni(QMessageBox::No);
  QTest::keyClick(fokus(), Qt::Key_N, Qt::ControlModifier);
  // The proposal follows the invoice series, so the corrective prefix does not take part in it.
  EXPECT_EQ(navrh, "20260006") << "after FA20260005, not after OD20260001";
}
