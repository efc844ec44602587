// Start-up, the window's commands and keys, and closing.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>

#include "tests/ProgramVeSlozce.h"

namespace {

// Reads a whole file as bytes so a test can compare a file before and after a step and show it was
// left untouched. If the file cannot be opened, readAll yields an empty array.
QByteArray obsah(const QString& cesta) {
  QFile f(cesta);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Checks the window's state when no invoice is shown. The page control is hidden and the title is
// the bare program name. Commands that need no invoice are on, while those bound to an open
// invoice, and the print menu button, are off. The first-start and missing-Ses tests both rely on
// it.
void ocekavejBezFaktury(ProgramVeSlozce& p) {
  EXPECT_TRUE(p.najdi<QTabWidget>("PageControl1")->isHidden());
  EXPECT_EQ(p.okno->windowTitle(), "Tarvion");
  // The four commands that must work before any invoice is open.
  for (QAction* a : {p.okno->Akce_NovaFaktura, p.okno->Akce_OtevritFakturu,
                     p.okno->Akce_NastaveniRoku, p.okno->Akce_Konfig})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  // The five commands that act on an open invoice, so each must be disabled here.
  for (QAction* a : {p.okno->Akce_ZavritFakturu, p.okno->Akce_UlozitFakturu, p.okno->Akce_Storno,
                     p.okno->Akce_TiskFaktury, p.okno->Akce_TiskPrijmovehoDokladu})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_FALSE(p.najdi("Tl_PMenuTisk")->isEnabled());
}

}  // namespace

TEST(Spusteni, FirstStartInAnEmptyFolderCreatesSesAndTheDatabase) {
  // The date given here sets the program's clock, which is where the period label's 2026 comes
  // from.
  ProgramVeSlozce p(QDate(2026, 12, 12));
  p.spust();
  EXPECT_TRUE(QFileInfo(p.cesta("Ses")).isDir());
  EXPECT_TRUE(QFileInfo(p.cesta("Tarvion.mdb")).isFile());
  // No ini file is written on a first start, and no message is shown.
  EXPECT_FALSE(QFileInfo::exists(p.cesta("Tarvion.ini")));
  EXPECT_TRUE(p.odpovidac.zobrazene().empty());
  EXPECT_FALSE(p.okno->MaSkoncit());
  EXPECT_EQ(p.najdi<QLabel>("La_AktualniObdobi")->text(), "Období 2026") << "the clock's year";
  ocekavejBezFaktury(p);
  // These match rate/(100+rate) rounded to four places for the rates 21, 15 and 10: 21/121 =
  // 0.17355 gives 0.1736, 15/115 = 0.13043 gives 0.1304, and 10/110 = 0.09091 gives 0.0909.
  EXPECT_DOUBLE_EQ(p.okno->KoefDPH1, 0.1736);
  EXPECT_DOUBLE_EQ(p.okno->KoefDPH2, 0.1304);
  EXPECT_DOUBLE_EQ(p.okno->KoefDPH3, 0.0909);
}

TEST(Spusteni, ASecondCopyOverTheSameFolderSaysSoAndEnds) {
  ProgramVeSlozce p;
  p.spust();
  // Captured before the second copy starts, so the check below can prove the second copy wrote
  // nothing to the ini.
  const QByteArray ini = obsah(p.cesta("Tarvion.ini"));
  // Answers are queued before the call that shows the message. The second window's constructor
  // shows it at once.
  p.odpovidac.stiskni(QMessageBox::Ok);
  // A second main window built directly over the first one's folder path.
  THlavni druha(p.slozka.path());
  EXPECT_TRUE(druha.MaSkoncit());
  EXPECT_TRUE(p.odpovidac.posledni().text.startsWith("Program Tarvion již běží nad složkou"))
      << p.odpovidac.posledni().text.toStdString();
  // The second copy ends without ever opening its database connection.
  EXPECT_FALSE(druha.Spojeni.jeOtevreno());
  EXPECT_EQ(obsah(p.cesta("Tarvion.ini")), ini);
  // The first copy goes on as before.
  EXPECT_FALSE(p.okno->MaSkoncit());
  EXPECT_TRUE(p.okno->Akce_NovaFaktura->isEnabled());
}

TEST(Spusteni, AReadOnlyDatabaseIsSaidAtStartAndEditingStaysOff) {
  ProgramVeSlozce p;
  p.spust();
  // Creates the row with Id 1 that is shown read-only further down.
  p.sql("INSERT INTO Faktura (Cislo, Nazev1, Castka) VALUES ('20170001', 'Alfa', 0)");
  // Destroying the first window releases the database before its permissions are changed and the
  // program is started again.
  p.okno.reset();
  QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::ReadGroup);
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.spust();
  // Exactly one message: the read-only warning, answered by the queued Ok.
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 1u);
  EXPECT_TRUE(p.odpovidac.posledni().text.contains("nelze zapisovat"))
      << p.odpovidac.posledni().text.toStdString();
  EXPECT_FALSE(p.okno->MaSkoncit());
  EXPECT_FALSE(p.okno->Akce_NovaFaktura->isEnabled());

  // Id 1 is the row inserted above; its fields still load and show.
  p.okno->ZobrazFakturu(1, true);  // reading still works
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "Alfa");
  EXPECT_TRUE(p.pole("DBEd_Nazev1")->isReadOnly());
  EXPECT_FALSE(p.najdi("DBCBoxFormaUhrady")->isEnabled());
  // Each button that would change a field of the invoice is disabled.
  for (const char* t : {"Tl_VybratVzorFaktury", "Tl_Datum1", "Tl_Datum4Del", "Tl_UhradaDel"})
    EXPECT_FALSE(p.najdi(t)->isEnabled()) << t;
  EXPECT_FALSE(p.okno->Akce_NovaPolozka->isEnabled());
  EXPECT_FALSE(p.okno->Akce_UlozitFakturu->isEnabled());
  // After showing Id -1, New stays off while Open is on again, so read-only mode outlasts the
  // shown invoice.
  p.okno->ZobrazFakturu(-1, false);
  EXPECT_FALSE(p.okno->Akce_NovaFaktura->isEnabled());
  EXPECT_TRUE(p.okno->Akce_OtevritFakturu->isEnabled());
  // Gives the owner write permission back on the database file at the end of the test.
  QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(Spusteni, TheConfigurationSavesAndTheCoefficientsFollowTheNewRates) {
  ProgramVeSlozce p;
  p.spust();
  // The handler works the next dialog: it sets the first rate's slider to 20, clicks the payer box
  // to switch Platce on, and accepts.
  p.odpovidac.potom([](QDialog& d) {
    d.findChild<QAbstractSlider*>("UpDown_SazbaDPH1")->setValue(20);
    d.findChild<QCheckBox*>("ChBox_Platce")->click();
    return stiskniOk(d);
  });
  p.okno->Akce_Konfig->trigger();
  EXPECT_TRUE(p.okno->Nastaveni.Platce);
  EXPECT_EQ(p.okno->Nastaveni.SazbaDPH1, 20);
  // With the rate at 20: 20/120 = 0.16667, which rounds to 0.1667.
  EXPECT_DOUBLE_EQ(p.okno->KoefDPH1, 0.1667);
  // Accepting the dialog writes the new rate to the ini at once.
  EXPECT_TRUE(obsah(p.cesta("Tarvion.ini")).contains("SazbaDPH1=20"));

  // The next dialog is rejected, and the rate set before stays at 20.
  p.odpovidac.odmitni();  // Storno changes nothing
  p.okno->Akce_Konfig->trigger();
  EXPECT_EQ(p.okno->Nastaveni.SazbaDPH1, 20);
}

