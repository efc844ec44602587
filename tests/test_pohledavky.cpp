// Receivables over both engines: what is paid and left of every invoice of every year, the
// state and the overdue days on a fixed day, the filters (Czech letters, an apostrophe), the
// sums per currency, the chart's figures, and marking paid as one transaction that refuses
// an invoice another user changed or removed meanwhile.
#include <gtest/gtest.h>

#include <QDateTime>

#include "common/Hodiny.h"
#include "invoices/Pohledavky.h"
#include "tests/ServerVTestu.h"

using db::DruhChyby;
using db::Stroj;

namespace {

Castka Kc(double hodnota) { return *Castka::zHodnoty(hodnota); }

struct Radek {
  const char* cislo;
  const char* odberatel;
  QDate vystaveno, splatnost, uhrazeno;
  QVariant castka, uhrada;
  const char* mena;
};

// Today is 15 March 2024 in every test.
const QDate kDnes(2024, 3, 15);

const Radek kRadky[] = {
    // due 24 January, nothing paid, no currency (CZK): 51 days overdue
    {"20240001", "Žluťoučký kůň s.r.o.", {2024, 1, 10}, {2024, 1, 24}, {}, 1000.0, QVariant(), ""},
    // part paid, due in five days
    {"20240002", "O'Brien & syn", {2024, 2, 1}, {2024, 3, 20}, {}, 500.5, 100.0, "CZK"},
    // paid in full
    {"20240003",
     "Žluťoučký kůň s.r.o.",
     {2024, 3, 1},
     {2024, 3, 10},
     {2024, 3, 5},
     200.0,
     200.0,
     "CZK"},
    // due today: not overdue yet
    {"20240004", "Alfa", {2024, 3, 1}, {2024, 3, 15}, {}, 10.0, 0.0, "CZK"},
    // last year, in euros, overdue
    {"20230001", "ČEZ a.s.", {2023, 2, 1}, {2023, 2, 15}, {}, 300.0, 0.0, "EUR"},
    // no due date: unpaid, never overdue
    {"20230002", "čez prodej", {2023, 12, 1}, {}, {}, 50.0, 0.0, "EUR"},
    // paid more than invoiced
    {"20230003", "Beta", {2023, 5, 5}, {2023, 5, 19}, {2023, 5, 10}, 100.0, 120.0, "CZK"},
};

class PohledavkyTest : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    Hodiny::nastav(QDateTime(kDnes, QTime(10, 30)));
    d_ = std::make_unique<DatabazeNaStroji>(GetParam());
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
    for (const Radek& r : kRadky) {
      auto datum = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
      p().vloz(
          "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, DatumSplatnosti, DatumUhrady, "
          "Castka, Uhrada, Mena) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
          {QString::fromUtf8(r.cislo), QString::fromUtf8(r.odberatel), datum(r.vystaveno),
           datum(r.splatnost), datum(r.uhrazeno), r.castka, r.uhrada, QString::fromUtf8(r.mena)});
    }
    pohledavky_.nacti(p());
  }
  void TearDown() override { Hodiny::nastav({}); }
  db::Pripojeni& p() { return d_->pripojeni; }

  const Pohledavka& radek(const QString& cislo) const {
    for (const Pohledavka& r : pohledavky_.radky())
      if (r.Cislo == cislo) return r;
    throw std::runtime_error("no such invoice");
  }
  QStringList cisla(const std::vector<int>& indexy) const {
    QStringList r;
    for (int i : indexy) r << pohledavky_.radky()[size_t(i)].Cislo;
    return r;
  }
  QVariant jedna(const QString& sql, const QVariantList& parametry) {
    db::Prikaz prikaz(p(), sql, parametry);
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  // The second user: another connection to the same database.
  void pripojDruheho(db::Pripojeni& druhy) {
    const bool otevreno = GetParam() == Stroj::Sqlite
                              ? db::PripojitDatabazi(druhy, d_->slozka.filePath("Tarvion.mdb"))
                              : druhy.otevriServer(d_->adresa);
    ASSERT_TRUE(otevreno) << druhy.duvodNeotevreni().toStdString();
  }

  std::unique_ptr<DatabazeNaStroji> d_;
  Pohledavky pohledavky_;
};

