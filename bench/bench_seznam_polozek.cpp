// The item picker over a busy year: 100,000 items of 10,000 invoices with about 20,000
// descriptions, some written in capitals, beside a smaller year it must leave out; and over
// the last year of the generated decade (bench/GenerovanaDatabaze: 100,000 invoices,
// 1,000,000 items), whose 100,000 items all differ.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdlib>
#include <memory>
#include <random>

#include "bench/GenerovanaDatabaze.h"
#include "bench/KopieDekady.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/SeznamPolozek.h"
#include "windows/SeznamPolozek_f.h"

namespace {

constexpr int kPopisu = 20000;

struct RokPolozek {
  QTemporaryDir slozka;
  db::Pripojeni spojeni;
  std::vector<TZaznam> zaznamy;

  static RokPolozek& instance() {
    static std::unique_ptr<RokPolozek> data;
    if (!data) {
      data = std::make_unique<RokPolozek>();
      const QString cesta = data->slozka.filePath("Tarvion.mdb");
      if (!db::ZalozitDatabazi(cesta) || !db::PripojitDatabazi(data->spojeni, cesta)) std::abort();
      data->napln();
      data->zaznamy = NactiZaznamy(data->spojeni, "2020");
    }
    return *data;
  }

  void napln() {
    static const char* const slova[] = {
        "Oprava čerpadla",   "Montáž rozvaděče", "Řezání profilů",  "Šroub M8 pozinkovaný",
        "Doprava materiálu", "Údržba kotle",     "Kabel CYKY 3x2,5"};
    db::Transakce transakce(spojeni);
    db::Prikaz polozka(spojeni,
                       "INSERT INTO Polozky (Id_Faktura, Kod, OznaceniDodavky, MerJednotka, "
                       "PocetMJ, CenaMJ, SazbaDPH, PouzeText) VALUES (?, ?, ?, 'ks', 1, ?, 21, 0)",
                       {});
    std::mt19937 nahoda(7);
    std::uniform_int_distribution<int> popis(0, kPopisu - 1);
    std::uniform_int_distribution<int> velkymi(0, 3);
    for (const auto& [rok, faktur] : {std::pair{2019, 2000}, std::pair{2020, 10000}}) {
      for (int i = 1; i <= faktur; ++i) {
        const qint64 id =
            spojeni.vloz("INSERT INTO Faktura (Cislo) VALUES (?)",
                         {QString("FA%1%2").arg(rok).arg(i % 10000, 4, 10, QChar('0'))});
        for (int k = 0; k < 10; ++k) {
          const int d = popis(nahoda);
          QString oznaceni = QString("%1 %2").arg(QString::fromUtf8(slova[d % 7])).arg(d);
          // The same description typed in capitals is the same row.
          if (velkymi(nahoda) == 0) oznaceni = oznaceni.toUpper();
          polozka.znovu({id, QString("K%1").arg(d, 5, 10, QChar('0')), oznaceni, 10 + d / 100.0});
          if (polozka.dalsi()) std::abort();
        }
      }
    }
    transakce.potvrd();
  }
};

}  // namespace

// Reading the year: 100,000 rows down to one per description.
static void BM_SeznamPolozek_NactiZaznamy(benchmark::State& stav) {
  RokPolozek& data = RokPolozek::instance();
  std::size_t zaznamu = 0;
  for (auto _ : stav) {
    const std::vector<TZaznam> zaznamy = NactiZaznamy(data.spojeni, "2020");
    zaznamu = zaznamy.size();
    benchmark::DoNotOptimize(zaznamy.data());
  }
  stav.counters["zaznamu"] = double(zaznamu);
}
BENCHMARK(BM_SeznamPolozek_NactiZaznamy)->Unit(benchmark::kMillisecond);

// One pass of the filter over every record of the year: a filter that a tenth of them
// match, one that matches nearly all, and one that matches none.
static void BM_SeznamPolozek_Filtr(benchmark::State& stav) {
  const std::vector<TZaznam>& zaznamy = RokPolozek::instance().zaznamy;
  const QString filtry[] = {QString::fromUtf8("čerp"), QStringLiteral("k1"),
                            QString::fromUtf8("žádná taková")};
  const QString& filtr = filtry[stav.range(0)];
  std::size_t shod = 0;
  for (auto _ : stav) {
    shod = 0;
    for (const TZaznam& z : zaznamy) shod += OdpovidaFiltru(z, filtr) ? 1 : 0;
    benchmark::DoNotOptimize(shod);
  }
  stav.counters["shod"] = double(shod);
}
BENCHMARK(BM_SeznamPolozek_Filtr)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What the user waits for on opening: the dialog reads the year and fills its list, up to
// the first paint.
static void BM_SeznamPolozek_Otevreni(benchmark::State& stav) {
  RokPolozek& data = RokPolozek::instance();
  int radku = 0;
  for (auto _ : stav) {
    TSeznamPolozek okno(nullptr, data.spojeni, true);
    okno.Rok = QStringLiteral("2020");
    okno.show();
    QApplication::processEvents();
    radku = okno.findChild<QTreeView*>(QStringLiteral("ListView1"))->model()->rowCount();
    stav.PauseTiming();
    okno.hide();
    stav.ResumeTiming();
  }
  stav.counters["radku"] = radku;
}
BENCHMARK(BM_SeznamPolozek_Otevreni)->Unit(benchmark::kMillisecond);

