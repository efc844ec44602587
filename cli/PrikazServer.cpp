#include "cli/PrikazServer.h"

#include <cstring>

#include "cli/KodUkonceni.h"
#include "db/DatabazeServeru.h"

namespace cli {

namespace {
const char* const kPrepinac = "--init-server";
}

bool JePrikazServeru(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], kPrepinac) == 0) return true;
  return false;
}

int SpustPrikazServeru(const QStringList& argumenty, std::FILE* vystup, std::FILE* chyby) {
  const QStringList zbytek = argumenty.mid(1);
  const qsizetype i = zbytek.indexOf(QString::fromLatin1(kPrepinac));
  if (zbytek.size() != 2 || i != 0 || zbytek[1].startsWith(QLatin1String("--"))) {
    std::fprintf(chyby, "%s\n",
                 "Přepínač „--init-server“ potřebuje právě adresu databáze na serveru, "
                 "např. postgresql://uzivatel@server/faktury.");
    return kPouziti;
  }
  QString duvod;
  if (!db::ZalozitNaServeru(zbytek[1], &duvod)) {
    std::fprintf(chyby, "%s\n", duvod.toUtf8().constData());
    return kChyba;
  }
  std::fprintf(vystup, "%s\n", "Databáze programu Tarvion na serveru je založena.");
  return kHotovo;
}

}  // namespace cli