TEST_P(PohledavkyTest, EveryYearIsReadWithWhatIsPaidAndLeftAndItsStateOnTheDay) {
  struct Ocekavani {
    const char* cislo;
    StavPohledavky stav;
    int dnu;
    double zbyva;
    const char* mena;
  };
  const Ocekavani ocekavani[] = {
      {"20240001", StavPohledavky::PoSplatnosti, 51, 1000, "CZK"},
      {"20240002", StavPohledavky::Neuhrazeno, 0, 400.5, "CZK"},
      {"20240003", StavPohledavky::Uhrazeno, 0, 0, "CZK"},
      {"20240004", StavPohledavky::Neuhrazeno, 0, 10, "CZK"},
      {"20230001", StavPohledavky::PoSplatnosti, 394, 300, "EUR"},
      {"20230002", StavPohledavky::Neuhrazeno, 0, 50, "EUR"},
      {"20230003", StavPohledavky::Uhrazeno, 0, -20, "CZK"},
  };
  ASSERT_EQ(pohledavky_.radky().size(), std::size(ocekavani));
  for (const Ocekavani& o : ocekavani) {
    SCOPED_TRACE(o.cislo);
    const Pohledavka& r = radek(o.cislo);
    EXPECT_EQ(r.Stav, o.stav);
    EXPECT_EQ(r.DnuPoSplatnosti, o.dnu);
    EXPECT_EQ(r.Zbyva, Kc(o.zbyva));
    EXPECT_EQ(r.Mena, QString::fromUtf8(o.mena));
    EXPECT_EQ(r.Rok, QString::fromUtf8(o.cislo).left(4));
  }
  const Pohledavka& zaplacena = radek("20240003");
  EXPECT_EQ(zaplacena.Uhrazeno, QDate(2024, 3, 5));
  EXPECT_EQ(zaplacena.Vystaveno, QDate(2024, 3, 1));
  EXPECT_EQ(zaplacena.Odberatel, QString::fromUtf8("Žluťoučký kůň s.r.o."));
  // The lists the window offers: customers in Czech order (Č after C, before D), years
  // newest first.
  EXPECT_EQ(pohledavky_.odberatele().join("|"),
            QString::fromUtf8("Alfa|Beta|ČEZ a.s.|čez prodej|O'Brien & syn|Žluťoučký kůň s.r.o."))
      << pohledavky_.odberatele().join("|").toStdString();
  EXPECT_EQ(pohledavky_.roky(), QStringList({"2024", "2023"}));
}

TEST_P(PohledavkyTest, FiltersByStateCustomerYearAndTextLetterCaseAside) {
  struct Pripad {
    FiltrStavu stav;
    const char* odberatel;
    const char* rok;
    const char* text;
    const char* cisla;
  };
  const Pripad pripady[] = {
      {FiltrStavu::Vse, "", "", "",
       "20240001 20240002 20240003 20240004 20230001 20230002 20230003"},
      {FiltrStavu::Neuhrazene, "", "", "", "20240001 20240002 20240004 20230001 20230002"},
      {FiltrStavu::PoSplatnosti, "", "", "", "20240001 20230001"},
      {FiltrStavu::Uhrazene, "", "", "", "20240003 20230003"},
      {FiltrStavu::Vse, "", "", "žluť", "20240001 20240003"},
      {FiltrStavu::Vse, "", "", "ŽLUŤOUČKÝ", "20240001 20240003"},
      {FiltrStavu::Vse, "", "", "  kůň ", "20240001 20240003"},
      {FiltrStavu::Vse, "", "", "čez", "20230001 20230002"},
      {FiltrStavu::Vse, "", "", "cez", ""},
      {FiltrStavu::Vse, "", "", "o'brien", "20240002"},
      {FiltrStavu::Vse, "", "", "230", "20230001 20230002 20230003"},
      {FiltrStavu::Vse, "ČEZ a.s.", "", "", "20230001"},
      {FiltrStavu::Vse, "O'Brien & syn", "", "", "20240002"},
      {FiltrStavu::Uhrazene, "Žluťoučký kůň s.r.o.", "", "", "20240003"},
      {FiltrStavu::Neuhrazene, "", "2023", "", "20230001 20230002"},
      {FiltrStavu::PoSplatnosti, "", "2024", "", "20240001"},
      {FiltrStavu::PoSplatnosti, "", "2024", "kůň", "20240001"},
      {FiltrStavu::Vse, "", "2022", "", ""},
  };
  for (const Pripad& c : pripady) {
    FiltrPohledavek f;
    f.stav = c.stav;
    f.odberatel = QString::fromUtf8(c.odberatel);
    f.rok = QString::fromUtf8(c.rok);
    f.text = QString::fromUtf8(c.text);
    SCOPED_TRACE(std::string(c.odberatel) + "/" + c.rok + "/" + c.text + "/" +
                 std::to_string(int(c.stav)));
    EXPECT_EQ(cisla(pohledavky_.filtruj(f)).join(" "), QString::fromUtf8(c.cisla));
  }
}

