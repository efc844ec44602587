// The ISDOC export from the command line: the built program run as a user runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <ostream>

#include "common/UlozeniSouboru.h"
#include "common/ZamekSlozky.h"
#include "db/Databaze.h"
#include "isdoc/PrikazISDOC.h"
#include "isdoc/ZapisISDOC.h"
#include "tests/ISDOCVTestu.h"
#include "tests/ProgramBezOkna.h"
#include "tests/SouboryVTestu.h"

namespace {

// ProgramBezOkna pointed at the built program through the TARVION_PROGRAM macro. It also holds the
// settings that data() writes next to the database. The constructor fills them with a VAT payer
// and a bank account, so the supplier part of each exported document has every field set.
class ProgramVeSlozce : public ProgramBezOkna {
 public:
  ProgramVeSlozce() : ProgramBezOkna(QStringLiteral(TARVION_PROGRAM)) {
    nastaveni.NazevSubjektu = "Truhlářství Dvořák";
    // The IC set here is the one the first test passes to UUIDFaktury to predict the exported
    // UUID.
    nastaveni.IC = "27074358";
    nastaveni.DIC = "CZ27074358";
    nastaveni.Platce = true;
    nastaveni.CisloUctu = "2800123456";
    nastaveni.SmerovyKod = "2010";
  }

  // The settings file and a database with the invoices given as (number, currency).
  void data(const std::vector<std::pair<QString, QString>>& faktury) {
    // The settings are saved, then a fresh database is created and opened under cesta(). An ASSERT
    // that fails here returns only from data(), not from the test. The test's later checks then
    // report what is missing.
    UlozitNastaveni(cesta("Tarvion.ini"), nastaveni);
    ASSERT_TRUE(db::ZalozitDatabazi(cesta("Tarvion.mdb")));
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevri(cesta("Tarvion.mdb")));
    // Every invoice gets the same two items, so every document has the same totals; only the
    // number and the currency differ. The customer name holds "&", which has to come back
    // unchanged through XML escaping.
    for (const auto& [cislo, mena] : faktury)
      ZalozFakturu(spojeni, nastaveni, cislo,
                   {{"Konzultace", 2, 1250.5, 21, "K01", "hod"}, {"Kniha", 1, 199.9, 12}},
                   {{"Mena", mena}, {"Nazev1", "Alfa & syn"}});
  }

  // Public so that tests and data() share one copy; tests that need other settings write their own
  // file instead.
  TNastaveni nastaveni;
};

// False when stat fails, for example on a missing path, so a vanished pipe fails the check. stat
// follows symlinks.
bool jeRoura(const QString& cesta) {
  struct stat s {};
  return ::stat(QFile::encodeName(cesta).constData(), &s) == 0 && S_ISFIFO(s.st_mode);
}

// Same as jeRoura, but for a character device such as /dev/full.
bool jeZarizeni(const QString& cesta) {
  struct stat s {};
  return ::stat(QFile::encodeName(cesta).constData(), &s) == 0 && S_ISCHR(s.st_mode);
}

// Invoices 20240001… of the year, n of them.
std::vector<std::pair<QString, QString>> rok2024(int n) {
  // Numbers are zero-padded to four digits: i = 7 gives "20240007". Up to n = 9999 each number
  // keeps the 8-character form whose last eight characters start with the year.
  std::vector<std::pair<QString, QString>> f;
  for (int i = 1; i <= n; ++i) f.emplace_back(QString("2024%1").arg(i, 4, 10, QChar('0')), "CZK");
  return f;
}

// Each test gets its own program folder from ProgramVeSlozce and its own empty output folder, cil.
// QTemporaryDir deletes that folder when the fixture is destroyed.
class PrikazISDOCTest : public ::testing::Test {
 protected:
  // Stops the test at once if the built program cannot run, and names the path the macro points
  // to.
  void SetUp() override { ASSERT_TRUE(program.pripraveno()) << TARVION_PROGRAM; }
  ProgramVeSlozce program;
  QTemporaryDir cil;
};

