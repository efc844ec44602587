#pragma once
// The built program run from the command line as a user runs it, in a program folder of its
// own and with no display at all.
//
// The temporary folder is laid out as the ready one (build/bin): a copy of the executable
// (the program takes its folder from the executable's real path, so a link to it would
// point back into the build) and links to the shared libraries it finds beside itself
// through $ORIGIN. No option or variable tells the program where its folder is.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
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

  Beh spust(const QStringList& argumenty, const QString& pracovniSlozka = {}) const {
    QProcess p;
    QProcessEnvironment prostredi = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
      prostredi.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(prostredi);
    if (!pracovniSlozka.isEmpty()) p.setWorkingDirectory(pracovniSlozka);
    p.start(cesta("Tarvion"), argumenty);
    Beh b;
    if (!p.waitForFinished(300000)) return b;
    b.kod = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    b.vystup = QString::fromUtf8(p.readAllStandardOutput());
    b.chyby = QString::fromUtf8(p.readAllStandardError());
    return b;
  }

 private:
  QTemporaryDir slozka_;
  bool ok_ = false;
};
