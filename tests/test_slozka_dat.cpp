// Where the data live: beside a portable copy, in the XDG data home for an installed one, or
// where the option points; the bundled templates copied once, a user's template never replaced.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/SlozkaDat.h"

namespace {

struct PripadSlozky {
  const char* nazev;
  bool instalovana;
  bool zapisovatelna;
  const char* prepis;
  const char* data;    // expected data folder
  const char* dodane;  // expected bundled files
  bool prenosna;
};

class PravidloSlozkyDat : public ::testing::TestWithParam<PripadSlozky> {};

TEST_P(PravidloSlozkyDat, ChoosesTheFolder) {
  const PripadSlozky& p = GetParam();
  const SlozkyProgramu s = PodlePravidla("/opt/x/bin", p.instalovana, p.zapisovatelna,
                                         QString::fromUtf8(p.prepis), "/home/eva/.local/share");
  EXPECT_EQ(s.data, QString::fromUtf8(p.data));
  EXPECT_EQ(s.dodane, QString::fromUtf8(p.dodane));
  EXPECT_EQ(s.prenosna, p.prenosna);
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, PravidloSlozkyDat,
    ::testing::Values(PripadSlozky{"WritableFolderKeepsDataBesideItself", false, true, "",
                                   "/opt/x/bin", "/opt/x/bin", true},
                      PripadSlozky{"ReadOnlyFolderUsesTheDataHome", false, false, "",
                                   "/home/eva/.local/share/Tarvion", "/opt/x/bin", false},
                      PripadSlozky{"InstalledCopyUsesTheDataHomeEvenIfWritable", true, true, "",
                                   "/home/eva/.local/share/Tarvion", "/opt/x/share/tarvion", false},
                      PripadSlozky{"InstalledReadOnly", true, false, "",
                                   "/home/eva/.local/share/Tarvion", "/opt/x/share/tarvion", false},
                      PripadSlozky{"OptionWinsOverThePortableFolder", false, true, "/data/firma/",
                                   "/data/firma", "/opt/x/bin", false},
                      PripadSlozky{"OptionWinsOverTheDataHome", true, false, "/data/firma",
                                   "/data/firma", "/opt/x/share/tarvion", false},
                      PripadSlozky{"OptionNamingTheProgramFolderIsPortable", false, false,
                                   "/opt/x/bin/.", "/opt/x/bin", "/opt/x/bin", true}),
    [](const ::testing::TestParamInfo<PripadSlozky>& i) { return std::string(i.param.nazev); });

bool Zapis(const QString& cesta, const QByteArray& obsah) {
  QFile f(cesta);
  return f.open(QIODevice::WriteOnly) && f.write(obsah) == obsah.size();
}

QByteArray Obsah(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(chybí)");
}

// A prefix as cmake --install lays it out: bin/ and share/tarvion/Ses.
struct Instalace {
  QTemporaryDir koren;
  QString bin() const { return koren.filePath("usr/bin"); }
  QString ses() const { return koren.filePath("usr/share/tarvion/Ses"); }
  QString domov() const { return koren.filePath("home/.local/share"); }
  Instalace() {
    QDir().mkpath(bin());
    QDir().mkpath(ses());
    Zapis(ses() + "/Faktura.fr3", "dodana faktura");
    Zapis(ses() + "/Dobropis.fr3", "dodany dobropis");
  }
};

TEST(SlozkaDat, AFolderWithTheSharedFilesBesideItIsInstalled) {
  Instalace i;
  const SlozkyProgramu s = UrciSlozky(i.bin(), {}, i.domov());
  EXPECT_EQ(s.data, QDir::cleanPath(i.domov() + "/Tarvion"));
  EXPECT_EQ(s.dodane, QDir::cleanPath(i.koren.filePath("usr/share/tarvion")));
  EXPECT_FALSE(s.prenosna);
}

TEST(SlozkaDat, AWritableFolderAloneIsPortable) {
  QTemporaryDir program;
  const SlozkyProgramu s = UrciSlozky(program.path(), {}, "/nikde");
  EXPECT_EQ(s.data, QDir::cleanPath(program.path()));
  EXPECT_TRUE(s.prenosna);
}

TEST(SlozkaDat, TemplatesAreCopiedOnceAndTheUsersAreKept) {
  Instalace i;
  const SlozkyProgramu s = UrciSlozky(i.bin(), {}, i.domov());
  ASSERT_EQ(PripravSlozkuDat(s), QString());
  EXPECT_EQ(Obsah(s.data + "/Ses/Faktura.fr3"), "dodana faktura");
  EXPECT_EQ(Obsah(s.data + "/Ses/Dobropis.fr3"), "dodany dobropis");
  EXPECT_TRUE(QFile::permissions(s.data + "/Ses/Faktura.fr3") & QFileDevice::WriteOwner);

  // The user edits one and deletes nothing; a newer program brings a new template.
  ASSERT_TRUE(Zapis(s.data + "/Ses/Faktura.fr3", "moje faktura"));
  ASSERT_TRUE(Zapis(i.ses() + "/Faktura.fr3", "novejsi faktura"));
  ASSERT_TRUE(Zapis(i.ses() + "/Nabidka.fr3", "nova nabidka"));
  ASSERT_EQ(PripravSlozkuDat(s), QString());
  EXPECT_EQ(Obsah(s.data + "/Ses/Faktura.fr3"), "moje faktura");
  EXPECT_EQ(Obsah(s.data + "/Ses/Nabidka.fr3"), "nova nabidka");
}

TEST(SlozkaDat, APortableFolderIsLeftAsItIs) {
  QTemporaryDir program;
  QDir().mkpath(program.filePath("Ses"));
  ASSERT_TRUE(Zapis(program.filePath("Ses/Faktura.fr3"), "moje"));
  const SlozkyProgramu s = UrciSlozky(program.path(), {}, "/nikde");
  ASSERT_EQ(PripravSlozkuDat(s), QString());
  EXPECT_EQ(QDir(program.filePath("Ses")).entryList(QDir::Files), QStringList{"Faktura.fr3"});
  EXPECT_EQ(Obsah(program.filePath("Ses/Faktura.fr3")), "moje");
}

TEST(SlozkaDat, AFolderThatCannotBeMadeIsReportedInCzech) {
  QTemporaryDir koren;
  ASSERT_TRUE(Zapis(koren.filePath("soubor"), "x"));
  SlozkyProgramu s;
  s.data = koren.filePath("soubor/data");
  s.dodane = koren.path();
  EXPECT_TRUE(PripravSlozkuDat(s).startsWith(QString::fromUtf8("Složku dat „")));
}

struct PripadVolby {
  const char* nazev;
  std::vector<const char*> argumenty;
  bool dobre;
  std::vector<std::string> zbytek;
  const char* slozka;
};

class VolbaSlozkyDat : public ::testing::TestWithParam<PripadVolby> {};

TEST_P(VolbaSlozkyDat, IsTakenOutOfTheArguments) {
  const PripadVolby& p = GetParam();
  std::vector<std::string> texty{"Tarvion"};
  for (const char* a : p.argumenty) texty.emplace_back(a);
  std::vector<char*> argv;
  for (std::string& t : texty) argv.push_back(t.data());
  argv.push_back(nullptr);
  int argc = int(texty.size());
  EXPECT_EQ(VyjmiSlozkuDat(argc, argv.data()), p.dobre);
  std::vector<std::string> zbytek;
  for (int i = 1; i < argc; ++i) zbytek.emplace_back(argv[size_t(i)]);
  EXPECT_EQ(zbytek, p.zbytek);
  EXPECT_EQ(argv[size_t(argc)], nullptr);
  if (p.dobre) {
    EXPECT_EQ(ZadanaSlozkaDat(), QString::fromUtf8(p.slozka));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, VolbaSlozkyDat,
    ::testing::Values(
        PripadVolby{"Separate", {"--data-dir", "/d/a", "--pdf", "1"}, true, {"--pdf", "1"}, "/d/a"},
        PripadVolby{"WithEquals", {"--pdf", "1", "--data-dir=/d/b"}, true, {"--pdf", "1"}, "/d/b"},
        PripadVolby{"WithoutValue", {"--pdf", "--data-dir"}, false, {"--pdf"}, ""},
        PripadVolby{"EmptyValue", {"--data-dir="}, false, {}, ""}),
    [](const ::testing::TestParamInfo<PripadVolby>& i) { return std::string(i.param.nazev); });

}  // namespace
