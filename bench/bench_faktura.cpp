// What a user waits for: the open-invoice list of a full year, and creating an invoice.
#include <benchmark/benchmark.h>

#include <QTreeWidget>

#include "bench/ProgramSDaty.h"
#include "common/Pomocne.h"
#include "windows/Otevrit_f.h"

// The dialog itself: reading the year and building its 10,000 rows.
static void BM_SeznamOtevritFakturu(benchmark::State& stav) {
  ProgramSDaty& data = ProgramSDaty::instance();
  for (auto _ : stav) {
    TOtevrit dialog(nullptr, data.spojeni);
    dialog.NaplnSeznam(2020, {});
    benchmark::DoNotOptimize(dialog.findChild<QTreeWidget*>("ListView1")->topLevelItemCount());
  }
}
BENCHMARK(BM_SeznamOtevritFakturu)->Unit(benchmark::kMillisecond);

// Proposal, duplicate check, insert and loading the new invoice, then closing it again.
static void BM_ZalozeniFaktury(benchmark::State& stav) {
  ProgramSDaty& data = ProgramSDaty::instance();
  const int rok = 2026;
  for (auto _ : stav) {
    const QString cislo =
        "BM" + QString::number(rok) +
        DoplnNulami(QString::number(data.faktury.NavrhPoradi(rok)), 4, Doplneni::Pred);
    if (data.faktury.ExistujeCislo(cislo) || !data.faktury.VlozFakturu(cislo, "PP", "CZK", 14) ||
        !data.otevrena.nacti(data.faktury.PosledniIdFaktury())) {
      stav.SkipWithError("invoice not created");
      break;
    }
    stav.PauseTiming();
    data.otevrena.zavri();
    stav.ResumeTiming();
  }
}
BENCHMARK(BM_ZalozeniFaktury)->Unit(benchmark::kMillisecond)->Iterations(100);
