// Eight clients at once on one PostgreSQL database (tests/zatez/KlientZateze.cpp): they
// create invoices with the proposed numbers, post and delete items and save comments on any
// client's invoice, and two of them are killed at random moments. Afterwards the server must
// hold what every client reported (the killed ones up to their last whole line), no number
// twice, and every invoice's total as the program counts it from its items.
//
// TARVION_ZATEZ_FAKTUR: invoices per client (200).
// TARVION_ZATEZ_SEMENO: the seed of the clients' choices and of the kills (their moments
// depend on the machine as well).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "common/Castka.h"
#include "db/DatabazeServeru.h"
#include "db/Pripojeni.h"
#include "invoices/Penize.h"
#include "tests/ServerVTestu.h"
#include "tests/zatez/NastaveniZateze.h"

namespace {

constexpr int kKlientu = 8;
constexpr int kZabitych = 2;

int zProstredi(const char* jmeno, int vychozi) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(jmeno, &ok);
  return ok && n > 0 ? n : vychozi;
}

struct Klient {
  std::unique_ptr<QProcess> proces;
  QByteArray vystup;
  int radku = 0;
  int zabitPoRadcich = 0;  // 0: runs to its end
  bool zabit = false;
  bool skoncil = false;
};

// What all the clients reported, from their complete lines.
struct Hlaseni {
  QHash<qint64, QString> faktury;          // F: Id -> number
  QHash<QString, qint64> polozky;          // P: text -> invoice Id
  QSet<QString> smazane;                   // S: texts
  QHash<qint64, QSet<QString>> komentare;  // H: invoice Id -> texts saved
  int smazani = 0;
  int ulozenychKomentaru = 0;
  int obsazenych = 0;             // numbers taken first by another client
  QHash<QString, int> odmitnute;  // by operation
  QStringList vady;               // lines that break the protocol
};

void prectiRadky(const QByteArray& vystup, int klient, Hlaseni& h) {
  const QList<QByteArray> radky = vystup.split('\n');
  // The last piece is what followed the last newline: empty, or cut by the kill.
  for (qsizetype i = 0; i + 1 < radky.size(); ++i) {
    const QString radek = QString::fromUtf8(radky[i]);
    const QString typ = radek.section(' ', 0, 0);
    const QString druhy = radek.section(' ', 1, 1);
    const QString zbytek = radek.section(' ', 2);
    bool cislem = false;
    const qint64 id = druhy.toLongLong(&cislem);
    auto vada = [&] {
      if (h.vady.size() < 10) h.vady << QStringLiteral("klient %1: %2").arg(klient).arg(radek);
    };
    if (typ == "X") {
      if (druhy == "obsazeno")
        ++h.obsazenych;
      else
        ++h.odmitnute[druhy];
    } else if (!cislem || zbytek.isEmpty()) {
      vada();
    } else if (typ == "F") {
      h.faktury.insert(id, zbytek);
    } else if (typ == "P") {
      if (h.polozky.contains(zbytek)) vada();
      h.polozky.insert(zbytek, id);
    } else if (typ == "S") {
      h.smazane.insert(zbytek);
      ++h.smazani;
    } else if (typ == "H") {
      h.komentare[id].insert(zbytek);
      ++h.ulozenychKomentaru;
    } else {
      vada();
    }
  }
}

// The client that made an item, by the start of its text ("K3-P17 ...").
int klientPolozky(const QString& text) { return text.section('-', 0, 0).mid(1).toInt(); }

struct FakturaNaServeru {
  QString cislo;
  QString forma;
  QVariant castka;
  QString komentar;
  Castka soucet;
  int polozek = 0;
};

std::optional<qint64> desetitisiciny(const QVariant& v) {
  if (v.isNull()) return std::nullopt;
  const std::optional<Castka> c = Castka::zHodnoty(v.toDouble());
  if (!c) return std::nullopt;
  return c->desetitisiciny();
}

