// "Nastavení programu": controls filled from the record, limits and ranges, the VAT controls
// that follow "Plátce DPH", change tracking, keys, and Ok that checks, saves and only then
// hands the values to the record. The "Databáze" tab: section [Databaze] of the same file and
// its connection test against a real throwaway PostgreSQL server.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <variant>

#include "db/DatabazeServeru.h"
#include "db/Pripojeni.h"
#include "settings/IniSoubor.h"
#include "settings/Nastaveni.h"
#include "settings/NastaveniDatabaze.h"
#include "tests/ServerVTestu.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "ui/Dialogy.h"
#include "windows/Konfig_f.h"

// Lets gtest print QString values in failure messages as quoted text converted with toStdString,
// instead of an unreadable object dump; gtest picks up an overload named PrintTo for the type it
// prints.
static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

// Every literal with letters outside ASCII goes through this helper, so its bytes are read
// explicitly as UTF-8 before being compared with or put into widgets.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Serves two uses, so the order matters: the first twenty entries, up to Ed_Osoba, must follow the
// first tab's Enter order, which the loop at the end of EnterACtrlSipkyPresouvajiFokusZEditu
// walks. The whole list parameterizes KonfigZmenaTextuTest, one case per text box.
const char* const kTextovaPole[] = {"Ed_NazevSubjektu",
                                    "Ed_Nazev2",
                                    "Ed_Ulice",
                                    "Ed_Cislo",
                                    "Ed_PSC",
                                    "Ed_Mesto",
                                    "Ed_Stat",
                                    "Ed_IC",
                                    "Ed_DIC",
                                    "Ed_Registrace",
                                    "Ed_Banka",
                                    "Ed_CisloUctu",
                                    "Ed_SmerovyKod",
                                    "Ed_IBAN",
                                    "Ed_BIC",
                                    "Ed_Tel",
                                    "Ed_Mobil",
                                    "Ed_Email",
                                    "Ed_WWW",
                                    "Ed_Osoba",
                                    "Ed_Prefix",
                                    "Ed_PrefixOpravy",
                                    "Ed_VychoziMena",
                                    "Ed_VychoziFormaUhrady"};

// Every saved key of the two records, compared one by one.
void PorovnejUlozene(const TNastaveni& a, const TNastaveni& b) {
  // Walks the shared table of settings keys. Keys not flagged as saved with the settings are
  // skipped, so the comparison matches exactly what Ok writes to the file.
  for (const PolozkaNastaveni& p : kPolozkyNastaveni) {
    if (!p.ukladaSeSNastavenim) continue;
    // Each entry's pole is a variant of member pointers of different types. The generic lambda is
    // instantiated per alternative, so the same member is read from both records and compared with
    // its own type's operator==. The key name is streamed so a failure says which setting differs.
    std::visit([&](auto pole) { EXPECT_EQ(a.*pole, b.*pole) << p.klic; }, p.pole);
  }
}

// Each test gets a fresh temporary folder with the settings file path inside it, a record the
// dialog works on, a scripted responder for message boxes, the dialog itself and a count of
// accepted signals. Tests set up the record or the file first, then call otevri, then drive the
// controls.
class KonfigTest : public ::testing::Test {
 protected:
  QTemporaryDir slozka;
  // Initialised from slozka, which works only because slozka is declared first; members are
  // initialised in declaration order. Tests that need another path reassign it before otevri,
  // which reads it when the dialog is built.
  QString soubor = slozka.filePath("Tarvion.ini");
  // Passed to the dialog at construction; the tests read it after Ok or Storno to see what the
  // dialog handed over. Any test that needs a stored state sets it before otevri.
  TNastaveni nastaveni;
  // Message boxes do not block: each expected box needs its answer queued with stiskni before the
  // action that raises it. texty, zobrazene and posledni give back what was shown, in order.
  SkriptovanyOdpovidac odpovidac;
  // otevri replaces it, destroying any earlier dialog. TearDown resets it before the fixture's
  // members are destroyed, so the dialog never outlives the record it was given.
  std::unique_ptr<TKonfig> okno;
  // Not reset by otevri: tests that open the dialog again either expect the running total (2 after
  // two Oks) or set it back to 0 themselves.
  int prijato = 0;

  // Without the folder, every path built from slozka would point nowhere, and the file assertions
  // would fail for the wrong reason.
  void SetUp() override { ASSERT_TRUE(slozka.isValid()); }
  void TearDown() override { okno.reset(); }

  // Created and shown as the main window would, but not modal, so the test drives it.
  TKonfig& otevri() {
    // Built with no parent, as a top-level window, from the current nastaveni and soubor; changes
    // to either after this call do not reach this dialog.
    okno = std::make_unique<TKonfig>(nullptr, nastaveni, soubor);
    // Counts every accept. A test checks it instead of the return of exec, because the dialog is
    // shown modeless.
    QObject::connect(okno.get(), &QDialog::accepted, [this] { ++prijato; });
    // show instead of exec keeps control in the test. The modal path is covered separately by
    // SpoustiSeModalneJakoZHlavnihoOkna.
    okno->show();
    return *okno;
  }