TEST_P(PohledavkyTest, TextFilterFoldsEveryLetterAsQtDoesAlsoBeyondTheBasicPlane) {
  const char* const nazvy[] = {"ŠTĚPÁN Ďábelský", "Čepice 😀 ÚDRŽBA", "ÆRØ Ελλάδα ÖL"};
  for (int i = 0; i < 3; ++i)
    p().vloz("INSERT INTO Faktura (Cislo, Nazev1, Castka) VALUES (?, ?, 1)",
             {QString("FA2025%1").arg(i), QString::fromUtf8(nazvy[i])});
  pohledavky_.nacti(p());
  for (const Pohledavka& r : pohledavky_.radky())
    EXPECT_EQ(r.Hledany, (r.Cislo + u'\n' + r.Odberatel).toCaseFolded()) << r.Cislo.toStdString();
  FiltrPohledavek f;
  f.stav = FiltrStavu::Vse;
  for (const char* text : {"štěpán ďáb", "ÚDRŽBA", "😀 úd", "ærø ελλάδα", "fa20251"}) {
    f.text = QString::fromUtf8(text);
    EXPECT_EQ(pohledavky_.filtruj(f).size(), 1u) << text;
  }
}

TEST_P(PohledavkyTest, OrdersByAColumnAndFiltersInThatOrder) {
  struct Pripad {
    Razeni klic;
    bool sestupne;
    const char* cisla;
  };
  const Pripad pripady[] = {
      {Razeni::Cislo, false, "20230001 20230002 20230003 20240001 20240002 20240003 20240004"},
      // Czech order: Č after C, before D; a missing due date first.
      {Razeni::Odberatel, false, "20240004 20230003 20230001 20230002 20240002 20240001 20240003"},
      {Razeni::Splatnost, false, "20230002 20230001 20230003 20240001 20240003 20240004 20240002"},
      {Razeni::Zbyva, true, "20240001 20240002 20230001 20230002 20240004 20240003 20230003"},
      {Razeni::DnuPoSplatnosti, true,
       "20230001 20240001 20230003 20230002 20240004 20240003 20240002"},
  };
  for (const Pripad& c : pripady) {
    SCOPED_TRACE(int(c.klic));
    EXPECT_EQ(cisla(pohledavky_.poradi(c.klic, c.sestupne)).join(" "), QString::fromUtf8(c.cisla));
  }
  FiltrPohledavek f;
  f.text = QString::fromUtf8("ŽLUŤ");
  f.stav = FiltrStavu::Vse;
  EXPECT_EQ(cisla(pohledavky_.filtruj(f, pohledavky_.poradi(Razeni::Vystaveno, true))).join(" "),
            "20240003 20240001");
}

TEST_P(PohledavkyTest, SumsOfTheShownRowsPerCurrencyCzkFirst) {
  FiltrPohledavek vse;
  vse.stav = FiltrStavu::Vse;
  const std::vector<SoucetMeny> soucty =
      SoucetPodleMen(pohledavky_.radky(), pohledavky_.filtruj(vse));
  ASSERT_EQ(soucty.size(), 2u);
  EXPECT_EQ(soucty[0].mena, "CZK");
  EXPECT_EQ(soucty[0].celkem, Kc(1810.5));
  EXPECT_EQ(soucty[0].uhrazeno, Kc(420));
  EXPECT_EQ(soucty[0].zbyva, Kc(1390.5));
  EXPECT_EQ(soucty[0].faktur, 5);
  EXPECT_EQ(soucty[1].mena, "EUR");
  EXPECT_EQ(soucty[1].celkem, Kc(350));
  EXPECT_EQ(soucty[1].uhrazeno, Kc(0));
  EXPECT_EQ(soucty[1].zbyva, Kc(350));
  // Only what the filter shows.
  FiltrPohledavek poSplatnosti;
  poSplatnosti.stav = FiltrStavu::PoSplatnosti;
  poSplatnosti.rok = "2024";
  const auto jen = SoucetPodleMen(pohledavky_.radky(), pohledavky_.filtruj(poSplatnosti));
  ASSERT_EQ(jen.size(), 1u);
  EXPECT_EQ(jen[0].zbyva, Kc(1000));
  EXPECT_TRUE(SoucetPodleMen(pohledavky_.radky(), {}).empty());
}

