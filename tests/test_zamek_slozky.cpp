// The lock that keeps a second copy of the program off a folder, and its release when the
// holder dies.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include "common/ZamekSlozky.h"

using Vysledek = ZamekSlozky::Vysledek;

TEST(ZamekSlozky, DruhyDrzitelJeOdmitnutAzDoOdemceni) {
  QTemporaryDir slozka;
  const QByteArray cesta = QFile::encodeName(slozka.path());
  ZamekSlozky prvni;
  ZamekSlozky druhy;
  EXPECT_EQ(prvni.zamkni(cesta.constData()), Vysledek::Zamceno);
  EXPECT_EQ(druhy.zamkni(cesta.constData()), Vysledek::JinaKopie);
  prvni.odemkni();
  EXPECT_EQ(druhy.zamkni(cesta.constData()), Vysledek::Zamceno);
  EXPECT_EQ(prvni.zamkni("/neni/takova/slozka"), Vysledek::NelzeOverit);
  EXPECT_EQ(QDir(slozka.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList())
      << "the lock leaves nothing in the folder";
}

TEST(ZamekSlozky, ZabityDrzitelZamekNeprezije) {
  QTemporaryDir slozka;
  const QByteArray cesta = QFile::encodeName(slozka.path());
  int roura[2];
  ASSERT_EQ(pipe(roura), 0);
  const pid_t dite = fork();
  ASSERT_GE(dite, 0);
  if (dite == 0) {
    ZamekSlozky zamek;
    const char stav = zamek.zamkni(cesta.constData()) == Vysledek::Zamceno ? '1' : '0';
    if (write(roura[1], &stav, 1) != 1) _exit(2);
    pause();
    _exit(0);
  }
  char stav = 0;
  ASSERT_EQ(read(roura[0], &stav, 1), 1);
  close(roura[0]);
  close(roura[1]);
  ASSERT_EQ(stav, '1');

  ZamekSlozky zde;
  EXPECT_EQ(zde.zamkni(cesta.constData()), Vysledek::JinaKopie);
  kill(dite, SIGKILL);
  int status = 0;
  waitpid(dite, &status, 0);
  EXPECT_EQ(zde.zamkni(cesta.constData()), Vysledek::Zamceno);
}
