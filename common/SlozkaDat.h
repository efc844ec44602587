#pragma once
// Where the program keeps its data (Tarvion.mdb, Tarvion.ini, the templates in Ses) and where
// its bundled read-only files are (the templates to copy, the guides). One rule for the window
// and for the commands with no window:
//  1. the folder named by --data-dir, else by the environment variable TARVION_DATA;
//  2. else the program folder itself, when it is writable and not installed: a portable copy
//     keeps everything beside itself;
//  3. else the XDG data home + "/Tarvion" (~/.local/share/Tarvion).
// An installed copy is one with ../share/tarvion beside its program folder; its bundled files
// are there, a portable copy's are in its own folder.
#include <QString>

#include "common/SablonyDodane.h"

struct SlozkyProgramu {
  QString data;           // Tarvion.mdb, Tarvion.ini and Ses; no trailing slash
  QString dodane;         // the bundled files: Ses (templates to copy), Dokumentace
  bool prenosna = false;  // the data are in the program folder
};

// The name of the environment variable that points the data elsewhere.
inline constexpr char kPromennaSlozkyDat[] = "TARVION_DATA";

// The rule above, with everything it depends on given (`prepis` empty when not set,
// `domovDat` the XDG data home, `instalovana` whether ../share/tarvion is there).
SlozkyProgramu PodlePravidla(const QString& slozkaProgramu, bool instalovana, bool zapisovatelna,
                             const QString& prepis, const QString& domovDat);
// The same, with the program folder's state read from the disk.
SlozkyProgramu UrciSlozky(const QString& slozkaProgramu, const QString& prepis,
                          const QString& domovDat);

// Takes "--data-dir SLOŽKA" or "--data-dir=SLOŽKA" out of argv, so that the commands and Qt
// never see it, and remembers the folder for SlozkyProcesu(). False when the value is missing.
bool VyjmiSlozkuDat(int& argc, char** argv);
// The folder the option named, empty when none.
const QString& ZadanaSlozkaDat();

// This process's folders: computed once (a QCoreApplication must exist) from the executable's
// folder, the option, $TARVION_DATA and the XDG data home.
const SlozkyProgramu& SlozkyProcesu();

// Creates the data folder and its Ses and brings each bundled template there by ObnovSablonu
// (common/SablonyDodane.h): copied when missing, replaced when it is an earlier bundled
// version, and a template the user changed is never overwritten. Empty when done, else the
// Czech reason. `vydane` is the list of shipped versions; without it, the program's own.
QString PripravSlozkuDat(const SlozkyProgramu& s);
QString PripravSlozkuDat(const SlozkyProgramu& s, const VydaneSablony& vydane);
