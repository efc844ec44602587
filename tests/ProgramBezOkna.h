#pragma once
// The built program run from the command line as a user runs it, in a program folder of its
// own and with no display at all.
//
// The temporary folder is laid out as the ready one (build/bin): a copy of the executable
// (the program takes its folder from the executable's real path, so a link to it would
// point back into the build) and links to the shared libraries it finds beside itself
// through $ORIGIN. No option or variable tells the program where its folder is.
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <ostream>

struct Beh {
  int kod = -1;
  QString vystup;
  QString chyby;
};

inline void PrintTo(const Beh& b, std::ostream* os) {
  *os << "status " << b.kod << "\nstdout: " << b.vystup.toStdString()
      << "\nstderr: " << b.chyby.toStdString();
}

class ProgramBezOkna {
 public:
  explicit ProgramBezOkna(const QString& programVSestaveni) {
    const QFileInfo program(programVSestaveni);
    ok_ = QFile::copy(program.filePath(), cesta("Tarvion"));
    const QFileInfoList knihovny =
        QDir(program.absolutePath()).entryInfoList({"*.so", "*.so.*"}, QDir::Files);
    for (const QFileInfo& k : knihovny)
      ok_ = QFile::link(k.absoluteFilePath(), cesta(k.fileName())) && ok_;
  }

  bool pripraveno() const { return ok_; }
  QString cesta(const QString& jmeno) const { return slozka_.filePath(jmeno); }

  // Any file the program writes then stops at this many bytes (EFBIG), as a full disk stops
  // it, even for root; 0: no limit.
  void omezVelikostSouboru(rlim_t bajtu) { limit_ = bajtu; }

  // Started and left running, for a test that stops it midway.
  std::unique_ptr<QProcess> spustNaPozadi(const QStringList& argumenty) const {
    auto p = std::make_unique<QProcess>();
    priprav(*p, {});
    p->start(cesta("Tarvion"), argumenty);
    return p;
  }

  Beh spust(const QStringList& argumenty, const QString& pracovniSlozka = {}) const {
    QProcess p;
    priprav(p, pracovniSlozka);
    p.start(cesta("Tarvion"), argumenty);
    Beh b;
    if (!p.waitForFinished(300000)) return b;
    b.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    b.vystup = QString::fromUtf8(p.readAllStandardOutput());
    b.chyby = QString::fromUtf8(p.readAllStandardError());
    return b;
  }

 private:
  void priprav(QProcess& p, const QString& pracovniSlozka) const {
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      prostredi.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(prostredi);
    if (!pracovniSlozka.isEmpty()) p.setWorkingDirectory(pracovniSlozka);
    if (const rlim_t limit = limit_) {
      // In the child only, between fork and exec: nothing but system calls.
      p.setChildProcessModifier([limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &r);
      });
    }
  }

  QTemporaryDir slozka_;
  bool ok_ = false;
  rlim_t limit_ = 0;
};

// A disk of its own that fills up: a small tmpfs mounted over a temporary folder. Mounting
// needs root (or the capability); without it pripojeno() is false and the test is skipped.
class MalyDisk {
 public:
  explicit MalyDisk(qint64 kilobajtu) {
    const QByteArray volby = "size=" + QByteArray::number(kilobajtu) + "k";
    pripojeno_ =
        slozka_.isValid() && ::mount("tmpfs", QFile::encodeName(slozka_.path()).constData(),
                                     "tmpfs", 0, volby.constData()) == 0;
  }
  ~MalyDisk() {
    if (pripojeno_) ::umount2(QFile::encodeName(slozka_.path()).constData(), MNT_DETACH);
  }
  MalyDisk(const MalyDisk&) = delete;
  MalyDisk& operator=(const MalyDisk&) = delete;
  bool pripojeno() const { return pripojeno_; }
  QString cesta() const { return slozka_.path(); }
  QString cesta(const QString& jmeno) const { return slozka_.filePath(jmeno); }

 private:
  QTemporaryDir slozka_;
  bool pripojeno_ = false;
};
