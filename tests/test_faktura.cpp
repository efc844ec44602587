// Invoices through the running main window: create, edit, save, close, open again, dates,
// the accounting year and copying from an earlier invoice.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include "tests/ProgramVeSlozce.h"

namespace {

struct SProgramem : ::testing::Test {
  ProgramVeSlozce p;

  void SetUp() override { p.spust(); }

  // Ctrl+N answered: the number as proposed, then Yes.
  QString zalozFakturu() {
    // potvrdCislo fills cislo through the pointer when the number dialog is answered. The value is
    // therefore only set once the keyClick below has returned.
    QString cislo;
    p.odpovidac.potom(potvrdCislo(&cislo)).stiskni(QMessageBox::Yes);
    QTest::keyClick(p.okno.get(), Qt::Key_N, Qt::ControlModifier);
    return cislo;
  }
  // Focus plus selectAll makes the typed text replace the field's whole content instead of being
  // appended. Typing rather than setText goes through the same key handling a user's input does,
  // and that is what switches the header into edit mode.
  void pis(const QString& pole, const QString& text) {
    QLineEdit* e = p.pole(pole);
    e->setFocus();
    e->selectAll();
    napis(e, text);
  }
  // The mode label shows "[Prohlížení]" for viewing and "[Editace]" once something has been typed.
  QString rezim() const { return p.najdi<QLabel>("La_Rezim")->text(); }
  // The column name is concatenated into the SQL and only the id is bound, so sloupec must be a
  // column of Faktura. toString turns a NULL into an empty string, so this helper cannot tell NULL
  // from empty.
  QString zDatabaze(const QString& sloupec, int id) {
    return p.hodnota("SELECT " + sloupec + " FROM Faktura WHERE Id = ?", {id}).toString();
  }
  // Queues the choice of the invoice in the open dialog before Ctrl+O raises it.
  void otevri(const QString& cislo) {
    p.odpovidac.potom(vyberFakturu(cislo));
    QTest::keyClick(p.okno.get(), Qt::Key_O, Qt::ControlModifier);
  }
};

}  // namespace

// The first invoice of the year gets the year followed by a four-digit sequence, 2017 + 0001. The
// dates expected below show the run's today as 15.3.2017.
TEST_F(SProgramem, CreatesNumberedInvoicesWithTheDefaultsOfTheSettings) {
  EXPECT_EQ(zalozFakturu(), "20170001");
  // Creation shows exactly two dialogs, the number proposal first and the confirmation question
  // second.
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(p.odpovidac.zobrazene()[0].titulek, "Nová faktura");
  const auto& otazka = p.odpovidac.zobrazene()[1];
  EXPECT_EQ(otazka.titulek, "Založení nové faktury");
  EXPECT_EQ(otazka.text, "Opravdu chcete založit novou fakturu s číslem: 20170001 ?");
  EXPECT_EQ(otazka.vychozi, QMessageBox::Yes);

  // After Yes the invoice is open in view mode and the window title carries its number.
  EXPECT_EQ(p.okno->windowTitle(), "Tarvion - 20170001");
  EXPECT_EQ(rezim(), "[Prohlížení]");
  EXPECT_FALSE(p.najdi<QTabWidget>("PageControl1")->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), p.pole("DBEd_VariabilniSymbol"));
  EXPECT_EQ(p.pole("DBEd_DatumPlneni")->text(), "15.3.2017");
  // 29.3.2017 is 14 days after the filling date of 15.3.2017.
  EXPECT_EQ(p.pole("DBEd_DatumSplatnosti")->text(), "29.3.2017");
  EXPECT_EQ(p.najdi<QComboBox>("DBCBoxFormaUhrady")->currentText(), "PP");
  EXPECT_EQ(p.najdi<QLabel>("DB_Castka")->text(), "0,00");
  EXPECT_EQ(p.najdi<QLabel>("DB_Mena")->text(), "CZK");
  // The database stores dates as ISO text, while the fields show d.M.yyyy without leading zeros.
  EXPECT_EQ(zDatabaze("DatumVystaveni", 1), "2017-03-15");
  EXPECT_EQ(zDatabaze("Castka", 1), "0");
  // isNull is checked directly because zDatabaze would turn the NULL into an empty string.
  EXPECT_TRUE(p.hodnota("SELECT DatumUhrady FROM Faktura WHERE Id = 1").isNull());

  // Commands of the open state.
  EXPECT_FALSE(p.okno->Akce_NovaFaktura->isEnabled());
  // While an invoice is open, New and Open are disabled and Close and Print are enabled. Save
  // stays disabled until something is edited.
  EXPECT_FALSE(p.okno->Akce_OtevritFakturu->isEnabled());
  EXPECT_TRUE(p.okno->Akce_ZavritFakturu->isEnabled());
  EXPECT_TRUE(p.okno->Akce_TiskFaktury->isEnabled());
  EXPECT_FALSE(p.okno->Akce_UlozitFakturu->isEnabled());

  // Closing enables New again, and the next proposal goes on from 0001 to 0002.
  p.okno->Akce_ZavritFakturu->trigger();
  EXPECT_EQ(zalozFakturu(), "20170002");
  EXPECT_EQ(zDatabaze("Cislo", 2), "20170002");
}

