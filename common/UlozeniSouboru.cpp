#include "common/UlozeniSouboru.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <mutex>

namespace {

const QString kPripona = QStringLiteral(".tarvion-");

QByteArray cesta(const QString& s) { return QFile::encodeName(s); }

// The permissions a file created by the user gets: 0666 less the umask, read once (umask can
// only be read by setting it).
mode_t pravaNovehoSouboru() {
  static mode_t prava = 0644;
  static std::once_flag jednou;
  std::call_once(jednou, [] {
    const mode_t maska = ::umask(022);
    ::umask(maska);
    prava = 0666 & ~maska;
  });
  return prava;
}

int syncSlozky(const QString& slozka) {
  const int fd = ::open(cesta(slozka).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int chyba = 0;
  // Some file systems cannot sync a folder; the rename stands all the same.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) chyba = errno;
  ::close(fd);
  return chyba;
}

// Starts the file's data for the disk without waiting for it, so that the sync of a batch
// finds it there: without this each sync would write its own file and commit the journal
// again. Some file systems cannot; the sync does it all then.
int zacniZapisNaDisk(int fd) {
#ifdef __linux__
  if (::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE) != 0 && errno != EINVAL &&
      errno != ESPIPE && errno != ENOSYS)
    return errno;
#else
  (void)fd;
#endif
  return 0;
}

}  // namespace

QString PopisChybySystemu(int cisloChyby) {
  switch (cisloChyby) {
    case ENOSPC:
      return QStringLiteral("Na disku není místo.");
    case EDQUOT:
      return QStringLiteral("Je vyčerpána kvóta disku.");
    case EROFS:
      return QStringLiteral("Disk je jen pro čtení.");
    case EACCES:
    case EPERM:
      return QStringLiteral("Chybí oprávnění.");
    case ENOENT:
      return QStringLiteral("Složka neexistuje.");
    case ENOTDIR:
      return QStringLiteral("Část cesty není složka.");
    case EISDIR:
      return QStringLiteral("Na tomto místě je složka.");
    case EFBIG:
      return QStringLiteral("Soubor je příliš velký.");
    case ENAMETOOLONG:
      return QStringLiteral("Název souboru je příliš dlouhý.");
    case EIO:
      return QStringLiteral("Chyba čtení nebo zápisu na disku.");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("Program má otevřeno příliš mnoho souborů.");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("Soubor právě používá jiný program.");
    case EXDEV:
      return QStringLiteral("Soubor nelze přesunout na jiný disk.");
    case ELOOP:
      return QStringLiteral("Cesta obsahuje zacyklený odkaz.");
    default:
      return QStringLiteral("Chyba systému č. %1.").arg(cisloChyby);
  }
}

bool LzeZapsatNa(const QString& cil, QString* duvod) {
  struct stat s {};
  if (::stat(cesta(cil).constData(), &s) != 0) {
    if (errno == ENOENT) return true;  // nothing there yet; the folder is checked on writing
    if (duvod)
      *duvod = QStringLiteral("Soubor „%1“ nelze uložit: %2").arg(cil, PopisChybySystemu(errno));
    return false;
  }
  if (S_ISREG(s.st_mode)) return true;
  if (duvod) {
    const QString co = S_ISDIR(s.st_mode) ? QStringLiteral("složka")
                                          : QStringLiteral("zařízení, roura nebo soket");
    *duvod =
        QStringLiteral("„%1“ není obyčejný soubor (je to %2), nelze ho nahradit.").arg(cil, co);
  }
  return false;
}

ZapisSouboru::ZapisSouboru(QString cil) : cil_(std::move(cil)) {}

ZapisSouboru::~ZapisSouboru() { zrus(); }

bool ZapisSouboru::selhani(const QString& co, int cisloChyby) {
  duvod_ = QStringLiteral("Soubor „%1“ nelze %2: %3").arg(cil_, co, PopisChybySystemu(cisloChyby));
  zrus();
  return false;
}

