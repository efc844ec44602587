// A bank statement brought into the invoices over both engines: each incoming payment matched
// to the one open invoice it pays (exactly, in part, over), left for the user when several or
// none fit, outgoing and reversed movements stored unmatched; a statement imported twice or
// overlapping another changes nothing twice; an error leaves nothing of it; the user's
// decisions afterwards.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>
#include <vector>

#include "banka/ImportVypisu.h"
#include "cli/KodUkonceni.h"
#include "common/Chyba.h"
#include "common/Hodiny.h"
#include "tests/ProgramBezOkna.h"
#include "tests/ServerVTestu.h"

// QString in gtest's messages as its text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using banka::PohybVypisu;
using banka::StavPohybu;
using banka::Vypis;
using db::Stroj;

namespace {

Castka kc(double c) { return *Castka::zHodnoty(c); }

PohybVypisu pohyb(const QString& reference, double castka, const QString& vs,
                  const QString& mena = "CZK") {
  PohybVypisu p;
  p.reference = reference;
  p.datum = QDate(2024, 3, 15);
  p.castka = kc(castka);
  p.mena = mena;
  p.variabilniSymbol = vs;
  p.protiucet = "123-4567/0300";
  p.nazevProtiuctu = QString::fromUtf8("Novák s.r.o.");
  p.zprava = "Faktura";
  return p;
}

Vypis vypis(std::vector<PohybVypisu> pohyby, const QString& cislo = "12") {
  Vypis v;
  v.ucet = "2000123456/2010";
  v.cislo = cislo;
  v.datum = QDate(2024, 3, 15);
  v.pohyby = std::move(pohyby);
  return v;
}

// An invoice as the test stores it.
struct Faktura {
  const char* cislo;
  const char* vs;    // nullptr: NULL
  const char* mena;  // nullptr: NULL (CZK)
  double castka;
  std::optional<double> uhrada;
};

// An empty database on the engine with "today" fixed, and what the tests read from it.
class ImportZaklad : public ::testing::Test {
 protected:
  void TearDown() override { Hodiny::nastav({}); }

  void zaloz(Stroj stroj) {
    Hodiny::nastav(QDateTime(QDate(2024, 3, 20), QTime(9, 15)));
    d_ = std::make_unique<DatabazeNaStroji>(stroj);
    ASSERT_TRUE(d_->chyba.isEmpty()) << d_->chyba.toStdString();
  }
  db::Pripojeni& p() { return d_->pripojeni; }

  qint64 vlozFakturu(const Faktura& f) {
    return p().vloz(
        "INSERT INTO Faktura (Cislo, VariabilniSymbol, Mena, Castka, Uhrada) VALUES (?, ?, ?, ?, "
        "?)",
        {f.cislo, f.vs ? QVariant(f.vs) : QVariant(), f.mena ? QVariant(f.mena) : QVariant(),
         f.castka, f.uhrada ? QVariant(*f.uhrada) : QVariant()});
  }
  QVariant jedna(const QString& sql, const QVariantList& parametry = {}) {
    db::Prikaz prikaz(p(), sql, parametry);
    return prikaz.dalsi() ? prikaz.hodnota(0) : QVariant();
  }
  int pocet(const char* tabulka) {
    return jedna(QStringLiteral("SELECT Count(*) FROM %1").arg(tabulka)).toInt();
  }
  // Uhrada and DatumUhrady of every invoice, and every stored movement: what an import
  // may change.
  QStringList stav() {
    QStringList r;
    db::Prikaz f(p(), "SELECT Cislo, Uhrada, DatumUhrady FROM Faktura ORDER BY Id", {});
    while (f.dalsi())
      r << f.hodnota(0).toString() + " " + f.hodnota(1).toString() + " " + f.hodnota(2).toString();
    db::Prikaz m(
        p(), "SELECT Reference, Stav, Id_Faktura, Rozdil, Id_Vypis FROM Pohyby ORDER BY Id", {});
    while (m.dalsi()) {
      QStringList h;
      for (int i = 0; i < 5; ++i) h << m.hodnota(i).toString();
      r << h.join("|");
    }
    r << QString::number(pocet("Vypisy"));
    return r;
  }
  std::optional<double> uhrada(qint64 id) {
    const QVariant v = jedna("SELECT Uhrada FROM Faktura WHERE Id = ?", {id});
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
  }
  QString datumUhrady(qint64 id) {
    return jedna("SELECT DatumUhrady FROM Faktura WHERE Id = ?", {id}).toString();
  }