TEST_P(PohledavkyTest, ChartFiguresByMonthThisYearAndLastWithUnpaidAndOverdue) {
  const PrehledPohledavek czk = Prehled(pohledavky_.radky(), 2024);
  EXPECT_EQ(czk.letos[0], Kc(1000));
  EXPECT_EQ(czk.letos[1], Kc(500.5));
  EXPECT_EQ(czk.letos[2], Kc(210));
  EXPECT_EQ(czk.letos[3], Castka());
  EXPECT_EQ(czk.loni[4], Kc(100));
  EXPECT_EQ(czk.loni[1], Castka()) << "the euro invoice of February stays out";
  EXPECT_EQ(czk.neuhrazeno, Kc(1410.5));
  EXPECT_EQ(czk.neuhrazenych, 3);
  EXPECT_EQ(czk.poSplatnosti, Kc(1000));
  EXPECT_EQ(czk.poSplatnostiPocet, 1);
  const PrehledPohledavek eur = Prehled(pohledavky_.radky(), 2024, "EUR");
  EXPECT_EQ(eur.loni[1], Kc(300));
  EXPECT_EQ(eur.loni[11], Kc(50));
  EXPECT_EQ(eur.poSplatnostiPocet, 1);
}

TEST_P(PohledavkyTest, MarkingPaidAddsWhatIsLeftWithTheDayAndSkipsPaidOnes) {
  const std::vector<Pohledavka> vybrane = {radek("20240001"), radek("20240002"), radek("20240003")};
  EXPECT_EQ(OznacUhrazene(p(), vybrane, QDate(2024, 3, 16)), 2);
  Pohledavky znovu;
  znovu.nacti(p());
  for (const Pohledavka& r : znovu.radky()) {
    SCOPED_TRACE(r.Cislo.toStdString());
    if (r.Cislo == "20240001" || r.Cislo == "20240002") {
      EXPECT_EQ(r.Uhrada, r.Celkem);
      EXPECT_EQ(r.Uhrazeno, QDate(2024, 3, 16));
      EXPECT_EQ(r.Stav, StavPohledavky::Uhrazeno);
    } else {
      const Pohledavka& puvodni = radek(r.Cislo);
      EXPECT_EQ(r.Uhrada, puvodni.Uhrada);
      EXPECT_EQ(r.Uhrazeno, puvodni.Uhrazeno) << "the paid one keeps its own day";
    }
  }
}