TEST_F(SProgramem, TheNumberCarriesThePrefixAndTheAccountingYearNotTheCalendarOne) {
  // The window is dropped before the settings file is rewritten, so the next spust reads the new
  // values.
  p.okno.reset();
  p.ini(
      "[Nastaveni]\r\nAktualniRok=2016\r\nprefix=A'B\r\nVychoziDobaSplatnosti=14\r\n"
      "VychoziMena=EUR\r\nVychoziFormaUhrady=H\r\n");
  // The clock is already in 2017, while the accounting year is 2016. The number below takes the
  // year from the settings, and the dates take theirs from the clock.
  Hodiny::nastav(QDateTime(QDate(2017, 1, 2), QTime(9, 0)));
  p.spust();
  // The prefix, apostrophe included, comes first, followed by the accounting year and the
  // sequence.
  EXPECT_EQ(zalozFakturu(), "A'B20160001");
  EXPECT_EQ(zDatabaze("Cislo", 1), "A'B20160001");
  EXPECT_EQ(zDatabaze("DatumPlneni", 1), "2017-01-02");
  // 2017-01-02 plus VychoziDobaSplatnosti=14 days gives 2017-01-16.
  EXPECT_EQ(zDatabaze("DatumSplatnosti", 1), "2017-01-16");
  EXPECT_EQ(zDatabaze("Mena", 1), "EUR");
  EXPECT_EQ(zDatabaze("FormaUhrady", 1), "H");
  p.okno->Akce_ZavritFakturu->trigger();
  EXPECT_EQ(zalozFakturu(), "A'B20160002");
}

TEST_F(SProgramem, ProposalFollowsTheNewestInvoiceOfTheYear) {
  // These rows are inserted in creation order 7, 2018's 41, then 5. The 2018 row belongs to
  // another year and plays no part in the 2017 proposal.
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('FA20170007')");
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('FA20180041')");
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('FA20170005')");
  QString cislo;
  // No declines the creation, so only the proposed number is captured.
  p.odpovidac.potom(potvrdCislo(&cislo)).stiskni(QMessageBox::No);
  p.okno->Akce_NovaFaktura->trigger();
  EXPECT_EQ(cislo, "20170006");  // the newest by creation, not the highest

  // A newest number from elsewhere whose tail is not a sequence starts again at 1.
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('X2017ABCD')");
  // The last inserted row keeps its place as the newest while its number is rewritten to one whose
  // tail, ABCD, is not a sequence.
  p.sql("UPDATE Faktura SET Cislo = 'Y2017ABCD' WHERE Cislo = 'X2017ABCD'");
  p.odpovidac.potom(potvrdCislo(&cislo)).stiskni(QMessageBox::No);
  p.okno->Akce_NovaFaktura->trigger();
  EXPECT_EQ(cislo, "20170001");
}

TEST_F(SProgramem, AnExistingNumberOrANoCreatesNothing) {
  // After the update, Id 1 holds 20170002 and the newer Id 2 holds 20170001.
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('20170001')");
  p.sql("UPDATE Faktura SET Cislo = '20170002' WHERE Id = 1");
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('20170001')");
  // The newest is ...0001, so the proposal 0002 is taken.
  p.odpovidac.potom(potvrdCislo()).stiskni(QMessageBox::Ok);
  p.okno->Akce_NovaFaktura->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text,
            "Faktura s číslem 20170002 již existuje. Zadejte jiné číslo.");

  // Second round: the number dialog is answered with "5" and the question with No, so nothing is
  // created.
  p.odpovidac
      .potom([](QDialog& d) {
        auto* cislo = d.findChild<QLineEdit*>("Ed_Cislo");
        cislo->selectAll();
        QTest::keyClicks(cislo, "5");
        return stiskniOk(d);
      })
      .stiskni(QMessageBox::No);
  p.okno->Akce_NovaFaktura->trigger();
  // The single typed digit "5" becomes the full number 20170005, with the year in front and the
  // sequence padded to four digits.
  EXPECT_EQ(p.odpovidac.posledni().text,
            "Opravdu chcete založit novou fakturu s číslem: 20170005 ?");
  // odmitni dismisses the number dialog itself, so no question follows and the table still holds
  // only the two rows.
  p.odpovidac.odmitni();
  p.okno->Akce_NovaFaktura->trigger();
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Faktura").toInt(), 2);
  // A title without a number shows that no invoice is open.
  EXPECT_EQ(p.okno->windowTitle(), "Tarvion");
}

