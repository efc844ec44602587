// Reverse charge on the open invoice, without a window: an item's VAT and total by every
// computation with the flag on and off, against hand counts; switching the flag recounts the
// stored items and the total in one transaction, on both engines; the header's refusals keep
// what was typed; the rate columns of a foreign invoice.
#include <gtest/gtest.h>

#include <QDate>
#include <vector>

#include "db/Uloziste.h"
#include "invoices/KurzFaktury.h"
#include "invoices/OtevrenaFaktura.h"
#include "invoices/Penize.h"
#include "settings/Nastaveni.h"
#include "tests/FakturaVTestu.h"
#include "tests/ServerVTestu.h"

using db::StavDat;
using db::Stroj;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// --- The rule alone ---

struct PripadDane {
  double zaklad;
  int sazba;
  int typVypoctu;
  bool prenesena;
  double dph, celkem;
};

class DanZeZakladuTest : public ::testing::TestWithParam<PripadDane> {};

TEST_P(DanZeZakladuTest, VatAndTotalFromTheBase) {
  const PripadDane& p = GetParam();
  const DanPolozky d = DanPolozkyZeZakladu(p.zaklad, p.sazba, p.typVypoctu, p.prenesena);
  EXPECT_DOUBLE_EQ(d.dph, p.dph);
  EXPECT_DOUBLE_EQ(d.celkem, p.celkem);
}

INSTANTIATE_TEST_SUITE_P(RucniPocty, DanZeZakladuTest,
                         ::testing::Values(
                             // 370,35 × 21 % = 77,7735: to the haléř 77,77, to whole koruny 78
                             PripadDane{370.35, 21, 1, false, 77.77, 448.12},
                             PripadDane{370.35, 21, 0, false, 78.0, 448.35},
                             PripadDane{370.35, 21, 1, true, 0.0, 370.35},
                             PripadDane{370.35, 21, 0, true, 0.0, 370.35},
                             // a negative base (a credit) keeps its sign either way
                             PripadDane{-66.66, 10, 1, false, -6.67, -73.33},
                             PripadDane{-66.66, 10, 1, true, 0.0, -66.66},
                             // rate 0 has no VAT anyway
                             PripadDane{100.0, 0, 1, true, 0.0, 100.0}));

// --- The open invoice over both engines ---

// Three items and a text: 3 × 123,45 at 21 %, 1 × 1 000 at 15 %, 2 × 33,33 at 10 %.
// To the haléř: VAT 77,77 + 150,00 + 6,67 = 234,44; bases 370,35 + 1 000 + 66,66 = 1 437,01.
const double kZaklady[] = {370.35, 1000.0, 66.66};
const double kDPH[] = {77.77, 150.0, 6.67};
constexpr double kSoucetZakladu = 1437.01;
constexpr double kSoucetSDPH = 1671.45;

