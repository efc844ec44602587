// The main window's everyday journeys over both engines, the program folder's file and a shared
// database on the test server: a new invoice with its header, items through the editor, the
// item picker, the open-invoice dialog, copies from a pattern, the year, every printed document
// as PDF, the ISDOC export and the backup command.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QTreeWidget>

#include "db/DataSet.h"
#include "db/DatabazeServeru.h"
#include "db/Pripojeni.h"
#include "isdoc/CteniFaktur.h"
#include "tests/ProgramVeSlozce.h"
#include "tests/ServerVTestu.h"

using db::Stroj;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The text of a PDF without any spaces, as the templates lay words out freely.
QString textPdf(const QString& soubor) {
  QProcess p;
  p.start("pdftotext", {"-layout", soubor, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

// Figures without their thousands' separators, whichever space the format puts there.
QString bezMezer(QString text) {
  text.removeIf([](QChar c) { return c.isSpace(); });
  return text;
}

// The bundled templates where the program and its report module look for them; by a rename,
// since both engines' cases may run side by side over the module's folder.
void rozlozSablony(const QString& slozka) {
  QDir().mkpath(slozka);
  const QDir zdroj(QStringLiteral(TARVION_ZDROJE "/resources/Ses"));
  for (const QString& s : zdroj.entryList({"*.fr3"})) {
    const QString novy =
        slozka + "/." + s + "." + QString::number(QCoreApplication::applicationPid());
    QFile::remove(novy);
    QFile::copy(zdroj.filePath(s), novy);
    std::rename(QFile::encodeName(novy).constData(),
                QFile::encodeName(slozka + "/" + s).constData());
  }
}

// Answers a save dialog with the file given.
SkriptovanyOdpovidac::Odpoved ulozJako(const QString& soubor) {
  return [soubor](QDialog& d) {
    auto* dialog = qobject_cast<QFileDialog*>(&d);
    if (!dialog) {
      ADD_FAILURE() << "not a save dialog: " << d.windowTitle().toStdString();
      return int(QDialog::Rejected);
    }
    dialog->selectFile(soubor);
    static_cast<QDialog*>(dialog)->accept();
    return dialog->result();
  };
}

class CestyNaStrojich : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    QByteArray ini = QByteArray("\xEF\xBB\xBF") +
                     u8("[Nastaveni]\r\nNazevSubjektu=Pekárna U Čápa s.r.o.\r\nIC=25596641\r\n"
                        "DIC=CZ25596641\r\nPlatce=1\r\nTypVypoctuDPH=1\r\nZaokrouhlFakturu=0\r\n"
                        "AktualniRok=2017\r\nCisloUctu=19-2000145399\r\nSmerovyKod=0800\r\n")
                         .toUtf8();
    if (GetParam() == Stroj::Postgres) {
      ServerVTestu& server = ServerVTestu::jeden();
      ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
      adresa_ = server.novaDatabaze();
      QString duvod;
      ASSERT_TRUE(db::ZalozitNaServeru(adresa_, &duvod)) << duvod.toStdString();
      ini += QStringLiteral(
                 "[Databaze]\r\nDruh=Server\r\nServer=127.0.0.1\r\nPort=%1\r\n"
                 "Databaze=%2\r\nUzivatel=postgres\r\n")
                 .arg(server.port())
                 .arg(adresa_.section(QLatin1Char('/'), -1))
                 .toUtf8();
    }
    p.ini(ini);
    for (const QString& slozka : {p.cesta("Ses"), QCoreApplication::applicationDirPath() + "/Ses"})
      rozlozSablony(slozka);
    spust();
  }

  // Starts the program (again) over the folder, and a connection of the test's own to what
  // it stores.
  void spust() {
    jiny_.zavri();
    p.spust();
    ASSERT_FALSE(p.okno->MaSkoncit()) << p.odpovidac.texty().join("\n").toStdString();
    const bool otevreno = GetParam() == Stroj::Sqlite ? jiny_.otevri(p.cesta("Tarvion.mdb"))
                                                      : jiny_.otevriServer(adresa_);
    ASSERT_TRUE(otevreno) << jiny_.duvodNeotevreni().toStdString();
  }

  // What is stored, read through the test's own connection.
  QVariant hodnota(const QString& dotaz, const QVariantList& parametry = {}) {
    db::DataSet d(jiny_);
    d.nastavSql(dotaz, parametry);
    d.otevri();
    return d.eof() ? QVariant() : d.hodnotaRadku(0, 0);
  }
  QString zFaktury(const QString& sloupec, int id) {
    return hodnota("SELECT " + sloupec + " FROM Faktura WHERE Id = ?", {id}).toString();
  }
  qint64 vloz(const QString& sql, const QVariantList& parametry = {}) {
    return jiny_.vloz(sql, parametry);
  }

  // An earlier invoice of 2016 with a customer and three items at three rates.
  int vzor() {
    const int id = int(vloz(
        "INSERT INTO Faktura (Cislo, VariabilniSymbol, FormaUhrady, Mena, KodOdberatele, Nazev1, "
        "UliceCislo, PSC, Mesto, IC, DIC, DatumVystaveni, DatumPlneni, DatumSplatnosti, Castka) "
        "VALUES ('FA20160009', '20160009', 'PP', 'CZK', 'K1', ?, ?, '60200', 'Brno', '27074358', "
        "'CZ27074358', '2016-05-01', '2016-05-01', '2016-05-15', 2010)",
        {u8("Šťastný O'Brien s.r.o."), u8("Nádražní 5")}));
    const struct {
      const char *kod, *oznaceni, *mj;
      double pocet, cena;
      int sazba;
    } polozky[] = {{"Š-1", "Čištění oken", "hod", 4, 350, 15},
                   {"ŠR-8", "Šroub M8", "ks", 10, 2.5, 21},
                   {"OČ", "Oprava čerpadla", "ks", 1, 200, 10}};
    for (const auto& x : polozky) {
      const double zaklad = x.pocet * x.cena, dph = zaklad * x.sazba / 100.0;
      vloz(
          "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, PocetMJ, CenaMJ, "
          "CenaBezDPH, SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, 0)",
          {id, u8(x.kod), u8(x.oznaceni), x.mj, x.pocet, x.cena, zaklad, x.sazba, dph,
           zaklad + dph});
    }
    return id;
  }

  // Ctrl+N answered: the number as proposed, then Yes.
  QString zalozFakturu() {
    QString cislo;
    p.odpovidac.potom(potvrdCislo(&cislo)).stiskni(QMessageBox::Yes);
    QTest::keyClick(p.okno.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(p.odpovidac.zbyvajici(), 0) << p.odpovidac.texty().join("\n").toStdString();
    return cislo;
  }
  void pis(const QString& pole, const QString& text) {
    QLineEdit* e = p.pole(pole);
    e->setFocus();
    e->selectAll();
    napis(e, text);
  }
  QString popisek(const char* nazev) { return p.najdi<QLabel>(nazev)->text(); }

  // The item editor as the user sees it: shown, with the keyboard in it.
  static SkriptovanyOdpovidac::Odpoved vEditoru(std::function<void(QDialog&)> kroky) {
    return [kroky](QDialog& d) {
      d.show();
      QApplication::setActiveWindow(&d);
      kroky(d);
      const int vysledek = d.result();
      d.hide();
      if (QWidget* vlastnik = d.parentWidget()) QApplication::setActiveWindow(vlastnik->window());
      return vysledek;
    };
  }
  static void enter(QDialog& d) {
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : &d, Qt::Key_Return);
  }
  // Types into the focused box, replacing what it held, then Enter.
  static void pisAEnter(QDialog& d, const QString& text) {
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(f, nullptr);
    if (auto* e = qobject_cast<QLineEdit*>(f)) e->selectAll();
    if (auto* c = qobject_cast<QComboBox*>(f); c && c->lineEdit()) {
      c->lineEdit()->selectAll();
      f = c->lineEdit();
    }
    napis(f, text);
    enter(d);
  }
  // A whole new item by keyboard: description, unit, quantity, unit price, base, rate, VAT,
  // total and Ok.
  void novaPolozka(const QString& oznaceni, const QString& mj, const QString& pocet,
                   const QString& cena, const QString& sazba) {
    p.odpovidac.potom(vEditoru([=](QDialog& d) {
      pisAEnter(d, oznaceni);
      pisAEnter(d, mj);
      pisAEnter(d, pocet);
      pisAEnter(d, cena);
      enter(d);  // the base
      pisAEnter(d, sazba);
      enter(d);  // the VAT
      enter(d);  // the total, then Ok
    }));
    QTest::keyClick(p.najdi<QTableView>("DBGrid1"), Qt::Key_Insert);
    ASSERT_EQ(p.odpovidac.zbyvajici(), 0) << p.odpovidac.texty().join("\n").toStdString();
  }
  // Clicks the item grid's row.
  void radekMrizky(int r) {
    // The editor closed last: the window takes the keyboard back as after a real dialog.
    p.okno->activateWindow();
    QApplication::processEvents();
    QApplication::setActiveWindow(p.okno.get());
    p.najdi<QTabWidget>("PageControl1")->setCurrentIndex(1);
    auto* mrizka = p.najdi<QTableView>("DBGrid1");
    QApplication::processEvents();
    QTest::mouseClick(mrizka->viewport(), Qt::LeftButton, {},
                      mrizka->visualRect(mrizka->model()->index(r, 1)).center());
    ASSERT_EQ(QApplication::focusWidget(), mrizka);
  }

  // Presses the pattern button, picks the year from the menu and the invoice from the list.
  QStringList prevezmi(const char* tlacitko, const QString& rok, const QString& cislo,
                       QMessageBox::StandardButton odpoved = QMessageBox::NoButton) {
    QStringList nabidnute;
    QTest::mouseClick(p.najdi<QPushButton>(tlacitko), Qt::LeftButton);
    auto* menu = p.najdi<QMenu>("PMenu_Rok");
    menu->hide();
    p.odpovidac.potom(vyberFakturu(cislo, &nabidnute));
    if (odpoved != QMessageBox::NoButton) p.odpovidac.stiskni(odpoved);
    for (QAction* a : menu->actions())
      if (a->text() == rok) a->trigger();
    EXPECT_EQ(p.odpovidac.zbyvajici(), 0) << p.odpovidac.texty().join("\n").toStdString();
    return nabidnute;
  }

  // Prints through the command and saves the report window's PDF; its text back.
  QString vytiskni(QAction* prikaz, const QString& jmeno) {
    const QString cil = vystup_.filePath(jmeno);
    p.odpovidac.potom([&](QDialog& d) {
      EXPECT_EQ(d.objectName(), "FRMSestavaADO");
      p.odpovidac.potom(ulozJako(cil));
      d.findChild<QPushButton*>("Tl_ExportPDF")->click();
      return d.result();
    });
    const size_t pred = p.odpovidac.zobrazene().size();
    prikaz->trigger();
    EXPECT_EQ(p.odpovidac.zbyvajici(), 0) << jmeno.toStdString();
    for (size_t i = pred; i < p.odpovidac.zobrazene().size(); ++i)
      EXPECT_EQ(p.odpovidac.zobrazene()[i].text.toStdString(), "")
          << jmeno.toStdString() << ": a message while printing";
    EXPECT_TRUE(QFileInfo(cil).size() > 0) << jmeno.toStdString() << " not written";
    return textPdf(cil);
  }
  QAction* variantaTisku(int kod) {
    for (QAction* a : p.najdi<QMenu>("PMenu_Tisk")->actions())
      if (a->data().toInt() == kod) return a;
    return nullptr;
  }

  ProgramVeSlozce p;
  QString adresa_;
  db::Pripojeni jiny_;
  QTemporaryDir vystup_;
};

// Ctrl+N, the header typed with Czech capitals and an apostrophe, the dates through the
// calendar, the payment form and the currency; saved, and found again after a restart.
TEST_P(CestyNaStrojich, ANewInvoicesHeaderIsStoredAndReadAfterARestart) {
  const QString cislo = zalozFakturu();
  EXPECT_EQ(cislo, "20170001");
  const int id = p.okno->Otevrena.id();
  ASSERT_GT(id, 0);
  const QString odberatel = u8("ŠŤASTNÝ & ŽÁK O'Brien");
  pis("DBEd_Nazev1", odberatel);
  pis("DBEd_UliceCislo", u8("Čeňkova 12"));
  pis("DBEd_Mesto", u8("Ústí nad Labem"));
  pis("DBEd_Mena", "EUR");
  auto* splatnost = p.pole("DBEd_DatumSplatnosti");
  splatnost->setFocus();
  p.odpovidac.potom(zvolDatum(QDate(2017, 4, 2)));
  QTest::keyClick(splatnost, Qt::Key_F4);
  auto* uhrazeno = p.pole("DBEd_DatumUhrady");
  uhrazeno->setFocus();
  p.odpovidac.potom(zvolDatum(QDate(2017, 4, 5)));
  QTest::keyClick(uhrazeno, Qt::Key_Down, Qt::AltModifier);
  QComboBox* forma = p.najdi<QComboBox>("DBCBoxFormaUhrady");
  forma->lineEdit()->selectAll();
  QTest::keyClicks(forma->lineEdit(), "H");
  QTest::keyClick(p.pole("DBEd_Mesto"), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(popisek("La_Rezim"), u8("[Prohlížení]"));
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);

  EXPECT_EQ(zFaktury("Nazev1", id), odberatel);
  EXPECT_EQ(zFaktury("DatumSplatnosti", id).left(10), "2017-04-02");
  EXPECT_EQ(zFaktury("DatumUhrady", id).left(10), "2017-04-05");
  EXPECT_EQ(zFaktury("FormaUhrady", id), "H");
  EXPECT_EQ(zFaktury("Mena", id), "EUR");

  spust();
  p.odpovidac.potom(vyberFakturu(cislo));
  QTest::keyClick(p.okno.get(), Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(p.okno->windowTitle(), "Tarvion - " + cislo);
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), odberatel);
  EXPECT_EQ(p.pole("DBEd_UliceCislo")->text(), u8("Čeňkova 12"));
  EXPECT_EQ(p.pole("DBEd_Mesto")->text(), u8("Ústí nad Labem"));
  EXPECT_EQ(p.pole("DBEd_Mena")->text(), "EUR");
  EXPECT_EQ(p.pole("DBEd_DatumSplatnosti")->text(), "2.4.2017");
  EXPECT_EQ(p.pole("DBEd_DatumUhrady")->text(), "5.4.2017");
  EXPECT_EQ(p.najdi<QComboBox>("DBCBoxFormaUhrady")->currentText(), "H");
}

