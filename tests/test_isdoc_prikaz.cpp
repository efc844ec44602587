// The ISDOC export from the command line: the built program run as a user runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>

#include "common/ZamekSlozky.h"
#include "db/Databaze.h"
#include "isdoc/PrikazISDOC.h"
#include "isdoc/ZapisISDOC.h"
#include "tests/ISDOCVTestu.h"
#include "tests/ProgramBezOkna.h"

namespace {

class ProgramVeSlozce : public ProgramBezOkna {
 public:
  ProgramVeSlozce() : ProgramBezOkna(QStringLiteral(TARVION_PROGRAM)) {
    nastaveni.NazevSubjektu = "Truhlářství Dvořák";
    nastaveni.IC = "27074358";
    nastaveni.DIC = "CZ27074358";
    nastaveni.Platce = true;
    nastaveni.CisloUctu = "2800123456";
    nastaveni.SmerovyKod = "2010";
  }

  // The settings file and a database with the invoices given as (number, currency).
  void data(const std::vector<std::pair<QString, QString>>& faktury) {
    UlozitNastaveni(cesta("Tarvion.ini"), nastaveni);
    ASSERT_TRUE(db::ZalozitDatabazi(cesta("Tarvion.mdb")));
    db::Pripojeni spojeni;
    ASSERT_TRUE(spojeni.otevri(cesta("Tarvion.mdb")));
    for (const auto& [cislo, mena] : faktury)
      ZalozFakturu(spojeni, nastaveni, cislo,
                   {{"Konzultace", 2, 1250.5, 21, "K01", "hod"}, {"Kniha", 1, 199.9, 12}},
                   {{"Mena", mena}, {"Nazev1", "Alfa & syn"}});
  }

  TNastaveni nastaveni;
};

QByteArray obsah(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PrikazISDOCTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.pripraveno()) << TARVION_PROGRAM; }
  ProgramVeSlozce program;
  QTemporaryDir cil;
};

TEST_F(PrikazISDOCTest, OneInvoiceByNumberGoesIntoTheFileWithoutADisplay) {
  program.data({{"20240001", "CZK"}, {"20240002", "CZK"}});
  const QString soubor = cil.filePath("f.isdoc");
  const Beh b = program.spust({"--isdoc", "20240002", "--output", soubor});
  ASSERT_EQ(b.kod, isdoc::kHotovo) << ::testing::PrintToString(b);
  EXPECT_EQ(b.vystup, "Faktura 20240002 uložena do „" + soubor + "“.\n");
  EXPECT_EQ(b.chyby, "");
  EXPECT_EQ(ChybySchematu(soubor).toStdString(), "");
  const Uzel d = PrectiISDOC(obsah(soubor));
  EXPECT_EQ(d["ID"], "20240002");
  EXPECT_EQ(d["UUID"], isdoc::UUIDFaktury("27074358", "20240002").toString(QUuid::WithoutBraces));
  EXPECT_EQ(d["AccountingSupplierParty/Party/PartyName/Name"], "Truhlářství Dvořák");
  EXPECT_EQ(d["AccountingCustomerParty/Party/PartyName/Name"], "Alfa & syn");
  EXPECT_EQ(d["LegalMonetaryTotal/TaxInclusiveAmount"], "3249.90") << "VAT to whole crowns";

  // "--option=value" and a path relative to the working folder do as well.
  const Beh relativne = program.spust({"--isdoc=20240001", "--output=g.isdoc"}, cil.path());
  ASSERT_EQ(relativne.kod, isdoc::kHotovo) << ::testing::PrintToString(relativne);
  EXPECT_EQ(ChybySchematu(cil.filePath("g.isdoc")).toStdString(), "");
  EXPECT_EQ(PrectiISDOC(obsah(cil.filePath("g.isdoc")))["ID"], "20240001");
}

