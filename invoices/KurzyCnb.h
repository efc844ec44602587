#pragma once
// The Czech National Bank's daily exchange-rate list ("kurzy devizového trhu", the plain-text
// file denni_kurz.txt) and the conversion of a foreign amount to koruny by one of its rates.
//
//   13.12.2026 #240
//   země|měna|množství|kód|kurz
//   EMU|euro|1|EUR|24,335
//   Japonsko|jen|100|JPY|15,873
//
// An invoice carries the rate as the bank publishes it: the pair (kurz, mnozstvi), koruny for
// `mnozstvi` units with three decimals. The rate of one unit of a currency quoted per 100 or
// 1000 needs five or six places, more than Castka holds, so it is never stored on its own:
// every conversion divides by `mnozstvi` exactly (PrepocetNaKoruny).
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/Castka.h"

struct KurzMeny {
  QString kod;       // ISO 4217, upper case: "EUR"
  QString zeme;      // "EMU"
  QString mena;      // "euro"
  int mnozstvi = 1;  // the units the rate is for: 1, 100, 1000
  Castka kurz;       // koruny for `mnozstvi` units, exactly as published
};

struct KurzovniListek {
  QDate datum;                  // the day the rates were declared for
  int poradi = 0;               // the list's serial number within the year ("#240")
  std::vector<KurzMeny> kurzy;  // in the file's order
};

// Reads the list: UTF-8 or, when the bytes are not valid UTF-8, code page 1250 (older files);
// LF or CRLF. The rates end at the first empty line: files of 1999-2001 put the conversion
// ratios of the euro's former currencies after it, which are no rates of the day. Throws
// Chyba with a Czech sentence naming the line for anything else: an empty or binary file, a
// bad date line, a missing header, a line without exactly five fields, a code that is not
// three letters, an amount or rate that is no positive number (the rate with at most four
// decimals), a code listed twice, a list without any rate.
KurzovniListek PrectiKurzovniListek(const QByteArray& data);

// The rate of a currency by its code, letter case aside; nothing when the list lacks it.
std::optional<KurzMeny> NajdiKurz(const KurzovniListek& listek, const QString& kodMeny);

// castkaVeMene × kurz / mnozstvi in koruny, rounded once, on the exact quotient, to the haléř
// with halves away from zero (24,345 → 24,35; -24,345 → -24,35). Castka::zaokrouhlena is not
// used: it keeps four places only, so rounding the quotient to them first would round twice
// (0,01495 → 0,0150 → 0,02 instead of 0,01), and it sends halves to even, which suits the
// amounts stored by the old program, not a conversion that has no such history. A result
// beyond the range of Castka is returned invalid (jePlatna() false). Throws Chyba for a rate
// that is not positive (a KurzMeny not read from a list).
Castka PrepocetNaKoruny(Castka castkaVeMene, const KurzMeny& kurz);
