// What every command with no window does with a year: the file names of its documents, the
// end it says and the exit status a script reads.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/JmenaSouboru.h"
#include "cli/KodUkonceni.h"
#include "cli/UkladaniRoku.h"
#include "common/UlozeniSouboru.h"
#include "tests/SouboryVTestu.h"

namespace {

// ---- File names -------------------------------------------------------------------------

struct PripadJmen {
  // vlastni holds each document's Id with the name it would get; vyhrazena holds names already
  // taken by other files. ocekavana is the result, in the order of vlastni.
  const char* nazev;
  std::vector<std::pair<int, QString>> vlastni;
  QStringList vyhrazena;
  QStringList ocekavana;
};

void PrintTo(const PripadJmen& p, std::ostream* os) { *os << p.nazev; }

class RozlisenaJmenaTest : public ::testing::TestWithParam<PripadJmen> {};

// Besides the exact names, checks that no two names, reserved ones included, are equal after case
// folding.
TEST_P(RozlisenaJmenaTest, NoTwoFilesOfAYearShareAName) {
  const PripadJmen& p = GetParam();
  const QStringList jmena = cli::RozlisenaJmena(p.vlastni, p.vyhrazena);
  EXPECT_EQ(jmena, p.ocekavana);
  QStringList vse = jmena + p.vyhrazena;
  for (QString& j : vse) j = j.toCaseFolded();
  vse.removeDuplicates();
  EXPECT_EQ(vse.size(), jmena.size() + p.vyhrazena.size()) << "a name given twice";
}

// A clash is settled by Id, not by order: the lowest Id keeps the name and every other gets "-Id"
// before the last dot. For example, {5, "X2024_001.pdf"} and {3, "x2024_001.pdf"} give
// "X2024_001-5.pdf" and "x2024_001.pdf". Against a reserved name even the lowest Id gets its
// suffix, and the extension keeps its case.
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
  // Writing left the position at the end, so the stream is rewound. It is then read in 256-byte
  // pieces and decoded as UTF-8.
  std::rewind(f);
  QByteArray b;
  char kus[256];
  size_t n;
  while ((n = std::fread(kus, 1, sizeof kus, f)) > 0) b.append(kus, qsizetype(n));
  return QString::fromUtf8(b);
}

struct PripadRoku {
  const char* nazev;
  // The outcome each document's save returns, in turn.
  std::vector<cli::Ulozeni> dokladu;  // how each document's save ends, in turn
  // The overview file: its name, whether it was saved, and the fault text when its save failed. No
  // name means no overview.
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
  // The progress callback gets the documents done so far and the total.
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

