#include "common/Modul.h"

#include <dlfcn.h>

void* VstupModulu(const char* modul, const char* vstup, const void* znacka, QString* duvod) {
  // Beside the caller's library: the program folder, or lib/tarvion of an installed copy.
  QString cesta = QString::fromLatin1(modul);
  Dl_info info{};
  if (dladdr(znacka, &info) && info.dli_fname) {
    const QString knihovna = QString::fromLocal8Bit(info.dli_fname);
    cesta.prepend(knihovna.left(knihovna.lastIndexOf(u'/') + 1));
  }
  // Never closed: what it made (a connection, a file being written) may outlive any caller.
  void* knihovna = dlopen(cesta.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  void* adresa = knihovna ? dlsym(knihovna, vstup) : nullptr;
  if (!adresa && duvod) {
    // The loader's reason names the file.
    const char* proc = dlerror();
    *duvod = proc ? QString::fromLocal8Bit(proc) : cesta;
  }
  return adresa;
}
