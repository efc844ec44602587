// The receivables window with the main window, offscreen: the menu item and its key, the
// columns and the overdue rows, the filters by keyboard (Czech letters, an apostrophe), the
// sums, marking several paid with the date dialog answered, a refusal when another user
// changed one, and Enter opening an invoice in the main window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "tests/ProgramVeSlozce.h"
#include "windows/Pohledavky_f.h"

static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }
// Amounts group thousands with a no-break space; the expectations are written with a plain one.
QString mezery(QString text) { return text.replace(QChar(0xA0), u' '); }

struct SPohledavkami : ::testing::Test {
  ProgramVeSlozce p{QDate(2024, 3, 15)};
  TPohledavky* okno = nullptr;

  void SetUp() override {
    p.spust();
    const char* sql =
        "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, DatumSplatnosti, DatumUhrady, "
        "Castka, Uhrada, Mena) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    const QVariant nic;
    // Ids 1..6 in this order.
    p.sql(sql, {"20240001", u8("Žluťoučký kůň s.r.o."), QDate(2024, 1, 10), QDate(2024, 1, 24), nic,
                1000.0, nic, ""});
    p.sql(sql, {"20240002", "O'Brien & syn", QDate(2024, 2, 1), QDate(2024, 3, 20), nic, 500.5,
                100.0, "CZK"});
    p.sql(sql, {"20240003", u8("Žluťoučký kůň s.r.o."), QDate(2024, 3, 1), QDate(2024, 3, 10),
                QDate(2024, 3, 5), 200.0, 200.0, "CZK"});
    p.sql(sql, {"20230001", u8("ČEZ a.s."), QDate(2023, 2, 1), QDate(2023, 2, 15), nic, 300.0, 0.0,
                "EUR"});
    p.sql(sql, {"20230002", "Alfa", QDate(2023, 6, 1), QDate(2023, 6, 15), QDate(2023, 6, 10), 80.0,
                80.0, "CZK"});
    p.sql(sql, {"20230003", "Beta", QDate(2023, 11, 1), QDate(2024, 4, 1), nic, 40.0, 0.0, ""});
    QApplication::setActiveWindow(p.okno.get());
    p.okno->Akce_Pohledavky->trigger();
    okno = p.okno->findChild<TPohledavky*>("Pohledavky");
    ASSERT_NE(okno, nullptr);
    QApplication::setActiveWindow(okno);
  }

  QTableView* tabulka() const { return okno->findChild<QTableView*>("Tab_Pohledavky"); }
  template <typename T>
  T* prvek(const char* nazev) const {
    return okno->findChild<T*>(nazev);
  }
  QString text(int radek, int sloupec) const {
    return mezery(tabulka()->model()->index(radek, sloupec).data().toString());
  }
  QStringList cisla() const {
    QStringList r;
    for (int i = 0; i < tabulka()->model()->rowCount(); ++i) r << text(i, 0);
    return r;
  }
  int radek(const QString& cislo) const { return int(cisla().indexOf(cislo)); }
  void klikni(const QString& cislo, Qt::KeyboardModifiers klavesy = {}) {
    QTableView* t = tabulka();
    const QModelIndex i = t->model()->index(radek(cislo), 0);
    t->scrollTo(i);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, klavesy, t->visualRect(i).center());
  }
  static QWidget* fokus() { return QApplication::focusWidget(); }
};