TEST_F(SProgramem, EditSaveCloseAndOpenAgainShowsWhatWasSaved) {
  zalozFakturu();
  const QStringList pole{"DBEd_VariabilniSymbol",
                         "DBEd_Objednavka",
                         "DBEd_Prijemce",
                         "DBEd_Vyskladneni",
                         "DBEd_Mena",
                         "DBEd_KodOdberatele",
                         "DBEd_Nazev1",
                         "DBEd_Nazev2",
                         "DBEd_OdpovednaOsoba",
                         "DBEd_UliceCislo",
                         "DBEd_PSC",
                         "DBEd_Mesto",
                         "DBEd_IC",
                         "DBEd_DIC",
                         "DBEd_Komentar1",
                         "DBEd_Komentar2"};
  QStringList zapsane;
  for (const QString& nazev : pole) {
    // mid(5, 4) skips the five characters "DBEd_" and takes four, so "DBEd_Nazev1" becomes
    // "Naze'ř". The apostrophe and ř exercise SQL quoting and non-ASCII storage. Mena and PSC get
    // fitting values, because the PSC column is cut at six characters (see the length test below).
    const QString text = nazev == "DBEd_Mena"  ? "EUR"
                         : nazev == "DBEd_PSC" ? "110 00"
                                               : nazev.mid(5, 4) + "'ř";
    pis(nazev, text);
    zapsane << text;
  }
  // A Czech-formatted amount: a space separates the thousands and a comma marks the decimals.
  pis("DBEd_Uhrada", "1 234,5");
  QComboBox* forma = p.najdi<QComboBox>("DBCBoxFormaUhrady");
  forma->lineEdit()->selectAll();
  QTest::keyClicks(forma->lineEdit(), "H");
  // Any typing switches to edit mode, and printing stays off until the change is saved.
  EXPECT_EQ(rezim(), "[Editace]");
  EXPECT_TRUE(p.okno->Akce_UlozitFakturu->isEnabled());
  EXPECT_FALSE(p.okno->Akce_TiskFaktury->isEnabled());
  EXPECT_FALSE(p.najdi("Tl_PMenuTisk")->isEnabled());

  // Ctrl+S is sent to a field rather than to the window, so saving also works while focus is
  // inside the form.
  QTest::keyClick(p.pole("DBEd_Uhrada"), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(rezim(), "[Prohlížení]");
  EXPECT_TRUE(p.okno->Akce_TiskFaktury->isEnabled());
  p.okno->Akce_ZavritFakturu->trigger();
  // The two dialogs are still the ones from creation, so closing after a save adds none.
  EXPECT_TRUE(p.odpovidac.zobrazene().size() == 2u);  // closing after a save asks nothing

  otevri("20170001");
  ASSERT_EQ(p.okno->windowTitle(), "Tarvion - 20170001");
  for (int i = 0; i < pole.size(); ++i)
    EXPECT_EQ(p.pole(pole[i])->text(), zapsane[i]) << pole[i].toStdString();
  // The amount is shown with two decimals and a no-break space (U+00A0) between the thousands,
  // while the database holds the plain 1234.5.
  EXPECT_EQ(p.pole("DBEd_Uhrada")->text(), QString("1 234,50").replace(' ', QChar(0xA0)));
  EXPECT_EQ(forma->currentText(), "H");
  EXPECT_EQ(zDatabaze("Uhrada", 1), "1234.5");
}

TEST_F(SProgramem, TextLongerThanItsColumnCannotBeTyped) {
  zalozFakturu();
  // These inputs are one character longer than their columns, 6 for PSC and 8 for IC, so the last
  // character never gets in.
  pis("DBEd_PSC", "123456789");
  pis("DBEd_IC", "1234567890");
  // The save command is called directly instead of through the action's trigger.
  p.okno->Akce_UlozitFakturuExecute();
  EXPECT_EQ(zDatabaze("PSC", 1), "123456");
  EXPECT_EQ(zDatabaze("IC", 1), "12345678");
}

TEST_F(SProgramem, AnAmountThatIsNotANumberIsRefusedAndNothingIsLost) {
  zalozFakturu();
  pis("DBEd_Nazev1", "Odběratel");
  pis("DBEd_Uhrada", "abc");
  p.odpovidac.stiskni(QMessageBox::Ok);
  // Saving a non-number amount shows a message, keeps edit mode and keeps the typed "abc".
  p.okno->Akce_UlozitFakturu->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text, "„abc“ není platné číslo.");
  EXPECT_EQ(rezim(), "[Editace]");
  EXPECT_EQ(p.pole("DBEd_Uhrada")->text(), "abc");
  pis("DBEd_Uhrada", "12,5");
  // Once the amount is valid, the earlier edit of Nazev1 is saved with it, so the refused save
  // lost nothing.
  p.okno->Akce_UlozitFakturu->trigger();
  EXPECT_EQ(zDatabaze("Nazev1", 1), "Odběratel");
  EXPECT_EQ(zDatabaze("Uhrada", 1), "12.5");
}

TEST_F(SProgramem, AnAmountTooLargeToHoldExactlyIsRefusedWithAShortQuote) {
  zalozFakturu();
  // Sixteen digits are refused as out of the range the amount can hold exactly.
  pis("DBEd_Uhrada", "1234567890123456");
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_UlozitFakturu->trigger();
  EXPECT_TRUE(p.odpovidac.posledni().text.startsWith(
      QString::fromUtf8("„1234567890123456“ je mimo rozsah částek")))
      << p.odpovidac.posledni().text.toStdString();
  EXPECT_EQ(rezim(), "[Editace]");

  // The English separators make this input invalid. The quote in the message keeps the first 40
  // characters, "1,234.56" plus 32 nines, and adds an ellipsis.
  pis("DBEd_Uhrada", "1,234.56" + QString(60, u'9'));
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_UlozitFakturu->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text, QString::fromUtf8("„1,234.56") + QString(32, u'9') +
                                             QString::fromUtf8("…“ není platné číslo."));
  pis("DBEd_Uhrada", "1 234,56");
  p.okno->Akce_UlozitFakturu->trigger();
  EXPECT_EQ(zDatabaze("Uhrada", 1), "1234.56");
}

TEST_F(SProgramem, ControlCharactersPastedIntoATextFieldAreNotStored) {
  zalozFakturu();
  QLineEdit* e = p.pole("DBEd_Nazev1");
  e->setFocus();
  // Pasting a tab, CR LF and a trailing NUL gives "Šťastný Dvůr Králové". The tab becomes one
  // space, CR LF together become one space, and the NUL is dropped.
  QApplication::clipboard()->setText(QString::fromUtf8("Šťastný\tDvůr\r\nKrálové") + QChar(0));
  e->paste();
  EXPECT_EQ(e->text(), QString::fromUtf8("Šťastný Dvůr Králové"));
  p.okno->Akce_UlozitFakturuExecute();
  EXPECT_EQ(zDatabaze("Nazev1", 1), QString::fromUtf8("Šťastný Dvůr Králové"));
}

TEST_F(SProgramem, AnInvoiceTheDatabaseRefusesIsReportedWithItsCause) {
  // The trigger makes every insert into Faktura fail with the text "plno".
  p.okno->Spojeni.proved(
      "CREATE TRIGGER plny_disk BEFORE INSERT ON Faktura BEGIN SELECT RAISE(FAIL, 'plno'); END");
  QString cislo;
  p.odpovidac.potom(potvrdCislo(&cislo)).stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  QTest::keyClick(p.okno.get(), Qt::Key_N, Qt::ControlModifier);
  // The message is a fixed sentence with the number, then a newline, then the database's own
  // cause.
  EXPECT_TRUE(p.odpovidac.posledni().text.startsWith("Fakturu s číslem " + cislo +
                                                     " se nepodařilo založit!\n"))
      << p.odpovidac.posledni().text.toStdString();
  EXPECT_TRUE(p.odpovidac.posledni().text.contains("plno"));
  EXPECT_FALSE(p.okno->JeOtevrenaFaktura());
}

