#pragma once
// What the commands with no window share (the PDF and ISDOC command lines): the checks of
// their arguments, the program folder they open, and their output on the terminal.
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <cstdio>

#include "common/ZamekSlozky.h"
#include "db/Pripojeni.h"
#include "settings/Nastaveni.h"

// The text as UTF-8, flushed at once so that a progress line shows while the work goes on.
void Pis(std::FILE* kam, const QString& text, bool radek = true);

// Parses the arguments of a command for one invoice (jedna) or a year (rok) into cil. Empty
// when they hold together; else why not, in Czech. jednou: options that may stand once only;
// vystupJedne: what --output names for one invoice ("SOUBOR.pdf").
QString ChybaArgumentu(QCommandLineParser& parser, const QStringList& argumenty,
                       const QCommandLineOption& jedna, const QCommandLineOption& rok,
                       const QCommandLineOption& cil,
                       const QList<const QCommandLineOption*>& jednou, const QString& vystupJedne);
// The year of --…-year: four digits, else why not.
QString ChybaRoku(const QString& text, int& rok);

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

struct SlozkaBezOkna {
  ZamekSlozky zamek;
  db::Pripojeni spojeni;
  TNastaveni nastaveni;
};

// The supplier's settings and the database must be there, nothing is created, and no window
// may be changing the invoices while the command reads them. Empty when the folder is open
// in o; else the Czech reason. coSeDela completes the sentence about a running window:
// "Export ISDOC čte faktury", "Doklady se z faktur ukládají".
QString OtevriSlozkuBezOkna(SlozkaBezOkna& o, const QString& slozkaProgramu,
                            const QString& coSeDela);

// "hotovo/celkem" after each invoice: one line that counts up on a terminal, a line per
// percent in a log.
class PrubehNaVystup {
 public:
  PrubehNaVystup(std::FILE* vystup, int celkem);
  void hotovo(int hotovo);
  // The work stopped before the last: the counting line on a terminal is ended.
  void zastav();

 private:
  std::FILE* vystup_;
  int celkem_;
  bool terminal_;
  int posledniProcento_ = -1;
  int posledni_ = 0;
};