TEST(ZatezServeru, EightClientsAtOnceKeepEveryReportedChangeAndEveryTotal) {
  ServerVTestu& server = ServerVTestu::jeden();
  ASSERT_TRUE(server.bezi()) << server.chyba().toStdString();
  const QString adresa = server.novaDatabaze();
  QString duvod;
  ASSERT_TRUE(db::ZalozitNaServeru(adresa, &duvod)) << duvod.toStdString();

  const int faktur = zProstredi("TARVION_ZATEZ_FAKTUR", 200);
  const auto semeno = static_cast<unsigned>(
      zProstredi("TARVION_ZATEZ_SEMENO", int(std::random_device{}() & 0x7fffffff)));
  std::cout << "[zatez] semeno " << semeno << " (TARVION_ZATEZ_SEMENO=" << semeno
            << " zopakuje volby), faktur na klienta " << faktur << std::endl;
  std::mt19937 nahoda(semeno);

  // Two clients die by SIGKILL after a random count of their lines, well before their end
  // (a client reports about five lines per invoice).
  std::vector<Klient> klienti(kKlientu);
  std::vector<int> poradi(kKlientu);
  for (int i = 0; i < kKlientu; ++i) poradi[size_t(i)] = i;
  std::shuffle(poradi.begin(), poradi.end(), nahoda);
  for (int i = 0; i < kZabitych; ++i)
    klienti[size_t(poradi[size_t(i)])].zabitPoRadcich =
        std::uniform_int_distribution<int>(faktur / 2 + 1, faktur * 2)(nahoda);

  QElapsedTimer cas;
  cas.start();
  QEventLoop smycka;
  int skoncilo = 0;
  for (int i = 0; i < kKlientu; ++i) {
    Klient& k = klienti[size_t(i)];
    k.proces = std::make_unique<QProcess>();
    QProcess* p = k.proces.get();
    p->setProgram(QStringLiteral(TARVION_KLIENT_ZATEZE));
    p->setArguments({adresa, QString::number(i + 1), QString::number(faktur),
                     QString::number(semeno + unsigned(i) + 1)});
    QObject::connect(p, &QProcess::readyReadStandardOutput, p, [&k] {
      const QByteArray nove = k.proces->readAllStandardOutput();
      k.vystup += nove;
      k.radku += int(nove.count('\n'));
      if (k.zabitPoRadcich > 0 && !k.zabit && k.radku >= k.zabitPoRadcich) {
        k.zabit = true;
        k.proces->kill();
      }
    });
    QObject::connect(p, &QProcess::finished, p, [&k, &skoncilo, &smycka] {
      k.vystup += k.proces->readAllStandardOutput();
      k.skoncil = true;
      if (++skoncilo == kKlientu) smycka.quit();
    });
  }
  for (Klient& k : klienti) {
    k.proces->start();
    ASSERT_TRUE(k.proces->waitForStarted(30000)) << k.proces->errorString().toStdString();
  }
  bool vyprselo = false;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &smycka, [&] {
    vyprselo = true;
    for (Klient& k : klienti)
      if (!k.skoncil) k.proces->kill();
  });
  limit.start(480000);
  if (skoncilo < kKlientu) smycka.exec();
  const double sekund = double(cas.elapsed()) / 1000.0;
  ASSERT_FALSE(vyprselo) << "Klienti neskončili do 480 s.";

  Hlaseni h;
  QSet<int> zabiti;
  for (int i = 0; i < kKlientu; ++i) {
    Klient& k = klienti[size_t(i)];
    prectiRadky(k.vystup, i + 1, h);
    const QString chyby = QString::fromLocal8Bit(k.proces->readAllStandardError()).trimmed();
    if (k.zabit && k.proces->exitStatus() == QProcess::CrashExit) {
      zabiti.insert(i + 1);
      continue;
    }
    // Every other client, a victim that ended before its moment too, finishes its work.
    EXPECT_TRUE(k.proces->exitStatus() == QProcess::NormalExit && k.proces->exitCode() == 0)
        << "klient " << i + 1 << " skončil "
        << (k.proces->exitStatus() == QProcess::CrashExit ? "signálem" : "kódem ")
        << k.proces->exitCode() << ": " << chyby.toStdString();
  }
  EXPECT_TRUE(h.vady.isEmpty()) << h.vady.join('\n').toStdString();

  // The server as it is now.
  db::Pripojeni p;
  ASSERT_TRUE(p.otevriServer(adresa)) << p.duvodNeotevreni().toStdString();
  QHash<qint64, FakturaNaServeru> faktury;
  {
    db::Prikaz f(p, "SELECT Id, Cislo, FormaUhrady, Castka, Komentar1 FROM Faktura", {});
    while (f.dalsi()) {
      FakturaNaServeru& z = faktury[f.hodnota(0).toLongLong()];
      z.cislo = f.hodnota(1).toString();
      z.forma = f.hodnota(2).toString();
      z.castka = f.hodnota(3);
      z.komentar = f.hodnota(4).toString();
    }
  }
  QHash<QString, qint64> polozky;  // text -> invoice Id
  int polozekBezFaktury = 0;
  {
    db::Prikaz pol(p, "SELECT Id_Faktura, OznaceniDodavky, CenaCelkem FROM Polozky", {});
    while (pol.dalsi()) {
      const qint64 id = pol.hodnota(0).toLongLong();
      polozky.insert(pol.hodnota(1).toString(), id);
      const auto it = faktury.find(id);
      if (it == faktury.end()) {
        ++polozekBezFaktury;
        continue;
      }
      ++it->polozek;
      if (const auto d = desetitisiciny(pol.hodnota(2))) it->soucet += Castka::zDesetitisicin(*d);
    }
  }
  EXPECT_EQ(polozekBezFaktury, 0);

  // No number twice, letter case aside.
  QHash<QString, qint64> cisla;
  QStringList dvojita;
  for (auto it = faktury.cbegin(); it != faktury.cend(); ++it) {
    const QString klic = it->cislo.toLower();
    if (cisla.contains(klic)) dvojita << it->cislo;
    cisla.insert(klic, it.key());
  }
  EXPECT_TRUE(dvojita.isEmpty()) << "dvakrát: " << dvojita.join(", ").toStdString();

  // Every reported invoice with its number.
  QStringList ztraceneFaktury;
  for (auto it = h.faktury.cbegin(); it != h.faktury.cend(); ++it) {
    const auto f = faktury.constFind(it.key());
    if (f == faktury.cend() || f->cislo != it.value())
      ztraceneFaktury << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
  }
  EXPECT_TRUE(ztraceneFaktury.isEmpty())
      << ztraceneFaktury.size()
      << " hlášených faktur chybí: " << ztraceneFaktury.mid(0, 10).join(", ").toStdString();

  // Every reported item on its invoice, unless a deletion of it was reported. A reported
  // item missing may be the deletion a killed client did not live to report.
  QStringList ztracenePolozky;
  for (auto it = h.polozky.cbegin(); it != h.polozky.cend(); ++it) {
    if (h.smazane.contains(it.key())) {
      EXPECT_FALSE(polozky.contains(it.key()))
          << "smazaná položka zůstala: " << it.key().toStdString();
      continue;
    }
    const auto pol = polozky.constFind(it.key());
    if (pol == polozky.cend() || pol.value() != it.value())
      ztracenePolozky << QStringLiteral("%1 „%2“").arg(it.value()).arg(it.key());
  }

  // What no line reports can only be a killed client's operation in flight: at most one per
  // killed client, over all kinds together.
  QStringList nehlasene;
  for (auto it = faktury.cbegin(); it != faktury.cend(); ++it)
    if (!h.faktury.contains(it.key()))
      nehlasene << QStringLiteral("faktura %1 %2").arg(it.key()).arg(it->cislo);
  for (auto it = polozky.cbegin(); it != polozky.cend(); ++it) {
    if (h.polozky.contains(it.key())) continue;
    nehlasene << QStringLiteral("položka %1 „%2“").arg(it.value()).arg(it.key());
    EXPECT_TRUE(zabiti.contains(klientPolozky(it.key())))
        << "položka, kterou její klient nehlásil, ač nebyl zabit: " << it.key().toStdString();
  }
  for (auto it = faktury.cbegin(); it != faktury.cend(); ++it)
    if (!it->komentar.isEmpty() && !h.komentare.value(it.key()).contains(it->komentar))
      nehlasene << QStringLiteral("komentář faktury %1 „%2“").arg(it.key()).arg(it->komentar);
  for (const QString& z : std::as_const(ztracenePolozky)) nehlasene << "chybí položka " + z;
  EXPECT_LE(nehlasene.size(), zabiti.size())
      << "nehlášené nebo ztracené změny: " << nehlasene.mid(0, 10).join("; ").toStdString();

  // Every total as the program counts it from the items, to the ten-thousandth.
  const int zaokrouhleni = zatez::NastaveniKlienta().ZaokrouhlFakturu;
  QStringList spatneCastky;
  for (auto it = faktury.cbegin(); it != faktury.cend(); ++it) {
    const FakturaNaServeru& z = it.value();
    const std::optional<double> ocekavana =
        CastkaFaktury(z.soucet.hodnota(), zaokrouhleni, z.forma);
    const std::optional<qint64> ma = desetitisiciny(z.castka);
    if (ocekavana && ma && *ma == Castka::zHodnoty(*ocekavana)->desetitisiciny()) continue;
    spatneCastky << QStringLiteral("%1 (%2, %3, %4 položek, součet %5): Castka %6, má být %7")
                        .arg(it.key())
                        .arg(z.cislo, z.forma)
                        .arg(z.polozek)
                        .arg(z.soucet.text())
                        .arg(z.castka.isNull() ? QStringLiteral("NULL") : z.castka.toString())
                        .arg(ocekavana ? QString::number(*ocekavana, 'f', 4) : QStringLiteral("?"));
  }
  EXPECT_TRUE(spatneCastky.isEmpty())
      << spatneCastky.size() << " faktur s částkou jinou než součet položek, např.:\n"
      << spatneCastky.mid(0, 10).join('\n').toStdString();

  int odmitnuto = 0;
  QStringList odmitnutePodle;
  for (auto it = h.odmitnute.cbegin(); it != h.odmitnute.cend(); ++it) {
    odmitnuto += it.value();
    odmitnutePodle << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
  }
  odmitnutePodle.sort();
  const QString souhrn =
      QStringLiteral(
          "klientů %1, zabitých %2, faktur na klienta %3; faktur na serveru %4 (hlášených %5), "
          "položek na serveru %6 (hlášených %7, smazání %8), komentářů %9, nových návrhů po "
          "obsazeném čísle %10, odmítnutých operací %11 (%12), částek jiných než součet %13, "
          "nehlášených %14, čas %15 s")
          .arg(kKlientu)
          .arg(zabiti.size())
          .arg(faktur)
          .arg(faktury.size())
          .arg(h.faktury.size())
          .arg(polozky.size())
          .arg(h.polozky.size())
          .arg(h.smazani)
          .arg(h.ulozenychKomentaru)
          .arg(h.obsazenych)
          .arg(odmitnuto)
          .arg(odmitnutePodle.join(", "))
          .arg(spatneCastky.size())
          .arg(nehlasene.size())
          .arg(sekund, 0, 'f', 1);
  std::cout << "[zatez] " << souhrn.toStdString() << std::endl;
  ::testing::Test::RecordProperty("faktur", int(faktury.size()));
  ::testing::Test::RecordProperty("polozek", int(polozky.size()));
  ::testing::Test::RecordProperty("obsazenych", h.obsazenych);
  ::testing::Test::RecordProperty("odmitnutych", odmitnuto);
  ::testing::Test::RecordProperty("spatnychCastek", int(spatneCastky.size()));
  ::testing::Test::RecordProperty("sekund", QString::number(sekund, 'f', 1).toStdString());
}

}  // namespace
