// Documents as PDF from the command line: the built program in a program folder of its own,
// with the bundled templates, no window and no display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "common/ZamekSlozky.h"
#include "db/Databaze.h"
#include "pdf/PrikazPDF.h"
#include "tests/FakturaVTestu.h"
#include "tests/ProgramBezOkna.h"

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

QString pdfText(const QString& soubor) {
  QProcess p;
  p.start("pdftotext", {"-layout", soubor, "-"});
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

class ProgramVeSlozce : public ProgramBezOkna {
 public:
  ProgramVeSlozce() : ProgramBezOkna(QStringLiteral(TARVION_PROGRAM)) {
    nastaveni.NazevSubjektu = u8("Truhlářství Dvořák");
    nastaveni.IC = "27074358";
    nastaveni.DIC = "CZ27074358";
    nastaveni.Platce = true;
    nastaveni.CisloUctu = "19-2000145399";
    nastaveni.SmerovyKod = "0800";
    QDir().mkpath(cesta("Ses"));
    for (const QFileInfo& s :
         QDir(QStringLiteral(TARVION_ZDROJE "/resources/Ses")).entryInfoList({"*.fr3"}))
      QFile::copy(s.absoluteFilePath(), cesta("Ses/" + s.fileName()));
  }

  // The settings file and a database with the invoices given as (number, payment form).
  void data(const std::vector<std::pair<QString, QString>>& faktury) {
    UlozitNastaveni(cesta("Tarvion.ini"), nastaveni);
    ASSERT_TRUE(db::ZalozitDatabazi(cesta("Tarvion.mdb")));
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevri(cesta("Tarvion.mdb")));
    for (const auto& [cislo, forma] : faktury)
      ZalozFakturu(spojeni, nastaveni, cislo,
                   {{u8("Konzultace"), 2, 1250.5, 21, "K01", "hod"}, {u8("Kniha"), 1, 199.9, 12}},
                   {{"FormaUhrady", forma},
                    {"Nazev1", u8("Alfa & syn")},
                    {"VariabilniSymbol", cislo},
                    {"DatumUhrady", "2024-03-20"}});
  }

  TNastaveni nastaveni;
};

class PrikazPDFTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.pripraveno()) << TARVION_PROGRAM; }
  ProgramVeSlozce program;
  QTemporaryDir cil;
};

TEST_F(PrikazPDFTest, OneInvoiceInEachVariantWithoutADisplay) {
  program.data({{"20240001", "PP"}, {"20240002", "H"}});
  const struct {
    QStringList volby;
    const char* nadpis;
  } pripady[] = {
      {{}, "FAKTURA - DAŇOVÝ DOKLAD"},         {{"--variant", "2"}, "PROFORMA FAKTURA"},
      {{"--variant", "4"}, "DOBROPIS"},        {{"--variant=6"}, "DODACÍ LIST"},
      {{"--variant", "10"}, "CENOVÁ NABÍDKA"},
  };
  for (const auto& p : pripady) {
    const QString soubor = cil.filePath("f.pdf");
    QFile::remove(soubor);
    const Beh b = program.spust(QStringList{"--pdf", "20240001", "--output", soubor} + p.volby);
    ASSERT_EQ(b.kod, pdf::kHotovo) << ::testing::PrintToString(b);
    EXPECT_EQ(b.vystup, "Faktura 20240001 uložena do „" + soubor + "“.\n");
    EXPECT_EQ(b.chyby, "");
    const QString text = pdfText(soubor);
    EXPECT_TRUE(text.contains(u8(p.nadpis))) << p.nadpis << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains("20240001")) << text.toStdString();
    // The usual permissions, not those of a private temporary file.
    EXPECT_TRUE(QFile::permissions(soubor) & QFileDevice::ReadOther);
  }
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.pdf"})
      << "no temporary file left behind";

  const QString prijmovy = cil.filePath("p.pdf");
  const Beh b =
      program.spust({"--pdf", "20240002", "--cash-receipt", "--output=p.pdf"}, cil.path());
  ASSERT_EQ(b.kod, pdf::kHotovo) << ::testing::PrintToString(b);
  const QString text = pdfText(prijmovy);
  // 2 × 1250.50 + 21 % and 199.90 + 12 %, VAT to whole crowns: 3249.90 → in words 3250.
  EXPECT_TRUE(text.contains(u8("třitisícedvěstěpadesát"))) << text.toStdString();
}

