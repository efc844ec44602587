// Documents as PDF from the command line: the built program in a program folder of its own,
// with the bundled templates, no window and no display.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <ostream>

#include "common/UlozeniSouboru.h"
#include "common/ZamekSlozky.h"
#include "db/Databaze.h"
#include "pdf/PrikazPDF.h"
#include "settings/NastaveniDatabaze.h"
#include "tests/FakturaVTestu.h"
#include "tests/ProgramBezOkna.h"
#include "tests/ServerVTestu.h"
#include "tests/SouboryVTestu.h"

namespace {

// Builds a QString from a UTF-8 literal, so the Czech expected texts with diacritics compare
// character for character with what the program prints.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Extracts the text of a PDF with pdftotext in layout mode, writing to standard output ("-"), and
// waits up to 60 s. If the tool cannot start or the file is missing, the output is empty, so a
// later contains() check fails instead of the test crashing.
QString pdfText(const QString& soubor) {
  QProcess p;
  p.start("pdftotext", {"-layout", soubor, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Uses stat, which follows symlinks, and compares only the file-type bits of st_mode. A path that
// cannot be stat'ed counts as not of the type.
bool jeTyp(const QString& cesta, mode_t typ) {
  struct stat s {};
  return ::stat(QFile::encodeName(cesta).constData(), &s) == 0 && (s.st_mode & S_IFMT) == typ;
}

// Replaces every "CIL" in each argument with the output folder. For example, "CIL/roura.pdf" with
// the folder /tmp/x becomes "/tmp/x/roura.pdf"; arguments without "CIL" pass through unchanged.
QStringList argumentyS(const std::vector<const char*>& argumenty, const QString& cil) {
  QStringList a;
  for (const char* x : argumenty) a << QString::fromUtf8(x).replace("CIL", cil);
  return a;
}

// Runs the built program with the settings of a VAT payer that has a bank account. The bundled
// .fr3 templates are copied into the Ses subfolder of the program's folder, so the program finds
// its templates there and not in the source tree.
class ProgramVeSlozce : public ProgramBezOkna {
 public:
  ProgramVeSlozce() : ProgramBezOkna(QStringLiteral(TARVION_PROGRAM)) {
    nastaveni.NazevSubjektu = u8("Truhlářství Dvořák");
    nastaveni.IC = "27074358";
    nastaveni.DIC = "CZ27074358";
    nastaveni.Platce = true;
    nastaveni.CisloUctu = "19-2000145399";
    nastaveni.SmerovyKod = "0800";
    // The folder is created first because QFile::copy does not create missing folders. Only *.fr3
    // files are copied.
    QDir().mkpath(cesta("Ses"));
    for (const QFileInfo& s :
         QDir(QStringLiteral(TARVION_ZDROJE "/resources/Ses")).entryInfoList({"*.fr3"}))
      QFile::copy(s.absoluteFilePath(), cesta("Ses/" + s.fileName()));
  }

  // Invoices 20240001… paid by transfer, n of them.
  void rok2024(int n) {
    // Pads the sequence number to four digits: i = 7 gives "20240007". Every invoice gets the
    // payment form "PP".
    std::vector<std::pair<QString, QString>> f;
    for (int i = 1; i <= n; ++i)
      f.emplace_back(QString("2024%1").arg(i, 4, 10, QChar('0')), QStringLiteral("PP"));
    data(f);
  }

  // The settings file and a database with the invoices given as (number, payment form).
  void data(const std::vector<std::pair<QString, QString>>& faktury) {
    // The settings file is written before the database is created. An ASSERT in this void helper
    // ends only the helper, not the calling test, so the caller's later checks report the
    // follow-on failure.
    UlozitNastaveni(cesta("Tarvion.ini"), nastaveni);
    ASSERT_TRUE(db::ZalozitDatabazi(cesta("Tarvion.mdb")));
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevri(cesta("Tarvion.mdb")));
    // Each invoice gets the same two items: 2 × 1250.5 at 21 % with a code and unit, and 1 × 199.9
    // at 12 %. The variable symbol equals the invoice number, so printed texts and QR data can be
    // checked against the number.
    for (const auto& [cislo, forma] : faktury)
      ZalozFakturu(spojeni, nastaveni, cislo,
                   {{u8("Konzultace"), 2, 1250.5, 21, "K01", "hod"}, {u8("Kniha"), 1, 199.9, 12}},
                   {{"FormaUhrady", forma},
                    {"Nazev1", u8("Alfa & syn")},
                    {"VariabilniSymbol", cislo},
                    {"DatumUhrady", "2024-03-20"}});
  }

  // Filled in by the constructor. It is saved by data() and also handed to ZalozFakturu by tests
  // that add invoices of their own.
  TNastaveni nastaveni;
};

// gtest builds a new fixture for each test, so every test gets a fresh program folder and an empty
// temporary output folder, and both are gone afterwards.
class PrikazPDFTest : public ::testing::Test {
 protected:
  // Stops the test before its body when the program is not ready, printing the program's path.
  void SetUp() override { ASSERT_TRUE(program.pripraveno()) << TARVION_PROGRAM; }
  ProgramVeSlozce program;
  QTemporaryDir cil;
};

TEST_F(PrikazPDFTest, OneInvoiceInEachVariantWithoutADisplay) {
  // A transfer invoice for the variants and a cash ("H") invoice for the cash receipt later on.
  program.data({{"20240001", "PP"}, {"20240002", "H"}});
  // Each case pairs the extra options with the heading its document must show. "--variant=6"
  // checks the joined form of the option next to the separated ones.
  const struct {
    QStringList volby;
    const char* nadpis;
  } pripady[] = {
      {{}, "FAKTURA - DAŇOVÝ DOKLAD"},         {{"--variant", "2"}, "PROFORMA FAKTURA"},
      {{"--variant", "4"}, "DOBROPIS"},        {{"--variant=6"}, "DODACÍ LIST"},
      {{"--variant", "10"}, "CENOVÁ NABÍDKA"},
  };
  for (const auto& p : pripady) {
    // The file is removed before each case, because an existing output is refused without --force.
    // Each case must also produce its own PDF, not leave the previous one behind.
    const QString soubor = cil.filePath("f.pdf");
    QFile::remove(soubor);
    // The variant options are appended after --output, so the option order is not fixed.
    const Beh b = program.spust(QStringList{"--pdf", "20240001", "--output", soubor} + p.volby);
    ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
    // Standard output is checked exactly, with the path inside the Czech quotation marks.
    EXPECT_EQ(b.vystup, "Faktura 20240001 uložena do „" + soubor + "“.\n");
    EXPECT_EQ(b.chyby, "");
    const QString text = pdfText(soubor);
    EXPECT_TRUE(text.contains(u8(p.nadpis))) << p.nadpis << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("20240001")) << text.toStdString();
    // The usual permissions, not those of a private temporary file.
    EXPECT_TRUE(QFile::permissions(soubor) & QFileDevice::ReadOther);
  }
  // Lists hidden files too, so a leftover dot-temporary from any of the five runs would show up
  // next to f.pdf.
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.pdf"})
      << "no temporary file left behind";

  const QString prijmovy = cil.filePath("p.pdf");
  // A relative --output is given, with the temporary folder as the run's working directory. The
  // file is then looked for at cil/p.pdf, which shows the relative name is resolved against the
  // working directory.
  const Beh b =
      program.spust({"--pdf", "20240002", "--cash-receipt", "--output=p.pdf"}, cil.path());
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  const QString text = pdfText(prijmovy);
  // 2 × 1250.50 + 21 % and 199.90 + 12 %, VAT to whole crowns: 3249.90 → in words 3250.
  EXPECT_TRUE(text.contains(u8("třitisícedvěstěpadesát"))) << text.toStdString();
}

// A corrective document prints with its own template whatever tax variant is asked for; a VAT
// payer's invoice in euros without a rate is refused with what to do, and nothing is written.
TEST_F(PrikazPDFTest, ACorrectiveDocumentUsesItsTemplateAndAForeignInvoiceNeedsItsRate) {
  // The only invoice from data() is 20240001; the corrective document below refers to it by id 1
  // and by number.
  program.data({{"20240001", "PP"}});
  {
    // The braces close this connection before the program is started on the same database.
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevri(program.cesta("Tarvion.mdb")));
    // A negative quantity makes the corrective document a refund. It carries the number and the
    // reason that the printout must show.
    ZalozFakturu(spojeni, program.nastaveni, "OD20240001",
                 {{u8("Konzultace"), -1, 1250.5, 21, "K01", "hod"}},
                 {{"Id_Opravovana", 1},
                  {"CisloOpravovane", "20240001"},
                  {"DuvodOpravy", u8("Sleva za pozdní dodání")},
                  {"Nazev1", u8("Alfa & syn")}});
    // A euro invoice with no exchange rate (Kurz), for the refusal further down.
    ZalozFakturu(spojeni, program.nastaveni, "20240002", {{u8("Konzultace"), 2, 100, 21}},
                 {{"Mena", "EUR"}, {"Nazev1", u8("Alfa & syn")}});
  }
  // No variant, variant 3 and variant 4 must all give the same corrective template.
  for (const QStringList& volby :
       {QStringList{}, QStringList{"--variant", "3"}, QStringList{"--variant", "4"}}) {
    const QString soubor = cil.filePath("od.pdf");
    // --force is needed from the second round on, because od.pdf is then already there.
    const Beh b =
        program.spust(QStringList{"--pdf", "OD20240001", "--output", soubor, "--force"} + volby);
    ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
    const QString text = pdfText(soubor);
    for (const char* ma : {"OPRAVNÝ DAŇOVÝ DOKLAD", "OD20240001", "k daňovému dokladu č. 20240001",
                           "Důvod opravy: Sleva za pozdní dodání", "K vrácení:"})
      EXPECT_TRUE(text.contains(u8(ma))) << ma << "\n" << text.toStdString();
    // The corrective template must not fall back to the credit-note heading, the payment QR or an
    // amount to pay.
    for (const char* nema : {"DOBROPIS", "QR", "K úhradě"})
      EXPECT_FALSE(text.contains(u8(nema))) << nema << "\n" << text.toStdString();
  }

  const QString soubor = cil.filePath("eur.pdf");
  // Without --variant the invoice prints as a tax document, which needs the rate. It is refused
  // with kChyba and the exact instruction, and the output file is never created.
  const Beh b = program.spust({"--pdf", "20240002", "--output", soubor});
  EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
  EXPECT_EQ(b.chyby, u8("Faktura 20240002 je v měně EUR a daňový doklad v cizí měně musí uvádět "
                        "DPH v korunách. Vyplňte v hlavičce faktury kurz (Kurz) a tiskněte "
                        "znovu.\n"));
  EXPECT_FALSE(QFile::exists(soubor));
  // A proforma is no tax document.
  const Beh proforma = program.spust({"--pdf", "20240002", "--variant", "2", "--output", soubor});
  EXPECT_EQ(proforma.kod, cli::kHotovo) << ::testing::PrintToString(proforma);
}

// A year leaves out the invoice that cannot be a tax document without its rate, even as the
// first, and prints the rest, the corrective document with its own template.
TEST_F(PrikazPDFTest, AYearLeavesOutAForeignInvoiceWithoutARate) {
  // Here data() makes 20240002, which gets id 1; the corrective document below refers to it by
  // that id and number.
  program.data({{"20240002", "PP"}});
  {
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevri(program.cesta("Tarvion.mdb")));
    ZalozFakturu(spojeni, program.nastaveni, "20240001", {{u8("Konzultace"), 2, 100, 21}},
                 {{"Mena", "EUR"}});
    ZalozFakturu(spojeni, program.nastaveni, "OD20240001", {{u8("Konzultace"), -1, 1250.5, 21}},
                 {{"Id_Opravovana", 1}, {"CisloOpravovane", "20240002"}, {"DuvodOpravy", "Sleva"}});
  }
  // One refused invoice among printable ones gives kCastecne rather than kChyba. The message names
  // the refused invoice, and the folder holds only the printable ones and the overview.
  const Beh b = program.spust({"--pdf-year", "2024", "--output", cil.path()});
  EXPECT_EQ(b.kod, cli::kCastecne) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.startsWith(u8("Faktura 20240001 je v měně EUR"))) << b.chyby.toStdString();
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"20240002.pdf", "OD20240001.pdf", "Prehled.pdf"}));
  EXPECT_TRUE(pdfText(cil.filePath("OD20240001.pdf")).contains(u8("OPRAVNÝ DAŇOVÝ DOKLAD")));
}