TEST_F(SProgramem, ASaveWhileAnotherProgramHoldsTheDatabaseWaitsThenSaysSoAndKeepsTheText) {
  zalozFakturu();
  {
    // A second connection holds an exclusive lock for the whole save, so the save gives up with a
    // message and keeps both the edit mode and the typed text.
    db::Pripojeni jiny;
    ASSERT_TRUE(jiny.otevri(p.cesta("Tarvion.mdb")));
    jiny.proved("BEGIN EXCLUSIVE");
    pis("DBEd_Nazev1", "Čekající");
    p.odpovidac.stiskni(QMessageBox::Ok);
    p.okno->Akce_UlozitFakturu->trigger();
    EXPECT_TRUE(p.odpovidac.posledni().text.contains("Databázi právě používá jiný program."))
        << p.odpovidac.posledni().text.toStdString();
    EXPECT_EQ(rezim(), "[Editace]");
    EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "Čekající");
    // The lock is released before the connection leaves scope, so the next part starts with a free
    // database.
    jiny.proved("ROLLBACK");
  }
  // A lock let go within the wait: the save goes through with no word.
  std::promise<void> drzi;
  // The promise ensures the lock is taken before the save starts. The lock is then held for 300
  // ms, which is within the save's wait, so the save succeeds once it is released.
  std::thread jinyProgram([&] {
    db::Pripojeni jiny;
    jiny.otevri(p.cesta("Tarvion.mdb"));
    jiny.proved("BEGIN EXCLUSIVE");
    drzi.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    jiny.proved("ROLLBACK");
  });
  drzi.get_future().wait();
  const auto pocet = p.odpovidac.zobrazene().size();
  p.okno->Akce_UlozitFakturuExecute();
  // join makes the other thread finish before the checks run.
  jinyProgram.join();
  // An unchanged dialog count shows the save went through without any message.
  EXPECT_EQ(p.odpovidac.zobrazene().size(), pocet);
  EXPECT_EQ(zDatabaze("Nazev1", 1), "Čekající");
}

TEST_F(SProgramem, ItemRowsHoldCzechCapitalsWhole) {
  zalozFakturu();
  // The item is inserted by SQL, so the invoice is displayed again to load it into the grid.
  p.sql("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PouzeText) VALUES (1, 'ŠČŘŽÁŮ', 0)");
  p.okno->ZobrazFakturu(1, true);
  auto* mrizka = p.najdi<QTableView>("DBGrid1");
  ASSERT_GE(mrizka->model()->rowCount(), 1);
  // Checks that the first row's cell is tall enough for capitals carrying diacritics in the grid's
  // font.
  EXPECT_TRUE(pojmeCeskaVelkaPismena(mrizka->visualRect(mrizka->model()->index(0, 0)),
                                     mrizka->fontMetrics()));
}

TEST_F(SProgramem, ClosingAnInvoiceWithPendingChangesAsks) {
  zalozFakturu();
  pis("DBEd_Nazev1", "Nový");
  // Cancel on the close question keeps the invoice open, in edit mode and with the typed text.
  p.odpovidac.stiskni(QMessageBox::Cancel);
  p.okno->Akce_ZavritFakturu->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text,
            "Formulář je v režimu editace. Pokud byly hodnoty záznamu změněny, požadujete jejich "
            "uložení?");
  EXPECT_EQ(p.odpovidac.posledni().titulek, "Pozor!");
  EXPECT_EQ(rezim(), "[Editace]");
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "Nový");

  // No closes without saving, which leaves Nazev1 empty in the database.
  p.odpovidac.stiskni(QMessageBox::No);
  p.okno->Akce_ZavritFakturu->trigger();
  EXPECT_EQ(p.okno->windowTitle(), "Tarvion");
  EXPECT_EQ(zDatabaze("Nazev1", 1), "");

  otevri("20170001");
  pis("DBEd_Nazev1", "Uložený");
  // Yes saves first and then closes.
  p.odpovidac.stiskni(QMessageBox::Yes);
  p.okno->Akce_ZavritFakturu->trigger();
  EXPECT_EQ(zDatabaze("Nazev1", 1), "Uložený");

  otevri("20170001");
  pis("DBEd_Nazev1", "Storno");
  // Storno restores the saved value and returns to view mode.
  p.okno->Akce_Storno->trigger();
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "Uložený");
  EXPECT_EQ(rezim(), "[Prohlížení]");
}