class PrenesenaDanTest : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    d_ = std::make_unique<DatabazeNaStroji>(GetParam());
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
    nastaveni_.Platce = true;
    nastaveni_.TypVypoctuDPH = 1;     // VAT to the haléř
    nastaveni_.ZaokrouhlFakturu = 2;  // the total to the haléř
    id_ =
        ZalozFakturu(p(), nastaveni_, "20240001",
                     {PolozkaVTestu("Práce", 3, 123.45, 21), PolozkaVTestu("Materiál", 1, 1000, 15),
                      TextovaPolozka("Poznámka"), PolozkaVTestu("Doprava", 2, 33.33, 10)});
    ASSERT_GT(id_, 0);
    faktura_ = std::make_unique<OtevrenaFaktura>(p(), nastaveni_);
    ASSERT_TRUE(faktura_->nacti(id_));
  }
  db::Pripojeni& p() { return d_->pripojeni; }
  OtevrenaFaktura& f() { return *faktura_; }

  struct Ulozena {
    QVariant dph, celkem;
  };
  // The stored figures of the items with a base, in their order.
  std::vector<Ulozena> ulozene() {
    db::DataSet d(p());
    d.nastavSql("SELECT DPH, CenaCelkem, PouzeText FROM Polozky WHERE Id_Faktura = ? ORDER BY Id",
                {id_});
    d.otevri();
    std::vector<Ulozena> r;
    for (d.prvni(); !d.eof(); d.dalsi()) {
      if (d.logicke("PouzeText")) {
        EXPECT_TRUE(d.jeNull("DPH") && d.jeNull("CenaCelkem")) << "a text item stays empty";
        continue;
      }
      r.push_back({d.penize("DPH"), d.penize("CenaCelkem")});
    }
    return r;
  }
  QVariant ulozeno(const QString& sloupec) {
    db::Prikaz prikaz(p(), "SELECT " + sloupec + " FROM Faktura WHERE Id = ?", {id_});
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  double castka() { return db::naDesetitisiciny(ulozeno("Castka").toDouble()); }
  void ocekavejSDani() {
    const std::vector<Ulozena> u = ulozene();
    ASSERT_EQ(u.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(u[i].dph.toDouble(), kDPH[i]) << i;
      EXPECT_DOUBLE_EQ(u[i].celkem.toDouble(), db::naDesetitisiciny(kZaklady[i] + kDPH[i])) << i;
    }
    EXPECT_DOUBLE_EQ(castka(), kSoucetSDPH);
  }
  void ocekavejBezDane() {
    const std::vector<Ulozena> u = ulozene();
    ASSERT_EQ(u.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(u[i].dph.toDouble(), 0.0) << i;
      EXPECT_DOUBLE_EQ(u[i].celkem.toDouble(), kZaklady[i]) << i;
    }
    EXPECT_DOUBLE_EQ(castka(), kSoucetZakladu);
  }
  void zapniPrenesenou() {
    f().nastav("DIC", "CZ12345678");
    f().nastav("ZakonPrenesene", 1);
    f().nastav("PrenesenaDan", true);
  }

  std::unique_ptr<DatabazeNaStroji> d_;
  TNastaveni nastaveni_;
  int id_ = 0;
  std::unique_ptr<OtevrenaFaktura> faktura_;
};

TEST_P(PrenesenaDanTest, SwitchingRecountsEveryStoredItemAndTheTotal) {
  ocekavejSDani();
  zapniPrenesenou();
  f().uloz();
  EXPECT_EQ(f().stav(), StavDat::Prohlizeni);
  EXPECT_EQ(ulozeno("PrenesenaDan").toLongLong(), 1);
  ocekavejBezDane();
  // What the window shows follows at once: the items and the total as stored.
  EXPECT_DOUBLE_EQ(f().hlavicka().penize("Castka"), kSoucetZakladu);
  f().polozky().prvni();
  EXPECT_DOUBLE_EQ(f().polozky().penize("DPH"), 0.0);
  EXPECT_DOUBLE_EQ(f().polozky().penize("CenaCelkem"), 370.35);
  EXPECT_EQ(f().polozky().cele("SazbaDPH"), 21) << "the rate stays for the customer";

  // Off again: the VAT from the base at its rate, as a fresh item gets it.
  f().nastav("PrenesenaDan", false);
  f().uloz();
  EXPECT_EQ(ulozeno("PrenesenaDan").toLongLong(), 0);
  ocekavejSDani();
}

TEST_P(PrenesenaDanTest, WholeKorunyVatComesBackRoundedByTheSetting) {
  zapniPrenesenou();
  f().uloz();
  nastaveni_.TypVypoctuDPH = 0;
  f().nastav("PrenesenaDan", false);
  f().uloz();
  const std::vector<Ulozena> u = ulozene();
  ASSERT_EQ(u.size(), 3u);
  const double dph[] = {78.0, 150.0, 7.0};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(u[i].dph.toDouble(), dph[i]) << i;
    EXPECT_DOUBLE_EQ(u[i].celkem.toDouble(), db::naDesetitisiciny(kZaklady[i] + dph[i])) << i;
  }
  EXPECT_DOUBLE_EQ(castka(), 1672.01);
}

