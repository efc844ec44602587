#pragma once
// Documents as PDF from the command line, with no window and no display:
//   Tarvion --pdf NUMBER --output FILE.pdf [--variant CODE | --cash-receipt] [--force]
//   Tarvion --pdf-year YEAR --output FOLDER [--variant CODE] [--force]
// over the settings, database and templates of the program folder.
#include <QString>
#include <QStringList>
#include <cstdio>

#include "cli/KodUkonceni.h"

namespace pdf {

// The statuses are those of every command with no window.
using cli::kCastecne;
using cli::kChyba;
using cli::kHotovo;
using cli::KodUkonceni;
using cli::kPouziti;

// The arguments ask for PDF files, so the program must not open its window.
bool JePrikazPDF(int argc, const char* const* argv);
// "--help" or "-h" anywhere: the program prints what it can do from the command line.
bool JeNapoveda(int argc, const char* const* argv);
QString Navod();
// With no command asked for, the arguments must be for the window: none, or Qt's own
// options (-platform, -style...). Empty when so; else why not, in Czech: a mistyped option
// must not open the window, which would wait for a display a script does not have.
QString ChybaArgumentuOkna(int argc, const char* const* argv);

// argumenty as QCoreApplication::arguments() gives them (the program first). Progress and
// the result go to vystup, every message of failure to chyby.
int SpustPrikazPDF(const QStringList& argumenty, const QString& slozkaProgramu,
                   std::FILE* vystup = stdout, std::FILE* chyby = stderr);

}  // namespace pdf