TEST_F(PrikazISDOCTest, OneInvoiceByNumberGoesIntoTheFileWithoutADisplay) {
  // Two invoices, so the export has to pick one by its number rather than take the only one there.
  program.data({{"20240001", "CZK"}, {"20240002", "CZK"}});
  const QString soubor = cil.filePath("f.isdoc");
  // spust runs the program and returns its exit status (kod), standard output (vystup) and
  // standard error (chyby).
  const Beh b = program.spust({"--isdoc", "20240002", "--output", soubor});
  // An ASSERT, so that the file checks below do not run after a failed run; PrintToString shows
  // the whole run in the message.
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  EXPECT_EQ(b.vystup, "Faktura 20240002 uložena do „" + soubor + "“.\n");
  EXPECT_EQ(b.chyby, "");
  // ChybySchematu returns an empty string for a valid document. Comparing it as std::string prints
  // the schema errors in full when it is not empty.
  EXPECT_EQ(ChybySchematu(soubor).toStdString(), "");
  const Uzel d = PrectiISDOC(obsahSouboru(soubor));
  EXPECT_EQ(d["ID"], "20240002");
  // The UUID the test expects is computed from the supplier IC and the invoice number, so it does
  // not depend on the time of export.
  EXPECT_EQ(d["UUID"], isdoc::UUIDFaktury("27074358", "20240002").toString(QUuid::WithoutBraces));
  EXPECT_EQ(d["AccountingSupplierParty/Party/PartyName/Name"], "Truhlářství Dvořák");
  EXPECT_EQ(d["AccountingCustomerParty/Party/PartyName/Name"], "Alfa & syn");
  // Net total is 2 × 1250.5 + 199.9 = 2700.9. VAT is 525.21 + 23.988 = 549.198, rounded to 549, so
  // the total is 3249.90.
  EXPECT_EQ(d["LegalMonetaryTotal/TaxInclusiveAmount"], "3249.90") << "VAT to whole crowns";

  // "--option=value" and a path relative to the working folder do as well.
  const Beh relativne = program.spust({"--isdoc=20240001", "--output=g.isdoc"}, cil.path());
  // The second argument of spust is the working folder, so the relative g.isdoc has to land in
  // cil.
  ASSERT_EQ(relativne.kod, cli::kHotovo) << ::testing::PrintToString(relativne);
  EXPECT_EQ(ChybySchematu(cil.filePath("g.isdoc")).toStdString(), "");
  EXPECT_EQ(PrectiISDOC(obsahSouboru(cil.filePath("g.isdoc")))["ID"], "20240001");
}

TEST_F(PrikazISDOCTest, AYearGoesIntoTheFolderFileByFileWithItsProgress) {
  // The year is read from the number: 20230001 falls in 2023 and is left out. "X2024/002" ends in
  // "2024/002", so it belongs to 2024 even with its prefix and slash.
  program.data(
      {{"20240001", "CZK"}, {"20230001", "CZK"}, {"X2024/002", "CZK"}, {"20240003", "CZK"}});
  const Beh b = program.spust({"--isdoc-year", "2024", "--output", cil.path()});
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  // One progress line per file, counted against the invoices found; the summary gives files saved
  // of invoices found.
  EXPECT_EQ(b.vystup, "1/3\n2/3\n3/3\nFaktury roku 2024 uloženy do „" + cil.path() + "“: 3 z 3.\n");
  EXPECT_EQ(b.chyby, "");
  // Hidden files are listed too, so a leftover dot-named temporary would make the comparison below
  // fail.
  const QStringList soubory = QDir(cil.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  // The slash in "X2024/002" becomes an underscore in the file name. The list is sorted by name,
  // not by invoice.
  EXPECT_EQ(soubory, (QStringList{"20240001.isdoc", "20240003.isdoc", "X2024_002.isdoc"}));
  for (const QString& s : soubory)
    EXPECT_EQ(ChybySchematu(cil.filePath(s)).toStdString(), "") << s.toStdString();
}

TEST_F(PrikazISDOCTest, AYearWithAnInvoiceInEuroExportsTheRestAndSaysWhy) {
  // Only the middle invoice is in euros, so the run has to go past it and still save the third.
  program.data({{"20240001", "CZK"}, {"20240002", "EUR"}, {"20240003", "CZK"}});
  const Beh b = program.spust({"--isdoc-year", "2024", "--output", cil.path()});
  // kCastecne, not kChyba: some files were saved and one invoice was skipped.
  EXPECT_EQ(b.kod, cli::kCastecne) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.startsWith("Fakturu 20240002 nelze uložit ve formátu ISDOC: je v měně EUR."))
      << b.chyby.toStdString();
  EXPECT_TRUE(b.vystup.endsWith("“: 2 z 3.\n")) << b.vystup.toStdString();
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"20240001.isdoc", "20240003.isdoc"}));
}

