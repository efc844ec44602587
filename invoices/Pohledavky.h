#pragma once
// Receivables: every invoice of every year with what is paid and what is left, its state on
// today's date (Hodiny), the filter over them, the sums per currency, the chart's figures,
// and marking invoices paid. Plain rows read once, so a filter step is a pass over memory.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "common/Castka.h"

namespace db {
class Pripojeni;
}

enum class StavPohledavky { Neuhrazeno, PoSplatnosti, Uhrazeno };

struct Pohledavka {
  qint64 Id = 0;
  QString Cislo;
  QString Odberatel;  // Nazev1
  QDate Vystaveno;
  QDate Splatnost;
  QDate Uhrazeno;           // DatumUhrady
  Castka Celkem;            // Castka with its corrections' (Opravy), NULL as 0
  Castka Opravy;            // the Castka of its corrective documents, summed; 0 without any
  Castka Uhrada;            // Uhrada, NULL as 0
  QString Mena;             // "CZK" for an empty one
  QString Rok;              // of the number (db::kRokCisla)
  Castka Zbyva;             // Celkem - Uhrada
  int DnuPoSplatnosti = 0;  // > 0 only for an overdue one
  StavPohledavky Stav = StavPohledavky::Neuhrazeno;
  QString Hledany;  // number and customer, case-folded, for the text filter
};

// What the state combo offers, in its order.
enum class FiltrStavu { Vse, Neuhrazene, PoSplatnosti, Uhrazene };

struct FiltrPohledavek {
  FiltrStavu stav = FiltrStavu::Neuhrazene;
  QString odberatel;  // exact; empty for all
  QString rok;        // of the number; empty for all
  QString text;       // in the number or the customer, letter case aside; empty for all
};

// The columns the rows can be ordered by.
enum class Razeni {
  Cislo,
  Odberatel,
  Vystaveno,
  Splatnost,
  Celkem,
  Uhrazeno,
  Zbyva,
  Mena,
  DnuPoSplatnosti
};

struct SoucetMeny {
  QString mena;
  Castka celkem;
  Castka uhrazeno;
  Castka zbyva;
  int faktur = 0;
};

// The chart's figures: invoiced by month of issue this year and last, in one currency, and
// what is unpaid and overdue in it.
struct PrehledPohledavek {
  int rok = 0;
  QString mena;
  std::array<Castka, 12> letos{};
  std::array<Castka, 12> loni{};
  Castka neuhrazeno;
  int neuhrazenych = 0;
  Castka poSplatnosti;
  int poSplatnostiPocet = 0;
};

// The state and the overdue days of an invoice on the day dnes.
void UrciStav(Pohledavka& p, const QDate& dnes);

class Pohledavky {
 public:
  // Reads every invoice by Id, with its state on Hodiny::dnes(). A corrective document is no
  // receivable of its own: its total is netted into its original's. Errors are thrown.
  void nacti(db::Pripojeni& pripojeni);

  const std::vector<Pohledavka>& radky() const { return radky_; }
  // The customers present (non-empty), in Czech order; the years of the numbers, newest
  // first.
  const QStringList& odberatele() const { return odberatele_; }
  const QStringList& roky() const { return roky_; }

  // The indices of the rows the filter lets through, in reading order.
  std::vector<int> filtruj(const FiltrPohledavek& filtr) const;
  // The same in the given order of all rows (poradi()), so a filter step sorts nothing.
  std::vector<int> filtruj(const FiltrPohledavek& filtr, const std::vector<int>& poradi) const;
  // The indices of all rows by the column, ties by reading order; customers in Czech order.
  std::vector<int> poradi(Razeni klic, bool sestupne) const;
  bool odpovida(const Pohledavka& p, const FiltrPohledavek& filtr) const;

 private:
  std::vector<Pohledavka> radky_;
  QStringList odberatele_;
  QStringList roky_;
};

// The sums of the given rows per currency, the currencies in alphabetical order with CZK
// first.
std::vector<SoucetMeny> SoucetPodleMen(const std::vector<Pohledavka>& radky,
                                       const std::vector<int>& indexy);

// The figures of the chart from all the rows, for the year rok and the one before.
PrehledPohledavek Prehled(const std::vector<Pohledavka>& radky, int rok,
                          const QString& mena = QStringLiteral("CZK"));

// The invoices a payment in the currency mena may pay: something left to pay, in that
// currency (empty: CZK); those numbered in prednostni (the import's fitting candidates)
// first, each group in reading order. Indices into radky.
std::vector<int> FakturyKPlatbe(const std::vector<Pohledavka>& radky, const QString& mena,
                                const QStringList& prednostni);

// Marks the given invoices paid on the day datum, as one transaction: Uhrada becomes Celkem,
// the total after corrections (what was left is added), and DatumUhrady the day. Invoices
// with nothing left are skipped. An invoice whose amount, corrections or payment another
// user changed since it was read, or removed,
// refuses the whole command with ChybaDatabaze (DruhChyby::Zmenena) naming it; nothing is
// written then. Returns how many were marked.
int OznacUhrazene(db::Pripojeni& pripojeni, const std::vector<Pohledavka>& faktury,
                  const QDate& datum);
