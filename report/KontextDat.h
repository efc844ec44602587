#pragma once
// What a report's expressions read: variables, the queries' current rows, page and line
// numbers, aggregates over a data band. The layout moves the position (Poloha); expressions
// read through KontextDat, whose lookups are const: what a lookup fills in (a query read at
// first need, a column found once) lives in DataSazby, which the context holds by reference.
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "report/Dotazy.h"
#include "report/Sazba.h"
#include "report/Vyraz.h"

namespace report {

// Variables naming variables, aggregates within aggregates, child bands of child bands.
constexpr int kNejvetsiVnoreni = 16;

// Where the layout stands; expressions see it, the layout moves it.
struct Poloha {
  const Pasmo* pasmo = nullptr;         // the band being laid out
  const Pasmo* pasmoSkupiny = nullptr;  // the data band of the group being laid out
  std::vector<const Pasmo*> pasmaDat;   // the data bands of the template page, in order
  int strana = 0;                       // Page#, counted over the whole report
  int celkemStran = 0;                  // TotalPages#
  int radek = 0;                        // Line#
};

class DataSazby {
 public:
  explicit DataSazby(const VstupSazby& vstup);
  DataSazby(const DataSazby&) = delete;
  DataSazby& operator=(const DataSazby&) = delete;

  Poloha poloha;

  // The lookups of KontextVyrazu, here where they may fill in what they read.
  std::optional<QVariant> promenna(const QString& jmeno);
  std::optional<QVariant> pole(const QString& dataset, const QString& jmeno);
  std::optional<QVariant> systemova(const QString& jmeno);
  QVariant agregace(const QString& funkce, const Vyraz& vyraz, const QString& jmenoPasma);

  // A new pass over the template: every query back at its first row, no aggregate known.
  void zacniPruchod();
  // A data band's rows: its query's, else its RowCount. Throws ChybaSestavy for a band that
  // reads from what is no query.
  int pocetRadku(const Pasmo& pasmo);
  // Row i (0-based) of the band's query becomes the current one; Line# is i + 1.
  void nastavRadek(const Pasmo& pasmo, int i);
  // Which rows of a band the current page holds, for sums in the page footer.
  void zapisRadekNaStrane(const Pasmo& pasmo, int i);
  void odeberRadekZeStrany(const Pasmo& pasmo);
  // Each query's current row, to come back to when a view is filled in after the layout.
  std::vector<int> radkyDotazu() const;
  void obnovRadkyDotazu(const std::vector<int>& radky);

  // Whether any expression asked for TotalPages#; and whether one did since the last call
  // of vezmiDotazNaCelek (the view being laid out).
  bool ptalSeNaCelkem() const { return ptalSeNaCelkem_; }
  bool vezmiDotazNaCelek() { return std::exchange(objektChceCelek_, false); }

  struct Zdroj {
    const Dotaz* dotaz;
    std::optional<DataDotazu> data;
    int radek;
    bool nacita;
  };

 private:
  Zdroj* zdroj(const QString& jmeno);
  const DataDotazu& data(Zdroj& z);
  QVariant hodnotaParametru(const Dotaz& d, const QString& jmeno);
  QVariant hodnotaSablonovePromenne(const Promenna& p);
  const Pasmo* pasmoDat(const QString& jmeno) const;

  const VstupSazby& vstup_;
  QHash<QString, int> promenneTak_, promenneMale_;
  std::vector<Zdroj> zdroje_;  // one per query, never resized: pointers to them stay
  QHash<QString, Zdroj*> zdrojePodleJmena_;
  struct UlozenePole {
    QString dataset, pole;
    Zdroj* zdroj;
    int sloupec;
  };
  QHash<std::pair<const QChar*, const QChar*>, UlozenePole> polePodleUkazatele_;
  int vnoreniPromennych_ = 0;
  int hloubkaAgregaci_ = 0;
  bool ptalSeNaCelkem_ = false;
  bool objektChceCelek_ = false;
  // (page, data band) -> the rows [first, end) printed on that page
  QHash<std::pair<int, const Pasmo*>, std::pair<int, int>> radkyNaStrane_;
  QHash<QString, QVariant> agregaceCache_;

  friend class ZachovanaPoloha;
};

// The expression context over the report's data. A lookup changes nothing an expression can
// see; what it loads or caches on the way belongs to DataSazby.
class KontextDat final : public KontextVyrazu {
 public:
  explicit KontextDat(DataSazby& data) : data_(data) {}
  std::optional<QVariant> promenna(const QString& jmeno) const override {
    return data_.promenna(jmeno);
  }
  std::optional<QVariant> pole(const QString& dataset, const QString& jmeno) const override {
    return data_.pole(dataset, jmeno);
  }
  std::optional<QVariant> systemova(const QString& jmeno) const override {
    return data_.systemova(jmeno);
  }
  QVariant agregace(const QString& funkce, const Vyraz& vyraz, const QString& pasmo) override {
    return data_.agregace(funkce, vyraz, pasmo);
  }

 private:
  DataSazby& data_;
};

}  // namespace report