// ZamekSlozky on the program folder stands for a second running copy. While it is held, the export
// refuses and writes nothing. Leaving the block destroys the lock, and the same command then
// succeeds.
TEST_F(PrikazISDOCTest, AFolderAnotherCopyWorksInIsLeftAlone) {
  program.data({{"20240001", "CZK"}});
  const QString soubor = cil.filePath("f.isdoc");
  {
    ZamekSlozky jinaKopie;
    // cesta("") gives the program folder itself, the folder the running copy would lock.
    ASSERT_EQ(jinaKopie.zamkni(QFile::encodeName(program.cesta("")).constData()),
              ZamekSlozky::Vysledek::Zamceno);
    const Beh b = program.spust({"--isdoc", "20240001", "--output", soubor});
    EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
    EXPECT_TRUE(b.chyby.contains("již běží program Tarvion")) << b.chyby.toStdString();
    EXPECT_FALSE(QFileInfo::exists(soubor));
  }
  const Beh b = program.spust({"--isdoc", "20240001", "--output", soubor});
  EXPECT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
}

// What cannot be exported: a clear Czech message on standard error and a non-zero status.
enum class Priprava { Data, BezDatabaze, BezNastaveni, CiziSoubor };

// One row of the error table: how the program folder is prepared, the arguments, and the expected
// exit status and start of standard error.
struct PripadChyby {
  const char* nazev;
  Priprava priprava;
  std::vector<const char*> argumenty;  // "CIL" stands for the output folder
  // kPouziti is expected for bad command lines; kChyba is expected when the data or the folders
  // are at fault.
  int kod;
  const char* zprava;  // the start of standard error
};

// Lets googletest name a failing case by nazev instead of dumping the raw struct.
void PrintTo(const PripadChyby& p, std::ostream* os) { *os << p.nazev; }

class PrikazISDOCChybaTest : public PrikazISDOCTest,
                             public ::testing::WithParamInterface<PripadChyby> {};

TEST_P(PrikazISDOCChybaTest, SaysWhyInCzechAndEndsWithAStatus) {
  const PripadChyby& p = GetParam();
  // BezDatabaze writes only default settings, so no database file exists. All other cases get the
  // full data first and then change it.
  if (p.priprava != Priprava::BezDatabaze) program.data({{"20240001", "CZK"}});
  if (p.priprava == Priprava::BezDatabaze) UlozitNastaveni(program.cesta("Tarvion.ini"), {});
  // The database is left in place and only the settings go, so this case is about the settings
  // alone.
  if (p.priprava == Priprava::BezNastaveni) QFile::remove(program.cesta("Tarvion.ini"));
  // A file named like the database but holding plain text, so opening it has to fail as not a
  // database.
  if (p.priprava == Priprava::CiziSoubor) {
    QFile::remove(program.cesta("Tarvion.mdb"));
    QFile f(program.cesta("Tarvion.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("toto není databáze");
  }
  QStringList argumenty;
  // Turns "CIL" into the output folder path; "CIL/chybi" becomes a subfolder that does not exist.
  for (const char* a : p.argumenty) argumenty << QString::fromUtf8(a).replace("CIL", cil.path());
  const Beh b = program.spust(argumenty);
  EXPECT_EQ(b.kod, p.kod) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8(p.zprava))) << ::testing::PrintToString(b);
  // A failed run prints nothing on standard output, not even progress.
  EXPECT_EQ(b.vystup, "");
  // Hidden entries are included, so a leftover temporary also counts as something written.
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
      << "nothing written";
  // Looking for a missing database must not create an empty one.
  if (p.priprava == Priprava::BezDatabaze) {
    EXPECT_FALSE(QFileInfo::exists(program.cesta("Tarvion.mdb"))) << "no database created";
  }
}

