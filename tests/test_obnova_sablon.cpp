// The bundled templates in a data folder: an earlier bundled version is replaced by the new
// one, the user's edit never; the same rule at run time (ObnovSablonu) and at build time
// (resources/KopirovatSes.cmake); and the list of shipped versions kept up with resources/Ses.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <ostream>
#include <tuple>

#include "common/SablonyDodane.h"
#include "common/SlozkaDat.h"
#include "tests/SouboryVTestu.h"

namespace {

const QByteArray kNova = "faktura v3";

// The shipped versions of the test's templates, the current one among them as the script
// lists it.
VydaneSablony Vydane() {
  VydaneSablony v;
  for (const char* verze : {"faktura v1", "faktura v2", "faktura v3"})
    v[QStringLiteral("Faktura.fr3")].insert(OtisakSablony(verze));
  v[QStringLiteral("Dobropis.fr3")].insert(OtisakSablony("dobropis v1"));
  return v;
}

QByteArray TextSeznamu(const VydaneSablony& v) {
  QByteArray text = "# test\n";
  for (auto i = v.cbegin(); i != v.cend(); ++i)
    for (const QByteArray& h : i.value()) text += h + "  " + i.key().toUtf8() + '\n';
  return text;
}

enum class Pred { Chybi, Soubor, JenProCteni, Odkaz, Slozka };
enum class Pravidlo { Program, CMake };

struct PripadSablony {
  const char* nazev;
  Pred pred;
  const char* obsah;  // the copy's bytes before (of the link's target for Odkaz)
  const char* po;     // expected bytes after; nullptr where nothing is to be read
  ObnovaSablony vysledek;
};

void PrintTo(const PripadSablony& p, std::ostream* os) { *os << p.nazev; }
void PrintTo(Pravidlo p, std::ostream* os) {
  *os << (p == Pravidlo::Program ? "Program" : "CMake");
}

class ObnovaSablonyTest : public ::testing::TestWithParam<std::tuple<PripadSablony, Pravidlo>> {};

// Runs the rule of `pravidlo` over one folder of bundled templates and one data "Ses".
ObnovaSablony Spust(Pravidlo pravidlo, const QString& dodane, const QString& ses,
                    const QString& seznam) {
  if (pravidlo == Pravidlo::Program)
    return ObnovSablonu(dodane + "/Faktura.fr3", ses + "/Faktura.fr3", Vydane());
  QProcess p;
  p.start(QStringLiteral(TARVION_CMAKE),
          {"-DZDROJ=" + dodane, "-DCIL=" + ses, "-DSEZNAM=" + seznam, "-P",
           QStringLiteral(TARVION_ZDROJE "/resources/KopirovatSes.cmake")});
  EXPECT_TRUE(p.waitForFinished(-1));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
  return ObnovaSablony::Chyba;  // cmake says nothing of what it did
}

TEST_P(ObnovaSablonyTest, ReplacesOnlyAnEarlierBundledVersion) {
  const PripadSablony& p = std::get<0>(GetParam());
  const Pravidlo pravidlo = std::get<1>(GetParam());
  QTemporaryDir koren;
  const QString dodane = koren.filePath("dodane");
  const QString ses = koren.filePath("data/Ses");
  const QString cil = ses + "/Faktura.fr3";
  const QString seznam = koren.filePath("SablonyDodane.txt");
  ASSERT_TRUE(QDir().mkpath(dodane) && QDir().mkpath(ses));
  ASSERT_TRUE(zapisSouboru(dodane + "/Faktura.fr3", kNova));
  ASSERT_TRUE(zapisSouboru(seznam, TextSeznamu(Vydane())));

  const QDateTime davno = QDateTime::currentDateTime().addDays(-100);
  switch (p.pred) {
    case Pred::Chybi:
      break;
    case Pred::Soubor:
    case Pred::JenProCteni: {
      ASSERT_TRUE(zapisSouboru(cil, p.obsah));
      QFile f(cil);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(davno, QFileDevice::FileModificationTime));
      f.close();
      if (p.pred == Pred::JenProCteni) {
        ASSERT_TRUE(QFile::setPermissions(cil, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
      }
      break;
    }
    case Pred::Odkaz:
      ASSERT_TRUE(zapisSouboru(koren.filePath("jinde.fr3"), p.obsah));
      ASSERT_TRUE(QFile::link(koren.filePath("jinde.fr3"), cil));
      break;
    case Pred::Slozka:
      ASSERT_TRUE(QDir().mkpath(cil));
      break;
  }

  const ObnovaSablony v = Spust(pravidlo, dodane, ses, seznam);
  if (pravidlo == Pravidlo::Program) {
    EXPECT_EQ(v, p.vysledek);
  }

  const QFileInfo po(cil);
  switch (p.pred) {
    case Pred::Odkaz:
      EXPECT_TRUE(po.isSymLink());
      EXPECT_EQ(obsahSouboru(koren.filePath("jinde.fr3")), p.obsah);
      break;
    case Pred::Slozka:
      EXPECT_TRUE(po.isDir());
      break;
    default:
      EXPECT_EQ(obsahSouboru(cil), p.po);
      if (p.vysledek == ObnovaSablony::Zkopirovana || p.vysledek == ObnovaSablony::Nahrazena) {
        EXPECT_TRUE(QFile::permissions(cil) & QFileDevice::WriteOwner);
      } else {
        // Not even rewritten with the same bytes.
        EXPECT_EQ(po.lastModified(), davno);
      }
  }
  // Nothing half done is left beside it.
  EXPECT_EQ(vseVeSlozce(ses), QStringList{"Faktura.fr3"});
}

INSTANTIATE_TEST_SUITE_P(
    Pripady, ObnovaSablonyTest,
    ::testing::Combine(
        ::testing::Values(PripadSablony{"Missing", Pred::Chybi, nullptr, "faktura v3",
                                        ObnovaSablony::Zkopirovana},
                          PripadSablony{"FirstVersion", Pred::Soubor, "faktura v1", "faktura v3",
                                        ObnovaSablony::Nahrazena},
                          PripadSablony{"SecondVersion", Pred::Soubor, "faktura v2", "faktura v3",
                                        ObnovaSablony::Nahrazena},
                          PripadSablony{"EarlierVersionReadOnly", Pred::JenProCteni, "faktura v1",
                                        "faktura v3", ObnovaSablony::Nahrazena},
                          PripadSablony{"Current", Pred::Soubor, "faktura v3", "faktura v3",
                                        ObnovaSablony::Aktualni},
                          PripadSablony{"UsersEdit", Pred::Soubor, "faktura v1 s logem",
                                        "faktura v1 s logem", ObnovaSablony::Ponechana},
                          PripadSablony{"EmptiedByTheUser", Pred::Soubor, "", "",
                                        ObnovaSablony::Ponechana},
                          PripadSablony{"AnotherTemplatesVersion", Pred::Soubor, "dobropis v1",
                                        "dobropis v1", ObnovaSablony::Ponechana},
                          PripadSablony{"SymbolicLinkToAnEarlierVersion", Pred::Odkaz, "faktura v1",
                                        nullptr, ObnovaSablony::Ponechana},
                          PripadSablony{"FolderInItsPlace", Pred::Slozka, nullptr, nullptr,
                                        ObnovaSablony::Ponechana}),
        ::testing::Values(Pravidlo::Program, Pravidlo::CMake)),
    [](const ::testing::TestParamInfo<std::tuple<PripadSablony, Pravidlo>>& i) {
      return std::string(std::get<0>(i.param).nazev) +
             (std::get<1>(i.param) == Pravidlo::Program ? "_Program" : "_CMake");
    });

// A prefix with bundled templates and a data folder holding earlier versions of them.
struct DataSeStarymiSablonami {
  QTemporaryDir koren;
  SlozkyProgramu s;
  QString ses() const { return s.data + "/Ses"; }
  DataSeStarymiSablonami() {
    s.dodane = koren.filePath("share");
    s.data = koren.filePath("data");
    QDir().mkpath(s.dodane + "/Ses");
    QDir().mkpath(ses());
    zapisSouboru(s.dodane + "/Ses/Faktura.fr3", kNova);
    zapisSouboru(s.dodane + "/Ses/Dobropis.fr3", "dobropis v2");
    zapisSouboru(ses() + "/Faktura.fr3", "faktura v1");
    zapisSouboru(ses() + "/Dobropis.fr3", "dobropis v1");
  }
};

TEST(ObnovaSablon, TheDataFolderGetsTheNewVersionsAndItsLeftoversCleared) {
  DataSeStarymiSablonami d;
  // What a replacement killed halfway leaves.
  ASSERT_TRUE(zapisSouboru(d.ses() + "/.Faktura.fr3.tarvion-AbC123", "faktura v"));
  ASSERT_EQ(PripravSlozkuDat(d.s, Vydane()), QString());
  EXPECT_EQ(obsahSouboru(d.ses() + "/Faktura.fr3"), kNova);
  // Dobropis v2 is not in the test's list, v1 is: still replaced.
  EXPECT_EQ(obsahSouboru(d.ses() + "/Dobropis.fr3"), "dobropis v2");
  EXPECT_EQ(vseVeSlozce(d.ses()), (QStringList{"Dobropis.fr3", "Faktura.fr3"}));
}

TEST(ObnovaSablon, AFailedReplacementIsReportedInCzechAndLosesNothing) {
  DataSeStarymiSablonami d;
  // The new template is bigger than any file may now be, as on a full disk.
  ASSERT_TRUE(zapisSouboru(d.s.dodane + "/Ses/Faktura.fr3", QByteArray(4096, 'x')));
  QString duvod;
  {
    OmezenaVelikostSouboru limit(100);
    ASSERT_TRUE(limit.platne());
    duvod = PripravSlozkuDat(d.s, Vydane());
  }
  EXPECT_TRUE(duvod.startsWith(QString::fromUtf8("Šablonu „")));
  EXPECT_TRUE(duvod.contains(QString::fromUtf8("nelze nahradit novější verzí")));
  EXPECT_TRUE(duvod.contains(QString::fromUtf8("Soubor je příliš velký.")));
  EXPECT_EQ(obsahSouboru(d.ses() + "/Faktura.fr3"), "faktura v1");
  // The small one fitted under the limit and went first.
  EXPECT_EQ(obsahSouboru(d.ses() + "/Dobropis.fr3"), "dobropis v2");
  EXPECT_EQ(vseVeSlozce(d.ses()), (QStringList{"Dobropis.fr3", "Faktura.fr3"}));
}

TEST(ObnovaSablon, AFailedCopyIsReportedInCzech) {
  DataSeStarymiSablonami d;
  QFile::remove(d.ses() + "/Faktura.fr3");
  ASSERT_TRUE(zapisSouboru(d.s.dodane + "/Ses/Faktura.fr3", QByteArray(4096, 'x')));
  QString duvod;
  {
    OmezenaVelikostSouboru limit(100);
    ASSERT_TRUE(limit.platne());
    duvod = PripravSlozkuDat(d.s, Vydane());
  }
  EXPECT_TRUE(duvod.startsWith(QString::fromUtf8("Šablonu „Faktura.fr3“ nelze zkopírovat do „")));
  EXPECT_FALSE(QFileInfo::exists(d.ses() + "/Faktura.fr3"));
}

TEST(ObnovaSablon, TheListIsReadLineByLine) {
  const QByteArray h(64, 'a');
  QList<int> spatne;
  const VydaneSablony v = PrectiVydaneSablony(
      "# comment\n\n" + h + "  Faktura0.fr3\r\n" + h + " Faktura1.fr3\n" + h.toUpper() +
          "  Faktura2.fr3\n" + h.left(63) + "  Faktura3.fr3\n" + h + "  ../Faktura4.fr3\n",
      &spatne);
  EXPECT_EQ(v.keys(), QList<QString>{"Faktura0.fr3"});
  EXPECT_TRUE(v.value("Faktura0.fr3").contains(h));
  EXPECT_EQ(spatne, (QList<int>{4, 5, 6, 7}));
}

// A template changed without its new hash in the list would never reach the users who have
// the earlier one; the list in the source tree is the one built into the program.
TEST(ObnovaSablon, EveryBundledTemplateIsListedAsShipped) {
  const QString zdroje = QStringLiteral(TARVION_ZDROJE);
  QList<int> spatne;
  const VydaneSablony vSouboru =
      PrectiVydaneSablony(obsahSouboru(zdroje + "/resources/SablonyDodane.txt"), &spatne);
  EXPECT_TRUE(spatne.isEmpty()) << "malformed lines in resources/SablonyDodane.txt";
  EXPECT_EQ(VydaneSablonyProgramu(), vSouboru)
      << "the program's built-in list differs from resources/SablonyDodane.txt";
  const QDir ses(zdroje + "/resources/Ses");
  const QStringList sablony = ses.entryList({"*.fr3"}, QDir::Files);
  ASSERT_FALSE(sablony.isEmpty());
  for (const QString& jmeno : sablony) {
    EXPECT_TRUE(VydaneSablonyProgramu().value(jmeno).contains(
        OtisakSablony(obsahSouboru(ses.filePath(jmeno)))))
        << jmeno.toStdString()
        << " changed without its hash in resources/SablonyDodane.txt: run "
           "scripts/sablony_dodane.sh and commit the list with the template";
  }
}

}  // namespace