TEST_F(PrikazPDFTest, AYearGoesFileByFileWithTheOverview) {
  // Four invoices, three of them expected in 2024. 20230001 is left out and X2024/002 is in,
  // although its number does not start with the year.
  program.data({{"20240001", "PP"}, {"20230001", "PP"}, {"X2024/002", "PP"}, {"20240003", "H"}});
  const Beh b = program.spust({"--pdf-year", "2024", "--output", cil.path()});
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  // One "k/3" progress line per saved file, then the summary with the overview's name.
  EXPECT_EQ(b.vystup, "1/3\n2/3\n3/3\nFaktury roku 2024 uloženy do „" + cil.path() +
                          "“: 3 z 3, s přehledem Prehled.pdf.\n");
  const QStringList soubory = QDir(cil.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  // The slash of X2024/002 becomes an underscore in the file name, X2024_002.pdf. The list is
  // sorted by name and includes hidden files, so temporaries would fail the comparison.
  EXPECT_EQ(soubory, (QStringList{"20240001.pdf", "20240003.pdf", "Prehled.pdf", "X2024_002.pdf"}));
  // Only the file name changes; the document itself shows the number with its slash.
  EXPECT_TRUE(pdfText(cil.filePath("X2024_002.pdf")).contains("X2024/002"));
  const QString prehled = pdfText(cil.filePath("Prehled.pdf"));
  for (const char* cislo : {"20240001", "X2024/002", "20240003"})
    EXPECT_TRUE(prehled.contains(cislo)) << cislo << "\n" << prehled.toStdString();
  EXPECT_FALSE(prehled.contains("20230001")) << prehled.toStdString();

  // A second run would overwrite: refused, and nothing is touched, until --force.
  QFile::remove(cil.filePath("20240003.pdf"));
  const Beh znovu = program.spust({"--pdf-year", "2024", "--output", cil.path()});
  EXPECT_EQ(znovu.kod, cli::kChyba) << ::testing::PrintToString(znovu);
  EXPECT_TRUE(znovu.chyby.contains("--force")) << znovu.chyby.toStdString();
  EXPECT_FALSE(QFile::exists(cil.filePath("20240003.pdf")));
  // With --force the whole year is written again, including the file that was removed.
  const Beh silou = program.spust({"--pdf-year", "2024", "--output", cil.path(), "--force"});
  EXPECT_EQ(silou.kod, cli::kHotovo) << ::testing::PrintToString(silou);
  EXPECT_TRUE(QFile::exists(cil.filePath("20240003.pdf")));
}

// Each case gives a description, the arguments, the expected status and the start of standard
// error. Standard output must stay empty in every case.
TEST_F(PrikazPDFTest, FailuresSayWhyInCzechAndWriteNothing) {
  program.data({{"20240001", "PP"}});
  const QString soubor = cil.filePath("f.pdf");
  const struct {
    const char* popis;
    QStringList argumenty;
    int kod;
    QString chyba;
  } pripady[] = {
      {"no such invoice",
       {"--pdf", "20249999", "--output", soubor},
       cli::kChyba,
       u8("Faktura „20249999“ v databázi není.\n")},
      {"missing folder",
       {"--pdf", "20240001", "--output", cil.filePath("neni/f.pdf")},
       cli::kChyba,
       u8("Složka „") + cil.filePath("neni") + u8("“ neexistuje.\n")},
      {"year folder missing",
       {"--pdf-year", "2024", "--output", cil.filePath("neni")},
       cli::kChyba,
       u8("Složka „") + cil.filePath("neni") + u8("“ neexistuje.\n")},
      {"no invoices in the year",
       {"--pdf-year", "2019", "--output", cil.path()},
       cli::kChyba,
       u8("V roce 2019 není žádná faktura.\n")},
      {"receipt for a transfer",
       {"--pdf", "20240001", "--cash-receipt", "--output", soubor},
       cli::kChyba,
       u8("Faktura 20240001: zadaná forma úhrady neodpovídá platbě v hotovosti.\n")},
      {"unknown variant",
       {"--pdf", "20240001", "--variant", "5", "--output", soubor},
       cli::kPouziti,
       u8("„5“ není varianta dokladu (1, 2, 3, 4, 6 nebo 10).\n")},
      {"both modes",
       {"--pdf", "1", "--pdf-year", "2024", "--output", soubor},
       cli::kPouziti,
       u8("Zadejte buď --pdf, nebo --pdf-year.\n")},
      {"no output", {"--pdf", "20240001"}, cli::kPouziti, u8("Chybí --output SOUBOR.pdf.\n")},
      {"bad year",
       {"--pdf-year", "24", "--output", cil.path()},
       cli::kPouziti,
       u8("„24“ není rok (čtyři číslice).\n")},
      {"unknown option",
       {"--pdf", "20240001", "--output", soubor, "--color"},
       cli::kPouziti,
       u8("Neznámý přepínač „--color“.\n")},
  };
  // Messages are compared with startsWith, because usage errors may add more text after the first
  // line.
  for (const auto& p : pripady) {
    const Beh b = program.spust(p.argumenty);
    EXPECT_EQ(b.kod, p.kod) << p.popis << "\n" << ::testing::PrintToString(b);
    EXPECT_TRUE(b.chyby.startsWith(p.chyba)) << p.popis << "\n" << b.chyby.toStdString();
    EXPECT_EQ(b.vystup, "") << p.popis;
  }
  // No case may leave any file in the output folder, hidden temporaries included.
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

  // An existing file stays as it was without --force.
  QFile f(soubor);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("moje");
  f.close();
  // Without --force the existing file is refused with the exact message, and its content is read
  // back unchanged.
  const Beh b = program.spust({"--pdf", "20240001", "--output", soubor});
  EXPECT_EQ(b.kod, cli::kChyba);
  EXPECT_EQ(b.chyby,
            u8("Soubor „") + soubor + u8("“ již existuje. Přepíšete ho přepínačem --force.\n"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "moje");
  f.close();

  // A missing template names itself; nothing is written.
  QFile::remove(program.cesta("Ses/DodaciList.fr3"));
  // Even with --force the missing template is reported by its full path, and "moje" is still in
  // the file. The template is therefore checked before the old output is replaced.
  const Beh bezSablony =
      program.spust({"--pdf", "20240001", "--variant", "6", "--output", soubor, "--force"});
  EXPECT_EQ(bezSablony.kod, cli::kChyba);
  EXPECT_EQ(bezSablony.chyby, u8("Nebyl nalezen soubor předlohy „") +
                                  program.cesta("Ses/DodaciList.fr3") + u8("“.\n"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "moje");
}

TEST_F(PrikazPDFTest, HelpListsTheOptionsAndARunningWindowKeepsTheFolder) {
  // --help ends with status 0, not with the usage-error status.
  const Beh pomoc = program.spust({"--help"});
  EXPECT_EQ(pomoc.kod, 0);
  // "--pdf " with its trailing space is matched only by the --pdf option itself, not as part of
  // "--pdf-year".
  for (const char* volba :
       {"--pdf ", "--pdf-year", "--variant", "--cash-receipt", "--force", "--output", "--isdoc"})
    EXPECT_TRUE(pomoc.vystup.contains(volba)) << volba;

  program.data({{"20240001", "PP"}});
  // Locks the program folder the way a running window does. A command-line run into the same
  // folder is then refused with kChyba.
  ZamekSlozky okno;
  ASSERT_EQ(okno.zamkni(QFile::encodeName(program.cesta("")).constData()),
            ZamekSlozky::Vysledek::Zamceno);
  const Beh b = program.spust({"--pdf", "20240001", "--output", cil.filePath("f.pdf")});
  EXPECT_EQ(b.kod, cli::kChyba);
  EXPECT_TRUE(b.chyby.contains(u8("již běží program Tarvion"))) << b.chyby.toStdString();
}

// Only a regular file is ever replaced: a device or a pipe under the name is refused, with
// --force too, and stays as it was; nothing waits on the pipe.
struct PripadNeobycejnehoCile {
  // Printed by PrintTo, so gtest shows this name instead of the raw bytes of the case.
  const char* nazev;
  std::vector<const char*> argumenty;  // "CIL": the output folder
  const char* cil;                     // what is refused; "CIL" as above
};

// Lets gtest name each parameter case by its nazev in the test output.
void PrintTo(const PripadNeobycejnehoCile& p, std::ostream* os) { *os << p.nazev; }

class PrikazPDFNeobycejnyCilTest : public PrikazPDFTest,
                                   public ::testing::WithParamInterface<PripadNeobycejnehoCile> {};

TEST_P(PrikazPDFNeobycejnyCilTest, IsRefusedAndStaysAsItWas) {
  const PripadNeobycejnehoCile& p = GetParam();
  // Two invoices, so that in the year case 20240001.pdf could be written before the pipe named
  // 20240002.pdf is reached.
  program.rok2024(2);
  // Two named pipes, one of them under the name of a year file. Opening a FIFO for writing blocks
  // until a reader appears, so a program that tried would hang the test.
  for (const char* roura : {"roura.pdf", "20240002.pdf"})
    ASSERT_EQ(::mkfifo(QFile::encodeName(cil.filePath(roura)).constData(), 0600), 0);
  const Beh b = program.spust(argumentyS(p.argumenty, cil.path()));
  EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
  // Standard error names the refused path with "CIL" replaced, the same way as the arguments.
  EXPECT_EQ(b.chyby, u8("„") + QString::fromUtf8(p.cil).replace("CIL", cil.path()) +
                         u8("“ není obyčejný soubor (je to zařízení, roura nebo soket), nelze ho "
                            "nahradit.\n"));
  EXPECT_EQ(b.vystup, "");
  // The character device and both pipes must still be of their original type, so nothing replaced
  // them with a regular file.
  EXPECT_TRUE(jeTyp("/dev/full", S_IFCHR));
  EXPECT_TRUE(jeTyp(cil.filePath("roura.pdf"), S_IFIFO));
  EXPECT_TRUE(jeTyp(cil.filePath("20240002.pdf"), S_IFIFO));
  // Only the two pipes are in the folder. In the year case this means 20240001.pdf was not written
  // either, so the check comes before any file is saved.
  EXPECT_EQ(vseVeSlozce(cil.path()), (QStringList{"20240002.pdf", "roura.pdf"}))
      << "nothing written";
}

// A device without and with --force, a pipe named as the single output, and a pipe met among a
// year's file names.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrikazPDFNeobycejnyCilTest,
    ::testing::Values(
        PripadNeobycejnehoCile{
            "/dev/full", {"--pdf", "20240001", "--output", "/dev/full"}, "/dev/full"},
        PripadNeobycejnehoCile{"/dev/full with force",
                               {"--pdf", "20240001", "--output", "/dev/full", "--force"},
                               "/dev/full"},
        PripadNeobycejnehoCile{"a pipe with force",
                               {"--pdf", "20240001", "--output", "CIL/roura.pdf", "--force"},
                               "CIL/roura.pdf"},
        PripadNeobycejnehoCile{"a pipe among the year's files",
                               {"--pdf-year", "2024", "--output", "CIL", "--force"},
                               "CIL/20240002.pdf"}));

// A disk that takes no more (here: a limit on the size of any file the program writes)
// fails in Czech, names the file asked for, and keeps the one that was there.
struct PripadPlnehoDisku {
  const char* nazev;
  std::vector<const char*> argumenty;  // "CIL": the output folder
  // The same name is created beforehand with old content, and it is also the first file the run
  // tries to write.
  const char* soubor;                  // there before, and the first one written
};

void PrintTo(const PripadPlnehoDisku& p, std::ostream* os) { *os << p.nazev; }

class PrikazPDFPlnyDiskTest : public PrikazPDFTest,
                              public ::testing::WithParamInterface<PripadPlnehoDisku> {};

// The run is refused with "file too large", and the old content and a folder with no temporaries
// are checked afterwards.
TEST_P(PrikazPDFPlnyDiskTest, FailsInCzechAndKeepsTheOldFile) {
  const PripadPlnehoDisku& p = GetParam();
  program.rok2024(2);
  const QString stary = cil.filePath(p.soubor);
  ASSERT_TRUE(zapisSouboru(stary, "staré PDF"));
  // Limits the size of any file the program writes to 1000 bytes; the run must then fail on the
  // first PDF.
  program.omezVelikostSouboru(1000);  // a PDF with its fonts is far bigger
  const Beh b = program.spust(argumentyS(p.argumenty, cil.path()));
  EXPECT_EQ(b.kod, cli::kChyba) << ::testing::PrintToString(b);
  // The message names the requested file, not any temporary name used while writing.
  EXPECT_EQ(b.chyby, u8("Soubor „") + stary + u8("“ nelze uložit: Soubor je příliš velký.\n"));
  EXPECT_FALSE(b.vystup.contains(u8("uložen"))) << b.vystup.toStdString();
  EXPECT_EQ(obsahSouboru(stary), "staré PDF");
  // Exactly the old file remains: no half-written temporary, and in the year case no later
  // invoice.
  EXPECT_EQ(vseVeSlozce(cil.path()), QStringList{p.soubor}) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrikazPDFPlnyDiskTest,
    ::testing::Values(PripadPlnehoDisku{"one invoice",
                                        {"--pdf", "20240001", "--output", "CIL/f.pdf", "--force"},
                                        "f.pdf"},
                      PripadPlnehoDisku{"a year",
                                        {"--pdf-year", "2024", "--output", "CIL", "--force"},
                                        "20240001.pdf"}));

// A disk that fills up part way through a year: the status says "partly", the output how
// many were saved, standard error the file that could not be written and that the rest and
// the overview are missing. What is there is whole.
TEST_F(PrikazPDFTest, AYearStoppedByAFullDiskSaysHowFarItGot) {
  // Twelve invoices, so a small disk fills up part way through the year.
  program.rok2024(12);
  // One invoice is printed first only to measure the size of a typical PDF.
  const Beh prvni = program.spust({"--pdf", "20240001", "--output", cil.filePath("a.pdf")});
  ASSERT_EQ(prvni.kod, cli::kHotovo) << ::testing::PrintToString(prvni);
  const qint64 velikost = QFileInfo(cil.filePath("a.pdf")).size();
  // Room for about four invoices, in whole pages of the file system.
  MalyDisk disk((4 * velikost + velikost / 2) / 1024 + 8);
  // The test is skipped, not failed, where the small disk cannot be mounted.
  if (!disk.pripojeno()) GTEST_SKIP() << "no tmpfs can be mounted here";

  const Beh b = program.spust({"--pdf-year", "2024", "--output", disk.cesta()});
  // Some files saved and then a failure gives kCastecne.
  EXPECT_EQ(b.kod, cli::kCastecne) << ::testing::PrintToString(b);
  const QStringList soubory = vseVeSlozce(disk.cesta());
  ASSERT_GT(soubory.size(), 0);
  ASSERT_LT(soubory.size(), 12);
  // Files are saved in number order, so with four saved the failing one is 20240005.pdf. arg pads
  // 5 to "0005".
  const QString dalsi =
      disk.cesta(QString("2024%1.pdf").arg(soubory.size() + 1, 4, 10, QChar('0')));
  EXPECT_EQ(b.chyby, u8("Soubor „") + dalsi +
                         u8("“ nelze uložit: Na disku není místo.\n"
                            "Ukládání se zastavilo; další faktury roku ani přehled Prehled.pdf "
                            "nejsou uloženy.\n"));
  // The summary counts the saved files out of 12 and mentions no overview.
  EXPECT_TRUE(b.vystup.endsWith(
      u8("Faktury roku 2024 uloženy do „%1“: %2 z 12.\n").arg(disk.cesta()).arg(soubory.size())))
      << b.vystup.toStdString();
  // Every file left is non-hidden and complete, ending with the PDF end marker.
  for (const QString& s : soubory) {
    EXPECT_FALSE(s.startsWith('.')) << "temporary left: " << s.toStdString();
    EXPECT_TRUE(obsahSouboru(disk.cesta(s)).trimmed().endsWith("%%EOF")) << s.toStdString();
  }
}

// What a killed run left in the folder goes the next time PDF files are saved there: our
// temporaries and those of the former writer, never a user's file or a save that runs.
class PrikazPDFUklidTest : public PrikazPDFTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(PrikazPDFUklidTest, LeftoversOfAKilledRunGoOnTheNextRun) {
  program.rok2024(1);
  // Names the program cleans up: a dot, "tarvion-", six characters and ".pdf", or a dot, the final
  // name and ".tarvion-" with six characters.
  const QStringList zbytky{".tarvion-AbC123.pdf", ".20240001.pdf.tarvion-q1W2e3"};
  // Near misses that must stay: five characters instead of six, a user's backup, and a different
  // prefix.
  const QStringList cizi{".tarvion-AbC12.pdf", "poznamka.pdf.backup", ".jiny.tarvion-x"};
  for (const QString& s : zbytky + cizi) ASSERT_TRUE(zapisSouboru(cil.filePath(s), "zbytek"));
  // A save still open by another writer; its temporary must survive the cleanup.
  ZapisSouboru bezici(cil.filePath("druhy.pdf"));  // another program's save, still running
  ASSERT_TRUE(bezici.otevri());

  // The parameter is split on single spaces, so this works only when the temporary folder's path
  // has no spaces.
  const Beh b = program.spust(QString::fromUtf8(GetParam()).replace("CIL", cil.path()).split(' '));
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  // Each of our old temporaries is removed, by the single-invoice run as well as by the year run.
  for (const QString& s : zbytky)
    EXPECT_FALSE(QFileInfo::exists(cil.filePath(s))) << s.toStdString();
  // Files that only resemble the temporary names stay, and so does the open save's temporary.
  for (const QString& s : cizi) EXPECT_TRUE(QFileInfo::exists(cil.filePath(s))) << s.toStdString();
  EXPECT_TRUE(QFileInfo::exists(bezici.docasnaCesta()));
}

INSTANTIATE_TEST_SUITE_P(Tabulka, PrikazPDFUklidTest,
                         ::testing::Values("--pdf 20240001 --output CIL/f.pdf",
                                           "--pdf-year 2024 --output CIL"));

// The program killed at random moments of a year: while the files of a batch are written,
// synced or renamed. No PDF under its final name is ever cut, and the next run into the same
// folder leaves no temporary behind.
TEST_F(PrikazPDFTest, AKilledYearNeverLeavesACutFileAndTheNextRunClearsUp) {
  // 90 invoices, more than one batch, so kills can land between batches as well as inside one.
  const int faktur = 90;  // more than one batch
  program.rok2024(faktur);
  // Counts as temporary whatever is hidden or lacks the .pdf ending. Every other name must be a
  // complete PDF.
  const auto docasny = [](const QString& j) { return j.startsWith('.') || !j.endsWith(".pdf"); };
  // A fixed seed makes the kill points the same on every run of the test.
  QRandomGenerator nahoda(20261213);
  QString posledni;
  int zabiti = 0;
  // Each round writes into a new folder kolo0…kolo5. posledni keeps the last one for the clean-up
  // run after the loop.
  for (int kolo = 0; kolo < 6; ++kolo) {
    posledni = cil.filePath(QString("kolo%1").arg(kolo));
    ASSERT_TRUE(QDir().mkdir(posledni));
    auto p = program.spustNaPozadi({"--pdf-year", "2024", "--output", posledni});
    ASSERT_TRUE(p->waitForStarted());
    // Killed once the folder holds a random number of entries: temporaries of the first
    // batch, its files being renamed, or the next batch on its way.
    const int az = nahoda.bounded(1, faktur);
    // Polls every 200 µs, at most 60000 times. The loop also ends when the process stops by
    // itself.
    for (int i = 0; i < 60000 && p->state() == QProcess::Running; ++i) {
      if (vseVeSlozce(posledni).size() >= az) break;
      QThread::usleep(200);
    }
    // Only a run still going is killed and counted; one that finished before the threshold is left
    // as it is.
    if (p->state() == QProcess::Running) {
      p->kill();
      ++zabiti;
    }
    p->waitForFinished();
    // After each round, every file under its final name must end with %%EOF, wherever the kill
    // landed.
    for (const QString& s : vseVeSlozce(posledni)) {
      if (docasny(s)) continue;
      EXPECT_TRUE(obsahSouboru(QDir(posledni).filePath(s)).trimmed().endsWith("%%EOF"))
          << "cut file " << s.toStdString() << " in round " << kolo;
    }
  }
  // Records in the test report how many of the six runs were actually killed.
  RecordProperty("zabiti", zabiti);
  // --force is needed because the killed run may have left final files. The folder must end with
  // 90 invoices plus Prehled.pdf and no temporaries.
  const Beh b = program.spust({"--pdf-year", "2024", "--output", posledni, "--force"});
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  const QStringList soubory = vseVeSlozce(posledni);
  EXPECT_EQ(soubory.size(), faktur + 1);
  for (const QString& s : soubory) EXPECT_FALSE(docasny(s)) << "left: " << s.toStdString();
}

// A mistyped command prints how the program is used and ends with status 2; it never opens
// the window, which would wait for a display that is not there.
struct PripadPreklepu {
  std::vector<const char*> argumenty;
  // Standard error must start with this line, a newline and the full usage text from pdf::Navod().
  const char* zprava;  // the first line of standard error
};

// Names each case by its arguments, separated by spaces.
void PrintTo(const PripadPreklepu& p, std::ostream* os) {
  for (const char* a : p.argumenty) *os << a << ' ';
}

class PreklepTest : public PrikazPDFTest, public ::testing::WithParamInterface<PripadPreklepu> {};

TEST_P(PreklepTest, PrintsTheUsageAndEndsWithStatus2) {
  const PripadPreklepu& p = GetParam();
  // An invoice exists, so a wrong argument, not an empty database, causes the refusal.
  program.rok2024(1);
  const Beh b = program.spust(argumentyS(p.argumenty, cil.path()));
  EXPECT_EQ(b.kod, cli::kPouziti) << ::testing::PrintToString(b);
  // The message is followed directly by the usage text, and nothing may be written to standard
  // output or the folder.
  EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8(p.zprava) + "\n" + pdf::Navod()))
      << b.chyby.toStdString();
  EXPECT_EQ(b.vystup, "");
  EXPECT_EQ(vseVeSlozce(cil.path()), QStringList());
}

