// The open-invoice dialog over the last year of the generated decade (bench/GenerovanaDatabaze:
// 100,000 invoices, 10,000 of them in 2024): what the user waits for between Ctrl+O and the
// first rows of the list painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/GenerovanaDatabaze.h"
#include "bench/KopieDekady.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/FakturyRoku.h"
#include "ui/Dialogy.h"
#include "windows/Hlavni_f.h"
#include "windows/Otevrit_f.h"

namespace {

constexpr int kRok = 2024;
constexpr int kFakturRoku = 10000;

QTreeWidget* seznam(QDialog& okno) { return okno.findChild<QTreeWidget*>("ListView1"); }

}  // namespace

// Ctrl+O without the main window: from the dialog's construction and show() to its first
// rows painted.
static void BM_OtevritFakturu_Seznam(benchmark::State& stav) {
  KopieDekady& data = KopieDekady::instance();
  int radku = 0;
  for (auto _ : stav) {
    auto okno = std::make_unique<TOtevrit>(nullptr, data.spojeni);
    okno->Rok = kRok;
    okno->show();
    seznam(*okno)->viewport()->repaint();
    radku = seznam(*okno)->topLevelItemCount();
    stav.PauseTiming();
    if (radku != kFakturRoku) std::abort();
    okno.reset();
    QApplication::processEvents();
    stav.ResumeTiming();
  }
  stav.counters["radku"] = radku;
}
BENCHMARK(BM_OtevritFakturu_Seznam)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Its share of reading: the year's rows from the core, the corrections with them.
static void BM_OtevritFakturu_Cteni(benchmark::State& stav) {
  KopieDekady& data = KopieDekady::instance();
  std::size_t radku = 0;
  for (auto _ : stav) {
    const std::vector<FakturaRoku> faktury = NactiFakturyRoku(data.spojeni, kRok);
    radku = faktury.size();
    benchmark::DoNotOptimize(faktury.data());
  }
  stav.counters["radku"] = double(radku);
}
BENCHMARK(BM_OtevritFakturu_Cteni)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The same from a real Ctrl+O in the main window over a program folder with the decade: the
// count of the year the main window asks first, the dialog run through the dialog runner,
// up to its first rows painted. The dialog is then cancelled, untimed.
static void BM_OtevritFakturu_KlavesaHlavnihoOkna(benchmark::State& stav) {
  // Made once for the run: a second window over it finds it upgraded.
  static const std::unique_ptr<QTemporaryDir> slozka = [] {
    auto nova = std::make_unique<QTemporaryDir>();
    if (!QFile::copy(GenerovanaDatabaze(), nova->filePath("Tarvion.mdb"))) std::abort();
    QFile ini(nova->filePath("Tarvion.ini"));
    if (!ini.open(QIODevice::WriteOnly)) std::abort();
    ini.write("[Nastaveni]\nAktualniRok=" + QByteArray::number(kRok) + "\n");
    return nova;
  }();

  // Only the open-invoice dialog is expected; anything else ends the run.
  QElapsedTimer cas;
  qint64 doPrvnichRadku = -1;
  int radku = 0;
  Dialogy::nastavSpoustec([&](QDialog& d) {
    if (d.objectName() != QLatin1String("Otevrit")) std::abort();
    d.show();
    seznam(d)->viewport()->repaint();
    doPrvnichRadku = cas.nsecsElapsed();
    radku = seznam(d)->topLevelItemCount();
    d.hide();
    return int(QDialog::Rejected);
  });
  {
    THlavni hlavni(slozka->path());
    hlavni.show();
    for (auto _ : stav) {
      // The closed dialog leaves no window active here, as a window manager would not.
      QApplication::setActiveWindow(&hlavni);
      QApplication::processEvents();
      doPrvnichRadku = -1;
      cas.start();
      QTest::keyClick(&hlavni, Qt::Key_O, Qt::ControlModifier);
      if (doPrvnichRadku < 0 || radku != kFakturRoku) std::abort();
      // The runner's own hide and the dialog's destruction are not the user's wait.
      stav.SetIterationTime(double(doPrvnichRadku) / 1e9);
      QApplication::processEvents();
    }
  }
  Dialogy::nastavSpoustec({});
  stav.counters["radku"] = radku;
}
BENCHMARK(BM_OtevritFakturu_KlavesaHlavnihoOkna)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5);
