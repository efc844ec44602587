#pragma once
// What the module keeps of the last call: the arguments its windows set themselves up from.
#include <QString>

namespace db {
class Pripojeni;
}

struct StavModulu {
  QString SlozkaSestav;     // relative to the program folder; "Ses" when none was given
  QString SouborSestavy;    // template file name
  QString PromenneSestavy;  // the report request
  QString DotazSestavy;     // SQL for "ADOQuery1"; empty leaves the template's
  bool ZavritPoAkci = false;
  db::Pripojeni* Pripojeni = nullptr;  // the caller's, borrowed
};

StavModulu& stavModulu();
// The module's title for its messages: the executable's name up to its first full stop,
// every letter after the first in lower case ("TARVION.EXE" gives "Tarvion").
QString TitulekModulu();
QString TitulekModulu(const QString& cestaProgramu);