bool ZapisSouboru::otevri() {
  zrus();
  duvod_.clear();
  if (!LzeZapsatNa(cil_, &duvod_)) return false;
  // A link stays a link: the file it points to is the one replaced.
  const QFileInfo info(cil_);
  skutecny_ = info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath();
  if (skutecny_.isEmpty()) skutecny_ = info.absoluteFilePath();
  const QFileInfo skutecny(skutecny_);
  QByteArray vzor =
      cesta(skutecny.absolutePath() + u'/' + u'.' + skutecny.fileName() + kPripona + "XXXXXX");
  fd_ = ::mkostemp(vzor.data(), O_CLOEXEC);
  if (fd_ < 0) return selhani(QStringLiteral("uložit"), errno);
  docasna_ = QFile::decodeName(vzor);
  // Held while the save runs, so that a clean-up by another run leaves it alone.
  ::flock(fd_, LOCK_EX);
  return true;
}

bool ZapisSouboru::zapis(const char* data, qint64 delka) {
  if (fd_ < 0) {
    if (duvod_.isEmpty()) duvod_ = QStringLiteral("Soubor „%1“ není otevřen k zápisu.").arg(cil_);
    return false;
  }
  while (delka > 0) {
    const ssize_t n = ::write(fd_, data, size_t(delka));
    if (n < 0) {
      if (errno == EINTR) continue;
      return selhani(QStringLiteral("uložit"), errno);
    }
    data += n;
    delka -= n;
  }
  return true;
}

// The permissions the file will have: those of the file it replaces, else a new file's.
bool ZapisSouboru::pripravKDokonceni() {
  if (fd_ < 0) {
    if (duvod_.isEmpty()) duvod_ = QStringLiteral("Soubor „%1“ není otevřen k zápisu.").arg(cil_);
    return false;
  }
  struct stat puvodni {};
  const mode_t prava = ::stat(cesta(skutecny_).constData(), &puvodni) == 0
                           ? (puvodni.st_mode & 07777)
                           : pravaNovehoSouboru();
  if (::fchmod(fd_, prava) != 0) return selhani(QStringLiteral("uložit"), errno);
  return true;
}

bool ZapisSouboru::dokonci() {
  if (!pripravKDokonceni()) return false;
  if (::fsync(fd_) != 0) return selhani(QStringLiteral("uložit"), errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    fd_ = -1;
    return selhani(QStringLiteral("uložit"), errno);
  }
  if (::rename(cesta(docasna_).constData(), cesta(skutecny_).constData()) != 0)
    return selhani(QStringLiteral("uložit"), errno);
  docasna_.clear();
  if (const int chyba = syncSlozky(QFileInfo(skutecny_).absolutePath()))
    return selhani(QStringLiteral("bezpečně uložit"), chyba);
  return true;
}

bool ZapisSouboru::dokonci(DavkaSouboru& davka) {
  if (!pripravKDokonceni()) return false;
  if (const int chyba = zacniZapisNaDisk(fd_)) return selhani(QStringLiteral("uložit"), chyba);
  davka.soubory_.push_back({cil_, skutecny_, docasna_, fd_});
  fd_ = -1;
  docasna_.clear();
  return true;
}

void ZapisSouboru::zrus() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!docasna_.isEmpty()) {
    ::unlink(cesta(docasna_).constData());
    docasna_.clear();
  }
}

bool UlozSoubor(const QString& cil, const QByteArray& obsah, QString* duvod) {
  ZapisSouboru z(cil);
  const bool ok = z.otevri() && z.zapis(obsah) && z.dokonci();
  if (!ok && duvod) *duvod = z.duvod();
  return ok;
}

int UklidNedokoncene(const QString& slozka) {
  return UklidNedokoncene(slozka, QRegularExpression());
}

