#pragma once
// A real, throwaway PostgreSQL server for the tests (never a mock): initdb into a fresh
// temporary folder (as the user postgres when the tests run as root), a free port on
// 127.0.0.1, pg_ctl start; stopped and removed when the test binary ends. It starts on first
// use, once per test process, so tests that do not need it pay nothing; several test
// processes at once each have their own folder and port. Every test takes a fresh database
// of its own (novaDatabaze).
//
// DatabazeNaStroji: an empty invoice database on either engine, connected, for tests that
// run over both (a test parameter).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "db/DatabazeServeru.h"
#include "db/Databaze.h"
#include "db/PostgresUloziste.h"
#include "db/Pripojeni.h"
#include "db/SloupceFaktury.h"

class ServerVTestu {
 public:
  // The user who must give a password, and the password.
  static constexpr const char* kUzivatelSHeslem = "heslar";
  static constexpr const char* kHeslo = "Spravne-heslo-1";

  // The server of this test process, started now when it is not yet running. A server that
  // cannot start fails the test that needs it, with the server's log.
  static ServerVTestu& jeden() {
    static ServerVTestu* server = new ServerVTestu;
    instance() = server;
    return *server;
  }
  // Stops and removes the server, if one was started (the Environment at the end).
  static void zastavJestliBezi() {
    if (instance()) instance()->zastav();
  }

  bool bezi() const { return bezi_; }
  const QString& chyba() const { return chyba_; }
  int port() const { return port_; }
  QString adresa(const QString& databaze) const {
    return QStringLiteral("postgresql://postgres@127.0.0.1:%1/%2").arg(port_).arg(databaze);
  }
  // A new empty database (UTF-8) on the server; its address.
  QString novaDatabaze() {
    const QString jmeno = QStringLiteral("t%1").arg(++pocet_);
    db::postgres::Pripoj(adresa("postgres"))
        ->provedSkript("CREATE DATABASE " + jmeno + " TEMPLATE template0 ENCODING 'UTF8'");
    return adresa(jmeno);
  }

 private:
  static ServerVTestu*& instance() {
    static ServerVTestu* s = nullptr;
    return s;
  }

  ServerVTestu() { spust(); }

