#pragma once
// Which copies of the bundled templates in a data folder's "Ses" the program may renew.
// resources/SablonyDodane.txt (built into tarvion_common) lists every version of each bundled
// template any build shipped, as SHA-256 of its bytes. A copy whose bytes are one of those is
// an earlier bundled version the user never edited: a newer program replaces it, so that tax
// documents print what the current template prints. Any other copy is the user's and stays.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// Template name ("Faktura0.fr3") → SHA-256 of each shipped version, lowercase hex.
using VydaneSablony = QHash<QString, QSet<QByteArray>>;

// Reads the list: "<sha256hex>  <name>" per line; blank lines and lines starting with '#' are
// skipped. The numbers (from 1) of lines of any other shape go to `spatne` when given.
VydaneSablony PrectiVydaneSablony(const QByteArray& text, QList<int>* spatne = nullptr);

// The list built into the program.
const VydaneSablony& VydaneSablonyProgramu();

// SHA-256 of the bytes, lowercase hex, as the list writes it.
QByteArray OtisakSablony(const QByteArray& obsah);

// What ObnovSablonu did with one template.
enum class ObnovaSablony {
  Zkopirovana,  // there was none: copied
  Nahrazena,    // an earlier bundled version: replaced by the bundled one
  Aktualni,     // the same bytes as the bundled one: left as it is
  Ponechana,    // the user's edit, unknown, unreadable, a symbolic link or not a file: left
  Chyba         // copying or replacing failed; the copy there before is untouched
};

// The rule for one bundled template `dodana` and its copy `cil` in the data folder. Writes go
// through UlozSoubor (whole or not at all) and leave the copy writable by its owner. On Chyba
// `duvod` gets the Czech reason.
ObnovaSablony ObnovSablonu(const QString& dodana, const QString& cil, const VydaneSablony& vydane,
                           QString* duvod = nullptr);
