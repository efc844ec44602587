// Start-up over a database of another schema version: an older one is upgraded (or, when it
// is read-only, read as it is), a newer one ends the program with the reason.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMessageBox>

#include "db/Schema.h"
#include "tests/DatabazeVerze.h"
#include "tests/ProgramVeSlozce.h"

namespace {

struct StartVerze {
  const char* nazev;
  int userVersion;
  bool jenProCteni;
  const char* zprava;  // the start of the one message shown; nullptr for none
  bool konci;
  bool upgradovana;  // the file reaches the program's version, a copy kept beside it
};

class SpusteniNadVerzi : public ::testing::TestWithParam<StartVerze> {};

TEST_P(SpusteniNadVerzi, UpgradesReadsOrRefusesTheDatabase) {
  const StartVerze& s = GetParam();
  ProgramVeSlozce p;
  const QString databaze = p.cesta("Tarvion.mdb");
  ASSERT_TRUE(ZalozDatabaziVerze(databaze, s.userVersion));
  const QByteArray puvodni = ObsahSouboru(databaze);
  if (s.jenProCteni) QFile::setPermissions(databaze, QFile::ReadOwner | QFile::ReadGroup);
  if (s.zprava) p.odpovidac.stiskni(QMessageBox::Ok);

  p.spust();
  if (s.zprava) {
    ASSERT_EQ(p.odpovidac.zobrazene().size(), 1u);
    EXPECT_TRUE(p.odpovidac.posledni().text.startsWith(QString::fromUtf8(s.zprava)))
        << p.odpovidac.posledni().text.toStdString();
  } else {
    EXPECT_TRUE(p.odpovidac.zobrazene().empty());
  }
  EXPECT_EQ(p.okno->MaSkoncit(), s.konci);
  if (!s.konci) {
    EXPECT_EQ(p.okno->Akce_NovaFaktura->isEnabled(), !s.jenProCteni);
    p.okno->ZobrazFakturu(1, true);
    EXPECT_EQ(p.pole("DBEd_Nazev1")->text(), "Alfa");
  }
  p.okno.reset();
  QFile::setPermissions(databaze, QFile::ReadOwner | QFile::WriteOwner);

  EXPECT_EQ(QFileInfo::exists(p.cesta("Tarvion.mdb.v1.bak")), s.upgradovana);
  if (s.upgradovana) {
    EXPECT_EQ(ObsahSouboru(p.cesta("Tarvion.mdb.v1.bak")), puvodni);
    EXPECT_EQ(p.hodnota("PRAGMA user_version").toInt(), db::kVerzeSchematu);
    EXPECT_EQ(p.hodnota("SELECT Prevedeno FROM Verze").toString(), "2017-03-15");
  } else {
    EXPECT_EQ(ObsahSouboru(databaze), puvodni);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Spusteni, SpusteniNadVerzi,
    ::testing::Values(
        StartVerze{"Stara", 0, false, nullptr, false, true},
        StartVerze{"StaraJenProCteni", 0, true, "Do databáze", false, false},
        StartVerze{"Novejsi", 7, false,
                   "Selhalo připojení k databázi. Aplikace bude ukončena.\nDatabázi vytvořila "
                   "novější verze programu Tarvion (verze 7). ",
                   true, false}),
    [](const ::testing::TestParamInfo<StartVerze>& i) { return std::string(i.param.nazev); });

}  // namespace
