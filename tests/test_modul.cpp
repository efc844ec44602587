// A module loaded on first use that cannot be: a broken installation gets a reason, not a crash.
// (Loading the real modules is tested by the server's storage and the XLSX export.)
#include <gtest/gtest.h>

#include <QString>

#include "common/Modul.h"

namespace {

TEST(Modul, ChybejiciModulNeboVstupRekneProc) {
  struct Pripad {
    const char* modul;
    const char* vstup;
    const char* vDuvodu;
  };
  // Looked for beside tarvion_common, in the program folder.
  const void* znacka = reinterpret_cast<const void*>(&VstupModulu);
  for (const Pripad& p :
       {Pripad{"libtarvion_neni.so", "cokoli", "bin/libtarvion_neni.so"},
        Pripad{"libtarvion_common.so", "tarvion_neni_vstup", "tarvion_neni_vstup"}}) {
    SCOPED_TRACE(p.modul);
    QString duvod;
    EXPECT_EQ(VstupModulu(p.modul, p.vstup, znacka, &duvod), nullptr);
    EXPECT_TRUE(duvod.contains(QLatin1String(p.vDuvodu))) << duvod.toStdString();
  }
}

}  // namespace