// The payment: its date by the button, its amount typed; the same dates confirmed again change
// nothing; both cleared by their buttons store nothing; Storno brings the stored header back.
TEST_P(CestyNaStrojich, PaymentDatesAmountsClearingAndStorno) {
  zalozFakturu();
  const int id = p.okno->Otevrena.id();
  p.odpovidac.potom(zvolDatum(QDate(2017, 3, 20)));
  QTest::mouseClick(p.najdi<QPushButton>("Tl_Datum4"), Qt::LeftButton);
  pis("DBEd_Uhrada", "1 234,5");
  p.okno->Akce_UlozitFakturuExecute();
  EXPECT_EQ(popisek("La_Rezim"), u8("[Prohlížení]"));
  EXPECT_EQ(zFaktury("DatumUhrady", id).left(10), "2017-03-20");
  EXPECT_EQ(zFaktury("Uhrada", id).toDouble(), 1234.5);

  // Every date confirmed as it stands leaves the invoice unchanged.
  for (const auto& [tlacitko, datum] :
       {std::pair{"Tl_Datum1", QDate(2017, 3, 15)}, std::pair{"Tl_Datum2", QDate(2017, 3, 15)},
        std::pair{"Tl_Datum3", QDate(2017, 3, 29)}, std::pair{"Tl_Datum4", QDate(2017, 3, 20)}}) {
    p.odpovidac.potom(zvolDatum(datum));
    QTest::mouseClick(p.najdi<QPushButton>(tlacitko), Qt::LeftButton);
    EXPECT_EQ(popisek("La_Rezim"), u8("[Prohlížení]")) << tlacitko;
  }

  QTest::mouseClick(p.najdi<QPushButton>("Tl_Datum4Del"), Qt::LeftButton);
  QTest::mouseClick(p.najdi<QPushButton>("Tl_UhradaDel"), Qt::LeftButton);
  p.okno->Akce_UlozitFakturuExecute();
  EXPECT_TRUE(hodnota("SELECT DatumUhrady FROM Faktura WHERE Id = ?", {id}).isNull());
  EXPECT_TRUE(hodnota("SELECT Uhrada FROM Faktura WHERE Id = ?", {id}).isNull());

  pis("DBEd_Nazev1", u8("Omyl Ňuňu"));
  EXPECT_EQ(popisek("La_Rezim"), u8("[Editace]"));
  p.okno->Akce_Storno->trigger();
  EXPECT_EQ(popisek("La_Rezim"), u8("[Prohlížení]"));
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "");
  EXPECT_EQ(zFaktury("Nazev1", id), "");
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
}

