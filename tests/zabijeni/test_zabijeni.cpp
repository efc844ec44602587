// A program killed in the middle of saving must leave a database that is whole and holds what
// it reported saved. A child process (zatez_ukladani) saves, copies and deletes in a loop and
// is killed at random; after each kill the database is checked.
//
// TARVION_ZABIJENI: the number of kills (200). TARVION_ZABIJENI_SEMENO: the seed, to replay a
// run's choices (the moments of the kills depend on the machine as well).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>

#include "db/DataSet.h"
#include "db/Databaze.h"
#include "db/Pripojeni.h"
#include "invoices/Penize.h"
#include "settings/Nastaveni.h"

namespace {

struct Vysledky {
  int zabiti = 0;
  int skoncilaSama = 0;  // ended before its kill, by an exit or a crash: the work failed
  int hlasenychPrikazu = 0;
  QSet<QString> hlasene;       // invoice numbers reported saved, over all runs
  QSet<QString> ztracene;      // reported and then missing at some check
  int poskozeni = 0;           // checks whose integrity_check was not "ok"
  QSet<QString> spatneCastky;  // invoices found with a total that is not their items' sum
  int polozekBezFaktury = 0;   // the most at any check
  int fakturVDatabazi = 0;
  QStringList prvniChyby;
};

void zaznamenej(Vysledky& v, const QString& chyba) {
  if (v.prvniChyby.size() < 20) v.prvniChyby << chyba;
}

int zProstredi(const char* jmeno, int vychozi) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(jmeno, &ok);
  return ok ? n : vychozi;
}

qint64 desetitisiciny(double castka) { return std::llround(castka * 10000.0); }

// Complete lines only: the line being written at the kill may be cut.
void nactiHlaseni(const QString& cesta, Vysledky& v) {
  QFile f(cesta);
  if (!f.open(QIODevice::ReadOnly)) return;
  const QList<QByteArray> radky = f.readAll().split('\n');
  for (qsizetype i = 0; i + 1 < radky.size(); ++i) {
    ++v.hlasenychPrikazu;
    v.hlasene.insert(QString::fromUtf8(radky[i].left(radky[i].indexOf('\t'))));
  }
}

void zkontroluj(const QString& cesta, int kolo, Vysledky& v) {
  db::Pripojeni p;
  if (!db::PripojitDatabazi(p, cesta)) {
    ++v.poskozeni;
    zaznamenej(v, QString("kolo %1: databázi nelze připojit").arg(kolo));
    return;
  }
  {
    db::Prikaz integrita(p, "PRAGMA integrity_check", {});
    QStringList radky;
    while (integrita.dalsi()) radky << integrita.hodnota(0).toString();
    if (radky != QStringList{"ok"}) {
      ++v.poskozeni;
      zaznamenej(v, QString("kolo %1: integrity_check: %2").arg(kolo).arg(radky.join("; ")));
    }
  }

  struct Faktura {
    QString cislo;
    QString forma;
    QVariant castka;
    qint64 soucet = 0;  // of the items' CenaCelkem, in ten-thousandths
    int polozek = 0;
  };
  QHash<qint64, Faktura> faktury;
  QSet<QString> cisla;
  {
    db::Prikaz f(p, "SELECT Id, Cislo, FormaUhrady, Castka FROM Faktura", {});
    while (f.dalsi()) {
      Faktura& z = faktury[f.hodnota(0).toLongLong()];
      z.cislo = f.hodnota(1).toString();
      z.forma = f.hodnota(2).toString();
      z.castka = f.hodnota(3);
      cisla.insert(z.cislo);
    }
  }
  int bezFaktury = 0;
  {
    db::Prikaz pol(p, "SELECT Id_Faktura, CenaCelkem FROM Polozky", {});
    while (pol.dalsi()) {
      const auto it = faktury.find(pol.hodnota(0).toLongLong());
      if (it == faktury.end()) {
        ++bezFaktury;
        continue;
      }
      ++it->polozek;
      if (!pol.hodnota(1).isNull()) it->soucet += desetitisiciny(pol.hodnota(1).toDouble());
    }
  }
  v.fakturVDatabazi = int(faktury.size());
  if (bezFaktury > v.polozekBezFaktury) {
    v.polozekBezFaktury = bezFaktury;
    zaznamenej(v, QString("kolo %1: %2 položek bez faktury").arg(kolo).arg(bezFaktury));
  }

  for (const QString& cislo : std::as_const(v.hlasene)) {
    if (cisla.contains(cislo) || v.ztracene.contains(cislo)) continue;
    v.ztracene.insert(cislo);
    zaznamenej(v, QString("kolo %1: hlášená faktura %2 chybí").arg(kolo).arg(cislo));
  }

  // The settings the child runs with: the record's defaults.
  const int zaokrouhleni = TNastaveni{}.ZaokrouhlFakturu;
  for (auto it = faktury.cbegin(); it != faktury.cend(); ++it) {
    const Faktura& z = it.value();
    const double soucet = db::naDesetitisiciny(double(z.soucet) / 10000.0);
    const std::optional<double> ocekavana = CastkaFaktury(soucet, zaokrouhleni, z.forma);
    if (ocekavana && !z.castka.isNull() &&
        desetitisiciny(z.castka.toDouble()) == desetitisiciny(*ocekavana))
      continue;
    if (v.spatneCastky.contains(z.cislo)) continue;
    v.spatneCastky.insert(z.cislo);
    zaznamenej(v, QString("kolo %1: faktura %2 (%3, %4 položek, součet %5): Castka %6, má být %7")
                      .arg(kolo)
                      .arg(z.cislo, z.forma)
                      .arg(z.polozek)
                      .arg(soucet, 0, 'f', 4)
                      .arg(z.castka.isNull() ? QString("NULL") : z.castka.toString())
                      .arg(ocekavana ? QString::number(*ocekavana, 'f', 4) : QString("?")));
  }
}

