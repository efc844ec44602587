// The settings file: reading with defaults and capacities, code page 1250, writes that
// leave the rest of the file alone, and failures that leave the old file in place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <variant>

#include <sys/resource.h>
#include <sys/stat.h>

#include "common/Chyba.h"
#include "common/Cp1250.h"
#include "common/Hodiny.h"
#include "common/UlozeniSouboru.h"
#include "settings/IniSoubor.h"
#include "settings/Nastaveni.h"
#include "tests/SouboryVTestu.h"

// Readable failure messages for Qt texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// gtest uses these overloads to print Qt values in a failed comparison. Printable ASCII is printed
// as it is, CR and LF as \r and \n, and every other byte, the backslash included, as \x with two
// upper-case hex digits. A byte 0x8E therefore prints as \x8E, and the output cannot be misread.
void PrintTo(const QByteArray& b, std::ostream* os) {
  static const char kHex[] = "0123456789ABCDEF";
  *os << '"';
  for (char c : b) {
    // The cast to unsigned keeps bytes from 0x80 upward above 0x7F in the range test. It also
    // keeps the shifts that index kHex from going negative.
    const auto u = static_cast<unsigned char>(c);
    if (u == '\r')
      *os << "\\r";
    else if (u == '\n')
      *os << "\\n";
    else if (u >= 0x20 && u < 0x7F && u != '\\')
      *os << c;
    else
      *os << "\\x" << kHex[u >> 4] << kHex[u & 15];
  }
  *os << '"';
}

namespace {

// Each test gets a fresh temporary folder, which is removed with the fixture. Every helper
// defaults to Tarvion.ini inside that folder.
class NastaveniTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp stops the test before its body runs, so no test writes anywhere but
  // the temporary folder.
  void SetUp() override { ASSERT_TRUE(adresar_.isValid()); }

  QString cesta(const QString& jmeno = QStringLiteral("Tarvion.ini")) const {
    return adresar_.filePath(jmeno);
  }