TEST_F(SProgramem, DateButtonsSetWholeDaysAndTheClearButtonsEmpty) {
  zalozFakturu();
  // An empty payment date starts at today, and confirming today stores it.
  p.odpovidac.potom(zvolDatum(QDate(2017, 3, 15)));
  // The payment date is empty, so the picker starts at today, and confirming today stores it.
  QTest::mouseClick(p.najdi<QPushButton>("Tl_Datum4"), Qt::LeftButton);
  EXPECT_EQ(p.odpovidac.posledni().titulek, "Datum");
  EXPECT_EQ(p.pole("DBEd_DatumUhrady")->text(), "15.3.2017");
  EXPECT_EQ(rezim(), "[Editace]");
  p.okno->Akce_UlozitFakturuExecute();
  EXPECT_EQ(zDatabaze("DatumUhrady", 1), "2017-03-15");

  // Confirming the date a field already holds changes nothing.
  p.odpovidac.potom(zvolDatum(QDate(2017, 3, 15)));
  QTest::mouseClick(p.najdi<QPushButton>("Tl_Datum1"), Qt::LeftButton);
  // Confirming 15.3.2017, the date the filling field already holds, does not enter edit mode.
  EXPECT_EQ(rezim(), "[Prohlížení]");
  p.odpovidac.potom(zvolDatum(QDate(2017, 4, 30)));
  QTest::mouseClick(p.najdi<QPushButton>("Tl_Datum3"), Qt::LeftButton);
  EXPECT_EQ(p.pole("DBEd_DatumSplatnosti")->text(), "30.4.2017");
  // Dismissing the picker leaves the issue date as it was, which the check below confirms.
  p.odpovidac.odmitni();
  QTest::mouseClick(p.najdi<QPushButton>("Tl_Datum2"), Qt::LeftButton);
  p.okno->Akce_UlozitFakturuExecute();
  EXPECT_EQ(zDatabaze("DatumSplatnosti", 1), "2017-04-30");
  EXPECT_EQ(zDatabaze("DatumVystaveni", 1), "2017-03-15");

  pis("DBEd_Uhrada", "100");
  p.okno->Akce_UlozitFakturuExecute();
  // Clearing the payment date puts the header into edit mode and disables printing.
  QTest::mouseClick(p.najdi<QPushButton>("Tl_Datum4Del"), Qt::LeftButton);
  EXPECT_EQ(rezim(), "[Editace]");
  EXPECT_FALSE(p.okno->Akce_TiskFaktury->isEnabled());
  QTest::mouseClick(p.najdi<QPushButton>("Tl_UhradaDel"), Qt::LeftButton);
  EXPECT_EQ(p.pole("DBEd_DatumUhrady")->text(), "");
  EXPECT_EQ(p.pole("DBEd_Uhrada")->text(), "");
  // Cleared fields are stored as NULL, not as empty text.
  p.okno->Akce_UlozitFakturuExecute();
  EXPECT_TRUE(p.hodnota("SELECT DatumUhrady FROM Faktura WHERE Id = 1").isNull());
  EXPECT_TRUE(p.hodnota("SELECT Uhrada FROM Faktura WHERE Id = 1").isNull());
}

TEST_F(SProgramem, ADatabaseErrorOnSaveIsShownAndTheHeaderStaysInEditMode) {
  zalozFakturu();
  pis("DBEd_Nazev1", "Změna");
  // The trigger makes every update of Faktura abort with "zamčeno". The edit typed before it is
  // therefore unsaved when Save runs.
  p.sql("CREATE TRIGGER zamek BEFORE UPDATE ON Faktura BEGIN SELECT RAISE(ABORT, 'zamčeno'); END");
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_UlozitFakturu->trigger();
  EXPECT_TRUE(p.odpovidac.posledni().text.contains("zamčeno"));
  EXPECT_EQ(rezim(), "[Editace]");
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "Změna");
}

TEST_F(SProgramem, OpeningAYearWithoutInvoicesSaysSo) {
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_OtevritFakturu->trigger();
  // The year in the message is the current accounting year. The message box carries no icon.
  EXPECT_EQ(p.odpovidac.posledni().text, "V aktuálním roce 2017 není nalezena ani jedna faktura.");
  EXPECT_EQ(p.odpovidac.posledni().ikona, QMessageBox::NoIcon);
}