// The filter button in the dialog, up to the repaint: a filter then "Zrušit", each counted
// as one pass.
static void BM_SeznamPolozek_FiltrOkna(benchmark::State& stav) {
  RokPolozek& data = RokPolozek::instance();
  TSeznamPolozek okno(nullptr, data.spojeni, true);
  okno.Rok = QStringLiteral("2020");
  okno.show();
  QApplication::processEvents();
  okno.findChild<QLineEdit*>(QStringLiteral("Ed_Vyraz"))->setText(QString::fromUtf8("čerp"));
  QPushButton* filtr = okno.findChild<QPushButton*>(QStringLiteral("Tl_Filtr"));
  for (auto _ : stav) {
    filtr->click();
    QApplication::processEvents();
  }
  stav.SetItemsProcessed(stav.iterations());
}
BENCHMARK(BM_SeznamPolozek_FiltrOkna)->Unit(benchmark::kMillisecond);

namespace {

// Argument 0: the last year of the generated decade; 1: the year of 20,000 descriptions.
struct Vyber {
  db::Pripojeni& spojeni;
  QString rok;
  QString filtr;  // lets about a tenth of the rows through
};

Vyber vyber(int argument) {
  if (argument == 0) return {KopieDekady::instance().spojeni, "2024", "fa20241"};
  return {RokPolozek::instance().spojeni, "2020", QString::fromUtf8("čerp")};
}

QAbstractItemModel* modelOkna(TSeznamPolozek& okno) {
  return okno.findChild<QTreeView*>(QStringLiteral("ListView1"))->model();
}

// Runs the event loop until the list holds every row of the year (a window that reads on in
// the background), at most ten seconds.
void dockejNaVsechny(TSeznamPolozek& okno, int vsech) {
  QElapsedTimer cas;
  cas.start();
  while (modelOkna(okno)->rowCount() < vsech && cas.elapsed() < 10000)
    QApplication::processEvents();
  if (modelOkna(okno)->rowCount() != vsech) std::abort();
}

void enter(QWidget* kam) {
  QKeyEvent stisk(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(kam, &stisk);
  QKeyEvent pusteni(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(kam, &pusteni);
}

}  // namespace

// What the user waits for on opening: from show() to the first rows of the list painted
// (the counter "1 z …" with them). A window that reads the rest later is not waited for.
static void BM_SeznamPolozek_PrvniRadky(benchmark::State& stav) {
  const Vyber v = vyber(int(stav.range(0)));
  const int vsech = int(NactiZaznamy(v.spojeni, v.rok).size());
  int radku = 0;
  for (auto _ : stav) {
    auto okno = std::make_unique<TSeznamPolozek>(nullptr, v.spojeni, true);
    okno->Rok = v.rok;
    okno->show();
    while (modelOkna(*okno)->rowCount() == 0) QApplication::processEvents();
    okno->findChild<QTreeView*>(QStringLiteral("ListView1"))->viewport()->repaint();
    radku = modelOkna(*okno)->rowCount();
    stav.PauseTiming();
    dockejNaVsechny(*okno, vsech);
    okno->hide();
    okno.reset();
    stav.ResumeTiming();
  }
  stav.counters["prvnich"] = radku;
  stav.counters["vsech"] = vsech;
}
BENCHMARK(BM_SeznamPolozek_PrvniRadky)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One keystroke of the filter: Enter in the filter box over the whole year, up to the
// repaint of the list; "Zrušit" after it is not counted.
static void BM_SeznamPolozek_KlavesaFiltru(benchmark::State& stav) {
  const Vyber v = vyber(int(stav.range(0)));
  const int vsech = int(NactiZaznamy(v.spojeni, v.rok).size());
  TSeznamPolozek okno(nullptr, v.spojeni, true);
  okno.Rok = v.rok;
  okno.show();
  dockejNaVsechny(okno, vsech);
  auto* vyraz = okno.findChild<QLineEdit*>(QStringLiteral("Ed_Vyraz"));
  auto* tlacitko = okno.findChild<QPushButton*>(QStringLiteral("Tl_Filtr"));
  auto* seznam = okno.findChild<QTreeView*>(QStringLiteral("ListView1"));
  vyraz->setText(v.filtr);
  int shod = 0;
  for (auto _ : stav) {
    enter(vyraz);
    seznam->viewport()->repaint();
    shod = modelOkna(okno)->rowCount();
    stav.PauseTiming();
    tlacitko->click();
    QApplication::processEvents();
    stav.ResumeTiming();
  }
  stav.counters["shod"] = shod;
  stav.counters["vsech"] = vsech;
}
BENCHMARK(BM_SeznamPolozek_KlavesaFiltru)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
