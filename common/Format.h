#pragma once
// How numbers and dates are written on screen, in the Czech manner whatever the machine.
#include <QDate>
#include <QString>

// "#,##0.00": "1 234,50" (thousands separated).
QString FormatPenize(double hodnota);
// "0.00": "1234,50".
QString FormatPenizeBezOddelovace(double hodnota);
// Short date "d.M.yyyy"; empty for an invalid date.
QString FormatDatum(const QDate& datum);
// "dd.mm.yyyy"; empty for an invalid date.
QString FormatDatumDvoumistne(const QDate& datum);
// General number: up to 15 significant digits, decimal comma, no thousands separator.
QString FormatCislo(double hodnota);
// Reads a number typed in the Czech manner: "1234,56", "1 234,56" (thousands parted by a
// space or a no-break space), or "1234.56". False for anything else, such as "1,234.56",
// "1e5" or "inf", which a Czech user cannot have meant as written.
bool PrectiCislo(const QString& text, double& hodnota);
// What a message quotes of a text the user typed: its first `delka` characters, then "…".
QString UryvekVstupu(const QString& text, int delka = 40);
