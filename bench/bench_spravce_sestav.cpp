// The template manager over a folder of 500 templates (copies of the invoice template of the
// tests, about 13 kB each, every one with a name of its own): the window opened as the user
// opens it (the folder read, the list built, the first template loaded) and the list built
// again, as after a new or a deleted template. Goal: under 200 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "tiskmod/FRMSestavaUNI_f.h"
#include "tiskmod/StavModulu.h"

namespace {

constexpr int kSablon = 500;

// The folder lies beside the benchmark, as "Ses" beside the program.
struct SlozkaSablon {
  QString jmeno = QStringLiteral("SesBench%1").arg(QCoreApplication::applicationPid());
  QDir programu{QCoreApplication::applicationDirPath()};

  SlozkaSablon() {
    QFile vzor(QStringLiteral(TARVION_SABLONY_TESTU "/faktura.fr3"));
    if (!vzor.open(QIODevice::ReadOnly) || !programu.mkpath(jmeno)) std::abort();
    const QByteArray text = vzor.readAll();
    for (int i = 0; i < kSablon; ++i) {
      QByteArray kopie = text;
      kopie.replace("ReportOptions.Name=\"Faktura\"",
                    QStringLiteral("ReportOptions.Name=\"Šablona č. %1\"").arg(i).toUtf8());
      QFile f(
          programu.filePath(jmeno + QStringLiteral("/Sablona%1.fr3").arg(i, 3, 10, QChar('0'))));
      if (!f.open(QIODevice::WriteOnly) || f.write(kopie) != kopie.size()) std::abort();
    }
  }
  ~SlozkaSablon() { QDir(programu.filePath(jmeno)).removeRecursively(); }

  StavModulu stav() const {
    StavModulu s;
    s.SlozkaSestav = jmeno;
    return s;
  }
};

SlozkaSablon& slozka() {
  static SlozkaSablon s;
  return s;
}

void BM_SpravceSestav_Otevreni(benchmark::State& stav) {
  const StavModulu s = slozka().stav();
  for (auto _ : stav) {
    TFRMSestavaUNI okno(nullptr, s);
    if (okno.Sestavy.size() != size_t(kSablon)) stav.SkipWithError("not every template listed");
    benchmark::DoNotOptimize(okno.Sestavy.data());
  }
  stav.counters["sablon"] = kSablon;
}
BENCHMARK(BM_SpravceSestav_Otevreni)->Unit(benchmark::kMillisecond);

void BM_SpravceSestav_NaplnSeznam(benchmark::State& stav) {
  TFRMSestavaUNI okno(nullptr, slozka().stav());
  for (auto _ : stav) {
    okno.NaplnSeznamSestav();
    benchmark::DoNotOptimize(okno.Sestavy.data());
  }
  stav.counters["sablon"] = kSablon;
}
BENCHMARK(BM_SpravceSestav_NaplnSeznam)->Unit(benchmark::kMillisecond);

}  // namespace