// Three items by the editor, one changed, one deleted by Shift+Del: the total is the item
// sum rounded to whole crowns after every step.
TEST_P(CestyNaStrojich, ItemsAddedChangedAndDeletedKeepTheTotal) {
  zalozFakturu();
  const int id = p.okno->Otevrena.id();
  novaPolozka(u8("Šroubování"), "hod", "3", "10,50", "21");  // 31.50 + 6.62
  novaPolozka(u8("Čištění oken"), "ks", "2", "250", "15");   // 500 + 75
  novaPolozka(u8("Žluté desky"), "ks", "4", "12,25", "10");  // 49 + 4.90
  EXPECT_EQ(hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = ?", {id}).toInt(), 3);
  EXPECT_EQ(popisek("La_CelkemFaktura"), "667,02");
  EXPECT_EQ(zFaktury("Castka", id).toDouble(), 667.0);

  radekMrizky(1);
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_OznaceniDodavky")->text(), u8("Čištění oken"));
    enter(d);  // description
    enter(d);  // unit
    pisAEnter(d, "3");
    for (int i = 0; i < 5; ++i) enter(d);  // price, base, rate, VAT, total: then Ok
  }));
  QTest::keyClick(p.najdi<QTableView>("DBGrid1"), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(
      hodnota("SELECT CenaCelkem FROM Polozky WHERE OznaceniDodavky = ?", {u8("Čištění oken")})
          .toDouble(),
      862.5);
  EXPECT_EQ(popisek("La_CelkemFaktura"), "954,52");
  EXPECT_EQ(zFaktury("Castka", id).toDouble(), 955.0);

  radekMrizky(0);
  p.odpovidac.stiskni(QMessageBox::Yes);
  QTest::keyClick(p.najdi<QTableView>("DBGrid1"), Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Opravdu chcete odstranit aktuální záznam?\nPoložka 1: „Šroubování“"));
  EXPECT_EQ(hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = ?", {id}).toInt(), 2);
  EXPECT_EQ(popisek("La_CelkemPolozek"), "2");
  EXPECT_EQ(popisek("La_CelkemFaktura"), "916,40");
  EXPECT_EQ(zFaktury("Castka", id).toDouble(), 916.0);
}

// A text-only line (Alt+T), an item from its gross amount (Alt+Z) and one of millions, by
// keyboard: stored as typed and summed exactly into the total.
TEST_P(CestyNaStrojich, TextGrossAndLargeItemsByKeyboardSumExactly) {
  zalozFakturu();
  const int id = p.okno->Otevrena.id();
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    pisAEnter(d, u8("Dodáno na stavbu Říčany"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    d.findChild<QLineEdit*>("DBEd_OznaceniDodavky")->setFocus();
    enter(d);  // past the hidden amounts to Ok
  }));
  QTest::keyClick(p.najdi<QTableView>("DBGrid1"), Qt::Key_Insert);
  p.odpovidac
      .potom(vEditoru([&](QDialog& d) {
        pisAEnter(d, u8("Paušál údržby"));
        pisAEnter(d, "ks");
        pisAEnter(d, "1");
        pisAEnter(d, "");
        enter(d);  // the base
        pisAEnter(d, "21");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
        enter(d);  // the focus is on Ok
      }))
      .potom([](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>();
        e->selectAll();
        napis(e, "1210");
        QTest::keyClick(e, Qt::Key_Return);
        return d.result();
      });
  QTest::keyClick(p.najdi<QTableView>("DBGrid1"), Qt::Key_Insert);
  novaPolozka(u8("Štěrk drcený"), "t", "3", "999 999,99", "21");
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0) << p.odpovidac.texty().join("\n").toStdString();

  db::DataSet d(jiny_);
  d.nastavSql(
      "SELECT OznaceniDodavky, PouzeText, CenaBezDPH, DPH, CenaCelkem FROM Polozky WHERE "
      "Id_Faktura = ? ORDER BY Id",
      {id});
  d.otevri();
  QStringList radky;
  for (d.prvni(); !d.eof(); d.dalsi())
    radky << d.text("OznaceniDodavky") + "/" + QString::number(d.hodnota("PouzeText").toInt()) +
                 "/" + QString::number(d.penize("CenaBezDPH"), 'f', 2) + "/" +
                 QString::number(d.penize("DPH"), 'f', 2) + "/" +
                 QString::number(d.penize("CenaCelkem"), 'f', 2);
  EXPECT_EQ(radky, QStringList({u8("Dodáno na stavbu Říčany/1/0.00/0.00/0.00"),
                                u8("Paušál údržby/0/999.94/210.06/1210.00"),
                                u8("Štěrk drcený/0/2999999.97/629999.99/3629999.96")}));
  EXPECT_EQ(popisek("La_CelkemPolozek"), "3");
  EXPECT_EQ(bezMezer(popisek("La_CelkemFaktura")), "3631209,96");
  EXPECT_EQ(zFaktury("Castka", id).toDouble(), 3631210.0);

  // The grid shows the figures as stored, whatever type the engine returns them in.
  auto* mrizka = p.najdi<QTableView>("DBGrid1");
  QStringList bunky;
  for (int r = 0; r < mrizka->model()->rowCount(); ++r) {
    QStringList radek;
    for (int c = 0; c < mrizka->model()->columnCount(); ++c)
      radek << bezMezer(mrizka->model()->index(r, c).data().toString());
    bunky << radek.join("|");
  }
  EXPECT_EQ(bunky,
            QStringList({u8("|DodánonastavbuŘíčany|||||||"),
                         u8("|Paušálúdržby|ks|1|999,94|999,94|21|210,06|1210,00"),
                         u8("|Štěrkdrcený|t|3|999999,99|2999999,97|21|629999,99|3629999,96")}))
      << bunky.join("\n").toStdString();
  // And so does the open-invoice list.
  p.okno->Akce_ZavritFakturu->trigger();
  QString castka;
  p.odpovidac.potom([&](QDialog& d) {
    castka = d.findChild<QTreeWidget*>("ListView1")->topLevelItem(0)->text(3);
    return int(QDialog::Rejected);
  });
  p.okno->Akce_OtevritFakturu->trigger();
  EXPECT_EQ(bezMezer(castka), "3631210,00");
}