  std::unique_ptr<DatabazeNaStroji> d_;
};

// One incoming or outgoing movement against a set of invoices.
struct PripadParovani {
  const char* nazev;
  std::vector<Faktura> faktury;
  PohybVypisu pohyb;
  StavPohybu stav;
  int zaplacena;  // the index of the invoice paid; -1 for none
  std::optional<double> uhradaPo;
  bool sDatemUhrady;
  std::optional<double> rozdil;
  std::vector<QString> kandidati;
};

void PrintTo(const PripadParovani& p, std::ostream* os) { *os << p.nazev; }

PohybVypisu storno(PohybVypisu p) {
  p.storno = true;
  return p;
}

const Faktura kFaktura{"FA20240001", "20240001", "CZK", 1210, std::nullopt};

const std::vector<PripadParovani> kPripady{
    {"Presne",
     {kFaktura},
     pohyb("r1", 1210, "20240001"),
     StavPohybu::Uhrazeno,
     0,
     1210,
     true,
     std::nullopt,
     {}},
    {"Castecne",
     {kFaktura},
     pohyb("r1", 1000, "20240001"),
     StavPohybu::Castecne,
     0,
     1000,
     false,
     210,
     {}},
    {"Preplatek",
     {kFaktura},
     pohyb("r1", 1300.5, "20240001"),
     StavPohybu::Preplatek,
     0,
     1300.5,
     true,
     90.5,
     {}},
    {"DoplatekCastecneUhrazene",
     {{"FA20240001", "20240001", "CZK", 1210.25, 1000.1}},
     pohyb("r1", 210.15, "20240001"),
     StavPohybu::Uhrazeno,
     0,
     1210.25,
     true,
     std::nullopt,
     {}},
    {"Nejednoznacne",
     {{"FA20240001", "777", "CZK", 100, std::nullopt},
      {"FA20240002", "777", "CZK", 200, std::nullopt}},
     pohyb("r1", 100, "777"),
     StavPohybu::Nejednoznacne,
     -1,
     std::nullopt,
     false,
     std::nullopt,
     {"FA20240001", "FA20240002"}},
    // The other invoice of the symbol is paid already: the open one is the only candidate.
    {"JenJednaOtevrena",
     {{"FA20240001", "777", "CZK", 100, 100}, {"FA20240002", "777", "CZK", 200, std::nullopt}},
     pohyb("r1", 200, "777"),
     StavPohybu::Uhrazeno,
     1,
     200,
     true,
     std::nullopt,
     {}},
    {"UhrazenaNeniKandidat",
     {{"FA20240001", "20240001", "CZK", 1210, 1210}},
     pohyb("r1", 1210, "20240001"),
     StavPohybu::Nesparovano,
     -1,
     std::nullopt,
     false,
     std::nullopt,
     {}},
    {"ZadnaFaktura",
     {kFaktura},
     pohyb("r1", 1210, "20249999"),
     StavPohybu::Nesparovano,
     -1,
     std::nullopt,
     false,
     std::nullopt,
     {}},
    {"BezSymbolu",
     {kFaktura},
     pohyb("r1", 1210, ""),
     StavPohybu::Nesparovano,
     -1,
     std::nullopt,
     false,
     std::nullopt,
     {}},
    {"NulyPredSymbolem",
     {{"FA20240001", "0020240001", "CZK", 1210, std::nullopt}},
     pohyb("r1", 1210, "20240001"),
     StavPohybu::Uhrazeno,
     0,
     1210,
     true,
     std::nullopt,
     {}},
    {"NulyVPohybu",
     {kFaktura},
     pohyb("r1", 1210, "0000020240001"),
     StavPohybu::Uhrazeno,
     0,
     1210,
     true,
     std::nullopt,
     {}},
    {"PodleCislaBezSymbolu",
     {{"FA20240005", nullptr, nullptr, 500, std::nullopt}},
     pohyb("r1", 500, "20240005"),
     StavPohybu::Uhrazeno,
     0,
     500,
     true,
     std::nullopt,
     {}},
    // The symbol wins over another invoice's number.
    {"SymbolPredCislem",
     {{"FA20240001", "20240007", "CZK", 100, std::nullopt},
      {"FA20240007", "555", "CZK", 100, std::nullopt}},
     pohyb("r1", 100, "20240007"),
     StavPohybu::Uhrazeno,
     0,
     100,
     true,
     std::nullopt,
     {}},
    {"JinaMenaNeparuje",
     {kFaktura},
     pohyb("r1", 1210, "20240001", "EUR"),
     StavPohybu::Nesparovano,
     -1,
     std::nullopt,
     false,
     std::nullopt,
     {}},
    {"FakturaVEurech",
     {{"FA20240001", "20240001", "CZK", 1210, std::nullopt},
      {"FA20240002", "20240001", "EUR", 48.4, std::nullopt}},
     pohyb("r1", 48.4, "20240001", "EUR"),
     StavPohybu::Uhrazeno,
     1,
     48.4,
     true,
     std::nullopt,
     {}},
    {"FakturaBezMenyJeCZK",
     {{"FA20240001", "20240001", nullptr, 1210, std::nullopt}},
     pohyb("r1", 1210, "20240001"),
     StavPohybu::Uhrazeno,
     0,
     1210,
     true,
     std::nullopt,
     {}},
    {"Odchozi",
     {kFaktura},
     pohyb("r1", -1210, "20240001"),
     StavPohybu::Odchozi,
     -1,
     std::nullopt,
     false,
     std::nullopt,
     {}},
    {"Storno",
     {kFaktura},
     storno(pohyb("r1", 1210, "20240001")),
     StavPohybu::Nesparovano,
     -1,
     std::nullopt,
     false,
     std::nullopt,
     {}},
};

class ImportTest : public ImportZaklad, public ::testing::WithParamInterface<Stroj> {
 protected:
  void SetUp() override { zaloz(GetParam()); }
};

class Parovani : public ImportZaklad,
                 public ::testing::WithParamInterface<std::tuple<Stroj, PripadParovani>> {
 protected:
  void SetUp() override { zaloz(std::get<0>(GetParam())); }
};

TEST_P(Parovani, MatchesTheOneOpenInvoiceOrLeavesTheMovementForTheUser) {
  const PripadParovani& c = std::get<1>(GetParam());
  std::vector<qint64> id;
  for (const Faktura& f : c.faktury) id.push_back(vlozFakturu(f));
  std::vector<std::optional<double>> predtim;
  for (qint64 i : id) predtim.push_back(uhrada(i));

  const banka::VysledekImportu v = banka::ImportujVypis(p(), vypis({c.pohyb}), "vypis.gpc");
  ASSERT_EQ(v.pohyby.size(), 1u);
  const banka::ZpracovanyPohyb& z = v.pohyby.front();
  EXPECT_EQ(z.stav, c.stav);
  EXPECT_EQ(v.pocet(c.stav), 1);
  EXPECT_EQ(v.storna, c.pohyb.storno ? 1 : 0);
  EXPECT_EQ(z.rozdil, c.rozdil ? std::optional<Castka>(kc(*c.rozdil)) : std::nullopt);
  EXPECT_EQ(z.kandidati, QStringList(c.kandidati.begin(), c.kandidati.end()));
  for (size_t i = 0; i < id.size(); ++i) {
    if (int(i) == c.zaplacena) {
      EXPECT_EQ(z.idFaktury, id[i]);
      EXPECT_EQ(z.cisloFaktury, c.faktury[i].cislo);
      EXPECT_EQ(uhrada(id[i]), c.uhradaPo);
      EXPECT_EQ(datumUhrady(id[i]), c.sDatemUhrady ? "2024-03-15" : "");
    } else {
      EXPECT_EQ(uhrada(id[i]), predtim[i]) << c.faktury[i].cislo;
      EXPECT_EQ(datumUhrady(id[i]), "") << c.faktury[i].cislo;
    }
  }
  if (c.zaplacena < 0) {
    EXPECT_EQ(z.idFaktury, 0);
  }

  // The movement as stored.
  db::Prikaz r(p(),
               "SELECT Ucet, Reference, Datum, Castka, Mena, VariabilniSymbol, Storno, Stav, "
               "Id_Faktura, Rozdil, Id_Vypis, NazevProtiuctu FROM Pohyby",
               {});
  ASSERT_TRUE(r.dalsi());
  EXPECT_EQ(r.hodnota(0).toString(), "2000123456/2010");
  EXPECT_EQ(r.hodnota(1).toString(), "r1");
  EXPECT_EQ(r.hodnota(2).toString(), "2024-03-15");
  EXPECT_EQ(r.hodnota(3).toDouble(), c.pohyb.castka.hodnota());
  EXPECT_EQ(r.hodnota(4).toString(), c.pohyb.mena);
  EXPECT_EQ(r.hodnota(5).toString(), banka::KlicSymbolu(c.pohyb.variabilniSymbol));
  EXPECT_EQ(r.hodnota(6).toInt(), c.pohyb.storno ? 1 : 0);
  EXPECT_EQ(r.hodnota(7).toInt(), int(c.stav));
  EXPECT_EQ(r.hodnota(8).toLongLong(), z.idFaktury);
  EXPECT_EQ(r.hodnota(9).isNull(), !c.rozdil);
  if (c.rozdil) {
    EXPECT_EQ(r.hodnota(9).toDouble(), *c.rozdil);
  }
  EXPECT_EQ(r.hodnota(10).toLongLong(), v.idVypisu);
  EXPECT_EQ(r.hodnota(11).toString(), QString::fromUtf8("Novák s.r.o."));
  EXPECT_FALSE(r.dalsi());
}

INSTANTIATE_TEST_SUITE_P(ImportVypisu, Parovani,
                         ::testing::Combine(::testing::Values(Stroj::Sqlite, Stroj::Postgres),
                                            ::testing::ValuesIn(kPripady)),
                         [](const ::testing::TestParamInfo<std::tuple<Stroj, PripadParovani>>& i) {
                           return std::string(std::get<0>(i.param) == Stroj::Sqlite ? "Sqlite_"
                                                                                    : "Postgres_") +
                                  std::get<1>(i.param).nazev;
                         });

TEST_P(ImportTest, TheSameStatementTwiceChangesNothing) {
  const qint64 a = vlozFakturu(kFaktura);
  const Vypis v =
      vypis({pohyb("r1", 1000, "20240001"), pohyb("r2", -50, ""), pohyb("r3", 5, "999")});
  const banka::VysledekImportu prvni = banka::ImportujVypis(p(), v, "vypis.gpc");
  EXPECT_GT(prvni.idVypisu, 0);
  EXPECT_EQ(prvni.pocetNovych(), 3);
  EXPECT_EQ(prvni.jizNacteno, 0);
  // Each movement's Id is its stored row's.
  for (const banka::ZpracovanyPohyb& z : prvni.pohyby)
    EXPECT_EQ(jedna("SELECT Reference FROM Pohyby WHERE Id = ?", {z.id}).toString(),
              z.pohyb.reference);
  EXPECT_EQ(uhrada(a), 1000);
  const QStringList po = stav();

  const banka::VysledekImportu druhy = banka::ImportujVypis(p(), v, "vypis.gpc");
  EXPECT_EQ(druhy.idVypisu, 0);
  EXPECT_EQ(druhy.pocetNovych(), 0);
  EXPECT_EQ(druhy.jizNacteno, 3);
  EXPECT_EQ(stav(), po);
  EXPECT_EQ(pocet("Vypisy"), 1);
}

TEST_P(ImportTest, OverlappingStatementsPayEachMovementOnce) {
  const qint64 a = vlozFakturu(kFaktura);
  const qint64 b = vlozFakturu({"FA20240002", "20240002", "CZK", 300, std::nullopt});
  banka::ImportujVypis(p(), vypis({pohyb("r1", 500, "20240001"), pohyb("r2", 100, "20240002")}),
                       "a.gpc");
  const banka::VysledekImportu v = banka::ImportujVypis(
      p(), vypis({pohyb("r2", 100, "20240002"), pohyb("r3", 710, "20240001")}, "13"), "b.gpc");
  EXPECT_EQ(v.jizNacteno, 1);
  ASSERT_EQ(v.pohyby.size(), 1u);
  EXPECT_EQ(v.pohyby[0].pohyb.reference, "r3");
  EXPECT_EQ(v.pohyby[0].stav, StavPohybu::Uhrazeno);
  EXPECT_EQ(uhrada(a), 1210);
  EXPECT_EQ(uhrada(b), 100);
  EXPECT_EQ(pocet("Pohyby"), 3);
  EXPECT_EQ(pocet("Vypisy"), 2);
  EXPECT_EQ(jedna("SELECT Soubor FROM Vypisy WHERE Cislo = '13'").toString(), "b.gpc");
}

// A corrective document nets into its original: a payment of what is owed after the
// correction pays the original in full, and the correction (same symbol, its own negative
// total) is never a candidate itself. A correction that adds reopens a paid original.
TEST_P(ImportTest, CorrectionsNetIntoTheOriginal) {
  const qint64 a = vlozFakturu(kFaktura);  // 1 210
  const qint64 oprava = p().vloz(
      "INSERT INTO Faktura (Cislo, VariabilniSymbol, Castka, Id_Opravovana, CisloOpravovane, "
      "DuvodOpravy) VALUES (?, ?, ?, ?, ?, ?)",
      {"OD20240001", "20240001", -242.0, a, "FA20240001", "Vrácené zboží"});
  const qint64 b = vlozFakturu({"FA20240002", "20240002", "CZK", 500, 500.0});
  p().vloz(
      "INSERT INTO Faktura (Cislo, VariabilniSymbol, Castka, Id_Opravovana, CisloOpravovane, "
      "DuvodOpravy) VALUES (?, ?, ?, ?, ?, ?)",
      {"OD20240002", "20240002", 100.0, b, "FA20240002", "Doúčtování dopravy"});
  const banka::VysledekImportu v = banka::ImportujVypis(
      p(), vypis({pohyb("r1", 968, "20240001"), pohyb("r2", 100, "20240002")}), "vypis.gpc");
  ASSERT_EQ(v.pohyby.size(), 2u);
  EXPECT_EQ(v.pohyby[0].stav, StavPohybu::Uhrazeno);
  EXPECT_EQ(v.pohyby[0].idFaktury, a);
  EXPECT_EQ(v.pohyby[1].stav, StavPohybu::Uhrazeno);
  EXPECT_EQ(v.pohyby[1].idFaktury, b);
  EXPECT_EQ(uhrada(a), 968);
  EXPECT_EQ(uhrada(b), 600);
  EXPECT_EQ(uhrada(oprava), std::nullopt);
}

// Two payments of one invoice in one statement: the second sees what the first paid.
TEST_P(ImportTest, PaymentsOfOneInvoiceInOneStatementAddUp) {
  const qint64 a = vlozFakturu(kFaktura);
  const banka::VysledekImportu v =
      banka::ImportujVypis(p(),
                           vypis({pohyb("r1", 500, "20240001"), pohyb("r2", 710, "20240001"),
                                  pohyb("r3", 10, "20240001")}),
                           "vypis.gpc");
  ASSERT_EQ(v.pohyby.size(), 3u);
  EXPECT_EQ(v.pohyby[0].stav, StavPohybu::Castecne);
  EXPECT_EQ(v.pohyby[0].rozdil, kc(710));
  EXPECT_EQ(v.pohyby[1].stav, StavPohybu::Uhrazeno);
  // Paid in full now: the third finds no open invoice.
  EXPECT_EQ(v.pohyby[2].stav, StavPohybu::Nesparovano);
  EXPECT_EQ(uhrada(a), 1210);
  EXPECT_EQ(datumUhrady(a), "2024-03-15");
}

TEST_P(ImportTest, AMovementListedTwiceInOneStatementIsStoredOnce) {
  const qint64 a = vlozFakturu(kFaktura);
  const banka::VysledekImportu v = banka::ImportujVypis(
      p(), vypis({pohyb("r1", 500, "20240001"), pohyb("r1", 500, "20240001")}), "vypis.gpc");
  EXPECT_EQ(v.pocetNovych(), 1);
  EXPECT_EQ(v.jizNacteno, 1);
  EXPECT_EQ(uhrada(a), 500);
}

// A movement the database refuses midway: neither the statement, nor the movements before it,
// nor their payments stay.
TEST_P(ImportTest, AnErrorMidwayLeavesNothingOfTheStatement) {
  const qint64 a = vlozFakturu(kFaktura);
  const qint64 b = vlozFakturu({"FA20240002", "20240002", "CZK", 300, std::nullopt});
  const QStringList predtim = stav();
  PohybVypisu dlouhy = pohyb(QString(61, QChar(u'ř')), 300, "20240002");
  try {
    banka::ImportujVypis(p(), vypis({pohyb("r1", 1210, "20240001"), dlouhy, pohyb("r3", 1, "")}),
                         "vypis.gpc");
    ADD_FAILURE() << "a reference over 60 characters was stored";
  } catch (const db::ChybaDatabaze& chyba) {
    EXPECT_EQ(chyba.druh(), db::DruhChyby::PrilisDlouhy) << chyba.text().toStdString();
  }
  EXPECT_EQ(stav(), predtim);
  EXPECT_FALSE(uhrada(a));
  EXPECT_FALSE(uhrada(b));
  EXPECT_EQ(pocet("Pohyby"), 0);
  EXPECT_EQ(pocet("Vypisy"), 0);
  // The connection is usable, and the same statement made right imports whole.
  const banka::VysledekImportu v =
      banka::ImportujVypis(p(), vypis({pohyb("r1", 1210, "20240001")}), "vypis.gpc");
  EXPECT_EQ(v.pocet(StavPohybu::Uhrazeno), 1);
}

// A long name or message of the bank is cut to its column, not refused.
TEST_P(ImportTest, ALongNameOrMessageIsShortenedToItsColumn) {
  PohybVypisu dlouhy = pohyb("r1", 10, "");
  dlouhy.nazevProtiuctu = QString(140, QChar(u'ž'));
  dlouhy.zprava = QString(400, QChar(u'x'));
  banka::ImportujVypis(p(), vypis({dlouhy}), "vypis.xml");
  EXPECT_EQ(jedna("SELECT NazevProtiuctu FROM Pohyby").toString(), QString(100, QChar(u'ž')));
  EXPECT_EQ(jedna("SELECT Zprava FROM Pohyby").toString().size(), 255);
}

TEST_P(ImportTest, TheStatementRowNamesTheFileAndTheTime) {
  Vypis v = vypis({pohyb("r1", 10, "")});
  v.format = banka::FormatVypisu::Camt053;
  const banka::VysledekImportu r = banka::ImportujVypis(p(), v, "vypis.xml");
  db::Prikaz radek(p(), "SELECT Id, Ucet, Cislo, Datum, Format, Soubor, Nacteno FROM Vypisy", {});
  ASSERT_TRUE(radek.dalsi());
  EXPECT_EQ(radek.hodnota(0).toLongLong(), r.idVypisu);
  EXPECT_EQ(radek.hodnota(1).toString(), "2000123456/2010");
  EXPECT_EQ(radek.hodnota(2).toString(), "12");
  EXPECT_EQ(radek.hodnota(3).toString(), "2024-03-15");
  EXPECT_EQ(radek.hodnota(4).toString(), "camt.053");
  EXPECT_EQ(radek.hodnota(5).toString(), "vypis.xml");
  EXPECT_EQ(radek.hodnota(6).toString(), "2024-03-20 09:15:00");
}

// The user's decisions: an ambiguous movement assigned to one of its invoices, an unmatched
// one ignored; then nothing waits, and a decided movement cannot be decided again.
TEST_P(ImportTest, TheUserAssignsOrIgnoresTheWaitingMovements) {
  const qint64 a = vlozFakturu({"FA20240001", "777", "CZK", 100, std::nullopt});
  const qint64 b = vlozFakturu({"FA20240002", "777", "CZK", 200, std::nullopt});
  const qint64 e = vlozFakturu({"FA20240003", "888", "EUR", 10, std::nullopt});
  const banka::VysledekImportu v =
      banka::ImportujVypis(p(),
                           vypis({pohyb("r1", 250, "777"), pohyb("r2", 40, "999"),
                                  pohyb("r3", -5, ""), pohyb("r4", 10, "")}),
                           "vypis.gpc");
  EXPECT_EQ(v.cekaNaRozhodnuti(), 3);
  std::vector<banka::ZpracovanyPohyb> ceka = banka::PohybyKRozhodnuti(p());
  ASSERT_EQ(ceka.size(), 3u);
  EXPECT_EQ(ceka[0].pohyb.reference, "r1");
  EXPECT_EQ(ceka[0].stav, StavPohybu::Nejednoznacne);
  EXPECT_EQ(ceka[0].pohyb.castka, kc(250));
  EXPECT_EQ(ceka[1].pohyb.reference, "r2");
  EXPECT_EQ(ceka[1].stav, StavPohybu::Nesparovano);

  // A payment in CZK does not pay an invoice in EUR.
  EXPECT_THROW(banka::PriradPohyb(p(), ceka[0].id, e), Chyba);
  const banka::ZpracovanyPohyb z = banka::PriradPohyb(p(), ceka[0].id, b);
  EXPECT_EQ(z.stav, StavPohybu::Preplatek);
  EXPECT_EQ(z.rozdil, kc(50));
  EXPECT_EQ(z.cisloFaktury, "FA20240002");
  EXPECT_EQ(uhrada(b), 250);
  EXPECT_EQ(datumUhrady(b), "2024-03-15");
  EXPECT_FALSE(uhrada(a));
  EXPECT_EQ(jedna("SELECT Stav FROM Pohyby WHERE Id = ?", {ceka[0].id}).toInt(),
            int(StavPohybu::Preplatek));
  EXPECT_EQ(jedna("SELECT Id_Faktura FROM Pohyby WHERE Id = ?", {ceka[0].id}).toLongLong(), b);
  EXPECT_EQ(jedna("SELECT Rozdil FROM Pohyby WHERE Id = ?", {ceka[0].id}).toDouble(), 50);

  // An unmatched one assigned by hand to an invoice with more left pays it in part.
  const banka::ZpracovanyPohyb c = banka::PriradPohyb(p(), ceka[1].id, a);
  EXPECT_EQ(c.stav, StavPohybu::Castecne);
  EXPECT_EQ(c.rozdil, kc(60));
  EXPECT_EQ(uhrada(a), 40);
  EXPECT_EQ(datumUhrady(a), "");

  banka::IgnorujPohyb(p(), ceka[2].id);
  EXPECT_EQ(jedna("SELECT Stav FROM Pohyby WHERE Id = ?", {ceka[2].id}).toInt(),
            int(StavPohybu::Ignorovano));
  EXPECT_TRUE(banka::PohybyKRozhodnuti(p()).empty());

  // Decided already, or going out: refused, and nothing changes.
  const QStringList po = stav();
  EXPECT_THROW(banka::PriradPohyb(p(), ceka[0].id, a), Chyba);
  EXPECT_THROW(banka::IgnorujPohyb(p(), ceka[2].id), Chyba);
  const qint64 odchozi = jedna("SELECT Id FROM Pohyby WHERE Reference = 'r3'").toLongLong();
  EXPECT_THROW(banka::PriradPohyb(p(), odchozi, a), Chyba);
  EXPECT_THROW(banka::PriradPohyb(p(), 999999, a), Chyba);
  EXPECT_EQ(stav(), po);
}

// A failed assignment is one transaction too: the invoice keeps its payment.
TEST_P(ImportTest, AnAssignmentToAMissingInvoiceChangesNothing) {
  banka::ImportujVypis(p(), vypis({pohyb("r1", 40, "999")}), "vypis.gpc");
  const qint64 id = banka::PohybyKRozhodnuti(p()).at(0).id;
  const QStringList predtim = stav();
  EXPECT_THROW(banka::PriradPohyb(p(), id, 424242), Chyba);
  EXPECT_EQ(stav(), predtim);
}

TEST(KlicSymbolu, LeadingZerosAndTheNumbersDigits) {
  EXPECT_EQ(banka::KlicSymbolu("0020240001"), "20240001");
  EXPECT_EQ(banka::KlicSymbolu(" 20240001 "), "20240001");
  EXPECT_EQ(banka::KlicSymbolu("000"), "");
  EXPECT_EQ(banka::KlicCislaFaktury("FA20240001"), "20240001");
  EXPECT_EQ(banka::KlicCislaFaktury("2024/0007"), "20240007");
  EXPECT_EQ(banka::KlicCislaFaktury("ABC"), "");
}

INSTANTIATE_TEST_SUITE_P(ImportVypisu, ImportTest,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

// The amounts' thousands are parted by a no-break space (\u00A0), as Czech writes them.
// A GPC (ABO) statement as Czech banks write it: a "074" header with signed balances and a
// "075" line per movement, 128 characters each.
struct PohybGpc {
  const char* reference;  // 13 digits at most
  qint64 halere;          // positive incoming, negative outgoing
  const char* vs;
  const char* nazev;  // 20 characters at most, ASCII
  bool storno = false;
};

QByteArray radekGpc(QByteArray r) { return r.leftJustified(128, ' ') + "\r\n"; }

QByteArray cislice(qint64 n, int delka) { return QByteArray::number(n).rightJustified(delka, '0'); }

QByteArray vypisGpc(const std::vector<PohybGpc>& pohyby, int cislo = 5) {
  const QByteArray ucet = "0000190000123457";
  QByteArray nula = QByteArray(14, '0') + '+';
  QByteArray gpc = radekGpc("074" + ucet + QByteArray("Firma s.r.o.").leftJustified(20, ' ') +
                            "140324" + nula + nula + nula + nula + cislice(cislo, 3) + "150324");
  for (const PohybGpc& p : pohyby) {
    // 1 debit, 2 credit, 4 reversal of a debit (money back in), 5 of a credit.
    const char kod = p.halere < 0 ? (p.storno ? '5' : '1') : (p.storno ? '4' : '2');
    gpc += radekGpc("075" + ucet + QByteArray("0000001234567890") +
                    cislice(QByteArray(p.reference).toLongLong(), 13) +
                    cislice(p.halere < 0 ? -p.halere : p.halere, 12) + kod +
                    QByteArray(p.vs).rightJustified(10, '0') + "0003000308" + QByteArray(10, '0') +
                    "150324" + QByteArray(p.nazev).leftJustified(20, ' ') + "00203" + "150324");
  }
  return gpc;
}

// The built program over a data folder on either engine: its settings, the database with
// invoices, and a statement file beside them.
class PrikazVypisu : public ::testing::TestWithParam<Stroj> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.pripraveno());
    QByteArray ini;
    if (GetParam() == Stroj::Postgres) {
      ServerVTestu& server = ServerVTestu::jeden();
      ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
      adresa_ = server.novaDatabaze();
      QString duvod;
      ASSERT_TRUE(db::ZalozitNaServeru(adresa_, &duvod)) << duvod.toStdString();
      ini = QStringLiteral(
                "[Databaze]\r\nDruh=Server\r\nServer=127.0.0.1\r\nPort=%1\r\n"
                "Databaze=%2\r\nUzivatel=postgres\r\n")
                .arg(server.port())
                .arg(adresa_.section(QLatin1Char('/'), -1))
                .toUtf8();
    } else {
      ASSERT_TRUE(db::ZalozitDatabazi(slozka_.filePath("Tarvion.mdb")));
    }
    QFile f(slozka_.filePath("Tarvion.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    pripoj();
    for (const Faktura& fa : {Faktura{"FA20240001", "20240001", "CZK", 1210, std::nullopt},
                              Faktura{"FA20240002", "20240002", "CZK", 2000, std::nullopt}})
      p_.proved(
          "INSERT INTO Faktura (Cislo, VariabilniSymbol, Mena, Castka, Uhrada) VALUES "
          "(?, ?, ?, ?, ?)",
          {fa.cislo, fa.vs, fa.mena, fa.castka, QVariant()});
    p_.zavri();
  }

  void pripoj() {
    if (GetParam() == Stroj::Postgres)
      ASSERT_TRUE(p_.otevriServer(adresa_)) << p_.duvodNeotevreni().toStdString();
    else
      ASSERT_TRUE(p_.otevri(slozka_.filePath("Tarvion.mdb")));
  }

  QString ulozVypis(const QByteArray& obsah, const QString& jmeno = "vypis.gpc") {
    QFile f(slozka_.filePath(jmeno));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(obsah);
    return f.fileName();
  }

  Beh spust(const QStringList& argumenty) {
    return program_.spust(QStringList{"--data-dir", slozka_.path()} + argumenty);
  }

  // The invoices' payments and the stored movements and statements.
  QStringList stav() {
    pripoj();
    QStringList r;
    db::Prikaz f(p_, "SELECT Cislo, Uhrada, DatumUhrady FROM Faktura ORDER BY Id", {});
    while (f.dalsi())
      r << f.hodnota(0).toString() + " " + f.hodnota(1).toString() + " " + f.hodnota(2).toString();
    db::Prikaz m(p_, "SELECT Reference, Stav, Castka FROM Pohyby ORDER BY Id", {});
    while (m.dalsi())
      r << m.hodnota(0).toString() + " " + m.hodnota(1).toString() + " " + m.hodnota(2).toString();
    db::Prikaz v(p_, "SELECT Cislo, Soubor FROM Vypisy ORDER BY Id", {});
    while (v.dalsi()) r << "výpis " + v.hodnota(0).toString() + " " + v.hodnota(1).toString();
    p_.zavri();
    return r;
  }

  ProgramBezOkna program_{QStringLiteral(TARVION_PROGRAM)};
  QTemporaryDir slozka_;
  QString adresa_;
  db::Pripojeni p_;
};

TEST_P(PrikazVypisu, ImportsSaysWhatItDidAndListsWhatWaits) {
  const QString vypis = ulozVypis(vypisGpc({{"1001", 121000, "20240001", "Novak s.r.o."},
                                            {"1002", 50000, "20240002", "Dvorak"},
                                            {"1003", 9900, "77", "Neznamy"},
                                            {"1004", -25000, "", "Dodavatel"},
                                            {"1005", 121000, "20240001", "Novak s.r.o.", true}}));
  const Beh b = spust({"--import-statement", vypis});
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  EXPECT_EQ(b.chyby, "");
  EXPECT_EQ(
      b.vystup,
      QString::fromUtf8(
          "Výpis 5 z 15.3.2024 (účet 19-123457): nových pohybů 5, uhrazeno faktur 1, "
          "částečně 1, s přeplatkem 0, nespárováno 1, nejednoznačně 0, odchozích 1, již "
          "načteno 0. Storno pohybů: 1.\n"
          "  částečně uhrazena FA20240002: 15.3.2024  500,00 CZK  VS 20240002  Dvorak "
          "1234567890/0300, zbývá uhradit 1\u00A0500,00 CZK\n"
          "  nespárovaný: 15.3.2024  99,00 CZK  VS 77  Neznamy 1234567890/0300\n"
          "  storno: 15.3.2024  1\u00A0210,00 CZK  VS 20240001  Novak s.r.o. 1234567890/0300\n"
          "Na rozhodnutí čeká pohybů: 2; přiřaďte je fakturám, nebo je označte jako "
          "nesouvisející.\n"));
  EXPECT_EQ(stav(),
            QStringList({"FA20240001 1210 2024-03-15", "FA20240002 500 ", "0000000001001 1 1210",
                         "0000000001002 2 500", "0000000001003 0 99", "0000000001004 6 -250",
                         "0000000001005 0 1210", "výpis 5 vypis.gpc"}));

  // The same file again: nothing changes, and it says so.
  const QStringList po = stav();
  const Beh znovu = spust({"--import-statement", vypis});
  ASSERT_EQ(znovu.kod, cli::kHotovo) << ::testing::PrintToString(znovu);
  EXPECT_EQ(znovu.vystup,
            QString::fromUtf8("Výpis 5 z 15.3.2024 (účet 19-123457): nových pohybů 0, uhrazeno "
                              "faktur 0, částečně 0, s přeplatkem 0, nespárováno 0, "
                              "nejednoznačně 0, odchozích 0, již načteno 5. Nic se nezměnilo.\n"));
  EXPECT_EQ(stav(), po);
}

// The program killed in the middle of a large import: the database holds all of the statement
// or nothing of it, never half. The kill comes while the import's transaction is open (the
// file's journal exists, or on the server the movements' table is locked by the program's
// session); a second run then imports it whole.
TEST_P(PrikazVypisu, AKillDuringTheImportLeavesAllOrNothing) {
  constexpr int kFaktur = 2000;
  constexpr int kPohybu = 10000;
  pripoj();
  {
    db::Transakce t(p_);
    db::Prikaz vloz(p_, "INSERT INTO Faktura (Cislo, VariabilniSymbol, Castka) VALUES (?, ?, ?)",
                    {QVariant(), QVariant(), QVariant()});
    for (int i = 0; i < kFaktur; ++i) {
      const QString cislo = QStringLiteral("2023%1").arg(i, 4, 10, QChar(u'0'));
      vloz.znovu({"FA" + cislo, cislo, 100});
      while (vloz.dalsi()) {
      }
    }
    t.potvrd();
  }
  p_.zavri();
  std::vector<PohybGpc> pohyby;
  std::vector<QByteArray> symboly;
  for (int i = 0; i < kPohybu; ++i)
    symboly.push_back(
        QStringLiteral("2023%1").arg(i % (2 * kFaktur), 4, 10, QChar(u'0')).toLatin1());
  std::vector<QByteArray> reference;
  for (int i = 0; i < kPohybu; ++i) reference.push_back(QByteArray::number(100000 + i));
  for (int i = 0; i < kPohybu; ++i)
    pohyby.push_back({reference[i].constData(), 10000, symboly[i].constData(), "Platce"});
  const QString vypis = ulozVypis(vypisGpc(pohyby));

  const auto vTransakci = [&]() -> bool {
    if (GetParam() == Stroj::Sqlite) return QFile::exists(slozka_.filePath("Tarvion.mdb-journal"));
    db::Prikaz zamky(p_,
                     "SELECT Count(*) FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                     "WHERE c.relname = 'pohyby' AND l.pid <> pg_backend_pid()",
                     {});
    return zamky.dalsi() && zamky.hodnota(0).toInt() > 0;
  };
  if (GetParam() == Stroj::Postgres) pripoj();
  const std::unique_ptr<QProcess> beh =
      program_.spustNaPozadi({"--data-dir", slozka_.path(), "--import-statement", vypis});
  ASSERT_TRUE(beh->waitForStarted());
  bool zabit = false;
  while (beh->state() != QProcess::NotRunning) {
    if (vTransakci()) {
      ::kill(pid_t(beh->processId()), SIGKILL);
      zabit = true;
      break;
    }
    beh->waitForFinished(1);
  }
  beh->waitForFinished(30000);
  p_.zavri();
  ASSERT_TRUE(zabit) << "the import ended before its transaction was seen: "
                     << beh->readAllStandardError().toStdString();
  ASSERT_EQ(beh->exitStatus(), QProcess::CrashExit);

  // Nothing of the statement: no statement, no movement, no payment.
  pripoj();
  const auto jedno = [&](const char* sql) {
    db::Prikaz r(p_, sql, {});
    return r.dalsi() ? r.hodnota(0).toString() : QString("<žádný řádek>");
  };
  EXPECT_EQ(jedno("SELECT Count(*) FROM Vypisy"), "0");
  EXPECT_EQ(jedno("SELECT Count(*) FROM Pohyby"), "0");
  EXPECT_EQ(jedno("SELECT Count(*) FROM Faktura WHERE Uhrada IS NOT NULL OR DatumUhrady IS NOT "
                  "NULL"),
            "0");
  if (GetParam() == Stroj::Sqlite) {
    EXPECT_EQ(jedno("PRAGMA integrity_check"), "ok");
  }
  p_.zavri();

  // Run again, it imports all of it: each invoice paid once, the rest unmatched.
  const Beh znovu = spust({"--import-statement", vypis});
  ASSERT_EQ(znovu.kod, cli::kHotovo) << ::testing::PrintToString(znovu);
  pripoj();
  EXPECT_EQ(jedno("SELECT Count(*) FROM Vypisy"), "1");
  EXPECT_EQ(jedno("SELECT Count(*) FROM Pohyby"), QString::number(kPohybu));
  EXPECT_EQ(jedno("SELECT Count(*) FROM Faktura WHERE Uhrada = 100"), QString::number(kFaktur));
  EXPECT_EQ(jedno("SELECT Count(*) FROM Pohyby WHERE Stav = 1"), QString::number(kFaktur));
  p_.zavri();
}

struct ChybnyPrikaz {
  const char* nazev;
  QStringList argumenty;  // "VYPIS" stands for the statement's path
  QByteArray obsah;       // the file written at VYPIS; empty: none
  int kod;
  const char* chyba;  // the start of the message
};

void PrintTo(const ChybnyPrikaz& c, std::ostream* os) { *os << c.nazev; }

// On the folder's file: the refusals come before any database is touched.
class ChybnyPrikazVypisu : public ::testing::TestWithParam<ChybnyPrikaz> {
 protected:
  ProgramBezOkna program_{QStringLiteral(TARVION_PROGRAM)};
};

// Refusals: the database stays as it was, and the reason is said in Czech.
TEST_P(ChybnyPrikazVypisu, RefusesAndChangesNothing) {
  const ChybnyPrikaz& c = GetParam();
  QTemporaryDir slozka;
  ASSERT_TRUE(db::ZalozitDatabazi(slozka.filePath("Tarvion.mdb")));
  {
    QFile ini(slozka.filePath("Tarvion.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  }
  const QString cesta = slozka.filePath("vypis.gpc");
  if (!c.obsah.isEmpty()) {
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.obsah);
  }
  QFile databaze(slozka.filePath("Tarvion.mdb"));
  ASSERT_TRUE(databaze.open(QIODevice::ReadOnly));
  const QByteArray predtim = databaze.readAll();
  databaze.close();
  QStringList argumenty = c.argumenty;
  argumenty.replaceInStrings("VYPIS", cesta);
  const Beh b = program_.spust(QStringList{"--data-dir", slozka.path()} + argumenty);
  EXPECT_EQ(b.kod, c.kod) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8(c.chyba))) << b.chyby.toStdString();
  EXPECT_EQ(b.vystup, "");
  ASSERT_TRUE(databaze.open(QIODevice::ReadOnly));
  EXPECT_EQ(databaze.readAll(), predtim);
}

INSTANTIATE_TEST_SUITE_P(
    ImportVypisu, ChybnyPrikazVypisu,
    ::testing::Values(ChybnyPrikaz{"BezSouboru",
                                   {"--import-statement"},
                                   {},
                                   cli::kPouziti,
                                   "Použití: Tarvion --import-statement SOUBOR"},
                      ChybnyPrikaz{"NeznamaVolba",
                                   {"--import-statement", "VYPIS", "--force"},
                                   {},
                                   cli::kPouziti,
                                   "Použití: Tarvion --import-statement SOUBOR"},
                      ChybnyPrikaz{"DvaSoubory",
                                   {"--import-statement", "VYPIS", "--import-statement", "VYPIS"},
                                   {},
                                   cli::kPouziti,
                                   "Použití: Tarvion --import-statement SOUBOR"},
                      ChybnyPrikaz{"NeexistujiciSoubor",
                                   {"--import-statement", "VYPIS"},
                                   {},
                                   cli::kChyba,
                                   "Soubor výpisu „"},
                      ChybnyPrikaz{"NeniVypis",
                                   {"--import-statement", "VYPIS"},
                                   "Dobrý den,\nposílám fakturu.\n",
                                   cli::kChyba,
                                   "Soubor „"},
                      // Cut off in the middle of a movement's line: nothing of it is imported.
                      ChybnyPrikaz{"UriznutyVypis",
                                   {"--import-statement", "VYPIS"},
                                   vypisGpc({{"1001", 121000, "20240001", "Novak"}}).chopped(40),
                                   cli::kChyba,
                                   "Soubor „"}),
    [](const ::testing::TestParamInfo<ChybnyPrikaz>& i) { return std::string(i.param.nazev); });

TEST(PrikazVypisuSlozka, AFolderWithoutADatabaseIsRefused) {
  ProgramBezOkna program(QStringLiteral(TARVION_PROGRAM));
  QTemporaryDir slozka;
  {
    QFile ini(slozka.filePath("Tarvion.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    QFile f(slozka.filePath("vypis.gpc"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vypisGpc({{"1001", 100, "1", "Novak"}}));
  }
  const Beh b = program.spust(
      {"--data-dir", slozka.path(), "--import-statement", slozka.filePath("vypis.gpc")});
  EXPECT_EQ(b.kod, cli::kChyba);
  EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8("Nebyl nalezen soubor databáze")))
      << b.chyby.toStdString();
}

INSTANTIATE_TEST_SUITE_P(ImportVypisu, PrikazVypisu,
                         ::testing::Values(Stroj::Sqlite, Stroj::Postgres), JmenoStroje);

}  // namespace