TEST(Spusteni, AYearBelow2015IsRaisedInMemoryOnly) {
  ProgramVeSlozce p;
  // The ini is written with a section and CRLF line ends before the start.
  p.ini("[Nastaveni]\r\nAktualniRok=2012\r\n");
  p.spust();
  EXPECT_EQ(p.najdi<QLabel>("La_AktualniObdobi")->text(), "Období 2015");
  EXPECT_EQ(p.okno->Nastaveni.AktualniRok, 2015);
  // The file still says 2012: the raise to 2015 holds only in the label and in Nastaveni.
  EXPECT_TRUE(obsah(p.cesta("Tarvion.ini")).contains("AktualniRok=2012"));
}

TEST(Spusteni, AFileThatIsNotADatabaseEndsTheProgramAndStaysUntouched) {
  ProgramVeSlozce p;
  const QByteArray cizi = "Toto je dopis, ne databáze.\n";
  {
    QFile f(p.cesta("Tarvion.mdb"));
    f.open(QIODevice::WriteOnly);
    f.write(cizi);
  }
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.spust();
  // One warning, with the program's name as title, and the window marks itself to end.
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 1u);
  const auto& z = p.odpovidac.posledni();
  EXPECT_EQ(z.text, "Selhalo připojení k databázi. Aplikace bude ukončena.");
  EXPECT_EQ(z.titulek, "Tarvion");
  EXPECT_EQ(z.ikona, QMessageBox::Warning);
  EXPECT_TRUE(p.okno->MaSkoncit());
  // The foreign file's bytes are the same after the failed start.
  EXPECT_EQ(obsah(p.cesta("Tarvion.mdb")), cizi);
}

