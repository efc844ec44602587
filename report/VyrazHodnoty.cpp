/*
 * Classifies QVariant values into the expression language's kinds and converts between them:
 * numbers as Cislo, whole or real, truth values, dates and default text. Conversions that cannot
 * succeed throw ChybaHodnoty naming the value, while textJakoCislo and textJakoDatum return no
 * value instead, so callers can fall back. chybaVe raises parse faults as ChybaVyrazu.
 */
#include "report/VyrazHodnoty.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "common/Format.h"

namespace report::jazyk {

const QLocale& cesky() {
  static const QLocale l(QLocale::Czech, QLocale::CzechRepublic);
  return l;
}

QString citace(const QString& text) {
  return QStringLiteral("„") + UryvekVstupu(text) + QStringLiteral("“");
}

// The position is counted from 0 by the caller and reported from 1.
[[noreturn]] void chybaVe(const QString& vyraz, const QString& co, qsizetype pozice) {
  throw ChybaVyrazu(QStringLiteral("%1 ve výrazu %2 (znak %3).")
                        .arg(co, citace(vyraz), QString::number(pozice + 1)));
}

Typ typ(const QVariant& v) {
  if (v.isNull()) return Typ::Nic;
  // An unsigned 64-bit value above qlonglong's maximum is taken as real; an invalid date or time
  // counts as null, and any type not listed here as text.
  switch (v.typeId()) {
    case QMetaType::Bool:
      return Typ::Logicka;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return Typ::Cele;
    case QMetaType::ULongLong:
      return v.toULongLong() > quint64(std::numeric_limits<qlonglong>::max()) ? Typ::Realne
                                                                              : Typ::Cele;
    case QMetaType::Double:
    case QMetaType::Float:
      return Typ::Realne;
    case QMetaType::QDate:
      return v.toDate().isValid() ? Typ::Datum : Typ::Nic;
    case QMetaType::QDateTime:
      return v.toDateTime().isValid() ? Typ::DatumCas : Typ::Nic;
    case QMetaType::QTime:
      return v.toTime().isValid() ? Typ::Cas : Typ::Nic;
    default:
      return Typ::Text;
  }
}

Cislo zRealneho(double d) {
  Cislo c;
  c.cele = false;
  c.d = d;
  return c;
}

Cislo zCeleho(qlonglong i) {
  Cislo c;
  c.i = i;
  return c;
}

std::optional<Cislo> textJakoCislo(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return zCeleho(0);
  static const QRegularExpression strojove(QStringLiteral("^[+-]?\\d+\\.\\d+$"));
  double d = 0;
  bool ok = false;
  // Digits, one dot and digits are read with the C locale; text that does not match, or fails
  // there, goes to PrectiCislo.
  if (strojove.match(t).hasMatch()) d = QLocale::c().toDouble(t, &ok);
  if (!ok && !PrectiCislo(t, d)) return std::nullopt;
  // Only text with neither comma nor dot, below the bound in magnitude, becomes whole: 12 is
  // whole, 12.0 is real.
  const bool bezCarky = !t.contains(u',') && !t.contains(u'.');
  if (bezCarky && std::fabs(d) < 9007199254740992.0) return zCeleho(qlonglong(d));
  return zRealneho(d);
}

// Null counts as 0; booleans, dates and text that is no number throw.
Cislo naCislo(const QVariant& v) {
  switch (typ(v)) {
    case Typ::Nic:
      return zCeleho(0);
    case Typ::Cele:
      return zCeleho(v.toLongLong());
    case Typ::Realne:
      return zRealneho(v.toDouble());
    case Typ::Text:
      if (auto c = textJakoCislo(v.toString())) return *c;
      break;
    default:
      break;
  }
  throw ChybaHodnoty{QStringLiteral("Hodnota %1 není číslo").arg(citace(vychoziText(v)))};
}

// The half-open bounds match qlonglong's range, so a cast after this check is defined.
bool vRozsahuCelych(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0; }

qlonglong naCele(const Cislo& c) {
  if (c.cele) return c.i;
  // A real passes only when whole and in range: 2.0 gives 2, 2.5 throws.
  if (c.d != std::trunc(c.d) || !vRozsahuCelych(c.d))
    throw ChybaHodnoty{QStringLiteral("Hodnota %1 není celé číslo").arg(FormatCislo(c.d))};
  return qlonglong(c.d);
}

qlonglong naCele(const QVariant& v) { return naCele(naCislo(v)); }

Cislo hotovo(double d) {
  if (!std::isfinite(d)) throw ChybaHodnoty{QStringLiteral("Výsledek je mimo rozsah čísel")};
  return zRealneho(d);
}

bool naLogickou(const QVariant& v) {
  switch (typ(v)) {
    case Typ::Nic:
      return false;
    case Typ::Logicka:
      return v.toBool();
    case Typ::Cele:
      return v.toLongLong() != 0;
    case Typ::Realne:
      return v.toDouble() != 0;
    case Typ::Text: {
      const QString t = v.toString().trimmed();
      // Blank text and false, case aside, are false; true is true; numeric text is true when not
      // zero; other text and dates throw.
      if (t.isEmpty() || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
      if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
      if (auto c = textJakoCislo(t)) return c->realne() != 0;
      break;
    }
    default:
      break;
  }
  throw ChybaHodnoty{QStringLiteral("Hodnota %1 není logická hodnota").arg(citace(vychoziText(v)))};
}

std::optional<QDateTime> textJakoDatum(const QString& text) {
  // Accepts Czech day. month. year with optional h:mm[:ss], or ISO year-month-day with optional
  // time after a space or T, its fraction of seconds dropped.
  static const QRegularExpression cesky(QStringLiteral(
      "^(\\d{1,2})\\.\\s*(\\d{1,2})\\.\\s*(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
  static const QRegularExpression iso(QStringLiteral(
      "^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?(?:\\.\\d+)?)?$"));
  const QString t = text.trimmed();
  int d = 0, m = 0, r = 0;
  QRegularExpressionMatch shoda = cesky.match(t);
  if (shoda.hasMatch()) {
    d = shoda.captured(1).toInt();
    m = shoda.captured(2).toInt();
    r = shoda.captured(3).toInt();
  } else {
    shoda = iso.match(t);
    if (!shoda.hasMatch()) return std::nullopt;
    r = shoda.captured(1).toInt();
    m = shoda.captured(2).toInt();
    d = shoda.captured(3).toInt();
  }
  const QDate datum(r, m, d);
  // Time groups that did not match give empty text, which toInt reads as 0, so a bare date is
  // midnight.
  const QTime cas(shoda.captured(4).toInt(), shoda.captured(5).toInt(), shoda.captured(6).toInt());
  // Parts out of range, such as a 31st of February, give no value rather than an invalid date.
  if (!datum.isValid() || !cas.isValid()) return std::nullopt;
  return QDateTime(datum, cas);
}

std::optional<QDateTime> naDatumCas(const QVariant& v) {
  // Numbers never read as dates; only the date kinds and parseable text do.
  switch (typ(v)) {
    case Typ::Datum:
      return QDateTime(v.toDate(), QTime(0, 0));
    case Typ::DatumCas:
      return v.toDateTime();
    case Typ::Cas:
      return QDateTime(QDate(1899, 12, 30), v.toTime());  // a time alone, as a template has it
    case Typ::Text:
      return textJakoDatum(v.toString());
    default:
      return std::nullopt;
  }
}

QString textDatumCasu(const QDateTime& dt) {
  const QString datum = FormatDatum(dt.date());
  // A midnight time is left out, so a date held as a date-time prints as the date alone.
  return dt.time() == QTime(0, 0) ? datum
                                  : datum + u' ' + dt.time().toString(QStringLiteral("H:mm:ss"));
}

QString vychoziText(const QVariant& v) {
  switch (typ(v)) {
    case Typ::Nic:
      return {};
    case Typ::Logicka:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Typ::Cele:
      return QString::number(v.toLongLong());
    case Typ::Realne: {
      const double d = v.toDouble();
      return FormatCislo(d == 0 ? 0.0 : d);  // no "-0"
    }
    case Typ::Datum:
      return FormatDatum(v.toDate());
    case Typ::DatumCas:
      return textDatumCasu(v.toDateTime());
    case Typ::Cas:
      return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case Typ::Text:
      break;
  }
  return v.toString();
}

}  // namespace report::jazyk