TEST_P(PrenesenaDanTest, SetAndSetBackBeforeTheSaveIsNoSwitch) {
  // A VAT the user typed over stays when the flag ends where it was.
  p().proved(
      "UPDATE Polozky SET DPH = 77, CenaCelkem = 447.35 WHERE Id_Faktura = ? AND "
      "OznaceniDodavky = ?",
      {id_, u8("Práce")});
  ASSERT_TRUE(f().nacti(id_));
  zapniPrenesenou();
  f().nastav("PrenesenaDan", false);
  f().uloz();
  EXPECT_DOUBLE_EQ(ulozene()[0].dph.toDouble(), 77.0);
}

TEST_P(PrenesenaDanTest, ItemComputationsCarryNoVatUnderReverseCharge) {
  zapniPrenesenou();
  f().uloz();
  db::DataSet& pol = f().polozky();

  // Quantity and unit price, then the VAT step of the editor.
  pol.pridej();
  pol.nastav("OznaceniDodavky", "Nová");
  pol.nastav("PocetMJ", 4.0);
  pol.nastav("CenaMJ", 12.5);
  pol.nastav("SazbaDPH", 21);
  f().SpocitejZaklad();
  ASSERT_TRUE(f().SpocitejDPH());
  EXPECT_DOUBLE_EQ(pol.penize("CenaBezDPH"), 50.0);
  EXPECT_DOUBLE_EQ(pol.penize("DPH"), 0.0);
  EXPECT_DOUBLE_EQ(pol.penize("CenaCelkem"), 50.0);

  // A VAT and total typed over are put right on Ok.
  pol.nastav("DPH", 10.5);
  pol.nastav("CenaCelkem", 60.5);
  f().UlozPolozku();
  EXPECT_DOUBLE_EQ(pol.penize("DPH"), 0.0);
  EXPECT_DOUBLE_EQ(pol.penize("CenaCelkem"), 50.0);
  EXPECT_EQ(pol.cele("SazbaDPH"), 21);
  EXPECT_DOUBLE_EQ(castka(), kSoucetZakladu + 50.0);

  // From a gross amount: it is the base.
  pol.pridej();
  pol.nastav("OznaceniDodavky", "Zhora");
  pol.nastav("SazbaDPH", 21);
  f().SpocitejDPHZhora(121.0);
  EXPECT_DOUBLE_EQ(pol.penize("CenaBezDPH"), 121.0);
  EXPECT_DOUBLE_EQ(pol.penize("DPH"), 0.0);
  EXPECT_DOUBLE_EQ(pol.penize("CenaCelkem"), 121.0);
  EXPECT_DOUBLE_EQ(pol.realne("PocetMJ"), 1.0);
  EXPECT_DOUBLE_EQ(pol.penize("CenaMJ"), 121.0);
  f().UlozPolozku();

  // Taken over from another item: nothing to pay yet, no VAT.
  const qint64 vzor = pol.cele("Id");
  pol.pridej();
  ASSERT_TRUE(f().PrevezmiPolozku(vzor));
  EXPECT_DOUBLE_EQ(pol.penize("DPH"), 0.0);
  EXPECT_DOUBLE_EQ(pol.penize("CenaCelkem"), 0.0);
  pol.nastav("PocetMJ", 2.0);
  f().UlozPolozku();  // the base follows the quantity, the total the base
  EXPECT_DOUBLE_EQ(pol.penize("CenaBezDPH"), 242.0);
  EXPECT_DOUBLE_EQ(pol.penize("DPH"), 0.0);
  EXPECT_DOUBLE_EQ(pol.penize("CenaCelkem"), 242.0);
  EXPECT_DOUBLE_EQ(castka(), kSoucetZakladu + 50.0 + 121.0 + 242.0);
}