  // Temporary streams take what OznamRok would print to standard output and standard error.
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

// Status 0 means all saved. Status 3 means something went short, even when every document was
// refused. Status 1 means a stop before any was saved, and then standard output stays empty.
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

// ---- Documents whose files are saved in batches ------------------------------------------

// One letter a document: f its file saved; r refused; x its file added, then refused; s the
// year stopped while it was made; d its file added, then a folder taking its name, so that
// the file cannot be put in place when its batch is done.
struct PripadDavek {
  // doklady holds one letter per document, as described above; kod is the exit status OznamRok
  // must give.
  const char* nazev;
  std::string doklady;
  int kod;
};

void PrintTo(const PripadDavek& p, std::ostream* os) { *os << p.nazev; }

class DavkyRokuTest : public ::testing::TestWithParam<PripadDavek> {
 protected:
  QTemporaryDir slozka;
  // Names count from 1 and are padded to four digits, so i = 0 gives "0001.isdoc" and the listing
  // order matches the document order.
  QString soubor(int i) const {
    return slozka.filePath(QString("%1.isdoc").arg(i + 1, 4, 10, QChar('0')));
  }
  // Each document's file has its own content, so a file in the wrong place would show.
  static QByteArray obsah(int i) { return "doklad " + QByteArray::number(i + 1); }
};

// What one by one would give, whatever the batches: the documents told in their order up to
// the one that stopped the year, each saved one in place with its content when it is told, the
// refused ones said in order, nothing after the stop and no temporary.
TEST_P(DavkyRokuTest, TellAndSaveAsOneByOne) {
  const std::string& d = GetParam().doklady;
  const int celkem = int(d.size());
  // The first "s" or "d" ends the year. Only the documents before it are told, since a "d" is
  // found only when its batch is put in place.
  const size_t konec = d.find_first_of("sd");
  const int tellable = konec == std::string::npos ? celkem : int(konec);
  std::vector<int> ocekavanyPrubeh;
  QStringList ocekavaneSoubory, ocekavaneOdmitnute;
  for (int i = 0; i < tellable; ++i) {
    ocekavanyPrubeh.push_back(i + 1);
    if (d[size_t(i)] == 'f') ocekavaneSoubory << QFileInfo(soubor(i)).fileName();
    if (d[size_t(i)] == 'r' || d[size_t(i)] == 'x')
      ocekavaneOdmitnute << QString("Doklad %1 odmítnut.").arg(i + 1);
  }

  std::vector<int> prubeh;
  // When a document is told, its file must already be in place with its content: telling waits
  // until the file's batch has been put in place.
  cli::UkladaniRoku rok(celkem, [&](int h, int c) {
    EXPECT_EQ(c, celkem);
    prubeh.push_back(h);
    if (d[size_t(h - 1)] == 'f') {
      EXPECT_EQ(obsahSouboru(soubor(h - 1)), obsah(h - 1)) << "told before in place: " << h;
    }
  });
  // Counts the documents whose callback reported them saved. Before each call, rok.ulozeno() must
  // match it, whether or not their batch is in place yet.
  int naCeste = 0;
  for (int i = 0; i < celkem; ++i) {
    EXPECT_EQ(rok.ulozeno(), naCeste) << i;
    const char c = d[size_t(i)];
    const bool dal = rok.dalsi([&](DavkaSouboru& davka) {
      // "r" and "s" return before adding a file; "x" adds one and then refuses, so the added file
      // must be dropped.
      if (c == 'r') return cli::Ulozeni::odmitnut(QString("Doklad %1 odmítnut.").arg(i + 1));
      if (c == 's') return cli::Ulozeni::zastaven("Plno.");
      EXPECT_TRUE(davka.pridej(soubor(i), obsah(i))) << davka.duvod().toStdString();
      if (c == 'x') return cli::Ulozeni::odmitnut(QString("Doklad %1 odmítnut.").arg(i + 1));
      if (c == 'd') {
        // A folder at the target path makes putting the file in place fail later, when its batch
        // is done.
        EXPECT_TRUE(QDir().mkdir(soubor(i)));
      }
      ++naCeste;
      return cli::Ulozeni::ulozen();
    });
    if (!dal) break;
  }
  const cli::VysledekRoku v = rok.vysledek();
  EXPECT_EQ(prubeh, ocekavanyPrubeh);
  EXPECT_EQ(v.ulozeno, ocekavaneSoubory.size());
  EXPECT_EQ(v.odmitnute, ocekavaneOdmitnute);
  if (konec == std::string::npos) {
    EXPECT_EQ(v.duvodZastaveni, "");
  } else {
    // An "s" stops with the callback's own reason. A "d" stops with the placing fault, which names
    // that document's file.
    EXPECT_EQ(v.duvodZastaveni, d[konec] == 's' ? QString("Plno.")
                                                : "Soubor „" + soubor(int(konec)) +
                                                      "“ nelze uložit: Na tomto místě je složka.");
    // After a stop nothing more is tried.
    EXPECT_FALSE(rok.dalsi([](DavkaSouboru&) {
      ADD_FAILURE() << "tried after the stop";
      return cli::Ulozeni::ulozen();
    }));
  }

  QStringList vSlozce;
  // The folder made for a "d" is skipped. What remains must be exactly the told files, with
  // nothing temporary.
  for (const QString& s : vseVeSlozce(slozka.path()))
    if (!QFileInfo(slozka.filePath(s)).isDir()) vSlozce << s;
  EXPECT_EQ(vSlozce, ocekavaneSoubory) << "only the files told, no temporary";

  std::FILE* vystup = std::tmpfile();
  std::FILE* chyby = std::tmpfile();
  ASSERT_TRUE(vystup && chyby);
  // No overview is passed here.
  EXPECT_EQ(cli::OznamRok(v, 2024, slozka.path(), vystup, chyby), GetParam().kod);
  std::fclose(vystup);
  std::fclose(chyby);
}

std::string krat(int n, char c) { return std::string(size_t(n), c); }
// The cases are built around the batch size, so that stops fall in the first batch, in a later one
// and at a batch's start. For example, 2 * kDavka + 22 files take two full batches and part of a
// third.
constexpr int kDavka = cli::UkladaniRoku::kSouboruVDavce;

INSTANTIATE_TEST_SUITE_P(
    Tabulka, DavkyRokuTest,
    ::testing::Values(
        PripadDavek{"files over several batches", krat(2 * kDavka + 22, 'f'), cli::kHotovo},
        PripadDavek{"refusals keep their places", "frfrr" + krat(kDavka, 'f') + "rf",
                    cli::kCastecne},
        PripadDavek{"a refused document's file is dropped", "fxf" + krat(kDavka, 'f') + "x",
                    cli::kCastecne},
        PripadDavek{"a stop while making counts those before",
                    krat(kDavka + 6, 'f') + "s" + krat(5, 'f'), cli::kCastecne},
        PripadDavek{"a stop before any is saved", "rrs" + krat(3, 'f'), cli::kChyba},
        PripadDavek{"a file not put in place in the first batch", "ffd" + krat(kDavka + 30, 'f'),
                    cli::kCastecne},
        PripadDavek{"a file not put in place first of all", "d" + krat(kDavka + 3, 'f'),
                    cli::kChyba},
        PripadDavek{"a file not put in place in a later batch",
                    krat(kDavka + 10, 'f') + "rd" + krat(kDavka + 5, 'f'), cli::kCastecne},
        PripadDavek{"a file not put in place at the start of a batch",
                    krat(kDavka, 'f') + "d" + krat(3, 'f'), cli::kCastecne},
        PripadDavek{"only refusals", "rrr", cli::kCastecne}),
    [](const ::testing::TestParamInfo<PripadDavek>& i) { return std::to_string(i.index); });

// A folder whose name holds "%1" is said as it is, not filled in with the counts.
TEST(OznamRok, SaysTheFolderAsItIsNamed) {
  // A year of one document, with no progress callback.
  cli::UkladaniRoku rok(1);
  ASSERT_TRUE(rok.dalsi([] { return cli::Ulozeni::ulozen(); }));
  std::FILE* vystup = std::tmpfile();
  std::FILE* chyby = std::tmpfile();
  ASSERT_TRUE(vystup && chyby);
  // "%1" in the folder must be printed literally, not filled in as a QString::arg placeholder
  // would be.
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
