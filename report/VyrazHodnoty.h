#pragma once
// Values of the expression language: what type a value is, how it reads as a number, a truth
// value or a date, and how it is written when no format is asked for. Internal to the report
// engine; callers use report/Vyraz.h.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

#include "report/Vyraz.h"

namespace report::jazyk {

const QLocale& cesky();

// A fault of a value, without the expression; the evaluator adds the expression and place.
struct ChybaHodnoty {
  QString proc;
};

// A user's text quoted in a message, cut to 40 characters.
QString citace(const QString& text);

// Throws ChybaVyrazu saying what is wrong in which expression at which character.
[[noreturn]] void chybaVe(const QString& vyraz, const QString& co, qsizetype pozice);

inline bool jeCislice(QChar c) { return c >= u'0' && c <= u'9'; }

enum class Typ { Nic, Logicka, Cele, Realne, Text, Datum, DatumCas, Cas };

Typ typ(const QVariant& v);
inline bool jeCislo(Typ t) { return t == Typ::Cele || t == Typ::Realne; }
inline bool jeDatum(Typ t) { return t == Typ::Datum || t == Typ::DatumCas; }

// A number as the language counts: whole numbers stay exact until they overflow.
struct Cislo {
  bool cele = true;
  qlonglong i = 0;
  double d = 0;
  double realne() const { return cele ? double(i) : d; }
  QVariant jakoHodnota() const { return cele ? QVariant(i) : QVariant(d); }
};

Cislo zRealneho(double d);
Cislo zCeleho(qlonglong i);

// A text read as a number: Czech "1 234,56" (PrectiCislo) or as a program writes it, "1.125"
// with a decimal point, which data and variables hold and which a person's "1.500" is not; an
// empty text is 0, as a NULL field is.
std::optional<Cislo> textJakoCislo(const QString& text);

// These throw ChybaHodnoty for a value that is no number, whole number or truth value.
Cislo naCislo(const QVariant& v);
bool vRozsahuCelych(double d);
qlonglong naCele(const Cislo& c);
qlonglong naCele(const QVariant& v);
Cislo hotovo(double d);  // a result, refused when it is not finite
bool naLogickou(const QVariant& v);

// Dates read from a text: "d.M.yyyy" (Czech, optionally with a time) and "yyyy-MM-dd" (SQL).
std::optional<QDateTime> textJakoDatum(const QString& text);
std::optional<QDateTime> naDatumCas(const QVariant& v);
QString textDatumCasu(const QDateTime& dt);

// A value written without a format: Czech decimal comma, dates d.M.yyyy, True and False.
QString vychoziText(const QVariant& v);

}  // namespace report::jazyk
