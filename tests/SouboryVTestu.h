#pragma once
// Files in tests: reading and writing them whole, listing a folder with hidden files and pipes,
// and a full disk stood in for by a limit on the size of any file the process writes.
#include <sys/resource.h>
#include <csignal>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

inline QByteArray obsahSouboru(const QString& cesta) {
  QFile f(cesta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool zapisSouboru(const QString& cesta, const QByteArray& data) {
  QFile f(cesta);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Everything in a folder, hidden files and pipes too.
inline QStringList vseVeSlozce(const QString& slozka) {
  return QDir(slozka).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Any file this process writes stops at the limit (EFBIG, even for root), as a full disk
// stops it.
class OmezenaVelikostSouboru {
 public:
  explicit OmezenaVelikostSouboru(rlim_t bajtu) {
    puvodniSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &puvodni_);
    rlimit omezeni = puvodni_;
    omezeni.rlim_cur = bajtu;
    platne_ = ::setrlimit(RLIMIT_FSIZE, &omezeni) == 0;
  }
  ~OmezenaVelikostSouboru() {
    ::setrlimit(RLIMIT_FSIZE, &puvodni_);
    std::signal(SIGXFSZ, puvodniSignal_);
  }
  OmezenaVelikostSouboru(const OmezenaVelikostSouboru&) = delete;
  OmezenaVelikostSouboru& operator=(const OmezenaVelikostSouboru&) = delete;
  bool platne() const { return platne_; }

 private:
  rlimit puvodni_{};
  void (*puvodniSignal_)(int) = SIG_DFL;
  bool platne_ = false;
};
