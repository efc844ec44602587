// The cash receipt voucher's request: the cash-only rule, the thirteen pairs in order, the
// amount in figures and in words, and the totals that have no words.
#include <gtest/gtest.h>

#include "common/Chyba.h"
#include "db/DataSet.h"
#include "documents/PrijmovyDoklad.h"
#include "settings/Nastaveni.h"
#include "tests/DocasnaDatabaze.h"

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(PrijmovyDoklad, JenPlatbaVHotovosti) {
  EXPECT_TRUE(JePlatbaVHotovosti("H"));
  EXPECT_TRUE(JePlatbaVHotovosti("h"));
  for (const char* jina : {"", "PP", "HH", " H", "D"})
    EXPECT_FALSE(JePlatbaVHotovosti(jina)) << jina;
}

TEST(PrijmovyDoklad, CastkaSlovyZaokrouhlenaKSudemu) {
  const std::pair<double, const char*> pripady[] = {
      {1250.50, "jedentisícdvěstěpadesát"},
      {1251.50, "jedentisícdvěstěpadesátdvě"},
      {0.50, "nula"},
      {1.50, "dvě"},
      {-0.40, "nula"},
      {9999999.49, "devětmilionůdevětsetdevadesátdevěttisícdevětsetdevadesátdevět"},
      {10000000.0, "10000000"},
      {99999999999.99, "100000000000"},
      {-1000000.0, "-1000000"},
      {-99999999999.0, "-99999999999"},
  };
  for (const auto& [castka, slova] : pripady) EXPECT_EQ(CastkaSlovy(castka), u8(slova)) << castka;
  for (double zaporna : {-0.6, -250.0, -999999.4}) {
    try {
      CastkaSlovy(zaporna);
      ADD_FAILURE() << zaporna;
    } catch (const Chyba& c) {
      EXPECT_TRUE(c.text().startsWith(u8("Příjmový doklad nelze vytisknout")))
          << c.text().toStdString();
    }
  }
}

class PrijmovyDokladFaktura : public ::testing::Test {
 protected:
  DocasnaDatabaze db;
  TNastaveni nastaveni;
  db::DataSet hlavicka{db.pripojeni};

  QStringList pozadavek(const QString& sloupce, const QVariantList& hodnoty) {
    QString otazniky;
    for (int i = 0; i < hodnoty.size(); ++i) otazniky += i ? ",?" : "?";
    db.pripojeni.proved("INSERT INTO Faktura (" + sloupce + ") VALUES (" + otazniky + ")", hodnoty);
    hlavicka.nastavSql("SELECT * FROM Faktura ORDER BY Id DESC");
    hlavicka.otevri();
    return PozadavekPrijmovehoDokladu(nastaveni, hlavicka).split(u'|');
  }
  static QString hodnota(const QStringList& p, const QString& klic) {
    // The voucher's own pairs come after the common part: the last occurrence is theirs.
    for (qsizetype i = p.size() - 2; i >= 0; i -= 1)
      if (p[i] == klic) return p[i + 1];
    return "<chybí>";
  }
};

TEST_F(PrijmovyDokladFaktura, TrinactParuZaSpolecnouCastiVPoradi) {
  nastaveni.NazevSubjektu = u8("Dodavatel s.r.o.");
  nastaveni.PSC = "11000";
  const QStringList p = pozadavek(
      "Cislo, Nazev1, Nazev2, OdpovednaOsoba, UliceCislo, PSC, Mesto, IC, DIC, Mena, Castka, "
      "DatumVystaveni, DatumUhrady, FormaUhrady",
      {"20240007", u8("Odběratel | a. s."), u8("Divize Čechy"), u8("Jan Novák"), u8("Dlouhá 5"),
       "60200", "Brno", "12345678", "CZ12345678", "CZK", 1250.5, "2024-03-05",
       "2024-03-06 14:05:09", "H"});
  ASSERT_GE(p.size(), 26);
  const QStringList konec = p.mid(p.size() - 26);
  QStringList klice;
  for (int i = 0; i < konec.size(); i += 2) klice << konec[i];
  EXPECT_EQ(klice.join(','),
            "Nazev1,Nazev2,OdpovednaOsoba,UliceCislo,PSC,Mesto,IC,DIC,Mena,Castka,CastkaSlovy,"
            "DatumVystaveni,DatumUhrady");
  EXPECT_EQ(p[0], "IdFaktury");
  EXPECT_EQ(p[3], "20240007");
  EXPECT_EQ(p[5], u8("Příjmový doklad"));
  EXPECT_EQ(p[7], u8("Příjmový doklad"));
  EXPECT_EQ(hodnota(p, "Nazev1"), u8("Odběratel ¦ a. s."));
  EXPECT_EQ(hodnota(p, "PSC"), "60200");
  EXPECT_EQ(hodnota(p, "Castka"), "1250,5");
  EXPECT_EQ(hodnota(p, "CastkaSlovy"), u8("jedentisícdvěstěpadesát"));
  EXPECT_EQ(hodnota(p, "DatumVystaveni"), "5.3.2024");
  EXPECT_EQ(hodnota(p, "DatumUhrady"), "6.3.2024 14:05:09");
  EXPECT_FALSE(p.contains("QRCode"));
  EXPECT_FALSE(p.contains("OznaceniCisla"));
}

TEST_F(PrijmovyDokladFaktura, PrazdnaPoleDajiPrazdneHodnoty) {
  const QStringList p = pozadavek("Cislo, FormaUhrady", {"1", "H"});
  for (const char* klic : {"Nazev1", "OdpovednaOsoba", "UliceCislo", "Mena", "Castka",
                           "DatumVystaveni", "DatumUhrady"})
    EXPECT_EQ(hodnota(p, klic), "") << klic;
  EXPECT_EQ(hodnota(p, "CastkaSlovy"), "nula");
}

TEST_F(PrijmovyDokladFaktura, ZapornaCastkaBezSlovDokladOdmitne) {
  EXPECT_THROW(pozadavek("Cislo, Castka, FormaUhrady", {"1", -250.0, "H"}), Chyba);
  EXPECT_EQ(hodnota(pozadavek("Cislo, Castka, FormaUhrady", {"2", -1000000.0, "H"}), "CastkaSlovy"),
            "-1000000");
}

}  // namespace