// A database another program holds locked is busy, not broken, and the message says so.
TEST(Spusteni, ADatabaseAnotherProgramHoldsIsSaidToBeBusy) {
  // The first start creates the database; resetting the window then closes it.
  ProgramVeSlozce p;
  p.spust();
  p.okno.reset();
  db::Pripojeni jiny;
  ASSERT_TRUE(jiny.otevri(p.cesta("Tarvion.mdb")));
  // A second connection opens the same file and holds an exclusive SQLite transaction, so the
  // program's own open meets a busy database.
  jiny.proved("BEGIN EXCLUSIVE");
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.spust();
  const QString text = p.odpovidac.posledni().text;
  // The message opens with the general failure line plus a newline, then gives the busy reason.
  EXPECT_TRUE(text.startsWith("Selhalo připojení k databázi. Aplikace bude ukončena.\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Databázi právě používá jiný program.")) << text.toStdString();
  EXPECT_TRUE(p.okno->MaSkoncit());
  // Releases the lock held by the second connection.
  jiny.proved("ROLLBACK");
}

TEST(Spusteni, WithoutTheTemplateFolderTheWindowOpensWithoutData) {
  ProgramVeSlozce p;
  {
    // An empty file named Ses sits where the template folder would be created, so creating it
    // fails.
    QFile f(p.cesta("Ses"));  // a file in the way of the folder
    f.open(QIODevice::WriteOnly);
  }
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.spust();
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 1u);
  EXPECT_EQ(p.odpovidac.posledni().text,
            "Nebyl nalezen adresář Ses a pokus o jeho založení selhal.\n"
            "Chybu napravíte přeinstalací programu.");
  // The missing folder is reported only as information. The program goes on, but no database file
  // is created.
  EXPECT_EQ(p.odpovidac.posledni().ikona, QMessageBox::Information);
  EXPECT_FALSE(p.okno->MaSkoncit());
  EXPECT_FALSE(QFileInfo::exists(p.cesta("Tarvion.mdb")));
  ocekavejBezFaktury(p);
  // A command then reports the missing database instead of failing silently.
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_OtevritFakturu->trigger();
  EXPECT_EQ(p.odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(p.odpovidac.posledni().ikona, QMessageBox::Critical);
}