int UklidNedokoncene(const QString& slozka, const QRegularExpression& stareJmeno) {
  static const QRegularExpression jmeno(QStringLiteral("^\\..+\\.tarvion-[A-Za-z0-9]{6}$"));
  const bool stare = !stareJmeno.pattern().isEmpty();
  int pocet = 0;
  const QStringList soubory =
      QDir(slozka).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
  for (const QString& s : soubory) {
    if (!jmeno.match(s).hasMatch() && !(stare && stareJmeno.match(s).hasMatch())) continue;
    const QByteArray c = cesta(QDir(slozka).filePath(s));
    const int fd = ::open(c.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // A save still running holds its lock; only what nobody holds is left over.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(c.constData()) == 0) ++pocet;
    ::close(fd);
  }
  return pocet;
}

DavkaSouboru::~DavkaSouboru() { zrusOd(0); }

bool DavkaSouboru::pridej(const QString& cil, const QByteArray& obsah) {
  duvod_.clear();
  ZapisSouboru z(cil);
  if (z.otevri() && z.zapis(obsah) && z.dokonci(*this)) return true;
  duvod_ = z.duvod();
  return false;
}

void DavkaSouboru::zrusOd(int n) {
  for (size_t i = size_t(qMax(n, 0)); i < soubory_.size(); ++i) {
    Soubor& s = soubory_[i];
    if (s.fd >= 0) ::close(s.fd);
    if (!s.docasna.isEmpty()) ::unlink(cesta(s.docasna).constData());
  }
  if (size_t(qMax(n, 0)) < soubory_.size()) soubory_.resize(size_t(qMax(n, 0)));
}

int DavkaSouboru::dokonci() {
  duvod_.clear();
  const auto selhani = [this](const Soubor& s, const QString& co, int chyba) {
    duvod_ = QStringLiteral("Soubor „%1“ nelze %2: %3").arg(s.cil, co, PopisChybySystemu(chyba));
  };
  // The first sync commits what the others wrote since; each of theirs then costs little.
  int synchronizovano = 0;
  for (const Soubor& s : soubory_) {
    if (::fsync(s.fd) != 0) {
      selhani(s, QStringLiteral("uložit"), errno);
      break;
    }
    ++synchronizovano;
  }
  // Renamed while still open and locked, so that a clean-up by another run cannot take a
  // temporary that waits for its turn.
  int prejmenovano = 0;
  for (; prejmenovano < synchronizovano; ++prejmenovano) {
    Soubor& s = soubory_[size_t(prejmenovano)];
    if (::rename(cesta(s.docasna).constData(), cesta(s.skutecny).constData()) != 0) {
      selhani(s, QStringLiteral("uložit"), errno);
      break;
    }
    s.docasna.clear();
  }
  // A network file system may say only at the close that a write failed: the file is then in
  // doubt, and the count ends before it.
  int vPoradku = prejmenovano;
  for (int i = 0; i < prejmenovano; ++i) {
    Soubor& s = soubory_[size_t(i)];
    const int fd = s.fd;
    s.fd = -1;
    if (::close(fd) != 0 && i < vPoradku) {
      selhani(s, QStringLiteral("uložit"), errno);
      vPoradku = i;
    }
  }
  // Each folder once, from the first file in it: a folder that cannot be synced leaves its
  // renamed files in doubt, so the count ends before the first of them.
  std::vector<QString> slozky;
  for (int i = 0; i < prejmenovano; ++i) {
    const Soubor& s = soubory_[size_t(i)];
    const QString slozka = QFileInfo(s.skutecny).absolutePath();
    if (std::find(slozky.begin(), slozky.end(), slozka) != slozky.end()) continue;
    slozky.push_back(slozka);
    if (const int chyba = syncSlozky(slozka); chyba != 0 && i < vPoradku) {
      selhani(s, QStringLiteral("bezpečně uložit"), chyba);
      vPoradku = i;
    }
  }
  zrusOd(0);
  return vPoradku;
}