TEST_F(PrikazPDFTest, AYearGoesFileByFileWithTheOverview) {
  program.data({{"20240001", "PP"}, {"20230001", "PP"}, {"X2024/002", "PP"}, {"20240003", "H"}});
  const Beh b = program.spust({"--pdf-year", "2024", "--output", cil.path()});
  ASSERT_EQ(b.kod, pdf::kHotovo) << ::testing::PrintToString(b);
  EXPECT_EQ(b.vystup, "1/3\n2/3\n3/3\nFaktury roku 2024 uloženy do „" + cil.path() +
                          "“: 3 z 3, s přehledem Prehled.pdf.\n");
  const QStringList soubory = QDir(cil.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  EXPECT_EQ(soubory, (QStringList{"20240001.pdf", "20240003.pdf", "Prehled.pdf", "X2024_002.pdf"}));
  EXPECT_TRUE(pdfText(cil.filePath("X2024_002.pdf")).contains("X2024/002"));
  const QString prehled = pdfText(cil.filePath("Prehled.pdf"));
  for (const char* cislo : {"20240001", "X2024/002", "20240003"})
    EXPECT_TRUE(prehled.contains(cislo)) << cislo << "\n" << prehled.toStdString();
  EXPECT_FALSE(prehled.contains("20230001")) << prehled.toStdString();

  // A second run would overwrite: refused, and nothing is touched, until --force.
  QFile::remove(cil.filePath("20240003.pdf"));
  const Beh znovu = program.spust({"--pdf-year", "2024", "--output", cil.path()});
  EXPECT_EQ(znovu.kod, pdf::kChyba) << ::testing::PrintToString(znovu);
  EXPECT_TRUE(znovu.chyby.contains("--force")) << znovu.chyby.toStdString();
  EXPECT_FALSE(QFile::exists(cil.filePath("20240003.pdf")));
  const Beh silou = program.spust({"--pdf-year", "2024", "--output", cil.path(), "--force"});
  EXPECT_EQ(silou.kod, pdf::kHotovo) << ::testing::PrintToString(silou);
  EXPECT_TRUE(QFile::exists(cil.filePath("20240003.pdf")));
}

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
       pdf::kChyba,
       u8("Faktura „20249999“ v databázi není.\n")},
      {"missing folder",
       {"--pdf", "20240001", "--output", cil.filePath("neni/f.pdf")},
       pdf::kChyba,
       u8("Složka „") + cil.filePath("neni") + u8("“ neexistuje.\n")},
      {"year folder missing",
       {"--pdf-year", "2024", "--output", cil.filePath("neni")},
       pdf::kChyba,
       u8("Složka „") + cil.filePath("neni") + u8("“ neexistuje.\n")},
      {"no invoices in the year",
       {"--pdf-year", "2019", "--output", cil.path()},
       pdf::kChyba,
       u8("V roce 2019 není žádná faktura.\n")},
      {"receipt for a transfer",
       {"--pdf", "20240001", "--cash-receipt", "--output", soubor},
       pdf::kChyba,
       u8("Faktura 20240001: zadaná forma úhrady neodpovídá platbě v hotovosti.\n")},
      {"unknown variant",
       {"--pdf", "20240001", "--variant", "5", "--output", soubor},
       pdf::kPouziti,
       u8("„5“ není varianta dokladu (1, 2, 3, 4, 6 nebo 10).\n")},
      {"both modes",
       {"--pdf", "1", "--pdf-year", "2024", "--output", soubor},
       pdf::kPouziti,
       u8("Zadejte buď --pdf, nebo --pdf-year.\n")},
      {"no output", {"--pdf", "20240001"}, pdf::kPouziti, u8("Chybí --output SOUBOR.pdf.\n")},
      {"bad year",
       {"--pdf-year", "24", "--output", cil.path()},
       pdf::kPouziti,
       u8("„24“ není rok (čtyři číslice).\n")},
      {"unknown option",
       {"--pdf", "20240001", "--output", soubor, "--color"},
       pdf::kPouziti,
       u8("Neznámý přepínač „--color“.\n")},
  };
  for (const auto& p : pripady) {
    const Beh b = program.spust(p.argumenty);
    EXPECT_EQ(b.kod, p.kod) << p.popis << "\n" << ::testing::PrintToString(b);
    EXPECT_TRUE(b.chyby.startsWith(p.chyba)) << p.popis << "\n" << b.chyby.toStdString();
    EXPECT_EQ(b.vystup, "") << p.popis;
  }
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

  // An existing file stays as it was without --force.
  QFile f(soubor);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("moje");
  f.close();
  const Beh b = program.spust({"--pdf", "20240001", "--output", soubor});
  EXPECT_EQ(b.kod, pdf::kChyba);
  EXPECT_EQ(b.chyby,
            u8("Soubor „") + soubor + u8("“ již existuje. Přepíšete ho přepínačem --force.\n"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "moje");
  f.close();

  // A missing template names itself; nothing is written.
  QFile::remove(program.cesta("Ses/DodaciList.fr3"));
  const Beh bezSablony =
      program.spust({"--pdf", "20240001", "--variant", "6", "--output", soubor, "--force"});
  EXPECT_EQ(bezSablony.kod, pdf::kChyba);
  EXPECT_EQ(bezSablony.chyby, u8("Nebyl nalezen soubor předlohy „") +
                                  program.cesta("Ses/DodaciList.fr3") + u8("“.\n"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "moje");
}

TEST_F(PrikazPDFTest, HelpListsTheOptionsAndARunningWindowKeepsTheFolder) {
  const Beh pomoc = program.spust({"--help"});
  EXPECT_EQ(pomoc.kod, 0);
  for (const char* volba :
       {"--pdf ", "--pdf-year", "--variant", "--cash-receipt", "--force", "--output", "--isdoc"})
    EXPECT_TRUE(pomoc.vystup.contains(volba)) << volba;

  program.data({{"20240001", "PP"}});
  ZamekSlozky okno;
  ASSERT_EQ(okno.zamkni(QFile::encodeName(program.cesta("")).constData()),
            ZamekSlozky::Vysledek::Zamceno);
  const Beh b = program.spust({"--pdf", "20240001", "--output", cil.filePath("f.pdf")});
  EXPECT_EQ(b.kod, pdf::kChyba);
  EXPECT_TRUE(b.chyby.contains(u8("již běží program Tarvion"))) << b.chyby.toStdString();
}

}  // namespace