// A misspelt long option with and without "=value" (only the name is quoted), an unknown short
// option, a bare argument, and --output with no mode.
INSTANTIATE_TEST_SUITE_P(
    Tabulka, PreklepTest,
    ::testing::Values(
        PripadPreklepu{{"--pdf-yearx", "2017"}, "Neznámý přepínač „--pdf-yearx“."},
        PripadPreklepu{{"-x"}, "Neznámý přepínač „-x“."},
        PripadPreklepu{{"--isdocc"}, "Neznámý přepínač „--isdocc“."},
        PripadPreklepu{{"--pdf-yearx=2017", "--output", "CIL"}, "Neznámý přepínač „--pdf-yearx“."},
        PripadPreklepu{{"2024"}, "Nečekaný argument „2024“."},
        PripadPreklepu{{"--output", "CIL", "--force"},
                       "Přepínač „--output“ platí jen s --pdf, --pdf-year, --isdoc nebo "
                       "--isdoc-year."}));

// An office's folder whose [Databaze] names a server prints and exports from it as from its
// own file: every document of an invoice (the payment QR's message item found by its code in
// any letter case), the year with its overview, and the year's ISDOC.
TEST_F(PrikazPDFTest, AFolderOnASharedServerPrintsAndExportsFromIt) {
  // One shared test server; the test stops with its error text when the server is not running.
  ServerVTestu& server = ServerVTestu::jeden();
  ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
  // A new, empty database for this test, with the schema created on it.
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();
  // The general settings and then the [Databaze] section go into the same Tarvion.ini in the
  // program folder.
  UlozitNastaveni(program.cesta("Tarvion.ini"), program.nastaveni);
  TNastaveniDatabaze n;
  n.druh = TNastaveniDatabaze::Druh::Server;
  n.Server = QStringLiteral("127.0.0.1");
  n.Port = server.port();
  // The database name is the part of the address after its last '/'. For an address ending in
  // "/t_1" this is "t_1".
  n.Databaze = adresa.section(QLatin1Char('/'), -1);
  n.Uzivatel = QStringLiteral("postgres");
  UlozitNastaveniDatabaze(program.cesta("Tarvion.ini"), n);
  {
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevriServer(adresa)) << spojeni.duvodNeotevreni().toStdString();
    // 20240002 is paid in cash for the receipt, and 20240001 by transfer. Both carry a text item
    // coded "Msg".
    for (const char* cislo : {"20240001", "20240002"})
      ZalozFakturu(spojeni, program.nastaveni, cislo,
                   {PolozkaVTestu(u8("Konzultace"), 2, 1250.5, 21, "K01", "hod"),
                    TextovaPolozka(u8("Děkujeme za objednávku")).sKodem("Msg")},
                   {{"FormaUhrady", QString(cislo).endsWith('2') ? "H" : "PP"},
                    {"Nazev1", u8("Alfa & syn")},
                    {"VariabilniSymbol", cislo},
                    {"DatumUhrady", "2024-03-20"}});
  }
  // The default, proforma, delivery-note and quotation variants, each overwriting f.pdf with
  // --force.
  for (const QStringList& volby : {QStringList{}, QStringList{"--variant", "2"},
                                   QStringList{"--variant", "6"}, QStringList{"--variant", "10"}}) {
    const QString soubor = cil.filePath("f.pdf");
    const Beh b =
        program.spust(QStringList{"--pdf", "20240001", "--output", soubor, "--force"} + volby);
    ASSERT_EQ(b.kod, cli::kHotovo) << volby.join(' ').toStdString() << ::testing::PrintToString(b);
    EXPECT_TRUE(pdfText(soubor).contains("20240001"));
  }
  const Beh prijmovy =
      program.spust({"--pdf", "20240002", "--cash-receipt", "--output", cil.filePath("p.pdf")});
  EXPECT_EQ(prijmovy.kod, cli::kHotovo) << ::testing::PrintToString(prijmovy);

  // The year commands need existing folders, as the failure table shows, so both are created
  // first.
  QDir(cil.path()).mkpath("rok");
  QDir(cil.path()).mkpath("isdoc");
  const Beh rok = program.spust({"--pdf-year", "2024", "--output", cil.filePath("rok")});
  ASSERT_EQ(rok.kod, cli::kHotovo) << ::testing::PrintToString(rok);
  EXPECT_EQ(QDir(cil.filePath("rok")).entryList(QDir::Files, QDir::Name),
            (QStringList{"20240001.pdf", "20240002.pdf", "Prehled.pdf"}));
  // The ISDOC year writes one .isdoc per invoice and no overview file.
  const Beh isdoc = program.spust({"--isdoc-year", "2024", "--output", cil.filePath("isdoc")});
  ASSERT_EQ(isdoc.kod, cli::kHotovo) << ::testing::PrintToString(isdoc);
  EXPECT_EQ(QDir(cil.filePath("isdoc")).entryList(QDir::Files, QDir::Name),
            (QStringList{"20240001.isdoc", "20240002.isdoc"}));
  // A corrective document reads its original there, a euro invoice its rate.
  {
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevriServer(adresa)) << spojeni.duvodNeotevreni().toStdString();
    // ZalozFakturu returns the new invoice's id. The corrective document refers to it by that id,
    // and its printout must show the original's date of supply.
    const int puvodni = ZalozFakturu(spojeni, program.nastaveni, "20240003",
                                     {PolozkaVTestu(u8("Konzultace"), 2, 100, 21)},
                                     {{"DatumPlneni", "2024-03-07"}});
    ZalozFakturu(spojeni, program.nastaveni, "OD20240001",
                 {PolozkaVTestu(u8("Konzultace"), -1, 100, 21)},
                 {{"Id_Opravovana", puvodni},
                  {"CisloOpravovane", "20240003"},
                  {"DuvodOpravy", u8("Sleva")}});
    // A euro invoice that has its rate, quantity and rate date, so it prints as a tax document.
    ZalozFakturu(
        spojeni, program.nastaveni, "20240004", {PolozkaVTestu(u8("Konzultace"), 2, 100, 21)},
        {{"Mena", "EUR"}, {"Kurz", 24.335}, {"KurzMnozstvi", 1}, {"DatumKurzu", "2024-03-14"}});
  }
  const std::pair<const char*, std::vector<const char*>> doklady[] = {
      {"OD20240001",
       {"OPRAVNÝ DAŇOVÝ DOKLAD", "k daňovému dokladu č. 20240003",
        "zdanitelného plnění opravovaného dokladu: 7.3.2024", "Důvod opravy: Sleva"}},
      // 200 × 24,335 = 4 867,00 and its VAT 1 022,07.
      {"20240004",
       {"Rekapitulace DPH v Kč", "Kurz ČNB ze dne 14.3.2024: 24,335 CZK/EUR", "4 867,00",
        "1 022,07", "QR platba SEPA"}}};
  for (const auto& [cislo, texty] : doklady) {
    const QString soubor = cil.filePath("d.pdf");
    const Beh b = program.spust({"--pdf", cislo, "--output", soubor, "--force"});
    ASSERT_EQ(b.kod, cli::kHotovo) << cislo << ::testing::PrintToString(b);
    // Non-breaking spaces, as used in thousands separators, are turned into plain spaces so that
    // "4 867,00" matches.
    const QString text = pdfText(soubor).replace(QChar(0x00A0), u' ');
    for (const char* t : texty)
      EXPECT_TRUE(text.contains(u8(t))) << t << "\n" << text.toStdString();
  }
  // No file of its own was made in the folder.
  EXPECT_FALSE(QFile::exists(program.cesta("Tarvion.mdb")));
}