TEST(HlavniOkno, CommandsCarryTheirCaptionsHintsCategoriesAndKeys) {
  ProgramVeSlozce p;
  p.spust();
  // One row per command: object name, caption with its mnemonic, hint, category and key. An empty
  // key means no shortcut. The three form-navigation commands have keys but no caption.
  const struct {
    const char* nazev;
    const char* titulek;
    const char* napoveda;
    const char* kategorie;
    const char* zkratka;
  } akce[] = {
      {"Akce_NovaFaktura", "&Nová", "Založení nové faktury", "Hlavni", "Ctrl+N"},
      {"Akce_OtevritFakturu", "&Otevřít", "Otevřít fakturu", "Hlavni", "Ctrl+O"},
      {"Akce_ZavritFakturu", "&Zavřít", "Zavřít fakturu", "Hlavni", ""},
      {"Akce_UlozitFakturu", "Uložit", "Uložit změny", "Hlavni", "Ctrl+S"},
      {"Akce_Storno", "Storno", "Stornovat změny", "Hlavni", ""},
      {"Akce_NovaPolozka", "Nová položka", "Nová položka faktury", "Polozky", "Ins"},
      {"Akce_EditacePolozky", "Editace", "Editace vybrané položky", "Polozky", "Shift+Ins"},
      {"Akce_SmazaniPolozky", "Smazat", "Smazání vybrané položky", "Polozky", "Shift+Del"},
      {"Akce_TiskFaktury", "Tisk", "Tisk", "Hlavni", "Ctrl+P"},
      {"Akce_TiskPrijmovehoDokladu", "Příj. doklad", "Tisk příjmového dokladu", "Hlavni", ""},
      {"Akce_Prehledy", "Pře&hledy", "Přehledy - generátor sestav", "Hlavni", ""},
      {"Akce_SpravceSestav", "&Správce sestav", "Správce sestav - náhled, úpravy a nové sestavy",
       "Hlavni", ""},
      {"Akce_NastaveniRoku", "Nastavení &roku", "Nastavení roku", "Hlavni", ""},
      {"Akce_Konfig", "Nastavení &programu", "Nastavení programu", "Hlavni", ""},
      {"Akce_KontrolaKoefDPH", "&Kontrola keoficientů pro výpočet DPH zhora",
       "Kontrola keoficientů pro výpočet DPH zhora", "Hlavni", ""},
      // The guides ship with the program: nothing says "on-line".
      {"Akce_Napoveda", "Podrobná &nápověda", "Podrobná nápověda", "Hlavni", ""},
      {"Akce_WebDomu", "Tarvion - &domovská stránka", "Tarvion - domovská stránka", "Hlavni", "F1"},
      {"Akce_WebFR", "Dokumentace k &tiskovému modulu", "Dokumentace k tiskovému modulu", "Hlavni",
       ""},
      {"Akce_OProgramu", "&O programu", "O programu", "Hlavni", ""},
      {"Akce_Konec", "&Konec", "Ukončení programu", "Hlavni", ""},
      {"Akce_StiskEnter", "", "", "FormularNavigace", "Return"},
      {"Akce_StiskVpravo", "", "", "FormularNavigace", "Ctrl+Right"},
      {"Akce_StiskVlevo", "", "", "FormularNavigace", "Ctrl+Left"},
  };
  // ASSERT ends the test at the first command that cannot be found by name.
  for (const auto& a : akce) {
    auto* x = p.okno->findChild<QAction*>(a.nazev);
    ASSERT_TRUE(x) << a.nazev;
    EXPECT_EQ(x->text(), QString::fromUtf8(a.titulek)) << a.nazev;
    EXPECT_EQ(x->toolTip(), QString::fromUtf8(a.napoveda)) << a.nazev;
    // The tooltip and the status-bar tip both carry the same hint text.
    EXPECT_EQ(x->statusTip(), QString::fromUtf8(a.napoveda)) << a.nazev;
    EXPECT_EQ(x->property("kategorie").toString(), a.kategorie) << a.nazev;
    // PortableText gives key names such as "Ctrl+N" that do not depend on the system's language.
    EXPECT_EQ(x->shortcut().toString(QKeySequence::PortableText), a.zkratka) << a.nazev;
  }
  // This button has its own caption, not its command's "Nastavení &programu".
  EXPECT_EQ(p.najdi<QPushButton>("Tl_Konfig")->text(), "Nastavení");
  // A button shows its command's caption without the menu's mnemonic, which it would steal.
  EXPECT_EQ(p.najdi<QPushButton>("Tl_NovaFaktura")->text(), "Nová");
  EXPECT_EQ(p.najdi<QPushButton>("Tl_Konec")->toolTip(), "Ukončení programu");
}

