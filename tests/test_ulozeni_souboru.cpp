// Saving a file whole or not at all: the target is replaced only by a complete, synced file;
// on a failure the old one stays and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "common/UlozeniSouboru.h"
#include "tests/SouboryVTestu.h"

namespace {

QByteArray precti(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<nelze číst>");
}

void zapisPrimo(const QString& cesta, const QByteArray& obsah) {
  QFile f(cesta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(obsah);
}

mode_t prava(const QString& cesta) {
  struct stat s {};
  ::stat(QFile::encodeName(cesta).constData(), &s);
  return s.st_mode & 07777;
}

struct UlozeniSouboru : ::testing::Test {
  QTemporaryDir slozka;
  QString cesta(const char* jmeno) const { return slozka.filePath(QString::fromUtf8(jmeno)); }
  QStringList obsah() const {
    return QDir(slozka.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
};

}  // namespace

TEST_F(UlozeniSouboru, NovySouborJeCelyAMaPravaJakoKazdyNovy) {
  QString duvod;
  ASSERT_TRUE(UlozSoubor(cesta("faktura.isdoc"), "obsah", &duvod)) << duvod.toStdString();
  EXPECT_EQ(precti(cesta("faktura.isdoc")), "obsah");
  const mode_t maska = ::umask(022);
  ::umask(maska);
  EXPECT_EQ(prava(cesta("faktura.isdoc")), 0666 & ~maska);
  EXPECT_EQ(obsah(), QStringList{"faktura.isdoc"});
}

TEST_F(UlozeniSouboru, NahrazenySouborSiNechaSvaPrava) {
  zapisPrimo(cesta("a.csv"), "staré");
  ::chmod(QFile::encodeName(cesta("a.csv")).constData(), 0600);
  ASSERT_TRUE(UlozSoubor(cesta("a.csv"), "nové"));
  EXPECT_EQ(precti(cesta("a.csv")), "nové");
  EXPECT_EQ(prava(cesta("a.csv")), mode_t(0600));
}

// A full disk (here: a file size limit) keeps the old file whole and says why in Czech.
TEST_F(UlozeniSouboru, PlnyDiskNechaPuvodniSouborANicDocasneho) {
  zapisPrimo(cesta("doklad.pdf"), "původní PDF");
  QString duvod;
  {
    OmezenaVelikostSouboru limit(100);
    EXPECT_FALSE(UlozSoubor(cesta("doklad.pdf"), QByteArray(4096, 'x'), &duvod));
  }
  EXPECT_EQ(precti(cesta("doklad.pdf")), "původní PDF");
  EXPECT_EQ(obsah(), QStringList{"doklad.pdf"});
  EXPECT_EQ(duvod, "Soubor „" + cesta("doklad.pdf") + "“ nelze uložit: Soubor je příliš velký.");
}

TEST_F(UlozeniSouboru, JenObycejnySouborSeNahradi) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(cesta("roura")).constData(), 0600), 0);
  ASSERT_TRUE(QDir(slozka.path()).mkdir("slozka"));
  for (const char* jmeno : {"roura", "slozka"}) {
    QString duvod;
    EXPECT_FALSE(UlozSoubor(cesta(jmeno), "x", &duvod)) << jmeno;
    EXPECT_TRUE(duvod.contains("není obyčejný soubor")) << duvod.toStdString();
  }
  QString duvod;
  EXPECT_FALSE(UlozSoubor("/dev/null", "x", &duvod));
  EXPECT_TRUE(QFileInfo("/dev/null").exists());
  struct stat s {};
  ASSERT_EQ(::stat(QFile::encodeName(cesta("roura")).constData(), &s), 0);
  EXPECT_TRUE(S_ISFIFO(s.st_mode));
  EXPECT_EQ(obsah(), QStringList({"roura", "slozka"}));
}

TEST_F(UlozeniSouboru, OdkazZustaneOdkazemASouborZaNimSeNahradi) {
  zapisPrimo(cesta("skutecny.ini"), "staré");
  ASSERT_TRUE(QFile::link(cesta("skutecny.ini"), cesta("odkaz.ini")));
  ASSERT_TRUE(UlozSoubor(cesta("odkaz.ini"), "nové"));
  EXPECT_TRUE(QFileInfo(cesta("odkaz.ini")).isSymLink());
  EXPECT_EQ(precti(cesta("skutecny.ini")), "nové");
}