// Rows with kPouziti fail while reading the arguments. Rows with kChyba fail on the data, the
// database or the folders. "no value" ends with --isdoc and nothing after it. "not a year" gives
// two digits where four are needed.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrikazISDOCChybaTest,
    ::testing::Values(PripadChyby{"no such invoice",
                                  Priprava::Data,
                                  {"--isdoc", "20249999", "--output", "CIL/f.isdoc"},
                                  cli::kChyba,
                                  "Faktura „20249999“ v databázi není."},
                      PripadChyby{"no database",
                                  Priprava::BezDatabaze,
                                  {"--isdoc", "20240001", "--output", "CIL/f.isdoc"},
                                  cli::kChyba,
                                  "Nebyl nalezen soubor databáze „"},
                      PripadChyby{"no settings",
                                  Priprava::BezNastaveni,
                                  {"--isdoc-year", "2024", "--output", "CIL"},
                                  cli::kChyba,
                                  "Nebyl nalezen soubor nastavení „"},
                      PripadChyby{"not a database",
                                  Priprava::CiziSoubor,
                                  {"--isdoc", "20240001", "--output", "CIL/f.isdoc"},
                                  cli::kChyba,
                                  "Soubor „"},
                      PripadChyby{"no output folder",
                                  Priprava::Data,
                                  {"--isdoc-year", "2024", "--output", "CIL/chybi"},
                                  cli::kChyba,
                                  "Složka „"},
                      PripadChyby{"a file in no folder",
                                  Priprava::Data,
                                  {"--isdoc", "20240001", "--output", "CIL/chybi/f.isdoc"},
                                  cli::kChyba,
                                  "Složka „"},
                      PripadChyby{"a year without invoices",
                                  Priprava::Data,
                                  {"--isdoc-year", "2023", "--output", "CIL"},
                                  cli::kChyba,
                                  "V roce 2023 není žádná faktura."},
                      PripadChyby{"no output",
                                  Priprava::Data,
                                  {"--isdoc", "20240001"},
                                  cli::kPouziti,
                                  "Chybí --output SOUBOR.isdoc."},
                      PripadChyby{
                          "both kinds",
                          Priprava::Data,
                          {"--isdoc", "20240001", "--isdoc-year", "2024", "--output", "CIL"},
                          cli::kPouziti,
                          "Zadejte buď --isdoc, nebo --isdoc-year."},
                      PripadChyby{"not a year",
                                  Priprava::Data,
                                  {"--isdoc-year", "24", "--output", "CIL"},
                                  cli::kPouziti,
                                  "„24“ není rok (čtyři číslice)."},
                      PripadChyby{"an unknown option",
                                  Priprava::Data,
                                  {"--isdoc", "20240001", "--output", "CIL", "--tisk"},
                                  cli::kPouziti,
                                  "Neznámý přepínač „--tisk“."},
                      PripadChyby{"no value",
                                  Priprava::Data,
                                  {"--output", "CIL", "--isdoc"},
                                  cli::kPouziti,
                                  "Přepínači chybí hodnota."},
                      PripadChyby{"an argument too many",
                                  Priprava::Data,
                                  {"--isdoc", "20240001", "--output", "CIL/f.isdoc", "navic"},
                                  cli::kPouziti,
                                  "Nečekaný argument „navic“."}));

// ---- Files in the way, full disks, kills -------------------------------------------------

// A file of the same name stays until --force, for one invoice as for a year; with --force
// the whole new document replaces it.
struct PripadPrepsani {
  const char* nazev;
  std::vector<const char*> argumenty;  // "CIL" stands for the output folder
  const char* soubor;                  // the file that is there already
};

// Names the case by nazev in googletest's output.
void PrintTo(const PripadPrepsani& p, std::ostream* os) { *os << p.nazev; }

class PrikazISDOCPrepsaniTest : public PrikazISDOCTest,
                                public ::testing::WithParamInterface<PripadPrepsani> {};

