#pragma once
// Where the files of a command with no window may go: checked before anything is read or
// written, so that a refused command leaves the disk as it was.
#include <QString>
#include <QStringList>

namespace cli {

// Whether one document may go to soubor (an absolute path): its folder exists, and a file
// there is replaced only with --force (smiPrepsat) and only when it is a regular one, never a
// folder, device or pipe. Empty when it may; else why not, in Czech. druh: "PDF", "ISDOC".
QString ChybaCile(const QString& soubor, bool smiPrepsat, const QString& druh);
// The same for the files of a year in the folder slozka: any in the way refuses them all
// before one is written.
QString ChybaCilu(const QString& slozka, const QStringList& soubory, bool smiPrepsat);
// What stops a command's output before anything is read: for one document (jedenSoubor) its
// file as ChybaCile says, for a year a folder that is not there. Empty when it may go on.
QString ChybaVystupu(const QString& cesta, bool jedenSoubor, bool smiPrepsat, const QString& druh);

}  // namespace cli