// The picker over the items of another year's invoice: filtered by Czech letters typed in
// another case, one taken into the editor and posted.
TEST_P(CestyNaStrojich, ThePickerFiltersByCzechTextAndAnItemIsTaken) {
  vzor();
  zalozFakturu();
  const int id = p.okno->Otevrena.id();
  QStringList nabidnute;
  p.odpovidac.potom(vEditoru([&](QDialog& d) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
    auto* menu = d.findChild<QMenu*>("PMenu_Rok");
    ASSERT_NE(menu, nullptr);
    menu->hide();
    ASSERT_NE(menu->findChild<QAction*>("PMenu_Rok_2016"), nullptr);
    menu->findChild<QAction*>("PMenu_Rok_2016")->trigger();
    EXPECT_EQ(d.findChild<QLineEdit*>("DBEd_OznaceniDodavky")->text(), u8("Čištění oken"));
    d.findChild<QLineEdit*>("DBEd_PocetMJ")->setFocus();
    pisAEnter(d, "2");
    pisAEnter(d, "");  // unit price as taken
    enter(d);          // base
    enter(d);          // rate as taken
    enter(d);          // VAT
    enter(d);          // total, then Ok
  }));
  p.odpovidac.potom([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), u8("Seznam položek, rok 2016"));
    auto* seznam = d.findChild<QTreeView*>("ListView1");
    for (int r = 0; r < seznam->model()->rowCount(); ++r)
      nabidnute << seznam->model()->index(r, 1).data().toString();
    auto* vyraz = d.findChild<QLineEdit*>("Ed_Vyraz");
    QTest::mouseClick(vyraz, Qt::LeftButton);
    napis(vyraz, u8("ČIŠ"));
    QTest::mouseClick(d.findChild<QPushButton*>("Tl_Filtr"), Qt::LeftButton);
    EXPECT_EQ(seznam->model()->rowCount(), 1);
    seznam->setFocus();
    QTest::keyClick(seznam, Qt::Key_Down);
    QTest::keyClick(seznam, Qt::Key_Return);
    return d.result();
  });
  p.okno->Akce_NovaPolozka->trigger();
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
  EXPECT_EQ(nabidnute, QStringList({u8("Čištění oken"), u8("Šroub M8"), u8("Oprava čerpadla")}));
  EXPECT_EQ(hodnota("SELECT Kod FROM Polozky WHERE Id_Faktura = ?", {id}).toString(), u8("Š-1"));
  EXPECT_EQ(hodnota("SELECT CenaBezDPH FROM Polozky WHERE Id_Faktura = ?", {id}).toDouble(), 700.0);
  EXPECT_EQ(zFaktury("Castka", id).toDouble(), 805.0);
}

