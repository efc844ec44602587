#pragma once
// The program folder as a command with no window opens it (the PDF and ISDOC command lines):
// the supplier's settings and the database must be there, nothing is created, and no
// window may be changing the invoices while the command reads them.
#include <QCommandLineParser>
#include <QString>

#include "common/ZamekSlozky.h"
#include "db/Pripojeni.h"
#include "settings/Nastaveni.h"

struct SlozkaBezOkna {
  ZamekSlozky zamek;
  db::Pripojeni spojeni;
  TNastaveni nastaveni;
};

// Empty when the folder is open in o; else the Czech reason. coSeDela completes the sentence
// about a running window: "Export ISDOC čte faktury", "Doklady se ukládají".
QString OtevriSlozkuBezOkna(SlozkaBezOkna& o, const QString& slozkaProgramu,
                            const QString& coSeDela);

// Why the parser refused the arguments, in Czech.
QString ChybaArgumentu(const QCommandLineParser& parser);
