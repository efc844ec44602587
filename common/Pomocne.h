#pragma once
// Small text, number and date helpers with exact formats that several windows rely on.
#include <QDate>
#include <QString>
#include <cstdint>

// Year of today's local date (from Hodiny).
uint16_t RokDnes();
// The name the user logged on with (at most 256 characters); "---" when the system cannot
// tell.
QString JmenoUzivatele();
// "major.minor" of the program's product version, e.g. "1.5".
QString CtiVerziProgramu();
// Where DoplnNulami puts the zeros.
enum class Doplneni {
  Za = 0,     // after the text
  Napul = 1,  // half (rounded down) in front, the rest after
  Pred = 2,   // in front: sequence numbers, account numbers
};
// Fixed-width field padded with '0'; a longer text is cut to its first sirka characters.
QString DoplnNulami(const QString& text, int sirka, Doplneni rezim);
// Czech (and a few neighbouring) accented letters replaced by plain ones.
QString BezDiakritiky(const QString& text);
// A text fit to store in a one-line field: a line break (CR, LF or both) or a tab becomes
// one space, other control characters (NUL and the like) are dropped.
QString BezRidicichZnaku(const QString& text);
// '0' for flag 0, '1' for flag 1, otherwise the default character.
QChar ZnakLogicke(uint8_t priznak, QChar vychozi);
// "#yyyy-mm-dd#": a date literal in the SQL dialect of the program's statements.
QString DatumSQL(const QDate& datum);