TEST(HlavniOkno, MenusListTheCommandsInOrder) {
  ProgramVeSlozce p;
  p.spust();
  // Renders a menu as its item captions joined by "|", with each separator shown as an em dash, so
  // the whole order is checked in one comparison.
  auto popis = [](QMenu* m) {
    QStringList r;
    for (QAction* a : m->actions()) r << (a->isSeparator() ? "—" : a->text());
    return r.join("|");
  };
  // Every menu and item has a letter of its own to reach it by.
  EXPECT_EQ(p.najdi<QMenu>("HMenu_Faktury")->title(), "&Faktury");
  EXPECT_EQ(p.najdi<QMenu>("HMenu_Nastroje")->title(), "&Nástroje");
  EXPECT_EQ(p.najdi<QMenu>("HMenu_Napoveda")->title(), "Nápo&věda");
  EXPECT_EQ(popis(p.najdi<QMenu>("HMenu_Faktury")),
            "&Nová|&Otevřít|&Zavřít|Opravný daňový &doklad…|—|Po&hledávky…|"
            "Importovat bankovní &výpis…|Nespárované &platby…|&Export ISDOC…|"
            "Zá&lohovat databázi…|—|&Konec");
  EXPECT_EQ(popis(p.najdi<QMenu>("HMenu_Nastroje")),
            "Pře&hledy|&Správce sestav|—|Nastavení &roku|Nastavení &programu|—|"
            "&Kontrola keoficientů pro výpočet DPH zhora");
  EXPECT_EQ(popis(p.najdi<QMenu>("HMenu_Napoveda")),
            "Podrobná &nápověda|Tarvion - &domovská stránka|"
            "Dokumentace k &tiskovému modulu|—|&O programu");
  // Two items of one menu with the same letter would only be highlighted in turn, not run.
  auto pismeno = [](const QString& text) {
    // Takes the character after the first &, lowercased, so "Nápo&věda" gives 'v' and "Pře&hledy"
    // gives 'h'. A caption with no &, or one ending in &, gives a null QChar.
    const qsizetype i = text.indexOf(u'&');
    return i < 0 || i + 1 >= text.size() ? QChar() : text.at(i + 1).toLower();
  };
  QStringList hlavni;
  for (const char* nazev : {"HMenu_Faktury", "HMenu_Nastroje", "HMenu_Napoveda"}) {
    auto* m = p.najdi<QMenu>(nazev);
    hlavni << pismeno(m->title());
    QStringList pismena;
    for (QAction* a : m->actions())
      if (!a->isSeparator()) pismena << pismeno(a->text());
    // removeDuplicates returns how many entries it dropped, so 0 means every item letter in this
    // menu is distinct.
    EXPECT_EQ(pismena.removeDuplicates(), 0) << nazev << ": " << pismena.join(",").toStdString();
    EXPECT_FALSE(pismena.contains(QString())) << nazev;
  }
  // The three menu titles' letters f, n and v must be distinct from each other too.
  EXPECT_EQ(hlavni.removeDuplicates(), 0);
  QStringList tisk;
  // Each print entry is listed as its caption, "=", and its data. An entry with neither caption
  // nor data shows as a bare "=", and Upomínka carries no data.
  for (QAction* a : p.najdi<QMenu>("PMenu_Tisk")->actions())
    tisk << a->text() + "=" + a->data().toString();
  EXPECT_EQ(tisk.join("|"),
            "Základní faktura=1|Proforma faktura=2|Daňový doklad=3|Dobropis=4|Dodací list=6|"
            "Cenová nabídka=10|=|Upomínka=");
}

TEST(HlavniOkno, CoefficientCheckShowsTheThreeRates) {
  ProgramVeSlozce p;
  p.spust();
  QString text;
  p.odpovidac.potom([&](QDialog& d) {
    // Captures the text of the dialog's plain-text box, or an empty string if it has none, then
    // rejects the dialog.
    text = d.findChild<QPlainTextEdit*>() ? d.findChild<QPlainTextEdit*>()->toPlainText() : "";
    return int(QDialog::Rejected);
  });
  p.okno->Akce_KontrolaKoefDPH->trigger();
  EXPECT_EQ(p.odpovidac.posledni().titulek, "Koeficienty DPH pro jednotlivé sazby");
  // Carriage returns are removed so the comparison holds whatever line ends the dialog uses. The
  // values use a decimal comma and match 21/121, 15/115 and 10/110 rounded to four places.
  EXPECT_EQ(text.remove(u'\r'), "DPH 21%   0,1736\nDPH 15%   0,1304\nDPH 10%   0,0909");
}

namespace {

// The program with one invoice open in browse mode.
struct SOtevrenouFakturou : ::testing::Test {
  ProgramVeSlozce p;
  void SetUp() override {
    p.spust();
    // One invoice, Id 1, with name Alfa and currency CZK, shown by the ZobrazFakturu call below.
    p.sql(
        "INSERT INTO Faktura (Cislo, Nazev1, Mena, Castka) VALUES ('FA20170001', 'Alfa', 'CZK', "
        "0)");
    p.okno->ZobrazFakturu(1, true);
    // Making the window active lets focus and simulated keys reach its widgets.
    QApplication::setActiveWindow(p.okno.get());
  }
  QWidget* fokus() const { return QApplication::focusWidget(); }
};

}  // namespace