TEST_F(PrikazISDOCTest, AYearGoesIntoTheFolderFileByFileWithItsProgress) {
  program.data(
      {{"20240001", "CZK"}, {"20230001", "CZK"}, {"X2024/002", "CZK"}, {"20240003", "CZK"}});
  const Beh b = program.spust({"--isdoc-year", "2024", "--output", cil.path()});
  ASSERT_EQ(b.kod, isdoc::kHotovo) << ::testing::PrintToString(b);
  EXPECT_EQ(b.vystup, "1/3\n2/3\n3/3\nFaktury roku 2024 uloženy do „" + cil.path() + "“: 3 z 3.\n");
  EXPECT_EQ(b.chyby, "");
  const QStringList soubory = QDir(cil.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  EXPECT_EQ(soubory, (QStringList{"20240001.isdoc", "20240003.isdoc", "X2024_002.isdoc"}));
  for (const QString& s : soubory)
    EXPECT_EQ(ChybySchematu(cil.filePath(s)).toStdString(), "") << s.toStdString();
}

TEST_F(PrikazISDOCTest, AYearWithAnInvoiceInEuroExportsTheRestAndSaysWhy) {
  program.data({{"20240001", "CZK"}, {"20240002", "EUR"}, {"20240003", "CZK"}});
  const Beh b = program.spust({"--isdoc-year", "2024", "--output", cil.path()});
  EXPECT_EQ(b.kod, isdoc::kCastecne) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.startsWith("Fakturu 20240002 nelze uložit ve formátu ISDOC: je v měně EUR."))
      << b.chyby.toStdString();
  EXPECT_TRUE(b.vystup.endsWith("“: 2 z 3.\n")) << b.vystup.toStdString();
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::Files, QDir::Name),
            (QStringList{"20240001.isdoc", "20240003.isdoc"}));
}

TEST_F(PrikazISDOCTest, AFolderAnotherCopyWorksInIsLeftAlone) {
  program.data({{"20240001", "CZK"}});
  const QString soubor = cil.filePath("f.isdoc");
  {
    ZamekSlozky jinaKopie;
    ASSERT_EQ(jinaKopie.zamkni(QFile::encodeName(program.cesta("")).constData()),
              ZamekSlozky::Vysledek::Zamceno);
    const Beh b = program.spust({"--isdoc", "20240001", "--output", soubor});
    EXPECT_EQ(b.kod, isdoc::kChyba) << ::testing::PrintToString(b);
    EXPECT_TRUE(b.chyby.contains("již běží program Tarvion")) << b.chyby.toStdString();
    EXPECT_FALSE(QFileInfo::exists(soubor));
  }
  const Beh b = program.spust({"--isdoc", "20240001", "--output", soubor});
  EXPECT_EQ(b.kod, isdoc::kHotovo) << ::testing::PrintToString(b);
}

// What cannot be exported: a clear Czech message on standard error and a non-zero status.
enum class Priprava { Data, BezDatabaze, BezNastaveni, CiziSoubor };

struct PripadChyby {
  const char* nazev;
  Priprava priprava;
  std::vector<const char*> argumenty;  // "CIL" stands for the output folder
  int kod;
  const char* zprava;  // the start of standard error
};

void PrintTo(const PripadChyby& p, std::ostream* os) { *os << p.nazev; }

class PrikazISDOCChybaTest : public PrikazISDOCTest,
                             public ::testing::WithParamInterface<PripadChyby> {};

