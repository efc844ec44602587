#pragma once
// The export from the command line, with no window and no display:
//   Tarvion --isdoc NUMBER --output FILE.isdoc [--force]
//   Tarvion --isdoc-year YEAR --output FOLDER [--force]
// over the settings and database of the program folder. docs/isdoc.md describes it for the
// user, with its exit statuses.
#include <QString>
#include <QStringList>
#include <cstdio>

namespace isdoc {

enum KodUkonceni {
  kHotovo = 0,
  kChyba = 1,     // nothing was exported: no database, invoice or folder, a locked folder,
                  // a file in the way, a file that cannot be written...
  kPouziti = 2,   // the arguments say no export the program knows
  kCastecne = 3,  // a year was exported, but some of its invoices could not be, or a file
                  // could not be written after others were
};

// The arguments ask for an export, so the program must not open its window.
bool JePrikazISDOC(int argc, const char* const* argv);

// argumenty as QCoreApplication::arguments() gives them (the program first). Progress and
// the result go to vystup, every message of failure to chyby.
int SpustPrikazISDOC(const QStringList& argumenty, const QString& slozkaProgramu,
                     std::FILE* vystup = stdout, std::FILE* chyby = stderr);

}  // namespace isdoc