TEST_P(PrenesenaDanTest, AnItemPostedWithTheSwitchFollowsItAndTheOthersAreShownRecounted) {
  // The flag is ticked and an item typed before the header is saved: the item's Ok saves
  // both.
  zapniPrenesenou();
  db::DataSet& pol = f().polozky();
  pol.pridej();
  pol.nastav("OznaceniDodavky", "Nová");
  pol.nastav("PocetMJ", 1.0);
  pol.nastav("CenaMJ", 100.0);
  pol.nastav("SazbaDPH", 21);
  f().UlozPolozku();
  EXPECT_EQ(f().stav(), StavDat::Prohlizeni);
  EXPECT_EQ(ulozeno("PrenesenaDan").toLongLong(), 1);
  EXPECT_DOUBLE_EQ(castka(), kSoucetZakladu + 100.0);
  ASSERT_EQ(pol.pocetRadku(), 5);
  for (int i = 0; i < pol.pocetRadku(); ++i) {
    pol.jdiNa(i);
    if (!pol.logicke("PouzeText")) {
      EXPECT_DOUBLE_EQ(pol.penize("DPH"), 0.0) << i;
    }
  }

  // Switched off while a stored item is edited: it is counted with the rest, no conflict
  // with the recount.
  f().nastav("PrenesenaDan", false);
  pol.jdiNa(0);
  pol.nastav("OznaceniDodavky", "Práce a úklid");
  f().UlozPolozku();
  EXPECT_EQ(ulozeno("PrenesenaDan").toLongLong(), 0);
  pol.jdiNa(0);
  EXPECT_EQ(pol.text("OznaceniDodavky"), u8("Práce a úklid"));
  EXPECT_DOUBLE_EQ(pol.penize("DPH"), 77.77);
  EXPECT_DOUBLE_EQ(castka(), kSoucetSDPH + 121.0);
}

TEST_P(PrenesenaDanTest, ThePatternCopySwitchingTheFlagRecountsTheItemsKept) {
  const int vzor =
      ZalozFakturu(p(), nastaveni_, "20240002", {},
                   {{"PrenesenaDan", 1}, {"ZakonPrenesene", 2}, {"DIC", "DE123456789"}});
  ASSERT_GT(vzor, 0);
  ASSERT_TRUE(f().PrevezmiVzor(vzor, false));  // the customer and payment only
  EXPECT_EQ(ulozeno("PrenesenaDan").toLongLong(), 1);
  EXPECT_EQ(ulozeno("ZakonPrenesene").toLongLong(), 2);
  ocekavejBezDane();
}

struct Odmitnuti {
  const char* dic;
  QVariant zakon;
  const char* zprava;
};

const Odmitnuti kOdmitnuti[] = {
    {"", 1, "U faktury s přenesenou daňovou povinností musí být vyplněno DIČ odběratele."},
    {"   ", 3, "U faktury s přenesenou daňovou povinností musí být vyplněno DIČ odběratele."},
    {"CZ12345678", QVariant(), "Vyberte zákonný důvod přenesení daňové povinnosti."},
    {"CZ12345678", 0, "Vyberte zákonný důvod přenesení daňové povinnosti."},
    {"CZ12345678", 4, "Vyberte zákonný důvod přenesení daňové povinnosti."},
};

TEST_P(PrenesenaDanTest, TheHeaderIsRefusedWithoutDicOrBasisAndKeepsWhatWasTyped) {
  for (const Odmitnuti& o : kOdmitnuti) {
    SCOPED_TRACE(std::string(o.dic) + " / " + o.zakon.toString().toStdString());
    ASSERT_TRUE(f().nacti(id_));
    f().nastav("DIC", u8(o.dic));
    f().nastav("ZakonPrenesene", o.zakon);
    f().nastav("PrenesenaDan", true);
    f().nastav("Nazev1", "Odběratel s.r.o.");
    try {
      f().uloz();
      ADD_FAILURE() << "saved";
    } catch (const Chyba& chyba) {
      EXPECT_EQ(chyba.text(), u8(o.zprava));
    }
    EXPECT_EQ(f().stav(), StavDat::Editace);
    EXPECT_TRUE(f().hlavicka().logicke("PrenesenaDan"));
    EXPECT_EQ(f().hlavicka().text("Nazev1"), u8("Odběratel s.r.o."));
    EXPECT_EQ(f().hlavicka().text("DIC"), u8(o.dic));
    EXPECT_TRUE(ulozeno("Nazev1").isNull());
    EXPECT_NE(ulozeno("PrenesenaDan").toLongLong(), 1);
    ocekavejSDani();
    f().zrus();
  }
}