// ---------------------------------------------------------------------------------------
// The payment reminder (--reminder), on the folder's file and on a shared server: the letter
// asks for what is left, its QR code says the same, and the day is noted in the invoice only
// when the letter was saved. "Today" is the program's own: the system's date.

// The day of the invoice's last reminder as the database holds it; invalid when none.
QDate posledniUpominka(db::Pripojeni& spojeni, const QString& cislo) {
  // No row or a NULL value gives an invalid QDate. Otherwise the first ten characters are parsed
  // as an ISO date, so a value with a time part, such as "2024-03-20 00:00:00", still gives the
  // day.
  db::Prikaz p(spojeni, "SELECT PosledniUpominka FROM Faktura WHERE Cislo = ?", {cislo});
  if (!p.dalsi() || p.hodnota(0).isNull()) return {};
  return QDate::fromString(p.hodnota(0).toString().left(10), Qt::ISODate);
}

// The payment QR of the first page, read back from the paper.
QString qrVPdf(const QString& pdf) {
  // Renders page 1 at 300 dpi into a single PNG. With -singlefile, pdftoppm adds only ".png" to
  // the prefix, which gives qr.png.
  QTemporaryDir d;
  QProcess::execute("pdftoppm", {"-r", "300", "-png", "-singlefile", "-f", "1", "-l", "1", pdf,
                                 d.filePath("qr")});
  QProcess z;
  // zbarimg with --raw prints just the decoded text, without the symbol type; trimmed() removes
  // the trailing newline.
  z.start("zbarimg", {"--raw", "-q", d.filePath("qr.png")});
  z.waitForFinished(60000);
  return QString::fromUtf8(z.readAllStandardOutput()).trimmed();
}