TEST_F(SPohledavkami, TheMenuItemWithItsKeyOpensTheWindowWithColumnsAndOverdueRows) {
  QAction* akce = p.okno->Akce_Pohledavky;
  EXPECT_EQ(akce->objectName(), "Akce_Pohledavky");
  EXPECT_EQ(akce->text(), u8("Po&hledávky…"));
  EXPECT_EQ(akce->shortcut(), QKeySequence(Qt::Key_F7));
  EXPECT_TRUE(p.najdi<QMenu>("HMenu_Faktury")->actions().contains(akce));
  // No other command of the main window has the same key.
  for (QAction* a : p.okno->findChildren<QAction*>())
    if (a != akce) {
      EXPECT_NE(a->shortcut(), akce->shortcut()) << a->objectName().toStdString();
    }

  EXPECT_TRUE(okno->isVisible());
  EXPECT_EQ(okno->windowTitle(), u8("Pohledávky"));
  QStringList sloupce;
  for (int s = 0; s < tabulka()->model()->columnCount(); ++s)
    sloupce << tabulka()->model()->headerData(s, Qt::Horizontal).toString();
  EXPECT_EQ(sloupce.join("|"), u8("Číslo|Odběratel|Vystaveno|Splatnost|Celkem|Uhrazeno|Zbývá|"
                                  "Měna|Po splatnosti (dny)"));
  // Unpaid by default, the longest overdue first.
  EXPECT_EQ(prvek<QComboBox>("CB_Stav")->currentText(), u8("Neuhrazené"));
  EXPECT_EQ(cisla().join(" "), "20230001 20240001 20240002 20230003");
  const int r = radek("20240001");
  EXPECT_EQ(text(r, 1), u8("Žluťoučký kůň s.r.o."));
  EXPECT_EQ(text(r, 2), "10.1.2024");
  EXPECT_EQ(text(r, 3), "24.1.2024");
  EXPECT_EQ(text(r, 4), "1 000,00");
  EXPECT_EQ(text(r, 5), "0,00");
  EXPECT_EQ(text(r, 6), "1 000,00");
  EXPECT_EQ(text(r, 7), "CZK");
  EXPECT_EQ(text(r, 8), "51");
  const QModelIndex po = tabulka()->model()->index(r, 0);
  const QModelIndex vcas = tabulka()->model()->index(radek("20240002"), 0);
  EXPECT_TRUE(po.data(Qt::ForegroundRole).isValid()) << "an overdue row is marked";
  EXPECT_NE(po.data(Qt::BackgroundRole), vcas.data(Qt::BackgroundRole));
  EXPECT_EQ(text(radek("20240002"), 8), "");
  EXPECT_EQ(text(radek("20240002"), 6), "400,50");

  const QString soucty = mezery(prvek<QLabel>("La_Soucty")->text());
  EXPECT_TRUE(soucty.contains(u8("CZK:  celkem 1 540,50   uhrazeno 100,00   zbývá 1 440,50")))
      << soucty.toStdString();
  EXPECT_TRUE(soucty.contains(u8("EUR:  celkem 300,00   uhrazeno 0,00   zbývá 300,00")))
      << soucty.toStdString();

  // The chart: last year's and this year's invoicing in CZK by month, and what is owed.
  auto* graf = prvek<QChartView>("Graf");
  ASSERT_NE(graf, nullptr);
  ASSERT_EQ(graf->chart()->series().size(), 1);
  auto* rada = qobject_cast<QBarSeries*>(graf->chart()->series().first());
  ASSERT_NE(rada, nullptr);
  ASSERT_EQ(rada->barSets().size(), 2);
  QBarSet* loni = rada->barSets()[0];
  QBarSet* letos = rada->barSets()[1];
  EXPECT_EQ(letos->label(), "2024");
  EXPECT_EQ(loni->label(), "2023");
  ASSERT_EQ(letos->count(), 12);
  EXPECT_DOUBLE_EQ(letos->at(0), 1000);
  EXPECT_DOUBLE_EQ(letos->at(1), 500.5);
  EXPECT_DOUBLE_EQ(letos->at(2), 200);
  EXPECT_DOUBLE_EQ(loni->at(1), 0) << "the euro invoice stays out";
  EXPECT_DOUBLE_EQ(loni->at(5), 80);
  EXPECT_DOUBLE_EQ(loni->at(10), 40);
  const QString prehled = mezery(prvek<QLabel>("La_Prehled")->text());
  EXPECT_TRUE(prehled.contains(u8("1 440,50, 3 faktury"))) << prehled.toStdString();
  EXPECT_TRUE(prehled.contains(u8("1 000,00, 1 faktura"))) << prehled.toStdString();

  // Esc closes it; the command shows it again.
  QTest::keyClick(tabulka(), Qt::Key_Escape);
  EXPECT_FALSE(okno->isVisible());
  p.okno->Akce_Pohledavky->trigger();
  EXPECT_TRUE(okno->isVisible());
}

TEST_F(SPohledavkami, AHeaderClickOrdersByItsColumnAndAgainTheOtherWay) {
  QHeaderView* hlava = tabulka()->horizontalHeader();
  auto klikniNaZahlavi = [&](int sloupec) {
    const QPoint kde(hlava->sectionViewportPosition(sloupec) + hlava->sectionSize(sloupec) / 2,
                     hlava->height() / 2);
    QTest::mouseClick(hlava->viewport(), Qt::LeftButton, {}, kde);
  };
  klikniNaZahlavi(1);
  EXPECT_EQ(cisla().join(" "), "20230003 20230001 20240002 20240001");
  klikniNaZahlavi(1);
  EXPECT_EQ(cisla().join(" "), "20240001 20240002 20230001 20230003");
  // The order stays while filtering.
  prvek<QLineEdit>("Ed_Hledat")->setFocus();
  napis(fokus(), "2024");
  EXPECT_EQ(cisla().join(" "), "20240001 20240002");
}

