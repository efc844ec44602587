// The report request: its pairs in their order, and the module's splitting of it.
#include <gtest/gtest.h>

#include <QStringList>

#include "documents/PozadavekSestavy.h"
#include "report/Pozadavek.h"
#include "settings/Nastaveni.h"
#include "tiskmod/StavModulu.h"

namespace {

// Builds a QString from UTF-8 source literals, used wherever a token holds Czech letters.
QString u8(const char* text) { return QString::fromUtf8(text); }

// No document number and an id of -1 still give all 33 key/value pairs, 66 tokens in all.
TEST(PozadavekSestavy, TricetTriParuVeStanovenemPoradi) {
  TNastaveni n;
  n.NazevSubjektu = u8("Truhlářství O'Brien");
  n.AktualniRok = 2015;
  n.Platce = true;
  n.CZK_na_Kc = false;
  const QStringList t =
      RozdelPozadavek(PozadavekSestavy(n, QString(), "Prehled01", u8("Přehled faktur"), -1));
  ASSERT_EQ(t.size(), 66);
  EXPECT_EQ(t.mid(0, 9),
            QStringList({"IdFaktury", "-1", "CisloDokladu", "", "SestavaSoubor", "Prehled01",
                         "SestavaNadpis", u8("Přehled faktur"), "NazevSubjektu"}));
  EXPECT_EQ(t[9], u8("Truhlářství O'Brien"));
  const QStringList klice{"Nazev2",
                          "Ulice",
                          "Cislo",
                          "PSC",
                          "Mesto",
                          "Stat",
                          "IC",
                          "DIC",
                          "Registrace",
                          "Banka",
                          "CisloUctu",
                          "SmerovyKod",
                          "IBAN",
                          "BIC",
                          "Tel",
                          "Mobil",
                          "Email",
                          "WWW",
                          "Osoba",
                          "AktualniRok",
                          "VychoziMena",
                          "CZK_na_Kc",
                          "Platce",
                          "SazbaDPH1",
                          "SazbaDPH2",
                          "SazbaDPH3",
                          "TypVypoctuDPH",
                          "ZaokrouhlFakturu"};
  // The 28 settings keys sit at even indices 10 to 64; the last value, at 65, is the final token.
  for (int i = 0; i < klice.size(); ++i) EXPECT_EQ(t[10 + 2 * i], klice[i]) << i;
  EXPECT_EQ(t.indexOf("AktualniRok") + 1, t.indexOf("2015"));
  const int czk = t.indexOf("CZK_na_Kc");
  // Boolean settings are written as "0" and "1".
  EXPECT_EQ(t.mid(czk, 4), QStringList({"CZK_na_Kc", "0", "Platce", "1"}));
  EXPECT_EQ(t.last(), "0") << "ends with ZaokrouhlFakturu";
}

// A "|" inside a value comes out as "¦", so splitting on "|" keeps every key at an even index. The
// pair added by PridejPar lands after the 33 pairs, at 66 and 67.
TEST(PozadavekSestavy, SvislitkoVHodnoteNeposouvaDalsiPary) {
  TNastaveni n;
  n.NazevSubjektu = "A | B";
  QString p = PozadavekSestavy(n, "FA|1", "Faktura", "FAKTURA", 7);
  PridejPar(p, "QRCode", "SPD*1.0|x");
  const QStringList t = RozdelPozadavek(p);
  ASSERT_EQ(t.size(), 68);
  EXPECT_EQ(t[3], u8("FA¦1"));
  EXPECT_EQ(t[9], u8("A ¦ B"));
  EXPECT_EQ(t[66], "QRCode");
  EXPECT_EQ(t[67], u8("SPD*1.0¦x"));
}

// Each "|" ends a token, so an empty input gives one empty token, and a trailing "|" gives a
// trailing empty one.
TEST(RozdelPozadavek, KazdeSvislitkoUkonciToken) {
  EXPECT_EQ(RozdelPozadavek(""), QStringList({""}));
  EXPECT_EQ(RozdelPozadavek("a|b"), QStringList({"a", "b"}));
  EXPECT_EQ(RozdelPozadavek("a||b|"), QStringList({"a", "", "b", ""}));
}

// The title takes the file name up to its first dot, capitalised with the rest in lower case; the
// same holds for non-ASCII letters and for names with no dot.
TEST(TitulekModulu, JmenoProgramuDoPrvniTeckySMalymiPismeny) {
  EXPECT_EQ(TitulekModulu("/opt/Tarvion/TARVION.EXE"), "Tarvion");
  EXPECT_EQ(TitulekModulu("/opt/tarvion/Tarvion"), "Tarvion");
  EXPECT_EQ(TitulekModulu("/x/ŽLUŤÁK.bin.old"), u8("Žluťák"));
}

}  // namespace