// Runs each reminder test once with the folder's file database and once on the test server.
class PrikazPDFUpominkaTest : public PrikazPDFTest,
                              public ::testing::WithParamInterface<db::Stroj> {
 protected:
  // The folder's database (its file, or a fresh one on the test server named in Tarvion.ini)
  // with three invoices: 20240001 partly paid and 30 days past due, 20240002 paid in full,
  // 20240003 due in ten days.
  void SetUp() override {
    // The base SetUp runs first, so an unprepared program stops the test before any database is
    // set up.
    PrikazPDFTest::SetUp();
    UlozitNastaveni(program.cesta("Tarvion.ini"), program.nastaveni);
    // The SQLite case creates the file in the program folder. The server case creates a fresh
    // database and names it in the [Databaze] section of Tarvion.ini.
    if (GetParam() == db::Stroj::Sqlite) {
      ASSERT_TRUE(db::ZalozitDatabazi(program.cesta("Tarvion.mdb")));
    } else {
      ServerVTestu& server = ServerVTestu::jeden();
      ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
      adresa_ = server.novaDatabaze();
      QString duvod;
      ASSERT_TRUE(db::ZalozitNaServeru(adresa_, &duvod)) << duvod.toStdString();
      TNastaveniDatabaze n;
      n.druh = TNastaveniDatabaze::Druh::Server;
      n.Server = QStringLiteral("127.0.0.1");
      n.Port = server.port();
      n.Databaze = adresa_.section(QLatin1Char('/'), -1);
      n.Uzivatel = QStringLiteral("postgres");
      UlozitNastaveniDatabaze(program.cesta("Tarvion.ini"), n);
    }
    db::Pripojeni spojeni;
    ASSERT_TRUE(otevri(spojeni)) << spojeni.duvodNeotevreni().toStdString();
    // Due dates are relative to today: two invoices 30 days overdue and one due in ten days.
    const std::pair<const char*, int> splatnosti[] = {
        {"20240001", -30}, {"20240002", -30}, {"20240003", 10}};
    for (const auto& [cislo, dnu] : splatnosti)
      ZalozFakturu(spojeni, program.nastaveni, cislo,
                   {PolozkaVTestu(u8("Konzultace"), 2, 1250.5, 21, "K01", "hod"),
                    PolozkaVTestu(u8("Kniha"), 1, 199.9, 12),
                    TextovaPolozka(u8("Děkujeme za objednávku")).sKodem("Msg")},
                   {{"Nazev1", u8("Alfa & syn")},
                    {"VariabilniSymbol", cislo},
                    {"DatumSplatnosti", dnes.addDays(dnu).toString(Qt::ISODate)}});
    // 20240001 is partly paid: 3250.00 − 1000.10 leaves 2249.90 to ask for. 20240002 is set to its
    // full amount.
    spojeni.proved("UPDATE Faktura SET Uhrada = 1000.1 WHERE Cislo = '20240001'");
    spojeni.proved("UPDATE Faktura SET Uhrada = Castka WHERE Cislo = '20240002'");
    db::Prikaz castka(spojeni, "SELECT Castka FROM Faktura WHERE Cislo = '20240001'", {});
    ASSERT_TRUE(castka.dalsi());
    // 2 × 1250.50 + 21 % and 199.90 + 12 %: 3249.90, the invoice rounded to whole crowns.
    ASSERT_DOUBLE_EQ(castka.hodnota(0).toDouble(), 3250.0);
  }

  // Opens the same database as the program, depending on the engine of the parameter.
  bool otevri(db::Pripojeni& spojeni) const {
    return GetParam() == db::Stroj::Sqlite ? spojeni.otevri(program.cesta("Tarvion.mdb"))
                                           : spojeni.otevriServer(adresa_);
  }
  // A new connection for each call, so it reads what the program stored. EXPECT rather than
  // ASSERT, because gtest's ASSERT cannot be used in a function that returns a value.
  QDate upominka(const QString& cislo) const {
    db::Pripojeni spojeni;
    EXPECT_TRUE(otevri(spojeni)) << spojeni.duvodNeotevreni().toStdString();
    return posledniUpominka(spojeni, cislo);
  }

  // Taken once, when the fixture is built; the due dates and the expected reminder day both use
  // it.
  const QDate dnes = QDate::currentDate();
  QString adresa_;
};