TEST(Zabijeni, AKilledSaveKeepsTheDatabaseWholeWithEveryReportedInvoiceAndItsTotal) {
  QTemporaryDir slozka;
  ASSERT_TRUE(slozka.isValid());
  const QString databaze = slozka.filePath("Tarvion.mdb");
  ASSERT_TRUE(db::ZalozitDatabazi(databaze));

  const int kol = zProstredi("TARVION_ZABIJENI", 200);
  const auto semeno = static_cast<unsigned>(
      zProstredi("TARVION_ZABIJENI_SEMENO", int(std::random_device{}() & 0x7fffffff)));
  std::printf("[zabijeni] semeno %u (TARVION_ZABIJENI_SEMENO=%u zopakuje volby)\n", semeno, semeno);
  std::mt19937 nahoda(semeno);
  std::uniform_int_distribution<int> prodleva(5, 80);

  Vysledky v;
  QElapsedTimer cas;
  cas.start();
  for (int kolo = 0; kolo < kol; ++kolo) {
    const QString hlaseni = slozka.filePath(QString("hlaseni-%1.txt").arg(kolo));
    QProcess dite;
    dite.setProgram(QStringLiteral(TARVION_ZATEZ));
    dite.setArguments({databaze, hlaseni, QString::number(semeno + unsigned(kolo))});
    dite.start();
    ASSERT_TRUE(dite.waitForStarted(30000)) << dite.errorString().toStdString();
    // The delay counts from the connected database, so that every kill lands in the saving
    // and not in the loading of libraries, which under the sanitizers alone can take longer.
    QElapsedTimer cekani;
    cekani.start();
    while (!dite.canReadLine() && dite.state() == QProcess::Running && !cekani.hasExpired(30000))
      dite.waitForReadyRead(1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(prodleva(nahoda)));
    if (dite.state() == QProcess::Running) dite.kill();
    ASSERT_TRUE(dite.waitForFinished(30000));
    // Any other end came before the kill (an exit, a crash): the work itself failed.
    if (dite.exitStatus() == QProcess::CrashExit && dite.exitCode() == SIGKILL) {
      ++v.zabiti;
    } else {
      ++v.skoncilaSama;
      zaznamenej(v, QString("kolo %1: dítě skončilo samo (%2, %3): %4")
                        .arg(kolo)
                        .arg(dite.exitStatus() == QProcess::CrashExit ? "signál" : "kód")
                        .arg(dite.exitCode())
                        .arg(QString::fromLocal8Bit(dite.readAllStandardError()).trimmed()));
    }
    nactiHlaseni(hlaseni, v);
    zkontroluj(databaze, kolo, v);
  }
  const double sekund = double(cas.elapsed()) / 1000.0;

  std::printf(
      "[zabijeni] zabití %d, skončila sama %d, hlášených příkazů %d, hlášených faktur %lld, "
      "faktur v databázi %d, ztracených %lld, poškozených kontrol %d, nesouhlasných částek %lld, "
      "položek bez faktury %d, čas %.1f s\n",
      v.zabiti, v.skoncilaSama, v.hlasenychPrikazu, static_cast<long long>(v.hlasene.size()),
      v.fakturVDatabazi, static_cast<long long>(v.ztracene.size()), v.poskozeni,
      static_cast<long long>(v.spatneCastky.size()), v.polozekBezFaktury, sekund);
  for (const QString& chyba : std::as_const(v.prvniChyby))
    std::printf("[zabijeni] %s\n", chyba.toUtf8().constData());

  const bool dobre = v.skoncilaSama == 0 && v.ztracene.isEmpty() && v.poskozeni == 0 &&
                     v.spatneCastky.isEmpty() && v.polozekBezFaktury == 0;
  if (!dobre) {
    // Kept for a look with the sqlite3 shell.
    slozka.setAutoRemove(false);
    std::printf("[zabijeni] databáze zůstává v %s\n", databaze.toUtf8().constData());
  }
  EXPECT_EQ(v.skoncilaSama, 0);
  EXPECT_TRUE(v.ztracene.isEmpty());
  EXPECT_EQ(v.poskozeni, 0);
  EXPECT_TRUE(v.spatneCastky.isEmpty());
  EXPECT_EQ(v.polozekBezFaktury, 0);
  EXPECT_GT(v.hlasene.size(), 0) << "the child never got to save anything";
}

}  // namespace