  template <typename T = QWidget>
  T* najdi(const QString& nazev) const {
    // Controls are found by object name only, so a renamed control fails here rather than as a
    // null dereference later.
    T* w = okno->findChild<T*>(nazev);
    if (!w) {
      // ADD_FAILURE only records the failure, and returning null would crash the caller. abort
      // stops the whole test program with the message already printed, so the function never
      // returns null.
      ADD_FAILURE() << "no control " << nazev.toStdString();
      std::abort();
    }
    return w;
  }
  QLineEdit* ed(const QString& nazev) const { return najdi<QLineEdit>(nazev); }
  QPushButton* ok() const { return najdi<QPushButton>("Tl_Ok"); }
  QAbstractSlider* upDown(const QString& nazev) const { return najdi<QAbstractSlider>(nazev); }
  QCheckBox* chBox(const QString& nazev) const { return najdi<QCheckBox>(nazev); }
  // Radio buttons are named after their group plus an index, e.g. RBox_TypPredlohy and 3 give
  // RBox_TypPredlohy_3.
  QRadioButton* radio(const QString& skupina, int i) const {
    return najdi<QRadioButton>(skupina + "_" + QString::number(i));
  }
  // Returns the position of the checked button in findChildren order, or -1 when none is checked.
  // The positions match the stored numbers only because the buttons are created in index order,
  // which the text checks in OknoZalozkyAPopisky confirm.
  int vybrano(const QString& skupina) const {
    const QList<QRadioButton*> tlacitka = najdi<QGroupBox>(skupina)->findChildren<QRadioButton*>();
    for (int i = 0; i < tlacitka.size(); ++i)
      if (tlacitka[i]->isChecked()) return i;
    return -1;
  }
  // The spin's step buttons are QToolButton children named by direction, "Nahoru" or "Dolu". A
  // real mouse click goes through the button's enabled state and the spin's bounds, as a user's
  // click would.
  void krok(const QString& spin, const char* smer) const {
    QTest::mouseClick(upDown(spin)->findChild<QToolButton*>(smer), Qt::LeftButton);
  }
  // Selects all and then types, so the text passes through the box's length limit and key handling
  // as real typing would. With an empty text nothing is typed and the old text stays selected,
  // which is why PrefixOpravMusiBytJinyNezPrefixFaktur follows up with Delete.
  void pis(const QString& nazev, const QString& text) const {
    QLineEdit* e = ed(nazev);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // A mouse click on a disabled button does nothing, so stiskniOk also tests that Ok was enabled;
  // a test that expects no acceptance relies on either the disabled button or a refusal.
  void stiskniOk() const { QTest::mouseClick(ok(), Qt::LeftButton); }
  // The dialog's own focusWidget is used because it answers even when the window was never
  // activated. The tests that need the application's focus switch the window to active first.
  QWidget* fokus() const { return okno->focusWidget(); }
  QByteArray obsahSouboru() const {
    QFile f(soubor);
    // An empty array for a missing file lets tests compare contents before and after without
    // checking existence separately.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A key as the file holds it; NacistNastaveni would hold numbers to their bounds and cut
  // texts to their capacity.
  int cisloVSouboru(const char* klic) const {
    // INT_MIN as the default means "key missing", and it differs from every value these tests
    // store (0, -5, 100, 120 and so on).
    return IniSoubor::nacti(soubor).ctiCislo("Nastaveni", klic, INT_MIN);
  }
  QString textVSouboru(const char* klic) const {
    // The default text stands for a missing key, so a key that was not written never compares
    // equal to a stored text.
    return IniSoubor::nacti(soubor).cti("Nastaveni", klic, "(chybí)");
  }
  void zapisSoubor(const QByteArray& obsah) const {
    QFile f(soubor);
    // WriteOnly truncates the file, and the bytes are written exactly as given, so tests control
    // line endings, a BOM and key case precisely.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(obsah);
  }
};

TEST_F(KonfigTest, OknoZalozkyAPopisky) {
  otevri();
  EXPECT_EQ(okno->objectName(), "Konfig");
  EXPECT_EQ(okno->windowTitle(), u8("Nastavení programu"));
  // Wider only where the system's font needs it for the options.
  EXPECT_EQ(okno->height(), 523);
  EXPECT_GE(okno->width(), 450);
  EXPECT_EQ(okno->minimumSize(), okno->maximumSize());
  for (QRadioButton* rb : okno->findChildren<QRadioButton*>())
    EXPECT_GE(rb->width(), rb->sizeHint().width()) << rb->objectName().toStdString();
  auto* zalozky = najdi<QTabWidget>("PageControl1");
  // ASSERT rather than EXPECT, because the tabText calls below would index past a shorter tab
  // list.
  ASSERT_EQ(zalozky->count(), 5);
  EXPECT_EQ(zalozky->tabText(0), u8("Údaje dodavatele"));
  EXPECT_EQ(zalozky->tabText(1), u8("Prostředí"));
  EXPECT_EQ(zalozky->tabText(2), u8("DPH a výpočet"));
  EXPECT_EQ(zalozky->tabText(3), u8("Tisk"));
  EXPECT_EQ(zalozky->tabText(4), u8("Databáze"));
  EXPECT_EQ(ok()->text(), "Ok");
  EXPECT_TRUE(ok()->isDefault());
  EXPECT_EQ(najdi<QPushButton>("Tl_Storno")->text(), "Storno");

  const struct {
    const char* nazev;
    const char* text;
  } popisky[] = {
      {"La_NazevSubjektu", "Název subjektu"},
      {"La_Nazev2", "Druhý název (provozovna)"},
      {"La_Ulice", "Ulice, číslo"},
      {"La_PSC", "PSČ, město"},
      {"La_Stat", "Stát"},
      {"La_IC", "IČO"},
      {"La_DIC", "DIČ"},
      {"La_Registrace", "Registrace"},
      {"La_Banka", "Peněžní ústav"},
      {"La_CisloUctu", "Číslo účtu / směrový kód"},
      {"La_IBAN", "IBAN"},
      {"La_BIC", "BIC (SWIFT)"},
      {"La_Tel", "Telefon"},
      {"La_Mobil", "Mobil"},
      {"La_Email", "Email"},
      {"La_WWW", "WWW"},
      {"La_Osoba", "Odpovědná osoba"},
      {"La_Prefix", "Vložený výraz se  připojí před číslo faktury"},
      {"La_PrefixOpravy", "Prefix opravných dokladů"},
      {"La_VychoziMena", "Kód měny (např. CZK, EUR, GBP, USD ... )"},
      {"La_VychoziFormaUhrady", "Zkratka pro formu úhrady( PP - převodem, H - v hotovosti)"},
      {"La_VychoziDobaSplatnosti", "Počet dní"},
      {"La_SazbaDPH1", "Sazba DPH 1 (v %)"},
      {"La_SazbaDPH2", "Sazba DPH 2 (v %)"},
      {"La_SazbaDPH3", "Sazba DPH 3 (v %)"},
      {"La_SazbaDPH1Popis", "(základní sazba DPH)"},
      {"La_SazbaDPH2Popis", "(první snížená sazba DPH)"},
      {"La_SazbaDPH3Popis", "(druhá snížená sazba DPH)"},
  };
  // Each label is compared as UTF-8 text; the object name is streamed so a failure names the
  // label.
  for (const auto& p : popisky) EXPECT_EQ(najdi<QLabel>(p.nazev)->text(), u8(p.text)) << p.nazev;

  const struct {
    const char* nazev;
    const char* titulek;
  } ramecky[] = {
      {"GBox_Prefix", "Prefix k číslu faktury"},
      {"GBox_VychoziMena", "Výchozí označení měny"},
      {"GBox_VychoziFormaUhrady", "Výchozí forma úhrady"},
      {"GBox_VychoziDobaSplatnosti", "Výchozí doba splatnosti"},
      {"GBox_DPH", "Daň z přidané hodnoty"},
      {"RBox_TypVypoctuDPH", "Typ výpočtu daně z přidané hodnoty"},
      {"RBox_ZaokrouhlFakturu", "Konečnou částku za fakturu"},
      {"RBox_TypPredlohy", "Varianta faktury"},
  };
  for (const auto& r : ramecky)
    EXPECT_EQ(najdi<QGroupBox>(r.nazev)->title(), u8(r.titulek)) << r.nazev;
  // The calculation type sits inside the VAT group.
  EXPECT_TRUE(najdi<QGroupBox>("GBox_DPH")->isAncestorOf(najdi<QGroupBox>("RBox_TypVypoctuDPH")));
  // The corrective documents' prefix beside the invoices' one.
  EXPECT_TRUE(najdi<QGroupBox>("GBox_Prefix")->isAncestorOf(ed("Ed_PrefixOpravy")));

  EXPECT_EQ(chBox("ChBox_CZK_na_Kc")->text(),
            u8("Pro přehledy a tisk zaměňovat kód měny CZK za zkratku Kč"));
  EXPECT_EQ(chBox("ChBox_Platce")->text(), u8("Plátce DPH"));

  const struct {
    const char* skupina;
    QStringList polozky;
  } skupiny[] = {
      {"RBox_TypVypoctuDPH", {u8("Zaokrouhlovat na celou jednotku měny"), "Nezaokrouhlovat"}},
      {"RBox_ZaokrouhlFakturu",
       {u8("Zaokrouhlovat na celou jednotku měny pro formu úhrady PP i H"),
        u8("Zaokrouhlovat pro formu úhrady H, pro formu úhrady PP nezaokrouhlovat"),
        "Nezaokrouhlovat"}},
      {"RBox_TypPredlohy", {u8("Standardní"), u8("Úsporná"), u8("Elegantní"), u8("Uživatelská")}},
  };
  // Compares each radio group's buttons with their expected captions in findChildren order, which
  // is the order vybrano relies on.
  for (const auto& s : skupiny) {
    const QList<QRadioButton*> tlacitka =
        najdi<QGroupBox>(s.skupina)->findChildren<QRadioButton*>();
    // Stops on a count mismatch, so the loop below never indexes past the expected captions.
    ASSERT_EQ(tlacitka.size(), s.polozky.size()) << s.skupina;
    for (int i = 0; i < tlacitka.size(); ++i)
      EXPECT_EQ(tlacitka[i]->text(), s.polozky[i]) << s.skupina << " " << i;
  }

  const struct {
    const char* nazev;
    int zalozka;
  } umisteni[] = {{"Ed_Osoba", 0},
                  {"Ed_Prefix", 1},
                  {"Ed_PrefixOpravy", 1},
                  {"UpDown_VychoziDobaSplatnosti", 1},
                  {"ChBox_Platce", 2},
                  {"RBox_ZaokrouhlFakturu", 2},
                  {"RBox_TypPredlohy", 3}};
  // Each control must sit inside the page of its tab: 0 for the supplier's data, 1 environment, 2
  // VAT, 3 printing.
  for (const auto& u : umisteni)
    EXPECT_TRUE(najdi<QTabWidget>("PageControl1")->widget(u.zalozka)->isAncestorOf(najdi(u.nazev)))
        << u.nazev;
}

TEST_F(KonfigTest, DelkyPoliARozsahySpinu) {
  otevri();
  const struct {
    const char* nazev;
    int nejvys;
  } meze[] = {{"Ed_PSC", 6},    {"Ed_CisloUctu", 17},  {"Ed_SmerovyKod", 4},
              {"Ed_Prefix", 8}, {"Ed_PrefixOpravy", 8}, {"Ed_VychoziMena", 3},
              {"Ed_VychoziFormaUhrady", 2}};
  // maxLength caps what can be typed or set; the texts stored in the record may be longer, as
  // KonfigUlozenyTextTest shows.
  for (const auto& m : meze) EXPECT_EQ(ed(m.nazev)->maxLength(), m.nejvys) << m.nazev;
  // Unbounded texts are held to what the file reader gives back.
  EXPECT_EQ(ed("Ed_NazevSubjektu")->maxLength(), 2047);
  EXPECT_EQ(ed("Ed_IBAN")->maxLength(), 2047);

  // Ten characters typed into a six-character box leave only the first six, "123 45".
  pis("Ed_PSC", "123 45 678");
  EXPECT_EQ(ed("Ed_PSC")->text(), "123 45");
  // The same cut for the currency code: "EURO" typed into a three-character box leaves "EUR".
  pis("Ed_VychoziMena", "EURO");
  EXPECT_EQ(ed("Ed_VychoziMena")->text(), "EUR");

  EXPECT_EQ(upDown("UpDown_VychoziDobaSplatnosti")->minimum(), 0);
  EXPECT_EQ(upDown("UpDown_VychoziDobaSplatnosti")->maximum(), 90);
  for (const char* s : {"UpDown_SazbaDPH1", "UpDown_SazbaDPH2", "UpDown_SazbaDPH3"}) {
    EXPECT_EQ(upDown(s)->minimum(), 1) << s;
    EXPECT_EQ(upDown(s)->maximum(), 99) << s;
  }
  // The numbers beside the spins are read-only, so they change only through the spin's buttons or
  // the arrow keys, as SipkamiVEditeSpinuSeKrokuje shows.
  for (const char* e : {"Ed_VychoziDobaSplatnosti", "Ed_SazbaDPH1", "Ed_SazbaDPH2", "Ed_SazbaDPH3"})
    EXPECT_TRUE(ed(e)->isReadOnly()) << e;
  // The rate boxes are no tab stops; the due period box is one.
  for (const char* e : {"Ed_SazbaDPH1", "Ed_SazbaDPH2", "Ed_SazbaDPH3"})
    EXPECT_FALSE(ed(e)->focusPolicy() & Qt::TabFocus) << e;
  EXPECT_TRUE(ed("Ed_VychoziDobaSplatnosti")->focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(ed("Ed_NazevSubjektu")->focusPolicy() & Qt::TabFocus);
}

// Round trip without edits: every text and number is set to a value other than the default, the
// controls must show each one, and NastaveniZOvladacu must give back the same saved keys.
TEST_F(KonfigTest, OvladaceSeNaplniZeZaznamu) {
  const struct {
    QString TNastaveni::*pole;
    const char* edit;
    const char* hodnota;
  } texty[] = {{&TNastaveni::NazevSubjektu, "Ed_NazevSubjektu", "Žluťoučký kůň s.r.o."},
               {&TNastaveni::Nazev2, "Ed_Nazev2", "Provozovna Brno"},
               {&TNastaveni::Ulice, "Ed_Ulice", "Dlouhá"},
               {&TNastaveni::Cislo, "Ed_Cislo", "12a"},
               {&TNastaveni::PSC, "Ed_PSC", "602 00"},
               {&TNastaveni::Mesto, "Ed_Mesto", "Brno"},
               {&TNastaveni::Stat, "Ed_Stat", "Česká republika"},
               {&TNastaveni::IC, "Ed_IC", "25596641"},
               {&TNastaveni::DIC, "Ed_DIC", "CZ25596641"},
               {&TNastaveni::Registrace, "Ed_Registrace", "C 1234 KS Brno"},
               {&TNastaveni::Banka, "Ed_Banka", "ČSOB"},
               {&TNastaveni::CisloUctu, "Ed_CisloUctu", "19-2000145399"},
               {&TNastaveni::SmerovyKod, "Ed_SmerovyKod", "0800"},
               {&TNastaveni::IBAN, "Ed_IBAN", "CZ65 0800 0000 1920 0014 5399"},
               {&TNastaveni::BIC, "Ed_BIC", "GIBACZPX"},
               {&TNastaveni::Tel, "Ed_Tel", "+420 500 600 700"},
               {&TNastaveni::Mobil, "Ed_Mobil", "777 888 999"},
               {&TNastaveni::Email, "Ed_Email", "info@example.cz"},
               {&TNastaveni::WWW, "Ed_WWW", "www.example.cz"},
               {&TNastaveni::Osoba, "Ed_Osoba", "Jan Novák"},
               {&TNastaveni::Prefix, "Ed_Prefix", "FV"},
               {&TNastaveni::PrefixOpravy, "Ed_PrefixOpravy", "OPR"},
               {&TNastaveni::VychoziMena, "Ed_VychoziMena", "EUR"},
               {&TNastaveni::VychoziFormaUhrady, "Ed_VychoziFormaUhrady", "H"}};
  // Member pointers let one table drive both the set-up here and the check after opening.
  for (const auto& t : texty) nastaveni.*(t.pole) = u8(t.hodnota);
  nastaveni.VychoziDobaSplatnosti = 30;
  nastaveni.CZK_na_Kc = false;
  nastaveni.Platce = true;
  nastaveni.SazbaDPH1 = 20;
  nastaveni.SazbaDPH2 = 14;
  nastaveni.SazbaDPH3 = 9;
  nastaveni.TypVypoctuDPH = 1;
  nastaveni.ZaokrouhlFakturu = 2;
  nastaveni.TypPredlohy = 1;
  otevri();

  for (const auto& t : texty) EXPECT_EQ(ed(t.edit)->text(), u8(t.hodnota)) << t.edit;
  EXPECT_EQ(ed("Ed_VychoziDobaSplatnosti")->text(), "30");
  EXPECT_EQ(upDown("UpDown_VychoziDobaSplatnosti")->value(), 30);
  EXPECT_FALSE(chBox("ChBox_CZK_na_Kc")->isChecked());
  EXPECT_TRUE(chBox("ChBox_Platce")->isChecked());
  EXPECT_EQ(ed("Ed_SazbaDPH1")->text(), "20");
  EXPECT_EQ(ed("Ed_SazbaDPH2")->text(), "14");
  EXPECT_EQ(ed("Ed_SazbaDPH3")->text(), "9");
  // The radio group positions match the stored numbers 1, 2 and 1 directly, with no offset.
  EXPECT_EQ(vybrano("RBox_TypVypoctuDPH"), 1);
  EXPECT_EQ(vybrano("RBox_ZaokrouhlFakturu"), 2);
  EXPECT_EQ(vybrano("RBox_TypPredlohy"), 1);

  // Nothing changed yet: first tab, Ok off, the focus in the first box.
  EXPECT_EQ(najdi<QTabWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_FALSE(ok()->isEnabled());
  EXPECT_EQ(fokus(), ed("Ed_NazevSubjektu"));
  // Reading the controls back must reproduce the record unchanged, so an untouched dialog saves
  // nothing different.
  PorovnejUlozene(okno->NastaveniZOvladacu(), nastaveni);
}

// The expected values are those a default-constructed record shows: currency CZK, payment PP, 14
// days, the CZK option on, not a VAT payer, rates 21, 15 and 10, and the first button of each
// group.
TEST_F(KonfigTest, VychoziZaznamVOvladacich) {
  otevri();
  EXPECT_EQ(ed("Ed_NazevSubjektu")->text(), "");
  EXPECT_EQ(ed("Ed_VychoziMena")->text(), "CZK");
  EXPECT_EQ(ed("Ed_VychoziFormaUhrady")->text(), "PP");
  EXPECT_EQ(ed("Ed_VychoziDobaSplatnosti")->text(), "14");
  EXPECT_TRUE(chBox("ChBox_CZK_na_Kc")->isChecked());
  EXPECT_FALSE(chBox("ChBox_Platce")->isChecked());
  EXPECT_EQ(ed("Ed_SazbaDPH1")->text(), "21");
  EXPECT_EQ(ed("Ed_SazbaDPH2")->text(), "15");
  EXPECT_EQ(ed("Ed_SazbaDPH3")->text(), "10");
  EXPECT_EQ(vybrano("RBox_TypVypoctuDPH"), 0);
  EXPECT_EQ(vybrano("RBox_ZaokrouhlFakturu"), 0);
  EXPECT_EQ(vybrano("RBox_TypPredlohy"), 0);
}

// Stored numbers outside the spin ranges (due period 0 to 90, rates 1 to 99) are shown as they
// are, not clamped; opening is no change, and reading the controls back gives the stored numbers,
// not the bounds.
TEST_F(KonfigTest, CisloMimoMezeSpinuSeUkazeJakJe) {
  nastaveni.VychoziDobaSplatnosti = 120;
  nastaveni.SazbaDPH1 = 0;
  nastaveni.SazbaDPH2 = 100;
  nastaveni.SazbaDPH3 = -5;
  otevri();
  EXPECT_EQ(ed("Ed_VychoziDobaSplatnosti")->text(), "120");
  EXPECT_EQ(ed("Ed_SazbaDPH1")->text(), "0");
  EXPECT_EQ(ed("Ed_SazbaDPH2")->text(), "100");
  EXPECT_EQ(ed("Ed_SazbaDPH3")->text(), "-5");
  EXPECT_FALSE(ok()->isEnabled());
  PorovnejUlozene(okno->NastaveniZOvladacu(), nastaveni);
}

// Out-of-range numbers stay as stored when another field is edited and saved: both the record and
// the file keep 120, 0, 100 and -5. cisloVSouboru reads the raw file, so no loader clamping hides
// a change.
TEST_F(KonfigTest, CisloMimoMezeSpinuPrezijeOkJinehoPole) {
  nastaveni.Platce = true;
  nastaveni.VychoziDobaSplatnosti = 120;
  nastaveni.SazbaDPH1 = 0;
  nastaveni.SazbaDPH2 = 100;
  nastaveni.SazbaDPH3 = -5;
  otevri();
  pis("Ed_NazevSubjektu", "Alfa");
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa");
  EXPECT_EQ(nastaveni.VychoziDobaSplatnosti, 120);
  EXPECT_EQ(nastaveni.SazbaDPH1, 0);
  EXPECT_EQ(nastaveni.SazbaDPH2, 100);
  EXPECT_EQ(nastaveni.SazbaDPH3, -5);
  EXPECT_EQ(textVSouboru("NazevSubjektu"), "Alfa");
  EXPECT_EQ(cisloVSouboru("VychoziDobaSplatnosti"), 120);
  EXPECT_EQ(cisloVSouboru("SazbaDPH1"), 0);
  EXPECT_EQ(cisloVSouboru("SazbaDPH2"), 100);
  EXPECT_EQ(cisloVSouboru("SazbaDPH3"), -5);
}

// One step on a spin whose stored number is outside its range, by button or by arrow key.
struct PripadKrokuMimoMeze {
  const char* klic;  // also names the spin: UpDown_<klic>, Ed_<klic>
  int TNastaveni::*pole;
  int ulozeno;
  const char* smer;  // the spin's button, "Nahoru" or "Dolu"
  bool klavesou;     // by the arrow key in the edit box instead
  // The number expected both on screen and in the file after the single step.
  int poKroku;
};

void PrintTo(const PripadKrokuMimoMeze& p, std::ostream* os) {
  *os << p.klic << " " << p.ulozeno << " " << p.smer << (p.klavesou ? " key" : "") << " -> "
      << p.poKroku;
}

class KonfigKrokMimoMeziTest : public KonfigTest,
                               public ::testing::WithParamInterface<PripadKrokuMimoMeze> {};

TEST_P(KonfigKrokMimoMeziTest, KrokUkazeAUloziSpinovoCislo) {
  const PripadKrokuMimoMeze p = GetParam();
  nastaveni.Platce = true;
  // The payer flag is set first, so the rate spins are enabled and take clicks.
  nastaveni.*(p.pole) = p.ulozeno;
  otevri();
  QLineEdit* edit = ed(QString("Ed_") + p.klic);
  // Only the text is compared, so any value other than "Nahoru" counts as down.
  const bool nahoru = QByteArray(p.smer) == "Nahoru";
  if (p.klavesou) {
    edit->setFocus();
    QTest::keyClick(edit, nahoru ? Qt::Key_Up : Qt::Key_Down);
  } else {
    krok(QString("UpDown_") + p.klic, p.smer);
  }
  // Worked cases from the table: rate 1 stored 0 sits at the minimum 1, so a step down stays at 1
  // but replaces the shown "0". Rate 3 stored -5 steps up from 1 to 2. A due period of 120 steps
  // up to 90 or down to 89, and -3 steps down to 0.
  EXPECT_EQ(edit->text(), QString::number(p.poKroku));
  // Even a step that stays at the bound changes the shown number, so it counts as a change and
  // enables Ok.
  EXPECT_TRUE(ok()->isEnabled());
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  EXPECT_EQ(nastaveni.*(p.pole), p.poKroku);
  EXPECT_EQ(cisloVSouboru(p.klic), p.poKroku);
}

// A step starts from the nearest bound, which is what the spin holds; one that stays at that
// bound still replaces the number shown.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, KonfigKrokMimoMeziTest,
    ::testing::Values(
        PripadKrokuMimoMeze{"SazbaDPH1", &TNastaveni::SazbaDPH1, 0, "Dolu", false, 1},
        PripadKrokuMimoMeze{"SazbaDPH1", &TNastaveni::SazbaDPH1, 0, "Dolu", true, 1},
        PripadKrokuMimoMeze{"SazbaDPH2", &TNastaveni::SazbaDPH2, 100, "Nahoru", false, 99},
        PripadKrokuMimoMeze{"SazbaDPH3", &TNastaveni::SazbaDPH3, -5, "Nahoru", false, 2},
        PripadKrokuMimoMeze{"VychoziDobaSplatnosti", &TNastaveni::VychoziDobaSplatnosti, 120,
                            "Nahoru", true, 90},
        PripadKrokuMimoMeze{"VychoziDobaSplatnosti", &TNastaveni::VychoziDobaSplatnosti, 120,
                            "Dolu", false, 89},
        PripadKrokuMimoMeze{"VychoziDobaSplatnosti", &TNastaveni::VychoziDobaSplatnosti, -3, "Dolu",
                            false, 0}));

// A spin at its bound ignores a step further out, and that click does not enable Ok. A step back
// inside the range does.
TEST_F(KonfigTest, SpinNepresahneMeze) {
  nastaveni.Platce = true;
  nastaveni.VychoziDobaSplatnosti = 90;
  nastaveni.SazbaDPH1 = 1;
  otevri();
  krok("UpDown_VychoziDobaSplatnosti", "Nahoru");
  krok("UpDown_SazbaDPH1", "Dolu");
  EXPECT_EQ(ed("Ed_VychoziDobaSplatnosti")->text(), "90");
  EXPECT_EQ(ed("Ed_SazbaDPH1")->text(), "1");
  // A click at the bound changes nothing, so it is no change either.
  EXPECT_FALSE(ok()->isEnabled());
  krok("UpDown_VychoziDobaSplatnosti", "Dolu");
  EXPECT_EQ(ed("Ed_VychoziDobaSplatnosti")->text(), "89");
  EXPECT_TRUE(ok()->isEnabled());
}

// The arrow keys in the read-only box step the spin. Down at 0 stays at 0 and is no change; two
// steps up give 2 and enable Ok.
TEST_F(KonfigTest, SipkamiVEditeSpinuSeKrokuje) {
  nastaveni.VychoziDobaSplatnosti = 0;
  otevri();
  QLineEdit* dny = ed("Ed_VychoziDobaSplatnosti");
  dny->setFocus();
  QTest::keyClick(dny, Qt::Key_Down);
  EXPECT_EQ(dny->text(), "0");
  EXPECT_FALSE(ok()->isEnabled());
  QTest::keyClick(dny, Qt::Key_Up);
  QTest::keyClick(dny, Qt::Key_Up);
  EXPECT_EQ(dny->text(), "2");
  EXPECT_TRUE(ok()->isEnabled());
  // Typing does not get into the read-only box.
  QTest::keyClicks(dny, "7");
  EXPECT_EQ(dny->text(), "2");
}

struct PripadSkupiny {
  const char* skupina;
  int TNastaveni::*pole;
  int ulozeno;
  // -1 is also what vybrano returns when no button is checked.
  int zobrazeno;  // -1: none selected
  // The value expected both in the record and in the file after Ok.
  int poOk;
};

void PrintTo(const PripadSkupiny& p, std::ostream* os) {
  *os << p.skupina << " " << p.ulozeno << " -> " << p.zobrazeno << ", " << p.poOk;
}

class KonfigSkupinaTest : public KonfigTest, public ::testing::WithParamInterface<PripadSkupiny> {};

TEST_P(KonfigSkupinaTest, IndexMimoPolozkyAUlozeni) {
  const PripadSkupiny p = GetParam();
  nastaveni.*(p.pole) = p.ulozeno;
  otevri();
  // A stored index above the last button shows the last one: 4, 7 and INT_MAX all show button 3 of
  // four. A negative index shows none; vybrano gives -1 whatever the stored negative number is.
  EXPECT_EQ(vybrano(p.skupina), p.zobrazeno);
  EXPECT_FALSE(ok()->isEnabled());
  // Editing an unrelated box enables Ok, so the group's value is saved without being touched.
  pis("Ed_Osoba", "X");
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  // A clamped index is saved as shown: stored 7 becomes 3. With none shown, the stored number
  // stays as it was: -2 stays -2 and INT_MIN stays INT_MIN.
  EXPECT_EQ(nastaveni.*(p.pole), p.poOk);
  EXPECT_EQ(NacistNastaveni(soubor).*(p.pole), p.poOk);
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, KonfigSkupinaTest,
    ::testing::Values(
        PripadSkupiny{"RBox_TypPredlohy", &TNastaveni::TypPredlohy, 0, 0, 0},
        PripadSkupiny{"RBox_TypPredlohy", &TNastaveni::TypPredlohy, 3, 3, 3},
        PripadSkupiny{"RBox_TypPredlohy", &TNastaveni::TypPredlohy, 4, 3, 3},
        PripadSkupiny{"RBox_TypPredlohy", &TNastaveni::TypPredlohy, 7, 3, 3},
        PripadSkupiny{"RBox_TypPredlohy", &TNastaveni::TypPredlohy, INT_MAX, 3, 3},
        // none selected: the stored value stays as it was
        PripadSkupiny{"RBox_TypPredlohy", &TNastaveni::TypPredlohy, -1, -1, -1},
        PripadSkupiny{"RBox_TypPredlohy", &TNastaveni::TypPredlohy, -2, -1, -2},
        PripadSkupiny{"RBox_ZaokrouhlFakturu", &TNastaveni::ZaokrouhlFakturu, 2, 2, 2},
        PripadSkupiny{"RBox_ZaokrouhlFakturu", &TNastaveni::ZaokrouhlFakturu, 3, 2, 2},
        PripadSkupiny{"RBox_ZaokrouhlFakturu", &TNastaveni::ZaokrouhlFakturu, INT_MIN, -1, INT_MIN},
        PripadSkupiny{"RBox_TypVypoctuDPH", &TNastaveni::TypVypoctuDPH, 1, 1, 1},
        PripadSkupiny{"RBox_TypVypoctuDPH", &TNastaveni::TypVypoctuDPH, 100, 1, 1},
        PripadSkupiny{"RBox_TypVypoctuDPH", &TNastaveni::TypVypoctuDPH, -7, -1, -7}));

// A stored 7 lands on the last button, the user-defined template, which confirms it is the button
// at index 3.
TEST_F(KonfigTest, PredlohaSedmUkazeUzivatelskou) {
  nastaveni.TypPredlohy = 7;
  otevri();
  EXPECT_TRUE(radio("RBox_TypPredlohy", 3)->isChecked());
  EXPECT_EQ(radio("RBox_TypPredlohy", 3)->text(), u8("Uživatelská"));
}

// A group with nothing checked takes a click normally; the click enables Ok and the clicked index
// 2 is saved.
TEST_F(KonfigTest, SkupinaBezVybraneSeVybereKlikem) {
  nastaveni.TypPredlohy = -5;
  otevri();
  radio("RBox_TypPredlohy", 2)->click();
  EXPECT_TRUE(ok()->isEnabled());
  stiskniOk();
  EXPECT_EQ(nastaveni.TypPredlohy, 2);
}

// For a non-payer, the rate labels, boxes and spins and the whole calculation type group are
// disabled. The rate descriptions, the rounding group and the payer checkbox itself stay enabled.
TEST_F(KonfigTest, NeplatceMaSazbyATypVypoctuZasedle) {
  nastaveni.Platce = false;
  otevri();
  const char* zavisle[] = {"La_SazbaDPH1",       "La_SazbaDPH2",         "La_SazbaDPH3",
                           "Ed_SazbaDPH1",       "Ed_SazbaDPH2",         "Ed_SazbaDPH3",
                           "UpDown_SazbaDPH1",   "UpDown_SazbaDPH2",     "UpDown_SazbaDPH3",
                           "RBox_TypVypoctuDPH", "RBox_TypVypoctuDPH_0", "RBox_TypVypoctuDPH_1"};
  const char* nezavisle[] = {"La_SazbaDPH1Popis",       "La_SazbaDPH2Popis",
                             "La_SazbaDPH3Popis",       "RBox_ZaokrouhlFakturu",
                             "RBox_ZaokrouhlFakturu_1", "ChBox_Platce"};
  for (const char* n : zavisle) EXPECT_FALSE(najdi(n)->isEnabled()) << n;
  for (const char* n : nezavisle) EXPECT_TRUE(najdi(n)->isEnabled()) << n;

  // Ticking the box enables every dependent control and counts as a change.
  chBox("ChBox_Platce")->click();
  for (const char* n : zavisle) EXPECT_TRUE(najdi(n)->isEnabled()) << n;
  for (const char* n : nezavisle) EXPECT_TRUE(najdi(n)->isEnabled()) << n;
  EXPECT_TRUE(ok()->isEnabled());

  // Unticking disables them again. The change tracking does not compare back with the opening
  // state here, so Ok stays enabled.
  chBox("ChBox_Platce")->click();
  for (const char* n : zavisle) EXPECT_FALSE(najdi(n)->isEnabled()) << n;
  // Unticking again still leaves Ok on.
  EXPECT_TRUE(ok()->isEnabled());
}

TEST_F(KonfigTest, PlatceMaSazbyPovolene) {
  nastaveni.Platce = true;
  otevri();
  for (const char* n : {"La_SazbaDPH1", "Ed_SazbaDPH2", "UpDown_SazbaDPH3", "RBox_TypVypoctuDPH"})
    EXPECT_TRUE(najdi(n)->isEnabled()) << n;
}

// Values in disabled controls are still saved unchanged. The raw file check shows the key is
// written with CRLF line ends in the same key=value form the loader reads.
TEST_F(KonfigTest, ZasedleHodnotySeUloziBezeZmeny) {
  nastaveni.Platce = false;
  nastaveni.SazbaDPH1 = 20;
  nastaveni.SazbaDPH2 = 12;
  nastaveni.SazbaDPH3 = 5;
  nastaveni.TypVypoctuDPH = 1;
  otevri();
  pis("Ed_NazevSubjektu", "Alfa");
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  const TNastaveni zeSouboru = NacistNastaveni(soubor);
  EXPECT_FALSE(zeSouboru.Platce);
  EXPECT_EQ(zeSouboru.SazbaDPH1, 20);
  EXPECT_EQ(zeSouboru.SazbaDPH2, 12);
  EXPECT_EQ(zeSouboru.SazbaDPH3, 5);
  EXPECT_EQ(zeSouboru.TypVypoctuDPH, 1);
  EXPECT_TRUE(obsahSouboru().contains("\r\nSazbaDPH2=12\r\n"));
}

class KonfigZmenaTextuTest : public KonfigTest,
                             public ::testing::WithParamInterface<const char*> {};

// Checks that one key press in each text box enables Ok, and that undoing the change by hand
// leaves Ok enabled.
TEST_P(KonfigZmenaTextuTest, PovoliOk) {
  otevri();
  ASSERT_FALSE(ok()->isEnabled());
  QLineEdit* e = ed(GetParam());
  e->setFocus();
  // End puts the cursor after the last character, so Backspace removes exactly that character and
  // retyping it restores the text.
  QTest::keyClick(e, Qt::Key_End);
  // A full box takes no more characters: the change there is a deletion.
  const QString pred = e->text();
  if (pred.isEmpty()) {
    QTest::keyClick(e, Qt::Key_A);
    EXPECT_TRUE(ok()->isEnabled());
    QTest::keyClick(e, Qt::Key_Backspace);
  } else {
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_TRUE(ok()->isEnabled());
    // Retypes the deleted character, so the text matches its state at opening again.
    QTest::keyClicks(e, pred.right(1));
  }
  // Changed back: Ok stays on.
  EXPECT_EQ(e->text(), pred);
  EXPECT_TRUE(ok()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(KazdeTextovePole, KonfigZmenaTextuTest, ::testing::ValuesIn(kTextovaPole));

// Each entry changes one non-text control by a real click. otevri rebuilds the dialog on each
// pass, so no earlier change leaves Ok on; SCOPED_TRACE names the failing entry.
TEST_F(KonfigTest, ZmenyDalsichOvladacuPovoliOk) {
  const struct {
    const char* popis;
    std::function<void()> zmena;
  } zmeny[] = {
      {"CZK_na_Kc", [this] { chBox("ChBox_CZK_na_Kc")->click(); }},
      {"Platce", [this] { chBox("ChBox_Platce")->click(); }},
      {"TypVypoctuDPH", [this] { radio("RBox_TypVypoctuDPH", 1)->click(); }},
      {"ZaokrouhlFakturu", [this] { radio("RBox_ZaokrouhlFakturu", 2)->click(); }},
      {"TypPredlohy", [this] { radio("RBox_TypPredlohy", 3)->click(); }},
      {"Splatnost", [this] { krok("UpDown_VychoziDobaSplatnosti", "Nahoru"); }},
      {"Sazba1", [this] { krok("UpDown_SazbaDPH1", "Nahoru"); }},
      {"Sazba2", [this] { krok("UpDown_SazbaDPH2", "Dolu"); }},
      {"Sazba3", [this] { krok("UpDown_SazbaDPH3", "Nahoru"); }},
  };
  nastaveni.Platce = true;  // so that the rate spins take clicks
  for (const auto& z : zmeny) {
    SCOPED_TRACE(z.popis);
    otevri();
    ASSERT_FALSE(ok()->isEnabled());
    z.zmena();
    EXPECT_TRUE(ok()->isEnabled());
  }
}

// Clicking the button that is already checked changes nothing, so it does not enable Ok.
TEST_F(KonfigTest, KlikNaVybranouPolozkuNeniZmena) {
  otevri();
  radio("RBox_TypPredlohy", 0)->click();
  EXPECT_FALSE(ok()->isEnabled());
}

// Storno rejects and hides the dialog: the record keeps its name and payer flag, and no file is
// created, because nothing is written before Ok.
TEST_F(KonfigTest, StornoNechaZaznamISoubor) {
  nastaveni.NazevSubjektu = "Alfa";
  otevri();
  pis("Ed_NazevSubjektu", "Beta");
  chBox("ChBox_Platce")->click();
  QTest::mouseClick(najdi<QPushButton>("Tl_Storno"), Qt::LeftButton);
  EXPECT_EQ(okno->result(), QDialog::Rejected);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(prijato, 0);
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa");
  EXPECT_FALSE(nastaveni.Platce);
  // With no earlier file and no Ok, the settings file must not exist at all.
  EXPECT_FALSE(QFile::exists(soubor));

  // The next opening starts from the record again.
  otevri();
  EXPECT_EQ(ed("Ed_NazevSubjektu")->text(), "Alfa");
  EXPECT_FALSE(chBox("ChBox_Platce")->isChecked());
}

TEST_F(KonfigTest, EscapeAZavreniNecoNemeni) {
  zapisSoubor("[Nastaveni]\r\nNazevSubjektu=Alfa\r\n");
  // The record is loaded from the file so it matches the bytes kept in pred, and the final
  // comparison shows the file untouched.
  nastaveni = NacistNastaveni(soubor);
  const QByteArray pred = obsahSouboru();
  otevri();
  pis("Ed_NazevSubjektu", "Beta");
  // Escape rejects the dialog like Storno, even from inside an edit box.
  QTest::keyClick(ed("Ed_NazevSubjektu"), Qt::Key_Escape);
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(okno->result(), QDialog::Rejected);

  otevri();
  pis("Ed_NazevSubjektu", "Gama");
  // Closing the window rejects too: no accept and no write.
  okno->close();
  EXPECT_FALSE(okno->isVisible());
  EXPECT_EQ(prijato, 0);
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa");
  EXPECT_EQ(obsahSouboru(), pred);
}

// A change of the checkbox alone enables Ok, and Ok saves it as 0 in the file, written with CRLF
// line ends.
TEST_F(KonfigTest, JenCZKnaKcPovoliOkAUlozi) {
  otevri();
  chBox("ChBox_CZK_na_Kc")->click();
  ASSERT_TRUE(ok()->isEnabled());
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(okno->result(), QDialog::Accepted);
  EXPECT_FALSE(nastaveni.CZK_na_Kc);
  EXPECT_FALSE(NacistNastaveni(soubor).CZK_na_Kc);
  EXPECT_TRUE(obsahSouboru().contains("\r\nCZK_na_Kc=0\r\n"));
}

// The first Ok creates the file from nothing: it starts with the section header and the first key,
// and it holds exactly the keys flagged as saved with the settings, each at the start of a CRLF
// line.
TEST_F(KonfigTest, PrvniOkVytvoriSouborSeVsemiKliciKromeRoku) {
  otevri();
  pis("Ed_NazevSubjektu", "Alfa");
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  const QByteArray obsah = obsahSouboru();
  EXPECT_TRUE(obsah.startsWith("[Nastaveni]\r\nNazevSubjektu=Alfa\r\n"));
  for (const PolozkaNastaveni& p : kPolozkyNastaveni)
    EXPECT_EQ(obsah.contains("\r\n" + QByteArray(p.klic) + "="), p.ukladaSeSNastavenim) << p.klic;
}

TEST_F(KonfigTest, OkUloziVsechnyHodnotyDoZaznamuIDoSouboru) {
  // An existing file with another section before the settings, a key not shown in the dialog and a
  // key written in lower case. The loader accepts the lower-case key, as the ASSERT on the next
  // line shows.
  zapisSoubor("[Jine]\r\nKlic=1\r\n[Nastaveni]\r\nAktualniRok=2019\r\nprefix=ABC\r\n");
  nastaveni = NacistNastaveni(soubor);
  ASSERT_EQ(nastaveni.Prefix, "ABC");
  otevri();
  const struct {
    const char* edit;
    const char* text;
  } texty[] = {{"Ed_NazevSubjektu", "Žluťoučký kůň s.r.o."},
               {"Ed_Nazev2", "Provozovna"},
               {"Ed_Ulice", "Dlouhá"},
               {"Ed_Cislo", "12"},
               {"Ed_PSC", "60200"},
               {"Ed_Mesto", "Brno"},
               {"Ed_Stat", "ČR"},
               {"Ed_IC", "25596641"},
               {"Ed_DIC", "CZ25596641"},
               {"Ed_Registrace", "C 1"},
               {"Ed_Banka", "ČSOB"},
               {"Ed_CisloUctu", "19-2000145399"},
               {"Ed_SmerovyKod", "0800"},
               {"Ed_IBAN", "CZ65 0800 0000 1920 0014 5399"},
               {"Ed_BIC", "CEKOCZPP"},
               {"Ed_Tel", "1"},
               {"Ed_Mobil", "2"},
               {"Ed_Email", "a@b.cz"},
               {"Ed_WWW", "b.cz"},
               {"Ed_Osoba", "Jan Novák"},
               {"Ed_Prefix", "FV"},
               {"Ed_VychoziMena", "EUR"},
               {"Ed_VychoziFormaUhrady", "H"}};
  // setText is used here, so the values bypass typing but are still read by Ok.
  for (const auto& t : texty) ed(t.edit)->setText(u8(t.text));
  krok("UpDown_VychoziDobaSplatnosti", "Nahoru");
  chBox("ChBox_CZK_na_Kc")->click();
  chBox("ChBox_Platce")->click();
  krok("UpDown_SazbaDPH1", "Dolu");
  krok("UpDown_SazbaDPH2", "Nahoru");
  krok("UpDown_SazbaDPH3", "Nahoru");
  radio("RBox_TypVypoctuDPH", 1)->click();
  radio("RBox_ZaokrouhlFakturu", 1)->click();
  radio("RBox_TypPredlohy", 2)->click();
  // Snapshot of what the controls hold before Ok, compared with the record afterwards to show Ok
  // passed them on unchanged.
  const TNastaveni zObrazovky = okno->NastaveniZOvladacu();
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  // The account number, IBAN and company number here are valid, so Ok raises no question. Any
  // shown box would also fail, since none is scripted.
  EXPECT_TRUE(odpovidac.zobrazene().empty()) << "valid numbers raise no question";

  for (const auto& t : texty) EXPECT_EQ(ed(t.edit)->text(), u8(t.text)) << t.edit;
  EXPECT_EQ(nastaveni.NazevSubjektu, u8("Žluťoučký kůň s.r.o."));
  EXPECT_EQ(nastaveni.Prefix, "FV");
  // Worked steps from the defaults: 14 plus one day gives 15. Rate 1 is 21 minus one, 20. Rate 2
  // is 15 plus one, 16. Rate 3 is 10 plus one, 11.
  EXPECT_EQ(nastaveni.VychoziDobaSplatnosti, 15);
  EXPECT_FALSE(nastaveni.CZK_na_Kc);
  EXPECT_TRUE(nastaveni.Platce);
  EXPECT_EQ(nastaveni.SazbaDPH1, 20);
  EXPECT_EQ(nastaveni.SazbaDPH2, 16);
  EXPECT_EQ(nastaveni.SazbaDPH3, 11);
  EXPECT_EQ(nastaveni.TypVypoctuDPH, 1);
  EXPECT_EQ(nastaveni.ZaokrouhlFakturu, 1);
  EXPECT_EQ(nastaveni.TypPredlohy, 2);
  // A key not shown in the dialog survives the save in both the record and the file.
  EXPECT_EQ(nastaveni.AktualniRok, 2019);
  PorovnejUlozene(nastaveni, zObrazovky);

  const TNastaveni zeSouboru = NacistNastaveni(soubor);
  PorovnejUlozene(zeSouboru, nastaveni);
  EXPECT_EQ(zeSouboru.AktualniRok, 2019);
  const QByteArray obsah = obsahSouboru();
  // The other section and its key stay first, and the prefix is rewritten in place under its
  // proper spelling.
  EXPECT_TRUE(
      obsah.startsWith("[Jine]\r\nKlic=1\r\n[Nastaveni]\r\nAktualniRok=2019\r\nPrefix=FV\r\n"));
  // "refix=" matches both "prefix=" and "Prefix=" but not "PrefixOpravy=", so a count of 1 shows
  // that the lower-case key was replaced, not duplicated.
  EXPECT_EQ(obsah.count("refix="), 1);
}

// The two number series cannot share a prefix: their numbers would collide.
TEST_F(KonfigTest, PrefixOpravMusiBytJinyNezPrefixFaktur) {
  const struct {
    const char* ulozenyPrefix;
    const char* ulozenyPrefixOprav;
    const char* prefix;  // typed; null leaves the box as loaded
    const char* prefixOprav;
    bool prijmout;
  } pripady[] = {
      {"", "OD", "FA", "fa", false},
      {"FA", "OD", nullptr, " FA ", false},
      {"", "OD", nullptr, "", false},
      {"FA", "OD", "OD", nullptr, false},
      {"FA", "OD", nullptr, "FAO", true},
      {"FA", "OD", "FV", nullptr, true},
      // Stored so already (edited by hand): not asked about when neither changes.
      {"X", "X", nullptr, nullptr, true},
  };
  // Worked cases: "FA" against "fa" differ only in case and are refused; " FA " is refused against
  // stored "FA", so blanks around do not count. Two empty prefixes are equal. "FAO" is merely
  // longer and is accepted. A stored equal pair left untouched passes.
  for (const auto& c : pripady) {
    SCOPED_TRACE(std::string(c.prefix ? c.prefix : "-") + " / " +
                 (c.prefixOprav ? c.prefixOprav : "-"));
    nastaveni.Prefix = c.ulozenyPrefix;
    nastaveni.PrefixOpravy = c.ulozenyPrefixOprav;
    // Reset because each pass opens a new dialog but the counter is shared across passes.
    prijato = 0;
    otevri();
    pis("Ed_NazevSubjektu", "Alfa");
    if (c.prefix) pis("Ed_Prefix", c.prefix);
    if (c.prefixOprav) pis("Ed_PrefixOpravy", c.prefixOprav);
    // pis with an empty text leaves the old text selected; Delete removes it, so the box ends up
    // empty.
    if (c.prefixOprav && !*c.prefixOprav) QTest::keyClick(fokus(), Qt::Key_Delete);
    // Only refused cases raise a box; in an accepted case a shown box would be unscripted and
    // fail.
    if (!c.prijmout) odpovidac.stiskni(QMessageBox::Ok);
    stiskniOk();
    EXPECT_EQ(prijato, c.prijmout ? 1 : 0);
    if (c.prijmout) continue;
    EXPECT_EQ(odpovidac.posledni().text,
              u8("Prefix opravných dokladů musí být jiný než prefix k číslu faktury, jinak by se "
                 "čísla obou řad střetla."));
    // After a refusal the corrective prefix box has focus and its tab is current, so the user
    // lands on the field to fix.
    EXPECT_EQ(fokus(), ed("Ed_PrefixOpravy"));
    EXPECT_EQ(najdi<QTabWidget>("PageControl1")->currentIndex(), 1);
    // The refusal happens before anything reaches the record.
    EXPECT_EQ(nastaveni.PrefixOpravy, c.ulozenyPrefixOprav) << "the record is unchanged";
  }
}

// Ok normalizes texts before saving. " h" becomes "H", trimmed and upper-cased. The prefixes lose
// their outer blanks. Tab, CR and LF inside a name become single spaces and the outer blanks go,
// giving "Alfa Beta". The control character is dropped.
TEST_F(KonfigTest, TextySeUlozijakJeSouborVrati) {
  otevri();
  pis("Ed_VychoziFormaUhrady", " h");
  pis("Ed_Prefix", " FA 1 ");
  pis("Ed_PrefixOpravy", " OD- ");
  ed("Ed_NazevSubjektu")->setText(u8("  Alfa\tBeta\r\n "));
  ed("Ed_Osoba")->setText(u8("Jan\x01Novák"));
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  // The file is read back through the loader, so the saved form must come back equal to the
  // normalized record.
  EXPECT_EQ(nastaveni.VychoziFormaUhrady, "H");
  EXPECT_EQ(nastaveni.Prefix, "FA 1");
  EXPECT_EQ(nastaveni.PrefixOpravy, "OD-");
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa Beta");
  EXPECT_EQ(nastaveni.Osoba, u8("JanNovák"));
  PorovnejUlozene(NacistNastaveni(soubor), nastaveni);
}

// Upper-casing of the payment code affects only the letters a to z: "př" becomes "Př", and ř stays
// lower case.
TEST_F(KonfigTest, FormaUhradyMeniJenPismenaAZ) {
  otevri();
  ed("Ed_VychoziFormaUhrady")->setText(u8("př"));
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  EXPECT_EQ(nastaveni.VychoziFormaUhrady, u8("Př"));
}

struct PripadUlozenehoTextu {
  const char* klic;
  QString TNastaveni::*pole;
  // A lower-case payment code, a postal code one character over six, prefixes over eight
  // characters and a currency code over three.
  const char* ulozeno;  // a text the box would cut, or Ok would change, if read from the box
};

void PrintTo(const PripadUlozenehoTextu& p, std::ostream* os) { *os << p.klic << " " << p.ulozeno; }

class KonfigUlozenyTextTest : public KonfigTest,
                              public ::testing::WithParamInterface<PripadUlozenehoTextu> {};

// Only an unrelated checkbox changes, so each of these texts must be saved as stored, without
// being cut by the box's limit or normalized by Ok.
TEST_P(KonfigUlozenyTextTest, NezmenenePoleNechaUlozenyText) {
  const PripadUlozenehoTextu p = GetParam();
  nastaveni.*(p.pole) = u8(p.ulozeno);
  otevri();
  chBox("ChBox_CZK_na_Kc")->click();
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  EXPECT_EQ(nastaveni.*(p.pole), u8(p.ulozeno));
  EXPECT_EQ(textVSouboru(p.klic), u8(p.ulozeno));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, KonfigUlozenyTextTest,
    ::testing::Values(PripadUlozenehoTextu{"VychoziFormaUhrady", &TNastaveni::VychoziFormaUhrady,
                                           "pp"},
                      PripadUlozenehoTextu{"PSC", &TNastaveni::PSC, "602 001"},
                      PripadUlozenehoTextu{"Prefix", &TNastaveni::Prefix, "FAKTURA-2024"},
                      PripadUlozenehoTextu{"PrefixOpravy", &TNastaveni::PrefixOpravy,
                                           "OPRAVA-2024"},
                      PripadUlozenehoTextu{"VychoziMena", &TNastaveni::VychoziMena, "EURO"}));

// The file's folder does not exist, so the write fails. The error box is critical and names the
// path, the dialog stays open with the typed text and Ok still enabled, and the record keeps the
// old name.
TEST_F(KonfigTest, NezdareneUlozeniNechaDialogOtevrenyAZaznamBezeZmeny) {
  soubor = slozka.filePath("chybi/Tarvion.ini");
  nastaveni.NazevSubjektu = "Alfa";
  otevri();
  pis("Ed_NazevSubjektu", "Beta");
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  ASSERT_EQ(odpovidac.texty(), QStringList{"Unable to write to " + soubor});
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Critical);
  EXPECT_EQ(prijato, 0);
  EXPECT_TRUE(okno->isVisible());
  EXPECT_EQ(ed("Ed_NazevSubjektu")->text(), "Beta");
  EXPECT_TRUE(ok()->isEnabled());
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa");
  EXPECT_FALSE(QFile::exists(soubor));

  // Once the folder is there, the same Ok saves.
  ASSERT_TRUE(QDir(slozka.path()).mkdir("chybi"));
  // The same dialog, unchanged, saves once the folder exists; no reopening is needed.
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(nastaveni.NazevSubjektu, "Beta");
  EXPECT_EQ(NacistNastaveni(soubor).NazevSubjektu, "Beta");
}

// A folder with the file's name makes the write fail. The payer flag stays unset in the record,
// the folder stays, and Storno afterwards changes nothing either.
TEST_F(KonfigTest, NezdareneUlozeniPresStarySouborHoNecha) {
  // A folder stands where the file should be: it cannot be replaced.
  ASSERT_TRUE(QDir(slozka.path()).mkdir("Tarvion.ini"));
  otevri();
  chBox("ChBox_Platce")->click();
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  EXPECT_EQ(odpovidac.texty(), QStringList{"Unable to write to " + soubor});
  EXPECT_EQ(prijato, 0);
  EXPECT_FALSE(nastaveni.Platce);
  EXPECT_TRUE(QFileInfo(soubor).isDir());
  QTest::mouseClick(najdi<QPushButton>("Tl_Storno"), Qt::LeftButton);
  EXPECT_FALSE(nastaveni.Platce);
}

// The file's encoding cannot hold every character. The warning quotes the field's label and lists
// the characters it cannot store, here ñ and Ω, then focuses the field and keeps its text for
// correction.
TEST_F(KonfigTest, ZnakMimoKodovaniSouboruSeNeulozi) {
  otevri();
  ed("Ed_Osoba")->setText(u8("Peña Ωmega"));
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  ASSERT_EQ(odpovidac.texty(),
            QStringList{u8("Pole „Odpovědná osoba“ obsahuje znaky, které soubor "
                           "nastavení neumí uložit: „ñΩ“. Opravte je, prosím.")});
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(prijato, 0);
  EXPECT_FALSE(QFile::exists(soubor));
  EXPECT_EQ(fokus(), ed("Ed_Osoba"));
  EXPECT_EQ(ed("Ed_Osoba")->text(), u8("Peña Ωmega"));

  // Replacing the characters is enough: the next Ok saves without reopening.
  ed("Ed_Osoba")->setText(u8("Pena Omega"));
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(NacistNastaveni(soubor).Osoba, "Pena Omega");
}

// The offending field is on tab 1 while tab 3 is current; the warning switches to the field's tab
// and focuses the field.
TEST_F(KonfigTest, ZnakMimoKodovaniPrepneNaZalozkuPole) {
  otevri();
  ed("Ed_Prefix")->setText(u8("Ω"));
  najdi<QTabWidget>("PageControl1")->setCurrentIndex(3);
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  EXPECT_EQ(najdi<QTabWidget>("PageControl1")->currentIndex(), 1);
  EXPECT_EQ(fokus(), ed("Ed_Prefix"));
  EXPECT_EQ(prijato, 0);
}

// A file that starts with the UTF-8 byte order mark is saved in UTF-8, so the same text that was
// refused before is accepted and read back intact.
TEST_F(KonfigTest, SouborVUtf8PojmeVsechnyZnaky) {
  zapisSoubor("\xEF\xBB\xBF[Nastaveni]\r\n");
  otevri();
  ed("Ed_Osoba")->setText(u8("Peña Ωmega"));
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(NacistNastaveni(soubor).Osoba, u8("Peña Ωmega"));
}

struct PripadKontroly {
  const char* edit;
  const char* hodnota;
  // When this text is non-empty, Ok must show it as a warning question that defaults to No.
  const char* zprava;  // empty: the value raises no question
};

void PrintTo(const PripadKontroly& p, std::ostream* os) { *os << p.edit << " " << p.hodnota; }

class KonfigKontrolaTest : public KonfigTest,
                           public ::testing::WithParamInterface<PripadKontroly> {};

TEST_P(KonfigKontrolaTest, NeplatneCisloSeMuzePonechat) {
  const PripadKontroly p = GetParam();
  otevri();
  // The checkbox enables Ok, so the case also runs for values equal to the default, such as an
  // empty company number.
  chBox("ChBox_CZK_na_Kc")->click();
  ed(p.edit)->setText(u8(p.hodnota));
  const QString zprava = u8(p.zprava);
  if (zprava.isEmpty()) {
    stiskniOk();
    EXPECT_EQ(prijato, 1);
    EXPECT_TRUE(odpovidac.zobrazene().empty());
    return;
  }
  // No: back in the field, nothing saved.
  najdi<QTabWidget>("PageControl1")->setCurrentIndex(2);
  odpovidac.stiskni(QMessageBox::No);
  stiskniOk();
  ASSERT_EQ(odpovidac.texty(), QStringList{zprava});
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(odpovidac.posledni().vychozi, QMessageBox::No);
  EXPECT_EQ(odpovidac.posledni().titulek, u8("Nastavení programu"));
  EXPECT_EQ(prijato, 0);
  EXPECT_FALSE(QFile::exists(soubor));
  EXPECT_EQ(najdi<QTabWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_EQ(fokus(), ed(p.edit));
  // The whole text is selected after No, so typing replaces it.
  EXPECT_EQ(ed(p.edit)->selectedText(), ed(p.edit)->text());

  // Yes: kept as typed.
  odpovidac.stiskni(QMessageBox::Yes);
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(ed(p.edit)->text(), u8(p.hodnota));
  const TNastaveni zeSouboru = NacistNastaveni(soubor);
  PorovnejUlozene(zeSouboru, nastaveni);
  // The company number read back from the controls still equals what was saved.
  EXPECT_EQ(okno->NastaveniZOvladacu().IC, nastaveni.IC);
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, KonfigKontrolaTest,
    ::testing::Values(
        PripadKontroly{"Ed_IC", "25596641", ""}, PripadKontroly{"Ed_IC", "", ""},
        PripadKontroly{"Ed_IC", "25596642",
                       "IČO „25596642“ nemá platný kontrolní součet. Přesto uložit?"},
        PripadKontroly{"Ed_IC", "2559664", "IČO „2559664“ nemá 8 číslic. Přesto uložit?"},
        PripadKontroly{"Ed_CisloUctu", "19-2000145399", ""},
        PripadKontroly{"Ed_CisloUctu", "19-2000145398",
                       "Číslo účtu „19-2000145398“ nemá platný kontrolní součet. Přesto uložit?"},
        PripadKontroly{"Ed_CisloUctu", "2000145399/0800",
                       "Číslo účtu „2000145399/0800“ nemá tvar předčíslí-číslo (předčíslí nejvýše "
                       "6 číslic, číslo nejvýše 10 číslic, z toho aspoň dvě nenulové). Přesto "
                       "uložit?"},
        PripadKontroly{"Ed_SmerovyKod", "0800", ""},
        PripadKontroly{"Ed_SmerovyKod", "800", "Směrový kód „800“ nemá 4 číslice. Přesto uložit?"},
        PripadKontroly{"Ed_IBAN", "CZ65 0800 0000 1920 0014 5399", ""},
        PripadKontroly{"Ed_IBAN", "CZ65 0800 0000 1920 0014 5398",
                       "IBAN „CZ65 0800 0000 1920 0014 5398“ nemá platný kontrolní součet. Přesto "
                       "uložit?"},
        PripadKontroly{"Ed_IBAN", "19-2000145399/0800",
                       "IBAN „19-2000145399/0800“ nemá platný tvar (kód země, dvě kontrolní "
                       "číslice a 11 až 30 písmen nebo číslic). Přesto uložit?"}));

// Four invalid numbers are answered Yes, Yes, No. The questions stop at the first No, so the IBAN
// is not asked about, focus goes to the third field, and nothing is saved.
TEST_F(KonfigTest, KazdeNeplatneCisloMaSvouOtazku) {
  otevri();
  ed("Ed_IC")->setText("12345678");
  ed("Ed_CisloUctu")->setText("1234567890");
  ed("Ed_SmerovyKod")->setText("08");
  ed("Ed_IBAN")->setText("CZ00");
  odpovidac.stiskni(QMessageBox::Yes).stiskni(QMessageBox::Yes).stiskni(QMessageBox::No);
  stiskniOk();
  const QStringList texty = odpovidac.texty();
  ASSERT_EQ(texty.size(), 3);
  EXPECT_TRUE(texty[0].startsWith(u8("IČO „12345678“")));
  EXPECT_TRUE(texty[1].startsWith(u8("Číslo účtu „1234567890“")));
  EXPECT_TRUE(texty[2].startsWith(u8("Směrový kód „08“")));
  EXPECT_EQ(fokus(), ed("Ed_SmerovyKod"));
  EXPECT_EQ(prijato, 0);
  EXPECT_FALSE(QFile::exists(soubor));

  // The next Ok asks again, the IBAN too; all kept.
  for (int i = 0; i < 4; ++i) odpovidac.stiskni(QMessageBox::Yes);
  stiskniOk();
  ASSERT_EQ(odpovidac.texty().size(), 7);
  EXPECT_TRUE(odpovidac.texty()[6].startsWith(u8("IBAN „CZ00“")));
  EXPECT_EQ(prijato, 1);
  const TNastaveni zeSouboru = NacistNastaveni(soubor);
  EXPECT_EQ(zeSouboru.IC, "12345678");
  EXPECT_EQ(zeSouboru.CisloUctu, "1234567890");
  EXPECT_EQ(zeSouboru.SmerovyKod, "08");
  EXPECT_EQ(zeSouboru.IBAN, "CZ00");
}

TEST_F(KonfigTest, DlouhyVstupSeVOtazceZkrati) {
  otevri();
  // "CZ" and fifty nines make 52 characters; the question shows the first 40 followed by the
  // ellipsis character QChar(0x2026).
  const QString iban = "CZ" + QString(50, u'9');
  ed("Ed_IBAN")->setText(iban);
  odpovidac.stiskni(QMessageBox::No);
  stiskniOk();
  ASSERT_EQ(odpovidac.texty().size(), 1);
  EXPECT_TRUE(
      odpovidac.texty()[0].startsWith(u8("IBAN „") + iban.left(40) + QChar(0x2026) + u8("“")));
}

struct PripadUlozenehoCisla {
  const char* edit;
  QString TNastaveni::*pole;
  const char* ulozeno;  // fails its check
  const char* jine;     // fails it too
  const char* zprava;   // the question about jine
};

void PrintTo(const PripadUlozenehoCisla& p, std::ostream* os) {
  *os << p.edit << " " << p.ulozeno << " / " << p.jine;
}

class KonfigUlozeneCisloTest : public KonfigTest,
                               public ::testing::WithParamInterface<PripadUlozenehoCisla> {};

// An invalid number already stored raises no question while its field is untouched. Changing it to
// another invalid value asks, and No keeps the dialog open on that field; the count of 1 comes
// from the first dialog's Ok.
TEST_P(KonfigUlozeneCisloTest, PtaSeJenNaZmenene) {
  const PripadUlozenehoCisla p = GetParam();
  nastaveni.*(p.pole) = u8(p.ulozeno);
  otevri();
  pis("Ed_NazevSubjektu", "Alfa");
  stiskniOk();  // a question would fail the test: none is scripted
  ASSERT_EQ(prijato, 1);
  EXPECT_TRUE(odpovidac.zobrazene().empty());
  EXPECT_EQ(nastaveni.*(p.pole), u8(p.ulozeno));
  EXPECT_EQ(NacistNastaveni(soubor).*(p.pole), u8(p.ulozeno));

  otevri();
  ed(p.edit)->setText(u8(p.jine));
  odpovidac.stiskni(QMessageBox::No);
  stiskniOk();
  EXPECT_EQ(odpovidac.texty(), QStringList{u8(p.zprava)});
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(fokus(), ed(p.edit));

  // Typed back as stored, blanks around aside, it is the stored value again.
  ed(p.edit)->setText(" " + u8(p.ulozeno) + " ");
  stiskniOk();
  EXPECT_EQ(prijato, 2);
  EXPECT_EQ(odpovidac.texty().size(), 1);
  EXPECT_EQ(nastaveni.*(p.pole), u8(p.ulozeno));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, KonfigUlozeneCisloTest,
    ::testing::Values(PripadUlozenehoCisla{"Ed_IC", &TNastaveni::IC, "25596642", "2559664",
                                           "IČO „2559664“ nemá 8 číslic. Přesto uložit?"},
                      PripadUlozenehoCisla{
                          "Ed_CisloUctu", &TNastaveni::CisloUctu, "19-2000145398", "19-2000145397",
                          "Číslo účtu „19-2000145397“ nemá platný kontrolní součet. Přesto "
                          "uložit?"},
                      PripadUlozenehoCisla{"Ed_SmerovyKod", &TNastaveni::SmerovyKod, "800", "08",
                                           "Směrový kód „08“ nemá 4 číslice. Přesto uložit?"},
                      PripadUlozenehoCisla{
                          "Ed_IBAN", &TNastaveni::IBAN, "CZ00", "CZ65 0800 0000 1920 0014 5398",
                          "IBAN „CZ65 0800 0000 1920 0014 5398“ nemá platný kontrolní "
                          "součet. Přesto uložit?"}));

// With two invalid stored numbers, changing only the IBAN asks only about the IBAN; the untouched
// company number is saved as it was.
TEST_F(KonfigTest, StareNeplatneCisloNeptaVedleZmeneneho) {
  nastaveni.IC = "25596642";
  nastaveni.IBAN = "CZ00";
  otevri();
  ed("Ed_IBAN")->setText("CZ01");
  odpovidac.stiskni(QMessageBox::Yes);
  stiskniOk();
  ASSERT_EQ(odpovidac.texty().size(), 1);
  EXPECT_TRUE(odpovidac.texty()[0].startsWith(u8("IBAN „CZ01“")));
  ASSERT_EQ(prijato, 1);
  const TNastaveni zeSouboru = NacistNastaveni(soubor);
  EXPECT_EQ(zeSouboru.IC, "25596642");
  EXPECT_EQ(zeSouboru.IBAN, "CZ01");
}

// Enter, keypad Enter and Ctrl+Right move focus to the next box, and Ctrl+Left moves back. From
// Ed_Cislo, Ctrl+Right then two Ctrl+Left land on Ed_Ulice. Moving never enables Ok.
TEST_F(KonfigTest, EnterACtrlSipkyPresouvajiFokusZEditu) {
  otevri();
  ed("Ed_Nazev2")->setFocus();
  QTest::keyClick(ed("Ed_Nazev2"), Qt::Key_Return);
  EXPECT_EQ(fokus(), ed("Ed_Ulice"));
  QTest::keyClick(fokus(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(fokus(), ed("Ed_Cislo"));
  QTest::keyClick(fokus(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(fokus(), ed("Ed_PSC"));
  QTest::keyClick(fokus(), Qt::Key_Left, Qt::ControlModifier);
  QTest::keyClick(fokus(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(fokus(), ed("Ed_Ulice"));
  EXPECT_FALSE(ok()->isEnabled()) << "moving is no change";

  // The first tab's boxes in the order of the record.
  ed("Ed_NazevSubjektu")->setFocus();
  // Walks Enter from the first box through all twenty boxes of the first tab, expecting them in
  // kTextovaPole order up to Ed_Osoba at index 19.
  for (int i = 1; i < 20; ++i) {
    QTest::keyClick(fokus(), Qt::Key_Return);
    EXPECT_EQ(fokus(), ed(kTextovaPole[i])) << i;
  }

  najdi<QTabWidget>("PageControl1")->setCurrentIndex(1);
  ed("Ed_VychoziFormaUhrady")->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Return);
  // On tab 1 the due period box follows the payment code: it is read-only but still a focus stop.
  EXPECT_EQ(fokus(), ed("Ed_VychoziDobaSplatnosti"));
  QTest::keyClick(fokus(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(fokus(), ed("Ed_VychoziFormaUhrady"));
}

// With the window active, the dialog's shortcuts can also fire. Each key must still move focus by
// exactly one box, and Enter on the focused Ok must not accept.
TEST_F(KonfigTest, VAktivnimOkneKlavesaPosuneJenJednou) {
  otevri();
  QApplication::setActiveWindow(okno.get());
  ed("Ed_Nazev2")->setFocus();
  QTest::keyClick(ed("Ed_Nazev2"), Qt::Key_Return);
  EXPECT_EQ(fokus(), ed("Ed_Ulice"));
  QTest::keyClick(fokus(), Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(fokus(), ed("Ed_Cislo"));
  QTest::keyClick(fokus(), Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(fokus(), ed("Ed_Ulice"));
  pis("Ed_Ulice", "Dlouha");
  ok()->setFocus();
  QTest::keyClick(ok(), Qt::Key_Return);
  EXPECT_EQ(prijato, 0);
}

// On a checkbox, Enter and the Ctrl arrows neither move focus nor toggle it, and they change
// nothing.
TEST_F(KonfigTest, EnterNaJinychOvladacichNicNedela) {
  otevri();
  najdi<QTabWidget>("PageControl1")->setCurrentIndex(2);
  QCheckBox* platce = chBox("ChBox_Platce");
  platce->setFocus();
  for (auto klavesa : {Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(platce, klavesa);
  QTest::keyClick(platce, Qt::Key_Right, Qt::ControlModifier);
  QTest::keyClick(platce, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(fokus(), platce);
  EXPECT_FALSE(platce->isChecked());
  EXPECT_FALSE(ok()->isEnabled());

  // Enter never presses Ok, neither from an edit box nor on the button itself.
  pis("Ed_NazevSubjektu", "Alfa");
  ASSERT_TRUE(ok()->isEnabled());
  QTest::keyClick(ed("Ed_NazevSubjektu"), Qt::Key_Return);
  ok()->setFocus();
  QTest::keyClick(ok(), Qt::Key_Return);
  QTest::keyClick(ok(), Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(fokus(), ok());
  EXPECT_EQ(prijato, 0);
  EXPECT_TRUE(okno->isVisible());
  // Space on the focused button does.
  QTest::keyClick(ok(), Qt::Key_Space);
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa");
}

TEST_F(KonfigTest, AkceDialogu) {
  otevri();
  const struct {
    const char* nazev;
    QList<QKeySequence> klavesy;
  } akce[] = {{"Stisk_Enter", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}},
              {"Akce_StiskVpravo", {QKeySequence(Qt::CTRL | Qt::Key_Right)}},
              {"Akce_StiskVlevo", {QKeySequence(Qt::CTRL | Qt::Key_Left)}}};
  // Each action must exist under its object name with exactly these shortcuts; Return and Enter
  // share one action.
  for (const auto& a : akce) {
    auto* q = okno->findChild<QAction*>(a.nazev);
    ASSERT_NE(q, nullptr) << a.nazev;
    EXPECT_EQ(q->shortcuts(), a.klavesy) << a.nazev;
  }
}

TEST_F(KonfigTest, SpoustiSeModalneJakoZHlavnihoOkna) {
  // potom scripts what happens inside the modal run: it fills two boxes, clicks Ok and returns the
  // result. The company number given fails its checksum, so the queued Yes answers that question.
  odpovidac.potom([](QDialog& d) {
    d.findChild<QLineEdit*>("Ed_NazevSubjektu")->setText("Alfa");
    d.findChild<QLineEdit*>("Ed_IC")->setText("25596642");
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Ok"), Qt::LeftButton);
    return d.result();
  });
  odpovidac.stiskni(QMessageBox::Yes);
  {
    TKonfig dialog(nullptr, nastaveni, soubor);
    EXPECT_EQ(Dialogy::spustModalne(dialog), QDialog::Accepted);
  }
  // The first recorded entry is the dialog itself, with its class name and window title.
  EXPECT_EQ(odpovidac.zobrazene().front().trida, "TKonfig");
  EXPECT_EQ(odpovidac.zobrazene().front().titulek, u8("Nastavení programu"));
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa");
  EXPECT_EQ(nastaveni.IC, "25596642");
  EXPECT_EQ(NacistNastaveni(soubor).IC, "25596642");

  // The second modal run types and presses Storno; the record and the file keep the first run's
  // name.
  odpovidac.potom([](QDialog& d) {
    d.findChild<QLineEdit*>("Ed_NazevSubjektu")->setText("Beta");
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Storno"), Qt::LeftButton);
    return d.result();
  });
  {
    TKonfig dialog(nullptr, nastaveni, soubor);
    EXPECT_EQ(Dialogy::spustModalne(dialog), QDialog::Rejected);
  }
  EXPECT_EQ(nastaveni.NazevSubjektu, "Alfa");
  EXPECT_EQ(NacistNastaveni(soubor).NazevSubjektu, "Alfa");
}

// The "Databáze" tab: where the program finds its invoices from the next start on.
class KonfigDatabazeTest : public KonfigTest {
 protected:
  QRadioButton* rb(const char* nazev) const { return najdi<QRadioButton>(nazev); }
  QLabel* vysledek() const { return najdi<QLabel>("La_VysledekPripojeni"); }
  QPushButton* vyzkouset() const { return najdi<QPushButton>("Tl_VyzkousetPripojeni"); }
  QTabWidget* zalozky() const { return najdi<QTabWidget>("PageControl1"); }
  // Replaces the box's text as typing would (the box may also be emptied).
  void prepis(const QString& nazev, const QString& text) const {
    QLineEdit* e = ed(nazev);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, text);
  }
  // Switches to the database tab and selects the server first, because the server fields are
  // disabled until then.
  void vyplnServer(const QString& server, int port, const QString& databaze,
                   const QString& uzivatel) const {
    zalozky()->setCurrentIndex(4);
    rb("RB_DatabazeServer")->click();
    prepis("Ed_Server", server);
    prepis("Ed_Port", QString::number(port));
    prepis("Ed_DatabazeServeru", databaze);
    prepis("Ed_Uzivatel", uzivatel);
  }
  // The keys of one section of the file, in their order.
  QStringList klice(const QByteArray& obsah, const QByteArray& sekce) const {
    QStringList vysledek;
    bool uvnitr = false;
    for (const QByteArray& radek : obsah.split('\n')) {
      const QByteArray r = radek.trimmed();
      if (r.startsWith('[')) {
        uvnitr = r.compare("[" + sekce + "]", Qt::CaseInsensitive) == 0;
        continue;
      }
      if (uvnitr && r.contains('=')) vysledek << QString::fromLatin1(r.left(r.indexOf('=')));
    }
    return vysledek;
  }
};

// The tab's page name, captions and labels with their buddies, so Alt and the underlined letter
// reach the boxes. The port box takes 1 to 65535 through a QIntValidator.
TEST_F(KonfigDatabazeTest, ZalozkaMaOvladacePopiskyAPoradi) {
  otevri();
  QWidget* stranka = zalozky()->widget(4);
  EXPECT_EQ(stranka->objectName(), "TabSheet_Databaze");
  EXPECT_EQ(rb("RB_DatabazeSoubor")->text(), u8("Místní soubor (Tarvion.mdb ve složce programu)"));
  EXPECT_EQ(rb("RB_DatabazeServer")->text(), u8("Sdílená databáze na serveru PostgreSQL"));
  EXPECT_EQ(vyzkouset()->text(), u8("&Vyzkoušet připojení"));
  EXPECT_TRUE(vysledek()->wordWrap());
  EXPECT_TRUE(najdi<QLabel>("La_Heslo")->wordWrap());
  EXPECT_TRUE(najdi<QLabel>("La_Heslo")->text().contains("~/.pgpass"));
  const struct {
    const char* popiska;
    const char* text;
    const char* edit;
  } radky[] = {{"La_Server", "&Server", "Ed_Server"},
               {"La_Port", "&Port", "Ed_Port"},
               {"La_DatabazeServeru", "&Databáze", "Ed_DatabazeServeru"},
               {"La_Uzivatel", "&Uživatel", "Ed_Uzivatel"}};
  for (const auto& r : radky) {
    QLabel* la = najdi<QLabel>(r.popiska);
    EXPECT_EQ(la->text(), u8(r.text)) << r.popiska;
    EXPECT_EQ(la->buddy(), ed(r.edit)) << r.popiska;
    EXPECT_TRUE(stranka->isAncestorOf(ed(r.edit))) << r.edit;
  }
  for (const char* nazev :
       {"RB_DatabazeSoubor", "RB_DatabazeServer", "Tl_VyzkousetPripojeni", "La_VysledekPripojeni"})
    EXPECT_TRUE(stranka->isAncestorOf(najdi(nazev))) << nazev;
  const auto* port = qobject_cast<const QIntValidator*>(ed("Ed_Port")->validator());
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->bottom(), 1);
  EXPECT_EQ(port->top(), 65535);
}

// A 300-character result is set to stress the layout. Every widget must fit inside its parent.
// Wrapped labels must be tall enough for their width, other labels and buttons as wide as their
// size hint, and no two siblings may overlap.
TEST_F(KonfigDatabazeTest, NicNaZalozceNeniUriznuteAniPrekryte) {
  otevri();
  zalozky()->setCurrentIndex(4);
  vysledek()->setText(u8("Připojení se nezdařilo: ") + QString(300, u'x'));
  QWidget* stranka = zalozky()->widget(4);
  const QList<QWidget*> prvky = stranka->findChildren<QWidget*>();
  for (QWidget* w : prvky) {
    const std::string jmeno = w->objectName().toStdString();
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << jmeno;
    if (auto* la = qobject_cast<QLabel*>(w); la && la->wordWrap()) {
      EXPECT_LE(la->heightForWidth(la->width()), la->height()) << jmeno;
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) {
      EXPECT_GE(w->width(), w->sizeHint().width()) << jmeno;
    }
    for (QWidget* jiny : prvky) {
      // Only siblings are compared, since a child always lies inside its parent's rectangle.
      if (jiny == w || jiny->parentWidget() != w->parentWidget()) continue;
      EXPECT_FALSE(w->geometry().intersects(jiny->geometry()))
          << jmeno << " / " << jiny->objectName().toStdString();
    }
  }
}

// With no file, the local file option is chosen, the port shows 5432 and the other server boxes
// are empty; there is no result text, and Ok stays off.
TEST_F(KonfigDatabazeTest, BezSouboruJeMistniSouborAPoleServeruZasedla) {
  otevri();
  EXPECT_TRUE(rb("RB_DatabazeSoubor")->isChecked());
  EXPECT_FALSE(rb("RB_DatabazeServer")->isChecked());
  EXPECT_EQ(ed("Ed_Port")->text(), "5432");
  for (const char* e : {"Ed_Server", "Ed_DatabazeServeru", "Ed_Uzivatel"})
    EXPECT_EQ(ed(e)->text(), QString()) << e;
  EXPECT_TRUE(vysledek()->text().isEmpty());
  EXPECT_FALSE(ok()->isEnabled());
}

// The server boxes, their labels and the connection test button are enabled only while the server
// option is chosen. Choosing it counts as a change.
TEST_F(KonfigDatabazeTest, PoleServeruJenSeServerem) {
  otevri();
  const char* const prvky[] = {"Ed_Server",          "Ed_Port",     "Ed_DatabazeServeru",
                               "Ed_Uzivatel",        "La_Server",   "La_Port",
                               "La_DatabazeServeru", "La_Uzivatel", "Tl_VyzkousetPripojeni"};
  for (const char* p : prvky) EXPECT_FALSE(najdi(p)->isEnabled()) << p;
  rb("RB_DatabazeServer")->click();
  for (const char* p : prvky) EXPECT_TRUE(najdi(p)->isEnabled()) << p;
  EXPECT_TRUE(ok()->isEnabled());
  vysledek()->setText("predtim");
  rb("RB_DatabazeSoubor")->click();
  for (const char* p : prvky) EXPECT_FALSE(najdi(p)->isEnabled()) << p;
  // An old result does not speak for another choice.
  EXPECT_TRUE(vysledek()->text().isEmpty());
  // The radios themselves stay usable.
  EXPECT_TRUE(rb("RB_DatabazeServer")->isEnabled());
  EXPECT_TRUE(rb("RB_DatabazeSoubor")->isEnabled());
}

// Tab runs from the server option through the four boxes to the test button. Alt with each label's
// letter jumps to its box, in any order.
TEST_F(KonfigDatabazeTest, KlavesnicePoradiAPismenaPopisek) {
  otevri();
  QApplication::setActiveWindow(okno.get());
  zalozky()->setCurrentIndex(4);
  rb("RB_DatabazeServer")->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Space);
  ASSERT_TRUE(rb("RB_DatabazeServer")->isChecked());
  for (const char* dalsi :
       {"Ed_Server", "Ed_Port", "Ed_DatabazeServeru", "Ed_Uzivatel", "Tl_VyzkousetPripojeni"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), najdi(dalsi)) << dalsi;
  }
  // Enter moves on from a box, as on the other tabs.
  ed("Ed_Server")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), ed("Ed_Port"));
  const struct {
    Qt::Key klavesa;
    const char* edit;
  } pismena[] = {{Qt::Key_D, "Ed_DatabazeServeru"},
                 {Qt::Key_U, "Ed_Uzivatel"},
                 {Qt::Key_S, "Ed_Server"},
                 {Qt::Key_P, "Ed_Port"}};
  for (const auto& p : pismena) {
    QTest::keyClick(QApplication::focusWidget(), p.klavesa, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), ed(p.edit)) << p.edit;
  }
  // The port box takes digits only.
  prepis("Ed_Port", "54a3x2");
  // The validator refuses the letters as they are typed, so "54a3x2" leaves "5432".
  EXPECT_EQ(ed("Ed_Port")->text(), "5432");
}

TEST_F(KonfigDatabazeTest, SekceSeNacteUloziANicDalsihoNezmeni) {
  zapisSoubor("[Jine]\r\nKlic=1\r\n[Nastaveni]\r\nNazevSubjektu=Alfa\r\n");
  nastaveni = NacistNastaveni(soubor);
  otevri();
  vyplnServer("kancelar.local", 6543, "faktury", "ucetni");
  // setText puts in characters that typing through QTest might not produce, which shows that the
  // database name keeps non-ASCII text.
  ed("Ed_DatabazeServeru")->setText(u8("Faktury Nováků"));
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  ASSERT_EQ(prijato, 1);
  // Saving a changed database choice shows one information box saying it takes effect at the next
  // start.
  ASSERT_EQ(odpovidac.texty(),
            QStringList{u8("Změna databáze se projeví po novém spuštění programu.")});
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Information);
  EXPECT_EQ(odpovidac.posledni().titulek, u8("Nastavení programu"));

  const TNastaveniDatabaze n = NacistNastaveniDatabaze(soubor);
  EXPECT_EQ(n.druh, TNastaveniDatabaze::Druh::Server);
  EXPECT_EQ(n.Server, "kancelar.local");
  EXPECT_EQ(n.Port, 6543);
  EXPECT_EQ(n.Databaze, u8("Faktury Nováků"));
  EXPECT_EQ(n.Uzivatel, "ucetni");
  const QByteArray obsah = obsahSouboru();
  // The other sections come first and unchanged; the database section is added after them.
  EXPECT_TRUE(obsah.startsWith("[Jine]\r\nKlic=1\r\n[Nastaveni]\r\nNazevSubjektu=Alfa\r\n"))
      << obsah.constData();
  EXPECT_EQ(klice(obsah, "Jine"), QStringList{"Klic"});
  // Only where the database is; a password has no place in the file.
  EXPECT_EQ(klice(obsah, "Databaze"),
            (QStringList{"Druh", "Server", "Port", "Databaze", "Uzivatel"}));
  EXPECT_FALSE(obsah.toLower().contains("heslo")) << obsah.constData();
  EXPECT_FALSE(obsah.toLower().contains("pass")) << obsah.constData();
  EXPECT_EQ(NacistNastaveni(soubor).NazevSubjektu, "Alfa");

  // The next opening shows what was saved.
  otevri();
  EXPECT_TRUE(rb("RB_DatabazeServer")->isChecked());
  EXPECT_EQ(ed("Ed_Server")->text(), "kancelar.local");
  EXPECT_EQ(ed("Ed_Port")->text(), "6543");
  EXPECT_EQ(ed("Ed_DatabazeServeru")->text(), u8("Faktury Nováků"));
  EXPECT_EQ(ed("Ed_Uzivatel")->text(), "ucetni");
  EXPECT_TRUE(ed("Ed_Server")->isEnabled());
  EXPECT_FALSE(ok()->isEnabled());

  // Back to the file: the server's values stay for a later return.
  rb("RB_DatabazeSoubor")->click();
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  EXPECT_EQ(prijato, 2);
  EXPECT_EQ(odpovidac.zobrazene().size(), 2u);
  const TNastaveniDatabaze zpet = NacistNastaveniDatabaze(soubor);
  EXPECT_EQ(zpet.druh, TNastaveniDatabaze::Druh::Soubor);
  EXPECT_EQ(zpet.Databaze, u8("Faktury Nováků"));
  EXPECT_EQ(zpet.Port, 6543);
}

// Choosing the server and returning to the file is no database change, so Ok writes no database
// section and shows no message.
TEST_F(KonfigDatabazeTest, BezZmenyDatabazeSeSekceNepiseANicNehlasi) {
  otevri();
  pis("Ed_NazevSubjektu", "Alfa");
  // There and back again is no change.
  rb("RB_DatabazeServer")->click();
  rb("RB_DatabazeSoubor")->click();
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_TRUE(odpovidac.zobrazene().empty());
  EXPECT_FALSE(obsahSouboru().contains("[Databaze]")) << obsahSouboru().constData();
}

// A failed write of the database section reports it like any other failed write, keeps the dialog
// open, and succeeds on the next Ok once the folder exists.
TEST_F(KonfigDatabazeTest, NezdareneUlozeniSekceNechaDialogOtevreny) {
  soubor = slozka.filePath("chybi/Tarvion.ini");
  otevri();
  vyplnServer("kancelar", 5432, "faktury", "ucetni");
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  // Said as every other failed write of this dialog.
  ASSERT_EQ(odpovidac.texty(), QStringList{"Unable to write to " + soubor});
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Critical);
  EXPECT_EQ(prijato, 0);
  EXPECT_TRUE(okno->isVisible());
  EXPECT_EQ(ed("Ed_DatabazeServeru")->text(), "faktury");
  EXPECT_FALSE(QFile::exists(soubor));

  ASSERT_TRUE(QDir(slozka.path()).mkdir("chybi"));
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(odpovidac.texty().back(), u8("Změna databáze se projeví po novém spuštění programu."));
  EXPECT_EQ(NacistNastaveniDatabaze(soubor).Databaze, "faktury");
}

// What Ok refuses on the tab: the dialog stays open with the field to fix focused.
struct PripadOdmitnuti {
  const char* nazev;
  const char* pole;
  // setText is needed for cases such as Ω or "70000", which typing could not put into the box.
  const char* text;  // typed into the field (setText: not every character can be typed)
  const char* zprava;
};

void PrintTo(const PripadOdmitnuti& p, std::ostream* os) { *os << p.nazev; }

class KonfigOdmitnutiDatabazeTest : public KonfigDatabazeTest,
                                    public ::testing::WithParamInterface<PripadOdmitnuti> {};

// Tab 0 is current when Ok is pressed, so the refusal must switch back to the database tab (index
// 4) and focus the field, writing nothing.
TEST_P(KonfigOdmitnutiDatabazeTest, OkOdmitneAZameriPole) {
  const PripadOdmitnuti& p = GetParam();
  otevri();
  vyplnServer("kancelar", 5432, "faktury", "ucetni");
  ed(p.pole)->setText(u8(p.text));
  zalozky()->setCurrentIndex(0);
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  ASSERT_EQ(odpovidac.texty(), QStringList{u8(p.zprava)});
  EXPECT_EQ(odpovidac.posledni().ikona, QMessageBox::Warning);
  EXPECT_EQ(prijato, 0);
  EXPECT_TRUE(okno->isVisible());
  EXPECT_EQ(zalozky()->currentIndex(), 4);
  EXPECT_EQ(fokus(), ed(p.pole));
  EXPECT_FALSE(QFile::exists(soubor));
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, KonfigOdmitnutiDatabazeTest,
    ::testing::Values(PripadOdmitnuti{"prazdna_databaze", "Ed_DatabazeServeru", "",
                                      "Vyplňte pole „Databáze“: název databáze na serveru."},
                      PripadOdmitnuti{"databaze_jen_z_mezer", "Ed_DatabazeServeru", "   ",
                                      "Vyplňte pole „Databáze“: název databáze na serveru."},
                      PripadOdmitnuti{"prazdny_port", "Ed_Port", "",
                                      "Pole „Port“ musí obsahovat číslo od 1 do 65535."},
                      PripadOdmitnuti{"port_nula", "Ed_Port", "0",
                                      "Pole „Port“ musí obsahovat číslo od 1 do 65535."},
                      PripadOdmitnuti{"port_nad_rozsah", "Ed_Port", "70000",
                                      "Pole „Port“ musí obsahovat číslo od 1 do 65535."},
                      PripadOdmitnuti{
                          "znak_mimo_kodovani", "Ed_Uzivatel", "Ωmega",
                          "Pole „Uživatel“ obsahuje znaky, které soubor nastavení neumí uložit: "
                          "„Ω“. Opravte je, prosím."}),
    [](const ::testing::TestParamInfo<PripadOdmitnuti>& info) { return info.param.nazev; });

// The file names a server but no database name. Switching to the local file saves without asking
// for one, with only the restart message.
TEST_F(KonfigDatabazeTest, MistniSouborNepotrebujeNazevDatabaze) {
  zapisSoubor("[Databaze]\r\nDruh=Server\r\nPort=5433\r\n");
  otevri();
  EXPECT_TRUE(rb("RB_DatabazeServer")->isChecked());
  rb("RB_DatabazeSoubor")->click();
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(odpovidac.texty(),
            QStringList{u8("Změna databáze se projeví po novém spuštění programu.")});
  EXPECT_EQ(NacistNastaveniDatabaze(soubor).druh, TNastaveniDatabaze::Druh::Soubor);
}

// A stored server section without a database name does not block unrelated saves. Once any server
// field changes, the name is required and focused, and this dialog stays open.
TEST_F(KonfigDatabazeTest, UlozenyServerBezNazvuNebraniJinymZmenam) {
  zapisSoubor("[Databaze]\r\nDruh=Server\r\nServer=kancelar\r\n");
  otevri();
  pis("Ed_NazevSubjektu", "Alfa");
  stiskniOk();
  EXPECT_EQ(prijato, 1);
  EXPECT_TRUE(odpovidac.zobrazene().empty());
  EXPECT_EQ(NacistNastaveni(soubor).NazevSubjektu, "Alfa");
  EXPECT_EQ(NacistNastaveniDatabaze(soubor).Server, "kancelar");

  // Any change to it must name the database.
  otevri();
  prepis("Ed_Server", "jinde");
  odpovidac.stiskni(QMessageBox::Ok);
  stiskniOk();
  EXPECT_EQ(odpovidac.texty(),
            QStringList{u8("Vyplňte pole „Databáze“: název databáze na serveru.")});
  EXPECT_EQ(prijato, 1);
  EXPECT_EQ(fokus(), ed("Ed_DatabazeServeru"));
}

// The connection test against the throwaway server of this test process.
class KonfigServerTest : public KonfigDatabazeTest {
 protected:
  // Every test here needs the shared server running; the ASSERT stops the test with the server's
  // own error text.
  void SetUp() override {
    KonfigDatabazeTest::SetUp();
    ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
  }
  static QString jmenoDatabaze(const QString& adresa) {
    // The database name is the text after the last '/' of the address given by the server.
    return adresa.section(QLatin1Char('/'), -1);
  }
  // Presses the test button with Space while it has focus and reads the result label straight
  // after, since the result is expected by the time the key press returns.
  QString vyzkousej() const {
    zalozky()->setCurrentIndex(4);
    vyzkouset()->setFocus();
    QTest::keyClick(vyzkouset(), Qt::Key_Space);
    return vysledek()->text();
  }
  // One server per test process, shared by all these tests through a reference; each test creates
  // its own database on it.
  ServerVTestu& server = ServerVTestu::jeden();
};

// PGPASSFILE for one test, put back as it was.
class SouborHesel {
 public:
  // Writes one password-file line in the host:port:database:user:password form, with * for any
  // database. The permissions are limited to the owner because libpq ignores a password file that
  // group or others can read.
  SouborHesel(int port, const QString& uzivatel, const QString& heslo)
      : predtim_(qgetenv("PGPASSFILE")) {
    const QString cesta = slozka_.filePath("pgpass");
    QFile f(cesta);
    if (f.open(QIODevice::WriteOnly))
      f.write(QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(port).arg(uzivatel, heslo).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // libpq reads the password file path from this variable, so only connections made while this
    // object lives use the file.
    qputenv("PGPASSFILE", cesta.toLocal8Bit());
  }
  ~SouborHesel() {
    // qgetenv gives a null array when the variable was unset, which tells an unset variable apart
    // from one set to an empty value and restores the right state.
    if (predtim_.isNull())
      qunsetenv("PGPASSFILE");
    else
      qputenv("PGPASSFILE", predtim_);
  }
  SouborHesel(const SouborHesel&) = delete;
  SouborHesel& operator=(const SouborHesel&) = delete;

 private:
  // The destructor body restores the variable before the members are destroyed, so the folder with
  // the file goes away only after the variable no longer points to it.
  QTemporaryDir slozka_;
  QByteArray predtim_;
};

TEST_F(KonfigServerTest, DatabazeProgramuUkazeVerziZTohoCoJeNapsano) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  // Sets the fresh database up as the program's own; the test needs it to get the success message
  // with a version.
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  // The saved settings name another database: the test takes what is on screen.
  zapisSoubor("[Databaze]\r\nDruh=Server\r\nServer=127.0.0.1\r\nDatabaze=jina\r\n");
  const QByteArray predtim = obsahSouboru();
  otevri();
  // The file names a different database; the result must come from the boxes as typed, not from
  // the saved section.
  vyplnServer("127.0.0.1", server.port(), jmenoDatabaze(adresa), "postgres");
  const QString text = vyzkousej();
  db::Pripojeni p;
  // Opens the same address directly to learn the version the success text must quote.
  ASSERT_TRUE(p.otevriServer(adresa)) << p.duvodNeotevreni().toStdString();
  EXPECT_EQ(text,
            u8("Připojení je v pořádku: databáze programu Tarvion (verze %1).").arg(p.verze()));
  EXPECT_TRUE(text.contains("verze"));
  // A busy cursor set during the test must be removed again afterwards.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // Trying saves nothing and closes nothing.
  EXPECT_EQ(obsahSouboru(), predtim);
  EXPECT_EQ(prijato, 0);
  EXPECT_TRUE(okno->isVisible());
  EXPECT_TRUE(odpovidac.zobrazene().empty());

  // A change of what is typed wipes the old answer.
  prepis("Ed_Uzivatel", "jiny");
  EXPECT_TRUE(vysledek()->text().isEmpty());
}

// Chybi names a database that is not there; Cizi takes a fresh database without setting it up;
// Tarvion is set up by ZalozitNaServeru.
enum class DruhDatabaze { Chybi, Cizi, Tarvion };

struct PripadNezdaru {
  const char* nazev;
  DruhDatabaze databaze;
  const char* uzivatel;
  const char* hesloVSouboru;  // nullptr: no password file
  int port;                   // 0: the test server's
  const char* duvod;          // a piece of the reason
};

void PrintTo(const PripadNezdaru& p, std::ostream* os) { *os << p.nazev; }

class KonfigNezdarPripojeniTest : public KonfigServerTest,
                                  public ::testing::WithParamInterface<PripadNezdaru> {};

TEST_P(KonfigNezdarPripojeniTest, UkazeCeskyDuvod) {
  const PripadNezdaru& p = GetParam();
  QString jmeno = QStringLiteral("neni_tu");
  // Every kind except Chybi needs a real database; only Tarvion is also set up for the program.
  if (p.databaze != DruhDatabaze::Chybi) {
    const QString adresa = server.novaDatabaze();
    jmeno = jmenoDatabaze(adresa);
    QString duvod;
    if (p.databaze == DruhDatabaze::Tarvion) {
      ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
    }
  }
  std::unique_ptr<SouborHesel> hesla;
  if (p.hesloVSouboru)
    hesla = std::make_unique<SouborHesel>(server.port(), u8(p.uzivatel), u8(p.hesloVSouboru));
  // Port 0 in a case means the test server's own port. The case with port 1 aims at a port where
  // nothing listens.
  const int port = p.port ? p.port : server.port();
  otevri();
  vyplnServer("127.0.0.1", port, jmeno, u8(p.uzivatel));
  const QString text = vyzkousej();

  // The same reason the program gives when it cannot start on these settings.
  TNastaveniDatabaze n;
  n.druh = TNastaveniDatabaze::Druh::Server;
  n.Server = "127.0.0.1";
  n.Port = port;
  n.Databaze = jmeno;
  n.Uzivatel = u8(p.uzivatel);
  db::Pripojeni primo;
  // Builds the connection from the same settings record the program would load at start, so the
  // dialog's text must equal the startup reason with the failure prefix.
  ASSERT_FALSE(primo.otevriServer(RetezecPripojeni(n)));
  EXPECT_EQ(text, u8("Připojení se nezdařilo: ") + primo.duvodNeotevreni());
  EXPECT_TRUE(text.contains(u8(p.duvod))) << text.toStdString();
  if (p.hesloVSouboru) {
    // The reason shown must never repeat the password taken from the file.
    EXPECT_FALSE(text.contains(u8(p.hesloVSouboru)));
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(odpovidac.zobrazene().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, KonfigNezdarPripojeniTest,
    ::testing::Values(
        PripadNezdaru{"chybejici_databaze", DruhDatabaze::Chybi, "postgres", nullptr, 0,
                      "„neni_tu“ na serveru"},
        PripadNezdaru{"spatne_heslo", DruhDatabaze::Tarvion, ServerVTestu::kUzivatelSHeslem,
                      "spatne-heslo", 0, "chybné jméno nebo heslo"},
        PripadNezdaru{"cizi_databaze", DruhDatabaze::Cizi, "postgres", nullptr, 0,
                      "Databáze na serveru není databází programu Tarvion."},
        PripadNezdaru{"nikdo_neposloucha", DruhDatabaze::Chybi, "postgres", nullptr, 1, "neběží"}),
    [](const ::testing::TestParamInfo<PripadNezdaru>& info) { return info.param.nazev; });

// With the local file chosen the test button is disabled. With the server chosen and port 0, the
// test reports the port range instead of trying to connect.
TEST_F(KonfigDatabazeTest, SMistnimSouboremSeNezkousi) {
  otevri();
  zalozky()->setCurrentIndex(4);
  EXPECT_FALSE(vyzkouset()->isEnabled());
  // The port box cannot hold a bad number while a server is tried either.
  rb("RB_DatabazeServer")->click();
  prepis("Ed_Port", "0");
  vyzkouset()->click();
  EXPECT_EQ(vysledek()->text(), u8("Připojení se nezdařilo: port musí být číslo od 1 do 65535."));
}
}  // namespace
