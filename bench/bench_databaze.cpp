// Single-value queries and year lists over 100,000 invoices with 1,000,000 items.
#include <benchmark/benchmark.h>

#include "bench/ProgramSDaty.h"
#include "db/DataSet.h"
#include "db/Schema.h"

static void BM_PocetFakturRoku(benchmark::State& stav) {
  KnihaFaktur& faktury = ProgramSDaty::instance().faktury;
  for (auto _ : stav) benchmark::DoNotOptimize(faktury.PocetFakturRoku(2020));
}
BENCHMARK(BM_PocetFakturRoku)->Unit(benchmark::kMillisecond);

static void BM_PosledniCisloRoku(benchmark::State& stav) {
  KnihaFaktur& faktury = ProgramSDaty::instance().faktury;
  for (auto _ : stav) benchmark::DoNotOptimize(faktury.PosledniCisloRoku(2020));
}
BENCHMARK(BM_PosledniCisloRoku)->Unit(benchmark::kMillisecond);

static void BM_SeznamRoku(benchmark::State& stav) {
  KnihaFaktur& faktury = ProgramSDaty::instance().faktury;
  for (auto _ : stav) benchmark::DoNotOptimize(faktury.SeznamRoku());
}
BENCHMARK(BM_SeznamRoku)->Unit(benchmark::kMillisecond);

static void BM_TriSoucty(benchmark::State& stav) {
  KnihaFaktur& faktury = ProgramSDaty::instance().faktury;
  for (auto _ : stav) {
    benchmark::DoNotOptimize(faktury.SoucetPolozek(54321, "CenaBezDPH"));
    benchmark::DoNotOptimize(faktury.SoucetPolozek(54321, "DPH"));
    benchmark::DoNotOptimize(faktury.SoucetPolozek(54321, "CenaCelkem"));
  }
}
BENCHMARK(BM_TriSoucty)->Unit(benchmark::kMillisecond);

// The rows the open-invoice list reads for a year of 10,000 invoices.
static void BM_FakturyRoku(benchmark::State& stav) {
  db::Pripojeni& spojeni = ProgramSDaty::instance().spojeni;
  for (auto _ : stav) {
    db::DataSet d(spojeni);
    d.nastavSql("SELECT * FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Id", {"2020"});
    d.otevri();
    benchmark::DoNotOptimize(d.pocetRadku());
  }
}
BENCHMARK(BM_FakturyRoku)->Unit(benchmark::kMillisecond);