// Ctrl+O lists the year's invoices only; the number typed into the list finds its row.
TEST_P(CestyNaStrojich, TheOpenDialogListsTheYearAndOpensTheInvoiceTypedIn) {
  vzor();
  vloz(
      "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, Castka) VALUES ('FA20170001', ?, "
      "'2017-02-01', 100)",
      {u8("Ďábelská Říše")});
  vloz(
      "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, Castka) VALUES ('FA20170002', ?, "
      "'2017-03-01', 250.5)",
      {u8("Ölová O'Hara")});
  QStringList cisla, nazvy;
  p.odpovidac.potom([&](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), u8("Otevřít fakturu, rok 2017"));
    auto* seznam = d.findChild<QTreeWidget*>("ListView1");
    for (int i = 0; i < seznam->topLevelItemCount(); ++i) {
      cisla << seznam->topLevelItem(i)->text(0);
      nazvy << seznam->topLevelItem(i)->text(2);
    }
    seznam->setFocus();
    QTest::keyClicks(seznam, "FA20170002");
    EXPECT_NE(seznam->currentItem(), nullptr);
    if (seznam->currentItem()) {
      EXPECT_EQ(seznam->currentItem()->text(0), "FA20170002");
    }
    return stiskniOk(d);
  });
  QTest::keyClick(p.okno.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(cisla, QStringList({"FA20170001", "FA20170002"}));
  EXPECT_EQ(nazvy, QStringList({u8("Ďábelská Říše"), u8("Ölová O'Hara")}));
  EXPECT_EQ(p.okno->windowTitle(), "Tarvion - FA20170002");
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), u8("Ölová O'Hara"));
}

// The customer from an earlier invoice, then the whole invoice with its items.
TEST_P(CestyNaStrojich, TheCustomerAndTheWholePatternAreCopied) {
  vzor();
  zalozFakturu();
  const int id = p.okno->Otevrena.id();
  EXPECT_EQ(prevezmi("Tl_VybratOdberatele", "2016", "FA20160009"), QStringList{"FA20160009"});
  EXPECT_EQ(zFaktury("Nazev1", id), u8("Šťastný O'Brien s.r.o."));
  EXPECT_EQ(zFaktury("UliceCislo", id), u8("Nádražní 5"));
  EXPECT_EQ(zFaktury("Cislo", id), "20170001");
  EXPECT_EQ(hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = ?", {id}).toInt(), 0);
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), u8("Šťastný O'Brien s.r.o."));

  novaPolozka(u8("Vlastní"), "ks", "1", "10", "21");
  prevezmi("Tl_VybratVzorFaktury", "2016", "FA20160009", QMessageBox::Yes);
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Faktura už má 1 položku. Nahradit je položkami vzoru FA20160009?"));
  db::DataSet polozky(jiny_);
  polozky.nastavSql("SELECT Kod, CenaCelkem FROM Polozky WHERE Id_Faktura = ? ORDER BY Id", {id});
  polozky.otevri();
  QStringList kopie;
  for (polozky.prvni(); !polozky.eof(); polozky.dalsi())
    kopie << polozky.text("Kod") + "/" + QString::number(polozky.penize("CenaCelkem"));
  EXPECT_EQ(kopie.join(" "), u8("Š-1/1610 ŠR-8/30.25 OČ/220"));
  EXPECT_EQ(zFaktury("Castka", id).toDouble(), 1860.0);  // 1860.25 to whole crowns
  EXPECT_EQ(popisek("La_CelkemPolozek"), "3");

  // The open invoice is never its own pattern.
  vloz("INSERT INTO Faktura (Cislo, Castka) VALUES ('20170099', 0)");
  EXPECT_EQ(prevezmi("Tl_VybratVzorFaktury", "2017", ""), QStringList{"20170099"});
  EXPECT_EQ(hodnota("SELECT Count(*) FROM Polozky WHERE Id_Faktura = ?", {id}).toInt(), 3);
}

