#pragma once
// Tarvion --backup SOUBOR [--force]: a consistent copy of the data folder's database, also
// while the window works with it (the folder is not locked; the engine's online backup).
#include <QString>
#include <QStringList>
#include <cstdio>

namespace cli {

// The arguments ask for a backup, so the program must not open its window.
bool JePrikazZalohy(int argc, const char* const* argv);

// argumenty as QCoreApplication::arguments() gives them (the program first); slozkaDat holds
// Tarvion.mdb. The result goes to vystup, a failure to chyby. Returns a KodUkonceni.
int SpustPrikazZalohy(const QStringList& argumenty, const QString& slozkaDat,
                      std::FILE* vystup = stdout, std::FILE* chyby = stderr);

}  // namespace cli
