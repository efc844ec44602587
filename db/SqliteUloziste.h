#pragma once
// The invoice database in one SQLite file. The only code that knows the engine's library.
#include <QString>
#include <memory>

#include "db/Uloziste.h"

namespace db::sqlite {

enum class Rezim {
  Cteni,     // the file exists and is only read
  Zapis,     // the file exists and is read and written
  Zalozeni,  // the file is created when missing (a new database under a temporary name)
};

// Opens the file. A lock of another program is waited for a few seconds before a statement
// gives up. Throws ChybaDatabaze when the engine cannot open it.
std::unique_ptr<Spojeni> Otevri(const QString& cesta, Rezim rezim);

// The dialect of SQLite: the Jet idioms (TOP n, LEFT/RIGHT, #date#) translated, and the
// case folding by the program's own function PismenaBezVelikosti.
const Dialekt& DialektSqlite();

}  // namespace db::sqlite