// The first run, without --force, must refuse and leave everything as it was. The second run adds
// --force to the same arguments and must leave a valid document under the old name.
TEST_P(PrikazISDOCPrepsaniTest, AnExistingFileIsReplacedOnlyWithForce) {
  const PripadPrepsani& p = GetParam();
  // Three invoices, so in the year case the file in the way, 20240003.isdoc, comes last. The
  // folder must still hold only that file, so the refusal happens before 20240001 and 20240002 are
  // written.
  program.data(rok2024(3));
  const QString stary = cil.filePath(p.soubor);
  ASSERT_TRUE(zapisSouboru(stary, "starý obsah"));
  QStringList argumenty;
  for (const char* a : p.argumenty) argumenty << QString::fromUtf8(a).replace("CIL", cil.path());

  const Beh b = program.spust(argumenty);
  EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.contains("již existuje")) << b.chyby.toStdString();
  EXPECT_TRUE(b.chyby.contains("Přepíšete") && b.chyby.contains("přepínačem --force."))
      << b.chyby.toStdString();
  EXPECT_EQ(b.vystup, "");
  EXPECT_EQ(vseVeSlozce(cil.path()), QStringList{p.soubor}) << "nothing written";
  // The old content is intact, not partly overwritten.
  EXPECT_EQ(obsahSouboru(stary), "starý obsah");

  const Beh silou = program.spust(argumenty + QStringList{"--force"});
  EXPECT_EQ(silou.kod, cli::kHotovo) << ::testing::PrintToString(silou);
  EXPECT_EQ(ChybySchematu(stary).toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrikazISDOCPrepsaniTest,
    ::testing::Values(
        PripadPrepsani{
            "one invoice", {"--isdoc", "20240002", "--output", "CIL/f.isdoc"}, "f.isdoc"},
        PripadPrepsani{"a year", {"--isdoc-year", "2024", "--output", "CIL"}, "20240003.isdoc"}));

// Only a regular file is ever replaced: a device or a pipe under the name is refused, with
// --force too, before anything is read; nothing waits on the pipe.
struct PripadNeobycejnehoCile {
  const char* nazev;
  std::vector<const char*> argumenty;  // "CIL": the output folder
  const char* zprava;                  // standard error; "CIL" as above
};

// Names the case by nazev in googletest's output.
void PrintTo(const PripadNeobycejnehoCile& p, std::ostream* os) { *os << p.nazev; }

class PrikazISDOCNeobycejnyCilTest : public PrikazISDOCTest,
                                     public ::testing::WithParamInterface<PripadNeobycejnehoCile> {
};

TEST_P(PrikazISDOCNeobycejnyCilTest, IsRefusedAndStaysAsItWas) {
  const PripadNeobycejnehoCile& p = GetParam();
  // Two invoices, so the year run has 20240001 to write before it reaches the pipe named
  // 20240002.isdoc.
  program.data(rok2024(2));
  // The FIFOs have owner read and write only. If the program opened one for writing, it would
  // block with no reader, so the check must not open the pipe.
  for (const char* roura : {"roura.isdoc", "20240002.isdoc"})
    ASSERT_EQ(::mkfifo(QFile::encodeName(cil.filePath(roura)).constData(), 0600), 0);
  QStringList argumenty;
  for (const char* a : p.argumenty) argumenty << QString::fromUtf8(a).replace("CIL", cil.path());
  const Beh b = program.spust(argumenty);
  EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
  // Standard error must hold exactly the message and one newline, nothing more.
  EXPECT_EQ(b.chyby, QString::fromUtf8(p.zprava).replace("CIL", cil.path()) + "\n");
  EXPECT_EQ(b.vystup, "");
  // /dev/full must still be a character device after the run, neither replaced nor removed.
  EXPECT_TRUE(jeZarizeni("/dev/full"));
  EXPECT_TRUE(jeRoura(cil.filePath("roura.isdoc")));
  EXPECT_TRUE(jeRoura(cil.filePath("20240002.isdoc")));
  // No 20240001.isdoc appears, so in the year case every target is checked before the first file
  // is written.
  EXPECT_EQ(vseVeSlozce(cil.path()), (QStringList{"20240002.isdoc", "roura.isdoc"}))
      << "nothing written";
}

// The same message is expected with and without --force: --force only lets a regular file be
// replaced.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrikazISDOCNeobycejnyCilTest,
    ::testing::Values(
        PripadNeobycejnehoCile{
            "/dev/full",
            {"--isdoc", "20240001", "--output", "/dev/full"},
            "„/dev/full“ není obyčejný soubor (je to zařízení, roura nebo soket), nelze ho "
            "nahradit."},
        PripadNeobycejnehoCile{
            "/dev/full with force",
            {"--isdoc", "20240001", "--output", "/dev/full", "--force"},
            "„/dev/full“ není obyčejný soubor (je to zařízení, roura nebo soket), nelze ho "
            "nahradit."},
        PripadNeobycejnehoCile{
            "a pipe with force",
            {"--isdoc", "20240001", "--output", "CIL/roura.isdoc", "--force"},
            "„CIL/roura.isdoc“ není obyčejný soubor (je to zařízení, roura nebo soket), nelze "
            "ho nahradit."},
        PripadNeobycejnehoCile{
            "a pipe among the year's files",
            {"--isdoc-year", "2024", "--output", "CIL", "--force"},
            "„CIL/20240002.isdoc“ není obyčejný soubor (je to zařízení, roura nebo soket), "
            "nelze ho nahradit."}));

