#pragma once
// Where the invoices live: section "Databaze" of "Tarvion.ini" names either the local
// database file or a PostgreSQL server shared by the office. The password is never kept
// here: libpq reads it from ~/.pgpass or PGPASSFILE, and its sslmode from the environment.
#include <QString>

struct TNastaveniDatabaze {
  enum class Druh { Soubor, Server };
  Druh druh = Druh::Soubor;  // a file unless the user chose a server
  QString Server;            // empty: the local server's socket
  int Port = 5432;
  QString Databaze;
  QString Uzivatel;  // empty: the name of the system user, as libpq does
};

// Reads the section; a missing file or key gives the defaults. "Druh" is "Server" (any
// letter case) for the server and a file otherwise; a port outside 1..65535 reads as 5432.
TNastaveniDatabaze NacistNastaveniDatabaze(const QString& soubor);
// Writes the section's five keys and leaves the rest of the file as it was; a key whose
// stored spelling already reads as the value is not rewritten. Throws
// Chyba("Unable to write to " + soubor); the old file is then left as it was.
void UlozitNastaveniDatabaze(const QString& soubor, const TNastaveniDatabaze& nastaveni);

// One value in libpq's keyword=value syntax: in single quotes, with ' and \ escaped by a
// backslash, so that blanks, quotes and '=' in a value stay part of it.
QString HodnotaPripojeni(const QString& hodnota);
// The libpq connection string for the server: host, port, dbname and user, each quoted;
// an empty server, database or user is left out so that libpq's own default applies.
QString RetezecPripojeni(const TNastaveniDatabaze& nastaveni);
