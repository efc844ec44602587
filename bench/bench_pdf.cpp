// "Tarvion --pdf-year" over a year of 10,000 invoices of 20 items: the command itself, run
// in-process over a program folder with the bundled templates, and one invoice of the year
// alone, to set beside ReportLab writing the same document (bench/README.md).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "bench/RokFaktur.h"
#include "isdoc/CteniFaktur.h"
#include "pdf/DokladyPdf.h"
#include "pdf/PrikazPDF.h"

namespace {

// The year's folder made a program folder: settings and templates beside its database.
const QString& slozkaProgramu() {
  static QString slozka;
  if (slozka.isEmpty()) {
    RokFaktur& data = RokFaktur::instance();
    slozka = data.slozka.path();
    UlozitNastaveni(slozka + "/Tarvion.ini", data.nastaveni);
    QDir().mkpath(slozka + "/Ses");
    const QDir zdroj(QStringLiteral(TARVION_ZDROJE "/resources/Ses"));
    for (const QString& s : zdroj.entryList({"*.fr3"}))
      QFile::copy(zdroj.filePath(s), slozka + "/Ses/" + s);
  }
  return slozka;
}

}  // namespace

static void BM_RokDoPdf(benchmark::State& stav) {
  const QString program = slozkaProgramu();
  std::FILE* nikam = std::fopen("/dev/null", "w");
  for (auto _ : stav) {
    stav.PauseTiming();
    auto cil = std::make_unique<QTemporaryDir>();
    stav.ResumeTiming();
    const int kod = pdf::SpustPrikazPDF(
        {"Tarvion", "--pdf-year", QString::number(kRok), "--output", cil->path()}, program, nikam,
        stderr);
    stav.PauseTiming();
    if (kod != cli::kHotovo || !QFile::exists(cil->filePath("Prehled.pdf"))) {
      stav.SkipWithError("the year was not written");
      break;
    }
    cil.reset();
    stav.ResumeTiming();
  }
  std::fclose(nikam);
  stav.counters["faktur/s"] =
      benchmark::Counter(double(kFaktur) * double(stav.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RokDoPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// One invoice of 20 items (19 priced and a text line) to its PDF, as one step of the year.
static void BM_FakturaRokuDoPdf(benchmark::State& stav) {
  RokFaktur& data = RokFaktur::instance();
  pdf::DokladyPdf doklady(data.spojeni, data.nastaveni, slozkaProgramu() + "/Ses");
  QTemporaryDir cil;
  const int id = isdoc::IdFakturyPodleCisla(data.spojeni, QString::number(kRok) + "0001");
  for (auto _ : stav) doklady.ulozDoklad(id, 1, cil.filePath("f.pdf"));
}
BENCHMARK(BM_FakturaRokuDoPdf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