// The year set through its dialog, offered from the years with invoices, and the years menu.
TEST_P(CestyNaStrojich, TheYearIsChangedAndTheYearsAreListed) {
  vzor();
  vloz("INSERT INTO Faktura (Cislo, Castka) VALUES ('FA20180001', 0)");
  vloz("INSERT INTO Faktura (Cislo, Castka) VALUES ('20170001', 0)");
  EXPECT_EQ(p.okno->Faktury.SeznamRoku().join(","), "2016,2017,2018");
  EXPECT_EQ(p.okno->Faktury.PocetFakturRoku(2017), 1);
  QStringList nabidnute;
  p.odpovidac.potom([&](QDialog& d) {
    auto* rok = d.findChild<QComboBox*>("CBox_Rok");
    for (int i = 0; i < rok->count(); ++i) nabidnute << rok->itemText(i);
    rok->setCurrentIndex(rok->findText("2016"));
    return stiskniOk(d);
  });
  p.okno->Akce_NastaveniRoku->trigger();
  EXPECT_TRUE(nabidnute.contains("2016")) << nabidnute.join(",").toStdString();
  EXPECT_EQ(popisek("La_AktualniObdobi"), u8("Období 2016"));
  EXPECT_EQ(p.okno->Nastaveni.AktualniRok, 2016);
  QMenu menu;
  ASSERT_TRUE(p.okno->NaplnitMenuRoku(&menu, 2, [](QAction*) {}));
  QStringList polozky;
  for (QAction* a : menu.actions()) polozky << a->text();
  EXPECT_EQ(polozky.join(","), "2018,2017,2016");
  // The new invoice takes the year set, after its newest number.
  EXPECT_EQ(zalozFakturu(), "20160010");
}

// Every printed document of the window saved as PDF through the report module: the invoice
// and its variants, the receipt of a cash invoice and the year's overview.
TEST_P(CestyNaStrojich, EveryDocumentIsPrintedToPdf) {
  const QString cislo = zalozFakturu();
  pis("DBEd_Nazev1", u8("Žluťoučký kůň O'Neil a.s."));
  pis("DBEd_VariabilniSymbol", cislo);
  p.okno->Akce_UlozitFakturuExecute();
  novaPolozka(u8("Chléb kvasový"), "ks", "20", "45,50", "21");
  novaPolozka(u8("Rohlíky"), "ks", "150", "3,90", "15");
  ASSERT_TRUE(p.okno->Akce_TiskFaktury->isEnabled());
  const QString kdo = u8("Žluťoučkýkůň O'Neil a.s.").remove(u' ');

  const QString faktura = vytiskni(p.okno->Akce_TiskFaktury, "faktura.pdf");
  EXPECT_TRUE(faktura.contains(cislo)) << faktura.toStdString();
  EXPECT_TRUE(faktura.contains(kdo)) << faktura.toStdString();
  // The figures as the engine returns them: items, the VAT summary and the rounded total.
  for (const char* castka :
       {"1101,10", "672,75", "1495,00", "278,85", "1773,85", "0,15Kč", "Celkemkúhradě:1774,00Kč"})
    EXPECT_TRUE(faktura.contains(u8(castka))) << castka << "\n" << faktura.toStdString();
  for (int kod : {2, 3, 4, 6, 10}) {
    QAction* a = variantaTisku(kod);
    ASSERT_NE(a, nullptr) << kod;
    const QString text = vytiskni(a, QString("varianta%1.pdf").arg(kod));
    EXPECT_TRUE(text.contains(cislo)) << kod << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(kdo)) << kod << "\n" << text.toStdString();
  }

  QComboBox* forma = p.najdi<QComboBox>("DBCBoxFormaUhrady");
  forma->lineEdit()->selectAll();
  QTest::keyClicks(forma->lineEdit(), "H");
  p.okno->Akce_UlozitFakturuExecute();
  const QString doklad = vytiskni(p.okno->Akce_TiskPrijmovehoDokladu, "prijmovy.pdf");
  EXPECT_TRUE(doklad.contains(u8("PŘÍJMOVÝPOKLADNÍDOKLAD"))) << doklad.toStdString();
  EXPECT_TRUE(doklad.contains(cislo)) << doklad.toStdString();
  EXPECT_TRUE(doklad.contains(kdo)) << doklad.toStdString();

  const QString prehled = vytiskni(p.okno->Akce_Prehledy, "prehled.pdf");
  EXPECT_TRUE(prehled.contains(cislo)) << prehled.toStdString();
  EXPECT_TRUE(prehled.contains(kdo)) << prehled.toStdString();
}

// Export ISDOC… of the open invoice writes the document with its number and customer.
TEST_P(CestyNaStrojich, TheOpenInvoiceIsExportedAsIsdoc) {
  const QString cislo = zalozFakturu();
  pis("DBEd_Nazev1", u8("Řezníci O'Malley s.r.o."));
  p.okno->Akce_UlozitFakturuExecute();
  novaPolozka(u8("Uzené"), "kg", "2", "180", "15");
  ASSERT_TRUE(p.okno->Akce_ExportISDOC->isEnabled());
  const QString soubor = vystup_.filePath("faktura.isdoc");
  p.odpovidac.potom(ulozJako(soubor)).stiskni(QMessageBox::Ok);
  p.okno->Akce_ExportISDOC->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text,
            "Faktura " + cislo + " byla uložena ve formátu ISDOC do souboru „" + soubor + "“.");
  QFile f(soubor);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(f.readAll());
  EXPECT_TRUE(xml.contains("<ID>" + cislo + "</ID>")) << xml.toStdString();
  EXPECT_TRUE(xml.contains(u8("Řezníci O&apos;Malley s.r.o.")) ||
              xml.contains(u8("Řezníci O'Malley s.r.o.")))
      << xml.toStdString();
}

