// The payment descriptor of an invoice: its fields in order, the account as a valid IBAN,
// the message for the payee.
#include <gtest/gtest.h>

#include "db/DataSet.h"
#include "documents/PlatebniQR.h"
#include "documents/VariantyDokladu.h"
#include "settings/Nastaveni.h"
#include "tests/DocasnaDatabaze.h"

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TNastaveni dodavatel(const char* ucet = "19-2000145399", const char* kod = "0800",
                     const char* iban = "") {
  TNastaveni n;
  n.CisloUctu = ucet;
  n.SmerovyKod = kod;
  n.IBAN = iban;
  return n;
}

struct PripadQR {
  const char* popis;
  TNastaveni nastaveni;
  QVariant castka;
  QVariant uhrada;
  const char* vs;
  const char* zprava;
  const char* ocekavano;
};

void PrintTo(const PripadQR& p, std::ostream* os) { *os << p.popis; }

class PlatebniQRTest : public ::testing::TestWithParam<PripadQR> {};

TEST_P(PlatebniQRTest, PoleVPoradiAUcetJakoPlatnyIBAN) {
  const PripadQR& p = GetParam();
  EXPECT_EQ(PlatebniQR(p.nastaveni, p.castka, p.uhrada, "CZK", u8(p.vs), u8(p.zprava)),
            u8(p.ocekavano));
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, PlatebniQRTest,
    ::testing::Values(
        PripadQR{"základní",
                 dodavatel(),
                 1234.50,
                 {},
                 "20240001",
                 "",
                 "SPD*1.0*ACC:CZ6508000000192000145399*AM:1234.5*CC:CZK*X-VS:20240001"},
        PripadQR{"zpráva",
                 dodavatel(),
                 100.0,
                 {},
                 "7",
                 "Platba za zboží č. 5",
                 "SPD*1.0*ACC:CZ6508000000192000145399*AM:100*CC:CZK*X-VS:7*MSG:PLATBA ZA ZBOZI "
                 "C. 5"},
        PripadQR{"dlouhá zpráva",
                 dodavatel(),
                 1.0,
                 {},
                 "",
                 "žluťoučký kůň úpěl ďábelské ódy a ještě "
                 "mnohem víc textu navíc",
                 "SPD*1.0*ACC:CZ6508000000192000145399*AM:1*CC:CZK*"
                 "X-VS:*MSG:ZLUTOUCKY KUN UPEL DABELSKE ODY A JESTE MNOHEM VIC TEXT"},
        PripadQR{"hvězdička v hodnotě",
                 dodavatel(),
                 10.0,
                 {},
                 "12*34",
                 "a*b",
                 "SPD*1.0*ACC:CZ6508000000192000145399*AM:10*CC:CZK*X-VS:12%2A34*MSG:A%2AB"},
        PripadQR{"jen IBAN",
                 dodavatel("", "", "cz65 0800 0000 1920 0014 5399"),
                 5.5,
                 {},
                 "",
                 "",
                 "SPD*1.0*ACC:CZ6508000000192000145399*AM:5.5*CC:CZK*X-VS:"},
        PripadQR{"část zaplacena", dodavatel(), 1234.50, 234.40, "8", "",
                 "SPD*1.0*ACC:CZ6508000000192000145399*AM:1000.1*CC:CZK*X-VS:8"},
        PripadQR{"haléře beze zbytku", dodavatel(), 100.10, 0.10, "8", "",
                 "SPD*1.0*ACC:CZ6508000000192000145399*AM:100*CC:CZK*X-VS:8"},
        PripadQR{"zaplaceno celé", dodavatel(), 1234.50, 1234.50, "8", "", ""},
        PripadQR{"přeplaceno", dodavatel(), 1234.50, 2000.0, "8", "", ""},
        PripadQR{"záporná částka", dodavatel(), -250.0, {}, "1", "", ""},
        PripadQR{"bez částky", dodavatel(), QVariant(), {}, "1", "", ""},
        PripadQR{"nulová částka", dodavatel(), 0.0, {}, "1", "", ""},
        PripadQR{"částka mimo rozsah", dodavatel(), 1e19, {}, "1", "", ""},
        PripadQR{"neplatný účet", dodavatel("19-2000145398", "0800"), 10.0, {}, "1", "", ""},
        PripadQR{"žádný účet", dodavatel("", ""), 10.0, {}, "1", "", ""}));

