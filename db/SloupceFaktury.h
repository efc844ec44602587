#pragma once
// The columns of the tables Faktura and Polozky, each written once: the new database's
// CREATE TABLE, the check of an opened file's columns, the column lists the program reads
// and the customer's fields of the main window all come from these tables.
#include <QString>
#include <QStringList>
#include <vector>

#include "db/Uloziste.h"  // Stroj

namespace db {

// The declared types: the report engine reads them, so they stay the first program's.
enum class TypSloupce {
  Id,      // INTEGER PRIMARY KEY AUTOINCREMENT, the row's own key
  Cele,    // INTEGER
  Text,    // VARCHAR(delka), the length checked by the file itself
  Datum,   // DATETIME, stored as "yyyy-mm-dd"
  Penize,  // CURRENCY, a double to the ten-thousandth
  Realne,  // DOUBLE
  Logicke  // BOOLEAN
};

// What a column belongs to; the rules choose their columns by it (e.g. a pattern copy takes
// the customer, payment, delivery and comments).
enum class SkupinaSloupce {
  Klic,       // the row's key, the item's invoice
  Doklad,     // the invoice's own: number, symbol, order, dates
  Dodani,     // recipient and place of dispatch
  Platba,     // payment form and currency
  Odberatel,  // the customer
  Komentar,   // comments printed with the invoice
  Uhrada,     // the payment received: date and amount
  Soucet,     // the invoice's total
  Oprava,     // a corrective document's original (Id and number) and the reason
  Kurz,       // the exchange rate of a foreign currency: CZK for KurzMnozstvi units, its date
  Popis,      // the item's code and description
  Cisla,      // the item's unit, quantity, prices, rate and VAT: empty on a text-only item
  Druh        // the item's text-only flag
};

// Bits of Sloupec::vlastnosti.
enum VlastnostSloupce : unsigned {
  kZadna = 0,
  kPovinny = 1,      // NOT NULL
  kBezVelikosti = 2  // COLLATE NOCASE (ASCII letters)
};

struct Sloupec {
  const char* jmeno;
  TypSloupce typ;
  int delka;  // the most characters of a text; 0 for other types
  unsigned vlastnosti;
  SkupinaSloupce skupina;
  int verze;  // the schema version that added the column (db::kVerzeSchematu)
  // The caption of the field the user edits it in (UTF-8); null where the program has no
  // field of the column's own. Filled for the customer's columns, whose box the main window
  // builds from this table.
  const char* popisek;

  QString nazev() const { return QString::fromLatin1(jmeno); }
  bool jePovinny() const { return (vlastnosti & kPovinny) != 0; }
};

const std::vector<Sloupec>& SloupceFaktury();
const std::vector<Sloupec>& SloupcePolozky();
// The columns of "Faktura" or "Polozky" (letter case aside); empty for any other table.
const std::vector<Sloupec>& SloupceTabulky(const QString& tabulka);

// The column's place in its table, which is its place in the SELECT of SeznamSloupcu;
// -1 when the table has no such column.
int IndexSloupce(const std::vector<Sloupec>& sloupce, const char* jmeno);
// "Id, Cislo, ..." in the table's order, for a SELECT read by IndexSloupce.
QString SeznamSloupcu(const std::vector<Sloupec>& sloupce);
// The names of the columns of a group, in the table's order.
QStringList SloupceSkupiny(const std::vector<Sloupec>& sloupce, SkupinaSloupce skupina);

// The column as CREATE TABLE declares it: "Cislo VARCHAR(16) NOT NULL COLLATE NOCASE CHECK
// (length(Cislo) <= 16)". An upgrade step that adds the column writes "ALTER TABLE ... ADD
// COLUMN " before it.
// On PostgreSQL: money NUMERIC(19,4), texts VARCHAR(n) (the type checks the length), dates
// DATE (TIMESTAMP(0) for DatumUhrady, which may carry a time), flags SMALLINT 0/1 (Jet's
// flags are numbers; the cursor reports a SMALLINT column as BOOLEAN), Id an identity, and a
// case-insensitive column in the collation bez_velikosti (PostgresUloziste::kSkriptKolace).
QString DeklaraceSloupce(const Sloupec& sloupec, Stroj stroj = Stroj::Sqlite);
// The CREATE TABLE statement of the table in a new database (every column up to
// kVerzeSchematu), without the closing semicolon.
QString VytvoreniTabulky(const QString& tabulka, const std::vector<Sloupec>& sloupce,
                         Stroj stroj = Stroj::Sqlite);

// The columns a file of schema version verzeSouboru must have in the table, which the file's
// own (sloupceSouboru, letter case aside) lack; empty when it has them all. Columns the
// program does not know are allowed.
QStringList ChybejiciSloupce(const QString& tabulka, const QStringList& sloupceSouboru,
                             int verzeSouboru);
// The same against a given column table.
QStringList ChybejiciSloupce(const std::vector<Sloupec>& sloupce, const QStringList& sloupceSouboru,
                             int verzeSouboru);

}  // namespace db
