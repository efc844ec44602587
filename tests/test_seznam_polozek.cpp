// The items of a year for the item picker, and its filter, with no window.
#include <gtest/gtest.h>

#include "db/Pripojeni.h"
#include "invoices/SeznamPolozek.h"
#include "tests/DocasnaDatabaze.h"
#include "tests/ServerVTestu.h"

static void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QStringList oznaceni(const std::vector<TZaznam>& zaznamy) {
  QStringList o;
  for (const TZaznam& z : zaznamy) o << z.OznaceniDodavky;
  return o;
}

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

// A year read a span of Ids at a time, on either engine: its items lie in several spans,
// between the items of another year, and the first item of the year belongs to its later
// invoice.
class CteniPoRozpetich : public ::testing::TestWithParam<db::Stroj> {
 protected:
  void SetUp() override {
    d_ = std::make_unique<DatabazeNaStroji>(GetParam());
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
  }
  db::Pripojeni& p() { return d_->pripojeni; }
  qint64 faktura(const QString& cislo) {
    return p().vloz("INSERT INTO Faktura (Cislo) VALUES (?)", {cislo});
  }
  qint64 polozka(qint64 idFaktury, const QString& oznaceni) {
    return p().vloz("INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES (?, ?)",
                    {idFaktury, oznaceni});
  }
  // More items than one span holds, a hundred to a statement.
  void mnohoPolozek(qint64 idFaktury, int pocet) {
    db::Transakce t(p());
    for (int od = 0; od < pocet; od += 100) {
      QString sql = "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky) VALUES ";
      QVariantList hodnoty;
      for (int i = od; i < qMin(pocet, od + 100); ++i) {
        sql += (i == od ? "(?, ?)" : ", (?, ?)");
        hodnoty << idFaktury << QString("Jiný rok %1").arg(i);
      }
      p().proved(sql, hodnoty);
    }
    t.potvrd();
  }

  std::unique_ptr<DatabazeNaStroji> d_;
};

TEST_P(CteniPoRozpetich, TheSpansTogetherGiveTheRecordsOfTheYearInTheirOrder) {
  const qint64 a = faktura("FA20160001");
  const qint64 jiny = faktura("FA20170001");
  const qint64 b = faktura("FA20160002");
  const qint64 prvni = polozka(b, u8("Pozdější faktura"));
  const qint64 oprava = polozka(a, "Oprava");
  mnohoPolozek(jiny, int(CteniZaznamu::kRozpeti) + 10);
  polozka(a, "OPRAVA");
  const qint64 cerpadlo = polozka(a, u8("Čerpadlo"));
  mnohoPolozek(jiny, int(CteniZaznamu::kRozpeti) + 10);
  polozka(b, u8("ČERPADLO"));
  const qint64 konec = polozka(b, "Konec");

  CteniZaznamu cteni(p(), "2016");
  std::vector<TZaznam> zaznamy;
  ASSERT_TRUE(cteni.cti(zaznamy));
  // The first span holds only the first two items of the year.
  ASSERT_EQ(zaznamy.size(), 2u);
  EXPECT_EQ(zaznamy[0].Id, prvni);
  EXPECT_EQ(zaznamy[1].Id, oprava);
  int volani = 1;
  while (cteni.cti(zaznamy)) ++volani;
  EXPECT_GE(volani, 2);
  EXPECT_TRUE(cteni.hotovo());
  EXPECT_FALSE(cteni.cti(zaznamy));

  std::vector<qint64> id;
  for (const TZaznam& z : zaznamy) id.push_back(z.Id);
  EXPECT_EQ(id, (std::vector<qint64>{prvni, oprava, cerpadlo, konec}));
  EXPECT_EQ(oznaceni(zaznamy),
            (QStringList{u8("Pozdější faktura"), "Oprava", u8("Čerpadlo"), "Konec"}));
  EXPECT_EQ(oznaceni(NactiZaznamy(p(), "2016")), oznaceni(zaznamy));

  // The other year: its descriptions once each, in the order they were first made.
  const auto jinyRok = NactiZaznamy(p(), "2017");
  ASSERT_EQ(jinyRok.size(), std::size_t(CteniZaznamu::kRozpeti + 10));
  EXPECT_EQ(jinyRok.front().OznaceniDodavky, u8("Jiný rok 0"));
  EXPECT_EQ(jinyRok.back().OznaceniDodavky,
            QString(u8("Jiný rok %1")).arg(CteniZaznamu::kRozpeti + 9));
}

TEST_P(CteniPoRozpetich, AYearWithoutItemsIsReadAtOnce) {
  faktura("FA20160001");
  polozka(faktura("FA20170001"), "Jiný rok");
  CteniZaznamu cteni(p(), "2016");
  EXPECT_TRUE(cteni.hotovo());
  std::vector<TZaznam> zaznamy;
  EXPECT_FALSE(cteni.cti(zaznamy));
  EXPECT_TRUE(zaznamy.empty());
}

INSTANTIATE_TEST_SUITE_P(Stroje, CteniPoRozpetich,
                         ::testing::Values(db::Stroj::Sqlite, db::Stroj::Postgres), JmenoStroje);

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
  // The filter of the window, over folded texts, answers the same.
  PripravKFiltru(z);
  EXPECT_EQ(FiltrZaznamu(u8(p.filtr)).odpovida(z), p.odpovida)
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
    // Letters of other scripts and beyond the basic plane fold alike.
    {"X", "ΟΔΟΣ", "οδος", true},
    {"X", "\U00010400 dopis", "\U00010428", true},
    {"\U00010428", "Jinak", "\U00010400", true},
    {"X", "STRASSE", "straße", false},
};

INSTANTIATE_TEST_SUITE_P(Pripady, FiltrPolozek, ::testing::ValuesIn(kPripadyFiltru));

}  // namespace
