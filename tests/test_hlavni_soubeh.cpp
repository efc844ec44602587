// The main window while another user works on the same database, over both engines (the
// program folder's file and a database on the test server): a proposed number taken meanwhile
// is proposed anew, and a save over another user's change shows what was typed and the
// invoice as stored.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>

#include "db/DataSet.h"
#include "db/DatabazeServeru.h"
#include "db/Pripojeni.h"
#include "tests/ProgramVeSlozce.h"
#include "tests/ServerVTestu.h"

using db::Stroj;

namespace {

class HlavniSoubehTest : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    if (GetParam() == Stroj::Postgres) {
      ServerVTestu& server = ServerVTestu::jeden();
      ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
      adresa_ = server.novaDatabaze();
      QString duvod;
      ASSERT_TRUE(db::ZalozitNaServeru(adresa_, &duvod)) << duvod.toStdString();
      p.ini(QStringLiteral("[Databaze]\r\nDruh=Server\r\nServer=127.0.0.1\r\nPort=%1\r\n"
                           "Databaze=%2\r\nUzivatel=postgres\r\n")
                .arg(server.port())
                .arg(adresa_.section(QLatin1Char('/'), -1))
                .toUtf8());
    }
    p.spust();
    ASSERT_FALSE(p.okno->MaSkoncit());
    const bool otevreno = GetParam() == Stroj::Sqlite ? jiny_.otevri(p.cesta("Tarvion.mdb"))
                                                      : jiny_.otevriServer(adresa_);
    ASSERT_TRUE(otevreno) << jiny_.duvodNeotevreni().toStdString();
  }

  // Another user takes the number: what the other program stores meanwhile.
  void jinyZalozi(const QString& cislo) {
    jiny_.proved("INSERT INTO Faktura (Cislo, Castka) VALUES (?, 0)", {cislo});
  }
  // Ctrl+N, the other user taking the proposed number at the given moment.
  void zalozSObsazenim(bool poDotazu);
  QStringList cisla() {
    db::DataSet d(jiny_);
    d.nastavSql("SELECT Cislo FROM Faktura ORDER BY Cislo");
    d.otevri();
    QStringList vysledek;
    for (d.prvni(); !d.eof(); d.dalsi()) vysledek << d.text("Cislo");
    return vysledek;
  }

  ProgramVeSlozce p;
  QString adresa_;
  db::Pripojeni jiny_;
};

// Taken while the user looks at the proposal, or between the question and the insert: either
// way the next number is proposed, and no message about an existing number is shown.
TEST_P(HlavniSoubehTest, ANumberTakenInTheDialogIsProposedAgain) { zalozSObsazenim(false); }
TEST_P(HlavniSoubehTest, ANumberTakenAfterTheQuestionIsProposedAgain) { zalozSObsazenim(true); }

void HlavniSoubehTest::zalozSObsazenim(bool poDotazu) {
  {
    QString prvni, druhe;
    if (!poDotazu) {
      p.odpovidac
          .potom([&](QDialog& d) {
            prvni = d.findChild<QLabel*>("La_CisloCele")->text();
            jinyZalozi(prvni);
            return stiskniOk(d);
          })
          .potom(potvrdCislo(&druhe))
          .stiskni(QMessageBox::Yes);
    } else {
      p.odpovidac.potom(potvrdCislo(&prvni))
          .potom([&](QDialog&) {
            jinyZalozi(prvni);
            return int(QMessageBox::Yes);
          })
          .potom(potvrdCislo(&druhe))
          .stiskni(QMessageBox::Yes);
    }
    const size_t pred = p.odpovidac.zobrazene().size();
    p.okno->Akce_NovaFaktura->trigger();
    EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
    ASSERT_FALSE(prvni.isEmpty());
    EXPECT_EQ(druhe.right(4).toInt(), prvni.right(4).toInt() + 1) << druhe.toStdString();
    for (size_t i = pred; i < p.odpovidac.zobrazene().size(); ++i)
      EXPECT_FALSE(p.odpovidac.zobrazene()[i].text.contains("již existuje"));
    EXPECT_TRUE(cisla().contains(druhe));
    EXPECT_EQ(p.okno->Otevrena.hlavicka().text("Cislo"), druhe);
  }
}

TEST_P(HlavniSoubehTest, ASaveOverAnotherUsersChangeShowsWhatWasTypedAndTheStoredInvoice) {
  QString cislo;
  p.odpovidac.potom(potvrdCislo(&cislo)).stiskni(QMessageBox::Yes);
  p.okno->Akce_NovaFaktura->trigger();
  const int id = p.okno->Otevrena.id();
  ASSERT_GT(id, 0);

  auto* nazev = p.najdi<QLineEdit>("DBEd_Nazev1");
  ASSERT_NE(nazev, nullptr);
  nazev->setFocus();
  napis(nazev, QStringLiteral("Dvořák a syn"));
  jiny_.proved("UPDATE Faktura SET Nazev1 = ? WHERE Id = ?", {QStringLiteral("Novák s.r.o."), id});

  p.odpovidac.stiskni(QMessageBox::Ok);
  p.okno->Akce_UlozitFakturu->trigger();
  const QString zprava = p.odpovidac.posledni().text;
  EXPECT_TRUE(zprava.startsWith("Fakturu mezitím změnil jiný uživatel.")) << zprava.toStdString();
  EXPECT_TRUE(zprava.contains("Název 1: Dvořák a syn")) << zprava.toStdString();
  // The invoice as stored, no longer in edit mode, the other user's name kept.
  EXPECT_EQ(nazev->text(), "Novák s.r.o.");
  EXPECT_FALSE(p.okno->Otevrena.maNeulozeneZmeny());
  db::DataSet d(jiny_);
  d.nastavSql("SELECT Nazev1 FROM Faktura WHERE Id = ?", {id});
  d.otevri();
  EXPECT_EQ(d.text("Nazev1"), "Novák s.r.o.");
}

INSTANTIATE_TEST_SUITE_P(OboustrojeTest, HlavniSoubehTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

}  // namespace
