// The items of a year for the item picker, and its filter, with no window.
#include <gtest/gtest.h>

#include "db/Pripojeni.h"
#include "invoices/SeznamPolozek.h"
#include "tests/DocasnaDatabaze.h"

static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

struct Polozka {
  QVariant kod, oznaceni, mj, cenaMJ, sazba, pouzeText;
};

class SeznamPolozekTest : public ::testing::Test {
 protected:
  DocasnaDatabaze db;

  qint64 faktura(const QString& cislo) {
    return db.pripojeni.vloz("INSERT INTO Faktura (Cislo) VALUES (?)", {cislo});
  }
  qint64 polozka(qint64 idFaktury, const Polozka& p) {
    return db.pripojeni.vloz(
        "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, CenaMJ, SazbaDPH, "
        "PouzeText) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {idFaktury, p.kod, p.oznaceni, p.mj, p.cenaMJ, p.sazba, p.pouzeText});
  }
  qint64 polozka(qint64 idFaktury, const QString& oznaceni) {
    return polozka(idFaktury, Polozka{{}, oznaceni, {}, {}, {}, {}});
  }

  static QStringList oznaceni(const std::vector<TZaznam>& zaznamy) {
    QStringList o;
    for (const TZaznam& z : zaznamy) o << z.OznaceniDodavky;
    return o;
  }
};

TEST_F(SeznamPolozekTest, ItemsOfTheInvoicesOfTheYearOnlyInTheOrderTheyWereMade) {
  const qint64 a = faktura("FA20160001");
  const qint64 jinyRok = faktura("FA20170001");
  const qint64 b = faktura("20160002");
  const qint64 rokNeniNaMiste = faktura("FA201600001");  // its year is "0160"
  polozka(a, "A1");
  polozka(jinyRok, "Jiný rok");
  polozka(b, "B1");
  polozka(a, "A2");
  polozka(rokNeniNaMiste, "Jinde");
  polozka(9999, "Bez faktury");
  polozka(b, "B2");

  EXPECT_EQ(oznaceni(NactiZaznamy(db.pripojeni, "2016")), (QStringList{"A1", "B1", "A2", "B2"}));
  EXPECT_EQ(oznaceni(NactiZaznamy(db.pripojeni, "2017")), QStringList{u8("Jiný rok")});
  EXPECT_EQ(oznaceni(NactiZaznamy(db.pripojeni, "0160")), QStringList{"Jinde"});
  EXPECT_TRUE(NactiZaznamy(db.pripojeni, "2030").empty());
  EXPECT_TRUE(NactiZaznamy(db.pripojeni, "").empty());
}

TEST_F(SeznamPolozekTest, AYearWithInvoicesButNoItemsGivesNone) {
  faktura("FA20160001");
  EXPECT_TRUE(NactiZaznamy(db.pripojeni, "2016").empty());
}

TEST_F(SeznamPolozekTest, TheYearIsAValueNotPartOfTheStatement) {
  const qint64 f = faktura("O'20160001");
  polozka(f, "Apostrof");
  EXPECT_TRUE(NactiZaznamy(db.pripojeni, "20'1").empty());
  EXPECT_TRUE(NactiZaznamy(db.pripojeni, "2016' OR '1' = '1").empty());
  EXPECT_EQ(oznaceni(NactiZaznamy(db.pripojeni, "2016")), QStringList{"Apostrof"});
}

TEST_F(SeznamPolozekTest, OneRecordPerDescriptionLetterCaseAsideTheFirstMetWins) {
  const qint64 a = faktura("FA20160001");
  const qint64 b = faktura("FA20160002");
  const qint64 prvni = polozka(b, Polozka{"K1", "Oprava", "hod", 500, 21, false});
  polozka(a, Polozka{"K2", "OPRAVA", "ks", 600, 15, false});
  polozka(a, "oprava");
  const auto zaznamy = NactiZaznamy(db.pripojeni, "2016");
  ASSERT_EQ(zaznamy.size(), 1u);
  EXPECT_EQ(zaznamy[0].Id, prvni);
  EXPECT_EQ(zaznamy[0].Kod, "K1");
  EXPECT_EQ(zaznamy[0].OznaceniDodavky, "Oprava");
  EXPECT_EQ(zaznamy[0].MerJednotka, "hod");
  EXPECT_EQ(zaznamy[0].CenaMJ, 500.0);
  EXPECT_EQ(zaznamy[0].SazbaDPH, 21);
}

TEST_F(SeznamPolozekTest, CzechLettersCountInEitherCase) {
  const qint64 f = faktura("FA20160001");
  polozka(f, u8("Čerpadlo"));
  polozka(f, u8("ČERPADLO"));
  polozka(f, u8("čerpadlo"));
  polozka(f, u8("Cerpadlo"));  // no háček: another word
  polozka(f, u8("ŘEZÁNÍ ŠROUBŮ"));
  polozka(f, u8("řezání šroubů"));
  polozka(f, u8("Řezání  šroubů"));  // two spaces: another text
  EXPECT_EQ(
      oznaceni(NactiZaznamy(db.pripojeni, "2016")),
      (QStringList{u8("Čerpadlo"), u8("Cerpadlo"), u8("ŘEZÁNÍ ŠROUBŮ"), u8("Řezání  šroubů")}));
}

TEST_F(SeznamPolozekTest, FieldsOfTheRecord) {
  const qint64 f = faktura("FA20160001");
  const qint64 plna = polozka(f, Polozka{"ABC-1", u8("Montáž"), "hod", 1234.5678, 21, false});
  const qint64 prazdna = polozka(f, Polozka{{}, "Jen text", {}, {}, {}, true});
  const qint64 drobna = polozka(f, Polozka{"X", "Drobnost", "ks", 0.1 + 0.2, 0, 0});
  const auto zaznamy = NactiZaznamy(db.pripojeni, "2016");
  ASSERT_EQ(zaznamy.size(), 3u);

  EXPECT_EQ(zaznamy[0].Id, plna);
  EXPECT_EQ(zaznamy[0].Kod, "ABC-1");
  EXPECT_EQ(zaznamy[0].OznaceniDodavky, u8("Montáž"));
  EXPECT_EQ(zaznamy[0].MerJednotka, "hod");
  EXPECT_EQ(zaznamy[0].CenaMJ, 1234.5678);
  EXPECT_EQ(zaznamy[0].SazbaDPH, 21);
  EXPECT_FALSE(zaznamy[0].PouzeText);

  // A text-only item is taken like any other; empty values read as nothing and nought.
  EXPECT_EQ(zaznamy[1].Id, prazdna);
  EXPECT_EQ(zaznamy[1].Kod, "");
  EXPECT_EQ(zaznamy[1].MerJednotka, "");
  EXPECT_EQ(zaznamy[1].CenaMJ, 0.0);
  EXPECT_EQ(zaznamy[1].SazbaDPH, 0);
  EXPECT_TRUE(zaznamy[1].PouzeText);

  // Money to four decimals, as everywhere.
  EXPECT_EQ(zaznamy[2].Id, drobna);
  EXPECT_EQ(zaznamy[2].CenaMJ, 0.3);
}

TEST_F(SeznamPolozekTest, AnErrorOfTheDatabaseGoesToTheCaller) {
  db.pripojeni.zavri();
  EXPECT_THROW(NactiZaznamy(db.pripojeni, "2016"), db::ChybaDatabaze);
}

// The filter: what it matches and what it does not.
struct PripadFiltru {
  const char* kod;
  const char* oznaceni;
  const char* filtr;
  bool odpovida;
};

class FiltrPolozek : public ::testing::TestWithParam<PripadFiltru> {};

TEST_P(FiltrPolozek, Matches) {
  const PripadFiltru& p = GetParam();
  TZaznam z;
  z.Kod = u8(p.kod);
  z.OznaceniDodavky = u8(p.oznaceni);
  EXPECT_EQ(OdpovidaFiltru(z, u8(p.filtr)), p.odpovida)
      << p.kod << " / " << p.oznaceni << " / " << p.filtr;
}

const PripadFiltru kPripadyFiltru[] = {
    {"ABC-1", "Šroub", "abc", true},
    {"X", "Kabcel", "abc", true},
    {"X", "Kabel", "abc", false},
    {"X", "Cokoli", "", true},
    {"", "", "", true},
    {"", "", "a", false},
    // Czech capitals match their small letters, and only them.
    {"K1", "ČERPADLO", "č", true},
    {"K1", "ČERPADLO", "čerp", true},
    {"K1", "ČERPADLO", "cerp", false},
    {"K1", "Řezání ŠROUBŮ", "šroubů", true},
    {"ŽĎ-7", "Cokoli", "žď", true},
    // The filter is one text, spaces included, found within one field.
    {"X", "Oprava čerpadla", "a č", true},
    {"X", "Oprava", "oprava ", false},
    {"ab", "c", "abc", false},
    // Letter case aside also for a filter not lowered first.
    {"ABC", "Oprava", "ABC", true},
    // No pattern characters: % and _ are themselves.
    {"X", "50% sleva", "%", true},
    {"X", "Oprava", "_", false},
};

INSTANTIATE_TEST_SUITE_P(Pripady, FiltrPolozek, ::testing::ValuesIn(kPripadyFiltru));

}  // namespace
