#pragma once
// The one connection to the invoice database, and the statements run on it. Values are
// always bound as parameters: a text with an apostrophe is stored and found as typed.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

#include "db/Uloziste.h"

// The connection as other modules (the report module) receive it across their C interface:
// opaque, so they reach the database only through this layer.
extern "C" {
typedef struct TarvionSpojeni TarvionSpojeni;
}

namespace db {

class Pripojeni;

// A statement of the program (the Jet dialect) prepared on the connection, finalized when
// it goes out of scope.
class Prikaz {
 public:
  Prikaz(Pripojeni& pripojeni, const QString& sqlJet, const QVariantList& parametry);
  Prikaz(const Prikaz&) = delete;
  Prikaz& operator=(const Prikaz&) = delete;

  // Steps to the next row; false when there is none. Throws ChybaDatabaze.
  bool dalsi() { return kurzor_->dalsi(); }
  int pocetSloupcu() const { return kurzor_->pocetSloupcu(); }
  QString jmenoSloupce(int i) const { return kurzor_->jmenoSloupce(i); }
  // The declared type of a table column ("VARCHAR(16)", "CURRENCY"); empty for expressions.
  QString deklarovanyTyp(int i) const { return kurzor_->deklarovanyTyp(i); }
  // NULL, qint64, double or QString.
  QVariant hodnota(int i) const { return kurzor_->hodnota(i); }
  // Runs again from the start with other parameters (many rows of one kind).
  void znovu(const QVariantList& parametry) { kurzor_->znovu(parametry); }
  Kurzor& kurzor() { return *kurzor_; }

 private:
  std::unique_ptr<Kurzor> kurzor_;
};

class Pripojeni {
 public:
  Pripojeni();
  ~Pripojeni();
  Pripojeni(const Pripojeni&) = delete;
  Pripojeni& operator=(const Pripojeni&) = delete;

  // Opens an existing database file, never creating one. False (and nothing changed on
  // disk) when the file cannot be opened, is not a Tarvion database or was made by a newer
  // program; duvodNeotevreni() then says which. A lock of another program is waited for a
  // few seconds first. An older version opens as it is: PripojitDatabazi upgrades it.
  bool otevri(const QString& cesta);
  // Connects to an invoice database on a PostgreSQL server by a libpq connection string or
  // URI, with the same answers as otevri(): false with duvodNeotevreni() when the server
  // cannot be reached (in Czech: not running, a wrong name or password, no such database),
  // the database is not a Tarvion one, or a newer program made it (vadilaVerze()). The
  // password stays with libpq (~/.pgpass, PGPASSFILE).
  bool otevriServer(const QString& adresa);
  // Why the last otevri() failed, in Czech; empty after a success.
  const QString& duvodNeotevreni() const { return duvod_; }
  // Another program held the database locked all the time otevri() waited: the file may be
  // fine, it is only busy.
  bool bylaZaneprazdnena() const { return zaneprazdnena_; }
  // Refused for its schema version (newer than this program's, or its upgrade failed): the
  // file is ours and unchanged, and the reason is worth showing as it is.
  bool vadilaVerze() const { return vadilaVerze_; }
  // The schema version of the open file (db::VerzeZUserVersion); 0 when closed.
  int verze() const;
  // Closes the connection, refused for its version with the given reason.
  void odmitniVerzi(const QString& duvod);
  void zavri();
  bool jeOtevreno() const { return spojeni_ != nullptr; }
  // The file could be opened for reading only (a write-protected file or folder).
  bool jenProCteni() const;
  // The engine behind the connection. Throws ChybaDatabaze when it is closed.
  Spojeni& spojeni() const;
  const Dialekt& dialekt() const { return spojeni().dialekt(); }

  // A statement without rows. Throws ChybaDatabaze.
  void proved(const QString& sqlJet, const QVariantList& parametry = {});
  // An INSERT of one row into a table with an Id: the Id the insert itself gave the row,
  // whoever else inserts at the same time. Throws ChybaDatabaze.
  qint64 vloz(const QString& sqlJet, const QVariantList& parametry = {});

 private:
  // Takes the connection otevri makes when it is a Tarvion database of a version this
  // program knows; chybaCteni gets the error that stopped reading it, if one did.
  bool prijmi(const std::function<std::unique_ptr<Spojeni>()>& otevri,
              QString* chybaCteni = nullptr);

  friend class Transakce;

  std::unique_ptr<Spojeni> spojeni_;
  int hloubkaTransakci_ = 0;  // Transakce open now; the inner ones are savepoints
  QString duvod_;
  bool zaneprazdnena_ = false;
  bool vadilaVerze_ = false;
};

// One user command that writes several rows: all of it or none. Rolled back when it goes
// out of scope unconfirmed, also when an error leaves the command. One begun inside another
// is a savepoint of it: undone on its own, kept only when the outer one is confirmed.
class Transakce {
 public:
  explicit Transakce(Pripojeni& pripojeni);
  ~Transakce();
  Transakce(const Transakce&) = delete;
  Transakce& operator=(const Transakce&) = delete;
  void potvrd();

 private:
  Pripojeni& pripojeni_;
  int uroven_ = 0;  // 1 for the outermost
  bool otevrena_ = true;
};

inline TarvionSpojeni* doModulu(Pripojeni& pripojeni) {
  return reinterpret_cast<TarvionSpojeni*>(&pripojeni);
}
inline Pripojeni& zModulu(TarvionSpojeni* spojeni) {
  return *reinterpret_cast<Pripojeni*>(spojeni);
}

}  // namespace db
