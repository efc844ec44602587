// Tarvion --backup: its arguments, a file in the way, a missing database, and the copy.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "cli/KodUkonceni.h"
#include "cli/PrikazZalohy.h"
#include "db/Databaze.h"
#include "settings/NastaveniDatabaze.h"
#include "tests/VystupPrikazu.h"

namespace {

using Beh = VystupPrikazu;

Beh spust(const QStringList& argumenty, const QString& slozkaDat) {
  return ZachytVystup([&](std::FILE* vystup, std::FILE* chyby) {
    return cli::SpustPrikazZalohy(QStringList{"Tarvion"} + argumenty, slozkaDat, vystup, chyby);
  });
}

struct PripadZalohy {
  const char* nazev;
  QStringList argumenty;  // "CIL" stands for the backup's path
  bool sDatabazi;
  bool cilExistuje;
  int kod;
  const char* chyba;  // the start of the message, empty when none
};

class PrikazZalohy : public ::testing::TestWithParam<PripadZalohy> {};

TEST_P(PrikazZalohy, EndsAsExpected) {
  const PripadZalohy& p = GetParam();
  QTemporaryDir slozka;
  const QString cil = slozka.filePath("zaloha.mdb");
  if (p.sDatabazi) {
    ASSERT_TRUE(db::ZalozitDatabazi(slozka.filePath("Tarvion.mdb")));
  }
  if (p.cilExistuje) {
    QFile f(cil);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("stara");
  }
  QStringList argumenty = p.argumenty;
  argumenty.replaceInStrings("CIL", cil);
  const Beh b = spust(argumenty, slozka.path());
  EXPECT_EQ(b.kod, p.kod) << b.chyby.toStdString();
  if (p.kod == cli::kHotovo) {
    EXPECT_TRUE(b.chyby.isEmpty()) << b.chyby.toStdString();
  } else {
    EXPECT_TRUE(b.chyby.startsWith(QString::fromUtf8(p.chyba))) << b.chyby.toStdString();
  }
  if (p.kod == cli::kHotovo) {
    EXPECT_TRUE(b.vystup.contains(QString::fromUtf8("zálohována do"))) << b.vystup.toStdString();
    QFile f(cil);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.read(16), QByteArray("SQLite format 3", 16));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, PrikazZalohy,
    ::testing::Values(
        PripadZalohy{"Saves", {"--backup", "CIL"}, true, false, cli::kHotovo, ""},
        PripadZalohy{"SavesWithEquals", {"--backup=CIL"}, true, false, cli::kHotovo, ""},
        PripadZalohy{
            "ReplacesWithForce", {"--backup", "CIL", "--force"}, true, true, cli::kHotovo, ""},
        PripadZalohy{
            "KeepsAFileWithoutForce", {"--backup", "CIL"}, true, true, cli::kChyba, "Soubor „"},
        PripadZalohy{"NoDatabase",
                     {"--backup", "CIL"},
                     false,
                     false,
                     cli::kChyba,
                     "Nebyl nalezen soubor databáze"},
        PripadZalohy{"NoFile", {"--backup"}, true, false, cli::kPouziti, ""},
        PripadZalohy{"AStrayArgument",
                     {"--backup", "CIL", "navic"},
                     true,
                     false,
                     cli::kPouziti,
                     "Použití: Tarvion --backup"},
        PripadZalohy{
            "AnUnknownOption", {"--backup", "CIL", "--pdf", "1"}, true, false, cli::kPouziti, ""}),
    [](const ::testing::TestParamInfo<PripadZalohy>& i) { return std::string(i.param.nazev); });


// A folder that works on a server may still hold its old file: the command says where the
// invoices are instead of backing up what is no longer them.
TEST(PrikazZalohyNaServeru, SaysTheServerIsBackedUpByItsAdministrator) {
  QTemporaryDir slozka;
  ASSERT_TRUE(db::ZalozitDatabazi(slozka.filePath("Tarvion.mdb")));
  TNastaveniDatabaze n;
  n.druh = TNastaveniDatabaze::Druh::Server;
  n.Server = QStringLiteral("kancelar");
  n.Databaze = QStringLiteral("faktury");
  UlozitNastaveniDatabaze(slozka.filePath("Tarvion.ini"), n);
  const QString cil = slozka.filePath("zaloha.mdb");
  const Beh b = spust({"--backup", cil}, slozka.path());
  EXPECT_EQ(b.kod, cli::kChyba);
  EXPECT_TRUE(b.chyby.contains(QString::fromUtf8("v databázi na serveru"))) << b.chyby.toStdString();
  EXPECT_TRUE(b.chyby.contains("pg_dump")) << b.chyby.toStdString();
  EXPECT_TRUE(b.vystup.isEmpty());
  EXPECT_FALSE(QFile::exists(cil));
}

}  // namespace