TEST_F(SPohledavkami, EveryControlIsReachedByTabAndByItsLabelsLetter) {
  // The selection is empty at first: marking waits for an unpaid one.
  EXPECT_FALSE(prvek<QPushButton>("Tl_OznacitUhrazene")->isEnabled());
  klikni("20240001");
  prvek<QComboBox>("CB_Stav")->setFocus(Qt::TabFocusReason);
  QStringList poradi;
  for (int i = 0; i < 7; ++i) {
    poradi << fokus()->objectName();
    QTest::keyClick(fokus(), Qt::Key_Tab);
  }
  EXPECT_EQ(poradi.join(" "),
            "CB_Stav CB_Odberatel CB_Rok Ed_Hledat Tab_Pohledavky Tl_OznacitUhrazene Tl_Zavrit");
  struct Pismeno {
    Qt::Key klavesa;
    const char* prvek;
  };
  for (const Pismeno& m : {Pismeno{Qt::Key_H, "Ed_Hledat"}, Pismeno{Qt::Key_O, "CB_Odberatel"},
                           Pismeno{Qt::Key_R, "CB_Rok"}, Pismeno{Qt::Key_S, "CB_Stav"}}) {
    QTest::keyClick(fokus(), m.klavesa, Qt::AltModifier);
    EXPECT_EQ(fokus()->objectName(), m.prvek);
  }
  // Enter in the search box goes to the table.
  prvek<QLineEdit>("Ed_Hledat")->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Return);
  EXPECT_EQ(fokus(), tabulka());
  EXPECT_TRUE(okno->isVisible());
}

