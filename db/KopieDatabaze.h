#pragma once
// The invoices and items of a local database file, with its imported bank statements and
// their movements, copied into an empty invoice database on a PostgreSQL server (Tarvion
// --copy-to): the same Ids, one transaction, checked sums.
#include <QString>
#include <QtGlobal>
#include <functional>

#include "db/Pripojeni.h"

namespace db {

struct PoctyKopie {
  qint64 faktur = 0;
  qint64 polozek = 0;
  qint64 vypisu = 0;
  qint64 pohybu = 0;
};

// Copies every row of Faktura and Polozky from zdroj to server with the same Id values and
// every column the column tables name and the source has, and every row of Vypisy and
// Pohyby with every column the source's engine names (so a movement keeps its statement and
// its invoice), then moves the server's Id generators past the copied Ids. All of it is one
// transaction on the server, committed only when the server's counts and money sums (in
// whole ten-thousandths) equal the source's. A column of the source the server lacks is
// refused. The server must be a Tarvion database without invoices, items, statements or
// movements; it is locked against other writers meanwhile. Empty when done (pocty filled);
// else the Czech reason, and the server is unchanged. prubeh (may be empty) hears the rows
// copied so far and their total.
QString ZkopirujNaServer(Pripojeni& zdroj, Pripojeni& server, PoctyKopie& pocty,
                         const std::function<void(qint64 hotovo, qint64 celkem)>& prubeh = {});

}  // namespace db
