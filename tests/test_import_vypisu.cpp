// A bank statement brought into the invoices over both engines: each incoming payment matched
// to the one open invoice it pays (exactly, in part, over), left for the user when several or
// none fit, outgoing and reversed movements stored unmatched; a statement imported twice or
// overlapping another changes nothing twice; an error leaves nothing of it; the user's
// decisions afterwards.
#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>
#include <vector>

#include "banka/ImportVypisu.h"
#include "common/Chyba.h"
#include "common/Hodiny.h"
#include "tests/ServerVTestu.h"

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
        "INSERT INTO Faktura (Cislo, VariabilniSymbol, Mena, Castka, Uhrada) VALUES (?, ?, ?, ?, ?)",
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
    db::Prikaz m(p(), "SELECT Reference, Stav, Id_Faktura, Rozdil, Id_Vypis FROM Pohyby ORDER BY Id",
                 {});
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
    {"Presne", {kFaktura}, pohyb("r1", 1210, "20240001"), StavPohybu::Uhrazeno, 0, 1210, true,
     std::nullopt, {}},
    {"Castecne", {kFaktura}, pohyb("r1", 1000, "20240001"), StavPohybu::Castecne, 0, 1000, false,
     210, {}},
    {"Preplatek", {kFaktura}, pohyb("r1", 1300.5, "20240001"), StavPohybu::Preplatek, 0, 1300.5,
     true, 90.5, {}},
    {"DoplatekCastecneUhrazene",
     {{"FA20240001", "20240001", "CZK", 1210.25, 1000.1}},
     pohyb("r1", 210.15, "20240001"), StavPohybu::Uhrazeno, 0, 1210.25, true, std::nullopt, {}},
    {"Nejednoznacne",
     {{"FA20240001", "777", "CZK", 100, std::nullopt},
      {"FA20240002", "777", "CZK", 200, std::nullopt}},
     pohyb("r1", 100, "777"), StavPohybu::Nejednoznacne, -1, std::nullopt, false, std::nullopt,
     {"FA20240001", "FA20240002"}},
    // The other invoice of the symbol is paid already: the open one is the only candidate.
    {"JenJednaOtevrena",
     {{"FA20240001", "777", "CZK", 100, 100}, {"FA20240002", "777", "CZK", 200, std::nullopt}},
     pohyb("r1", 200, "777"), StavPohybu::Uhrazeno, 1, 200, true, std::nullopt, {}},
    {"UhrazenaNeniKandidat",
     {{"FA20240001", "20240001", "CZK", 1210, 1210}},
     pohyb("r1", 1210, "20240001"), StavPohybu::Nesparovano, -1, std::nullopt, false,
     std::nullopt, {}},
    {"ZadnaFaktura", {kFaktura}, pohyb("r1", 1210, "20249999"), StavPohybu::Nesparovano, -1,
     std::nullopt, false, std::nullopt, {}},
    {"BezSymbolu", {kFaktura}, pohyb("r1", 1210, ""), StavPohybu::Nesparovano, -1, std::nullopt,
     false, std::nullopt, {}},
    {"NulyPredSymbolem",
     {{"FA20240001", "0020240001", "CZK", 1210, std::nullopt}},
     pohyb("r1", 1210, "20240001"), StavPohybu::Uhrazeno, 0, 1210, true, std::nullopt, {}},
    {"NulyVPohybu", {kFaktura}, pohyb("r1", 1210, "0000020240001"), StavPohybu::Uhrazeno, 0,
     1210, true, std::nullopt, {}},
    {"PodleCislaBezSymbolu",
     {{"FA20240005", nullptr, nullptr, 500, std::nullopt}},
     pohyb("r1", 500, "20240005"), StavPohybu::Uhrazeno, 0, 500, true, std::nullopt, {}},
    // The symbol wins over another invoice's number.
    {"SymbolPredCislem",
     {{"FA20240001", "20240007", "CZK", 100, std::nullopt},
      {"FA20240007", "555", "CZK", 100, std::nullopt}},
     pohyb("r1", 100, "20240007"), StavPohybu::Uhrazeno, 0, 100, true, std::nullopt, {}},
    {"JinaMenaNeparuje", {kFaktura}, pohyb("r1", 1210, "20240001", "EUR"),
     StavPohybu::Nesparovano, -1, std::nullopt, false, std::nullopt, {}},
    {"FakturaVEurech",
     {{"FA20240001", "20240001", "CZK", 1210, std::nullopt},
      {"FA20240002", "20240001", "EUR", 48.4, std::nullopt}},
     pohyb("r1", 48.4, "20240001", "EUR"), StavPohybu::Uhrazeno, 1, 48.4, true, std::nullopt,
     {}},
    {"FakturaBezMenyJeCZK",
     {{"FA20240001", "20240001", nullptr, 1210, std::nullopt}},
     pohyb("r1", 1210, "20240001"), StavPohybu::Uhrazeno, 0, 1210, true, std::nullopt, {}},
    {"Odchozi", {kFaktura}, pohyb("r1", -1210, "20240001"), StavPohybu::Odchozi, -1,
     std::nullopt, false, std::nullopt, {}},
    {"Storno", {kFaktura}, storno(pohyb("r1", 1210, "20240001")), StavPohybu::Nesparovano, -1,
     std::nullopt, false, std::nullopt, {}},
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

INSTANTIATE_TEST_SUITE_P(
    ImportVypisu, Parovani,
    ::testing::Combine(::testing::Values(Stroj::Sqlite, Stroj::Postgres),
                       ::testing::ValuesIn(kPripady)),
    [](const ::testing::TestParamInfo<std::tuple<Stroj, PripadParovani>>& i) {
      return std::string(std::get<0>(i.param) == Stroj::Sqlite ? "Sqlite_" : "Postgres_") +
             std::get<1>(i.param).nazev;
    });

TEST_P(ImportTest, TheSameStatementTwiceChangesNothing) {
  const qint64 a = vlozFakturu(kFaktura);
  const Vypis v = vypis({pohyb("r1", 1000, "20240001"), pohyb("r2", -50, ""),
                         pohyb("r3", 5, "999")});
  const banka::VysledekImportu prvni = banka::ImportujVypis(p(), v, "vypis.gpc");
  EXPECT_GT(prvni.idVypisu, 0);
  EXPECT_EQ(prvni.pocetNovych(), 3);
  EXPECT_EQ(prvni.jizNacteno, 0);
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

// Two payments of one invoice in one statement: the second sees what the first paid.
TEST_P(ImportTest, PaymentsOfOneInvoiceInOneStatementAddUp) {
  const qint64 a = vlozFakturu(kFaktura);
  const banka::VysledekImportu v = banka::ImportujVypis(
      p(),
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
    banka::ImportujVypis(
        p(), vypis({pohyb("r1", 1210, "20240001"), dlouhy, pohyb("r3", 1, "")}), "vypis.gpc");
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
  const banka::VysledekImportu v = banka::ImportujVypis(
      p(),
      vypis({pohyb("r1", 250, "777"), pohyb("r2", 40, "999"), pohyb("r3", -5, ""),
             pohyb("r4", 10, "")}),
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

}  // namespace