TEST_F(SPohledavkami, FiltersByKeyboardAsTheUserTypes) {
  struct Pripad {
    int stavDolu;           // Down presses on the state combo from Neuhrazené
    const char* odberatel;  // typed into the customer combo; empty for all
    int rokDolu;            // Down presses on the year combo from Všechny
    const char* hledat;
    const char* cisla;
  };
  const Pripad pripady[] = {
      {0, "", 0, "", "20230001 20240001 20240002 20230003"},
      {-1, "", 0, "", "20230001 20230002 20240001 20240003 20240002 20230003"},
      {1, "", 0, "", "20230001 20240001"},
      {2, "", 0, "", "20230002 20240003"},
      {-1, "", 0, "žluť", "20240001 20240003"},
      {-1, "", 0, "ŽLUŤOUČKÝ KŮŇ", "20240001 20240003"},
      {0, "", 0, "o'brien", "20240002"},
      {0, "", 0, "2023", "20230001 20230003"},
      {-1, "O'B", 0, "", "20240002"},
      {-1, "Ž", 0, "", "20240001 20240003"},
      {0, "", 1, "", "20240001 20240002"},
      {0, "", 2, "", "20230001 20230003"},
      {1, "", 2, "", "20230001"},
      {0, "", 0, "nikdo takový", ""},
  };
  for (const Pripad& c : pripady) {
    SCOPED_TRACE(std::string(c.hledat) + "/" + c.odberatel + "/" + std::to_string(c.stavDolu) +
                 "/" + std::to_string(c.rokDolu));
    // Back to the defaults, by keyboard.
    auto* stav = prvek<QComboBox>("CB_Stav");
    stav->setFocus();
    QTest::keyClick(fokus(), Qt::Key_Home);
    QTest::keyClick(fokus(), Qt::Key_Down);
    prvek<QComboBox>("CB_Odberatel")->setFocus();
    QTest::keyClick(fokus(), Qt::Key_Home);
    // Letters typed into the list start a new search, as after a pause in typing.
    prvek<QComboBox>("CB_Odberatel")->view()->keyboardSearch({});
    prvek<QComboBox>("CB_Rok")->setFocus();
    QTest::keyClick(fokus(), Qt::Key_Home);
    prvek<QLineEdit>("Ed_Hledat")->setFocus();
    QTest::keyClick(fokus(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(fokus(), Qt::Key_Delete);

    stav->setFocus();
    if (c.stavDolu < 0) QTest::keyClick(fokus(), Qt::Key_Up);
    for (int i = 0; i < c.stavDolu; ++i) QTest::keyClick(fokus(), Qt::Key_Down);
    if (*c.odberatel) {
      prvek<QComboBox>("CB_Odberatel")->setFocus();
      napis(fokus(), u8(c.odberatel));
    }
    prvek<QComboBox>("CB_Rok")->setFocus();
    for (int i = 0; i < c.rokDolu; ++i) QTest::keyClick(fokus(), Qt::Key_Down);
    prvek<QLineEdit>("Ed_Hledat")->setFocus();
    napis(fokus(), u8(c.hledat));
    EXPECT_EQ(cisla().join(" "), u8(c.cisla));
  }
  // The sums follow the rows shown.
  EXPECT_TRUE(prvek<QLabel>("La_Soucty")->text().startsWith(u8("Zobrazeno: 0 faktur")));
}

TEST_F(SPohledavkami, SeveralMarkedPaidOnTheChosenDayAfterConfirmingTheCountAndSum) {
  // The main window shows one of them, not edited.
  p.okno->ZobrazFakturu(2, true);
  EXPECT_EQ(p.pole("DBEd_Uhrada")->text(), "100,00");
  QApplication::setActiveWindow(okno);

  auto* tlacitko = prvek<QPushButton>("Tl_OznacitUhrazene");
  klikni("20240001");
  EXPECT_TRUE(tlacitko->isEnabled());
  klikni("20240002", Qt::ControlModifier);
  EXPECT_EQ(tabulka()->selectionModel()->selectedRows().size(), 2);

  p.odpovidac.potom(zvolDatum(QDate(2024, 3, 16))).stiskni(QMessageBox::Yes);
  QTest::mouseClick(tlacitko, Qt::LeftButton);
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(mezery(p.odpovidac.posledni().text),
            u8("Označit 2 faktury jako uhrazené ke dni 16.3.2024?\nDoplatí se 1 400,50 CZK."));
  EXPECT_EQ(p.hodnota("SELECT Uhrada FROM Faktura WHERE Id = 1").toDouble(), 1000.0);
  EXPECT_EQ(p.hodnota("SELECT Uhrada FROM Faktura WHERE Id = 2").toDouble(), 500.5);
  EXPECT_TRUE(p.hodnota("SELECT DatumUhrady FROM Faktura WHERE Id = 2")
                  .toString()
                  .startsWith("2024-03-16"));
  // Unpaid only: the two are gone, and the main window shows the new payment.
  EXPECT_EQ(cisla().join(" "), "20230001 20230003");
  EXPECT_EQ(p.pole("DBEd_Uhrada")->text(), "500,50");
  EXPECT_EQ(p.pole("DBEd_DatumUhrady")->text(), "16.3.2024");
  EXPECT_FALSE(tlacitko->isEnabled()) << "nothing selected after reading again";
}

TEST_F(SPohledavkami, RowsSelectedByShiftAndArrowsAreMarkedByCtrlU) {
  tabulka()->setFocus();
  klikni("20230001");
  QTest::keyClick(fokus(), Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(fokus(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(tabulka()->selectionModel()->selectedRows().size(), 3);
  p.odpovidac.potom(zvolDatum(QDate(2024, 3, 15))).stiskni(QMessageBox::Yes);
  QTest::keyClick(fokus(), Qt::Key_U, Qt::ControlModifier);
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 2u);
  EXPECT_EQ(mezery(p.odpovidac.posledni().text),
            u8("Označit 3 faktury jako uhrazené ke dni 15.3.2024?\n"
               "Doplatí se 1 400,50 CZK, 300,00 EUR."));
  EXPECT_EQ(cisla().join(" "), "20230003");
}

TEST_F(SPohledavkami, NoMarkingWhenTheDateOrTheQuestionIsDeclined) {
  klikni("20240001");
  auto* tlacitko = prvek<QPushButton>("Tl_OznacitUhrazene");
  p.odpovidac.odmitni();
  QTest::mouseClick(tlacitko, Qt::LeftButton);
  p.odpovidac.potom(zvolDatum(QDate(2024, 3, 16))).stiskni(QMessageBox::No);
  QTest::mouseClick(tlacitko, Qt::LeftButton);
  EXPECT_EQ(p.odpovidac.zobrazene().size(), 3u);
  EXPECT_TRUE(p.hodnota("SELECT Uhrada FROM Faktura WHERE Id = 1").isNull());
  // A paid one alone leaves the command off.
  prvek<QComboBox>("CB_Stav")->setFocus();
  QTest::keyClick(fokus(), Qt::Key_Up);
  klikni("20240003");
  EXPECT_FALSE(tlacitko->isEnabled());
}

TEST_F(SPohledavkami, AnInvoiceAnotherUserChangedIsNamedAndNothingIsMarked) {
  klikni("20240001");
  klikni("20240002", Qt::ControlModifier);
  {
    db::Pripojeni druhy;
    ASSERT_TRUE(druhy.otevri(p.cesta("Tarvion.mdb")));
    druhy.proved("UPDATE Faktura SET Uhrada = ? WHERE Id = 2", {200.0});
  }
  p.odpovidac.potom(zvolDatum(QDate(2024, 3, 16)))
      .stiskni(QMessageBox::Yes)
      .stiskni(QMessageBox::Ok);
  QTest::mouseClick(prvek<QPushButton>("Tl_OznacitUhrazene"), Qt::LeftButton);
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 3u);
  EXPECT_TRUE(p.odpovidac.posledni().text.contains("20240002"))
      << p.odpovidac.posledni().text.toStdString();
  EXPECT_TRUE(p.hodnota("SELECT Uhrada FROM Faktura WHERE Id = 1").isNull());
  // Read again: the other user's payment is shown.
  EXPECT_EQ(text(radek("20240002"), 5), "200,00");
}

TEST_F(SPohledavkami, EnterOpensTheInvoiceInTheMainWindowUnlessOneIsBeingEdited) {
  tabulka()->setFocus();
  klikni("20240002");
  QTest::keyClick(fokus(), Qt::Key_Return);
  EXPECT_TRUE(p.okno->JeOtevrenaFaktura());
  EXPECT_EQ(p.pole("DBEd_Cislo")->text(), "20240002");
  EXPECT_FALSE(okno->isVisible()) << "the window steps aside for the invoice";

  // With the invoice being edited, another one is not opened over it.
  p.okno->Otevrena.nastav("Nazev1", "Jiný název");
  p.okno->Akce_Pohledavky->trigger();
  QApplication::setActiveWindow(okno);
  EXPECT_TRUE(okno->isVisible());
  tabulka()->setFocus();
  klikni("20240001");
  p.odpovidac.stiskni(QMessageBox::Ok);
  QTest::keyClick(fokus(), Qt::Key_Return);
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 1u);
  EXPECT_TRUE(p.odpovidac.posledni().text.contains(u8("uložte nebo stornujte")));
  EXPECT_EQ(p.pole("DBEd_Cislo")->text(), "20240002");
  EXPECT_TRUE(okno->isVisible());

  // A double click does the same once it is saved.
  p.okno->Otevrena.zrus();
  const QModelIndex i = tabulka()->model()->index(radek("20240001"), 1);
  QTest::mouseClick(tabulka()->viewport(), Qt::LeftButton, {}, tabulka()->visualRect(i).center());
  QTest::mouseDClick(tabulka()->viewport(), Qt::LeftButton, {}, tabulka()->visualRect(i).center());
  EXPECT_EQ(p.pole("DBEd_Cislo")->text(), "20240001");
}

TEST_F(SPohledavkami, ADatabaseThatCanOnlyBeReadIsShownButNothingIsMarked) {
  p.okno.reset();
  QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::ReadGroup);
  p.odpovidac.stiskni(QMessageBox::Ok);  // said at start
  p.spust();
  QApplication::setActiveWindow(p.okno.get());
  p.okno->Akce_Pohledavky->trigger();
  okno = p.okno->findChild<TPohledavky*>("Pohledavky");
  ASSERT_NE(okno, nullptr);
  QApplication::setActiveWindow(okno);
  EXPECT_EQ(cisla().join(" "), "20230001 20240001 20240002 20230003");
  tabulka()->setFocus();
  klikni("20240001");
  EXPECT_FALSE(prvek<QPushButton>("Tl_OznacitUhrazene")->isEnabled());
  QTest::keyClick(fokus(), Qt::Key_U, Qt::ControlModifier);  // no dialog either
  EXPECT_EQ(p.odpovidac.zobrazene().size(), 1u);
  QFile::setPermissions(p.cesta("Tarvion.mdb"), QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
