// The core of "Tarvion --isdoc-year": a year of 10,000 invoices of 20 items read from the
// database and written as one ISDOC file each. Reports invoices per second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/RokFaktur.h"
#include "db/Pripojeni.h"
#include "isdoc/CteniFaktur.h"
#include "isdoc/SouboryISDOC.h"
#include "isdoc/ZapisISDOC.h"
#include "settings/Nastaveni.h"

static void BM_ExportRokuISDOC(benchmark::State& stav) {
  RokFaktur& data = RokFaktur::instance();
  for (auto _ : stav) {
    stav.PauseTiming();
    auto cil = std::make_unique<QTemporaryDir>();
    stav.ResumeTiming();
    const isdoc::VysledekRoku v = isdoc::UlozRok(data.spojeni, data.nastaveni, kRok, cil->path());
    stav.PauseTiming();
    if (v.ulozeno != kFaktur) {
      const QByteArray proc =
          v.odmitnute.value(0, QStringLiteral("%1 of %2").arg(v.ulozeno).arg(v.celkem)).toUtf8();
      stav.SkipWithError(proc.constData());
      break;
    }
    cil.reset();
    stav.ResumeTiming();
  }
  stav.counters["faktur/s"] =
      benchmark::Counter(double(kFaktur) * double(stav.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportRokuISDOC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same without the files: reading the year and building its documents in memory.
static void BM_DokumentyRokuISDOC(benchmark::State& stav) {
  RokFaktur& data = RokFaktur::instance();
  for (auto _ : stav) {
    isdoc::CteniRoku cteni(data.spojeni, kRok);
    isdoc::Faktura faktura;
    qsizetype bajtu = 0;
    while (cteni.dalsi(faktura)) bajtu += isdoc::DokumentISDOC(faktura, data.nastaveni).size();
    benchmark::DoNotOptimize(bajtu);
  }
  stav.counters["faktur/s"] =
      benchmark::Counter(double(kFaktur) * double(stav.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DokumentyRokuISDOC)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
