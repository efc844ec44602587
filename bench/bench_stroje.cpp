// What a user waits for, on both engines: the argument 0 is the SQLite file, 1 a database on
// a local PostgreSQL server (bench/DataNaStroji.h). The same code runs on either; only the
// connection differs. Without PostgreSQL the server's variants are skipped with the reason.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "bench/DataNaStroji.h"
#include "common/Pomocne.h"
#include "db/DataSet.h"
#include "db/Schema.h"
#include "pdf/DokladyPdf.h"
#include "windows/Otevrit_f.h"

using bench::DataNaStroji;

namespace {

// The engine's data, or nullptr when the benchmark was skipped (the reason is reported).
DataNaStroji* data(benchmark::State& stav) {
  const bool server = stav.range(0) == 1;
  stav.SetLabel(server ? "server" : "soubor");
  DataNaStroji& d = DataNaStroji::pro(server ? db::Stroj::Postgres : db::Stroj::Sqlite);
  if (!d.chyba.empty()) {
    stav.SkipWithError(d.chyba.c_str());
    return nullptr;
  }
  return &d;
}

// The greatest Id of the table: rows above it are the benchmark's own, removed after it.
qint64 posledniId(db::Pripojeni& spojeni, const QString& tabulka) {
  db::Prikaz p(spojeni, "SELECT Max(Id) FROM " + tabulka, {});
  return p.dalsi() ? p.hodnota(0).toLongLong() : 0;
}

void oboje(benchmark::internal::Benchmark* b) {
  b->ArgName("server")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}

}  // namespace

// The open-invoice dialog: reading the year of 10,000 invoices and building its rows.
static void BM_Stroj_SeznamOtevritFakturu(benchmark::State& stav) {
  DataNaStroji* d = data(stav);
  if (!d) return;
  for (auto _ : stav) {
    TOtevrit dialog(nullptr, d->spojeni);
    dialog.NaplnSeznam(bench::kRokStroje, {});
    const int radku = dialog.findChild<QTreeWidget*>("ListView1")->topLevelItemCount();
    if (radku != bench::kFakturRoku) {
      stav.SkipWithError("Seznam roku nemá 10 000 faktur.");
      break;
    }
  }
}
BENCHMARK(BM_Stroj_SeznamOtevritFakturu)->Apply(oboje);

// The dialog's query alone (its share of the above).
static void BM_Stroj_FakturyRoku(benchmark::State& stav) {
  DataNaStroji* d = data(stav);
  if (!d) return;
  for (auto _ : stav) {
    db::DataSet faktury(d->spojeni);
    faktury.nastavSql(
        "SELECT Id, Cislo, DatumVystaveni, Nazev1, Castka, DatumSplatnosti, Uhrada, Mena "
        "FROM Faktura WHERE " +
            db::kRokCisla + " = ? ORDER BY Id",
        {QString::number(bench::kRokStroje)});
    faktury.otevri();
    benchmark::DoNotOptimize(faktury.pocetRadku());
  }
}
BENCHMARK(BM_Stroj_FakturyRoku)->Apply(oboje);

// Opening an invoice of 1,000 items: its header and items, as the main window shows them.
static void BM_Stroj_OtevreniFaktury(benchmark::State& stav) {
  DataNaStroji* d = data(stav);
  if (!d) return;
  OtevrenaFaktura& f = d->otevrena;
  for (auto _ : stav) {
    if (!f.nacti(d->idOtevirane) || f.polozky().pocetRadku() != bench::kPolozekVelke) {
      stav.SkipWithError("Faktura s 1 000 položkami se nenačetla.");
      break;
    }
    stav.PauseTiming();
    f.zavri();
    stav.ResumeTiming();
  }
  f.zavri();
}
BENCHMARK(BM_Stroj_OtevreniFaktury)->Apply(oboje);

