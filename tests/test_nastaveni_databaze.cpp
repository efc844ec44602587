// Where the invoices live: the "Databaze" section of the settings file and the libpq
// connection string built from it (libpq reading such a string back is tested with the
// window on a test server, tests/test_hlavni_server.cpp).
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <string>

#include "settings/NastaveniDatabaze.h"
#include "tests/SouboryVTestu.h"

namespace {

using Druh = TNastaveniDatabaze::Druh;

// Gives each test its own temporary directory, so every test starts without Tarvion.ini and the
// file goes away with the directory.
class NastaveniDatabazeTest : public ::testing::Test {
 protected:
  // If the directory cannot be created, the test stops before reading or writing anywhere.
  void SetUp() override { ASSERT_TRUE(adresar_.isValid()); }
  QString cesta() const { return adresar_.filePath(QStringLiteral("Tarvion.ini")); }

  QTemporaryDir adresar_;
};

// A missing file gives the defaults: the Soubor kind, port 5432 and empty strings.
TEST_F(NastaveniDatabazeTest, BezSouboruJeToMistniSoubor) {
  const TNastaveniDatabaze n = NacistNastaveniDatabaze(cesta());
  EXPECT_EQ(n.druh, Druh::Soubor);
  EXPECT_EQ(n.Server, QString());
  EXPECT_EQ(n.Port, 5432);
  EXPECT_EQ(n.Databaze, QString());
  EXPECT_EQ(n.Uzivatel, QString());
}

TEST_F(NastaveniDatabazeTest, KazdyKlicSeCte) {
  // Every key is written with CRLF line ends, including a port different from the default, so each
  // value read back must come from the file.
  ASSERT_TRUE(zapisSouboru(cesta(),
                           "[Databaze]\r\nDruh=Server\r\nServer=kancelar.local\r\n"
                           "Port=6543\r\nDatabaze=faktury\r\nUzivatel=ucetni\r\n"));
  const TNastaveniDatabaze n = NacistNastaveniDatabaze(cesta());
  EXPECT_EQ(n.druh, Druh::Server);
  EXPECT_EQ(n.Server, QStringLiteral("kancelar.local"));
  EXPECT_EQ(n.Port, 6543);
  EXPECT_EQ(n.Databaze, QStringLiteral("faktury"));
  EXPECT_EQ(n.Uzivatel, QStringLiteral("ucetni"));
}

// Section and key names match regardless of case, and so does the value "server". Any other kind,
// such as "PostgreSQL", falls back to Soubor.
TEST_F(NastaveniDatabazeTest, DruhIgnorujeVelikostPismenJinakJeToSoubor) {
  ASSERT_TRUE(zapisSouboru(cesta(), "[databaze]\ndruh=server\n"));
  EXPECT_EQ(NacistNastaveniDatabaze(cesta()).druh, Druh::Server);
  ASSERT_TRUE(zapisSouboru(cesta(), "[Databaze]\nDruh=PostgreSQL\n"));
  EXPECT_EQ(NacistNastaveniDatabaze(cesta()).druh, Druh::Soubor);
}

TEST_F(NastaveniDatabazeTest, PortMimoRozsahJeVychozi) {
  // Only 1 to 65535 is kept. Zero, a negative number, 65536 and non-numeric text all give 5432,
  // while 65535, the top of the range, stays.
  for (const char* port : {"0", "-1", "65536", "abc"}) {
    ASSERT_TRUE(zapisSouboru(cesta(), QByteArray("[Databaze]\nPort=") + port + "\n"));
    // The streamed port names the failing value in the message.
    EXPECT_EQ(NacistNastaveniDatabaze(cesta()).Port, 5432) << port;
  }
  ASSERT_TRUE(zapisSouboru(cesta(), "[Databaze]\nPort=65535\n"));
  EXPECT_EQ(NacistNastaveniDatabaze(cesta()).Port, 65535);
}

// A fresh file is written with CRLF line ends and the keys in the order Druh, Server, Port,
// Databaze, Uzivatel. Reading it back gives the same values, including an apostrophe.
TEST_F(NastaveniDatabazeTest, UlozeniAZnovuNacteniDaTotez) {
  TNastaveniDatabaze n;
  n.druh = Druh::Server;
  n.Server = QStringLiteral("192.168.1.10");
  n.Port = 5433;
  n.Databaze = QStringLiteral("Faktury Nováků");
  n.Uzivatel = QStringLiteral("o'brien");
  UlozitNastaveniDatabaze(cesta(), n);
  const TNastaveniDatabaze zpet = NacistNastaveniDatabaze(cesta());
  EXPECT_EQ(zpet.druh, Druh::Server);
  EXPECT_EQ(zpet.Server, n.Server);
  EXPECT_EQ(zpet.Port, 5433);
  EXPECT_EQ(zpet.Databaze, n.Databaze);
  EXPECT_EQ(zpet.Uzivatel, n.Uzivatel);
  // The non-ASCII letters of the database name are stored as one byte each, not as UTF-8.
  EXPECT_EQ(obsahSouboru(cesta()),
            QByteArray("[Databaze]\r\nDruh=Server\r\nServer=192.168.1.10\r\nPort=5433\r\n"
                       "Databaze=Faktury Nov\xE1k\xF9\r\nUzivatel=o'brien\r\n"));
}

TEST_F(NastaveniDatabazeTest, UlozeniNechaZbytekSouboruJakByl) {
  // The input keeps LF line ends, a leading comment, other sections, an unknown key and
  // hand-written spellings. Keys missing from the section are added after its last existing key
  // and before the blank line.
  const QByteArray predtim =
      "; moje nastaveni\n[Nastaveni]\nNazevSubjektu=Firma\n\n[Databaze]\nDruh=server\n"
      "Port=0x1539\nPoznamka=necha se\n\n[Jine]\nKlic=1\n";
  ASSERT_TRUE(zapisSouboru(cesta(), predtim));
  TNastaveniDatabaze n = NacistNastaveniDatabaze(cesta());
  // The port written as "0x1539" is read as hexadecimal: 5433.
  ASSERT_EQ(n.Port, 0x1539);
  n.Databaze = QStringLiteral("faktury");
  UlozitNastaveniDatabaze(cesta(), n);
  // The hand-written "server" and "0x1539" say the same and stay as they were spelled.
  EXPECT_EQ(obsahSouboru(cesta()),
            QByteArray("; moje nastaveni\n[Nastaveni]\nNazevSubjektu=Firma\n\n[Databaze]\n"
                       "Druh=server\nPort=0x1539\nPoznamka=necha se\nServer=\nDatabaze=faktury\n"
                       "Uzivatel=\n\n[Jine]\nKlic=1\n"));
  // Changing the kind and the port does rewrite their lines, with the spellings Soubor and decimal
  // 5432.
  n.druh = Druh::Soubor;
  n.Port = 5432;
  UlozitNastaveniDatabaze(cesta(), n);
  const QByteArray potom = obsahSouboru(cesta());
  EXPECT_TRUE(potom.contains("\nDruh=Soubor\n")) << potom.constData();
  EXPECT_TRUE(potom.contains("\nPort=5432\n")) << potom.constData();
}

// The value is wrapped in single quotes, with a backslash before each apostrophe and each
// backslash. An empty string becomes two quotes.
TEST(HodnotaPripojeni, UvozovkyAZpetnaLomitkaSeEscapuji) {
  EXPECT_EQ(HodnotaPripojeni(QString()), QStringLiteral("''"));
  EXPECT_EQ(HodnotaPripojeni(QStringLiteral("faktury")), QStringLiteral("'faktury'"));
  EXPECT_EQ(HodnotaPripojeni(QStringLiteral("o'brien")), QStringLiteral("'o\\'brien'"));
  EXPECT_EQ(HodnotaPripojeni(QStringLiteral("a\\b")), QStringLiteral("'a\\\\b'"));
}

// One connection-string case: the settings to fill in and the exact string expected. nazev names
// the case.
struct PripadRetezce {
  const char* nazev;
  QString server;
  int port;
  QString databaze;
  QString uzivatel;
  QString retezec;
};

// gtest prints the parameter with this PrintTo, so failures show the case name instead of raw
// bytes.
void PrintTo(const PripadRetezce& p, std::ostream* os) { *os << p.nazev; }

class RetezecPripojeniTest : public ::testing::TestWithParam<PripadRetezce> {};

TEST_P(RetezecPripojeniTest, KazdaHodnotaJeVUvozovkach) {
  const PripadRetezce& p = GetParam();
  TNastaveniDatabaze n;
  n.druh = TNastaveniDatabaze::Druh::Server;
  n.Server = p.server;
  n.Port = p.port;
  n.Databaze = p.databaze;
  n.Uzivatel = p.uzivatel;
  // Keys come in the order host, port, dbname, user, separated by single spaces, with each value
  // quoted.
  EXPECT_EQ(RetezecPripojeni(n), p.retezec);
}

// Quoting keeps "x=y host=jiny" inside dbname as one value. An empty user drops the user key and
// an empty server drops host. The lambda names each instance by nazev, so names keep to letters,
// digits and underscores as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Hodnoty, RetezecPripojeniTest,
    ::testing::Values(
        PripadRetezce{"obycejne", QStringLiteral("kancelar"), 5432, QStringLiteral("faktury"),
                      QStringLiteral("ucetni"),
                      QStringLiteral("host='kancelar' port='5432' dbname='faktury' "
                                     "user='ucetni'")},
        PripadRetezce{"mezera", QStringLiteral("kancelar"), 5432, QStringLiteral("faktury firmy"),
                      QStringLiteral("jan novak"),
                      QStringLiteral("host='kancelar' port='5432' dbname='faktury firmy' "
                                     "user='jan novak'")},
        PripadRetezce{"apostrof", QStringLiteral("kancelar"), 5432, QStringLiteral("o'brien"),
                      QStringLiteral("o'brien"),
                      QStringLiteral("host='kancelar' port='5432' dbname='o\\'brien' "
                                     "user='o\\'brien'")},
        PripadRetezce{"zpetne_lomitko", QStringLiteral("kancelar"), 5432, QStringLiteral("a\\b"),
                      QStringLiteral("dom\\jan"),
                      QStringLiteral("host='kancelar' port='5432' dbname='a\\\\b' "
                                     "user='dom\\\\jan'")},
        PripadRetezce{"rovnitko_a_diakritika", QStringLiteral("kancelar"), 6543,
                      QStringLiteral("x=y host=jiny"), QStringLiteral("Jiří"),
                      QStringLiteral("host='kancelar' port='6543' dbname='x=y host=jiny' "
                                     "user='Jiří'")},
        PripadRetezce{"prazdny_uzivatel", QStringLiteral("10.0.0.5"), 5432,
                      QStringLiteral("faktury"), QString(),
                      QStringLiteral("host='10.0.0.5' port='5432' dbname='faktury'")},
        PripadRetezce{"mistni_server", QString(), 5432, QStringLiteral("faktury"),
                      QStringLiteral("ucetni"),
                      QStringLiteral("port='5432' dbname='faktury' user='ucetni'")}),
    [](const ::testing::TestParamInfo<PripadRetezce>& info) { return info.param.nazev; });

}  // namespace
