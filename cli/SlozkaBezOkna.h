#pragma once
// The program folder a command with no window works in: its settings and database, opened
// only while no window of the program is changing them.
#include <QString>

#include "common/ZamekSlozky.h"
#include "db/Pripojeni.h"
#include "settings/Nastaveni.h"

namespace cli {

struct SlozkaBezOkna {
  ZamekSlozky zamek;
  db::Pripojeni spojeni;
  TNastaveni nastaveni;
};

// The supplier's settings and the database must be there (the file, or the server section
// [Databaze] names), nothing is created, and no window
// may be changing the invoices while the command reads them. Empty when the folder is open
// in o; else the Czech reason. coSeDela completes the sentence about a running window:
// "Export ISDOC čte faktury", "Doklady se z faktur ukládají".
QString OtevriSlozkuBezOkna(SlozkaBezOkna& o, const QString& slozkaProgramu,
                            const QString& coSeDela);

}  // namespace cli
