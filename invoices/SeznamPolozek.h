#pragma once
// The items used on the invoices of one year, one per description, and the filter that
// picks among them. The item picker shows them; nothing here writes to the database.
#include <QSet>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace db {
class Pripojeni;
class Prikaz;
}  // namespace db

struct TZaznam {
  qint64 Id = 0;
  QString Kod;
  QString OznaceniDodavky;
  QString MerJednotka;
  double CenaMJ = 0;  // to four decimals, as money is held
  int SazbaDPH = 0;
  bool PouzeText = false;
  // Kod and OznaceniDodavky case-folded (Czech letters too), for FiltrZaznamu: the reading
  // fills them, PripravKFiltru for a record made otherwise.
  QString KodSlozeny;
  QString OznaceniSlozene;
};

// The items of every invoice whose number carries the year rok, by Id, the first of each
// description only: descriptions differing in letter case (Czech letters too) are one.
// Text-only items count like any other. Errors of the database are thrown.
std::vector<TZaznam> NactiZaznamy(db::Pripojeni& pripojeni, const QString& rok);

// The same records read a span of Ids at a time, so that a window can show the first ones
// before a year of 100,000 items is read whole. Each span is a statement of its own: nothing
// stays open on the connection between two calls. Errors of the database are thrown.
class CteniZaznamu {
 public:
  // Ids read by one call of cti(): a year of a few thousand items is read by the first,
  // and the first of a larger one stays within a frame.
  static constexpr qint64 kRozpeti = 6144;

  // Finds where the items of the year begin.
  CteniZaznamu(db::Pripojeni& pripojeni, const QString& rok);
  ~CteniZaznamu();
  CteniZaznamu(const CteniZaznamu&) = delete;
  CteniZaznamu& operator=(const CteniZaznamu&) = delete;

  // Appends the records of the next span whose descriptions were not met before; false
  // once everything is read (also when there was nothing).
  bool cti(std::vector<TZaznam>& kam);
  bool hotovo() const { return hotovo_; }

 private:
  qint64 mez(const char* funkce);

  db::Pripojeni& pripojeni_;
  const QString rok_;
  qint64 od_ = 0;  // the first Id not read yet
  // Beyond it no item of the year: first the last Id of the table, then of the year.
  qint64 posledni_ = -1;
  bool konecRoku_ = false;  // posledni_ is the year's
  bool hotovo_ = false;
  std::unique_ptr<db::Prikaz> rozpeti_;
  // Folded rather than compared with NOCASE, which knows only ASCII letters.
  QSet<QString> prijata_;
};

// The filter occurs in the code or the description, letter case aside (Czech letters too);
// an empty filter lets everything through.
bool OdpovidaFiltru(const TZaznam& zaznam, QStringView filtr);

// Folds the texts of a record that was not read by NactiZaznamy or CteniZaznamu.
void PripravKFiltru(TZaznam& zaznam);

// OdpovidaFiltru for many records: the filter is folded once and sought as plain text in the
// folded texts of the record. Qt folds each character to one character, the same as its
// comparison letter case aside does, so the answers are the same, only sooner.
class FiltrZaznamu {
 public:
  explicit FiltrZaznamu(const QString& filtr) : slozeny_(filtr.toCaseFolded()) {}
  bool odpovida(const TZaznam& zaznam) const {
    return slozeny_.isEmpty() || zaznam.OznaceniSlozene.contains(slozeny_) ||
           zaznam.KodSlozeny.contains(slozeny_);
  }

 private:
  QString slozeny_;
};