// Zálohovat databázi…: the file is copied; a database on the server is backed up there, and
// the user is told so with nothing written.
TEST_P(CestyNaStrojich, TheBackupCopiesTheFileOrSaysTheServerBacksUp) {
  vzor();
  const QString soubor = vystup_.filePath("zaloha.mdb");
  // On the server nothing asks for a file first.
  if (GetParam() == Stroj::Sqlite) p.odpovidac.potom(ulozJako(soubor));
  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_ZalohovatDatabazi->trigger();
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
  const ZobrazenyDialog& z = p.odpovidac.posledni();
  if (GetParam() == Stroj::Sqlite) {
    EXPECT_EQ(z.ikona, QMessageBox::Information);
    EXPECT_EQ(z.text, u8("Databáze byla zálohována do souboru „") + soubor + u8("“."));
    db::Pripojeni zaloha;
    ASSERT_TRUE(zaloha.otevri(soubor));
    db::DataSet d(zaloha);
    d.nastavSql("SELECT Cislo FROM Faktura");
    d.otevri();
    EXPECT_EQ(d.text("Cislo"), "FA20160009");
  } else {
    EXPECT_EQ(p.odpovidac.zobrazene().back().trida, "QMessageBox");
    EXPECT_EQ(z.ikona, QMessageBox::Information);
    EXPECT_TRUE(z.text.contains(u8("na serveru"))) << z.text.toStdString();
    EXPECT_TRUE(z.text.contains("pg_dump")) << z.text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(soubor));
    EXPECT_EQ(QDir(vystup_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
  }
}

// A number with Czech letters (the prefix of the settings): proposed and created, the same
// number typed in the other case refused, found by the command line's lookup in either case,
// and printed.
TEST_P(CestyNaStrojich, ANumberWithCzechLettersIsCreatedRefusedAgainFoundAndPrinted) {
  p.okno.reset();
  QFile ini(p.cesta("Tarvion.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  QByteArray obsah = ini.readAll();
  ini.close();
  obsah.replace("[Nastaveni]\r\n", u8("[Nastaveni]\r\nprefix=Čj\r\n").toUtf8());
  p.ini(obsah);
  spust();
  EXPECT_EQ(p.okno->Nastaveni.Prefix, u8("Čj"));
  const QString cislo = zalozFakturu();
  ASSERT_EQ(cislo, u8("Čj20170001"));
  const int id = p.okno->Otevrena.id();
  pis("DBEd_Nazev1", u8("Čtvrtý Ťuhýk"));
  p.okno->Akce_UlozitFakturuExecute();
  p.okno->Akce_ZavritFakturu->trigger();

  p.odpovidac
      .potom([](QDialog& d) {
        auto* prefix = d.findChild<QLineEdit*>("Ed_Prefix");
        prefix->selectAll();
        napis(prefix, u8("čJ"));
        auto* poradi = d.findChild<QLineEdit*>("Ed_Cislo");
        poradi->selectAll();
        QTest::keyClicks(poradi, "1");
        return stiskniOk(d);
      })
      .stiskni(QMessageBox::Ok);
  p.okno->Akce_NovaFaktura->trigger();
  EXPECT_EQ(p.odpovidac.posledni().text,
            u8("Faktura s číslem čJ20170001 již existuje. Zadejte jiné číslo."));
  EXPECT_EQ(hodnota("SELECT Count(*) FROM Faktura").toInt(), 1);

  EXPECT_EQ(isdoc::IdFakturyPodleCisla(jiny_, u8("čJ20170001")), id);
  EXPECT_EQ(isdoc::IdFakturyPodleCisla(jiny_, u8("ČJ20170001")), id);
  EXPECT_EQ(isdoc::IdFakturyPodleCisla(jiny_, u8("Čj20170002")), 0);

  p.odpovidac.potom(vyberFakturu(cislo));
  p.okno->Akce_OtevritFakturu->trigger();
  ASSERT_EQ(p.okno->Otevrena.id(), id);
  const QString text = vytiskni(p.okno->Akce_TiskFaktury, "faktura.pdf");
  EXPECT_TRUE(text.contains(cislo)) << text.toStdString();
  EXPECT_TRUE(text.contains(u8("ČtvrtýŤuhýk"))) << text.toStdString();
}

// The year's overview shortens a long customer name with an ellipsis, and lists an invoice
// without any, on either engine alike.
TEST_P(CestyNaStrojich, TheOverviewShortensALongCustomerAndKeepsAnInvoiceWithoutOne) {
  vloz(
      "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, Mena, Castka) VALUES ('FA20170001', "
      "?, '2017-03-01', 'CZK', 1210)",
      {u8("Šťastná řeznictví a uzenářství Čech")});
  vloz(
      "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, Mena, Castka) VALUES ('FA20170002', "
      "?, '2017-03-02', 'CZK', 50)",
      {u8("ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY")});
  vloz(
      "INSERT INTO Faktura (Cislo, DatumVystaveni, Mena, Castka) VALUES ('FA20170003', "
      "'2017-03-03', 'EUR', 0)");
  vloz(
      "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, CenaBezDPH, SazbaDPH, DPH, "
      "CenaCelkem, PouzeText) VALUES (1, 'A', 1000, 21, 210, 1210, 0)");
  const QString text = vytiskni(p.okno->Akce_Prehledy, "prehled.pdf");
  for (const char* c : {"FA20170001", "FA20170002", "FA20170003"})
    EXPECT_TRUE(text.contains(c)) << c << "\n" << text.toStdString();
  // Cut at a word's end.
  EXPECT_TRUE(text.contains(u8("FA20170001Šťastnářeznictvía…1.3.2017"))) << text.toStdString();
  EXPECT_TRUE(text.contains(u8("FA20170002ŽLUŤOUČKÝKŮŇÚPĚL…2.3.2017"))) << text.toStdString();
  EXPECT_TRUE(text.contains(u8("FA201700033.3.2017"))) << text.toStdString();
}

// The report manager over the year's newest invoice: every bundled template exported as PDF.
TEST_P(CestyNaStrojich, TheReportManagerExportsEveryBundledTemplate) {
  const QString cislo = zalozFakturu();
  pis("DBEd_Nazev1", u8("Řemeslníci Čížek O'Hara"));
  QComboBox* forma = p.najdi<QComboBox>("DBCBoxFormaUhrady");
  forma->lineEdit()->selectAll();
  QTest::keyClicks(forma->lineEdit(), "H");
  p.okno->Akce_UlozitFakturuExecute();
  novaPolozka(u8("Oprava střechy"), "hod", "8", "450", "21");
  QStringList soubory;
  std::map<QString, QString> texty;
  p.odpovidac.potom([&](QDialog& d) {
    auto* seznam = d.findChild<QTreeWidget*>("SeznamSestav");
    QTreeWidgetItem* skupina = seznam ? seznam->topLevelItem(0) : nullptr;
    if (!skupina) {
      ADD_FAILURE() << "no list of templates";
      return int(QDialog::Rejected);
    }
    for (int i = 0; i < skupina->childCount(); ++i) {
      seznam->setCurrentItem(skupina->child(i));
      const QString soubor = d.findChild<QLabel*>("La_Soubor")->text();
      soubory << soubor;
      const QString cil = vystup_.filePath("spravce-" + soubor + ".pdf");
      p.odpovidac.potom(ulozJako(cil));
      const size_t pred = p.odpovidac.zobrazene().size();
      d.findChild<QPushButton*>("Tl_ExportPDF")->click();
      for (size_t j = pred + 1; j < p.odpovidac.zobrazene().size(); ++j)
        ADD_FAILURE() << soubor.toStdString() << ": "
                      << p.odpovidac.zobrazene()[j].text.toStdString();
      texty[soubor] = textPdf(cil);
    }
    return int(QDialog::Rejected);
  });
  p.okno->Akce_SpravceSestav->trigger();
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
  // with the reminder and the corrective document
  EXPECT_EQ(soubory.size(), 10) << soubory.join(",").toStdString();
  for (const auto& [soubor, text] : texty) {
    EXPECT_TRUE(text.contains(cislo)) << soubor.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(u8("ŘemeslníciČížekO'Hara"))) << soubor.toStdString() << "\n"
                                                            << text.toStdString();
  }
}

// Closing while editing asks; a save the database refuses is said with its cause and keeps
// the window open with the text typed; once the database takes it, Yes saves and closes.
TEST_P(CestyNaStrojich, ClosingWhileEditingSavesOnYesAndARefusedSaveKeepsTheText) {
  zalozFakturu();
  const int id = p.okno->Otevrena.id();
  pis("DBEd_Nazev1", u8("Žabka & Čáp O'Neill"));
  if (GetParam() == Stroj::Sqlite) {
    jiny_.proved(
        "CREATE TRIGGER zamek BEFORE UPDATE ON Faktura BEGIN SELECT RAISE(ABORT, 'zamčeno'); "
        "END");
  } else {
    jiny_.spojeni().provedSkript(
        "CREATE FUNCTION zamek() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'zamčeno'; END $$; CREATE TRIGGER zamek BEFORE UPDATE ON Faktura FOR EACH ROW EXECUTE "
        "FUNCTION zamek()");
  }
  p.odpovidac.stiskni(QMessageBox::Yes).stiskni(QMessageBox::Ok);
  EXPECT_FALSE(p.okno->close());
  EXPECT_TRUE(p.odpovidac.posledni().text.contains(u8("zamčeno")))
      << p.odpovidac.posledni().text.toStdString();
  EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), u8("Žabka & Čáp O'Neill"));
  EXPECT_EQ(p.okno->Otevrena.stav(), db::StavDat::Editace);

  jiny_.spojeni().provedSkript("DROP TRIGGER zamek" +
                               QString(GetParam() == Stroj::Sqlite ? "" : " ON Faktura"));
  p.odpovidac.stiskni(QMessageBox::Yes);
  EXPECT_TRUE(p.okno->close());
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
  EXPECT_EQ(zFaktury("Nazev1", id), u8("Žabka & Čáp O'Neill"));
}

