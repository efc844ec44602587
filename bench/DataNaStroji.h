#pragma once
// The same invoices on either engine, made once per process through the program's own
// connection: a SQLite file in a temporary folder, or a database on a PostgreSQL server the
// benchmark starts for itself (tests/ServerPostgres.h) with PostgreSQL's default settings,
// as an office would run it (commits wait for the disk). The data: a year of 10,000 invoices
// in two number series with 20 items each (19 priced and a text line), and, in the year
// before, two invoices of 1,000 items: one to open, one to post items on. The connection,
// the invoice book and an open-invoice object are held as the program holds them.
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "db/Pripojeni.h"
#include "db/SloupceFaktury.h"
#include "invoices/KnihaFaktur.h"
#include "invoices/OtevrenaFaktura.h"
#include "settings/Nastaveni.h"

namespace bench {

constexpr int kRokStroje = 2025;     // the busy year
constexpr int kFakturRoku = 10000;   // its invoices
constexpr int kPolozekFaktury = 20;  // items of each of them
constexpr int kPolozekVelke = 1000;  // items of the two large invoices (kRokStroje - 1)

struct DataNaStroji {
  QTemporaryDir slozka;  // the SQLite file, the templates of the PDFs
  TNastaveni nastaveni;  // a VAT payer with a full address
  db::Pripojeni spojeni;
  KnihaFaktur faktury{spojeni};
  OtevrenaFaktura otevrena{spojeni, nastaveni};
  int idOtevirane = 0;  // the large invoice that is only opened
  int idUkladani = 0;   // the large invoice items are posted on
  // Why the engine cannot be measured, in Czech; empty when the data are there.
  std::string chyba;

  // The data on the engine, made on first use (some seconds; the server's tens of seconds).
  static DataNaStroji& pro(db::Stroj stroj);
  // Closes both connections and stops the server (the end of main).
  static void ukonci();
};

}  // namespace bench
