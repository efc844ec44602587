#pragma once
// The one way the program saves a file: whole or not at all. The content goes to a temporary
// file beside the target, every write, the flush and the sync are checked, and only then is
// the temporary renamed over the target and the folder synced. On any failure the temporary
// goes, the target the user had stays as it was, and the reason comes back in Czech.
#include <QByteArray>
#include <QString>
#include <vector>

class QRegularExpression;
class DavkaSouboru;

// What the system's error number means, in Czech ("Na disku není místo.").
QString PopisChybySystemu(int cisloChyby);

// Whether a file may be put at `cil`: nothing is there yet, or a regular file (perhaps behind
// a symbolic link) that the caller means to replace. A folder, a device, a pipe or a socket
// is never replaced; `duvod` then says why.
bool LzeZapsatNa(const QString& cil, QString* duvod = nullptr);

// A file being saved. Write with zapis() (or let a library write to docasnaCesta()), then
// dokonci(). Until dokonci() succeeds the target is untouched; a ZapisSouboru that goes
// without it removes its temporary file.
class ZapisSouboru {
 public:
  explicit ZapisSouboru(QString cil);
  ~ZapisSouboru();
  ZapisSouboru(const ZapisSouboru&) = delete;
  ZapisSouboru& operator=(const ZapisSouboru&) = delete;

  // Creates the temporary file; false with duvod() when the target may not be written or the
  // folder refuses the file.
  bool otevri();
  bool zapis(const char* data, qint64 delka);
  bool zapis(const QByteArray& data) { return zapis(data.constData(), data.size()); }
  // For a library that opens the file by its name itself: it writes here, between otevri()
  // and dokonci().
  QString docasnaCesta() const { return docasna_; }
  // Syncs the temporary, gives it the permissions a new file (or the replaced one) has,
  // renames it over the target and syncs the folder.
  bool dokonci();
  // The same, but the sync and the rename are left to davka, shared with its other files: the
  // temporary gets its permissions and its data starts for the disk now, and the target is
  // replaced only in davka.dokonci(). False with duvod() when the temporary cannot be kept.
  bool dokonci(DavkaSouboru& davka);
  // Drops what was written; the target stays.
  void zrus();

  const QString& cil() const { return cil_; }
  // Why the last step failed, in Czech, with the file's name.
  const QString& duvod() const { return duvod_; }

 private:
  bool selhani(const QString& co, int cisloChyby);
  bool pripravKDokonceni();
  QString cil_;       // the file the user named
  QString skutecny_;  // where it is written: the target of a symbolic link, else cil_
  QString docasna_;
  int fd_ = -1;
  QString duvod_;
};

// The whole of `obsah` to `cil`; false with the reason in `duvod`.
bool UlozSoubor(const QString& cil, const QByteArray& obsah, QString* duvod = nullptr);

// Many files saved together (a year of invoices), each with the guarantee of ZapisSouboru,
// for a fraction of the waiting: a sync makes the disk commit its journal, and one commit can
// carry the files of a whole batch. Each file is written to its temporary and its data starts
// for the disk at once (pridej, ZapisSouboru::dokonci(davka)); dokonci() then syncs the
// temporaries in turn (the first sync commits them all, the rest find their data there), renames
// each over its target and syncs each folder once. A target is only ever replaced by a whole,
// synced file: a kill at any moment leaves it as it was or complete, and a temporary left
// behind goes with UklidNedokoncene. Each temporary stays open (and locked against a clean-up)
// until its rename, so a batch should be kept to some dozens of files.
// One thread at a time; a batch may be handed to another thread for dokonci().
class DavkaSouboru {
 public:
  DavkaSouboru() = default;
  // The files not put in place go; their targets stay.
  ~DavkaSouboru();
  DavkaSouboru(const DavkaSouboru&) = delete;
  DavkaSouboru& operator=(const DavkaSouboru&) = delete;

  // The whole of `obsah` to `cil`, as the next file of the batch; false with duvod() when its
  // temporary cannot be written (the files before it stay in the batch).
  bool pridej(const QString& cil, const QByteArray& obsah);
  int pocet() const { return int(soubory_.size()); }
  // Drops the files from the n-th (0-based) on; their targets stay.
  void zrusOd(int n);
  // Puts the files in place in their order and empties the batch. Returns how many, from the
  // first, are in place; when that is fewer than were given, duvod() says in Czech why the next
  // could not be saved, and it and the rest are dropped with their targets as they were.
  int dokonci();
  const QString& duvod() const { return duvod_; }

 private:
  friend class ZapisSouboru;
  struct Soubor {
    QString cil, skutecny, docasna;
    int fd = -1;
  };
  std::vector<Soubor> soubory_;
  QString duvod_;
};

// Removes what a killed save left in `slozka`: temporary files of ZapisSouboru that no running
// save holds. Returns how many went.
int UklidNedokoncene(const QString& slozka);
// The same, and also files whose whole name matches `stareJmeno`: the temporaries a writer
// left under the names it used before ZapisSouboru (".tarvion-XXXXXX.pdf", "a.isdoc.XXXXXX").
int UklidNedokoncene(const QString& slozka, const QRegularExpression& stareJmeno);
