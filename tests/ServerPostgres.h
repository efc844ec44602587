#pragma once
// A real, throwaway PostgreSQL server (never a mock), for the tests and the benchmarks alike,
// without gtest: initdb into a fresh temporary folder (as the user postgres when run as
// root), a free port on 127.0.0.1, pg_ctl start; stopped and removed by zastav(). The tests'
// one server (jeden()) starts on first use, once per process, so a process that does not
// need it pays nothing; several processes at once each have their own folder and port. Each
// user of the server takes a fresh database of its own (novaDatabaze).
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdlib>

#include "db/PostgresUloziste.h"
#include "db/Uloziste.h"

class ServerPostgres {
 public:
  // The user who must give a password, and the password.
  static constexpr const char* kUzivatelSHeslem = "heslar";
  static constexpr const char* kHeslo = "Spravne-heslo-1";
  // The tests' server is light and forgets what a crash would lose: many of them run at once.
  static constexpr const char* kNastaveniTestu =
      "-c fsync=off -c full_page_writes=off -c shared_buffers=16MB -c max_connections=20"
      " -c synchronous_commit=off";

  // The server of this process, with the tests' settings, started now when it is not yet
  // running. A server that cannot start says why in chyba() (the server's log).
  static ServerPostgres& jeden() {
    static ServerPostgres* server = new ServerPostgres(kNastaveniTestu);
    instance() = server;
    return *server;
  }
  // Stops and removes jeden()'s server, if one was started.
  static void zastavJestliBezi() {
    if (instance()) instance()->zastav();
  }

  // A server of its own with the given server options ("-c name=value ..."), started now.
  explicit ServerPostgres(const QString& nastaveni) { spust(nastaveni); }
  ~ServerPostgres() { zastav(); }
  ServerPostgres(const ServerPostgres&) = delete;
  ServerPostgres& operator=(const ServerPostgres&) = delete;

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

  // Stops the server and removes its folder; nothing when it is not running.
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

 private:
  static ServerPostgres*& instance() {
    static ServerPostgres* s = nullptr;
    return s;
  }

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

  void spust(const QString& nastaveni) {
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
    // This process owns the server: a later one removes it should this one be killed.
    QFile vlastnik(slozka_ + "/vlastnik.pid");
    if (vlastnik.open(QIODevice::WriteOnly)) vlastnik.write(QByteArray::number(::getpid()));
    vlastnik.close();
    port_ = volnyPort();
    const QString data = slozka_ + "/data";
    const QString initdb = jako(b + "/initdb -D " + data +
                                " -U postgres -A trust -E UTF8 --locale=C.UTF-8 --no-sync"
                                " --no-instructions >" +
                                slozka_ + "/initdb.log 2>&1");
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
    const QString start =
        jako(b + "/pg_ctl -D " + data + " -l " + slozka_ + "/server.log -w -t 60 -o \"-p " +
             QString::number(port_) + " -k " + slozka_ + " -c listen_addresses=127.0.0.1 " +
             nastaveni + "\" start >/dev/null 2>&1");
    if (std::system(start.toLocal8Bit().constData()) != 0) {
      chyba_ = "Server nenastartoval: " + slozka_ + "/server.log";
      return;
    }
    bezi_ = true;
    try {
      db::postgres::Pripoj(adresa("postgres"))
          ->provedSkript(
              QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(kUzivatelSHeslem, kHeslo));
    } catch (const db::ChybaDatabaze& c) {
      chyba_ = c.text();
      bezi_ = false;
    }
  }

  // Servers of processes that were killed before they could stop them (a timeout).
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

  QString slozka_;
  QString chyba_;
  int port_ = 0;
  int pocet_ = 0;
  bool bezi_ = false;
};