TEST_P(PohledavkyTest, AnInvoiceAnotherUserChangedOrRemovedRefusesTheWholeMarking) {
  struct Pripad {
    const char* popis;
    const char* zmena;
    QVariantList parametry;
  };
  const Pripad pripady[] = {
      {"payment", "UPDATE Faktura SET Uhrada = ? WHERE Cislo = ?", {150.0, "20240002"}},
      {"payment day",
       "UPDATE Faktura SET DatumUhrady = ? WHERE Cislo = ?",
       {QDate(2024, 3, 14), "20240002"}},
      {"amount", "UPDATE Faktura SET Castka = ? WHERE Cislo = ?", {600.0, "20240002"}},
      {"removed", "DELETE FROM Faktura WHERE Cislo = ?", {"20240002"}},
  };
  for (const Pripad& c : pripady) {
    SCOPED_TRACE(c.popis);
    // Fresh rows as the window holds them, then the other user's change.
    pohledavky_.nacti(p());
    const std::vector<Pohledavka> vybrane = {radek("20240001"), radek("20240002")};
    {
      db::Pripojeni druhy;
      ASSERT_NO_FATAL_FAILURE(pripojDruheho(druhy));
      druhy.proved(QString::fromUtf8(c.zmena), c.parametry);
    }
    QString zprava;
    DruhChyby druh = DruhChyby::Jina;
    try {
      OznacUhrazene(p(), vybrane, QDate(2024, 3, 16));
    } catch (const db::ChybaDatabaze& e) {
      zprava = e.text();
      druh = e.druh();
    }
    EXPECT_EQ(druh, DruhChyby::Zmenena);
    EXPECT_TRUE(zprava.contains("20240002")) << zprava.toStdString();
    EXPECT_TRUE(zprava.contains(QString::fromUtf8("jiný uživatel"))) << zprava.toStdString();
    // The first invoice, checked and written before, is rolled back with the rest.
    EXPECT_TRUE(jedna("SELECT Uhrada FROM Faktura WHERE Cislo = ?", {"20240001"}).isNull());
    EXPECT_TRUE(jedna("SELECT DatumUhrady FROM Faktura WHERE Cislo = ?", {"20240001"}).isNull());
    // Put back for the next case.
    p().proved("DELETE FROM Faktura WHERE Cislo = ?", {"20240002"});
    p().vloz(
        "INSERT INTO Faktura (Cislo, Nazev1, DatumVystaveni, DatumSplatnosti, Castka, "
        "Uhrada, Mena) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {"20240002", "O'Brien & syn", QDate(2024, 2, 1), QDate(2024, 3, 20), 500.5, 100.0, "CZK"});
  }
}

INSTANTIATE_TEST_SUITE_P(OboustrojeTest, PohledavkyTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

// The state rule alone, around the due day and the amount left.
struct PripadStavu {
  double castka, uhrada;
  QDate splatnost;
  StavPohledavky stav;
  int dnu;
};
class StavPohledavkyTest : public ::testing::TestWithParam<PripadStavu> {};

TEST_P(StavPohledavkyTest, StateAndOverdueDays) {
  const PripadStavu& c = GetParam();
  Pohledavka p;
  p.Celkem = Kc(c.castka);
  p.Uhrada = Kc(c.uhrada);
  p.Splatnost = c.splatnost;
  UrciStav(p, kDnes);
  EXPECT_EQ(p.Stav, c.stav);
  EXPECT_EQ(p.DnuPoSplatnosti, c.dnu);
  EXPECT_EQ(p.Zbyva, Kc(c.castka - c.uhrada));
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, StavPohledavkyTest,
    ::testing::Values(PripadStavu{100, 0, QDate(2024, 3, 14), StavPohledavky::PoSplatnosti, 1},
                      PripadStavu{100, 0, QDate(2024, 3, 15), StavPohledavky::Neuhrazeno, 0},
                      PripadStavu{100, 99.9999, QDate(2023, 3, 15), StavPohledavky::PoSplatnosti,
                                  366},
                      PripadStavu{100, 100, QDate(2023, 3, 15), StavPohledavky::Uhrazeno, 0},
                      PripadStavu{100, 150, QDate(2023, 3, 15), StavPohledavky::Uhrazeno, 0},
                      PripadStavu{0, 0, QDate(2023, 3, 15), StavPohledavky::Uhrazeno, 0},
                      PripadStavu{-50, 0, QDate(2023, 3, 15), StavPohledavky::Uhrazeno, 0},
                      PripadStavu{100, 0, QDate(), StavPohledavky::Neuhrazeno, 0}));

}  // namespace

namespace {

// Which invoices a waiting payment may be assigned to: open ones in its currency, the
// import's candidates first.
TEST(FakturyKPlatbe, OpenOnesInTheCurrencyCandidatesFirst) {
  auto radek = [](const char* cislo, double celkem, double uhrada, const char* mena) {
    Pohledavka p;
    p.Cislo = cislo;
    p.Celkem = *Castka::zHodnoty(celkem);
    p.Uhrada = *Castka::zHodnoty(uhrada);
    p.Mena = mena;
    UrciStav(p, QDate(2024, 3, 15));
    return p;
  };
  const std::vector<Pohledavka> radky{
      radek("1", 100, 0, "CZK"), radek("2", 100, 100, "CZK"), radek("3", 50, 10, "EUR"),
      radek("4", 80, 20, "CZK"), radek("5", 100, 120, "CZK")};
  EXPECT_EQ(FakturyKPlatbe(radky, "CZK", {}), (std::vector<int>{0, 3}));
  EXPECT_EQ(FakturyKPlatbe(radky, "", {"4"}), (std::vector<int>{3, 0}));
  EXPECT_EQ(FakturyKPlatbe(radky, "EUR", {"1"}), (std::vector<int>{2}));
  EXPECT_EQ(FakturyKPlatbe(radky, "USD", {}), std::vector<int>{});
}

}  // namespace
