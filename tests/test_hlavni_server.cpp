// The window program on a shared database: with [Databaze] Druh=Server it works on the
// PostgreSQL server the settings name, and a server it cannot use ends it with the reason.
#include <gtest/gtest.h>

#include <QAction>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>

#include "db/DataSet.h"
#include "db/DatabazeServeru.h"
#include "db/Pripojeni.h"
#include "settings/NastaveniDatabaze.h"
#include "tests/ProgramVeSlozce.h"
#include "tests/ServerVTestu.h"

namespace {

class SpusteniNaServeru : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.bezi()) << server.chyba().toStdString(); }

  // Settings that point the folder at a database of the test server.
  void nastavServer(const QString& databaze, int port) {
    p.ini(QStringLiteral("[Databaze]\r\nDruh=Server\r\nServer=127.0.0.1\r\nPort=%1\r\n"
                         "Databaze=%2\r\nUzivatel=postgres\r\n")
              .arg(port)
              .arg(databaze)
              .toUtf8());
  }

  ServerVTestu& server = ServerVTestu::jeden();
  ProgramVeSlozce p;
};

TEST_F(SpusteniNaServeru, AnInvoiceCreatedInTheWindowIsInTheServerDatabase) {
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  nastavServer(adresa.section(QLatin1Char('/'), -1), server.port());

  p.spust();
  ASSERT_FALSE(p.okno->MaSkoncit());
  QString cislo;
  p.odpovidac.potom(potvrdCislo(&cislo)).stiskni(QMessageBox::Yes);
  p.okno->Akce_NovaFaktura->trigger();
  ASSERT_FALSE(cislo.isEmpty());

  db::Pripojeni jine;
  ASSERT_TRUE(jine.otevriServer(adresa)) << jine.duvodNeotevreni().toStdString();
  db::DataSet d(jine);
  d.nastavSql("SELECT COUNT(*) FROM Faktura WHERE Cislo = ?", {cislo});
  d.otevri();
  EXPECT_EQ(d.hodnotaRadku(0, 0).toInt(), 1);
  // The folder holds no database file of its own.
  EXPECT_FALSE(QFile::exists(p.cesta("Tarvion.mdb")));
}

// libpq reads back a name with a blank, an apostrophe and a backslash exactly as typed: the
// database exists under that name only.
TEST_F(SpusteniNaServeru, ADatabaseNameWithABlankAnApostropheAndABackslashWorks) {
  const QString jmeno = QStringLiteral("faktury o'brien\\x");
  db::postgres::Pripoj(server.adresa(QStringLiteral("postgres")))
      ->provedSkript("CREATE DATABASE \"" + jmeno + "\" TEMPLATE template0 ENCODING 'UTF8'");
  TNastaveniDatabaze n;
  n.druh = TNastaveniDatabaze::Druh::Server;
  n.Server = QStringLiteral("127.0.0.1");
  n.Port = server.port();
  n.Databaze = jmeno;
  n.Uzivatel = QStringLiteral("postgres");
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(RetezecPripojeni(n), &duvod)) << duvod.toStdString();
  UlozitNastaveniDatabaze(p.cesta("Tarvion.ini"), n);

  p.spust();
  EXPECT_FALSE(p.okno->MaSkoncit());
  EXPECT_TRUE(p.odpovidac.zobrazene().empty());
}

TEST_F(SpusteniNaServeru, AMissingDatabaseEndsTheProgramWithTheReason) {
  nastavServer(QStringLiteral("neni_tu"), server.port());
  p.odpovidac.stiskni(QMessageBox::No);
  p.spust();
  ASSERT_EQ(p.odpovidac.zobrazene().size(), 1u);
  const auto& z = p.odpovidac.posledni();
  EXPECT_TRUE(
      z.text.startsWith("Selhalo připojení k databázi na serveru. Aplikace bude ukončena.\n"))
      << z.text.toStdString();
  EXPECT_TRUE(z.text.contains(QString::fromUtf8("„neni_tu“ na serveru"))) << z.text.toStdString();
  EXPECT_EQ(z.ikona, QMessageBox::Warning);
  EXPECT_TRUE(p.okno->MaSkoncit());
  EXPECT_FALSE(QFile::exists(p.cesta("Tarvion.mdb")));
}

// The user may mend the setting at once: the configuration opens on its database tab, and
// what is saved there is what the next start uses.
TEST_F(SpusteniNaServeru, AFailedServerOffersTheDatabaseSettings) {
  nastavServer(QStringLiteral("neni_tu"), server.port());
  QString zalozka;
  p.odpovidac.stiskni(QMessageBox::Yes)
      .potom([&](QDialog& d) {
        zalozka = d.findChild<QTabWidget*>("PageControl1")->currentWidget()->objectName();
        d.findChild<QRadioButton*>("RB_DatabazeSoubor")->setChecked(true);
        return stiskniOk(d);
      })
      .stiskni(QMessageBox::Ok);  // the change takes effect at the next start
  p.spust();
  EXPECT_EQ(zalozka, "TabSheet_Databaze");
  EXPECT_TRUE(p.okno->MaSkoncit());
  EXPECT_EQ(p.odpovidac.zbyvajici(), 0);
  EXPECT_EQ(NacistNastaveniDatabaze(p.cesta("Tarvion.ini")).druh, TNastaveniDatabaze::Druh::Soubor);

  p.spust();
  EXPECT_FALSE(p.okno->MaSkoncit());
  EXPECT_TRUE(QFile::exists(p.cesta("Tarvion.mdb")));
}

}  // namespace