TEST_F(SProgramem, TheYearIsSetThroughThePickerAndWrittenAtOnce) {
  p.odpovidac.potom([](QDialog& d) {
    auto* rok = d.findChild<QComboBox*>("CBox_Rok");
    rok->setCurrentIndex(rok->findText("2016"));
    return stiskniOk(d);
  });
  // Clicking the period label opens the year picker, and the queued handler chooses 2016 there.
  QTest::mouseClick(p.najdi<QLabel>("La_AktualniObdobi"), Qt::LeftButton);
  EXPECT_EQ(p.odpovidac.posledni().titulek, "Nastavte rok");
  EXPECT_EQ(p.najdi<QLabel>("La_AktualniObdobi")->text(), "Období 2016");
  EXPECT_EQ(p.okno->Nastaveni.AktualniRok, 2016);
  // The year is written to the settings file right away, not on exit.
  QFile ini(p.cesta("Tarvion.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(ini.readAll().contains("AktualniRok=2016"));

  // Cancelling keeps the year.
  p.odpovidac.odmitni();
  p.okno->Akce_NastaveniRoku->trigger();
  EXPECT_EQ(p.okno->Nastaveni.AktualniRok, 2016);

  // With an invoice open the label refuses, although its menu command is disabled.
  zalozFakturu();
  p.odpovidac.stiskni(QMessageBox::Ok);
  QTest::mouseClick(p.najdi<QLabel>("La_AktualniObdobi"), Qt::LeftButton);
  EXPECT_EQ(p.odpovidac.posledni().text, "Nelze měnit období pokud je otevřena faktura.");
  EXPECT_FALSE(p.okno->Akce_NastaveniRoku->isEnabled());
}

TEST_F(SProgramem, YearListsAndCounts) {
  EXPECT_TRUE(p.okno->Faktury.SeznamRoku().isEmpty());
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('FA20160001')");
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('FA20180001')");
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('20170001')");
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('FA20170002')");
  // Years are read from the numbers with or without a prefix, so "20170001" and "FA20170002" both
  // count as 2017. The list comes back ascending.
  EXPECT_EQ(p.okno->Faktury.SeznamRoku().join(","), "2016,2017,2018");
  EXPECT_EQ(p.okno->Faktury.PocetFakturRoku(2017), 2);
  EXPECT_EQ(p.okno->Faktury.PocetFakturRoku(2019), 0);
  QMenu menu;
  QStringList zvolene;
  // NaplnitMenuRoku returns true when it filled the menu. The 2 passed in ends up as each action's
  // data.
  ASSERT_TRUE(p.okno->NaplnitMenuRoku(&menu, 2, [&](QAction* a) { zvolene << a->text(); }));
  QStringList polozky;
  for (QAction* a : menu.actions())
    polozky << a->objectName() + ":" + a->text() + ":" + a->data().toString();
  // The menu lists the years newest first, and each action is named PMenu_Rok_ followed by its
  // year.
  EXPECT_EQ(polozky.join(","), "PMenu_Rok_2018:2018:2,PMenu_Rok_2017:2017:2,PMenu_Rok_2016:2016:2");
  // Triggering the second action, 2017, passes that action to the callback.
  menu.actions()[1]->trigger();
  EXPECT_EQ(zvolene, QStringList{"2017"});
}

namespace {

// An earlier invoice with a customer and three items, and a new one open.
struct SVzorem : SProgramem {
  void SetUp() override {
    SProgramem::SetUp();
    // The pattern becomes Id 1. The doubled quote in 'O''Brien' is SQL escaping for one
    // apostrophe.
    p.sql(
        "INSERT INTO Faktura (Cislo, VariabilniSymbol, Prijemce, Vyskladneni, FormaUhrady, "
        "DatumUhrady, Mena, KodOdberatele, Nazev1, Nazev2, OdpovednaOsoba, UliceCislo, PSC, "
        "Mesto, Stat, IC, DIC, Komentar1, Komentar2, Castka, Uhrada) VALUES ('FA20160009', "
        "'999', 'Sklad', 'Brno', 'H', '2016-05-01', 'EUR', 'K1', 'O''Brien s.r.o.', 'Pobočka', "
        "'Jan Novák', 'Dlouhá 5', '60200', 'Brno', 'Česko', '12345678', 'CZ12345678', "
        "'Děkujeme', 'Druhý', 1236, 1236)");
    // The three priced items total 533.30 + 508.75 + 193.45 = 1235.50. The text-only row MSG has
    // NULLs in every number column.
    for (const char* polozka :
         {"(1, 'A', 'Práce', 'hod', 2, 266.65, 533.30, 21, 111.99, 533.30, 0)",
          "(1, 'B', 'Materiál', 'ks', 1, 508.75, 508.75, 15, 76.31, 508.75, 0)",
          "(1, 'MSG', 'Poznámka', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1)",
          "(1, 'C', 'Doprava', 'km', 1, 193.45, 193.45, 10, 19.35, 193.45, 0)"})
      p.sql(QString("INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, "
                    "PocetMJ, CenaMJ, CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES ") +
            polozka);
    // The new invoice is Id 2. Its variable symbol is typed but not saved, and its own item of
    // 10.4 is inserted directly.
    zalozFakturu();  // Id 2
    pis("DBEd_VariabilniSymbol", "777");
    p.sql(
        "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem) VALUES (2, 'Vlastní', "
        "10.4)");
  }
  // Presses the pattern button, picks the year from the menu and the invoice from the list.
  // odpoved: the question whether to replace the open invoice's items, answered so.
  // sVarovanim: a message box is expected after the choice, and confirmed.
  QStringList prevezmi(const char* tlacitko, const QString& rok, const QString& cislo,
                       bool sVarovanim = false,
                       QMessageBox::StandardButton odpoved = QMessageBox::NoButton) {
    // The year menu is hidden before its action is triggered. The answers are queued in the order
    // their dialogs appear: the invoice list first, then the optional replace question, then the
    // optional warning.
    QStringList nabidnute;
    QTest::mouseClick(p.najdi<QPushButton>(tlacitko), Qt::LeftButton);
    auto* menu = p.najdi<QMenu>("PMenu_Rok");
    menu->hide();
    p.odpovidac.potom(vyberFakturu(cislo, &nabidnute));
    if (odpoved != QMessageBox::NoButton) p.odpovidac.stiskni(odpoved);
    if (sVarovanim) p.odpovidac.stiskni(QMessageBox::Ok);
    // Triggering the year action opens the invoice list for that year, and the queued answers
    // handle the rest.
    for (QAction* a : menu->actions())
      if (a->text() == rok) a->trigger();
    return nabidnute;
  }
};

}  // namespace

TEST_F(SVzorem, CustomerCopyTakesTheCustomerAndLeavesItemsAndOwnFields) {
  // Only the pattern exists in 2016, so the list offers just that one invoice.
  const QStringList nabidnute = prevezmi("Tl_VybratOdberatele", "2016", "FA20160009");
  EXPECT_EQ(nabidnute, QStringList{"FA20160009"});
  EXPECT_EQ(p.odpovidac.posledni().titulek, "Otevřít fakturu, rok 2016");
  EXPECT_EQ(rezim(), "[Prohlížení]");
  EXPECT_EQ(zDatabaze("Nazev1", 2), "O'Brien s.r.o.");
  // The customer, payment form and comments are taken from the pattern, while the open invoice's
  // number, dates and payment fields stay its own.
  EXPECT_EQ(zDatabaze("Stat", 2), "Česko");
  EXPECT_EQ(zDatabaze("FormaUhrady", 2), "H");
  EXPECT_EQ(zDatabaze("Komentar2", 2), "Druhý");
  EXPECT_EQ(zDatabaze("VariabilniSymbol", 2), "777");  // pending edit posted first, kept
  EXPECT_EQ(zDatabaze("Cislo", 2), "20170001");
  EXPECT_EQ(zDatabaze("DatumPlneni", 2), "2017-03-15");
  // Empty because these columns stay NULL and zDatabaze turns NULL into an empty string.
  EXPECT_EQ(zDatabaze("DatumUhrady", 2), "");
  EXPECT_EQ(zDatabaze("Uhrada", 2), "");
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = 2").toInt(), 1);
  EXPECT_EQ(zDatabaze("Castka", 2), "10");  // the own items' total, rounded
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "O'Brien s.r.o.");
}

TEST_F(SVzorem, WholeInvoiceCopyReplacesTheItemsAndRecountsTheTotal) {
  // The open invoice's own item goes.
  prevezmi("Tl_VybratVzorFaktury", "2016", "FA20160009", false, QMessageBox::Yes);
  EXPECT_EQ(p.odpovidac.posledni().text,
            "Faktura už má 1 položku. Nahradit je položkami vzoru FA20160009?");
  // The copied items are read straight from the window's connection, in insertion order.
  db::DataSet polozky(p.okno->Spojeni);
  polozky.nastavSql("SELECT * FROM Polozky WHERE Id_Faktura = 2 ORDER BY Id");
  polozky.otevri();
  QStringList kopie;
  for (polozky.prvni(); !polozky.eof(); polozky.dalsi())
    kopie << polozky.text("Kod") + "/" + polozky.text("CenaCelkem") + "/" +
                 polozky.text("SazbaDPH") + "/" + polozky.text("PouzeText");
  // The NULL columns of the text-only row come out as empty strings.
  EXPECT_EQ(kopie.join(" "), "A/533.3/21/0 B/508.75/15/0 MSG///1 C/193.45/10/0");
  // 1235.50 rounds to whole units as 1236 (an exact half goes to the even neighbour).
  EXPECT_EQ(zDatabaze("Castka", 2), "1236");
  EXPECT_EQ(p.najdi<QLabel>("DB_Castka")->text(), QString("1 236,00").replace(' ', QChar(0xA0)));
  // The item count includes the text-only row. The item total is the unrounded 1235,50, while
  // Castka holds the rounded 1236.
  EXPECT_EQ(p.najdi<QLabel>("La_CelkemPolozek")->text(), "4");
  EXPECT_EQ(p.najdi<QLabel>("La_CelkemFaktura")->text(), "1235,50");
  // The pattern keeps its four items, so the items were copied rather than moved.
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = 1").toInt(), 4);
}

TEST_F(SVzorem, WholeInvoiceCopyAnsweredNoKeepsTheItemsTyped) {
  // Together with the fixture's item, the open invoice now has three items.
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem) VALUES (2, 'Druhá', 1), "
      "(2, 'Třetí', 1)");
  prevezmi("Tl_VybratVzorFaktury", "2016", "FA20160009", false, QMessageBox::No);
  const ZobrazenyDialog& otazka = p.odpovidac.posledni();
  EXPECT_EQ(otazka.text, "Faktura už má 3 položky. Nahradit je položkami vzoru FA20160009?");
  // No is the default button of the replace question.
  EXPECT_EQ(otazka.vychozi, QMessageBox::No);
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = 2").toInt(), 3);
  EXPECT_EQ(zDatabaze("Nazev1", 2), "") << "nothing of the pattern is taken";
}

