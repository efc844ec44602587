#pragma once
// The export from the command line, with no window and no display:
//   Tarvion --isdoc NUMBER --output FILE.isdoc [--force]
//   Tarvion --isdoc-year YEAR --output FOLDER [--force]
// over the settings and database of the program folder. docs/isdoc.md describes it for the
// user, with its exit statuses.
#include <QString>
#include <QStringList>
#include <cstdio>

#include "cli/KodUkonceni.h"

namespace isdoc {

// The statuses are those of every command with no window.
using cli::kCastecne;
using cli::kChyba;
using cli::kHotovo;
using cli::KodUkonceni;
using cli::kPouziti;

// The arguments ask for an export, so the program must not open its window.
bool JePrikazISDOC(int argc, const char* const* argv);

// argumenty as QCoreApplication::arguments() gives them (the program first). Progress and
// the result go to vystup, every message of failure to chyby.
int SpustPrikazISDOC(const QStringList& argumenty, const QString& slozkaProgramu,
                     std::FILE* vystup = stdout, std::FILE* chyby = stderr);

}  // namespace isdoc
