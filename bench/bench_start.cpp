// Start-up as the user waits for it: from starting the process to the main window painted
// (TARVION_KONEC_PO_VYKRESLENI ends it there), beside a bare QMainWindow started the same way.
// Runs on the display of the environment: under Xvfb with a window manager it counts what a
// desktop does, without one Qt paints off screen.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/GenerovanaDatabaze.h"

extern char** environ;

namespace {

// Starts the program and waits for it; false when it could not start or did not end well.
bool spust(const std::vector<std::string>& argumenty) {
  std::vector<char*> argv;
  for (const std::string& a : argumenty) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int stav = 0;
  if (waitpid(pid, &stav, 0) != pid) return false;
  return WIFEXITED(stav) && WEXITSTATUS(stav) == 0;
}

// A data folder made by the program's first start, optionally with the generated database of
// 100,000 invoices in place of the empty one.
struct SlozkaDat {
  QTemporaryDir slozka;

  explicit SlozkaDat(bool generovana) {
    if (generovana) {
      const QString cesta = slozka.filePath("Tarvion.mdb");
      if (!QFile::copy(GenerovanaDatabaze(), cesta)) std::abort();
    }
    // The first start creates what is missing; it is not what is measured.
    if (!spust(argumenty())) std::abort();
  }

  std::vector<std::string> argumenty() const {
    return {TARVION_PROGRAM, "--data-dir", QDir::toNativeSeparators(slozka.path()).toStdString()};
  }
};

void merStart(benchmark::State& stav, const std::vector<std::string>& argumenty) {
  for (auto _ : stav)
    if (!spust(argumenty)) {
      stav.SkipWithError("program neskončil po vykreslení");
      return;
    }
}

}  // namespace

// Argument 0: the bare window; 1: the same with one line of text, which loads the fonts.
static void BM_Start_HoleOkno(benchmark::State& stav) {
  merStart(stav, stav.range(0) ? std::vector<std::string>{HOLE_OKNO, "text"}
                               : std::vector<std::string>{HOLE_OKNO});
}
BENCHMARK(BM_Start_HoleOkno)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 0: a new user's folder; 1: the generated database of 100,000 invoices.
static void BM_Start_Tarvion(benchmark::State& stav) {
  static std::unique_ptr<SlozkaDat> slozky[2];
  const int i = int(stav.range(0));
  if (!slozky[i]) slozky[i] = std::make_unique<SlozkaDat>(i == 1);
  merStart(stav, slozky[i]->argumenty());
}
BENCHMARK(BM_Start_Tarvion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  setenv("TARVION_KONEC_PO_VYKRESLENI", "1", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
