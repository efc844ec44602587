#pragma once
// The database engine as the program sees it: a connection that prepares statements, runs
// transactions and knows its dialect. The engine's own library stays inside its
// implementation (db/SqliteUloziste.cpp); everything else, db/Pripojeni included, talks to
// these classes, so a second engine is a second implementation, not a change of the callers.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

#include "common/Chyba.h"

namespace db {

// What went wrong, for a caller that acts on it; the text says it to the user.
enum class DruhChyby {
  Jina,
  Duplicita,      // a unique value (an invoice number) is taken
  PrilisDlouhy,   // a text over its column's size
  ChybiHodnota,   // a required column left empty
  Zaneprazdnena,  // another program holds the database
  JenProCteni,
  PlnyDisk,
  NeniDatabaze,  // the file is not a database or is damaged
  Prerusena,     // stopped on request (the report's time limit)
  Zmenena,       // the row was changed or removed by another user since it was read
  Spojeni,       // the connection to the server was lost
};

// An error of the database: the engine's Czech sentence and its kind.
class ChybaDatabaze : public Chyba {
 public:
  explicit ChybaDatabaze(const QString& text, DruhChyby druh = DruhChyby::Jina)
      : Chyba(text), druh_(druh) {}
  DruhChyby druh() const { return druh_; }

 private:
  DruhChyby druh_;
};

// The engine behind a connection; a CREATE TABLE or an upgrade step is written for one.
enum class Stroj { Sqlite, Postgres };

// How the engine writes what the program's statements (the Jet dialect) leave to it.
class Dialekt {
 public:
  virtual ~Dialekt() = default;
  virtual Stroj stroj() const = 0;
  // The program's statement in the engine's own SQL.
  virtual QString preloz(const QString& sqlJet) const = 0;
  // The expression's text with its letters in one case, Czech ones included, for
  // comparisons that ignore letter case.
  virtual QString bezVelikosti(const QString& vyraz) const = 0;
  // Appended to a SELECT inside a transaction: the rows it reads stay locked against other
  // writers until the transaction ends. Empty where a transaction locks every write anyway.
  virtual QString zamceniRadku() const { return {}; }
};

// A prepared statement of the engine with its parameters bound.
class Kurzor {
 public:
  virtual ~Kurzor() = default;
  // Steps to the next row; false when there is none. Throws ChybaDatabaze.
  virtual bool dalsi() = 0;
  virtual int pocetSloupcu() const = 0;
  virtual QString jmenoSloupce(int i) const = 0;
  // The declared type of a table column ("VARCHAR(16)", "CURRENCY"); empty for expressions.
  virtual QString deklarovanyTyp(int i) const = 0;
  // NULL, qint64, double or QString.
  virtual QVariant hodnota(int i) const = 0;
  // The text held nothing to run (only spaces or comments).
  virtual bool jePrazdny() const = 0;
  // Only reads, and returns rows.
  virtual bool jenCte() const = 0;
  // The text held one statement; anything after it would not run.
  virtual bool jedinyPrikaz() const = 0;
  // Starts again from the first row with new parameters, without preparing anew.
  virtual void znovu(const QVariantList& parametry) = 0;
};

class Spojeni {
 public:
  virtual ~Spojeni() = default;
  virtual const Dialekt& dialekt() const = 0;
  // sql is in the engine's dialect (Dialekt::preloz). Throws ChybaDatabaze.
  virtual std::unique_ptr<Kurzor> priprav(const QString& sql, const QVariantList& parametry) = 0;
  // Several statements without parameters (a schema script). Throws ChybaDatabaze.
  virtual void provedSkript(const QString& sql) = 0;
  // A transaction takes its write lock at once, so a busy database shows before anything is
  // written.
  virtual void zacniTransakci() = 0;
  virtual void potvrdTransakci() = 0;
  virtual void vratTransakci() = 0;
  virtual bool jenProCteni() const = 0;
  // The schema version the database carries; 0 when none was ever set.
  virtual int verzeSchematu() = 0;
  virtual void nastavVerziSchematu(int verze) = 0;
  // The table's columns in their order; empty when there is no such table.
  virtual QStringList sloupceTabulky(const QString& tabulka) = 0;
  // While set, a running statement asks it now and then and stops (DruhChyby::Prerusena)
  // once it says true. An empty function stops asking.
  virtual void nastavPreruseni(std::function<bool()> zastavit) = 0;
  // A consistent copy of the whole database to the file `cil`, also while others write to
  // it (the engine's online backup); saved whole or not at all (ZapisSouboru). Never the
  // database's own file. Throws ChybaDatabaze with the reason in Czech; an engine that
  // cannot back up says so.
  // zalohuj() can copy this database into a file (a server's is backed up on the server).
  virtual bool zalohujeDoSouboru() const { return false; }
  virtual void zalohuj(const QString& cil) {
    throw ChybaDatabaze("Zálohu do „" + cil + "“ tato databáze neumí uložit.");
  }
};

}  // namespace db
