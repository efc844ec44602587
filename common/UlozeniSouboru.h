#pragma once
// The one way the program saves a file: whole or not at all. The content goes to a temporary
// file beside the target, every write, the flush and the sync are checked, and only then is
// the temporary renamed over the target and the folder synced. On any failure the temporary
// goes, the target the user had stays as it was, and the reason comes back in Czech.
#include <QByteArray>
#include <QString>

class QRegularExpression;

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
  // Drops what was written; the target stays.
  void zrus();

  const QString& cil() const { return cil_; }
  // Why the last step failed, in Czech, with the file's name.
  const QString& duvod() const { return duvod_; }

 private:
  bool selhani(const QString& co, int cisloChyby);
  QString cil_;       // the file the user named
  QString skutecny_;  // where it is written: the target of a symbolic link, else cil_
  QString docasna_;
  int fd_ = -1;
  QString duvod_;
};

// The whole of `obsah` to `cil`; false with the reason in `duvod`.
bool UlozSoubor(const QString& cil, const QByteArray& obsah, QString* duvod = nullptr);

// Removes what a killed save left in `slozka`: temporary files of ZapisSouboru that no running
// save holds. Returns how many went.
int UklidNedokoncene(const QString& slozka);
// The same, and also files whose whole name matches `stareJmeno`: the temporaries a writer
// left under the names it used before ZapisSouboru (".tarvion-XXXXXX.pdf", "a.isdoc.XXXXXX").
int UklidNedokoncene(const QString& slozka, const QRegularExpression& stareJmeno);
