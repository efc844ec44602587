#pragma once
// One running copy of the program per program folder. The lock is the kernel's advisory lock
// on the folder itself: it writes nothing to disk and goes with the process however it ends,
// a kill included, so it can never be left behind.
#include <string>

class ZamekSlozky {
 public:
  ZamekSlozky() = default;
  ~ZamekSlozky();
  ZamekSlozky(const ZamekSlozky&) = delete;
  ZamekSlozky& operator=(const ZamekSlozky&) = delete;

  enum class Vysledek {
    Zamceno,      // this copy holds the folder
    JinaKopie,    // another running copy holds it
    NelzeOverit,  // the folder cannot be locked at all (e.g. a file system without locks)
  };
  // Takes the lock without waiting. Only allocation-free calls, so that a forked child may
  // use it too.
  Vysledek zamkni(const char* slozka);
  void odemkni();

 private:
  int fd_ = -1;
};
