// What every command with no window does with a year: the file names of its documents, the
// end it says and the exit status a script reads.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#include "cli/JmenaSouboru.h"
#include "cli/KodUkonceni.h"
#include "cli/UkladaniRoku.h"

namespace {

// ---- File names -------------------------------------------------------------------------

struct PripadJmen {
  const char* nazev;
  std::vector<std::pair<int, QString>> vlastni;
  QStringList vyhrazena;
  QStringList ocekavana;
};

void PrintTo(const PripadJmen& p, std::ostream* os) { *os << p.nazev; }

class RozlisenaJmenaTest : public ::testing::TestWithParam<PripadJmen> {};

TEST_P(RozlisenaJmenaTest, NoTwoFilesOfAYearShareAName) {
  const PripadJmen& p = GetParam();
  const QStringList jmena = cli::RozlisenaJmena(p.vlastni, p.vyhrazena);
  EXPECT_EQ(jmena, p.ocekavana);
  QStringList vse = jmena + p.vyhrazena;
  for (QString& j : vse) j = j.toCaseFolded();
  vse.removeDuplicates();
  EXPECT_EQ(vse.size(), jmena.size() + p.vyhrazena.size()) << "a name given twice";
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, RozlisenaJmenaTest,
    ::testing::Values(
        PripadJmen{"distinct names stay", {{2, "B.pdf"}, {1, "A.pdf"}}, {}, {"B.pdf", "A.pdf"}},
        PripadJmen{"the lowest Id keeps a shared name, whatever the order",
                   {{5, "X2024_001.pdf"}, {3, "x2024_001.pdf"}},
                   {},
                   {"X2024_001-5.pdf", "x2024_001.pdf"}},
        PripadJmen{"a reserved name stays with none",
                   {{7, "prehled.PDF"}, {8, "20240001.pdf"}},
                   {"Prehled.pdf"},
                   {"prehled-7.PDF", "20240001.pdf"}},
        // The suffix must not land on another document's own name.
        PripadJmen{"a made name that is another's own is made again",
                   {{1, "A.isdoc"}, {2, "a.isdoc"}, {3, "A-2.isdoc"}},
                   {},
                   {"A.isdoc", "a-2-2.isdoc", "A-2.isdoc"}},
        PripadJmen{"three alike",
                   {{9, "F.pdf"}, {4, "f.pdf"}, {6, "F.PDF"}},
                   {},
                   {"F-9.pdf", "f.pdf", "F-6.PDF"}},
        PripadJmen{"a name with no extension", {{1, "X"}, {2, "x"}}, {}, {"X", "x-2"}},
        PripadJmen{"dots inside the number keep the extension",
                   {{1, "2024.001.pdf"}, {2, "2024.001.pdf"}},
                   {},
                   {"2024.001.pdf", "2024.001-2.pdf"}}),
    [](const ::testing::TestParamInfo<PripadJmen>& i) { return std::to_string(i.index); });

// ---- The end of a year and its status -----------------------------------------------------

// What is read back from a stream the command wrote to.
QString precti(std::FILE* f) {
  std::rewind(f);
  QByteArray b;
  char kus[256];
  size_t n;
  while ((n = std::fread(kus, 1, sizeof kus, f)) > 0) b.append(kus, qsizetype(n));
  return QString::fromUtf8(b);
}

struct PripadRoku {
  const char* nazev;
  std::vector<cli::Ulozeni> dokladu;  // how each document's save ends, in turn
  cli::PrehledRoku prehled;
  int kod;             // the exit status, as a script sees it
  int zkousenych;      // documents tried
  const char* chyby;   // standard error
  const char* vystup;  // standard output; "" when nothing is counted
};

void PrintTo(const PripadRoku& p, std::ostream* os) { *os << p.nazev; }

class KonecRokuTest : public ::testing::TestWithParam<PripadRoku> {};

TEST_P(KonecRokuTest, SaysWhatWasSavedAndEndsWithTheStatus) {
  const PripadRoku& p = GetParam();
  const int celkem = int(p.dokladu.size());
  std::vector<std::pair<int, int>> prubeh;
  cli::UkladaniRoku rok(celkem, [&](int h, int c) { prubeh.emplace_back(h, c); });
  int zkousenych = 0;
  for (const cli::Ulozeni& u : p.dokladu)
    if (!rok.dalsi([&] {
          ++zkousenych;
          return u;
        }))
      break;
  // After a stop nothing more is tried.
  EXPECT_FALSE(!rok.vysledek().duvodZastaveni.isEmpty() && rok.dalsi([&] {
    ++zkousenych;
    return cli::Ulozeni::ulozen();
  }));
  EXPECT_EQ(zkousenych, p.zkousenych);
  // Progress after each document saved or refused, never for the one that stopped the year.
  const int hotovo = rok.vysledek().duvodZastaveni.isEmpty() ? p.zkousenych : p.zkousenych - 1;
  ASSERT_EQ(int(prubeh.size()), hotovo);
  for (int i = 0; i < hotovo; ++i) EXPECT_EQ(prubeh[size_t(i)], std::make_pair(i + 1, celkem));

  std::FILE* vystup = std::tmpfile();
  std::FILE* chyby = std::tmpfile();
  ASSERT_TRUE(vystup && chyby);
  const int kod = cli::OznamRok(rok.vysledek(), 2024, "/tmp/rok", vystup, chyby, p.prehled);
  EXPECT_EQ(kod, p.kod);
  EXPECT_EQ(precti(chyby), QString::fromUtf8(p.chyby));
  EXPECT_EQ(precti(vystup), QString::fromUtf8(p.vystup));
  std::fclose(vystup);
  std::fclose(chyby);
}

using U = cli::Ulozeni;
const cli::PrehledRoku kBezPrehledu{};
const cli::PrehledRoku kPrehledUlozen{"Prehled.pdf", true, {}};
const cli::PrehledRoku kPrehledNeulozen{"Prehled.pdf", false, "Soubor „P“ nelze uložit."};
const cli::PrehledRoku kPrehledNezkousen{"Prehled.pdf", false, {}};

INSTANTIATE_TEST_SUITE_P(
    Tabulka, KonecRokuTest,
    ::testing::Values(
        PripadRoku{"all saved",
                   {U::ulozen(), U::ulozen()},
                   kBezPrehledu,
                   0,
                   2,
                   "",
                   "Faktury roku 2024 uloženy do „/tmp/rok“: 2 z 2.\n"},
        PripadRoku{"all saved with the overview",
                   {U::ulozen()},
                   kPrehledUlozen,
                   0,
                   1,
                   "",
                   "Faktury roku 2024 uloženy do „/tmp/rok“: 1 z 1, s přehledem Prehled.pdf.\n"},
        PripadRoku{"one refused, the rest go on",
                   {U::odmitnut("Fakturu 2 nelze uložit."), U::ulozen()},
                   kBezPrehledu,
                   3,
                   2,
                   "Fakturu 2 nelze uložit.\n",
                   "Faktury roku 2024 uloženy do „/tmp/rok“: 1 z 2.\n"},
        PripadRoku{"all refused is partly, not a failure",
                   {U::odmitnut("A."), U::odmitnut("B.")},
                   kBezPrehledu,
                   3,
                   2,
                   "A.\nB.\n",
                   "Faktury roku 2024 uloženy do „/tmp/rok“: 0 z 2.\n"},
        PripadRoku{"stopped at the first: a failure, nothing counted",
                   {U::zastaven("Na disku není místo."), U::ulozen()},
                   kPrehledNezkousen,
                   1,
                   1,
                   "Na disku není místo.\n",
                   ""},
        PripadRoku{"a refusal, then stopped before any was saved",
                   {U::odmitnut("A."), U::zastaven("Plno."), U::ulozen()},
                   kBezPrehledu,
                   1,
                   2,
                   "A.\nPlno.\n",
                   ""},
        PripadRoku{"stopped part way",
                   {U::ulozen(), U::zastaven("Plno."), U::ulozen()},
                   kBezPrehledu,
                   3,
                   2,
                   "Plno.\nUkládání se zastavilo; další faktury roku nejsou uloženy.\n",
                   "Faktury roku 2024 uloženy do „/tmp/rok“: 1 z 3.\n"},
        PripadRoku{"stopped part way, the overview not made",
                   {U::ulozen(), U::zastaven("Plno."), U::ulozen()},
                   kPrehledNezkousen,
                   3,
                   2,
                   "Plno.\nUkládání se zastavilo; další faktury roku ani přehled Prehled.pdf "
                   "nejsou uloženy.\n",
                   "Faktury roku 2024 uloženy do „/tmp/rok“: 1 z 3.\n"},
        PripadRoku{"the overview could not be saved",
                   {U::ulozen()},
                   kPrehledNeulozen,
                   3,
                   1,
                   "Soubor „P“ nelze uložit.\nPřehled Prehled.pdf není uložen.\n",
                   "Faktury roku 2024 uloženy do „/tmp/rok“: 1 z 1.\n"}),
    [](const ::testing::TestParamInfo<PripadRoku>& i) { return std::to_string(i.index); });

// A folder whose name holds "%1" is said as it is, not filled in with the counts.
TEST(OznamRok, SaysTheFolderAsItIsNamed) {
  cli::UkladaniRoku rok(1);
  ASSERT_TRUE(rok.dalsi([] { return cli::Ulozeni::ulozen(); }));
  std::FILE* vystup = std::tmpfile();
  std::FILE* chyby = std::tmpfile();
  ASSERT_TRUE(vystup && chyby);
  EXPECT_EQ(cli::OznamRok(rok.vysledek(), 2024, "/tmp/a%1b", vystup, chyby), 0);
  EXPECT_EQ(precti(vystup), "Faktury roku 2024 uloženy do „/tmp/a%1b“: 1 z 1.\n");
  std::fclose(vystup);
  std::fclose(chyby);
}

// Scripts and the usage text rely on the numbers.
TEST(KodUkonceni, KeepsItsNumbers) {
  EXPECT_EQ(cli::kHotovo, 0);
  EXPECT_EQ(cli::kChyba, 1);
  EXPECT_EQ(cli::kPouziti, 2);
  EXPECT_EQ(cli::kCastecne, 3);
}

}  // namespace
