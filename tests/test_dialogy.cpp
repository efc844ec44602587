/*
 * Checks the program's message boxes, input dialogs, text window, Qt translation loading and
 * command wrapper without a person at the screen. While a SkriptovanyOdpovidac is alive, each
 * dialog the code under test would run modally is handed to the next queued answer: stiskni
 * answers with a standard button, and potom runs a function on the dialog and returns its exec()
 * code. Answers are used in the order they were queued, and zobrazene() records every dialog
 * shown, with its class, title, text, icon, buttons and default. Tests that fix the clock with
 * Hodiny::nastav clear it again in TearDown.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "common/Chyba.h"
#include "common/Hodiny.h"
#include "tests/SkriptovanyOdpovidac.h"
#include "ui/BezpecnyPrikaz.h"
#include "ui/Dialogy.h"
#include "ui/PrekladQt.h"

// Readable failure messages.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// Prints dates in ISO form, so a failed comparison of QDate values shows readable dates.
void PrintTo(const QDate& datum, std::ostream* os) {
  *os << datum.toString(Qt::ISODate).toStdString();
}

namespace {

// Turns UTF-8 source text, such as the Czech literals, into a QString.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Answers a message box with a key the way a user would, on the shown box, and returns
// what exec() would have returned.
SkriptovanyOdpovidac::Odpoved klavesou(Qt::Key klavesa) {
  // The box is shown so the key reaches it, then hidden again. result() holds whatever the key's
  // accept or reject set.
  return [klavesa](QDialog& d) {
    d.show();
    QTest::keyClick(&d, klavesa);
    d.hide();
    return d.result();
  };
}

// Closes a message box with the window's close button.
int zavriOknem(QDialog& d) {
  // close() runs the window's close event; the Esc test expects it to give the same code as Esc.
  d.show();
  d.close();
  return d.result();
}

// Clicks the named button; a disabled button does nothing, as for a user.
SkriptovanyOdpovidac::Odpoved klikni(const char* tlacitko) {
  return [tlacitko](QDialog& d) {
    // Finds the button by object name; EXPECT_NE makes a missing button fail the test instead of
    // being dereferenced.
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(tlacitko));
    EXPECT_NE(b, nullptr) << tlacitko;
    if (b) b->click();
    return d.result();
  };
}

// ---------------------------------------------------------------------------------------
// Message boxes

struct PripadZpravy {
  const char* nazev;
  // Calls the function under test with the given title; functions that take no title ignore it.
  std::function<void(const QString& titulek)> zobraz;
  bool maTitulek;  // takes a caption argument (else always the application title)
  // The icon the box is expected to show.
  QMessageBox::Icon ikona;
};

class ZpravyTest : public ::testing::TestWithParam<PripadZpravy> {};

// Each kind is shown twice, with an empty title and with its own title, and the answers are two Ok
// presses.
TEST_P(ZpravyTest, TitulekIkonaATlacitkoOk) {
  const PripadZpravy& p = GetParam();
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok).stiskni(QMessageBox::Ok);
  p.zobraz(QString());
  p.zobraz(QStringLiteral("Vlastní titulek"));
  ASSERT_EQ(odp.zobrazene().size(), 2u);
  const ZobrazenyDialog& prazdny = odp.zobrazene()[0];
  EXPECT_EQ(prazdny.trida, QStringLiteral("QMessageBox"));
  // An empty title falls back to the application's name.
  EXPECT_EQ(prazdny.titulek, QStringLiteral("Tarvion"));
  EXPECT_EQ(prazdny.text, u8("Zpráva pro uživatele"));
  EXPECT_EQ(prazdny.ikona, p.ikona);
  EXPECT_EQ(prazdny.tlacitka, QMessageBox::StandardButtons(QMessageBox::Ok));
  EXPECT_EQ(prazdny.vychozi, QMessageBox::Ok);
  EXPECT_EQ(odp.zobrazene()[1].titulek,
            p.maTitulek ? u8("Vlastní titulek") : QStringLiteral("Tarvion"));
}

// The text every case shows; the test body checks for the same words.
const QString kZprava = QString::fromUtf8("Zpráva pro uživatele");

INSTANTIATE_TEST_SUITE_P(
    Druhy, ZpravyTest,
    ::testing::Values(
        PripadZpravy{"Zprava", [](const QString&) { Zprava(kZprava); }, false, QMessageBox::NoIcon},
        PripadZpravy{"Informace", [](const QString&) { Informace(kZprava); }, false,
                     QMessageBox::Information},
        PripadZpravy{"InformaceTitulek", [](const QString& t) { InformaceTitulek(t, kZprava); },
                     true, QMessageBox::Information},
        PripadZpravy{"Varovani", [](const QString& t) { Varovani(t, kZprava); }, true,
                     QMessageBox::Warning},
        PripadZpravy{"ChybaAplikace", [](const QString&) { ChybaAplikace(kZprava); }, false,
                     QMessageBox::Critical}),
    [](const ::testing::TestParamInfo<PripadZpravy>& info) {
      // Names each instance after the function under test, so a failure reads as, for example,
      // ZpravyTest.TitulekIkonaATlacitkoOk/Varovani.
      return std::string(info.param.nazev);
    });

struct PripadDotazu {
  DruhDotazu druh;
  QMessageBox::Icon ikona;
  // Whether the box also has a Cancel button.
  bool sisStornem;
};

class DotazTest : public ::testing::TestWithParam<PripadDotazu> {};

// All four kinds use the application's name as title, have Yes and No (and Cancel where asked),
// and make No the default.
TEST_P(DotazTest, VzhledBoxu) {
  const PripadDotazu p = GetParam();
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Yes);
  Dotaz(QString(), QStringLiteral("Opravdu?"), p.druh);
  ASSERT_EQ(odp.zobrazene().size(), 1u);
  const ZobrazenyDialog& z = odp.posledni();
  EXPECT_EQ(z.titulek, QStringLiteral("Tarvion"));
  EXPECT_EQ(z.text, QStringLiteral("Opravdu?"));
  EXPECT_EQ(z.ikona, p.ikona);
  QMessageBox::StandardButtons tlacitka = QMessageBox::Yes | QMessageBox::No;
  if (p.sisStornem) tlacitka |= QMessageBox::Cancel;
  EXPECT_EQ(z.tlacitka, tlacitka);
  EXPECT_EQ(z.vychozi, QMessageBox::No);
}

TEST_P(DotazTest, KodyOdpovedi) {
  const PripadDotazu p = GetParam();
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Yes).stiskni(QMessageBox::No);
  // Yes gives 6 and No gives 7; the explicit title is used as given.
  EXPECT_EQ(Dotaz(QStringLiteral("Varování"), QStringLiteral("Smazat?"), p.druh), 6);
  EXPECT_EQ(Dotaz(QStringLiteral("Varování"), QStringLiteral("Smazat?"), p.druh), 7);
  EXPECT_EQ(odp.posledni().titulek, u8("Varování"));
}

TEST_P(DotazTest, EscAZaviraciTlacitkoOkna) {
  const PripadDotazu p = GetParam();
  // Esc and the window's close button give Zrusit when the box has Cancel, otherwise Ne.
  const int ocekavano = p.sisStornem ? Dialogy::Zrusit : Dialogy::Ne;
  SkriptovanyOdpovidac odp;
  odp.potom(klavesou(Qt::Key_Escape)).potom(zavriOknem);
  EXPECT_EQ(Dotaz(u8("Pozor!"), u8("Uložit změny?"), p.druh), ocekavano) << "Esc";
  EXPECT_EQ(Dotaz(u8("Pozor!"), u8("Uložit změny?"), p.druh), ocekavano) << "close button";
}

// Enter takes the default button, No, for every kind.
TEST_P(DotazTest, EnterVoliVychoziNe) {
  const PripadDotazu p = GetParam();
  SkriptovanyOdpovidac odp;
  odp.potom(klavesou(Qt::Key_Return));
  EXPECT_EQ(Dotaz(QString(), QStringLiteral("Smazat?"), p.druh), Dialogy::Ne);
}

INSTANTIATE_TEST_SUITE_P(
    Druhy, DotazTest,
    ::testing::Values(PripadDotazu{DruhDotazu::AnoNe, QMessageBox::Question, false},
                      PripadDotazu{DruhDotazu::AnoNeVarovani, QMessageBox::Warning, false},
                      PripadDotazu{DruhDotazu::AnoNeZrusit, QMessageBox::Question, true},
                      PripadDotazu{DruhDotazu::AnoNeZrusitVarovani, QMessageBox::Warning, true}));

TEST(Dotaz, StornoDavaDvaJenUDruhuSeStornem) {
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Cancel).stiskni(QMessageBox::Cancel);
  EXPECT_EQ(Dotaz(QString(), QStringLiteral("?"), DruhDotazu::AnoNeZrusit), Dialogy::Zrusit);
  EXPECT_EQ(Dotaz(QString(), QStringLiteral("?"), DruhDotazu::AnoNeZrusitVarovani),
            Dialogy::Zrusit);
}

// Values outside the four kinds show no box and return 0.
TEST(Dotaz, JinyDruhNicNezobraziADavaNulu) {
  SkriptovanyOdpovidac odp;
  for (int druh : {0, 5, -1, 100})
    EXPECT_EQ(Dotaz(QString(), QStringLiteral("?"), static_cast<DruhDotazu>(druh)), 0) << druh;
  EXPECT_TRUE(odp.zobrazene().empty());
}

TEST(Dotaz, TlacitkaJsouCesky) {
  SkriptovanyOdpovidac odp;
  QStringList popisky;
  // Reads the button labels with the & mnemonics removed, then answers Yes to close the box.
  odp.potom([&popisky](QDialog& d) {
    auto& box = static_cast<QMessageBox&>(d);
    for (auto t : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
      popisky << box.button(t)->text().remove(u'&');
    return static_cast<int>(QMessageBox::Yes);
  });
  Dotaz(QString(), QStringLiteral("?"), DruhDotazu::AnoNeZrusit);
  EXPECT_EQ(popisky, (QStringList{"Ano", "Ne", "Storno"}));
}

// Unlike Dotaz, DotazAnoNe makes Yes the default: Enter, the third queued answer, gives 6.
TEST(DotazAnoNe, VychoziJeAno) {
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Yes).stiskni(QMessageBox::No).potom(klavesou(Qt::Key_Return));
  EXPECT_EQ(DotazAnoNe(QString(), u8("Vytvořit novou fakturu?")), 6);
  const ZobrazenyDialog z = odp.posledni();
  EXPECT_EQ(z.titulek, QStringLiteral("Tarvion"));
  EXPECT_EQ(z.ikona, QMessageBox::Question);
  EXPECT_EQ(z.tlacitka, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(z.vychozi, QMessageBox::Yes);
  EXPECT_EQ(DotazAnoNe(QStringLiteral("Nová"), QStringLiteral("?")), 7);
  EXPECT_EQ(odp.posledni().titulek, u8("Nová"));
  EXPECT_EQ(DotazAnoNe(QString(), QStringLiteral("?")), 6) << "Enter answers Yes";
}

TEST(DotazAnoNe, EscJeNe) {
  SkriptovanyOdpovidac odp;
  odp.potom(klavesou(Qt::Key_Escape));
  // Esc on the Yes/No box gives 7, the same code as No.
  EXPECT_EQ(DotazAnoNe(QString(), QStringLiteral("?")), 7);
}

TEST(Zpravy, TextSeNevykladaJakoHtml) {
  SkriptovanyOdpovidac odp;
  QString zobrazeno;
  odp.potom([&zobrazeno](QDialog& d) {
    auto& box = static_cast<QMessageBox&>(d);
    // zobrazeno is only filled when the box is set to plain text, so "<Ses>" is shown literally
    // and not read as a markup tag.
    zobrazeno = box.textFormat() == Qt::PlainText ? box.text() : QString();
    return static_cast<int>(QMessageBox::Ok);
  });
  Informace(QStringLiteral("Soubor <Ses>/Faktura.fr3 nenalezen"));
  EXPECT_EQ(zobrazeno, QStringLiteral("Soubor <Ses>/Faktura.fr3 nenalezen"));
}

// The title is taken from applicationName() when the box is shown. The old name is restored before
// the check, so a failure does not leave the changed name behind for later tests.
TEST(TitulekAplikace, JeNazevAplikace) {
  EXPECT_EQ(Dialogy::titulekAplikace(), QStringLiteral("Tarvion"));
  const QString puvodni = QApplication::applicationName();
  QApplication::setApplicationName(QStringLiteral("Tarvion 2"));
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  Varovani(QString(), QStringLiteral("x"));
  QApplication::setApplicationName(puvodni);
  EXPECT_EQ(odp.posledni().titulek, QStringLiteral("Tarvion 2"));
}

TEST(Vlastnik, BoxPatriHlavnimuOknu) {
  QMainWindow hlavni;
  hlavni.show();
  // A shown main window becomes the owner, and the box is created as its child.
  EXPECT_EQ(Dialogy::vlastnik(), &hlavni);
  SkriptovanyOdpovidac odp;
  QWidget* rodic = nullptr;
  odp.potom([&rodic](QDialog& d) {
    rodic = d.parentWidget();
    return static_cast<int>(QMessageBox::Ok);
  });
  Informace(QStringLiteral("x"));
  EXPECT_EQ(rodic, &hlavni);
}

TEST(Vlastnik, SkryteHlavniOknoNeni) {
  QMainWindow hlavni;
  // A main window that was never shown is not used as the owner.
  EXPECT_EQ(Dialogy::vlastnik(), nullptr);
}

TEST(SpustModalne, BezSkriptuBeziOpravdovyExec) {
  { SkriptovanyOdpovidac odp; }  // the runner is restored when the script ends
  QDialog d;
  QTimer::singleShot(0, &d, [&d] { d.accept(); });
  // With no answer script alive, spustModalne runs the real exec(); the zero-delay timer accepts
  // the dialog once exec()'s event loop starts.
  EXPECT_EQ(Dialogy::spustModalne(d), QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------
// Shared look of the input dialogs

void zkontrolujPasATlacitka(QDialog& d, int okX, int stornoX) {
  // The layout all input dialogs share: a fixed size, the 41 px band Shape1 across the bottom
  // filled with the button colour, a white dialog, two 75×25 buttons on the band at the x
  // positions each dialog passes, and Ok as the default.
  EXPECT_EQ(d.minimumSize(), d.maximumSize()) << "not resizable";
  auto* pas = d.findChild<QFrame*>(QStringLiteral("Shape1"));
  auto* ok = d.findChild<QPushButton*>(QStringLiteral("Tl_Ok"));
  auto* storno = d.findChild<QPushButton*>(QStringLiteral("Tl_Storno"));
  ASSERT_TRUE(pas && ok && storno);
  EXPECT_EQ(pas->geometry(), QRect(0, d.height() - 41, d.width(), 41));
  EXPECT_TRUE(pas->autoFillBackground());
  EXPECT_EQ(pas->palette().color(QPalette::Window),
            QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(d.palette().color(QPalette::Window), QColor(Qt::white));
  for (QPushButton* b : {ok, storno}) {
    EXPECT_EQ(b->size(), QSize(75, 25)) << b->objectName().toStdString();
    EXPECT_TRUE(pas->geometry().contains(b->geometry())) << "buttons sit on the band";
  }
  EXPECT_EQ(ok->x(), okX);
  EXPECT_EQ(storno->x(), stornoX);
  EXPECT_EQ(ok->text(), QStringLiteral("Ok"));
  EXPECT_EQ(storno->text(), QStringLiteral("Storno"));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_FALSE(storno->isDefault());
}

// ---------------------------------------------------------------------------------------
// Number dialog

QLineEdit* editCisla(QDialog& d) {
  // Finds the number box by its object name and fails the test when it is missing.
  auto* ed = d.findChild<QLineEdit*>(QStringLiteral("Ed_CisloReal"));
  EXPECT_NE(ed, nullptr);
  return ed;
}

// Types into the number box (after selecting it all, as a user would over a shown value)
// and confirms.
SkriptovanyOdpovidac::Odpoved napisAPotvrd(const QString& text) {
  // Returns Accepted without clicking Ok, so ZadejCislo checks the text itself after the dialog;
  // the refusal tests show this through the message and the second run that follow.
  return [text](QDialog& d) {
    QLineEdit* ed = editCisla(d);
    if (ed) QTest::keyClicks(ed, text);
    return static_cast<int>(QDialog::Accepted);
  };
}

TEST(ZadejCislo, VzhledOkna) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("ZadejCislo"));
    EXPECT_EQ(d.windowTitle(), u8("DPH"));
    // 214×141 is the size used while the caption is short; TitulekCislaTest covers wider titles.
    EXPECT_EQ(d.size(), QSize(214, 141)) << "a short caption keeps the classic size";
    auto* la = d.findChild<QLabel*>(QStringLiteral("La_Popiska"));
    EXPECT_TRUE(la && la->text() == u8("Zadejte celkovou částku včetně DPH:") && la->wordWrap());
    if (la) {
      EXPECT_EQ(la->geometry(), QRect(8, 8, 201, 33));
    }
    QLineEdit* ed = editCisla(d);
    if (ed) {
      EXPECT_EQ(ed->pos(), QPoint(64, 48));
      EXPECT_EQ(ed->width(), 73);
    }
    zkontrolujPasATlacitka(d, 24, 112);
    return static_cast<int>(QDialog::Rejected);
  });
  double v = 1;
  ZadejCislo(v, u8("DPH"), u8("Zadejte celkovou částku včetně DPH:"));
}

// The caption fits the title bar (bold, centred between the icon and the frame's buttons, as
// window managers such as Openbox draw it: the room for them counts on both sides, 140 px, or
// "Výpočet DPH shora" ends in an ellipsis there); a wider dialog keeps
// the label's margins and the box and buttons around the middle.
class TitulekCislaTest : public ::testing::TestWithParam<const char*> {};

// needed width = width of the title in the bold title-bar font + 140; the outer width is the
// client width + 6 and must be max(220, needed). For "DPH" that gives 220, a client width of 214,
// the classic size.
TEST_P(TitulekCislaTest, OknoJeDostSirokeProTitulek) {
  const QString titulek = u8(GetParam());
  QFont pismo = QApplication::font("QMdiSubWindowTitleBar");
  pismo.setBold(true);
  const int potreba = QFontMetrics(pismo).horizontalAdvance(titulek) + 140;
  SkriptovanyOdpovidac odp;
  odp.potom([&](QDialog& d) {
    const int vnejsi = d.width() + 6;  // a classic frame's borders
    EXPECT_GE(vnejsi, potreba);
    EXPECT_EQ(vnejsi, std::max(220, potreba)) << "no wider than needed";
    const double stred = d.width() / 2.0;
    auto* la = d.findChild<QLabel*>(QStringLiteral("La_Popiska"));
    QLineEdit* ed = editCisla(d);
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("Tl_Ok"));
    auto* storno = d.findChild<QPushButton*>(QStringLiteral("Tl_Storno"));
    if (!la || !ed || !ok || !storno) return static_cast<int>(QDialog::Rejected);
    EXPECT_EQ(la->x(), 8);
    // The label keeps x 8 and a right margin of 214 - 208 = 6 px, whatever the width.
    EXPECT_EQ(d.width() - la->geometry().right(), 214 - 208) << "right margin as designed";
    // In the 214 px client area the box's middle is 6.5 px left of the dialog's, the
    // buttons' 2 px.
    EXPECT_NEAR(ed->geometry().center().x() + 0.5 - stred, -6.5, 1);
    EXPECT_NEAR((ok->x() + storno->geometry().right() + 1) / 2.0 - stred, -2, 1);
    // The buttons stay 88 px apart, as at 24 and 112 in the classic layout.
    EXPECT_EQ(storno->x() - ok->x(), 88);
    EXPECT_EQ(ed->y(), 48);
    zkontrolujPasATlacitka(d, ok->x(), storno->x());
    return static_cast<int>(QDialog::Rejected);
  });
  double v = 1;
  ZadejCislo(v, titulek, u8("Zadejte celkovou částku včetně DPH:"));
}

INSTANTIATE_TEST_SUITE_P(Tabulka, TitulekCislaTest,
                         ::testing::Values("DPH", "Výpočet DPH shora",
                                           "Přepočet ceny položky podle zadané částky včetně "
                                           "DPH"));

// The value 0 is shown as "0"; accepting the unchanged text returns false and leaves v alone.
TEST(ZadejCislo, NulaBezZmenyNeniZmena) {
  SkriptovanyOdpovidac odp;
  QString zobrazeno;
  odp.potom([&zobrazeno](QDialog& d) {
    if (QLineEdit* ed = editCisla(d)) zobrazeno = ed->text();
    return static_cast<int>(QDialog::Accepted);
  });
  double v = 0;
  EXPECT_FALSE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(zobrazeno, QStringLiteral("0"));
  EXPECT_EQ(v, 0.0);
}

TEST(ZadejCislo, VymazanePoleUlozNulu) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    // One Backspace leaves the box empty; an empty box stores 0 and counts as a change.
    if (QLineEdit* ed = editCisla(d)) QTest::keyClick(ed, Qt::Key_Backspace);
    return static_cast<int>(QDialog::Accepted);
  });
  double v = 7.5;
  EXPECT_TRUE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(v, 0.0);
}

struct PripadZadani {
  double vstup;
  const char* napsano;
  bool zmena;
  double vysledek;
};

class ZadejCisloTest : public ::testing::TestWithParam<PripadZadani> {};

// Whether the result counts as a change depends on the text, not the value: 12.5 is shown as
// "12,5", so typing "12,5" is no change while "12,50" is one, though both give 12.5.
TEST_P(ZadejCisloTest, NapsanyText) {
  const PripadZadani p = GetParam();
  SkriptovanyOdpovidac odp;
  odp.potom(napisAPotvrd(u8(p.napsano)));
  double v = p.vstup;
  EXPECT_EQ(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")), p.zmena) << p.napsano;
  EXPECT_EQ(v, p.vysledek) << p.napsano;
}

// Comma is the decimal mark; blanks, and dots in groups of three, separate thousands; letters
// never reach the box; a dot that does not group three digits, as in "1.5" or "1234.5", is read as
// the decimal mark.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, ZadejCisloTest,
    ::testing::Values(PripadZadani{0, "1.234,5", true, 1234.5},
                      PripadZadani{12.5, "12,50", true, 12.5},  // another text is a change
                      PripadZadani{12.5, "12,5", false, 12.5}, PripadZadani{0, "121", true, 121},
                      PripadZadani{0, "-3,25", true, -3.25}, PripadZadani{0, ",5", true, 0.5},
                      PripadZadani{0, "5,", true, 5},
                      PripadZadani{1, "1 000 000", true, 1000000},  // blanks group thousands
                      PripadZadani{1, "1.234.567", true, 1234567},  // so do dots by three
                      PripadZadani{1, "12abc", true, 12},           // letters are not typed
                      PripadZadani{1, "1.5", true, 1.5},            // a dot that groups nothing
                      PripadZadani{1, "0.125", true, 0.125},
                      PripadZadani{1, "1234.5", true, 1234.5},
                      PripadZadani{1, "   ", true, 0}));  // blanks alone are an empty box

// The text the dialog shows when it is run again after a refusal, then Storno.
SkriptovanyOdpovidac::Odpoved prectiAZrus(QString* text) {
  // Reads the text shown in the reopened dialog, then cancels it, so the caller's refusal loop
  // ends.
  return [text](QDialog& d) {
    if (QLineEdit* ed = editCisla(d)) *text = ed->text();
    return static_cast<int>(QDialog::Rejected);
  };
}

// Ctrl+V puts "abc" into the box past the key filter. On Ok it is refused with a message, the
// dialog opens again still showing "abc", and v stays 5.
TEST(ZadejCislo, VlozenyNesmyslSeOdmitneAZustaneVOkne) {
  QApplication::clipboard()->setText(QStringLiteral("abc"));
  SkriptovanyOdpovidac odp;
  QString poVlozeni;
  QString znovu;
  odp.potom([&poVlozeni](QDialog& d) {
       QLineEdit* ed = editCisla(d);
       if (!ed) return static_cast<int>(QDialog::Rejected);
       QTest::keyClick(ed, Qt::Key_V, Qt::ControlModifier);
       poVlozeni = ed->text();
       return static_cast<int>(QDialog::Accepted);
     })
      .stiskni(QMessageBox::Ok)
      .potom(prectiAZrus(&znovu));
  double v = 5;
  EXPECT_FALSE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(poVlozeni, QStringLiteral("abc")) << "Ctrl+V must get past the key filter";
  EXPECT_EQ(odp.texty(), QStringList{u8("„abc“ není platné číslo.")});
  EXPECT_EQ(znovu, QStringLiteral("abc")) << "what was typed is not lost";
  EXPECT_EQ(v, 5.0);
}

TEST(ZadejCislo, FiltrKlavesPropoustiJenCisliceAOddelovace) {
  SkriptovanyOdpovidac odp;
  QString text;
  odp.potom([&text](QDialog& d) {
    QLineEdit* ed = editCisla(d);
    if (!ed) return static_cast<int>(QDialog::Rejected);
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClicks(ed, QStringLiteral("1a 2x34,;5E+."));
    QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, u8("ě"), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Click, ed, Qt::Key_unknown, u8("\u00a0"), Qt::NoModifier);
    text = ed->text();
    // Cursor keys, Delete and Backspace are not characters and still work.
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClick(ed, Qt::Key_Backspace);
    QTest::keyClick(ed, Qt::Key_Home);
    QTest::keyClick(ed, Qt::Key_Delete);
    QTest::keyClicks(ed, QStringLiteral("-9"));
    return static_cast<int>(QDialog::Accepted);
  });
  double v = 0;
  EXPECT_TRUE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(text, u8("1 234,5.\u00a0"));
  EXPECT_EQ(v, -9234.5);
}

TEST(ZadejCislo, StornoNemeniHodnotu) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    if (QLineEdit* ed = editCisla(d)) QTest::keyClicks(ed, QStringLiteral("99"));
    return static_cast<int>(QDialog::Rejected);
  });
  double v = 3.5;
  EXPECT_FALSE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(v, 3.5);
}

// The shown "1" is replaced by the typed "42", so the first Enter stores 42; the second run types
// "42" again, and Esc discards it.
TEST(ZadejCislo, EnterPotvrzujeEscRusi) {
  SkriptovanyOdpovidac odp;
  auto klavesaPoZapisu = [](Qt::Key klavesa) {
    return [klavesa](QDialog& d) {
      d.show();
      QLineEdit* ed = editCisla(d);
      if (ed) {
        QTest::keyClicks(ed, QStringLiteral("42"));
        QTest::keyClick(ed, klavesa);
      }
      d.hide();
      return d.result();
    };
  };
  odp.potom(klavesaPoZapisu(Qt::Key_Return)).potom(klavesaPoZapisu(Qt::Key_Escape));
  double v = 1;
  EXPECT_TRUE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(v, 42.0);
  EXPECT_FALSE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(v, 42.0);
}

// Storno first, then Ok: each run types "8" over the shown value, and only the Ok run stores it.
TEST(ZadejCislo, TlacitkaOkAStorno) {
  SkriptovanyOdpovidac odp;
  auto napisAKlikni = [](const char* tlacitko) {
    return [tlacitko](QDialog& d) {
      if (QLineEdit* ed = editCisla(d)) QTest::keyClicks(ed, QStringLiteral("8"));
      return klikni(tlacitko)(d);
    };
  };
  odp.potom(napisAKlikni("Tl_Storno")).potom(napisAKlikni("Tl_Ok"));
  double v = 1;
  EXPECT_FALSE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(v, 1.0);
  EXPECT_TRUE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_EQ(v, 8.0);
}

struct PripadNeplatneho {
  const char* napsano;
  const char* zprava;
};

// Prints a case as its typed text, so a failing instance shows what was entered.
void PrintTo(const PripadNeplatneho& p, std::ostream* os) { *os << '"' << p.napsano << '"'; }

class NeplatneCisloTest : public ::testing::TestWithParam<PripadNeplatneho> {};

// A refused text is a message and not an exception. Three dialogs are recorded: the number dialog,
// the reason with the Information icon, and the dialog again, showing the same text; v is
// unchanged and the dialog is deleted once ZadejCislo returns.
TEST_P(NeplatneCisloTest, DuvodSeRekneAOknoZustaneSNapsanym) {
  const QString napsano = u8(GetParam().napsano);
  SkriptovanyOdpovidac odp;
  QPointer<QDialog> okno;
  QString znovu;
  odp.potom([&okno, napsano](QDialog& d) {
       okno = &d;
       return napisAPotvrd(napsano)(d);
     })
      .stiskni(QMessageBox::Ok)
      .potom(prectiAZrus(&znovu));
  double v = 2.5;
  EXPECT_NO_THROW(EXPECT_FALSE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P"))));
  ASSERT_EQ(odp.zobrazene().size(), 3u) << "the dialog, the reason, the dialog again";
  EXPECT_EQ(odp.zobrazene()[1].text, u8(GetParam().zprava));
  EXPECT_EQ(odp.zobrazene()[1].ikona, QMessageBox::Information);
  EXPECT_EQ(odp.zobrazene()[2].nazev, QStringLiteral("ZadejCislo"));
  EXPECT_EQ(znovu, napsano);
  EXPECT_EQ(v, 2.5);
  EXPECT_TRUE(okno.isNull()) << "the dialog is gone once it returns";
}

// Malformed texts get "není platné číslo"; a dot followed by exactly three digits could mean
// either reading, so it gets the hint with both readings written out.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, NeplatneCisloTest,
    ::testing::Values(PripadNeplatneho{"1,2,3", "„1,2,3“ není platné číslo."},
                      PripadNeplatneho{"5-", "„5-“ není platné číslo."},
                      PripadNeplatneho{"--5", "„--5“ není platné číslo."},
                      PripadNeplatneho{"-", "„-“ není platné číslo."},
                      PripadNeplatneho{",", "„,“ není platné číslo."},
                      PripadNeplatneho{"1-2", "„1-2“ není platné číslo."},
                      PripadNeplatneho{"1.23,5", "„1.23,5“ není platné číslo."},
                      PripadNeplatneho{"1.2.3,4,5,", "„1.2.3,4,5,“ není platné číslo."},
                      PripadNeplatneho{"1.500",
                                       "„1.500“ není jednoznačné: desetinnou část oddělte čárkou "
                                       "(1,5), tisíce mezerou (1 500)."},
                      PripadNeplatneho{"-12.345",
                                       "„-12.345“ není jednoznačné: desetinnou část oddělte "
                                       "čárkou (-12,345), tisíce mezerou (-12 345)."}));

// Run through BezpecnyPrikaz, so any exception would show an error box and skip dobehl; after one
// refusal "1 500,5" is accepted as 1500.5.
TEST(ZadejCislo, NeplatneCisloSeOpraviVOkne) {
  SkriptovanyOdpovidac odp;
  odp.potom(napisAPotvrd(QStringLiteral("1,2,3"))).stiskni(QMessageBox::Ok).potom([](QDialog& d) {
    QLineEdit* ed = editCisla(d);
    if (!ed) return static_cast<int>(QDialog::Rejected);
    ed->selectAll();
    QTest::keyClicks(ed, QStringLiteral("1 500,5"));
    return klikni("Tl_Ok")(d);
  });
  double v = 1;
  bool dobehl = false;
  BezpecnyPrikaz([&] {
    EXPECT_TRUE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
    dobehl = true;
  });
  EXPECT_TRUE(dobehl) << "no error leaves the dialog";
  EXPECT_EQ(v, 1500.5);
  EXPECT_EQ(odp.texty(), QStringList{u8("„1,2,3“ není platné číslo.")});
}

// Ok and Enter on a shown dialog: a refused text keeps it open, a good one closes it.
TEST(ZadejCislo, OkAEnterNeplatneNezavrou) {
  // Ok and then Enter on "1.500" each show the reason and leave the same dialog open. Three
  // Backspaces leave "1.", which Enter accepts as 1. The dialog is recorded once and the reason
  // twice.
  SkriptovanyOdpovidac odp;
  bool otevrenoPoKliku = false;
  bool otevrenoPoEnteru = false;
  QString poEnteru;
  odp.potom([&](QDialog& d) {
       QLineEdit* ed = editCisla(d);
       QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("Tl_Ok"));
       if (!ed || !ok) return static_cast<int>(QDialog::Rejected);
       QTest::keyClicks(ed, QStringLiteral("1.500"));
       ok->click();
       otevrenoPoKliku = d.isVisible() && d.result() != QDialog::Accepted;
       QTest::keyClick(ed, Qt::Key_Return);
       otevrenoPoEnteru = d.isVisible() && d.result() != QDialog::Accepted;
       poEnteru = ed->text();
       QTest::keyClick(ed, Qt::Key_Backspace);
       QTest::keyClick(ed, Qt::Key_Backspace);
       QTest::keyClick(ed, Qt::Key_Backspace);
       QTest::keyClick(ed, Qt::Key_Return);
       return d.result();
     })
      .stiskni(QMessageBox::Ok)
      .stiskni(QMessageBox::Ok);
  double v = 0;
  EXPECT_TRUE(ZadejCislo(v, QStringLiteral("T"), QStringLiteral("P")));
  EXPECT_TRUE(otevrenoPoKliku);
  EXPECT_TRUE(otevrenoPoEnteru);
  EXPECT_EQ(poEnteru, QStringLiteral("1.500"));
  EXPECT_EQ(odp.zobrazene().size(), 3u) << "the dialog once, the reason twice";
  EXPECT_EQ(v, 1.0) << "\"1.\" left: the dot ends the number";
}

struct PripadFormatu {
  double hodnota;
  const char* text;
};

class ObecnyFormatTest : public ::testing::TestWithParam<PripadFormatu> {};

// Comma as the decimal mark, at most 15 significant digits (1/3 gives 0,333333333333333), and -0
// printed as "0". Exponent form starts below 0.00001 (0.000001 gives "1E-6") and at 15 integer
// digits: 99999999999999 stays plain, 123456789012345 does not. nextafter(10, 0) rounds to "10".
TEST_P(ObecnyFormatTest, Tabulka) {
  EXPECT_EQ(ObecnyFormat(GetParam().hodnota), u8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, ObecnyFormatTest,
    ::testing::Values(
        PripadFormatu{0, "0"}, PripadFormatu{-0.0, "0"}, PripadFormatu{12.5, "12,5"},
        PripadFormatu{1234567.25, "1234567,25"}, PripadFormatu{-3, "-3"}, PripadFormatu{0.1, "0,1"},
        PripadFormatu{0.1 + 0.2, "0,3"}, PripadFormatu{1.0 / 3, "0,333333333333333"},
        PripadFormatu{2.0 / 3, "0,666666666666667"}, PripadFormatu{100, "100"},
        PripadFormatu{1000000, "1000000"}, PripadFormatu{0.00001, "0,00001"},
        PripadFormatu{0.000012, "0,000012"}, PripadFormatu{0.000001, "1E-6"},
        PripadFormatu{-0.0000015, "-1,5E-6"}, PripadFormatu{99999999999999, "99999999999999"},
        PripadFormatu{123456789012345, "1,23456789012345E14"}, PripadFormatu{1.5e15, "1,5E15"},
        PripadFormatu{std::nextafter(10.0, 0.0), "10"}));

// ---------------------------------------------------------------------------------------
// Date dialog

QCalendarWidget* kalendar(QDialog& d) {
  // Finds the calendar by object name and fails the test when it is missing.
  auto* k = d.findChild<QCalendarWidget*>(QStringLiteral("MonthCalendar1"));
  EXPECT_NE(k, nullptr);
  return k;
}

QPushButton* tlacitkoOk(QDialog& d) {
  auto* ok = d.findChild<QPushButton*>(QStringLiteral("Tl_Ok"));
  EXPECT_NE(ok, nullptr);
  return ok;
}

// Clicks a day in the calendar (the signal a mouse click on a day gives) and then Ok.
SkriptovanyOdpovidac::Odpoved vyberDen(const QDate& den) {
  // setSelectedDate does not emit clicked, so the signal is emitted as a mouse click on the day
  // would, and then Ok is clicked.
  return [den](QDialog& d) {
    QCalendarWidget* k = kalendar(d);
    if (!k) return static_cast<int>(QDialog::Rejected);
    k->setSelectedDate(den);
    emit k->clicked(den);
    return klikni("Tl_Ok")(d);
  };
}

class DatumTest : public ::testing::Test {
 protected:
  // Passes an empty QDateTime, so a time fixed by one test does not carry into the next.
  void TearDown() override { Hodiny::nastav(QDateTime()); }
};

TEST_F(DatumTest, VzhledOkna) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("ZadejDatum"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Datum"));
    QCalendarWidget* k = kalendar(d);
    if (k) {
      EXPECT_EQ(k->pos(), QPoint(8, 8));
      // The calendar opens on the given date, in its month and year, with Monday as the first day
      // of the week.
      EXPECT_EQ(k->selectedDate(), QDate(2024, 3, 5));
      EXPECT_EQ(k->monthShown(), 3);
      EXPECT_EQ(k->yearShown(), 2024);
      auto* pas = d.findChild<QFrame*>(QStringLiteral("Shape1"));
      if (pas) {
        EXPECT_LE(k->geometry().bottom(), pas->y()) << "the calendar stays above the band";
      }
      EXPECT_LE(k->geometry().right(), d.width());
      EXPECT_GE(k->height(), k->minimumSizeHint().height());
      EXPECT_GE(k->width(), k->minimumSizeHint().width());
      EXPECT_EQ(k->firstDayOfWeek(), Qt::Monday);
    }
    zkontrolujPasATlacitka(d, 16, 112);
    return static_cast<int>(QDialog::Rejected);
  });
  QDate datum(2024, 3, 5);
  EXPECT_FALSE(ZadejDatum(datum, QStringLiteral("Datum")));
  EXPECT_EQ(datum, QDate(2024, 3, 5));
}

// The calendar's own view, which has the keyboard focus inside it.
QWidget* dnyKalendare(QCalendarWidget* k) {
  // Finds the view inside QCalendarWidget by Qt's own object name; key events must go to it to
  // move the selection.
  auto* dny = k->findChild<QAbstractItemView*>(QStringLiteral("qt_calendar_calendarview"));
  EXPECT_NE(dny, nullptr);
  return dny;
}

// Ok starts disabled and a click on a day enables it. Emitting clicked without setSelectedDate
// leaves 5 March selected, so confirming returns false.
TEST_F(DatumTest, OkZakazaneDokudNeniDenVybranMysiNeboSipkami) {
  SkriptovanyOdpovidac odp;
  bool zakazanoNaZacatku = false;
  bool povolenoPoKliku = false;
  odp.potom([&](QDialog& d) {
    QCalendarWidget* k = kalendar(d);
    QPushButton* ok = tlacitkoOk(d);
    if (!k || !ok) return static_cast<int>(QDialog::Rejected);
    zakazanoNaZacatku = !ok->isEnabled();
    emit k->clicked(QDate(2024, 3, 9));
    povolenoPoKliku = ok->isEnabled();
    ok->click();
    return d.result();
  });
  QDate datum(2024, 3, 5);
  EXPECT_FALSE(ZadejDatum(datum, QStringLiteral("Datum"))) << "the day given, confirmed";
  EXPECT_TRUE(zakazanoNaZacatku);
  EXPECT_TRUE(povolenoPoKliku);
}

// From 5 March, Right gives 6 March and Down gives 13 March; arrow keys enable Ok, and Enter
// confirms.
TEST_F(DatumTest, SipkyVyberouDenAEnterHoPotvrdi) {
  SkriptovanyOdpovidac odp;
  bool povolenoPoSipce = false;
  odp.potom([&](QDialog& d) {
    QCalendarWidget* k = kalendar(d);
    QPushButton* ok = tlacitkoOk(d);
    if (!k || !ok) return static_cast<int>(QDialog::Rejected);
    d.show();
    QWidget* dny = dnyKalendare(k);
    if (!dny) return static_cast<int>(QDialog::Rejected);
    dny->setFocus();
    QTest::keyClick(dny, Qt::Key_Right);
    QTest::keyClick(dny, Qt::Key_Down);
    povolenoPoSipce = ok->isEnabled();
    QTest::keyClick(dny, Qt::Key_Return);
    const int r = d.result();
    d.hide();
    return r;
  });
  QDate datum(2024, 3, 5);
  EXPECT_TRUE(ZadejDatum(datum, QStringLiteral("Datum")));
  EXPECT_TRUE(povolenoPoSipce);
  EXPECT_EQ(datum, QDate(2024, 3, 13));
}

// Enter on the given day returns false and leaves the date at 5 March.
TEST_F(DatumTest, EnterNaDanemDniJeBezZmeny) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    QCalendarWidget* k = kalendar(d);
    if (!k) return static_cast<int>(QDialog::Rejected);
    d.show();
    QWidget* dny = dnyKalendare(k);
    if (dny) QTest::keyClick(dny, Qt::Key_Return);
    const int r = d.result();
    d.hide();
    return r;
  });
  QDate datum(2024, 3, 5);
  EXPECT_FALSE(ZadejDatum(datum, QStringLiteral("Datum"))) << "confirmed, but nothing changed";
}

// Moving to the previous month with the arrow button also enables Ok.
TEST_F(DatumTest, KlikNaSipkuMesiceTakePovoliOk) {
  SkriptovanyOdpovidac odp;
  bool povoleno = false;
  odp.potom([&](QDialog& d) {
    QCalendarWidget* k = kalendar(d);
    if (!k) return static_cast<int>(QDialog::Rejected);
    d.show();
    auto* sipka = k->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"));
    EXPECT_NE(sipka, nullptr);
    if (sipka) QTest::mouseClick(sipka, Qt::LeftButton);
    QPushButton* ok = tlacitkoOk(d);
    povoleno = ok && ok->isEnabled();
    d.hide();
    return static_cast<int>(QDialog::Rejected);
  });
  QDate datum(2024, 3, 5);
  ZadejDatum(datum, QStringLiteral("Datum"));
  EXPECT_TRUE(povoleno);
}

// Confirming the same day returns false.
TEST_F(DatumTest, StejneDatumNeniZmena) {
  SkriptovanyOdpovidac odp;
  odp.potom(vyberDen(QDate(2024, 3, 5)));
  QDate datum(2024, 3, 5);
  EXPECT_FALSE(ZadejDatum(datum, QStringLiteral("Datum")));
  EXPECT_EQ(datum, QDate(2024, 3, 5));
}

TEST_F(DatumTest, StornoNicNemeni) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    if (QCalendarWidget* k = kalendar(d)) {
      k->setSelectedDate(QDate(2024, 4, 1));
      emit k->clicked(QDate(2024, 4, 1));
    }
    return klikni("Tl_Storno")(d);
  });
  QDate datum(2024, 3, 5);
  EXPECT_FALSE(ZadejDatum(datum, QStringLiteral("Datum")));
  EXPECT_EQ(datum, QDate(2024, 3, 5));
}

// With the third argument true, confirming the very date passed in still counts as a change,
// unlike StejneDatumNeniZmena.
TEST_F(DatumTest, PrazdnePoleUloziIDnesek) {
  SkriptovanyOdpovidac odp;
  odp.potom(vyberDen(QDate(2025, 6, 15)));
  QDate datum(2025, 6, 15);  // the caller's "today" for an empty field
  EXPECT_TRUE(ZadejDatum(datum, QStringLiteral("Datum"), true));
  EXPECT_EQ(datum, QDate(2025, 6, 15));
}

// An invalid date shows the day from Hodiny, 15 June 2025, and confirming it is a change.
TEST_F(DatumTest, NeplatneDatumUkazeDnesekAPotvrzeniJeZmena) {
  Hodiny::nastav(QDateTime(QDate(2025, 6, 15), QTime(10, 30)));
  SkriptovanyOdpovidac odp;
  QDate zobrazeno;
  odp.potom([&zobrazeno](QDialog& d) {
    if (QCalendarWidget* k = kalendar(d)) zobrazeno = k->selectedDate();
    return vyberDen(zobrazeno)(d);
  });
  QDate datum;
  EXPECT_TRUE(ZadejDatum(datum, QStringLiteral("Datum")));
  EXPECT_EQ(zobrazeno, QDate(2025, 6, 15));
  EXPECT_EQ(datum, QDate(2025, 6, 15));
}

// ---------------------------------------------------------------------------------------
// Year dialog

QStringList polozky(QComboBox* c) {
  QStringList vysledek;
  for (int i = 0; i < c->count(); ++i) vysledek << c->itemText(i);
  return vysledek;
}

// Years from od down to do_ inclusive, newest first.
QStringList roky(int od, int do_) {
  QStringList vysledek;
  for (int r = od; r >= do_; --r) vysledek << QString::number(r);
  return vysledek;
}

struct PripadRoku {
  uint16_t vstup;
  int od;
  int do_;
};

class RokTest : public ::testing::TestWithParam<PripadRoku> {
 protected:
  // Fixes the clock at 20 May 2025, so the newest year offered is 2025.
  void SetUp() override { Hodiny::nastav(QDateTime(QDate(2025, 5, 20), QTime(9, 0))); }
  void TearDown() override { Hodiny::nastav(QDateTime()); }
};

// The list runs from the later of 2025 and the input year down to the earlier of 2015 and the
// input year. Input 2010 gives 2025 to 2010, and 2027 gives 2027 to 2015. The combo is not
// editable, and accepting the same year still returns true.
TEST_P(RokTest, SeznamRokuAVybrany) {
  const PripadRoku p = GetParam();
  SkriptovanyOdpovidac odp;
  QStringList seznam;
  QString vybrano;
  bool upravitelny = true;
  odp.potom([&](QDialog& d) {
    auto* c = d.findChild<QComboBox*>(QStringLiteral("CBox_Rok"));
    EXPECT_NE(c, nullptr);
    if (!c) return static_cast<int>(QDialog::Rejected);
    seznam = polozky(c);
    vybrano = c->currentText();
    upravitelny = c->isEditable();
    return static_cast<int>(QDialog::Accepted);
  });
  uint16_t rok = p.vstup;
  EXPECT_TRUE(ZadejRok(rok, 2015, QStringLiteral("Nastavte rok"))) << "equal year is still true";
  EXPECT_EQ(seznam, roky(p.od, p.do_));
  EXPECT_EQ(vybrano, QString::number(p.vstup));
  EXPECT_FALSE(upravitelny);
  EXPECT_EQ(rok, p.vstup);
}

INSTANTIATE_TEST_SUITE_P(Tabulka, RokTest,
                         ::testing::Values(PripadRoku{2018, 2025, 2015},
                                           PripadRoku{2010, 2025, 2010},
                                           PripadRoku{2027, 2027, 2015},
                                           PripadRoku{2025, 2025, 2015},
                                           PripadRoku{2015, 2025, 2015}));

class RokDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { Hodiny::nastav(QDateTime(QDate(2025, 5, 20), QTime(9, 0))); }
  void TearDown() override { Hodiny::nastav(QDateTime()); }
};

TEST_F(RokDialogTest, VzhledOkna) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("ZadejRok"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nastavte rok"));
    auto* c = d.findChild<QComboBox*>(QStringLiteral("CBox_Rok"));
    if (c) {
      EXPECT_EQ(c->pos(), QPoint(64, 32));
      EXPECT_EQ(c->width(), 81);
      EXPECT_EQ(c->maxVisibleItems(), 7);
    }
    zkontrolujPasATlacitka(d, 16, 112);
    QPushButton* ok = tlacitkoOk(d);
    if (ok) {
      // Unlike the date dialog, Ok is enabled from the start.
      EXPECT_TRUE(ok->isEnabled());
      EXPECT_EQ(ok->y(), 120);
    }
    return static_cast<int>(QDialog::Rejected);
  });
  uint16_t rok = 2020;
  ZadejRok(rok, 2015, QStringLiteral("Nastavte rok"));
}

// The list drops down seven years high whatever the style (Fusion shows the combo's popup
// as a menu of every item unless told otherwise), and scrolls to the rest.
TEST_F(RokDialogTest, RozbalenySeznamMaSedmRadku) {
  // 1990 to 2025 are 36 years. Only rows that lie wholly inside the viewport are counted, and the
  // viewport height divided by the row height must be 7, so no part of an eighth row shows.
  SkriptovanyOdpovidac odp;
  int radku = 0;
  int vsech = 0;
  bool posuvnik = false;
  odp.potom([&](QDialog& d) {
    auto* c = d.findChild<QComboBox*>(QStringLiteral("CBox_Rok"));
    if (!c) return static_cast<int>(QDialog::Rejected);
    vsech = c->count();
    c->showPopup();
    QAbstractItemView* v = c->view();
    const int vyskaRadku = v->sizeHintForRow(0);
    EXPECT_GT(vyskaRadku, 0);
    if (vyskaRadku > 0) {
      const QRect plocha = v->viewport()->rect();
      for (int i = 0; i < c->count(); ++i) {
        const QRect r = v->visualRect(c->model()->index(i, 0));
        if (r.top() >= 0 && r.bottom() <= plocha.bottom()) ++radku;
      }
      EXPECT_EQ(plocha.height() / vyskaRadku, 7) << "no part of an eighth row";
    }
    posuvnik = v->verticalScrollBar()->isVisible();
    c->hidePopup();
    return static_cast<int>(QDialog::Rejected);
  });
  uint16_t rok = 2020;
  ZadejRok(rok, 1990, QStringLiteral("Nastavte rok"));
  EXPECT_EQ(vsech, 36);
  EXPECT_EQ(radku, 7);
  EXPECT_TRUE(posuvnik);
}

TEST_F(RokDialogTest, VyberJinehoRoku) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    auto* c = d.findChild<QComboBox*>(QStringLiteral("CBox_Rok"));
    // Picks 2019 by its text; Ok then stores it in rok.
    if (c) c->setCurrentIndex(c->findText(QStringLiteral("2019")));
    return klikni("Tl_Ok")(d);
  });
  uint16_t rok = 2024;
  EXPECT_TRUE(ZadejRok(rok, 2015, QStringLiteral("Nastavte rok")));
  EXPECT_EQ(rok, 2019);
}

TEST_F(RokDialogTest, StornoNicNemeni) {
  SkriptovanyOdpovidac odp;
  odp.potom([](QDialog& d) {
    auto* c = d.findChild<QComboBox*>(QStringLiteral("CBox_Rok"));
    // Selecting the first year and then Storno leaves rok at 2018.
    if (c) c->setCurrentIndex(0);
    return klikni("Tl_Storno")(d);
  });
  uint16_t rok = 2018;
  EXPECT_FALSE(ZadejRok(rok, 2015, QStringLiteral("Nastavte rok")));
  EXPECT_EQ(rok, 2018);
}

// ---------------------------------------------------------------------------------------
// Text window

TEST(ZobrazText, RadkyTitulekAPosuvnik) {
  SkriptovanyOdpovidac odp;
  QString text;
  bool jenProCteni = false;
  Qt::ScrollBarPolicy svisly = Qt::ScrollBarAsNeeded;
  QString titulek;
  bool vyplnuje = false;
  int tlacitek = -1;
  // Reads everything from the dialog and cancels it, so the same reader can serve both calls.
  auto precti = [&](QDialog& d) {
    titulek = d.windowTitle();
    auto* memo = d.findChild<QPlainTextEdit*>();
    EXPECT_NE(memo, nullptr);
    EXPECT_EQ(d.objectName(), QStringLiteral("ZobrazText"));
    if (memo) {
      text = memo->toPlainText();
      jenProCteni = memo->isReadOnly();
      svisly = memo->verticalScrollBarPolicy();
      vyplnuje = memo->geometry() == d.rect();
    }
    tlacitek = static_cast<int>(d.findChildren<QPushButton*>().size());
    return static_cast<int>(QDialog::Rejected);
  };
  odp.potom(precti);
  ZobrazText(u8("Koeficienty DPH pro jednotlivé sazby"),
             u8("DPH 21%   0,1736\r\nDPH 15%   0,1304\r\nDPH 10%   0,0909"), false);
  EXPECT_EQ(titulek, u8("Koeficienty DPH pro jednotlivé sazby"));
  // CR LF in the given text becomes LF. The box is read-only, fills the whole dialog and has no
  // buttons, and the third argument false turns the vertical scroll bar off.
  EXPECT_EQ(text, u8("DPH 21%   0,1736\nDPH 15%   0,1304\nDPH 10%   0,0909"));
  EXPECT_TRUE(jenProCteni);
  EXPECT_EQ(svisly, Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(vyplnuje);
  EXPECT_EQ(tlacitek, 0);

  odp.potom(precti);
  ZobrazText(QString(), QStringLiteral("x"), true);
  // An empty title falls back to the application's name, and true turns the scroll bar on for
  // good.
  EXPECT_EQ(titulek, QStringLiteral("Tarvion"));
  EXPECT_EQ(svisly, Qt::ScrollBarAlwaysOn);
}

// ---------------------------------------------------------------------------------------
// Qt's own texts

class PrekladQtTest : public ::testing::Test {
 protected:
  // Other tests expect Qt as it is without the program's start-up.
  void TearDown() override {
    // Removes and deletes every translator that is a direct child of the application object, which
    // is where the tests count the ones NactiPrekladQt installs.
    for (QTranslator* t : qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly)) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
  static int prekladu() {
    return static_cast<int>(
        qApp->findChildren<QTranslator*>(QString(), Qt::FindDirectChildrenOnly).size());
  }
};

// Skipped when Qt's Czech catalogue is missing. A second call installs nothing more, and Qt's own
// dialog and button texts come out in Czech.
TEST_F(PrekladQtTest, DialogyATlacitkaQtJsouCesky) {
  const QString slozka = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  if (!QFileInfo::exists(slozka + QStringLiteral("/qtbase_cs.qm")))
    GTEST_SKIP() << "Qt's Czech translations are not installed (qt6-translations-l10n)";
  ASSERT_TRUE(ui::NactiPrekladQt());
  const int nainstalovano = prekladu();
  EXPECT_TRUE(ui::NactiPrekladQt());
  EXPECT_EQ(prekladu(), nainstalovano) << "a second call adds nothing";

  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), u8("&Uložit"));
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), u8("&Otevřít"));
  EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "&Print"), u8("&Tisk"));
  QDialogButtonBox tlacitka(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  EXPECT_EQ(tlacitka.button(QDialogButtonBox::Save)->text().remove(u'&'), u8("Uložit"));
  EXPECT_EQ(tlacitka.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u8("Zrušit"));
}

// A folder with no catalogue gives false, installs no translator, and leaves Qt's texts in
// English.
TEST_F(PrekladQtTest, BezKataloguZustaneAnglicky) {
  QTemporaryDir prazdna;
  ASSERT_TRUE(prazdna.isValid());
  EXPECT_FALSE(ui::NactiPrekladQt(prazdna.path()));
  EXPECT_EQ(prekladu(), 0);
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Save"));
}

// ---------------------------------------------------------------------------------------
// Shell

TEST(OtevriDokument, NeexistujiciCilNeotevre) {
  // An empty path, a blank one and a path that does not exist all return false.
  EXPECT_FALSE(OtevriDokument(QString(), QString()));
  EXPECT_FALSE(OtevriDokument(QStringLiteral("   "), QStringLiteral("x")));
  EXPECT_FALSE(OtevriDokument(QStringLiteral("neexistujici-slozka/napoveda.pdf"), QString()));
}

// ---------------------------------------------------------------------------------------
// Commands

TEST(BezpecnyPrikaz, ChybaSeUkazeSVlastnimTextem) {
  // A thrown Chyba becomes an error box showing its own text, with the application's name as
  // title, the Critical icon and only Ok.
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  BezpecnyPrikaz([] { throw Chyba(u8("Soubor databáze nelze otevřít.")); });
  ASSERT_EQ(odp.zobrazene().size(), 1u);
  EXPECT_EQ(odp.posledni().text, u8("Soubor databáze nelze otevřít."));
  EXPECT_EQ(odp.posledni().titulek, QStringLiteral("Tarvion"));
  EXPECT_EQ(odp.posledni().ikona, QMessageBox::Critical);
  EXPECT_EQ(odp.posledni().tlacitka, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// The what() of a standard exception is read as UTF-8, so the Czech letters come through intact.
TEST(BezpecnyPrikaz, StandardniVyjimkaJakoUtf8) {
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  BezpecnyPrikaz([] { throw std::runtime_error("Chyba zápisu: žádné místo"); });
  ASSERT_EQ(odp.zobrazene().size(), 1u);
  EXPECT_EQ(odp.posledni().text, u8("Chyba zápisu: žádné místo"));
}

// Even a thrown int is caught: it shows a Critical box with some text and does not escape
// BezpecnyPrikaz.
TEST(BezpecnyPrikaz, NeznamaVyjimkaNeunikne) {
  SkriptovanyOdpovidac odp;
  odp.stiskni(QMessageBox::Ok);
  EXPECT_NO_THROW(BezpecnyPrikaz([] { throw 42; }));
  ASSERT_EQ(odp.zobrazene().size(), 1u);
  EXPECT_FALSE(odp.posledni().text.isEmpty());
  EXPECT_EQ(odp.posledni().ikona, QMessageBox::Critical);
}

// When nothing throws, the command runs once and no box is shown.
TEST(BezpecnyPrikaz, BezChybyNicNeukaze) {
  SkriptovanyOdpovidac odp;
  int spusteno = 0;
  BezpecnyPrikaz([&spusteno] { ++spusteno; });
  EXPECT_EQ(spusteno, 1);
  EXPECT_TRUE(odp.zobrazene().empty());
}

}  // namespace