// Ctrl+N: the proposed number, the duplicate check, the insert and loading the new invoice,
// then closing it again (untimed). In the busy year, after its two series.
static void BM_Stroj_ZalozeniFaktury(benchmark::State& stav) {
  DataNaStroji* d = data(stav);
  if (!d) return;
  const int rok = bench::kRokStroje;
  const qint64 pred = posledniId(d->spojeni, "Faktura");
  for (auto _ : stav) {
    const QString cislo =
        "BM" + QString::number(rok) +
        DoplnNulami(QString::number(d->faktury.NavrhPoradi(rok)), 4, Doplneni::Pred);
    int id = 0;
    if (d->faktury.ExistujeCislo(cislo) ||
        (id = d->faktury.VlozFakturu(cislo, "PP", "CZK", 14)) == 0 || !d->otevrena.nacti(id)) {
      stav.SkipWithError("Faktura se nezaložila.");
      break;
    }
    stav.PauseTiming();
    d->otevrena.zavri();
    stav.ResumeTiming();
  }
  // The year keeps its 10,000 invoices for the next repetition.
  d->spojeni.proved("DELETE FROM Faktura WHERE Id > ?", {pred});
}
BENCHMARK(BM_Stroj_ZalozeniFaktury)->Apply(oboje)->Iterations(100);

// One item posted on an invoice of 1,000 items: the post with the total in one transaction,
// then the three sums of the summary panel, as the item editor's Ok does.
static void BM_Stroj_UlozeniPolozky(benchmark::State& stav) {
  DataNaStroji* d = data(stav);
  if (!d) return;
  OtevrenaFaktura& f = d->otevrena;
  if (!f.nacti(d->idUkladani)) {
    stav.SkipWithError("Faktura s 1 000 položkami se nenačetla.");
    return;
  }
  const qint64 pred = posledniId(d->spojeni, "Polozky");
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
      benchmark::DoNotOptimize(d->faktury.SoucetPolozek(f.id(), sloupec));
  }
  f.zavri();
  // The invoice keeps its 1,000 items for the next repetition.
  d->spojeni.proved("DELETE FROM Polozky WHERE Id > ?", {pred});
}
BENCHMARK(BM_Stroj_UlozeniPolozky)->Apply(oboje)->Iterations(200);

// 200 invoices of the year (20 items each) to PDF files, as --pdf-year writes each of them:
// the same documents, template and engine (pdf::DokladyPdf), over either connection.
static void BM_Stroj_FakturyDoPdf(benchmark::State& stav) {
  constexpr int kFaktur = 200;
  DataNaStroji* d = data(stav);
  if (!d) return;
  const QString ses = d->slozka.filePath("Ses");
  if (!QFile::exists(ses + "/Faktura0.fr3")) {
    QDir().mkpath(ses);
    const QDir zdroj(QStringLiteral(TARVION_ZDROJE "/resources/Ses"));
    for (const QString& s : zdroj.entryList({"*.fr3"}))
      QFile::copy(zdroj.filePath(s), ses + "/" + s);
  }
  QList<int> ids;
  {
    db::Prikaz rok(d->spojeni,
                   "SELECT TOP 200 Id FROM Faktura WHERE " + db::kRokCisla + " = ? ORDER BY Id",
                   {QString::number(bench::kRokStroje)});
    while (rok.dalsi()) ids << rok.hodnota(0).toInt();
  }
  for (auto _ : stav) {
    stav.PauseTiming();
    auto cil = std::make_unique<QTemporaryDir>();
    stav.ResumeTiming();
    try {
      pdf::DokladyPdf doklady(d->spojeni, d->nastaveni, ses);
      for (int id : ids) doklady.ulozDoklad(id, 1, cil->filePath(QString::number(id) + ".pdf"));
    } catch (const Chyba& c) {
      const std::string duvod = ("Faktury do PDF nelze uložit: " + c.text()).toStdString();
      stav.SkipWithError(duvod.c_str());
      break;
    }
    stav.PauseTiming();
    cil.reset();
    stav.ResumeTiming();
  }
  stav.counters["faktur/s"] =
      benchmark::Counter(double(kFaktur) * double(stav.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Stroj_FakturyDoPdf)->Apply(oboje)->UseRealTime()->Iterations(1);

// Windows headless and the Czech locale, as the tests; the server is stopped at the end.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarvion");
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DataNaStroji::ukonci();
  return 0;
}
