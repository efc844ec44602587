// The command lines open the program folder as the window does: an older database is upgraded,
// a read-only one is read as it is, a newer one is refused with the reason.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "cli/SlozkaBezOkna.h"
#include "db/Schema.h"
#include "tests/DatabazeVerze.h"

namespace {

struct SlozkaVerze {
  const char* nazev;
  int userVersion;
  bool jenProCteni;
  const char* chyba;  // a part of the reason it is refused; nullptr when it opens
  int verzePo;        // the version the open connection sees
};

class SlozkaBezOknaVeVerzi : public ::testing::TestWithParam<SlozkaVerze> {};

TEST_P(SlozkaBezOknaVeVerzi, OpensTheDatabaseOfEachVersionAsTheWindowDoes) {
  const SlozkaVerze& s = GetParam();
  QTemporaryDir slozka;
  const QString databaze = slozka.filePath("Tarvion.mdb");
  {
    QFile ini(slozka.filePath("Tarvion.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  }
  ASSERT_TRUE(ZalozDatabaziVerze(databaze, s.userVersion));
  const QByteArray puvodni = ObsahSouboru(databaze);
  if (s.jenProCteni) QFile::setPermissions(databaze, QFile::ReadOwner | QFile::ReadGroup);

  {
    cli::SlozkaBezOkna o;
    const QString chyba = cli::OtevriSlozkuBezOkna(o, slozka.path(), "Export ISDOC čte faktury");
    if (s.chyba) {
      EXPECT_TRUE(chyba.contains(QString::fromUtf8(s.chyba))) << chyba.toStdString();
      EXPECT_FALSE(o.spojeni.jeOtevreno());
    } else {
      ASSERT_EQ(chyba, "");
      EXPECT_EQ(o.spojeni.verze(), s.verzePo);
      db::Prikaz dotaz(o.spojeni, "SELECT Nazev1 FROM Faktura", {});
      ASSERT_TRUE(dotaz.dalsi());
      EXPECT_EQ(dotaz.hodnota(0).toString(), "Alfa");
    }
  }
  QFile::setPermissions(databaze, QFile::ReadOwner | QFile::WriteOwner);
  const bool upgradovana = s.verzePo == db::kVerzeSchematu && s.userVersion < 2;
  EXPECT_EQ(QFileInfo::exists(slozka.filePath("Tarvion.mdb.v1.bak")), upgradovana);
  if (!upgradovana) {
    EXPECT_EQ(ObsahSouboru(databaze), puvodni);
  }
}

INSTANTIATE_TEST_SUITE_P(
    PrikazBezOkna, SlozkaBezOknaVeVerzi,
    ::testing::Values(SlozkaVerze{"Stara", 0, false, nullptr, db::kVerzeSchematu},
                      SlozkaVerze{"StaraJenProCteni", 0, true, nullptr, 1},
                      SlozkaVerze{"Soucasna", db::kVerzeSchematu, false, nullptr,
                                  db::kVerzeSchematu},
                      SlozkaVerze{"Novejsi", 7, false,
                                  "Databázi vytvořila novější verze programu Tarvion (verze 7).",
                                  0},
                      SlozkaVerze{"NovejsiJenProCteni", 7, true,
                                  "Databázi vytvořila novější verze programu Tarvion (verze 7).",
                                  0}),
    [](const ::testing::TestParamInfo<SlozkaVerze>& i) { return std::string(i.param.nazev); });

}  // namespace
