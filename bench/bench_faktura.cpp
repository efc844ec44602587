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

// One item posted on an invoice of 1,000 items among a million: the post with the total in
// one transaction, then the three sums of the summary panel, as the item editor's Ok does.
static void BM_UlozeniPolozky(benchmark::State& stav) {
  ProgramSDaty& data = ProgramSDaty::instance();
  data.nastaveni.Platce = true;
  const QString cislo = "BP20260001";
  if (!data.faktury.ExistujeCislo(cislo)) {
    data.faktury.VlozFakturu(cislo, "PP", "CZK", 14);
    const int id = data.faktury.PosledniIdFaktury();
    db::Transakce transakce(data.spojeni);
    for (int i = 0; i < 1000; ++i)
      data.spojeni.proved(
          "INSERT INTO Polozky (Id_Faktura, OznaceniDodavky, PocetMJ, CenaMJ, CenaBezDPH, "
          "SazbaDPH, DPH, CenaCelkem, PouzeText) VALUES (?, 'Položka', 1, 100, 100, 21, 21, 121, "
          "0)",
          {id});
    transakce.potvrd();
  }
  OtevrenaFaktura& f = data.otevrena;
  if (!f.nacti(data.faktury.PosledniIdFaktury())) {
    stav.SkipWithError("invoice not loaded");
    return;
  }
  for (auto _ : stav) {
    db::DataSet& p = f.polozky();
    p.pridej();
    p.nastav("OznaceniDodavky", "Nová položka");
    p.nastav("PocetMJ", 3);
    p.nastav("CenaMJ", 10.5);
    p.nastav("SazbaDPH", 21);
    f.SpocitejZaklad();
    f.SpocitejDPH();
    f.UlozPolozku();
    for (const char* sloupec : {"CenaBezDPH", "DPH", "CenaCelkem"})
      benchmark::DoNotOptimize(data.faktury.SoucetPolozek(f.id(), sloupec));
  }
  f.zavri();
  data.nastaveni.Platce = false;
}
BENCHMARK(BM_UlozeniPolozky)->Unit(benchmark::kMillisecond)->Iterations(200);