TEST_P(PrenesenaDanTest, AnItemCommandIsRefusedWithTheHeaderAndBothKeepWhatWasTyped) {
  f().nastav("PrenesenaDan", true);
  f().nastav("ZakonPrenesene", 1);
  db::DataSet& pol = f().polozky();
  pol.pridej();
  pol.nastav("OznaceniDodavky", "Nová");
  pol.nastav("CenaBezDPH", 100.0);
  pol.nastav("SazbaDPH", 21);
  EXPECT_THROW(f().UlozPolozku(), Chyba);
  EXPECT_EQ(f().stav(), StavDat::Editace);
  EXPECT_EQ(pol.stav(), StavDat::Vkladani);
  EXPECT_EQ(pol.text("OznaceniDodavky"), u8("Nová"));
  ocekavejSDani();
}

TEST_P(PrenesenaDanTest, AFailedRecountStoresNothingAndTheHeaderKeepsWhatWasTyped) {
  // The database itself refuses any change of an item's VAT, after the header is posted.
  if (GetParam() == Stroj::Sqlite) {
    p().proved(
        "CREATE TRIGGER zadne_zmeny BEFORE UPDATE OF DPH ON Polozky "
        "BEGIN SELECT RAISE(ABORT, 'položky nelze měnit'); END");
  } else {
    p().spojeni().provedSkript(
        "CREATE FUNCTION zadne_zmeny() RETURNS trigger AS $$ BEGIN "
        "RAISE EXCEPTION 'položky nelze měnit'; END $$ LANGUAGE plpgsql; "
        "CREATE TRIGGER zadne_zmeny BEFORE UPDATE OF DPH ON Polozky "
        "FOR EACH ROW EXECUTE FUNCTION zadne_zmeny();");
  }
  zapniPrenesenou();
  f().nastav("Nazev1", "Odběratel s.r.o.");
  EXPECT_ANY_THROW(f().uloz());
  EXPECT_EQ(ulozeno("PrenesenaDan").toLongLong(), 0);
  EXPECT_TRUE(ulozeno("Nazev1").isNull());
  ocekavejSDani();
  EXPECT_EQ(f().stav(), StavDat::Editace);
  EXPECT_TRUE(f().hlavicka().logicke("PrenesenaDan"));
  EXPECT_EQ(f().hlavicka().text("Nazev1"), u8("Odběratel s.r.o."));
  EXPECT_DOUBLE_EQ(f().hlavicka().penize("Castka"), kSoucetSDPH);
  f().polozky().prvni();
  EXPECT_DOUBLE_EQ(f().polozky().penize("DPH"), 77.77) << "the items shown as stored";

  if (GetParam() == Stroj::Sqlite)
    p().proved("DROP TRIGGER zadne_zmeny");
  else
    p().spojeni().provedSkript("DROP TRIGGER zadne_zmeny ON Polozky;");
  f().uloz();  // the same typed header, now stored
  ocekavejBezDane();
}

