#pragma once
// A year saved document by document, as every command with no window does it: the files are
// checked before the first is written, each document is saved whole or refused, the progress
// is told after each, a file that cannot be written stops the year, and the end says how many
// were saved, what is missing and why, with the exit status.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <utility>

class DavkaSouboru;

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

// The documents are told in their order, whichever way they are saved.
class UkladaniRoku {
 public:
  // celkem: how many documents the year has as far as is known before; prubeh hears
  // (hotovo, celkem) after each document saved or refused, on the thread that calls dalsi().
  explicit UkladaniRoku(int celkem, std::function<void(int hotovo, int celkem)> prubeh = {});
  // Waits for a batch being put in place; the files of a batch not yet sent go, their targets
  // stay as they were.
  ~UkladaniRoku();
  UkladaniRoku(const UkladaniRoku&) = delete;
  UkladaniRoku& operator=(const UkladaniRoku&) = delete;

  // The next document, saved by uloz on its own. False when the year stops there; the rest
  // are not tried.
  bool dalsi(const std::function<Ulozeni()>& uloz);
  // The next document, whose file uloz adds to the batch it is given (DavkaSouboru::pridej,
  // ZapisSouboru::dokonci(davka)) before it answers ulozen; a document refused or stopping the
  // year adds none (what it added is dropped). The files go in place kSouboruVDavce at a time,
  // synced and renamed on a thread of their own while the next documents are made; a document
  // counts as saved, and its progress is told, once its file is in place. A file that cannot be
  // put in place stops the year at its document, as a file that cannot be written does: the
  // documents after it are dropped and not told. False when the year has stopped.
  bool dalsi(const std::function<Ulozeni(DavkaSouboru&)>& uloz);
  // Documents saved, with those whose files are on their way.
  int ulozeno() const;
  // The year as it ended, once every file on its way is in place or has failed; gone
  // through, celkem is how many were tried.
  VysledekRoku vysledek();

  // Files a batch takes before it is sent: the first sync of a batch does the waiting for all
  // of it, and each file keeps a descriptor open until it is in place.
  static constexpr int kSouboruVDavce = 64;

 private:
  struct Cekajici {
    Ulozeni ulozeni;
    int davka;    // the number of its batch
    int souboru;  // the files of its batch up to its own: in place when that many are
  };
  void zaznamenej(const Ulozeni& u);
  void zastav(const QString& duvod);
  // Counts the documents of batch davka: those whose files are within vPoradku are saved; the
  // first beyond stops the year with duvod.
  void zpracuj(int davka, int vPoradku, const QString& duvod);
  void odesli();      // the filling batch to its thread, after the one before has ended
  void prevezmi();    // waits for the batch sent and counts its documents
  void dokonciVse();  // every document so far counted

  std::function<void(int, int)> prubeh_;
  VysledekRoku vysledek_;
  int hotovo_ = 0;
  std::deque<Cekajici> cekajici_;  // made, not yet counted, in their order
  std::unique_ptr<DavkaSouboru> plnena_;
  int cisloPlnene_ = 0;
  std::future<std::pair<int, QString>> odeslana_;  // batch cisloPlnene_ - 1, being synced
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