TEST_F(UlozeniSouboru, ZapisBezDokonceniNechaCilBezeZmeny) {
  zapisPrimo(cesta("sablona.fr3"), "stará");
  {
    ZapisSouboru z(cesta("sablona.fr3"));
    ASSERT_TRUE(z.otevri());
    ASSERT_TRUE(z.zapis("polovi"));
    EXPECT_EQ(obsah().size(), 2);  // the temporary beside the target
  }
  EXPECT_EQ(precti(cesta("sablona.fr3")), "stará");
  EXPECT_EQ(obsah(), QStringList{"sablona.fr3"});
}

TEST_F(UlozeniSouboru, ChybejiciSlozkaSeRekneCesky) {
  QString duvod;
  EXPECT_FALSE(UlozSoubor(cesta("neni/a.pdf"), "x", &duvod));
  EXPECT_TRUE(duvod.endsWith("Složka neexistuje.")) << duvod.toStdString();
}

// What a killed save left goes the next time; a save still running is left alone.
TEST_F(UlozeniSouboru, UklidOdstraniJenOpusteneDocasneSoubory) {
  zapisPrimo(cesta(".doklad.pdf.tarvion-AbC123"), "zbytek po zabití");
  zapisPrimo(cesta("doklad.pdf"), "hotový");
  zapisPrimo(cesta(".jiny.tarvion-x"), "cizí jméno");
  ZapisSouboru bezici(cesta("druhy.pdf"));
  ASSERT_TRUE(bezici.otevri());
  EXPECT_EQ(UklidNedokoncene(slozka.path()), 1);
  EXPECT_TRUE(QFileInfo::exists(bezici.docasnaCesta()));
  EXPECT_FALSE(QFileInfo::exists(cesta(".doklad.pdf.tarvion-AbC123")));
  EXPECT_TRUE(QFileInfo::exists(cesta(".jiny.tarvion-x")));
  ASSERT_TRUE(bezici.zapis("x") && bezici.dokonci());
  EXPECT_EQ(precti(cesta("druhy.pdf")), "x");
}

TEST(PopisChybySystemu, CeskyAVzdyNecoRekne) {
  EXPECT_EQ(PopisChybySystemu(ENOSPC), "Na disku není místo.");
  EXPECT_EQ(PopisChybySystemu(EACCES), "Chybí oprávnění.");
  EXPECT_EQ(PopisChybySystemu(EROFS), "Disk je jen pro čtení.");
  EXPECT_EQ(PopisChybySystemu(12345), "Chyba systému č. 12345.");
}

// ---- Files saved together (DavkaSouboru) ----------------------------------------------------

// Nothing is in place before the batch is done; then every file is, whole, with the permissions
// one saved alone would have, and no temporary is left.
TEST_F(UlozeniSouboru, DavkaDaSouboryNaMistoAzNaKonciAVsechnyCele) {
  zapisPrimo(cesta("b.pdf"), "staré");
  ::chmod(QFile::encodeName(cesta("b.pdf")).constData(), 0600);
  DavkaSouboru davka;
  ASSERT_TRUE(davka.pridej(cesta("a.isdoc"), "první")) << davka.duvod().toStdString();
  ZapisSouboru poKouskach(cesta("b.pdf"));  // as the report engine writes a PDF
  ASSERT_TRUE(poKouskach.otevri() && poKouskach.zapis("no") && poKouskach.zapis("vé"));
  ASSERT_TRUE(poKouskach.dokonci(davka)) << poKouskach.duvod().toStdString();
  ASSERT_TRUE(davka.pridej(cesta("c.isdoc"), QByteArray(100000, 'c')));
  EXPECT_EQ(davka.pocet(), 3);
  EXPECT_FALSE(QFileInfo::exists(cesta("a.isdoc")));
  EXPECT_EQ(precti(cesta("b.pdf")), "staré");
  EXPECT_EQ(obsah().size(), 4) << "three temporaries beside the old file";

  EXPECT_EQ(davka.dokonci(), 3) << davka.duvod().toStdString();
  EXPECT_TRUE(davka.duvod().isEmpty());
  EXPECT_EQ(davka.pocet(), 0);
  EXPECT_EQ(precti(cesta("a.isdoc")), "první");
  EXPECT_EQ(precti(cesta("b.pdf")), "nové");
  EXPECT_EQ(precti(cesta("c.isdoc")), QByteArray(100000, 'c'));
  const mode_t maska = ::umask(022);
  ::umask(maska);
  EXPECT_EQ(prava(cesta("a.isdoc")), 0666 & ~maska);
  EXPECT_EQ(prava(cesta("b.pdf")), mode_t(0600));
  EXPECT_EQ(obsah(), QStringList({"a.isdoc", "b.pdf", "c.isdoc"}));
}