// A database the program may only read (a read-only file, a server database that allows
// reading only) is said at start; invoices are browsed and printed, but editing stays off.
TEST_P(CestyNaStrojich, AReadOnlyDatabaseIsSaidAtStartAndOnlyBrowsedAndPrinted) {
  const int id = vzor();
  p.okno.reset();
  if (GetParam() == Stroj::Sqlite) {
    QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::ReadGroup);
  } else {
    jiny_.proved("ALTER DATABASE \"" + adresa_.section(QLatin1Char('/'), -1) +
                 "\" SET default_transaction_read_only = on");
  }
  p.odpovidac.stiskni(QMessageBox::Ok);
  spust();
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
  ASSERT_FALSE(p.odpovidac.zobrazene().empty());
  const QString zprava = p.odpovidac.posledni().text;
  EXPECT_TRUE(zprava.contains("nelze zapisovat")) << zprava.toStdString();
  EXPECT_TRUE(zprava.contains(u8("Faktury lze prohlížet a tisknout"))) << zprava.toStdString();
  EXPECT_FALSE(p.okno->Akce_NovaFaktura->isEnabled());

  p.okno->Nastaveni.AktualniRok = 2016;
  p.odpovidac.potom(vyberFakturu("FA20160009"));
  p.okno->Akce_OtevritFakturu->trigger();
  ASSERT_EQ(p.okno->Otevrena.id(), id);
  EXPECT_TRUE(p.pole("DBEd_Nazev1")->isReadOnly());
  EXPECT_FALSE(p.okno->Akce_NovaPolozka->isEnabled());
  const QString text = vytiskni(p.okno->Akce_TiskFaktury, "faktura.pdf");
  EXPECT_TRUE(text.contains("FA20160009")) << text.toStdString();
  EXPECT_TRUE(text.contains(u8("ŠťastnýO'Brien"))) << text.toStdString();
  if (GetParam() == Stroj::Sqlite)
    QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::WriteOwner);
}

INSTANTIATE_TEST_SUITE_P(OboustrojeTest, CestyNaStrojich,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

}  // namespace
