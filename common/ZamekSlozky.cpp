#include "common/ZamekSlozky.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ZamekSlozky::~ZamekSlozky() { odemkni(); }

ZamekSlozky::Vysledek ZamekSlozky::zamkni(const char* slozka) {
  odemkni();
  const int fd = open(slozka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Vysledek::NelzeOverit;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int chyba = errno;
    close(fd);
    return chyba == EWOULDBLOCK ? Vysledek::JinaKopie : Vysledek::NelzeOverit;
  }
  fd_ = fd;
  return Vysledek::Zamceno;
}

void ZamekSlozky::odemkni() {
  if (fd_ < 0) return;
  close(fd_);  // closing the only descriptor releases the lock
  fd_ = -1;
}
