#pragma once
// A year saved document by document, as every command with no window does it: the files are
// checked before the first is written, each document is saved whole or refused, the progress
// is told after each, a file that cannot be written stops the year, and the end says how many
// were saved, what is missing and why, with the exit status.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>

namespace cli {

// How the save of one document ended.
struct Ulozeni {
  enum Druh {
    Ulozen,
    Odmitnut,  // this document cannot be made; said, and the others go on
    Zastaven,  // the year stops here: a file that cannot be written (a full disk fails every
               // next file alike), or a fault every document would share
  };
  Druh druh = Ulozen;
  QString duvod;  // why not, in Czech

  static Ulozeni ulozen() { return {}; }
  static Ulozeni odmitnut(QString duvod) { return {Odmitnut, std::move(duvod)}; }
  static Ulozeni zastaven(QString duvod) { return {Zastaven, std::move(duvod)}; }
};

struct VysledekRoku {
  int celkem = 0;
  int ulozeno = 0;
  QStringList odmitnute;   // why each document left out could not be made
  QString duvodZastaveni;  // why the year stopped before its end; empty when it went through
};

// Whether the files of a year may go into slozka: jmena (RozlisenaJmena) and vyhrazena (files
// the command writes besides, as the overview), all full paths. Empty when they may; else
// why not, in Czech: no document in the year, or a file in the way (ChybaCilu).
QString ChybaSouboruRoku(int rok, const QString& slozka, const QStringList& jmena,
                         const QStringList& vyhrazena, bool smiPrepsat);

class UkladaniRoku {
 public:
  // celkem: how many documents the year has as far as is known before; prubeh hears
  // (hotovo, celkem) after each document saved or refused.
  explicit UkladaniRoku(int celkem, std::function<void(int hotovo, int celkem)> prubeh = {});

  // The next document, saved by uloz. False when the year stops there; the rest are not tried.
  bool dalsi(const std::function<Ulozeni()>& uloz);
  int ulozeno() const { return vysledek_.ulozeno; }
  // The year as it ended; gone through, celkem is how many were tried.
  VysledekRoku vysledek() const;

 private:
  std::function<void(int, int)> prubeh_;
  VysledekRoku vysledek_;
  int hotovo_ = 0;
};

// The overview some commands save after the documents of the year ("Prehled.pdf").
struct PrehledRoku {
  QString jmeno;        // the file name; empty when the command makes none
  bool ulozen = false;  // saved
  QString chyba;        // why it could not be saved
};

// The end of a year's command: the documents left out, why the year stopped and what is
// missing go to chyby, the count to vystup. Returns the status: kHotovo, kCastecne, or kChyba
// when the year stopped before a document was saved (then nothing is counted).
int OznamRok(const VysledekRoku& v, int rok, const QString& slozka, std::FILE* vystup,
             std::FILE* chyby, const PrehledRoku& prehled = {});

}  // namespace cli