  void zapisSoubor(const QByteArray& obsah) const { zapisSoubor(cesta(), obsah); }
  // The static overload takes any path, for example a file inside a folder that stands where
  // Tarvion.ini should be. An ASSERT here only returns from the helper, so the calling test goes
  // on after recording the failure.
  static void zapisSoubor(const QString& kam, const QByteArray& obsah) {
    QFile f(kam);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(obsah), obsah.size());
  }

  QByteArray ctiSoubor() const { return ctiSoubor(cesta()); }
  // A file that cannot be opened reads as empty. A missing file and an empty file therefore
  // compare the same.
  static QByteArray ctiSoubor(const QString& odkud) {
    QFile f(odkud);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }

  // The content goes through the real file and the public loader, not through an in-memory parse.
  TNastaveni nacti(const QByteArray& obsah) {
    zapisSoubor(obsah);
    return NacistNastaveni(cesta());
  }

  // Hidden entries are listed too, so a dot-prefixed temporary left behind by a save shows up in
  // the comparison.
  QStringList obsahAdresare() const {
    return QDir(adresar_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir adresar_;
};

// Lines of the file whose key (before '=') matches, compared without regard to case.
QList<QByteArray> radkySKlicem(const QByteArray& obsah, const QByteArray& klic) {
  QList<QByteArray> nalezene;
  // The split is on LF alone, so a CRLF line keeps its trailing \r, as in the expected
  // "Prefix=ABC\r". Sections are not tracked, so a match in any section counts. A commented line
  // does not match, because its key starts with ';'.
  for (const QByteArray& radek : obsah.split('\n')) {
    const qsizetype rovnitko = radek.indexOf('=');
    if (rovnitko >= 0 && radek.left(rovnitko).trimmed().toLower() == klic.toLower())
      nalezene << radek;
  }
  return nalezene;
}

// Every member except AktualniRok is set away from its default, for example EUR instead of CZK and
// rates 22/12/5 instead of 21/15/10. Texts with diacritics exercise the code page. The WWW value
// holds '=' and '&' to show the value runs past the first '='.
TNastaveni vyplnenyZaznam() {
  TNastaveni n;
  n.NazevSubjektu = QStringLiteral("Příliš žluťoučký kůň s.r.o.");
  n.Nazev2 = QStringLiteral("Provozovna Čáslav");
  n.Ulice = QStringLiteral("Dlouhá");
  n.Cislo = QStringLiteral("12/3a");
  n.PSC = QStringLiteral("286 01");
  n.Mesto = QStringLiteral("Čáslav");
  n.Stat = QStringLiteral("Česká republika");
  n.IC = QStringLiteral("12345678");
  n.DIC = QStringLiteral("CZ12345678");
  n.Registrace = QStringLiteral("Zapsáno u KS v Praze, oddíl C, vložka 1");
  n.Banka = QStringLiteral("Fio banka, a.s.");
  n.CisloUctu = QStringLiteral("000019-2000145399");
  n.SmerovyKod = QStringLiteral("0800");
  n.IBAN = QStringLiteral("CZ6508000000192000145399");
  n.BIC = QStringLiteral("GIBACZPX");
  n.Tel = QStringLiteral("+420 327 000 000");
  n.Mobil = QStringLiteral("+420 777 000 000");
  n.Email = QStringLiteral("fakturace@example.cz");
  n.WWW = QStringLiteral("https://example.cz/?a=1&b=2");
  n.Osoba = QStringLiteral("Řehoř Šťastný");
  n.Prefix = QStringLiteral("FV-");
  n.VychoziMena = QStringLiteral("EUR");
  n.CZK_na_Kc = false;
  n.VychoziFormaUhrady = QStringLiteral("H");
  n.VychoziDobaSplatnosti = 30;
  n.Platce = true;
  n.SazbaDPH1 = 22;
  n.SazbaDPH2 = 12;
  n.SazbaDPH3 = 5;
  n.TypVypoctuDPH = 1;
  n.ZaokrouhlFakturu = 2;
  n.TypPredlohy = 3;
  return n;
}

// The comparison goes member by member, so a failure names the member. AktualniRok is included, so
// callers must set it to what the load will give.
void ocekavejStejne(const TNastaveni& a, const TNastaveni& b) {
  EXPECT_EQ(a.NazevSubjektu, b.NazevSubjektu);
  EXPECT_EQ(a.Nazev2, b.Nazev2);
  EXPECT_EQ(a.Ulice, b.Ulice);
  EXPECT_EQ(a.Cislo, b.Cislo);
  EXPECT_EQ(a.PSC, b.PSC);
  EXPECT_EQ(a.Mesto, b.Mesto);
  EXPECT_EQ(a.Stat, b.Stat);
  EXPECT_EQ(a.IC, b.IC);
  EXPECT_EQ(a.DIC, b.DIC);
  EXPECT_EQ(a.Registrace, b.Registrace);
  EXPECT_EQ(a.Banka, b.Banka);
  EXPECT_EQ(a.CisloUctu, b.CisloUctu);
  EXPECT_EQ(a.SmerovyKod, b.SmerovyKod);
  EXPECT_EQ(a.IBAN, b.IBAN);
  EXPECT_EQ(a.BIC, b.BIC);
  EXPECT_EQ(a.Tel, b.Tel);
  EXPECT_EQ(a.Mobil, b.Mobil);
  EXPECT_EQ(a.Email, b.Email);
  EXPECT_EQ(a.WWW, b.WWW);
  EXPECT_EQ(a.Osoba, b.Osoba);
  EXPECT_EQ(a.AktualniRok, b.AktualniRok);
  EXPECT_EQ(a.Prefix, b.Prefix);
  EXPECT_EQ(a.VychoziMena, b.VychoziMena);
  EXPECT_EQ(a.CZK_na_Kc, b.CZK_na_Kc);
  EXPECT_EQ(a.VychoziFormaUhrady, b.VychoziFormaUhrady);
  EXPECT_EQ(a.VychoziDobaSplatnosti, b.VychoziDobaSplatnosti);
  EXPECT_EQ(a.Platce, b.Platce);
  EXPECT_EQ(a.SazbaDPH1, b.SazbaDPH1);
  EXPECT_EQ(a.SazbaDPH2, b.SazbaDPH2);
  EXPECT_EQ(a.SazbaDPH3, b.SazbaDPH3);
  EXPECT_EQ(a.TypVypoctuDPH, b.TypVypoctuDPH);
  EXPECT_EQ(a.ZaokrouhlFakturu, b.ZaokrouhlFakturu);
  EXPECT_EQ(a.TypPredlohy, b.TypPredlohy);
}

// The defaults are empty texts, CZK, CZK_na_Kc true, PP, 14 days, not a payer, rates 21/15/10 and
// zero for the three type fields.
void ocekavejVychozi(const TNastaveni& n) {
  for (const QString* s :
       {&n.NazevSubjektu, &n.Nazev2, &n.Ulice, &n.Cislo,      &n.PSC,   &n.Mesto,
        &n.Stat,          &n.IC,     &n.DIC,   &n.Registrace, &n.Banka, &n.CisloUctu,
        &n.SmerovyKod,    &n.IBAN,   &n.BIC,   &n.Tel,        &n.Mobil, &n.Email,
        &n.WWW,           &n.Osoba,  &n.Prefix})
    EXPECT_TRUE(s->isEmpty()) << s->toStdString();
  // The default year comes from RokDnes, so it follows the clock that Hodiny can fix.
  EXPECT_EQ(n.AktualniRok, RokDnes());
  EXPECT_EQ(n.VychoziMena, "CZK");
  EXPECT_TRUE(n.CZK_na_Kc);
  EXPECT_EQ(n.VychoziFormaUhrady, "PP");
  EXPECT_EQ(n.VychoziDobaSplatnosti, 14);
  EXPECT_FALSE(n.Platce);
  EXPECT_EQ(n.SazbaDPH1, 21);
  EXPECT_EQ(n.SazbaDPH2, 15);
  EXPECT_EQ(n.SazbaDPH3, 10);
  EXPECT_EQ(n.TypVypoctuDPH, 0);
  EXPECT_EQ(n.ZaokrouhlFakturu, 0);
  EXPECT_EQ(n.TypPredlohy, 0);
}

// Every member the record has, compared one by one: the check that the table of keys
// leaves none out cannot itself come from the table.
void ocekavejVsudeJine(const TNastaveni& a, const TNastaveni& b) {
  // Each member has its own line here. A member that the table never fills stays equal to the
  // default and fails its own line.
  EXPECT_NE(a.NazevSubjektu, b.NazevSubjektu);
  EXPECT_NE(a.Nazev2, b.Nazev2);
  EXPECT_NE(a.Ulice, b.Ulice);
  EXPECT_NE(a.Cislo, b.Cislo);
  EXPECT_NE(a.PSC, b.PSC);
  EXPECT_NE(a.Mesto, b.Mesto);
  EXPECT_NE(a.Stat, b.Stat);
  EXPECT_NE(a.IC, b.IC);
  EXPECT_NE(a.DIC, b.DIC);
  EXPECT_NE(a.Registrace, b.Registrace);
  EXPECT_NE(a.Banka, b.Banka);
  EXPECT_NE(a.CisloUctu, b.CisloUctu);
  EXPECT_NE(a.SmerovyKod, b.SmerovyKod);
  EXPECT_NE(a.IBAN, b.IBAN);
  EXPECT_NE(a.BIC, b.BIC);
  EXPECT_NE(a.Tel, b.Tel);
  EXPECT_NE(a.Mobil, b.Mobil);
  EXPECT_NE(a.Email, b.Email);
  EXPECT_NE(a.WWW, b.WWW);
  EXPECT_NE(a.Osoba, b.Osoba);
  EXPECT_NE(a.AktualniRok, b.AktualniRok);
  EXPECT_NE(a.Prefix, b.Prefix);
  EXPECT_NE(a.VychoziMena, b.VychoziMena);
  EXPECT_NE(a.CZK_na_Kc, b.CZK_na_Kc);
  EXPECT_NE(a.VychoziFormaUhrady, b.VychoziFormaUhrady);
  EXPECT_NE(a.VychoziDobaSplatnosti, b.VychoziDobaSplatnosti);
  EXPECT_NE(a.Platce, b.Platce);
  EXPECT_NE(a.SazbaDPH1, b.SazbaDPH1);
  EXPECT_NE(a.SazbaDPH2, b.SazbaDPH2);
  EXPECT_NE(a.SazbaDPH3, b.SazbaDPH3);
  EXPECT_NE(a.TypVypoctuDPH, b.TypVypoctuDPH);
  EXPECT_NE(a.ZaokrouhlFakturu, b.ZaokrouhlFakturu);
  EXPECT_NE(a.TypPredlohy, b.TypPredlohy);
}

// A value for each entry unlike its default and unlike any other entry's, so that a value
// read into the wrong member shows. A text with a capacity fills it exactly.
struct OdlisnaHodnota {
  // The visitor writes into n, reads capacity, range and key from the table entry p, and uses
  // poradi, the entry's 1-based place in the table, to keep every value distinct.
  TNastaveni& n;
  const PolozkaNastaveni& p;
  int poradi;

  // A text with a capacity becomes the number padded on the left with ž to exactly that length.
  // For example, capacity 6 and place 3 give "žžžžž3". A text without a capacity gets a fixed
  // phrase followed by its key name.
  void operator()(QString TNastaveni::*pole) const {
    const QString cislo = QString::number(poradi);
    n.*pole = p.kapacita > 0 ? cislo.rightJustified(p.kapacita, u'ž')
                             : QStringLiteral("Žluťoučký kůň ") + QLatin1String(p.klic);
  }
  // Within the key's range, so that it reads back as written.
  void operator()(int TNastaveni::*pole) const {
    // When nejmene is INT_MIN the key has no lower bound, and the value is 1000 plus the place.
    // Otherwise it is the lower bound plus the place, so a bound of 1 and place 30 give 31.
    n.*pole = p.nejmene == INT_MIN ? 1000 + poradi : p.nejmene + poradi;
  }
  // A bool can only differ from its default by being its negation, which is read from a
  // default-built record.
  void operator()(bool TNastaveni::*pole) const { n.*pole = !(TNastaveni{}.*pole); }
};

TNastaveni odlisnyZaznam() {
  TNastaveni n;
  int poradi = 0;
  for (const PolozkaNastaveni& p : kPolozkyNastaveni)
    std::visit(OdlisnaHodnota{n, p, ++poradi}, p.pole);
  return n;
}

void ocekavejStejnouPolozku(const PolozkaNastaveni& p, const TNastaveni& a, const TNastaveni& b) {
  // The generic lambda is instantiated once for each member-pointer type the variant can hold, so
  // one call compares a text, an int or a bool alike.
  std::visit([&](auto pole) { EXPECT_EQ(a.*pole, b.*pole) << p.klic; }, p.pole);
}

bool jeText(const PolozkaNastaveni& p) {
  return std::holds_alternative<QString TNastaveni::*>(p.pole);
}

// The keys of the section's lines, in the order they stand in the file.
QList<QByteArray> kliceVSekci(const QByteArray& obsah) {
  QList<QByteArray> klice;
  bool vSekci = false;
  // Each header line switches vSekci on or off, so keys in any later section drop out. The section
  // name is compared in lower case. Every line of the section that contains '=' counts, with its
  // key trimmed.
  for (const QByteArray& radek : obsah.split('\n')) {
    const QByteArray r = radek.trimmed();
    if (r.startsWith('['))
      vSekci = r.toLower() == "[nastaveni]";
    else if (vSekci && r.contains('='))
      klice << r.left(r.indexOf('=')).trimmed();
  }
  return klice;
}

// ---- Reading -----------------------------------------------------------------------

TEST_F(NastaveniTest, BezSouboruVsechnoVychozi) {
  ocekavejVychozi(NacistNastaveni(cesta()));
  // A load whose file is missing gives defaults and must leave the folder unchanged.
  EXPECT_FALSE(QFile::exists(cesta())) << "reading must not create the file";
}

TEST_F(NastaveniTest, NecitelnySouborDavaVychozi) {
  // A folder in the file's place cannot be read as a file. The loader falls back to defaults
  // instead of failing.
  ASSERT_TRUE(QDir(adresar_.path()).mkdir("Tarvion.ini"));
  ocekavejVychozi(NacistNastaveni(cesta()));
}

TEST_F(NastaveniTest, SouborBezSekceDavaVychozi) {
  // Keys in another section are ignored, and an empty file gives defaults too.
  ocekavejVychozi(nacti("[Jine]\r\nPlatce=1\r\nAktualniRok=2020\r\nprefix=ABC\r\n"));
  ocekavejVychozi(nacti(""));
  // Keys above the first section belong to no section.
  ocekavejVychozi(nacti("Platce=1\r\nprefix=ABC\r\n[Nastaveni]\r\n"));
}

TEST_F(NastaveniTest, KazdyKlicSeCteDoSvehoPole) {
  // Key names in mixed case: the program must not depend on the spelling in the file.
  const TNastaveni n = nacti(
      "[nastaveni]\r\n"
      "nazevsubjektu=Firma\r\n"
      "NAZEV2=Druhy\r\n"
      "Ulice=Dlouha\r\n"
      "cislo=12\r\n"
      "psc=28601\r\n"
      "Mesto=Caslav\r\n"
      "STAT=CR\r\n"
      "ic=123\r\n"
      "dic=CZ123\r\n"
      "registrace=OR\r\n"
      "banka=Fio\r\n"
      "cislouctu=19-2000145399\r\n"
      "smerovykod=0800\r\n"
      "iban=CZ65\r\n"
      "bic=GIBA\r\n"
      "TEL=111\r\n"
      "mobil=222\r\n"
      "EMAIL=a@b.cz\r\n"
      "www=w.cz\r\n"
      "osoba=Jan\r\n"
      "aktualnirok=2019\r\n"
      "PREFIX=FV\r\n"
      "vychozimena=EUR\r\n"
      "czk_na_kc=0\r\n"
      "vychoziformauhrady=H\r\n"
      "vychozidobasplatnosti=21\r\n"
      "platce=1\r\n"
      "sazbadph1=20\r\n"
      "sazbadph2=14\r\n"
      "sazbadph3=9\r\n"
      "typvypoctudph=1\r\n"
      "zaokrouhlfakturu=2\r\n"
      "typpredlohy=3\r\n");
  // The expected record is built from a default record, so any member the file failed to reach
  // would show as its default in the comparison.
  TNastaveni o;
  o.NazevSubjektu = "Firma";
  o.Nazev2 = "Druhy";
  o.Ulice = "Dlouha";
  o.Cislo = "12";
  o.PSC = "28601";
  o.Mesto = "Caslav";
  o.Stat = "CR";
  o.IC = "123";
  o.DIC = "CZ123";
  o.Registrace = "OR";
  o.Banka = "Fio";
  o.CisloUctu = "19-2000145399";
  o.SmerovyKod = "0800";
  o.IBAN = "CZ65";
  o.BIC = "GIBA";
  o.Tel = "111";
  o.Mobil = "222";
  o.Email = "a@b.cz";
  o.WWW = "w.cz";
  o.Osoba = "Jan";
  o.AktualniRok = 2019;
  o.Prefix = "FV";
  o.VychoziMena = "EUR";
  o.CZK_na_Kc = false;
  o.VychoziFormaUhrady = "H";
  o.VychoziDobaSplatnosti = 21;
  o.Platce = true;
  o.SazbaDPH1 = 20;
  o.SazbaDPH2 = 14;
  o.SazbaDPH3 = 9;
  o.TypVypoctuDPH = 1;
  o.ZaokrouhlFakturu = 2;
  o.TypPredlohy = 3;
  ocekavejStejne(n, o);
}

TEST_F(NastaveniTest, HodnotaJeTextZaPrvnimRovnitkemBezOkrajovychMezer) {
  const TNastaveni n = nacti(
      "[Nastaveni]\n"
      "  WWW  =  https://x.cz/?a=1&b=2  \n"
      "Osoba\t=\t\"Jan\"\t\n"
      "Tel=\n");
  // The value starts after the first '=' and loses its leading and trailing spaces and tabs. Later
  // '=' characters stay in the value.
  EXPECT_EQ(n.WWW, "https://x.cz/?a=1&b=2");
  EXPECT_EQ(n.Osoba, "\"Jan\"");  // quotes are part of the text
  EXPECT_EQ(n.Tel, "");
}

TEST_F(NastaveniTest, PrazdnaHodnotaNahraziVychoziText) {
  // A key that is present but empty is an empty text, not the default.
  const TNastaveni n = nacti("[Nastaveni]\r\nVychoziMena=\r\nVychoziFormaUhrady=\r\n");
  // An empty value overrides the default even for texts whose default is not empty.
  EXPECT_EQ(n.VychoziMena, "");
  EXPECT_EQ(n.VychoziFormaUhrady, "");
}

TEST_F(NastaveniTest, DlouhyTextSeZkratiNaKapacitu) {
  struct Pripad {
    const char* klic;
    const char* hodnota;
    const char* ocekavano;
    QString TNastaveni::*pole;
  };
  const Pripad pripady[] = {
      {"PSC", "110 00 123", "110 00", &TNastaveni::PSC},
      {"PSC", "1100012345", "110001", &TNastaveni::PSC},
      {"PSC", "110 00", "110 00", &TNastaveni::PSC},
      {"CisloUctu", "123456-12345678901234", "123456-1234567890", &TNastaveni::CisloUctu},
      {"SmerovyKod", "080012", "0800", &TNastaveni::SmerovyKod},
      {"prefix", "ABCDEFGHIJ", "ABCDEFGH", &TNastaveni::Prefix},
      {"VychoziMena", "CZKX", "CZK", &TNastaveni::VychoziMena},
      {"VychoziFormaUhrady", "PPX", "PP", &TNastaveni::VychoziFormaUhrady},
      // Fields without a capacity keep long text.
      {"Ulice", "Nábřeží Kapitána Jaroše u Vltavy", "Nábřeží Kapitána Jaroše u Vltavy",
       &TNastaveni::Ulice},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(std::string(p.klic) + "=" + p.hodnota);
    // The value is encoded to code page 1250 first, because a file without a UTF-8 mark is read in
    // that code page. The cut counts characters after trimming, so "110 00 123" keeps its first
    // six, "110 00".
    const TNastaveni n = nacti("[Nastaveni]\r\n" + QByteArray(p.klic) + "=" +
                               doCp1250(QString::fromUtf8(p.hodnota)) + "\r\n");
    EXPECT_EQ(n.*(p.pole), QString::fromUtf8(p.ocekavano));
  }
}

TEST_F(NastaveniTest, CteSeNejvys2047ZnakuHodnoty) {
  const QByteArray dlouha(3000, 'A');
  const TNastaveni n = nacti("[Nastaveni]\r\nNazevSubjektu=" + dlouha + "\r\nPlatce=1\r\n");
  // A value of 3000 bytes is read as its first 2047 characters.
  EXPECT_EQ(n.NazevSubjektu, QString(2047, u'A'));
  // The long line must not leak into the next line's parsing.
  EXPECT_TRUE(n.Platce) << "a long line must not disturb the lines after it";
}

TEST_F(NastaveniTest, CelaCislaDesitkovaAHexadecimalni) {
  struct Pripad {
    const char* hodnota;
    int ocekavano;
  };
  // Read by the file itself with the default 14: the record holds some keys to a range.
  const Pripad pripady[] = {
      {"30", 30},
      {"0x1E", 30},
      {"0X1e", 30},
      {"0x7FFFFFFF", 2147483647},
      {"030", 30},  // decimal, not octal
      {"+30", 30},
      {"-5", -5},
      {"0", 0},
      {"  45  ", 45},
      {"-2147483648", -2147483647 - 1},
      {"2147483647", 2147483647},
      // Not integers: the default.
      {"", 14},
      {"abc", 14},
      {"12abc", 14},
      {"1 2", 14},
      {"1E", 14},
      {"0x", 14},
      {"0x1G", 14},
      {"x1E", 14},
      {"-0x1E", 14},
      {"$1E", 14},
      {"+", 14},
      {"-", 14},
      {"1.5", 14},
      {"2147483648", 14},
      {"-2147483649", 14},
      {"99999999999999999999", 14},
      {"0x100000000", 14},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.hodnota);
    // IniSoubor is read directly, not through the record, because the record would clamp
    // VychoziDobaSplatnosti to its range. Decimal accepts a sign and leading zeros. Hex needs a 0x
    // or 0X prefix and takes no sign. Trailing text or a value outside 32-bit int gives the
    // default 14.
    const IniSoubor ini =
        IniSoubor::zBajtu(QByteArray("[Nastaveni]\r\nVychoziDobaSplatnosti=") + p.hodnota);
    EXPECT_EQ(ini.ctiCislo("Nastaveni", "VychoziDobaSplatnosti", 14), p.ocekavano);
  }
}

