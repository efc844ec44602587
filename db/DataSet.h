#pragma once
// A dataset over an SQL text: rows read in order, fields by name (letter case ignored), and
// on an editable one edit / append / post / cancel / delete with the state and change
// notifications the windows bind to. Posting writes at once.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

#include "common/Castka.h"

namespace db {

class Pripojeni;

enum class StavDat { Neaktivni, Prohlizeni, Editace, Vkladani };

enum class TypPole { Text, Cele, Realne, Penize, Datum, Logicke, Jine };

struct Pole {
  QString jmeno;
  TypPole typ = TypPole::Jine;
  int velikost = 0;  // characters of a text column, 0 when unbounded
};

class DataSet : public QObject {
  Q_OBJECT
 public:
  // tabulka: the table that posts go to; empty for a read-only query.
  explicit DataSet(Pripojeni& pripojeni, QString tabulka = {}, QObject* rodic = nullptr);

  void nastavSql(const QString& sqlJet, const QVariantList& parametry = {});
  void otevri();
  void zavri();
  bool jeOtevreny() const { return stav_ != StavDat::Neaktivni; }
  StavDat stav() const { return stav_; }

  // Navigation. Moving away from a pending change posts it first.
  void prvni();
  void dalsi();
  void jdiNa(int radek);  // 0-based
  bool eof() const;
  bool jePrazdny() const { return radky_.empty(); }
  int pocetRadku() const { return int(radky_.size()); }
  int aktualniRadek() const { return aktualni_; }  // 0-based, -1 when none
  // 1-based position of the current row; 0 when there is none or a row is being appended.
  int cisloZaznamu() const;

  const std::vector<Pole>& pole() const { return pole_; }
  int indexPole(const QString& jmeno) const;  // -1 when missing
  const Pole& popisPole(const QString& jmeno) const;

  QVariant hodnota(const QString& jmeno) const;
  QVariant hodnotaRadku(int radek, int indexPole) const;
  bool jeNull(const QString& jmeno) const;
  QString text(const QString& jmeno) const;
  qint64 cele(const QString& jmeno) const;
  double realne(const QString& jmeno) const;
  // Money: held to the nearest ten-thousandth, so sums come out exact.
  double penize(const QString& jmeno) const;
  QDate datum(const QString& jmeno) const;
  QDateTime datumCas(const QString& jmeno) const;
  bool logicke(const QString& jmeno) const;

  // Editing (editable datasets only).
  void edituj();
  void pridej();
  void nastav(const QString& jmeno, const QVariant& hodnota);
  void uloz();
  void zrus();
  void smaz();
  // Checks run before a post; one may throw to stop it (e.g. a value typed that does not
  // parse). A check goes away with its owner; one without an owner stays for good.
  void pridejKontrolu(const QObject* vlastnik, std::function<void()> kontrola);
  // Others may change the table's rows meanwhile (a shared database): a post of an edit then
  // first checks, with the row locked, that the columns it writes still hold what was read,
  // and throws ChybaDatabaze(DruhChyby::Zmenena) with zmenena, or with smazana when the row
  // is gone, instead of overwriting. After a post the row is read again, so it shows what is
  // stored, other users' changes of other columns included.
  void hlidejSoubeh(const QString& zmenena, const QString& smazana);
  // A column's value the caller itself has just stored (a recount): taken into the current
  // row as read, without a post and without leaving the state.
  void prevezmiUlozene(const QString& jmeno, const QVariant& hodnota);
  // The fields set since edit or append, in column order, with what was typed into them.
  QList<QPair<QString, QVariant>> zmeny() const;

 signals:
  void stavZmenen(db::StavDat stav);
  // A field changed (its name) or the row changed / was reloaded (empty name).
  void dataZmenena(const QString& pole);
  void poVlozeni();
  void predUlozenim();

 private:
  void vyzadujTabulku() const;
  void vyzadujRadek() const;
  void nastavStav(StavDat stav);
  void ulozPredPohybem();
  int indexPoleNebo(const QString& jmeno) const;
  QVariant normalizuj(const Pole& pole, const QVariant& hodnota) const;
  // The row with the given Id as stored now, in the dataset's columns; empty when it is gone.
  std::vector<QVariant> ulozenyRadek(const QVariant& id, bool zamknout);

  Pripojeni& pripojeni_;
  QString tabulka_;
  QString sql_;
  QVariantList parametry_;
  std::vector<Pole> pole_;
  std::vector<std::vector<QVariant>> radky_;
  int aktualni_ = -1;
  StavDat stav_ = StavDat::Neaktivni;
  std::vector<QVariant> puvodni_;  // the row before edit, for cancel
  std::vector<bool> zmenene_;      // fields set since edit/append
  int predVlozenim_ = -1;          // current row before append, for cancel
  struct Kontrola {
    const QObject* vlastnik;
    std::function<void()> proved;
  };
  std::vector<Kontrola> kontroly_;
  QString zpravaZmenena_;  // empty: no check of others' changes
  QString zpravaSmazana_;
};

// Money held to four decimals. Amounts beyond the range below are returned as they are.
double naDesetitisiciny(double hodnota);

// The largest amount, either sign, held exactly to the ten-thousandth (see Castka).
inline constexpr double kNejvetsiCastka = Castka::kNejvetsiHodnota;
bool jePlatnaCastka(double hodnota);
// "„text“ je mimo rozsah …": why the amount typed as `zadano` is refused.
QString zpravaORozsahuCastky(const QString& zadano);

}  // namespace db
