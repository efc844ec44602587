#pragma once
// A bank statement brought into the invoice database: its new movements stored, each incoming
// payment matched to the open invoice it pays, and the user's later decisions on the rest.
// Every call is one transaction: all of it or nothing.
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "banka/Vypis.h"
#include "common/Castka.h"
#include "db/Pripojeni.h"

namespace banka {

// Pohyby.Stav: what became of a movement. The numbers are stored, so they never change.
enum class StavPohybu : int {
  Nesparovano = 0,    // no open invoice found (or a reversal): waits for the user
  Uhrazeno = 1,       // paid an invoice exactly
  Castecne = 2,       // paid part of an invoice; Rozdil is what is still left to pay
  Preplatek = 3,      // paid an invoice and more; Rozdil is what was paid over
  Nejednoznacne = 4,  // several open invoices fit: nothing was changed, waits for the user
  Ignorovano = 5,     // the user said it pays no invoice
  Odchozi = 6,        // money going out: stored, never matched
};
constexpr int kPocetStavu = 7;

// One stored movement and what became of it.
struct ZpracovanyPohyb {
  qint64 id = 0;  // Pohyby.Id
  PohybVypisu pohyb;
  StavPohybu stav = StavPohybu::Nesparovano;
  qint64 idFaktury = 0;  // the invoice it paid; 0 for none
  QString cisloFaktury;
  std::optional<Castka> rozdil;  // left to pay (Castecne) or paid over (Preplatek)
  QStringList kandidati;         // the numbers of the invoices that fit (Nejednoznacne)
};

struct VysledekImportu {
  qint64 idVypisu = 0;  // the new Vypisy row; 0 when the statement brought nothing new
  int jizNacteno = 0;   // movements stored by an earlier import, skipped
  int storna = 0;       // reversals among the new movements (stored as Nesparovano)
  std::array<int, kPocetStavu> podleStavu{};
  std::vector<ZpracovanyPohyb> pohyby;  // the new movements, in the statement's order

  int pocet(StavPohybu stav) const { return podleStavu[size_t(stav)]; }
  int pocetNovych() const { return int(pohyby.size()); }
  // Movements the user has to decide about (unmatched, reversals, ambiguous).
  int cekaNaRozhodnuti() const {
    return pocet(StavPohybu::Nesparovano) + pocet(StavPohybu::Nejednoznacne);
  }
};

// A symbol or an invoice number as the matching compares them: digits only for a number
// ("FA20240007" → "20240007"), leading zeros dropped, blanks ignored.
QString KlicSymbolu(const QString& symbol);
QString KlicCislaFaktury(const QString& cislo);

// Stores the statement's new movements (account + reference not yet stored) with a Vypisy row
// named by jmenoSouboru (the file's name only), and matches each incoming one:
// - reversals are stored unmatched; outgoing movements (amount < 0) as Odchozi;
// - the invoices whose VariabilniSymbol, or failing that whose number, equals the movement's
//   variable symbol, in its currency (an invoice without one is in CZK), with something left
//   to pay (Castka - Uhrada, no Uhrada being 0);
// - exactly one: its Uhrada grows by the whole amount; an exact or greater payment sets
//   DatumUhrady to the movement's date, a smaller one leaves DatumUhrady as it was;
// - several: Nejednoznacne, nothing changed; none: Nesparovano.
// A statement whose movements are all stored already changes nothing. Throws ChybaDatabaze
// (or Chyba) and leaves the database as it was.
VysledekImportu ImportujVypis(db::Pripojeni& pripojeni, const Vypis& vypis,
                              const QString& jmenoSouboru);

// The user's decision: the waiting movement (Nesparovano or Nejednoznacne) pays the invoice,
// by the rules above. Throws Chyba in Czech for a movement that does not wait, goes out, or
// is in another currency than the invoice, and for an invoice that does not exist.
ZpracovanyPohyb PriradPohyb(db::Pripojeni& pripojeni, qint64 idPohybu, qint64 idFaktury);

// The user's decision: the waiting movement pays no invoice (Ignorovano).
void IgnorujPohyb(db::Pripojeni& pripojeni, qint64 idPohybu);

// The movements waiting for the user's decision, oldest first.
std::vector<ZpracovanyPohyb> PohybyKRozhodnuti(db::Pripojeni& pripojeni);

}  // namespace banka