// A batch that goes without dokonci(), or the files dropped from it, leave their targets as
// they were and no temporary; a clean-up leaves the temporaries of a batch still open alone.
TEST_F(UlozeniSouboru, DavkaBezDokonceniNechaCileBezeZmeny) {
  zapisPrimo(cesta("a.isdoc"), "staré");
  {
    DavkaSouboru davka;
    ASSERT_TRUE(davka.pridej(cesta("a.isdoc"), "nové"));
    ASSERT_TRUE(davka.pridej(cesta("b.isdoc"), "nové"));
    ASSERT_TRUE(davka.pridej(cesta("c.isdoc"), "nové"));
    EXPECT_EQ(UklidNedokoncene(slozka.path()), 0);
    davka.zrusOd(1);
    EXPECT_EQ(davka.pocet(), 1);
    EXPECT_EQ(obsah().size(), 2);
  }
  EXPECT_EQ(precti(cesta("a.isdoc")), "staré");
  EXPECT_EQ(obsah(), QStringList{"a.isdoc"});
}

// A full disk (a file size limit) refuses the file that does not fit and says why; the files
// before it still go in place with dokonci(), the refused one keeps its old content.
TEST_F(UlozeniSouboru, DavkaSPlnymDiskemUloziCoSeVeslo) {
  zapisPrimo(cesta("b.pdf"), "původní PDF");
  DavkaSouboru davka;
  {
    OmezenaVelikostSouboru limit(100);
    ASSERT_TRUE(limit.platne());
    ASSERT_TRUE(davka.pridej(cesta("a.pdf"), QByteArray(50, 'a')));
    EXPECT_FALSE(davka.pridej(cesta("b.pdf"), QByteArray(4096, 'b')));
    EXPECT_EQ(davka.duvod(),
              "Soubor „" + cesta("b.pdf") + "“ nelze uložit: Soubor je příliš velký.");
  }
  EXPECT_EQ(davka.pocet(), 1);
  EXPECT_EQ(davka.dokonci(), 1) << davka.duvod().toStdString();
  EXPECT_EQ(precti(cesta("a.pdf")), QByteArray(50, 'a'));
  EXPECT_EQ(precti(cesta("b.pdf")), "původní PDF");
  EXPECT_EQ(obsah(), QStringList({"a.pdf", "b.pdf"}));
}

// A file that cannot be put in place when the batch is done (here a folder took its name
// meanwhile) is said with its reason; the files before it are in place, it and the ones after
// it are not, and nothing temporary is left.
TEST_F(UlozeniSouboru, DavkaSeZastaviNaSouboruKteryNelzeDatNaMisto) {
  zapisPrimo(cesta("c.isdoc"), "staré");
  DavkaSouboru davka;
  for (const char* jmeno : {"a.isdoc", "b.isdoc", "c.isdoc"})
    ASSERT_TRUE(davka.pridej(cesta(jmeno), QByteArray("nové ") + jmeno));
  ASSERT_TRUE(QDir(slozka.path()).mkdir("b.isdoc"));
  EXPECT_EQ(davka.dokonci(), 1);
  EXPECT_EQ(davka.duvod(),
            "Soubor „" + cesta("b.isdoc") + "“ nelze uložit: Na tomto místě je složka.");
  EXPECT_EQ(precti(cesta("a.isdoc")), "nové a.isdoc");
  EXPECT_TRUE(QFileInfo(cesta("b.isdoc")).isDir());
  EXPECT_EQ(precti(cesta("c.isdoc")), "staré");
  EXPECT_EQ(obsah(), QStringList({"a.isdoc", "b.isdoc", "c.isdoc"}));
}

// What ZapisSouboru refuses, a batch refuses the same way, and the batch goes on.
TEST_F(UlozeniSouboru, DavkaOdmitneCoZapisSouboruAJedeDal) {
  ASSERT_TRUE(QDir(slozka.path()).mkdir("slozka"));
  DavkaSouboru davka;
  EXPECT_FALSE(davka.pridej(cesta("slozka"), "x"));
  EXPECT_TRUE(davka.duvod().contains("není obyčejný soubor")) << davka.duvod().toStdString();
  EXPECT_FALSE(davka.pridej(cesta("neni/a.pdf"), "x"));
  EXPECT_TRUE(davka.duvod().endsWith("Složka neexistuje.")) << davka.duvod().toStdString();
  ZapisSouboru neotevreny(cesta("x.pdf"));
  EXPECT_FALSE(neotevreny.dokonci(davka));
  ASSERT_TRUE(davka.pridej(cesta("a.pdf"), "a"));
  EXPECT_EQ(davka.dokonci(), 1);
  EXPECT_EQ(obsah(), QStringList({"a.pdf", "slozka"}));
}