TEST_F(NastaveniTest, LogickeHodnotySeCtouJakoCisla) {
  struct Pripad {
    const char* hodnota;
    bool platce;   // default false
    bool czkNaKc;  // default true
  };
  // A boolean is read as an integer, and any non-zero value is true, so "0x10" and "-1" give true.
  // Text that is not an integer leaves each key at its own default. That is why "yes" gives Platce
  // false and CZK_na_Kc true.
  const Pripad pripady[] = {
      {"1", true, true},     {"0", false, false},  {"2", true, true},     {"-1", true, true},
      {"0x0", false, false}, {"0x10", true, true}, {"yes", false, true},  {"true", false, true},
      {"no", false, true},   {"", false, true},    {" 0 ", false, false}, {"1x", false, true},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.hodnota);
    const TNastaveni n = nacti(QByteArray("[Nastaveni]\r\nPlatce=") + p.hodnota +
                               "\r\nCZK_na_Kc=" + p.hodnota + "\r\n");
    EXPECT_EQ(n.Platce, p.platce);
    EXPECT_EQ(n.CZK_na_Kc, p.czkNaKc);
  }
}

TEST_F(NastaveniTest, BezUlozenehoRokuJeRokemTenKalendarni) {
  // The clock is fixed so that the default year is known. Passing an empty value at the end lets
  // later tests use the real date again.
  Hodiny::nastav(QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
  EXPECT_EQ(nacti("").AktualniRok, 2031);
  // A year that is not a number falls back to the clock's year, like a missing one.
  EXPECT_EQ(nacti("[Nastaveni]\r\nAktualniRok=dva\r\n").AktualniRok, 2031);
  EXPECT_EQ(nacti("[Nastaveni]\r\nAktualniRok=2019\r\n").AktualniRok, 2019);
  Hodiny::nastav({});
}

// One row of the range table: the key, the raw text in the file, the member it fills and the value
// the record should hold after loading.
struct PripadRozsahu {
  const char* klic;
  const char* hodnota;
  int TNastaveni::*pole;
  int ocekavano;
};

class RozsahCislaTest : public NastaveniTest,
                        public ::testing::WithParamInterface<PripadRozsahu> {};

// Only the record is held to the range; the file keeps what it holds.
TEST_P(RozsahCislaTest, HodnotaZeSouboruDrzenaVRozsahuDialogu) {
  const PripadRozsahu& p = GetParam();
  const QByteArray radek = QByteArray(p.klic) + '=' + p.hodnota;
  // The ranges follow from the rows. AktualniRok is held to 2015 to 9999, so 2010 reads as 2015.
  // The rates are held to 1 to 99, and VychoziDobaSplatnosti to 0 to 90.
  EXPECT_EQ(nacti("[Nastaveni]\r\n" + radek + "\r\n").*p.pole, p.ocekavano);
  // The raw line must still be in the file after loading.
  EXPECT_TRUE(ctiSoubor().contains(radek));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, RozsahCislaTest,
    ::testing::Values(
        PripadRozsahu{"AktualniRok", "2010", &TNastaveni::AktualniRok, 2015},
        PripadRozsahu{"AktualniRok", "0", &TNastaveni::AktualniRok, 2015},
        PripadRozsahu{"AktualniRok", "70000", &TNastaveni::AktualniRok, 9999},
        PripadRozsahu{"AktualniRok", "9999", &TNastaveni::AktualniRok, 9999},
        PripadRozsahu{"SazbaDPH1", "2147483647", &TNastaveni::SazbaDPH1, 99},
        PripadRozsahu{"SazbaDPH2", "-100", &TNastaveni::SazbaDPH2, 1},
        PripadRozsahu{"SazbaDPH3", "0", &TNastaveni::SazbaDPH3, 1},
        PripadRozsahu{"SazbaDPH3", "12", &TNastaveni::SazbaDPH3, 12},
        PripadRozsahu{"VychoziDobaSplatnosti", "3000000", &TNastaveni::VychoziDobaSplatnosti, 90},
        PripadRozsahu{"VychoziDobaSplatnosti", "-1", &TNastaveni::VychoziDobaSplatnosti, 0},
        PripadRozsahu{"VychoziDobaSplatnosti", "0x1E", &TNastaveni::VychoziDobaSplatnosti, 30}));

// What the record holds to the dialog's range or capacity is written back only when the user
// changed it; an unchanged value stays in the file as it was.
TEST_P(RozsahCislaTest, NezmenenaHodnotaZustaneVSouboru) {
  const PripadRozsahu& p = GetParam();
  // AktualniRok is not written by UlozitNastaveni, so a save cannot show whether it keeps the
  // line.
  if (QByteArray(p.klic) == "AktualniRok") GTEST_SKIP() << "the year is not saved with the rest";
  const QByteArray radek = QByteArray(p.klic) + '=' + p.hodnota;
  // PSC=1234567890 exceeds the six-character capacity. It is cut in the record but must stay whole
  // in the file while the user leaves PSC alone.
  TNastaveni n = nacti("[Nastaveni]\r\n" + radek + "\r\nPSC=1234567890\r\n");
  n.NazevSubjektu = QStringLiteral("Jiná firma");
  UlozitNastaveni(cesta(), n);
  const QByteArray soubor = ctiSoubor();
  bool cislo = false;
  // With base 0, toLongLong reads "0x1E" as 30. That equals the expected value, so that row counts
  // as in range and is checked by reading back. A row like "2010", which reads as 2015, is out of
  // range, and its raw line must survive the save.
  const bool mimoRozsah = QByteArray(p.hodnota).toLongLong(&cislo, 0) != p.ocekavano;
  if (cislo && mimoRozsah) {
    EXPECT_TRUE(soubor.contains(radek)) << soubor.toStdString();
  } else {
    EXPECT_EQ(nacti(soubor).*p.pole, p.ocekavano) << soubor.toStdString();
  }
  EXPECT_TRUE(soubor.contains("PSC=1234567890")) << soubor.toStdString();
  // A value the user did change is written.
  n.*p.pole = p.ocekavano == 12 ? 13 : 12;
  n.PSC = QStringLiteral("602 00");
  UlozitNastaveni(cesta(), n);
  EXPECT_EQ(nacti(ctiSoubor()).*p.pole, n.*p.pole);
  EXPECT_TRUE(ctiSoubor().contains("PSC=602 00"));
}

TEST_F(NastaveniTest, SekceAKlicBezOhleduNaVelikostPismen) {
  const TNastaveni n = nacti("[NASTAVENI]\r\nPLATCE=1\r\nsazbaDph1=19\r\n");
  EXPECT_TRUE(n.Platce);
  EXPECT_EQ(n.SazbaDPH1, 19);
}

TEST_F(NastaveniTest, KlicZJineSekceAniKomentarSeNectou) {
  // Lines starting with ';' are comments and give no key. Keys under [Tisk] and [Dalsi] belong to
  // other sections, so only SazbaDPH1=20 reaches the record.
  const TNastaveni n = nacti(
      "[Tisk]\n"
      "Prefix=XYZ\n"
      "Platce=1\n"
      "[Nastaveni]\n"
      ";Platce=1\n"
      "; prefix=KOM\n"
      "SazbaDPH1=20\n"
      "[Dalsi]\n"
      "SazbaDPH2=1\n");
  EXPECT_EQ(n.Prefix, "");
  EXPECT_FALSE(n.Platce);
  EXPECT_EQ(n.SazbaDPH1, 20);
  EXPECT_EQ(n.SazbaDPH2, 15) << "a key after the next section header is not ours";
}

TEST_F(NastaveniTest, CteTextVKodoveStrance1250) {
  // "Žluťoučký kůň" and every Czech letter, as a Windows editor saves them.
  const QByteArray obsah =
      "[Nastaveni]\r\nNazevSubjektu=" + QByteArray::fromHex("8E6C759D6F75E86BFD206BF9F2") +
      "\r\nOsoba=" +
      QByteArray::fromHex("C1C8CFC9CCCDD2D3D88A8DDAD9DD8EE1E8EFE9ECEDF2F3F89A9DFAF9FD9E") +
      "\r\nRegistrace=" + QByteArray::fromHex("80849394969785") + "\r\n";
  const TNastaveni n = nacti(obsah);
  EXPECT_EQ(n.NazevSubjektu, QStringLiteral("Žluťoučký kůň"));
  EXPECT_EQ(n.Osoba, QStringLiteral("ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž"));
  EXPECT_EQ(n.Registrace, QStringLiteral("€„“”–—…"));
}

// ---- Writing -------------------------------------------------------------------------

TEST_F(NastaveniTest, PrvniUlozeniVytvoriSouborSeVsemiKliciKromeRoku) {
  TNastaveni n;
  n.NazevSubjektu = "Firma";
  n.Nazev2 = "Provozovna";
  n.Ulice = "Dlouha";
  n.Cislo = "12";
  n.PSC = "286 01";
  n.Mesto = "Caslav";
  n.Stat = "CR";
  n.IC = "12345678";
  n.DIC = "CZ12345678";
  n.Registrace = "OR C 1";
  n.Banka = "Fio";
  n.CisloUctu = "2000145399";
  n.SmerovyKod = "2010";
  n.IBAN = "CZ65";
  n.BIC = "FIOBCZPP";
  n.Tel = "111";
  n.Mobil = "222";
  n.Email = "a@b.cz";
  n.WWW = "www.b.cz";
  n.Osoba = "Jan Novak";
  n.AktualniRok = 2024;
  n.Prefix = "FV";
  n.VychoziMena = "EUR";
  n.CZK_na_Kc = false;
  n.VychoziFormaUhrady = "H";
  n.VychoziDobaSplatnosti = 30;
  n.Platce = true;
  n.SazbaDPH1 = 21;
  n.SazbaDPH2 = 12;
  n.SazbaDPH3 = -1;
  n.TypVypoctuDPH = 1;
  n.ZaokrouhlFakturu = 2;
  n.TypPredlohy = 3;
  UlozitNastaveni(cesta(), n);
  // The first save writes CRLF lines, the section header first, and keys in table order rather
  // than record order, so VychoziFormaUhrady comes before VychoziMena. The year is omitted.
  // SazbaDPH3=-1 is written as it is: writing does not clamp, although reading would. The last
  // line, PrefixOpravy=OD, comes from no member this test sets.
  EXPECT_EQ(ctiSoubor(), QByteArray("[Nastaveni]\r\n"
                                    "NazevSubjektu=Firma\r\n"
                                    "Nazev2=Provozovna\r\n"
                                    "Ulice=Dlouha\r\n"
                                    "Cislo=12\r\n"
                                    "PSC=286 01\r\n"
                                    "Mesto=Caslav\r\n"
                                    "Stat=CR\r\n"
                                    "IC=12345678\r\n"
                                    "DIC=CZ12345678\r\n"
                                    "Registrace=OR C 1\r\n"
                                    "Banka=Fio\r\n"
                                    "CisloUctu=2000145399\r\n"
                                    "SmerovyKod=2010\r\n"
                                    "IBAN=CZ65\r\n"
                                    "BIC=FIOBCZPP\r\n"
                                    "Tel=111\r\n"
                                    "Mobil=222\r\n"
                                    "Email=a@b.cz\r\n"
                                    "WWW=www.b.cz\r\n"
                                    "Osoba=Jan Novak\r\n"
                                    "Prefix=FV\r\n"
                                    "VychoziFormaUhrady=H\r\n"
                                    "VychoziDobaSplatnosti=30\r\n"
                                    "VychoziMena=EUR\r\n"
                                    "CZK_na_Kc=0\r\n"
                                    "Platce=1\r\n"
                                    "SazbaDPH1=21\r\n"
                                    "SazbaDPH2=12\r\n"
                                    "SazbaDPH3=-1\r\n"
                                    "TypVypoctuDPH=1\r\n"
                                    "ZaokrouhlFakturu=2\r\n"
                                    "TypPredlohy=3\r\n"
                                    "PrefixOpravy=OD\r\n"));
}

TEST_F(NastaveniTest, VychoziZaznamSeUloziAPrecteZpet) {
  UlozitNastaveni(cesta(), TNastaveni{});
  const QByteArray obsah = ctiSoubor();
  EXPECT_TRUE(obsah.contains("\r\nVychoziMena=CZK\r\n"));
  EXPECT_TRUE(obsah.contains("\r\nCZK_na_Kc=1\r\n"));
  // An empty text is still written as a "Key=" line rather than left out.
  EXPECT_TRUE(obsah.contains("\r\nNazevSubjektu=\r\n"));
  EXPECT_TRUE(radkySKlicem(obsah, "AktualniRok").isEmpty());
  ocekavejVychozi(NacistNastaveni(cesta()));
}

TEST_F(NastaveniTest, UlozenyZaznamSePrecteBezZmeny) {
  TNastaveni n = vyplnenyZaznam();
  UlozitNastaveni(cesta(), n);
  // The year is not written, so it reloads as today's year, and the expected record is set to
  // match.
  n.AktualniRok = RokDnes();  // not written, so the default comes back
  ocekavejStejne(NacistNastaveni(cesta()), n);
}

// Each save and each year write replaces its existing lines, so every key appears exactly once
// after two rounds.
TEST_F(NastaveniTest, OpakovaneUlozeniNepridavaDruheZaznamy) {
  UlozitNastaveni(cesta(), vyplnenyZaznam());
  UlozitAktualniRok(cesta(), 2022);
  TNastaveni n = vyplnenyZaznam();
  n.Prefix = "XY";
  n.Platce = false;
  UlozitNastaveni(cesta(), n);
  UlozitAktualniRok(cesta(), 2023);
  const QByteArray obsah = ctiSoubor();
  for (const char* klic : {"NazevSubjektu", "Prefix", "Platce", "TypPredlohy", "AktualniRok"})
    EXPECT_EQ(radkySKlicem(obsah, klic).size(), 1) << klic;
  EXPECT_EQ(obsah.count("[Nastaveni]"), 1);
  n.AktualniRok = 2023;
  ocekavejStejne(NacistNastaveni(cesta()), n);
}

TEST_F(NastaveniTest, PrefixSeCteMalymAZapisujeVelkymJakoJedinyZaznam) {
  zapisSoubor("[Nastaveni]\r\nNazevSubjektu=Firma\r\nprefix=ABC\r\nPlatce=1\r\n");
  TNastaveni n = NacistNastaveni(cesta());
  EXPECT_EQ(n.Prefix, "ABC");
  UlozitNastaveni(cesta(), n);
  const QByteArray obsah = ctiSoubor();
  // The key was read from "prefix", but it is written with the table's spelling, and only one line
  // for it remains.
  EXPECT_EQ(radkySKlicem(obsah, "prefix"), QList<QByteArray>{"Prefix=ABC\r"});
  // Replaced where it stood, not moved to the end.
  EXPECT_TRUE(obsah.startsWith("[Nastaveni]\r\nNazevSubjektu=Firma\r\nPrefix=ABC\r\nPlatce=1\r\n"));
  EXPECT_EQ(NacistNastaveni(cesta()).Prefix, "ABC");

  n.Prefix = "FV";
  UlozitNastaveni(cesta(), n);
  EXPECT_EQ(radkySKlicem(ctiSoubor(), "prefix"), QList<QByteArray>{"Prefix=FV\r"});
  EXPECT_EQ(NacistNastaveni(cesta()).Prefix, "FV");
}

TEST_F(NastaveniTest, ZapisujeTextVKodoveStrance1250) {
  TNastaveni n;
  n.NazevSubjektu = QStringLiteral("Žluťoučký kůň");
  n.Osoba = QStringLiteral("ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž");
  n.Registrace = QStringLiteral("€„“”–—…");
  UlozitNastaveni(cesta(), n);
  const QByteArray obsah = ctiSoubor();
  EXPECT_TRUE(obsah.contains(
      "\r\nNazevSubjektu=" + QByteArray::fromHex("8E6C759D6F75E86BFD206BF9F2") + "\r\n"));
  EXPECT_TRUE(obsah.contains(
      "\r\nOsoba=" +
      QByteArray::fromHex("C1C8CFC9CCCDD2D3D88A8DDAD9DD8EE1E8EFE9ECEDF2F3F89A9DFAF9FD9E") +
      "\r\n"));
  EXPECT_TRUE(obsah.contains("\r\nRegistrace=" + QByteArray::fromHex("80849394969785") + "\r\n"));
  // The UTF-8 bytes of Ž must not appear, because a file without the mark is written in code page
  // 1250.
  EXPECT_FALSE(obsah.contains(QByteArray("\xC5\xBD"))) << "UTF-8 of Ž must not reach the file";

  const TNastaveni zpet = NacistNastaveni(cesta());
  EXPECT_EQ(zpet.NazevSubjektu, n.NazevSubjektu);
  EXPECT_EQ(zpet.Osoba, n.Osoba);
  EXPECT_EQ(zpet.Registrace, n.Registrace);
}

TEST_F(NastaveniTest, SouborSeZnackouUtf8SeCteAZapisujeVUtf8) {
  // A file that starts with the UTF-8 byte-order mark is read and written in UTF-8, and the mark
  // stays at the start.
  const QByteArray znacka("\xEF\xBB\xBF");
  // A line that is not valid UTF-8 stays byte for byte while nothing writes over it.
  const QByteArray komentar("; star\xE9 \xC3 psan\xED");
  zapisSoubor(znacka +
              "[Nastaveni]\r\nNazevSubjektu=" + QString::fromUtf8("Žluťoučký kůň").toUtf8() +
              "\r\nAktualniRok=2020\r\n" + komentar + "\r\n");
  TNastaveni n = NacistNastaveni(cesta());
  EXPECT_EQ(n.NazevSubjektu, QString::fromUtf8("Žluťoučký kůň"));
  EXPECT_EQ(n.AktualniRok, 2020);

  UlozitAktualniRok(cesta(), 2021);
  n.Mesto = QString::fromUtf8("Ústí nad Orlicí €");
  UlozitNastaveni(cesta(), n);
  const QByteArray obsah = ctiSoubor();
  EXPECT_TRUE(obsah.startsWith(znacka + "[Nastaveni]\r\n"));
  EXPECT_EQ(obsah.count("[Nastaveni]"), 1);
  EXPECT_TRUE(obsah.contains("\r\nAktualniRok=2021\r\n"));
  EXPECT_TRUE(
      obsah.contains("\r\nMesto=" + QString::fromUtf8("Ústí nad Orlicí €").toUtf8() + "\r\n"));
  EXPECT_TRUE(obsah.contains("\r\n" + komentar + "\r\n"));
  EXPECT_EQ(NacistNastaveni(cesta()).Mesto, QString::fromUtf8("Ústí nad Orlicí €"));
}

TEST_F(NastaveniTest, ZnakMimoKodovouStrankuSeZapiseJakoOtaznik) {
  TNastaveni n;
  n.Osoba = QStringLiteral("Ω漢 Ž");
  UlozitNastaveni(cesta(), n);
  EXPECT_TRUE(ctiSoubor().contains("\r\nOsoba=?? \x8E\r\n"));
  EXPECT_EQ(NacistNastaveni(cesta()).Osoba, QStringLiteral("?? Ž"));
}

TEST_F(NastaveniTest, ChybejiciZnakyPodleKodovaniSouboru) {
  // No file yet: it will be written in code page 1250.
  const IniSoubor cp1250 = IniSoubor::nacti(cesta());
  // chybejiciZnaky lists each character the file's encoding cannot hold once, in the order it
  // first appears. The second Ω is not repeated, and the emoji's surrogate pair stays whole as one
  // character.
  EXPECT_EQ(cp1250.chybejiciZnaky(QString::fromUtf8("Ω漢 Ž€ Ω😀 ñ")), QString::fromUtf8("Ω漢😀ñ"));
  EXPECT_EQ(cp1250.chybejiciZnaky(QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy? „ß“")),
            QString());
  EXPECT_EQ(cp1250.chybejiciZnaky(QString()), QString());

  zapisSoubor("\xEF\xBB\xBF[Nastaveni]\r\n");
  const IniSoubor utf8 = IniSoubor::nacti(cesta());
  EXPECT_EQ(utf8.chybejiciZnaky(QString::fromUtf8("Ω漢 Ž€ Ω😀 ñ")), QString());
  const QString pulZnaku(QChar(0xD83D));
  // In UTF-8 mode only an unpaired surrogate, half an emoji, cannot be written.
  EXPECT_EQ(utf8.chybejiciZnaky("a" + pulZnaku + "b"), pulZnaku);
}

TEST_F(NastaveniTest, ZalomeniRadkuVHodnoteNerozbijeSoubor) {
  TNastaveni n;
  // The value embeds a section header and key lines. A save must not let them become lines of
  // their own.
  n.NazevSubjektu = "Firma\r\n[Nastaveni]\r\nPlatce=1\nSazbaDPH1=99";
  UlozitNastaveni(cesta(), n);
  const QByteArray obsah = ctiSoubor();
  EXPECT_EQ(obsah.count("[Nastaveni]\r\n"), 1);
  const TNastaveni zpet = NacistNastaveni(cesta());
  EXPECT_FALSE(zpet.Platce);
  // SazbaDPH1 keeps its default 21, so the embedded "SazbaDPH1=99" was not read as a key.
  EXPECT_EQ(zpet.SazbaDPH1, 21);
  EXPECT_FALSE(zpet.NazevSubjektu.contains(u'\n'));
  EXPECT_TRUE(zpet.NazevSubjektu.startsWith("Firma"));
}

TEST_F(NastaveniTest, DlouhyTextSeZapiseCely) {
  TNastaveni n;
  // Writing has no 2047-character limit; only reading cuts long values.
  n.Registrace = QString(3000, u'x');
  UlozitNastaveni(cesta(), n);
  EXPECT_TRUE(ctiSoubor().contains("\r\nRegistrace=" + QByteArray(3000, 'x') + "\r\n"));
}

TEST_F(NastaveniTest, UlozeniNechaOstatniSekceKomentareAPrazdneRadky) {
  // LF line ends, odd spacing, a duplicate key name in another section, a commented-out
  // key, bytes of the upper half in a comment, trailing blank lines.
  const QByteArray pred =
      "; Tarvion \x8E\x9D\xE8\n"
      "\n"
      "[Tisk]\n"
      "Prefix = XYZ\n"
      "AktualniRok=1999\n"
      "\n"
      "[nastaveni]\n"
      "  Platce = 1 \n"
      ";AktualniRok=1990\n"
      "aktualnirok = 2016\n"
      "Poznamka=\xE8\x9A\x81\x98\n"
      "\n"
      "\n"
      "[FastReport]\n"
      "Okno=0,0,800,600\n"
      "\n";
  zapisSoubor(pred);
  // Writing the year replaces only its own line. The spelling becomes the table's and the spaces
  // around '=' go. Everything else, comment bytes of the upper half and the AktualniRok under
  // [Tisk] included, stays byte for byte.
  UlozitAktualniRok(cesta(), 2021);
  QByteArray po = pred;
  po.replace("aktualnirok = 2016\n", "AktualniRok=2021\n");
  EXPECT_EQ(ctiSoubor(), po);
  EXPECT_EQ(NacistNastaveni(cesta()).AktualniRok, 2021);

  UlozitNastaveni(cesta(), vyplnenyZaznam());
  const QByteArray poVsem = ctiSoubor();
  // A full save rewrites "  Platce = 1 " as "Platce=1" in place. It keeps the unknown Poznamka
  // line and the comment, and it adds the missing keys after the section's last line that is not
  // blank.
  EXPECT_TRUE(poVsem.startsWith(
      "; Tarvion \x8E\x9D\xE8\n\n[Tisk]\nPrefix = XYZ\nAktualniRok=1999\n\n[nastaveni]\n"
      "Platce=1\n;AktualniRok=1990\nAktualniRok=2021\nPoznamka=\xE8\x9A\x81\x98\n"
      "NazevSubjektu="));
  // The two blank lines and the [FastReport] section come after the added keys, as they stood.
  EXPECT_TRUE(poVsem.endsWith("TypPredlohy=3\nPrefixOpravy=OD\n\n\n[FastReport]\nOkno=0,0,800,600\n\n"));
  EXPECT_FALSE(poVsem.contains('\r')) << "new lines follow the file's LF style";
  EXPECT_EQ(poVsem.count("Platce"), 1) << "the existing Platce line is replaced in place";
}

TEST_F(NastaveniTest, ZapisJednohoKliceDoRuznychSouboru) {
  struct Pripad {
    const char* nazev;
    QByteArray pred;
    QByteArray po;
  };
  // The cases fix these rules. New lines follow the file's line ends, and an empty file gets CRLF.
  // A new section is preceded by a blank line unless the file already ends with one. A final line
  // without a line end gets one only when something is added after it.
  const Pripad pripady[] = {
      {"empty file", "", "[Nastaveni]\r\nAktualniRok=2020\r\n"},
      {"key replaced in place", "[Nastaveni]\r\nA=1\r\nAktualniRok=2016\r\nB=2\r\n",
       "[Nastaveni]\r\nA=1\r\nAktualniRok=2020\r\nB=2\r\n"},
      {"added before trailing blank lines", "[Nastaveni]\nPlatce=1\n\n[Tisk]\nX=1\n",
       "[Nastaveni]\nPlatce=1\nAktualniRok=2020\n\n[Tisk]\nX=1\n"},
      {"added at the end of the last section", "[Tisk]\r\nX=1\r\n[Nastaveni]\r\nPlatce=1\r\n",
       "[Tisk]\r\nX=1\r\n[Nastaveni]\r\nPlatce=1\r\nAktualniRok=2020\r\n"},
      {"empty section", "[Nastaveni]\r\n[Tisk]\r\n",
       "[Nastaveni]\r\nAktualniRok=2020\r\n[Tisk]\r\n"},
      {"section header as the last line", "[Tisk]\nX=1\n[Nastaveni]",
       "[Tisk]\nX=1\n[Nastaveni]\nAktualniRok=2020\n"},
      {"last line without a line end", "[Nastaveni]\r\nPlatce=1",
       "[Nastaveni]\r\nPlatce=1\r\nAktualniRok=2020\r\n"},
      {"replaced key on the last line keeps having no line end", "[Nastaveni]\nAktualniRok=2016",
       "[Nastaveni]\nAktualniRok=2020"},
      {"section appended after other sections", "[Tisk]\nX=1\n",
       "[Tisk]\nX=1\n\n[Nastaveni]\nAktualniRok=2020\n"},
      {"section appended after a blank line", "[Tisk]\r\nX=1\r\n\r\n",
       "[Tisk]\r\nX=1\r\n\r\n[Nastaveni]\r\nAktualniRok=2020\r\n"},
      {"section appended after a line without a line end", "[Tisk]\nX=1",
       "[Tisk]\nX=1\n\n[Nastaveni]\nAktualniRok=2020\n"},
      {"section name in other case is the same section", "[NASTAVENI]\r\nPlatce=1\r\n",
       "[NASTAVENI]\r\nPlatce=1\r\nAktualniRok=2020\r\n"},
      {"commented-out key is left alone", "[Nastaveni]\n;AktualniRok=1990\n",
       "[Nastaveni]\n;AktualniRok=1990\nAktualniRok=2020\n"},
      {"same key in another section is left alone", "[Tisk]\nAktualniRok=1\n[Nastaveni]\n",
       "[Tisk]\nAktualniRok=1\n[Nastaveni]\nAktualniRok=2020\n"},
      {"keys above any section are left alone", "AktualniRok=1\n[Nastaveni]\n",
       "AktualniRok=1\n[Nastaveni]\nAktualniRok=2020\n"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    zapisSoubor(p.pred);
    UlozitAktualniRok(cesta(), 2020);
    EXPECT_EQ(ctiSoubor(), p.po);
    // The same file is overwritten for each case, so every case starts from its own content only.
    EXPECT_EQ(NacistNastaveni(cesta()).AktualniRok, 2020);
  }
}

TEST_F(NastaveniTest, DvojityKlicSeCteIPrepisujeTenSamy) {
  // Whichever of two entries is read must be the one a write replaces, or a saved value
  // would never come back.
  zapisSoubor("[Nastaveni]\r\nAktualniRok=2016\r\nAktualniRok=2018\r\n");
  // Which of the two lines the load reads is not fixed here. The test only requires that the write
  // replaces that same line.
  const int precteny = NacistNastaveni(cesta()).AktualniRok;
  UlozitAktualniRok(cesta(), 2030);
  EXPECT_EQ(NacistNastaveni(cesta()).AktualniRok, 2030);
  EXPECT_EQ(radkySKlicem(ctiSoubor(), "AktualniRok").size(), 2);
  // The line that was not read keeps its old year untouched.
  EXPECT_TRUE(ctiSoubor().contains(QByteArray::number(precteny == 2016 ? 2018 : 2016)));
}

TEST_F(NastaveniTest, UlozitAktualniRokPiseJenRok) {
  zapisSoubor("[Nastaveni]\r\nPlatce=1\r\n");
  UlozitAktualniRok(cesta(), 2031);
  // Only the year line is added; no other key is written.
  EXPECT_EQ(ctiSoubor(), QByteArray("[Nastaveni]\r\nPlatce=1\r\nAktualniRok=2031\r\n"));
}

TEST_F(NastaveniTest, UlozitNastaveniNechaUlozenyRok) {
  zapisSoubor("[Nastaveni]\r\nAktualniRok=2019\r\n");
  TNastaveni n = vyplnenyZaznam();
  // Setting the year to 2025 shows that UlozitNastaveni ignores the member and keeps the stored
  // 2019.
  n.AktualniRok = 2025;  // only the year command writes it
  UlozitNastaveni(cesta(), n);
  EXPECT_EQ(radkySKlicem(ctiSoubor(), "AktualniRok"), QList<QByteArray>{"AktualniRok=2019\r"});
  EXPECT_EQ(NacistNastaveni(cesta()).AktualniRok, 2019);
}

TEST_F(NastaveniTest, PoUlozeniNezustaneDocasnySoubor) {
  UlozitNastaveni(cesta(), vyplnenyZaznam());
  UlozitAktualniRok(cesta(), 2020);
  // The only entry left in the folder is the file itself, so neither save leaves a temporary
  // behind.
  EXPECT_EQ(obsahAdresare(), QStringList{"Tarvion.ini"});
}

// ---- The table of keys --------------------------------------------------------------

TEST(TabulkaNastaveni, KazdePoleZaznamuMaPraveJedenKlic) {
  const TNastaveni vychozi;
  // A member left out of the table keeps its default in the record the table fills.
  ocekavejVsudeJine(odlisnyZaznam(), vychozi);
  for (const PolozkaNastaveni& p : kPolozkyNastaveni) {
    SCOPED_TRACE(p.klic);
    int stejnePole = 0;
    int stejnyKlic = 0;
    for (const PolozkaNastaveni& q : kPolozkyNastaveni) {
      // For each entry, the matches of its member pointer and of its key are counted over the
      // whole table, the key without regard to case. Each count includes the entry itself, so 1
      // means no duplicate.
      stejnePole += p.pole == q.pole;
      stejnyKlic += QByteArray(p.klic).toLower() == QByteArray(q.klic).toLower();
    }
    EXPECT_EQ(stejnePole, 1);
    EXPECT_EQ(stejnyKlic, 1);
    // A capacity set on an int or bool entry would never be applied, so only text entries may have
    // one.
    EXPECT_TRUE(p.kapacita == 0 || jeText(p)) << "only a text has a capacity";
  }
}

TEST(TabulkaNastaveni, JedinyNeukladanyKlicJeRok) {
  // UlozitAktualniRok writes it apart; any other key left unsaved would be lost.
  for (const PolozkaNastaveni& p : kPolozkyNastaveni)
    EXPECT_EQ(p.ukladaSeSNastavenim, std::string(p.klic) != "AktualniRok") << p.klic;
}

TEST_F(NastaveniTest, KazdaPolozkaSeUloziAPrecteZpet) {
  const TNastaveni n = odlisnyZaznam();
  const TNastaveni vychozi;
  UlozitNastaveni(cesta(), n);
  const TNastaveni zpet = NacistNastaveni(cesta());
  for (const PolozkaNastaveni& p : kPolozkyNastaveni)
    ocekavejStejnouPolozku(p, zpet, p.ukladaSeSNastavenim ? n : vychozi);

  UlozitAktualniRok(cesta(), n.AktualniRok);
  ocekavejStejne(NacistNastaveni(cesta()), n);
}

TEST_F(NastaveniTest, KazdyUkladanyKlicJeVSouboruJednouAVPoradiTabulky) {
  // Saved twice, so that the second save has every key to replace.
  UlozitNastaveni(cesta(), TNastaveni{});
  // The first save created a line for every key, so this save exercises replacement and not
  // appending.
  UlozitNastaveni(cesta(), odlisnyZaznam());
  const QByteArray obsah = ctiSoubor();
  QList<QByteArray> ukladane;
  for (const PolozkaNastaveni& p : kPolozkyNastaveni) {
    EXPECT_EQ(radkySKlicem(obsah, p.klic).size(), p.ukladaSeSNastavenim ? 1 : 0) << p.klic;
    if (p.ukladaSeSNastavenim) ukladane << p.klic;
  }
  // The section holds no other key lines, and the saved keys appear in exactly the table's order.
  EXPECT_EQ(kliceVSekci(obsah), ukladane);
}

TEST_F(NastaveniTest, ChybejiciKlicDavaVychoziHodnotu) {
  const TNastaveni n = odlisnyZaznam();
  UlozitNastaveni(cesta(), n);
  UlozitAktualniRok(cesta(), n.AktualniRok);
  const QByteArray plny = ctiSoubor();
  const TNastaveni vychozi;
  for (const PolozkaNastaveni& chybejici : kPolozkyNastaveni) {
    SCOPED_TRACE(chybejici.klic);
    QByteArray bez = plny;
    // The file is the one whole file with every key, year included, and each entry's line is taken
    // out in turn. The line found keeps its \r, so adding '\n' removes the whole CRLF line.
    const QList<QByteArray> radky = radkySKlicem(plny, chybejici.klic);
    ASSERT_EQ(radky.size(), 1);
    bez.replace(radky.front() + '\n', "");
    const TNastaveni zpet = nacti(bez);
    for (const PolozkaNastaveni& p : kPolozkyNastaveni)
      ocekavejStejnouPolozku(p, zpet, &p == &chybejici ? vychozi : n);
  }
}

TEST_F(NastaveniTest, TextSeCteNejvysDoSveKapacity) {
  // Keys in lower case: a file may spell any of them so.
  for (const PolozkaNastaveni& p : kPolozkyNastaveni) {
    if (!jeText(p)) continue;
    SCOPED_TRACE(p.klic);
    const auto pole = std::get<QString TNastaveni::*>(p.pole);
    // No blanks: the value's edges are trimmed before the cut.
    const QString dlouhy = QStringLiteral("PřílišŽluťoučkýKůňÚpělĎábelskéÓdy");
    // dlouhy has 33 characters, so plny is the first kapacita characters, or the whole text for a
    // field without a capacity.
    const QString plny = p.kapacita > 0 ? dlouhy.left(p.kapacita) : dlouhy;
    const QByteArray klic = QByteArray(p.klic).toLower();
    EXPECT_EQ(nacti("[Nastaveni]\r\n" + klic + "=" + doCp1250(dlouhy) + "\r\n").*pole, plny);
    EXPECT_EQ(nacti("[Nastaveni]\r\n" + klic + "=" + doCp1250(plny) + "\r\n").*pole, plny);
    if (p.kapacita > 0) {
      // The capacity must be shorter than dlouhy, or the first read would not have cut anything.
      ASSERT_LT(p.kapacita, dlouhy.size());
      // A value one character under the capacity must come back uncut.
      const QString kratsi = plny.chopped(1);
      EXPECT_EQ(nacti("[Nastaveni]\r\n" + klic + "=" + doCp1250(kratsi) + "\r\n").*pole, kratsi);
    }
  }
}

// ---- Failures ------------------------------------------------------------------------

using Ulozeni = std::function<void(const QString&)>;

// Both public writers are run through every failure case.
std::vector<std::pair<const char*, Ulozeni>> obeUlozeni() {
  return {
      {"UlozitNastaveni", [](const QString& c) { UlozitNastaveni(c, vyplnenyZaznam()); }},
      {"UlozitAktualniRok", [](const QString& c) { UlozitAktualniRok(c, 2020); }},
  };
}

// The message of a Chyba is returned, and "<no error>" when the call succeeds. Any other exception
// type goes up to the test.
QString textChyby(const Ulozeni& ulozeni, const QString& cesta) {
  try {
    ulozeni(cesta);
  } catch (const Chyba& e) {
    return e.text();
  }
  return QStringLiteral("<no error>");
}

TEST_F(NastaveniTest, ZapisDoNeexistujicihoAdresareHlasiChybu) {
  const QString kam = adresar_.filePath("chybi/Tarvion.ini");
  for (const auto& [nazev, ulozeni] : obeUlozeni()) {
    SCOPED_TRACE(nazev);
    // The folder is not created, and nothing else appears in the parent.
    EXPECT_EQ(textChyby(ulozeni, kam), "Unable to write to " + kam);
    EXPECT_FALSE(QFileInfo::exists(adresar_.filePath("chybi")));
    EXPECT_TRUE(obsahAdresare().isEmpty());
  }
}

TEST_F(NastaveniTest, CilJakoAdresarHlasiChybuANicNepokazi) {
  // A folder where the file should be: it cannot be replaced, and what it holds must stay.
  ASSERT_TRUE(QDir(adresar_.path()).mkdir("Tarvion.ini"));
  const QString uvnitr = adresar_.filePath("Tarvion.ini/puvodni.txt");
  zapisSoubor(uvnitr, "[Nastaveni]\r\nPlatce=1\r\n");
  for (const auto& [nazev, ulozeni] : obeUlozeni()) {
    SCOPED_TRACE(nazev);
    // The save may neither replace the folder nor touch the file inside it.
    EXPECT_EQ(textChyby(ulozeni, cesta()), "Unable to write to " + cesta());
    EXPECT_TRUE(QFileInfo(cesta()).isDir());
    EXPECT_EQ(ctiSoubor(uvnitr), QByteArray("[Nastaveni]\r\nPlatce=1\r\n"));
    EXPECT_EQ(obsahAdresare(), QStringList{"Tarvion.ini"}) << "no temporary file left";
  }
}

TEST_F(NastaveniTest, NezdarenyZapisNechaStarySoubor) {
  const QByteArray puvodni = "[Nastaveni]\r\nPlatce=1\r\nprefix=OLD\r\n";
  zapisSoubor(puvodni);
  for (const auto& [nazev, ulozeni] : obeUlozeni()) {
    SCOPED_TRACE(nazev);
    QString chyba;
    {
      // Big enough for no part of the new file, so the very first write already fails.
      OmezenaVelikostSouboru omezeni(16);
      // The limit lasts only inside these braces, so writing works again before the checks after
      // them.
      ASSERT_TRUE(omezeni.platne());
      chyba = textChyby(ulozeni, cesta());
    }
    EXPECT_EQ(chyba, "Unable to write to " + cesta());
    EXPECT_EQ(ctiSoubor(), puvodni);
    EXPECT_EQ(obsahAdresare(), QStringList{"Tarvion.ini"}) << "no temporary file left";
  }
  // And once writing works again, the save goes through on the same file.
  UlozitAktualniRok(cesta(), 2020);
  // The line is appended to the original content, which shows the failed attempts left nothing
  // behind.
  EXPECT_EQ(ctiSoubor(), puvodni + "AktualniRok=2020\r\n");
}

// A pipe or device in the file's place is never replaced, and a save does not wait on it.
TEST_F(NastaveniTest, RouraMistoSouboruSeNenahradiANeceka) {
  // mkfifo puts a named pipe at the file's path. Opening a pipe for reading blocks until a writer
  // appears, so a save that tried to read it would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(cesta()).constData(), 0600), 0);
  for (const auto& [nazev, ulozeni] : obeUlozeni()) {
    SCOPED_TRACE(nazev);
    EXPECT_EQ(textChyby(ulozeni, cesta()), "Unable to write to " + cesta());
    struct stat s {};
    ASSERT_EQ(::stat(QFile::encodeName(cesta()).constData(), &s), 0);
    // The pipe is still in place after the failed save.
    EXPECT_TRUE(S_ISFIFO(s.st_mode));
    EXPECT_EQ(obsahAdresare(), QStringList{"Tarvion.ini"}) << "no temporary file left";
  }
}

// What a save killed mid-write left beside the file goes with the next save: ours and the
// temporaries of the former writer, never a user's copy or a save that still runs.
TEST_F(NastaveniTest, ZbytkyZabitehoUlozeniZmiziSDalsimUlozenim) {
  zapisSoubor("[Nastaveni]\r\nPlatce=1\r\n");
  // zbytky are leftovers of a killed save of this file, named with a .tarvion- suffix or a
  // six-character suffix. cizi are a user's backup, a leftover of another file and a temporary of
  // another file, and they must stay.
  const QStringList zbytky{".Tarvion.ini.tarvion-AbC123", "Tarvion.ini.Xy3kQ9"};
  const QStringList cizi{"Tarvion.ini.backup", "Jiny.ini.Xy3kQ9", ".jiny.tarvion-x"};
  for (const QString& s : zbytky + cizi) zapisSoubor(cesta(s), "zbytek");
  // bezici holds its temporary open for Jiny.ini. The year save must not remove it even though it
  // sits in the same folder.
  ZapisSouboru bezici(cesta("Jiny.ini"));  // another program's save, still running
  ASSERT_TRUE(bezici.otevri());
  UlozitAktualniRok(cesta(), 2020);
  for (const QString& s : zbytky) EXPECT_FALSE(QFileInfo::exists(cesta(s))) << s.toStdString();
  for (const QString& s : cizi) EXPECT_TRUE(QFileInfo::exists(cesta(s))) << s.toStdString();
  EXPECT_TRUE(QFileInfo::exists(bezici.docasnaCesta()));
  EXPECT_EQ(ctiSoubor(), "[Nastaveni]\r\nPlatce=1\r\nAktualniRok=2020\r\n");
}

// ---- The code page -------------------------------------------------------------------

TEST(Cp1250, KazdyBajtSeVratiBezeZmeny) {
  QByteArray vsechny;
  for (int b = 0; b < 256; ++b) vsechny.append(static_cast<char>(b));
  // All 256 bytes are decoded in one text, so its size shows that each byte maps to exactly one
  // character.
  const QString text = zCp1250(vsechny);
  EXPECT_EQ(text.size(), 256);
  EXPECT_EQ(doCp1250(text), vsechny);
  // No two bytes may decode to the same character.
  QSet<QChar> ruzne(text.begin(), text.end());
  // Distinct characters for all 256 bytes, together with the round trip above, make the mapping
  // one-to-one. Any byte, including those in comments, therefore survives being read and written
  // back.
  EXPECT_EQ(ruzne.size(), 256);
}

TEST(Cp1250, KomentarSeVsemiBajtyPrezijeZapis) {
  QByteArray komentar = ";";
  for (int b = 0; b < 256; ++b)
    if (b != '\n' && b != '\r') komentar.append(static_cast<char>(b));
  IniSoubor ini = IniSoubor::zBajtu(komentar + "\r\n[Nastaveni]\r\n");
  // Writing a key into the section must leave the comment line with every other byte exactly as it
  // was.
  ini.zapisCislo("Nastaveni", "AktualniRok", 2020);
  EXPECT_EQ(ini.bajty(), komentar + "\r\n[Nastaveni]\r\nAktualniRok=2020\r\n");
}

TEST(Cp1250, ZnamaPismena) {
  struct Pripad {
    char16_t znak;
    unsigned char bajt;
  };
  // A sample across the table, including the places where it differs from Latin-2.
  const Pripad pripady[] = {
      {u'€', 0x80}, {u'Š', 0x8A}, {u'Ť', 0x8D},      {u'Ž', 0x8E}, {u'š', 0x9A},
      {u'ť', 0x9D}, {u'ž', 0x9E}, {u'\u00A0', 0xA0}, {u'§', 0xA7}, {u'°', 0xB0},
      {u'Č', 0xC8}, {u'Ř', 0xD8}, {u'Ů', 0xD9},      {u'č', 0xE8}, {u'ě', 0xEC},
      {u'ř', 0xF8}, {u'ů', 0xF9}, {u'˙', 0xFF},      {u'A', 0x41},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(static_cast<int>(p.bajt));
    // Each pair is checked in both directions, encoding the character and decoding the byte.
    EXPECT_EQ(doCp1250(QString(QChar(p.znak))), QByteArray(1, static_cast<char>(p.bajt)));
    EXPECT_EQ(zCp1250(QByteArray(1, static_cast<char>(p.bajt))), QString(QChar(p.znak)));
  }
}

}  // namespace
