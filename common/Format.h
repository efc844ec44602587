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
// Reads a number typed in the Czech manner. The decimal separator is the comma; thousands
// may be grouped by a space (plain, no-break or narrow no-break) or by dots in groups of
// three: "1234,56", "1 234,56", "1.234,56", "1.234.567". A dot is the decimal point only
// where it cannot group thousands: "1234.56", "0.125", "1.5". One dot before exactly three
// digits ("1.500") could be either and is refused; so is anything else ("1,234.56", "1e5",
// "inf"). On a refusal hodnota is kept and *duvod (if given) gets the Czech message.
bool PrectiCislo(const QString& text, double& hodnota, QString* duvod = nullptr);
// What a message quotes of a text the user typed: its first `delka` characters, then "…".
QString UryvekVstupu(const QString& text, int delka = 40);