TEST_F(SOtevrenouFakturou, EnterAndCtrlArrowsWalkTheHeaderFieldsOnly) {
  // Enter from the currency field moves on to the customer code; Ctrl+Right moves forward to
  // Nazev1, and two Ctrl+Left steps come back to the currency.
  auto* mena = p.pole("DBEd_Mena");
  mena->setFocus();
  QTest::keyClick(mena, Qt::Key_Return);
  EXPECT_EQ(fokus(), p.pole("DBEd_KodOdberatele"));
  QTest::keyClick(fokus(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(fokus(), p.pole("DBEd_Nazev1"));
  QTest::keyClick(fokus(), Qt::Key_Left, Qt::ControlModifier);
  QTest::keyClick(fokus(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(fokus(), mena);
  // The number is skipped: it is no tab stop.
  p.pole("DBEd_VariabilniSymbol")->setFocus();
  // Stepping back from the variable symbol must not land on the invoice number.
  QTest::keyClick(fokus(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_NE(fokus(), p.pole("DBEd_Cislo"));

  // On the item page Enter does nothing.
  p.najdi<QTabWidget>("PageControl1")->setCurrentIndex(1);
  // Page 1 of the page control holds the item grid, where Enter keeps focus in place.
  auto* mrizka = p.najdi("DBGrid1");
  mrizka->setFocus();
  QTest::keyClick(mrizka, Qt::Key_Return);
  EXPECT_EQ(fokus(), mrizka);
}

TEST_F(SOtevrenouFakturou, AltAloneOrF10OpensTheFirstMenuAltWithALetterItsOwn) {
  auto* menu = p.okno->findChild<QMenuBar*>("MainMenu1");
  auto* faktury = p.najdi<QMenu>("HMenu_Faktury");
  auto* napoveda = p.najdi<QMenu>("HMenu_Napoveda");
  // Resets between cases: it hides all three menus, clears the bar's active item, and makes the
  // window active again with focus in Nazev1. Without this, an open menu would hold the keys of
  // the next case.
  auto zavri = [&] {
    for (QMenu* m : {faktury, napoveda, p.najdi<QMenu>("HMenu_Nastroje")}) m->hide();
    menu->setActiveAction(nullptr);
    QApplication::setActiveWindow(p.okno.get());
    p.pole("DBEd_Nazev1")->setFocus();
  };
  zavri();
  // Alt pressed and released alone activates and opens the first menu, Faktury; F10 does the same.
  QTest::keyClick(fokus(), Qt::Key_Alt);
  EXPECT_EQ(menu->activeAction(), faktury->menuAction());
  EXPECT_TRUE(faktury->isVisible());
  zavri();
  QTest::keyClick(fokus(), Qt::Key_F10);
  EXPECT_EQ(menu->activeAction(), faktury->menuAction());
  zavri();
  // Alt+V is the help menu's; releasing Alt after it must not open the first menu over it.
  QTest::keyClick(fokus(), Qt::Key_V, Qt::AltModifier);
  EXPECT_FALSE(faktury->isVisible());
  // The letter V must not reach the field either; its text stays "Alfa".
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "Alfa") << "nothing typed into the field";
  zavri();
}

// A date field is worked from the keyboard: F4 or Alt+Down opens the calendar, Delete empties
// the payment date; F4 in the customer code offers the years of the customer pattern.
TEST_F(SOtevrenouFakturou, DateFieldsAndThePatternMenuByKeyboard) {
  // The hint of the due-date field names F4.
  auto* splatnost = p.pole("DBEd_DatumSplatnosti");
  EXPECT_TRUE(splatnost->toolTip().contains("F4"));
  splatnost->setFocus();
  // zvolDatum answers the calendar dialog, titled "Datum", with the given date. The field shows it
  // as day.month.year without leading zeros.
  p.odpovidac.potom(zvolDatum(QDate(2017, 4, 2)));
  QTest::keyClick(fokus(), Qt::Key_F4);
  EXPECT_EQ(p.odpovidac.posledni().titulek, "Datum");
  EXPECT_EQ(splatnost->text(), "2.4.2017");

  auto* uhrazeno = p.pole("DBEd_DatumUhrady");
  uhrazeno->setFocus();
  p.odpovidac.potom(zvolDatum(QDate(2017, 4, 5)));
  QTest::keyClick(fokus(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(uhrazeno->text(), "5.4.2017");
  // Delete empties the payment-date field. On the due date below it changes nothing.
  QTest::keyClick(fokus(), Qt::Key_Delete);
  EXPECT_EQ(uhrazeno->text(), "");
  // Delete leaves a date that is no payment date alone.
  splatnost->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Delete);
  EXPECT_EQ(splatnost->text(), "2.4.2017");
  p.okno->Akce_UlozitFakturuExecute();
  // Saving stores the due date in ISO form and leaves the emptied payment date NULL.
  EXPECT_EQ(p.hodnota("SELECT DatumSplatnosti FROM Faktura").toString(), "2017-04-02");
  EXPECT_TRUE(p.hodnota("SELECT DatumUhrady FROM Faktura").isNull());

  p.pole("DBEd_KodOdberatele")->setFocus();
  QTest::keyClick(fokus(), Qt::Key_F4);
  auto* roky = p.najdi<QMenu>("PMenu_Rok");
  ASSERT_TRUE(roky->isVisible());
  // The year menu opens with its first entry already active, so one Enter opens that year.
  ASSERT_NE(roky->activeAction(), nullptr) << "Enter takes the first year at once";
  EXPECT_EQ(roky->activeAction()->text(), "2017");
  // The queued rejection answers the open-invoice dialog that Enter brings up.
  p.odpovidac.odmitni();  // the open-invoice dialog of that year
  QTest::keyClick(roky, Qt::Key_Return);
  EXPECT_EQ(p.odpovidac.posledni().titulek, "Otevřít fakturu, rok 2017");
}

TEST_F(SOtevrenouFakturou, TabLeavesTheItemGrid) {
  p.najdi<QTabWidget>("PageControl1")->setCurrentIndex(1);
  auto* mrizka = p.najdi("DBGrid1");
  mrizka->setFocus();
  // Tab moves focus out of the grid instead of being kept by it.
  QTest::keyClick(mrizka, Qt::Key_Tab);
  EXPECT_NE(fokus(), mrizka);
}

TEST_F(SOtevrenouFakturou, ItemKeysReachTheItemCommandsFromInsideAnEditBox) {
  // The clipboard and the cursor at the end of "Alfa" would make a paste or a cut visible in the
  // text if the edit box took these keys itself.
  QApplication::clipboard()->setText("VLOZENO");
  auto* nazev = p.pole("DBEd_Nazev1");
  nazev->setFocus();
  nazev->setCursorPosition(4);
  const struct {
    QAction* akce;
    Qt::Key klavesa;
    Qt::KeyboardModifiers modifikator;
  } pripady[] = {{p.okno->Akce_NovaPolozka, Qt::Key_Insert, Qt::NoModifier},
                 {p.okno->Akce_EditacePolozky, Qt::Key_Insert, Qt::ShiftModifier},
                 {p.okno->Akce_SmazaniPolozky, Qt::Key_Delete, Qt::ShiftModifier}};
  // Insert opens the item editor, answered with Storno; with no item the other two do nothing.
  p.odpovidac.odmitni();
  for (const auto& c : pripady) {
    QSignalSpy spusteno(c.akce, &QAction::triggered);
    // Each key, pressed inside the edit box, must trigger its command exactly once.
    QTest::keyClick(nazev, c.klavesa, c.modifikator);
    EXPECT_EQ(spusteno.count(), 1) << c.akce->objectName().toStdString();
  }
  EXPECT_EQ(nazev->text(), "Alfa");  // nothing pasted or cut
  EXPECT_FALSE(nazev->hasAcceptableInput() && nazev->text().contains("VLOZENO"));
}

TEST_F(SOtevrenouFakturou, TheIsdocExportWaitsForTheSaveAndOffersTheFile) {
  // The dates are set in the database and the invoice is shown again so the window reads them.
  p.sql("UPDATE Faktura SET DatumVystaveni = '2017-03-15', DatumPlneni = '2017-03-15'");
  p.okno->ZobrazFakturu(1, true);
  EXPECT_TRUE(p.okno->Akce_ExportISDOC->isEnabled());
  p.pole("DBEd_Nazev1")->setFocus();
  napis(p.pole("DBEd_Nazev1"), "x");
  // One typed character leaves the invoice unsaved, which turns the export off until the save
  // below.
  EXPECT_FALSE(p.okno->Akce_ExportISDOC->isEnabled()) << "an unsaved invoice is not exported";
  p.okno->Akce_UlozitFakturuExecute();
  QString navrh;
  p.odpovidac.potom([&](QDialog& d) {
    // Reads the file name proposed in the save dialog, then rejects it, so no file is written.
    if (auto* volba = qobject_cast<QFileDialog*>(&d)) navrh = volba->selectedFiles().value(0);
    return int(QDialog::Rejected);
  });
  p.okno->Akce_ExportISDOC->trigger();
  // The proposed name ends with the invoice number and the .isdoc extension.
  EXPECT_TRUE(navrh.endsWith("FA20170001.isdoc")) << navrh.toStdString();
}

TEST_F(SOtevrenouFakturou, ClosingTheWindowWhileBrowsingAsksNothing) {
  // In browse mode close succeeds and shows no question.
  EXPECT_TRUE(p.okno->close());
  EXPECT_TRUE(p.odpovidac.zobrazene().empty());
}

TEST_F(SOtevrenouFakturou, ClosingTheWindowWhileEditingAsksAndEachAnswerDoesItsPart) {
  auto* nazev = p.pole("DBEd_Nazev1");
  nazev->setFocus();
  nazev->selectAll();
  // Replacing the name puts the invoice into edit mode, shown by the mode label.
  QTest::keyClicks(nazev, "Beta");
  EXPECT_EQ(p.najdi<QLabel>("La_Rezim")->text(), "[Editace]");

  p.odpovidac.stiskni(QMessageBox::Cancel);
  // Cancel keeps the window open, with the typed text and edit mode unchanged.
  EXPECT_FALSE(p.okno->close());
  const auto& otazka = p.odpovidac.posledni();
  EXPECT_EQ(otazka.titulek, "Pozor!");
  EXPECT_EQ(otazka.text,
            "Faktura je v režimu editace. Pokud byly hodnoty záznamu změněny, požadujete jejich "
            "uložení?");
  EXPECT_EQ(otazka.ikona, QMessageBox::Question);
  EXPECT_EQ(otazka.tlacitka, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // The question defaults to No.
  EXPECT_EQ(otazka.vychozi, QMessageBox::No);
  EXPECT_EQ(nazev->text(), "Beta");
  EXPECT_EQ(p.okno->Otevrena.stav(), db::StavDat::Editace);

  p.odpovidac.stiskni(QMessageBox::No);
  // No closes the window without saving, so the database still holds Alfa.
  EXPECT_TRUE(p.okno->close());
  EXPECT_EQ(p.hodnota("SELECT Nazev1 FROM Faktura WHERE Id = 1").toString(), "Alfa");
}

TEST_F(SOtevrenouFakturou, YesInTheClosingQuestionSavesAndAFailedSaveKeepsTheWindowOpen) {
  auto* nazev = p.pole("DBEd_Nazev1");
  nazev->setFocus();
  // The typed X lands after "Alfa", giving "AlfaX" once saved.
  QTest::keyClicks(nazev, "X");
  // The database refuses the change (as another program's rule might).
  p.sql("CREATE TRIGGER zamek BEFORE UPDATE ON Faktura BEGIN SELECT RAISE(ABORT, 'zamčeno'); END");
  // stiskni returns the answerer, so two answers queue in order: Yes to the question, then Ok to
  // the error.
  p.odpovidac.stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  EXPECT_FALSE(p.okno->close());
  EXPECT_TRUE(p.odpovidac.posledni().text.contains("zamčeno"));
  // After the failed save the window stays open and the invoice is still in edit mode.
  EXPECT_EQ(p.okno->Otevrena.stav(), db::StavDat::Editace);

  p.sql("DROP TRIGGER zamek");
  p.odpovidac.stiskni(QMessageBox::Yes);
  // With the trigger gone, Yes saves and the window closes.
  EXPECT_TRUE(p.okno->close());
  EXPECT_EQ(p.hodnota("SELECT Nazev1 FROM Faktura WHERE Id = 1").toString(), "AlfaX");
}
