#pragma once
// Formats of the expression language as templates write them (Delphi's Format, FormatFloat
// and FormatDateTime), with Czech decimal comma and month names. Internal to the report
// engine; callers use NaText from report/Vyraz.h. Faults throw jazyk::ChybaHodnoty.
#include <QDateTime>
#include <QString>
#include <QVariant>

#include "report/VyrazHodnoty.h"

namespace report::jazyk {

// Width and precision of a format are cut to these: a template cannot ask for a huge text.
constexpr int kNejvetsiSirka = 1000;
constexpr int kNejvetsiPresnost = 18;

// The decimal digits of |x| rounded half away from zero to `desetin` places. Rounding starts
// from the 15 significant digits that the reader sees, so 2.675 gives 2,68 and 1.005 gives
// 1,01, as on paper.
struct Cislice {
  QString cela;       // at least "0"
  QString desetinna;  // exactly `desetin` digits
  bool zaporne = false;
};

Cislice rozepis(double x, int desetin);
Cislice rozepis(const Cislo& c, int desetin);

// Delphi's Format: "%[index:][-][width][.precision]type" with d, u, x, e, f, g, n, m, s.
QString formatuj(const QString& vzor, const QVariantList& hodnoty);

// Delphi's FormatFloat: '0' and '#' digits, '.' the decimal point, ',' thousands, text in
// quotes; up to three sections "positive;negative;zero".
QString formatujFloat(const QString& vzor, const Cislo& cislo);

// Delphi's FormatDateTime, letter case aside: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (after
// h the minutes), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c; "/" the date separator "."; text
// in quotes.
QString formatujDatum(const QString& vzor, const QDateTime& dt);

// The value as a date and time for a date format; throws when it is none.
QDateTime naDatumProFormat(const QVariant& h);

}  // namespace report::jazyk