TEST_P(PrikazPDFUpominkaTest, AsksForWhatIsLeftAndNotesTheDay) {
  const QString soubor = cil.filePath("upominka.pdf");
  // The reminder for the partly paid invoice, 30 days past due, written to a new file.
  const Beh b = program.spust({"--pdf", "20240001", "--reminder", "--output", soubor});
  ASSERT_EQ(b.kod, cli::kHotovo) << ::testing::PrintToString(b);
  EXPECT_EQ(b.vystup, u8("Upomínka k faktuře 20240001 uložena do „") + soubor + u8("“.\n"));
  EXPECT_EQ(b.chyby, "");
  const QString text = pdfText(soubor).replace(QChar(0x00A0), u' ').simplified();
  // The letter shows the amount left (2 249,90), the invoice total (3 250,00), the payment so far
  // (1 000,10) and the days overdue.
  for (const QString& h :
       {u8("UPOMÍNKA"), u8("k faktuře č. 20240001"), u8("Alfa & syn"), u8("2 249,90 Kč"),
        u8("3 250,00 Kč"), u8("1 000,10 Kč"), u8("je faktura 30 dní po splatnosti"),
        u8("s variabilním symbolem 20240001"), QStringLiteral("QR Platba")})
    EXPECT_TRUE(text.contains(h)) << h.toStdString() << "\n" << text.toStdString();
  // A first reminder must not mention an earlier one.
  EXPECT_FALSE(text.contains(u8("upozornili již"))) << text.toStdString();
  // The QR amount is the 2249.9 left, not the total. The message comes from the "Msg" item, in
  // capitals and without diacritics.
  EXPECT_EQ(qrVPdf(soubor),
            "SPD*1.0*ACC:CZ6508000000192000145399*AM:2249.9*CC:CZK*X-VS:20240001*MSG:DEKUJEME "
            "ZA OBJEDNAVKU");
  // Today's date is stored for the reminded invoice only; the paid one stays without a date.
  EXPECT_EQ(upominka("20240001"), dnes);
  EXPECT_FALSE(upominka("20240002").isValid());

  // The next reminder says when the last one was.
  const Beh znovu =
      program.spust({"--pdf", "20240001", "--reminder", "--output", soubor, "--force"});
  ASSERT_EQ(znovu.kod, cli::kHotovo) << ::testing::PrintToString(znovu);
  EXPECT_TRUE(pdfText(soubor).simplified().contains(
      u8("Na její úhradu jsme Vás upozornili již %1.").arg(dnes.toString("d.M.yyyy"))))
      << pdfText(soubor).toStdString();
}