  static QString bin() {
    const QStringList verze =
        QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto v = verze.crbegin(); v != verze.crend(); ++v) {
      const QString b = "/usr/lib/postgresql/" + *v + "/bin";
      if (QFileInfo::exists(b + "/initdb")) return b;
    }
    return {};
  }

  static int volnyPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t delka = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &delka) == 0)
      port = ntohs(a.sin_port);
    ::close(s);
    return port;
  }

  // The command as the user who may run the server: root may not.
  QString jako(const QString& prikaz) const {
    return ::geteuid() == 0 ? "runuser -u postgres -- " + prikaz : prikaz;
  }

  void spust() {
    const QString b = bin();
    if (b.isEmpty()) {
      chyba_ = "PostgreSQL není nainstalován (/usr/lib/postgresql/*/bin/initdb).";
      return;
    }
    uklidOpustene(b);
    char vzor[] = "/tmp/tarvion-pg-XXXXXX";
    if (!::mkdtemp(vzor)) {
      chyba_ = "Nelze vytvořit dočasnou složku.";
      return;
    }
    slozka_ = QString::fromLocal8Bit(vzor);
    if (::geteuid() == 0) {
      const passwd* pg = ::getpwnam("postgres");
      if (!pg || ::chown(vzor, pg->pw_uid, pg->pw_gid) != 0) {
        chyba_ = "Uživatel postgres chybí nebo nedostal dočasnou složku.";
        return;
      }
    }
    // The test process owns the server: a later one removes it should this one be killed.
    QFile vlastnik(slozka_ + "/vlastnik.pid");
    if (vlastnik.open(QIODevice::WriteOnly)) vlastnik.write(QByteArray::number(::getpid()));
    vlastnik.close();
    port_ = volnyPort();
    const QString data = slozka_ + "/data";
    const QString initdb = jako(b + "/initdb -D " + data +
                                " -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync"
                                " --no-instructions >" + slozka_ + "/initdb.log 2>&1");
    if (std::system(initdb.toLocal8Bit().constData()) != 0) {
      chyba_ = "initdb selhal: " + slozka_ + "/initdb.log";
      return;
    }
    // One user signs in with a password (the test of ~/.pgpass and of a wrong one); every
    // other is trusted.
    QFile hba(data + "/pg_hba.conf");
    if (!hba.open(QIODevice::ReadWrite)) {
      chyba_ = "pg_hba.conf nelze upravit.";
      return;
    }
    const QByteArray puvodni = hba.readAll();
    hba.seek(0);
    hba.write("host all " + QByteArray(kUzivatelSHeslem) + " 127.0.0.1/32 scram-sha-256\n" +
              puvodni);
    hba.close();
    const QString start = jako(
        b + "/pg_ctl -D " + data + " -l " + slozka_ + "/server.log -w -t 60 -o \"-p " +
        QString::number(port_) + " -k " + slozka_ +
        " -c listen_addresses=127.0.0.1 -c fsync=off -c full_page_writes=off"
        " -c shared_buffers=16MB -c max_connections=20"
        " -c synchronous_commit=off\" start >/dev/null 2>&1");
    if (std::system(start.toLocal8Bit().constData()) != 0) {
      chyba_ = "Server nenastartoval: " + slozka_ + "/server.log";
      return;
    }
    bezi_ = true;
    try {
      db::postgres::Pripoj(adresa("postgres"))
          ->provedSkript(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                             .arg(kUzivatelSHeslem, kHeslo));
    } catch (const db::ChybaDatabaze& c) {
      chyba_ = c.text();
      bezi_ = false;
    }
  }

  // Servers of test processes that were killed before they could stop them (a timeout).
  void uklidOpustene(const QString& b) const {
    const QDir tmp("/tmp");
    for (const QString& j : tmp.entryList({"tarvion-pg-*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
      const QString s = tmp.filePath(j);
      QFile f(s + "/vlastnik.pid");
      if (!f.open(QIODevice::ReadOnly)) continue;
      const qint64 pid = f.readAll().trimmed().toLongLong();
      f.close();
      if (pid <= 0 || QFileInfo::exists("/proc/" + QString::number(pid))) continue;
      if (QFileInfo::exists(s + "/data/postmaster.pid")) {
        const QString stop =
            jako(b + "/pg_ctl -D " + s + "/data -m immediate -w stop >/dev/null 2>&1");
        if (std::system(stop.toLocal8Bit().constData()) != 0) {
          // Already stopped: only the folder is left.
        }
      }
      QDir(s).removeRecursively();
    }
  }

  void zastav() {
    if (bezi_) {
      const QString stop =
          jako(bin() + "/pg_ctl -D " + slozka_ + "/data -m immediate -w stop >/dev/null 2>&1");
      if (std::system(stop.toLocal8Bit().constData()) != 0) {
        // Already stopped: only the folder is left.
      }
      bezi_ = false;
    }
    if (!slozka_.isEmpty()) QDir(slozka_).removeRecursively();
    slozka_.clear();
  }

  QString slozka_;
  QString chyba_;
  int port_ = 0;
  int pocet_ = 0;
  bool bezi_ = false;
};

// Stops the server when the tests are over, also after a failed test.
class ProstrediServeru : public ::testing::Environment {
 public:
  void TearDown() override { ServerVTestu::zastavJestliBezi(); }
};
inline ::testing::Environment* const kProstrediServeru =
    ::testing::AddGlobalTestEnvironment(new ProstrediServeru);

inline std::ostream& operator<<(std::ostream& o, db::Stroj s) {
  return o << (s == db::Stroj::Sqlite ? "Sqlite" : "Postgres");
}
inline std::string JmenoStroje(const ::testing::TestParamInfo<db::Stroj>& info) {
  return info.param == db::Stroj::Sqlite ? "Sqlite" : "Postgres";
}

// An empty invoice database on the engine, connected (a file in a temporary folder, or a
// fresh database on the test server with the schema of --init-server).
struct DatabazeNaStroji {
  QTemporaryDir slozka;
  db::Pripojeni pripojeni;
  QString adresa;  // the server's database; empty for the file
  QString chyba;

  explicit DatabazeNaStroji(db::Stroj stroj) {
    if (stroj == db::Stroj::Sqlite) {
      const QString cesta = slozka.filePath("Tarvion.mdb");
      if (!db::ZalozitDatabazi(cesta) || !db::PripojitDatabazi(pripojeni, cesta))
        chyba = "Databázi nelze založit.";
      return;
    }
    ServerVTestu& server = ServerVTestu::jeden();
    if (!server.bezi()) {
      chyba = server.chyba();
      return;
    }
    adresa = server.novaDatabaze();
    if (!db::ZalozitNaServeru(adresa, &chyba)) return;
    if (!pripojeni.otevriServer(adresa)) chyba = pripojeni.duvodNeotevreni();
  }
};