TEST(IBANUctu, ZverejneneUctyAKontrolniCislice) {
  const struct {
    const char *ucet, *kod, *iban, *ocekavano;
  } pripady[] = {
      {"19-2000145399", "0800", "", "CZ6508000000192000145399"},
      {"178124-4159", "0710", "", "CZ6907101781240000004159"},
      {"2000145399", "0800", "", "CZ7908000000002000145399"},
      // A valid account wins over a stale IBAN; a valid IBAN stands in for a wrong account.
      {"178124-4159", "0710", "CZ6508000000192000145399", "CZ6907101781240000004159"},
      {"124", "0800", "CZ65 0800 0000 1920 0014 5399", "CZ6508000000192000145399"},
      {"124", "0800", "CZ6608000000192000145399", ""},
      {"", "", "", ""},
  };
  for (const auto& p : pripady)
    EXPECT_EQ(IBANUctu(dodavatel(p.ucet, p.kod, p.iban)), p.ocekavano) << p.ucet << "/" << p.kod;
}

TEST(ZpravaProPrijemce, PopisPolozkySKodemMSG) {
  DocasnaDatabaze db;
  db.pripojeni.proved("INSERT INTO Faktura (Cislo, Castka) VALUES ('1', 0), ('2', 0)");
  db.pripojeni.proved(
      "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, PouzeText) VALUES "
      "(1, 'A', 'Zboží', 0), (1, 'msg', 'Díky za O''Brien', 1), (2, 'X', 'Jiné', 0)");
  EXPECT_EQ(ZpravaProPrijemce(db.pripojeni, 1), u8("Díky za O'Brien"));
  EXPECT_EQ(ZpravaProPrijemce(db.pripojeni, 2), "");
  EXPECT_EQ(ZpravaProPrijemce(db.pripojeni, -1), "");
}

TEST(NajdiVariantuDokladu, NadpisOznaceniASablonaKazdeVarianty) {
  struct Pripad {
    int kod;
    bool platce;
    const char* nadpis;
    const char* oznaceni;
    const char* soubor;
  };
  const Pripad pripady[] = {
      {1, false, "FAKTURA", "Číslo faktury", "Faktura2.fr3"},
      {1, true, "FAKTURA - DAŇOVÝ DOKLAD", "Číslo faktury", "Faktura2.fr3"},
      {2, true, "PROFORMA FAKTURA", "Číslo faktury", "Faktura2.fr3"},
      {3, false, "DAŇOVÝ DOKLAD", "Číslo dokladu", "Faktura2.fr3"},
      {4, false, "DOBROPIS", "Číslo dokladu", "Faktura2.fr3"},
      {6, true, "DODACÍ LIST", "Číslo dodacího listu", "DodaciList.fr3"},
      {10, false, "CENOVÁ NABÍDKA", "Kód nabídky", "CenovaNabidka.fr3"},
  };
  for (const Pripad& p : pripady) {
    const auto v = NajdiVariantuDokladu(p.kod, p.platce, 2);
    ASSERT_TRUE(v.has_value()) << p.kod;
    EXPECT_EQ(v->nadpis, u8(p.nadpis)) << p.kod;
    EXPECT_EQ(v->oznaceniCisla, u8(p.oznaceni)) << p.kod;
    EXPECT_EQ(v->soubor, p.soubor) << p.kod;
  }
  for (int zadny : {0, 5, 7, 8, 9, 11}) EXPECT_FALSE(NajdiVariantuDokladu(zadny, true, 0));
}

// Every variant carries the pair QRCode; the credit note's is empty, since its money goes back
// to the customer, whatever the sign of the amount.
TEST(PozadavekDokladu, DobropisNeziadaOPlatbu) {
  DocasnaDatabaze db;
  TNastaveni n = dodavatel("19-2000145399", "0800", "");
  db.pripojeni.proved(
      "INSERT INTO Faktura (Cislo, Castka, Mena, VariabilniSymbol) VALUES ('1', 1250, 'CZK', "
      "'20240001'), ('2', -1250, 'CZK', '20240002')");
  for (const int id : {1, 2}) {
    db::DataSet h(db.pripojeni);
    h.nastavSql("SELECT * FROM Faktura WHERE Id = ?", {id});
    h.otevri();
    for (const int kod : {1, 2, 3, 4, 6, 10}) {
      const QStringList t =
          PozadavekDokladu(n, db.pripojeni, *NajdiVariantuDokladu(kod, true, 0), h).split(u'|');
      ASSERT_EQ(t[t.size() - 2], "QRCode") << kod;
      const bool platba = id == 1 && kod != 4;
      EXPECT_EQ(t.last().startsWith("SPD*1.0*ACC:CZ6508000000192000145399*AM:1250*"), platba)
          << "invoice " << id << ", variant " << kod << ": " << t.last().toStdString();
      if (!platba) {
        EXPECT_EQ(t.last(), "") << id << " " << kod;
      }
    }
  }
}

}  // namespace