TEST_P(PrikazPDFUpominkaTest, APaidOrNotYetDueInvoiceIsRefusedAndNothingNoted) {
  const QString soubor = cil.filePath("upominka.pdf");
  // A fully paid invoice, and one not yet due whose message shows its due date in dd.MM.yyyy form.
  const std::pair<const char*, QString> pripady[] = {
      {"20240002", u8("Faktura je uhrazena, upomínku nelze vytisknout.\n")},
      {"20240003", u8("Faktura ještě není po splatnosti (splatná %1).\n")
                       .arg(dnes.addDays(10).toString("dd.MM.yyyy"))}};
  for (const auto& [cislo, duvod] : pripady) {
    const Beh b = program.spust({"--pdf", cislo, "--reminder", "--output", soubor});
    EXPECT_EQ(b.kod, cli::kChyba) << cislo << ::testing::PrintToString(b);
    EXPECT_EQ(b.chyby, duvod) << cislo;
    EXPECT_EQ(b.vystup, "") << cislo;
    // A refused reminder must leave PosledniUpominka empty.
    EXPECT_FALSE(upominka(cislo).isValid()) << cislo;
  }
  EXPECT_EQ(vseVeSlozce(cil.path()), QStringList()) << "no file, no temporary";
}

// One instance per engine, named by JmenoStroje.
INSTANTIATE_TEST_SUITE_P(Stroje, PrikazPDFUpominkaTest,
                         ::testing::Values(db::Stroj::Sqlite, db::Stroj::Postgres), JmenoStroje);

