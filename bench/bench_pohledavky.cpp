// The receivables window over 100,000 invoices of ten years (bench/GenerovanaDatabaze), a
// copy in which every third invoice is unpaid and every ninth part paid, so the default
// filter (unpaid) shows about a third of them and the chart has both years.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "bench/GenerovanaDatabaze.h"
#include "common/Hodiny.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/Pohledavky.h"
#include "windows/Pohledavky_f.h"

namespace {

struct Pohledavky100k {
  QTemporaryDir slozka;
  db::Pripojeni spojeni;

  static Pohledavky100k& instance() {
    static std::unique_ptr<Pohledavky100k> data;
    if (!data) {
      data = std::make_unique<Pohledavky100k>();
      const QString cesta = data->slozka.filePath("Tarvion.mdb");
      if (!QFile::copy(GenerovanaDatabaze(), cesta)) std::abort();
      if (!data->spojeni.otevri(cesta)) std::abort();
      db::Transakce t(data->spojeni);
      data->spojeni.proved("UPDATE Faktura SET Uhrada = NULL, DatumUhrady = NULL WHERE Id % 3 = 0");
      data->spojeni.proved("UPDATE Faktura SET Uhrada = Castka / 2 WHERE Id % 9 = 1");
      t.potvrd();
      // The last generated year is this one, so last year's bars have data too.
      Hodiny::nastav(QDateTime(QDate(2024, 12, 20), QTime(10, 0)));
    }
    return *data;
  }
};

}  // namespace

// The query into plain rows: every invoice with its state, folded text and year.
static void BM_Pohledavky_Nacteni(benchmark::State& stav) {
  Pohledavky100k& data = Pohledavky100k::instance();
  std::size_t radku = 0;
  for (auto _ : stav) {
    Pohledavky p;
    p.nacti(data.spojeni);
    radku = p.radky().size();
    benchmark::DoNotOptimize(p.radky().data());
  }
  stav.counters["radku"] = double(radku);
}
BENCHMARK(BM_Pohledavky_Nacteni)->Unit(benchmark::kMillisecond);

// What the user waits for on opening: the window made, every invoice read, the lists, the
// first filter (0: unpaid, the default; 1: all), the sums and the chart, up to the first
// paint.
static void BM_Pohledavky_Otevreni(benchmark::State& stav) {
  Pohledavky100k& data = Pohledavky100k::instance();
  int radku = 0;
  for (auto _ : stav) {
    TPohledavky okno(data.spojeni);
    if (stav.range(0) == 1) okno.findChild<QComboBox*>("CB_Stav")->setCurrentIndex(0);
    okno.Nacti();
    okno.show();
    QApplication::processEvents();
    radku = okno.findChild<QTableView*>("Tab_Pohledavky")->model()->rowCount();
    stav.PauseTiming();
    okno.hide();
    stav.ResumeTiming();
  }
  stav.counters["radku"] = radku;
}
BENCHMARK(BM_Pohledavky_Otevreni)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One filter step as typed, up to the repaint, over all 100,000 rows: a letter added to the
// search text and taken away in turn (0), or the state combo changed between all and unpaid
// (1). Each change counts as one step.
static void BM_Pohledavky_KrokFiltru(benchmark::State& stav) {
  Pohledavky100k& data = Pohledavky100k::instance();
  TPohledavky okno(data.spojeni);
  auto* stavFaktur = okno.findChild<QComboBox*>("CB_Stav");
  stavFaktur->setCurrentIndex(0);
  okno.Nacti();
  okno.show();
  QApplication::processEvents();
  auto* hledat = okno.findChild<QLineEdit*>("Ed_Hledat");
  const QString texty[2] = {QString::fromUtf8("odběratel 1"), QString::fromUtf8("odběratel 12")};
  int krok = 0;
  for (auto _ : stav) {
    if (stav.range(0) == 0)
      hledat->setText(texty[krok % 2]);
    else
      stavFaktur->setCurrentIndex(krok % 2);
    ++krok;
    QApplication::processEvents();
  }
  stav.counters["radku"] = okno.findChild<QTableView*>("Tab_Pohledavky")->model()->rowCount();
}
BENCHMARK(BM_Pohledavky_KrokFiltru)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