TEST_P(PrenesenaDanTest, ARateIsKeptOnlyForAForeignCurrency) {
  KurzMeny eur;
  eur.kod = "EUR";
  eur.mnozstvi = 1;
  eur.kurz = *Castka::zHodnoty(24.335);
  KurzMeny jpy;
  jpy.kod = "JPY";
  jpy.mnozstvi = 100;
  jpy.kurz = *Castka::zHodnoty(15.873);

  f().nastav("Mena", "JPY");
  f().NastavKurz(jpy, QDate(2024, 3, 13));
  f().uloz();
  EXPECT_DOUBLE_EQ(ulozeno("Kurz").toDouble(), 15.873);
  EXPECT_EQ(ulozeno("KurzMnozstvi").toLongLong(), 100);
  EXPECT_EQ(f().hlavicka().datum("DatumKurzu"), QDate(2024, 3, 13));

  f().nastav("Mena", "eur");
  f().NastavKurz(eur, QDate(2024, 3, 14));
  f().uloz();
  EXPECT_DOUBLE_EQ(f().hlavicka().penize("Kurz"), 24.335);
  EXPECT_EQ(f().hlavicka().cele("KurzMnozstvi"), 1);

  // A rate that no bank publishes is refused, and the user's text stays.
  f().nastav("Kurz", -1.0);
  EXPECT_THROW(f().uloz(), Chyba);
  EXPECT_EQ(f().stav(), StavDat::Editace);
  f().nastav("Kurz", 25.0);
  f().nastav("KurzMnozstvi", 0);
  EXPECT_THROW(f().uloz(), Chyba);
  f().zrus();

  // Back in koruny (typed, or blank with koruny the default): no rate left behind.
  for (const char* mena : {"czk", ""}) {
    f().nastav("Mena", "EUR");
    f().NastavKurz(eur, QDate(2024, 3, 14));
    f().uloz();
    f().nastav("Mena", mena);
    f().uloz();
    for (const char* sloupec : {"Kurz", "KurzMnozstvi", "DatumKurzu"})
      EXPECT_TRUE(ulozeno(sloupec).isNull()) << sloupec << " / „" << mena << "“";
  }
  // Blank with euros the default is a foreign invoice: its rate stays.
  nastaveni_.VychoziMena = "EUR";
  f().NastavKurz(eur, QDate(2024, 3, 14));
  f().uloz();
  EXPECT_DOUBLE_EQ(ulozeno("Kurz").toDouble(), 24.335);
}

INSTANTIATE_TEST_SUITE_P(OboustrojeTest, PrenesenaDanTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

// --- Which currency needs a rate, and the rate of a list ---

TEST(KurzFaktury, TheInvoicesCurrencyWithItsDefault) {
  EXPECT_EQ(MenaFaktury(" eur ", "CZK"), "EUR");
  EXPECT_EQ(MenaFaktury("", "eur"), "EUR");
  EXPECT_EQ(MenaFaktury("  ", ""), "CZK");
  EXPECT_FALSE(JeCiziMena("czk", "EUR"));
  EXPECT_FALSE(JeCiziMena("", "CZK"));
  EXPECT_TRUE(JeCiziMena("", "EUR"));
  EXPECT_TRUE(JeCiziMena("USD", "CZK"));
}

const char kListek[] =
    "13.03.2024 #51\n"
    "země|měna|množství|kód|kurz\n"
    "EMU|euro|1|EUR|25,010\n"
    "Japonsko|jen|100|JPY|15,612\n";

TEST(KurzFaktury, TheRateOfTheCurrencyAndTheListsDay) {
  const KurzZListku k = KurzMenyZListku(QByteArray(kListek), "jpy");
  EXPECT_EQ(k.datum, QDate(2024, 3, 13));
  EXPECT_EQ(k.kurz.kod, "JPY");
  EXPECT_EQ(k.kurz.mnozstvi, 100);
  EXPECT_EQ(k.kurz.kurz, *Castka::zHodnoty(15.612));
}

TEST(KurzFaktury, AMissingCurrencyOrABrokenListIsSaidInCzech) {
  try {
    KurzMenyZListku(QByteArray(kListek), "GBP");
    ADD_FAILURE() << "found";
  } catch (const Chyba& chyba) {
    EXPECT_EQ(chyba.text(), u8("Kurzovní lístek ČNB ze dne 13.03.2024 neobsahuje měnu „GBP“."));
  }
  try {
    KurzMenyZListku(QByteArray("<html>Not found</html>"), "EUR");
    ADD_FAILURE() << "read";
  } catch (const Chyba& chyba) {
    EXPECT_TRUE(chyba.text().startsWith(u8("Kurzovní lístek ČNB nelze přečíst.")))
        << chyba.text().toStdString();
  }
}

}  // namespace