TEST_F(SVzorem, ThePatternListNeverOffersTheOpenInvoice) {
  // The pending edit is saved first, and then an extra 2017 invoice is added for the list to
  // offer.
  p.okno->Akce_UlozitFakturuExecute();
  p.sql("INSERT INTO Faktura (Cislo) VALUES ('20170099')");
  // The empty number selects nothing, so the list is cancelled and only what it offered is
  // checked.
  const QStringList nabidnute = prevezmi("Tl_VybratVzorFaktury", "2017", "");
  EXPECT_EQ(nabidnute, QStringList{"20170099"});
  // Nothing chosen: nothing copied, the own item stays.
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = 2").toInt(), 1);
}

// The copy is one command: when the old items cannot go, nothing of it stays, and what was
// typed before it is kept.
TEST_F(SVzorem, AFailedDeleteChangesNothingAndSaysSo) {
  p.sql("CREATE TRIGGER bez_mazani BEFORE DELETE ON Polozky BEGIN SELECT RAISE(ABORT, 'ne'); END");
  // Yes answers the replace question, and the true flag lets Ok answer the warning that follows
  // the failed delete.
  prevezmi("Tl_VybratVzorFaktury", "2016", "FA20160009", true, QMessageBox::Yes);
  const ZobrazenyDialog& z = p.odpovidac.posledni();
  EXPECT_EQ(z.titulek, "Chyba");
  EXPECT_EQ(z.ikona, QMessageBox::Warning);
  EXPECT_EQ(z.text,
            "Při mazání původních záznamů faktury nastala neočekávaná chyba. Vložení údajů "
            "z vybrané faktury nelze dokončit.");
  EXPECT_EQ(p.hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = 2").toInt(), 1);
  EXPECT_EQ(zDatabaze("Castka", 2), "0");
  EXPECT_EQ(zDatabaze("Nazev1", 2), "");
  // The typed 777 is in the database, so the pending edit was saved before the copy began.
  EXPECT_EQ(zDatabaze("VariabilniSymbol", 2), "777");
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "");
  EXPECT_EQ(rezim(), "[Prohlížení]");
}

TEST_F(SProgramem, PatternButtonsWithoutAnyYearSayThereIsNone) {
  zalozFakturu();
  p.sql("UPDATE Faktura SET Cislo = 'X' WHERE Id = 1");
  p.odpovidac.stiskni(QMessageBox::Ok);
  QTest::mouseClick(p.najdi<QPushButton>("Tl_VybratOdberatele"), Qt::LeftButton);
  // "X" still yields a (short) year text, so a menu appears; only an empty table has none.
  p.najdi<QMenu>("PMenu_Rok")->hide();
  // With the table empty there is no year at all, and the button reports that instead of showing a
  // menu.
  p.sql("DELETE FROM Faktura");
  QTest::mouseClick(p.najdi<QPushButton>("Tl_VybratOdberatele"), Qt::LeftButton);
  EXPECT_EQ(p.odpovidac.posledni().text, "Není platný rok.");
}