TEST_P(PrikazISDOCChybaTest, SaysWhyInCzechAndEndsWithAStatus) {
  const PripadChyby& p = GetParam();
  if (p.priprava != Priprava::BezDatabaze) program.data({{"20240001", "CZK"}});
  if (p.priprava == Priprava::BezDatabaze) UlozitNastaveni(program.cesta("Tarvion.ini"), {});
  if (p.priprava == Priprava::BezNastaveni) QFile::remove(program.cesta("Tarvion.ini"));
  if (p.priprava == Priprava::CiziSoubor) {
    QFile::remove(program.cesta("Tarvion.mdb"));
    QFile f(program.cesta("Tarvion.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("toto není databáze");
  }
  QStringList argumenty;
  for (const char* a : p.argumenty) argumenty << QString::fromUtf8(a).replace("CIL", cil.path());
  const Beh b = program.spust(argumenty);
  EXPECT_EQ(b.kod, p.kod) << ::testing::PrintToString(b);
  EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8(p.zprava))) << ::testing::PrintToString(b);
  EXPECT_EQ(b.vystup, "");
  EXPECT_EQ(QDir(cil.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
      << "nothing written";
  if (p.priprava == Priprava::BezDatabaze) {
    EXPECT_FALSE(QFileInfo::exists(program.cesta("Tarvion.mdb"))) << "no database created";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabulka, PrikazISDOCChybaTest,
    ::testing::Values(PripadChyby{"no such invoice",
                                  Priprava::Data,
                                  {"--isdoc", "20249999", "--output", "CIL/f.isdoc"},
                                  isdoc::kChyba,
                                  "Faktura „20249999“ v databázi není."},
                      PripadChyby{"no database",
                                  Priprava::BezDatabaze,
                                  {"--isdoc", "20240001", "--output", "CIL/f.isdoc"},
                                  isdoc::kChyba,
                                  "Nebyl nalezen soubor databáze „"},
                      PripadChyby{"no settings",
                                  Priprava::BezNastaveni,
                                  {"--isdoc-year", "2024", "--output", "CIL"},
                                  isdoc::kChyba,
                                  "Nebyl nalezen soubor nastavení „"},
                      PripadChyby{"not a database",
                                  Priprava::CiziSoubor,
                                  {"--isdoc", "20240001", "--output", "CIL/f.isdoc"},
                                  isdoc::kChyba,
                                  "Soubor „"},
                      PripadChyby{"no output folder",
                                  Priprava::Data,
                                  {"--isdoc-year", "2024", "--output", "CIL/chybi"},
                                  isdoc::kChyba,
                                  "Složka „"},
                      PripadChyby{"a file in no folder",
                                  Priprava::Data,
                                  {"--isdoc", "20240001", "--output", "CIL/chybi/f.isdoc"},
                                  isdoc::kChyba,
                                  "Složka „"},
                      PripadChyby{"a year without invoices",
                                  Priprava::Data,
                                  {"--isdoc-year", "2023", "--output", "CIL"},
                                  isdoc::kChyba,
                                  "V roce 2023 není žádná faktura."},
                      PripadChyby{"no output",
                                  Priprava::Data,
                                  {"--isdoc", "20240001"},
                                  isdoc::kPouziti,
                                  "Chybí --output SOUBOR.isdoc."},
                      PripadChyby{
                          "both kinds",
                          Priprava::Data,
                          {"--isdoc", "20240001", "--isdoc-year", "2024", "--output", "CIL"},
                          isdoc::kPouziti,
                          "Zadejte buď --isdoc, nebo --isdoc-year."},
                      PripadChyby{"not a year",
                                  Priprava::Data,
                                  {"--isdoc-year", "24", "--output", "CIL"},
                                  isdoc::kPouziti,
                                  "„24“ není rok (čtyři číslice)."},
                      PripadChyby{"an unknown option",
                                  Priprava::Data,
                                  {"--isdoc", "20240001", "--output", "CIL", "--tisk"},
                                  isdoc::kPouziti,
                                  "Neznámý přepínač „--tisk“."},
                      PripadChyby{"no value",
                                  Priprava::Data,
                                  {"--output", "CIL", "--isdoc"},
                                  isdoc::kPouziti,
                                  "Přepínači chybí hodnota."},
                      PripadChyby{"an argument too many",
                                  Priprava::Data,
                                  {"--isdoc", "20240001", "--output", "CIL/f.isdoc", "navic"},
                                  isdoc::kPouziti,
                                  "Nečekaný argument „navic“."}));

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
