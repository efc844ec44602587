// The import of a bank statement (the core of Tarvion --import-statement): 10,000 incoming
// movements matched against the 100,000 invoices of the generated database, committed to
// the file. Goal: under 2 s. The same against 100,000 invoices on a PostgreSQL server the
// benchmark starts for itself with the server's default settings (tests/ServerPostgres.h).
//
// The invoices are made open once (no payment), and after each import its movements,
// statement and payments are removed again outside the measured time, so every run does the
// same work: about 6,000 exact payments, 1,000 partial ones, 1,000 overpayments and 2,000
// movements no invoice fits.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>

#include "banka/ImportVypisu.h"
#include "bench/GenerovanaDatabaze.h"
#include "db/Databaze.h"
#include "db/DatabazeServeru.h"
#include "db/Pripojeni.h"
#include "tests/ServerPostgres.h"

namespace {

constexpr int kPohybu = 10000;

struct Data {
  QTemporaryDir slozka;
  std::unique_ptr<ServerPostgres> server;
  db::Pripojeni spojeni;
  banka::Vypis vypis;

  explicit Data(db::Stroj stroj) {
    if (stroj == db::Stroj::Sqlite) {
      const QString cesta = slozka.filePath("Tarvion.mdb");
      if (!QFile::copy(GenerovanaDatabaze(), cesta)) std::abort();
      QFile::setPermissions(cesta, QFile::ReadOwner | QFile::WriteOwner);
      if (!db::PripojitDatabazi(spojeni, cesta)) std::abort();
      // The two series share their symbols there ("FA20150001" and "PF20150001" both
      // 20150001), which would make every payment ambiguous: the second series gets its own.
      spojeni.proved(
          "UPDATE Faktura SET Uhrada = NULL, DatumUhrady = NULL, VariabilniSymbol = CASE WHEN "
          "Cislo LIKE 'PF%' THEN '1' || VariabilniSymbol ELSE VariabilniSymbol END");
    } else {
      server = std::make_unique<ServerPostgres>(QString());
      if (!server->bezi()) std::abort();
      const QString adresa = server->novaDatabaze();
      QString duvod;
      if (!db::ZalozitNaServeru(adresa, &duvod) || !spojeni.otevriServer(adresa)) std::abort();
      // 100,000 open invoices of ten years, made by the server itself.
      spojeni.spojeni().provedSkript(
          "INSERT INTO Faktura (Cislo, VariabilniSymbol, Mena, Castka) SELECT 'FA' || "
          "(2015 + (g - 1) / 10000) || lpad(((g - 1) % 10000)::text, 4, '0'), "
          "(2015 + (g - 1) / 10000) || lpad(((g - 1) % 10000)::text, 4, '0'), 'CZK', "
          "100 + g % 50000 FROM generate_series(1, 100000) g; ANALYZE Faktura");
    }

    // Invoices of every year and both series, by their symbol (the number's digits).
    std::vector<std::pair<QString, double>> faktury;
    db::Prikaz dotaz(spojeni, "SELECT VariabilniSymbol, Castka FROM Faktura ORDER BY Id", {});
    while (dotaz.dalsi())
      faktury.emplace_back(dotaz.hodnota(0).toString(), dotaz.hodnota(1).toDouble());
    std::mt19937 nahoda(7);
    std::shuffle(faktury.begin(), faktury.end(), nahoda);

    vypis.ucet = "2000123456/2010";
    vypis.cislo = "1";
    vypis.datum = QDate(2024, 12, 31);
    for (int i = 0; i < kPohybu; ++i) {
      banka::PohybVypisu p;
      p.reference = QString::number(1000000 + i);
      p.datum = vypis.datum;
      p.mena = "CZK";
      p.protiucet = "123-4567890/0300";
      p.nazevProtiuctu = "Odběratel " + QString::number(i % 700);
      const auto& [vs, castka] = faktury[size_t(i)];
      const int druh = i % 10;  // 0-5 exact, 6 partial, 7 over, 8-9 no invoice
      double platba = castka;
      if (druh == 6) platba = castka / 2;
      if (druh == 7) platba = castka + 100;
      p.variabilniSymbol = druh >= 8 ? QString::number(900000000 + i) : vs;
      p.castka = *Castka::zHodnoty(platba);
      vypis.pohyby.push_back(p);
    }
  }

  // What an import wrote, removed again.
  void vrat() {
    db::Transakce t(spojeni);
    spojeni.proved(
        "UPDATE Faktura SET Uhrada = NULL, DatumUhrady = NULL WHERE Id IN "
        "(SELECT Id_Faktura FROM Pohyby WHERE Id_Faktura IS NOT NULL)");
    spojeni.proved("DELETE FROM Pohyby");
    spojeni.proved("DELETE FROM Vypisy");
    t.potvrd();
  }
};

// The file's and the server's data, made on first use and dropped at the end of main.
std::unique_ptr<Data> naStroji[2];

Data& data(db::Stroj stroj) {
  std::unique_ptr<Data>& jedna = naStroji[stroj == db::Stroj::Sqlite ? 0 : 1];
  if (!jedna) jedna = std::make_unique<Data>(stroj);
  return *jedna;
}

void importuj(benchmark::State& stav, db::Stroj stroj) {
  Data& d = data(stroj);
  for (auto _ : stav) {
    const banka::VysledekImportu v = banka::ImportujVypis(d.spojeni, d.vypis, "vypis.gpc");
    stav.PauseTiming();
    if (v.pocetNovych() != kPohybu || v.pocet(banka::StavPohybu::Uhrazeno) != 6000)
      stav.SkipWithError("the import did not do the expected work");
    d.vrat();
    stav.ResumeTiming();
  }
  stav.counters["pohybu/s"] =
      benchmark::Counter(double(kPohybu) * double(stav.iterations()), benchmark::Counter::kIsRate);
}
void BM_ImportVypisu(benchmark::State& stav) { importuj(stav, db::Stroj::Sqlite); }
BENCHMARK(BM_ImportVypisu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportVypisuNaServeru(benchmark::State& stav) { importuj(stav, db::Stroj::Postgres); }
BENCHMARK(BM_ImportVypisuNaServeru)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (std::unique_ptr<Data>& d : naStroji) d.reset();
  return 0;
}