TEST_F(SProgramem, AYearTheSettingsFileCannotTakeStaysForTheRunAndTheUserIsTold) {
  p.okno.reset();
  // A directory with the settings file's name blocks writing to that path.
  ASSERT_TRUE(QDir(p.slozka.path()).mkdir("Tarvion.ini"));  // in the way of the file
  p.spust();
  p.odpovidac
      .potom([](QDialog& d) {
        auto* rok = d.findChild<QComboBox*>("CBox_Rok");
        rok->setCurrentIndex(rok->findText("2016"));
        return stiskniOk(d);
      })
      .stiskni(QMessageBox::Ok);
  p.okno->Akce_NastaveniRoku->trigger();
  // The message quotes the full path of the settings file.
  EXPECT_EQ(p.odpovidac.posledni().text, "Unable to write to " + p.cesta("Tarvion.ini"));
  EXPECT_EQ(p.najdi<QLabel>("La_AktualniObdobi")->text(), "Období 2016");
  // The chosen year still applies for this run even though it could not be written.
  EXPECT_EQ(p.okno->Nastaveni.AktualniRok, 2016);
}

TEST_F(SProgramem, TheTotalFollowsTheItemsRoundedAsTheSettingsSay) {
  zalozFakturu();
  p.okno->Akce_UlozitFakturuExecute();
  // Each case gives the rounding setting, the payment form, the sum of the items and the total
  // expected in the database.
  const struct {
    int zaokrouhleni;
    const char* forma;
    double polozky;
    const char* castka;
  } pripady[] = {
      {0, "PP", 1234.50, "1234"}, {1, "PP", 1234.50, "1234.5"}, {1, "H", 1234.50, "1234"},
      {1, "pp", 1234.50, "1234"}, {2, "H", 1234.50, "1234.5"},  {0, "PP", 1235.50, "1236"},
      {0, "H", 100.50, "100"},    {0, "H", 101.50, "102"},      {7, "PP", 55.0, "102"},
  };
  // Mode 0 rounds to whole units with a half going to the even neighbour: 1234.5 to 1234, 1235.5
  // to 1236, 100.5 to 100 and 101.5 to 102. Mode 1 keeps 1234.5 only for the exact form "PP", and
  // "H" or lowercase "pp" round it. Mode 2 keeps 1234.5 with "H". For 7, the total stays 102, the
  // value left by the case before it.
  for (const auto& c : pripady) {
    p.okno->Nastaveni.ZaokrouhlFakturu = c.zaokrouhleni;
    p.sql("UPDATE Faktura SET FormaUhrady = ? WHERE Id = 1", {c.forma});
    // The invoice is closed and displayed again so the payment form changed by SQL is read.
    p.okno->ZobrazFakturu(-1, false);
    p.okno->ZobrazFakturu(1, true);
    p.sql("DELETE FROM Polozky");
    // Split so that the sum is not exact in binary.
    p.sql("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem) VALUES (1, 'a', ?)",
          {c.polozky - 21.12});
    p.sql("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaCelkem) VALUES (1, 'b', 21.12)");
    // The text-only row is left out of the sum.
    p.sql("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PouzeText) VALUES (1, 'text', 1)");
    p.okno->Otevrena.PrepocitejCastku();
    EXPECT_EQ(zDatabaze("Castka", 1), c.castka)
        << c.zaokrouhleni << " " << c.forma << " " << c.polozky;
    // Recounting the total does not put the header into edit mode.
    EXPECT_EQ(rezim(), "[Prohlížení]");
  }
}

TEST_F(SProgramem, TheItemPageIsLaidOutForVatPayersAndOthers) {
  zalozFakturu();
  p.sql(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, CenaBezDPH, SazbaDPH, DPH, "
      "CenaCelkem) VALUES (1, 'A', 'Práce', 100, 21, 21, 121)");
  // The same invoice is laid out first for a non-payer of VAT and then for a payer. Displaying it
  // again applies the changed setting.
  for (bool platce : {false, true}) {
    p.okno->Nastaveni.Platce = platce;
    p.okno->ZobrazFakturu(-1, false);
    p.okno->ZobrazFakturu(1, true);
    auto* mrizka = p.najdi<QTableView>("DBGrid1");
    QStringList titulky;
    for (int i = 0; i < mrizka->model()->columnCount(); ++i)
      titulky << mrizka->model()->headerData(i, Qt::Horizontal).toString();
    // A payer sees nine columns, including the price without VAT, the rate and the VAT itself.
    // Others see six columns, and the description column is widened from 240 to 430.
    EXPECT_EQ(titulky.join("|"),
              platce ? "Kód|Označení dodávky|MJ|Počet MJ|Cena MJ|Cena bez DPH|Sazba|DPH|Cena celkem"
                     : "Kód|Označení dodávky|MJ|Počet MJ|Cena MJ|Cena celkem");
    EXPECT_EQ(mrizka->columnWidth(1), platce ? 240 : 430);
    EXPECT_EQ(p.najdi<QLabel>("La_SADPH")->isHidden(), !platce);
    // The item totals and the currency are the same in both layouts.
    EXPECT_EQ(p.najdi<QLabel>("La_CelkemFaktura")->text(), "121,00");
    EXPECT_EQ(p.najdi<QLabel>("La_Poradi")->text(), "1");
    EXPECT_EQ(p.najdi<QLabel>("La_CelkemPolozek")->text(), "1");
    EXPECT_EQ(p.najdi<QLabel>("DB_Mena2")->text(), "CZK");
  }
  // These labels are read after the payer pass, the last in the loop, so they show the VAT summary
  // for the 21 % rate.
  EXPECT_EQ(p.najdi<QLabel>("La_SADPH")->text(), "21,00");
  EXPECT_EQ(p.najdi<QLabel>("La_APSazbaDPH")->text(), "21");
}