// A disk that takes no more (here: a limit on the size of any file the program writes)
// fails the export in Czech, names the file, and keeps the one that was there.
struct PripadPlnehoDisku {
  const char* nazev;
  std::vector<const char*> argumenty;  // "CIL": the output folder
  const char* soubor;                  // there before, and the first the export writes
};

// Names the case by nazev in googletest's output.
void PrintTo(const PripadPlnehoDisku& p, std::ostream* os) { *os << p.nazev; }

class PrikazISDOCPlnyDiskTest : public PrikazISDOCTest,
                                public ::testing::WithParamInterface<PripadPlnehoDisku> {};

TEST_P(PrikazISDOCPlnyDiskTest, FailsInCzechAndKeepsTheOldFile) {
  const PripadPlnehoDisku& p = GetParam();
  // Two invoices. In the year case the old file is the first target, so the failure comes on the
  // first write.
  program.data(rok2024(2));
  const QString stary = cil.filePath(p.soubor);
  ASSERT_TRUE(zapisSouboru(stary, "starý obsah"));
  QStringList argumenty;
  for (const char* a : p.argumenty) argumenty << QString::fromUtf8(a).replace("CIL", cil.path());
  program.omezVelikostSouboru(200);  // an ISDOC document is several kilobytes
  const Beh b = program.spust(argumenty);
  EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.startsWith("Soubor „" + stary + "“ nelze uložit: Soubor je příliš velký.\n"))
      << b.chyby.toStdString();
  // Neither a saved line nor a summary may claim success.
  EXPECT_FALSE(b.vystup.contains("uložen")) << b.vystup.toStdString();
  EXPECT_EQ(obsahSouboru(stary), "starý obsah");
  // Only the old file remains: the partly written temporary is removed after the failure.
  EXPECT_EQ(vseVeSlozce(cil.path()), QStringList{p.soubor}) << "no temporary file left";
}

// --force is given so that the existing file does not stop the run before the write is even tried.
INSTANTIATE_TEST_SUITE_P(Tabulka, PrikazISDOCPlnyDiskTest,
                         ::testing::Values(PripadPlnehoDisku{"one invoice",
                                                             {"--isdoc", "20240001", "--output",
                                                              "CIL/f.isdoc", "--force"},
                                                             "f.isdoc"},
                                           PripadPlnehoDisku{"a year",
                                                             {"--isdoc-year", "2024", "--output",
                                                              "CIL", "--force"},
                                                             "20240001.isdoc"}));

// A disk that fills up part way through a year: what was saved is said and counted, with the
// file that could not be written, and the status is "partly".
TEST_F(PrikazISDOCTest, AYearStoppedByAFullDiskSaysHowFarItGot) {
  // MalyDisk mounts a small tmpfs of the given size; the test is skipped where that cannot be
  // done.
  MalyDisk disk(48);
  if (!disk.pripojeno()) GTEST_SKIP() << "no tmpfs can be mounted here";
  // Twenty invoices, more than the small disk can hold, so it fills up part way through.
  program.data(rok2024(20));
  const Beh b = program.spust({"--isdoc-year", "2024", "--output", disk.cesta()});
  EXPECT_EQ(b.kod, cli::kCastecne) << ::testing::PrintToString(b);
  const QStringList soubory = vseVeSlozce(disk.cesta());
  // At least one file saved and not all twenty, or the case being tested did not happen.
  ASSERT_GT(soubory.size(), 0);
  ASSERT_LT(soubory.size(), 20);
  // With five files saved, the failing one is 20240006.isdoc. This assumes the invoices are
  // written in number order, as the progress lines show.
  const QString dalsi =
      disk.cesta(QString("2024%1.isdoc").arg(soubory.size() + 1, 4, 10, QChar('0')));
  // The exact error names the file that failed and says the rest of the year was not saved.
  EXPECT_EQ(b.chyby, "Soubor „" + dalsi +
                         "“ nelze uložit: Na disku není místo.\n"
                         "Ukládání se zastavilo; další faktury roku nejsou uloženy.\n");
  // The summary counts only the files saved, out of the 20 invoices of the year.
  EXPECT_TRUE(b.vystup.endsWith(QString("Faktury roku 2024 uloženy do „%1“: %2 z 20.\n")
                                    .arg(disk.cesta())
                                    .arg(soubory.size())))
      << b.vystup.toStdString();
  for (const QString& s : soubory) {
    // A temporary is dot-named, so none may remain after the disk fills.
    EXPECT_FALSE(s.startsWith('.')) << "temporary left: " << s.toStdString();
    EXPECT_EQ(ChybySchematu(disk.cesta(s)).toStdString(), "") << s.toStdString();
  }
}