// --reminder is for one invoice, alone; the usage lists it.
TEST_F(PrikazPDFTest, AReminderIsForOneInvoiceAlone) {
  program.rok2024(1);
  const QString jenJedna =
      u8("Upomínka (--reminder) se ukládá jen pro jednu fakturu, bez --variant a bez "
         "--cash-receipt.\n");
  const struct {
    QStringList argumenty;
    QString zprava;
  } pripady[] = {
      {{"--pdf", "20240001", "--reminder", "--variant", "2", "--output", "f.pdf"}, jenJedna},
      {{"--pdf", "20240001", "--reminder", "--cash-receipt", "--output", "f.pdf"}, jenJedna},
      {{"--pdf-year", "2024", "--reminder", "--output", "."}, jenJedna},
      {{"--reminder", "--output", "f.pdf"},
       u8("Přepínač „--reminder“ platí jen s --pdf, --pdf-year, --isdoc nebo --isdoc-year.\n")},
  };
  for (const auto& p : pripady) {
    const Beh b = program.spust(p.argumenty, cil.path());
    // Every case is a usage error, with the message directly followed by the usage text.
    EXPECT_EQ(b.kod, cli::kPouziti) << p.argumenty.join(' ').toStdString();
    EXPECT_TRUE(b.chyby.startsWith(p.zprava + pdf::Navod())) << b.chyby.toStdString();
    EXPECT_EQ(b.vystup, "");
  }
  // No case leaves a file in the working folder.
  EXPECT_EQ(vseVeSlozce(cil.path()), QStringList());
  const Beh pomoc = program.spust({"--help"});
  // The help lists --reminder with its description.
  EXPECT_TRUE(pomoc.vystup.contains(u8("--reminder        upomínka k neuhrazené faktuře")))
      << pomoc.vystup.toStdString();
}

}  // namespace