// What a killed export left in the folder goes the next time an export writes there: our
// temporaries and those of the former writer, never a user's file or a save that runs.
class PrikazISDOCUklidTest : public PrikazISDOCTest,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(PrikazISDOCUklidTest, LeftoversOfAKilledExportGoOnTheNextRun) {
  program.data(rok2024(1));
  // Names the test expects to be removed: a dot-named temporary ending in ".tarvion-" plus a
  // suffix, and "name.isdoc." plus six characters. "f.isdoc.q1W2e3" is removed even in the year
  // run, where f.isdoc is not a target, so removal goes by name pattern.
  const QStringList zbytky{".20240001.isdoc.tarvion-AbC123", "20240001.isdoc.Xy3kQ9",
                           "f.isdoc.q1W2e3"};
  // Near misses the run must keep: a longer suffix, a dot name without ".isdoc", and an extra
  // extension after the suffix.
  const QStringList cizi{"poznamky.isdoc.backup", ".jiny.tarvion-x", "f.isdoc.Xy3kQ9.txt"};
  for (const QString& s : zbytky + cizi) ASSERT_TRUE(zapisSouboru(cil.filePath(s), "zbytek"));
  // A save still in progress; its temporary must survive the cleanup. docasnaCesta gives its path.
  ZapisSouboru bezici(cil.filePath("druhy.isdoc"));  // another program's save, still running
  ASSERT_TRUE(bezici.otevri());

  // Splitting comes before "CIL" is replaced, so a folder path containing spaces still stays one
  // argument.
  QStringList argumenty = QString::fromUtf8(GetParam()).split(' ');
  argumenty.replaceInStrings("CIL", cil.path());
  const Beh b = program.spust(argumenty);
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  for (const QString& s : zbytky)
    EXPECT_FALSE(QFileInfo::exists(cil.filePath(s))) << s.toStdString();
  for (const QString& s : cizi) EXPECT_TRUE(QFileInfo::exists(cil.filePath(s))) << s.toStdString();
  EXPECT_TRUE(QFileInfo::exists(bezici.docasnaCesta()));
}

INSTANTIATE_TEST_SUITE_P(Tabulka, PrikazISDOCUklidTest,
                         ::testing::Values("--isdoc 20240001 --output CIL/f.isdoc",
                                           "--isdoc-year 2024 --output CIL"));

// The program killed at random moments of a year's export: no file under a final name is
// ever cut, and the next run leaves no temporary behind.
TEST_F(PrikazISDOCTest, AKilledExportNeverLeavesACutFileAndTheNextRunClearsUp) {
  // 150 invoices, so the export runs long enough to be killed in the middle.
  program.data(rok2024(150));
  // Whatever is not a document under its final name, by any writer's naming.
  const auto docasny = [](const QString& j) { return j.startsWith('.') || !j.endsWith(".isdoc"); };
  // A fixed seed makes the kill times repeat from run to run.
  QRandomGenerator nahoda(20241213);
  int zabiti = 0;
  int docasnychPoZabiti = 0;
  // Eight rounds, each with --force over the files the previous round left.
  for (int kolo = 0; kolo < 8; ++kolo) {
    auto p = program.spustNaPozadi({"--isdoc-year", "2024", "--output", cil.path(), "--force"});
    // The polling loop that follows waits for the first file to appear, up to about 2000 sleeps of
    // one millisecond.
    ASSERT_TRUE(p->waitForStarted());
    // Once the files begin to come, a random while later, at the first temporary seen.
    for (int i = 0;
         i < 2000 && vseVeSlozce(cil.path()).isEmpty() && p->state() == QProcess::Running; ++i)
      QThread::msleep(1);
    // bounded(0, 40) excludes 40, so the delay is 0 to 39 ms.
    QThread::msleep(nahoda.bounded(0, 40));
    // Polls until a temporary shows up, so the kill is likely to land in the middle of a save.
    for (int i = 0; i < 20000 && p->state() == QProcess::Running; ++i) {
      const QStringList jmena = vseVeSlozce(cil.path());
      if (std::any_of(jmena.begin(), jmena.end(), docasny)) break;
    }
    // The process may already have finished; only a live process is killed and counted.
    if (p->state() == QProcess::Running) {
      p->kill();
      ++zabiti;
    }
    p->waitForFinished();
    // Temporaries are only counted. Every final-named file must be complete, ending with
    // "</Invoice>".
    for (const QString& s : vseVeSlozce(cil.path())) {
      if (docasny(s)) {
        ++docasnychPoZabiti;
        continue;
      }
      EXPECT_TRUE(obsahSouboru(cil.filePath(s)).trimmed().endsWith("</Invoice>"))
          << "cut file " << s.toStdString() << " in round " << kolo;
    }
  }
  // Recorded in the test report, to show how many rounds were really cut short.
  RecordProperty("zabiti", zabiti);
  RecordProperty("docasnychPoZabiti", docasnychPoZabiti);
  // One uninterrupted run must end with exactly the 150 documents and nothing else.
  const Beh b = program.spust({"--isdoc-year", "2024", "--output", cil.path(), "--force"});
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  const QStringList soubory = vseVeSlozce(cil.path());
  EXPECT_EQ(soubory.size(), 150);
  for (const QString& s : soubory) EXPECT_FALSE(docasny(s)) << "left: " << s.toStdString();
}

// A database another program keeps locked is said to be busy, not foreign or damaged.
TEST_F(PrikazISDOCTest, ABusyDatabaseIsSaidToBeBusy) {
  program.data(rok2024(1));
  db::Pripojeni jinyProgram;
  ASSERT_TRUE(jinyProgram.otevri(program.cesta("Tarvion.mdb")));
  // The open exclusive transaction with a pending update keeps the database locked while the
  // export runs; jinyProgram holds it until the test ends.
  jinyProgram.proved("BEGIN EXCLUSIVE");
  jinyProgram.proved("UPDATE Faktura SET Komentar1 = 'x'");
  const Beh b = program.spust({"--isdoc", "20240001", "--output", cil.filePath("f.isdoc")});
  EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
  // The error must name the database file and say it is busy, rather than calling it foreign or
  // damaged.
  EXPECT_EQ(b.chyby, "Soubor „" + program.cesta("Tarvion.mdb") +
                         "“ nelze otevřít: Databázi právě používá jiný program. Zkuste to znovu, "
                         "až ji uvolní.\n");
  EXPECT_FALSE(QFileInfo::exists(cil.filePath("f.isdoc")));
}

// JePrikazISDOC decides from argv whether to run without a window. --output alone is not enough, a
// longer option such as --isdocx does not count, and the "=value" form and any order do.
TEST(PrikazISDOC, OnlyTheExportOptionsKeepTheWindowAway) {
  const char* okno[] = {"Tarvion"};
  const char* vystup[] = {"Tarvion", "--output", "x"};
  const char* faktura[] = {"Tarvion", "--isdoc", "1", "--output", "x"};
  const char* rok[] = {"Tarvion", "--output=x", "--isdoc-year=2024"};
  const char* podobny[] = {"Tarvion", "--isdocx"};
  EXPECT_FALSE(isdoc::JePrikazISDOC(1, okno));
  EXPECT_FALSE(isdoc::JePrikazISDOC(3, vystup));
  EXPECT_TRUE(isdoc::JePrikazISDOC(5, faktura));
  EXPECT_TRUE(isdoc::JePrikazISDOC(3, rok));
  EXPECT_FALSE(isdoc::JePrikazISDOC(2, podobny));
}

}  // namespace
