#include "report/Vyraz.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "common/Format.h"

namespace report {

struct Vyraz::Uzel {
  enum class Druh {
    Konstanta,
    Nazev,     // a variable, then a system name
    Pole,      // jmeno = dataset, jmeno2 = field
    Zaporne,   // unary minus
    Kladne,    // unary plus
    Negace,    // not
    Retez,     // operands joined by operators of one precedence level, left to right
    Funkce,    // funkce = Fce, deti = arguments
    Agregace,  // jmeno = SUM..., jmeno2 = band, argument
    Seznam,    // Format's [a, b, ...]
  };
  enum class Op {
    Nebo,
    Xor,
    A,
    Rovno,
    Ruzne,
    Mensi,
    Vetsi,
    MensiRovno,
    VetsiRovno,
    Plus,
    Minus,
    Krat,
    Deleno,
    Div,
    Mod
  };
  enum class Fce {
    Iif,
    FormatFloat,
    Format,
    FormatDateTime,
    Copy,
    Pos,
    Length,
    UpperCase,
    LowerCase,
    Trim,
    Round,
    Trunc,
    Int,
    Frac,
    Abs,
    StrToFloat,
    StrToInt,
    IntToStr,
    FloatToStr,
    DateToStr,
    StrToDate
  };

  Druh druh = Druh::Konstanta;
  qsizetype pozice = 0;  // where the node starts in the text, for messages
  QVariant hodnota;
  QString jmeno, jmeno2;
  Fce funkce = Fce::Iif;
  std::vector<std::shared_ptr<const Uzel>> deti;
  std::vector<Op> operatory;  // Retez: operatory[i] stands between deti[i] and deti[i + 1]
  std::vector<qsizetype> poziceOperatoru;
  Vyraz argument;  // Agregace: what the context sums

  static Vyraz zUzlu(QString text, std::shared_ptr<const Uzel> koren) {
    Vyraz v;
    v.text_ = std::move(text);
    v.koren_ = std::move(koren);
    return v;
  }
};

namespace {

using Uzel = Vyraz::Uzel;
using Ptr = std::shared_ptr<const Uzel>;

// Parentheses, calls and unary operators nested deeper than this are refused, so that neither
// parsing nor evaluation can run out of stack.
constexpr int kNejvetsiVnoreni = 200;
// Width and precision of a format are cut to these: a template cannot ask for a huge text.
constexpr int kNejvetsiSirka = 1000;
constexpr int kNejvetsiPresnost = 18;

const QLocale& cesky() {
  static const QLocale l(QLocale::Czech, QLocale::CzechRepublic);
  return l;
}

// A fault of a value, without the expression; the evaluator adds the expression and place.
struct ChybaHodnoty {
  QString proc;
};

QString citace(const QString& text) {
  return QStringLiteral("„") + UryvekVstupu(text) + QStringLiteral("“");
}

[[noreturn]] void chybaVe(const QString& vyraz, const QString& co, qsizetype pozice) {
  throw ChybaVyrazu(QStringLiteral("%1 ve výrazu %2 (znak %3).")
                        .arg(co, citace(vyraz), QString::number(pozice + 1)));
}

bool jeCislice(QChar c) { return c >= u'0' && c <= u'9'; }

// ---------------------------------------------------------------------------------------------
// Values

enum class Typ { Nic, Logicka, Cele, Realne, Text, Datum, DatumCas, Cas };

Typ typ(const QVariant& v) {
  if (v.isNull()) return Typ::Nic;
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

bool jeCislo(Typ t) { return t == Typ::Cele || t == Typ::Realne; }
bool jeDatum(Typ t) { return t == Typ::Datum || t == Typ::DatumCas; }

struct Cislo {
  bool cele = true;
  qlonglong i = 0;
  double d = 0;
  double realne() const { return cele ? double(i) : d; }
  QVariant jakoHodnota() const { return cele ? QVariant(i) : QVariant(d); }
};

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

// A text read as a number: Czech "1 234,56" (PrectiCislo) or as a program writes it, "1.125"
// with a decimal point, which data and variables hold and which a person's "1.500" is not; an
// empty text is 0, as a NULL field is.
std::optional<Cislo> textJakoCislo(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return zCeleho(0);
  static const QRegularExpression strojove(QStringLiteral("^[+-]?\\d+\\.\\d+$"));
  double d = 0;
  bool ok = false;
  if (strojove.match(t).hasMatch()) d = QLocale::c().toDouble(t, &ok);
  if (!ok && !PrectiCislo(t, d)) return std::nullopt;
  const bool bezCarky = !t.contains(u',') && !t.contains(u'.');
  if (bezCarky && std::fabs(d) < 9007199254740992.0) return zCeleho(qlonglong(d));
  return zRealneho(d);
}

QString vychoziText(const QVariant& v);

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

bool vRozsahuCelych(double d) { return d >= -9223372036854775808.0 && d < 9223372036854775808.0; }

qlonglong naCele(const Cislo& c) {
  if (c.cele) return c.i;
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

// Dates read from a text: "d.M.yyyy" (Czech, optionally with a time) and "yyyy-MM-dd" (SQL).
std::optional<QDateTime> textJakoDatum(const QString& text) {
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
  const QTime cas(shoda.captured(4).toInt(), shoda.captured(5).toInt(), shoda.captured(6).toInt());
  if (!datum.isValid() || !cas.isValid()) return std::nullopt;
  return QDateTime(datum, cas);
}

std::optional<QDateTime> naDatumCas(const QVariant& v) {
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

// ---------------------------------------------------------------------------------------------
// Numbers for a reader

// The decimal digits of |x| rounded half away from zero to `desetin` places. Rounding starts
// from the 15 significant digits that the reader sees, so 2.675 gives 2,68 and 1.005 gives
// 1,01, as on paper.
struct Cislice {
  QString cela;       // at least "0"
  QString desetinna;  // exactly `desetin` digits
  bool zaporne = false;
};

Cislice rozepis(double x, int desetin) {
  if (!std::isfinite(x)) throw ChybaHodnoty{QStringLiteral("Číslo je mimo rozsah")};
  Cislice r;
  const QString e = QString::number(std::fabs(x), 'e', 14);  // "d.dddddddddddddde+XX"
  const qsizetype znakE = e.indexOf(u'e');
  QString cislice = e.left(1) + e.mid(2, znakE - 2);
  qsizetype bod = e.mid(znakE + 1).toInt() + 1;  // digits before the decimal point
  const qsizetype drzet = bod + desetin;
  if (drzet < 0) {
    r.cela = QStringLiteral("0");
    r.desetinna = QString(desetin, u'0');
    return r;
  }
  bool nahoru = false;
  if (drzet < cislice.size()) {
    nahoru = cislice.at(drzet) >= u'5';
    cislice.truncate(drzet);
  } else {
    cislice += QString(drzet - cislice.size(), u'0');
  }
  if (nahoru) {
    qsizetype i = cislice.size() - 1;
    for (; i >= 0 && cislice.at(i) == u'9'; --i) cislice[i] = u'0';
    if (i >= 0) {
      cislice[i] = QChar(cislice.at(i).unicode() + 1);
    } else {
      cislice.prepend(u'1');
      ++bod;
    }
  }
  if (bod <= 0) {
    r.cela = QStringLiteral("0");
    r.desetinna = QString(-bod, u'0') + cislice;
  } else {
    r.cela = cislice.left(bod);
    r.desetinna = cislice.mid(bod);
  }
  qsizetype nuly = 0;
  while (nuly < r.cela.size() - 1 && r.cela.at(nuly) == u'0') ++nuly;
  r.cela.remove(0, nuly);
  const auto jenNuly = [](const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'0'; });
  };
  r.zaporne = x < 0 && !(jenNuly(r.cela) && jenNuly(r.desetinna));
  return r;
}

Cislice rozepis(const Cislo& c, int desetin) {
  if (!c.cele) return rozepis(c.d, desetin);
  Cislice r;
  const quint64 u = c.i < 0 ? 0 - quint64(c.i) : quint64(c.i);
  r.cela = QString::number(u);
  r.desetinna = QString(desetin, u'0');
  r.zaporne = c.i < 0;
  return r;
}

// Thousands parted by a no-break space, so that a number never breaks across lines.
QString seskup(const QString& cela) {
  QString s;
  const qsizetype n = cela.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) s += QChar(0x00A0);
    s += cela.at(i);
  }
  return s;
}

QString slozCislo(const Cislice& c, bool tisice, const QString& pripona = {}) {
  QString s = c.zaporne ? QStringLiteral("-") : QString();
  s += tisice ? seskup(c.cela) : c.cela;
  if (!c.desetinna.isEmpty()) s += u',' + c.desetinna;
  return s + pripona;
}

// Delphi's Format: "%[index:][-][width][.precision]type" with d, u, x, e, f, g, n, m, s.
QString formatuj(const QString& vzor, const QVariantList& hodnoty) {
  QString vysledek;
  int dalsiHodnota = 0;
  const qsizetype n = vzor.size();
  auto cteCislo = [&](qsizetype& i) {
    int c = 0;
    while (i < n && jeCislice(vzor.at(i))) {
      c = std::min(c * 10 + (vzor.at(i).unicode() - '0'), 100000);
      ++i;
    }
    return c;
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (vzor.at(i) != u'%') {
      vysledek += vzor.at(i);
      continue;
    }
    const qsizetype zacatek = i++;
    if (i < n && vzor.at(i) == u'%') {
      vysledek += u'%';
      continue;
    }
    auto spatne = [&]() {
      throw ChybaHodnoty{QStringLiteral("Nesrozumitelný formát %1").arg(citace(vzor.mid(zacatek)))};
    };
    bool doleva = false;
    int sirka = -1, presnost = -1;
    if (i < n && jeCislice(vzor.at(i))) {
      const int c = cteCislo(i);
      if (i < n && vzor.at(i) == u':') {
        dalsiHodnota = c;
        ++i;
      } else {
        sirka = c;
      }
    }
    if (sirka < 0) {
      if (i < n && vzor.at(i) == u'-') {
        doleva = true;
        ++i;
      }
      if (i < n && jeCislice(vzor.at(i))) sirka = cteCislo(i);
    }
    if (i < n && vzor.at(i) == u'.') {
      ++i;
      presnost = cteCislo(i);
    }
    if (i >= n) spatne();
    const QChar druh = vzor.at(i).toLower();
    if (dalsiHodnota >= hodnoty.size())
      throw ChybaHodnoty{QStringLiteral("Formátu %1 chybí hodnota")
                             .arg(citace(vzor.mid(zacatek, i - zacatek + 1)))};
    const QVariant& h = hodnoty.at(dalsiHodnota++);
    const bool desetinne = QStringLiteral("fnmeg").contains(druh);
    presnost = std::min(presnost, desetinne ? kNejvetsiPresnost : kNejvetsiSirka);
    QString s;
    switch (druh.unicode()) {
      case 'd':
      case 'u': {
        const qlonglong c = naCele(h);
        const quint64 u = c < 0 ? 0 - quint64(c) : quint64(c);
        QString cislice = QString::number(u);
        if (presnost > cislice.size()) cislice.prepend(QString(presnost - cislice.size(), u'0'));
        s = (c < 0 ? QStringLiteral("-") : QString()) + cislice;
        break;
      }
      case 'x': {
        s = QString::number(quint64(naCele(h)), 16).toUpper();
        if (presnost > s.size()) s.prepend(QString(presnost - s.size(), u'0'));
        break;
      }
      case 'f':
      case 'n':
      case 'm': {
        const Cislice c = rozepis(naCislo(h), presnost < 0 ? 2 : presnost);
        s = slozCislo(c, druh != u'f', druh == u'm' ? QStringLiteral(" Kč") : QString());
        break;
      }
      case 'e': {
        const double d = naCislo(h).realne();
        if (!std::isfinite(d)) throw ChybaHodnoty{QStringLiteral("Číslo je mimo rozsah")};
        s = QString::number(d, 'E', std::max(presnost < 0 ? 15 : presnost, 1) - 1);
        s.replace(u'.', u',');
        // Delphi writes at least three exponent digits: 1,5E+003.
        const qsizetype znamenko = s.indexOf(u'E') + 2;
        while (s.size() - znamenko < 3) s.insert(znamenko, u'0');
        break;
      }
      case 'g': {
        const double d = naCislo(h).realne();
        if (!std::isfinite(d)) throw ChybaHodnoty{QStringLiteral("Číslo je mimo rozsah")};
        s = QString::number(d == 0 ? 0.0 : d, 'g', presnost <= 0 ? 15 : presnost);
        s.replace(u'.', u',').replace(u'e', u'E');
        break;
      }
      case 's':
        s = vychoziText(h);
        if (presnost >= 0) s.truncate(presnost);
        break;
      default:
        spatne();
    }
    sirka = std::min(sirka, kNejvetsiSirka);
    if (sirka > s.size()) {
      const QString mezery(sirka - s.size(), u' ');
      s = doleva ? s + mezery : mezery + s;
    }
    vysledek += s;
  }
  return vysledek;
}

// Delphi's FormatFloat: '0' and '#' digits, '.' the decimal point, ',' thousands, text in
// quotes; up to three sections "positive;negative;zero".
QString formatujFloat(const QString& vzor, const Cislo& cislo) {
  if (vzor.isEmpty()) return vychoziText(cislo.jakoHodnota());
  QStringList oddily;
  QString oddil;
  QChar uvozovka;
  for (const QChar c : vzor) {
    if (!uvozovka.isNull()) {
      if (c == uvozovka) uvozovka = QChar();
    } else if (c == u'"' || c == u'\'') {
      uvozovka = c;
    } else if (c == u';') {
      oddily << oddil;
      oddil.clear();
      continue;
    }
    oddil += c;
  }
  oddily << oddil;
  const double x = cislo.realne();
  QString pouzity = oddily.at(0);
  bool bezZnamenka = false;
  if (x < 0 && oddily.size() > 1 && !oddily.at(1).isEmpty()) {
    pouzity = oddily.at(1);
    bezZnamenka = true;
  } else if (x == 0 && oddily.size() > 2 && !oddily.at(2).isEmpty()) {
    pouzity = oddily.at(2);
  }

  QString predtim, potom;
  int celychNul = 0, desetinnych = 0, desetinnychNul = 0;
  bool tisice = false, bod = false, cisloZacalo = false;
  for (qsizetype i = 0; i < pouzity.size(); ++i) {
    const QChar c = pouzity.at(i);
    if (c == u'"' || c == u'\'') {
      const qsizetype konec = pouzity.indexOf(c, i + 1);
      const QString text = pouzity.mid(i + 1, konec < 0 ? -1 : konec - i - 1);
      (cisloZacalo ? potom : predtim) += text;
      i = konec < 0 ? pouzity.size() : konec;
    } else if (c == u'0' || c == u'#') {
      cisloZacalo = true;
      if (!bod) {
        celychNul += c == u'0';
      } else {
        ++desetinnych;
        if (c == u'0') desetinnychNul = desetinnych;
      }
    } else if (c == u'.' && !bod) {
      cisloZacalo = true;
      bod = true;
    } else if (c == u',') {
      tisice = true;
    } else {
      (cisloZacalo ? potom : predtim) += c;
    }
  }
  if (!cisloZacalo) return predtim + potom;
  desetinnych = std::min(desetinnych, kNejvetsiPresnost);
  desetinnychNul = std::min(desetinnychNul, kNejvetsiPresnost);
  celychNul = std::min(celychNul, kNejvetsiSirka);

  Cislice c = rozepis(cislo, desetinnych);
  while (c.desetinna.size() > desetinnychNul && c.desetinna.endsWith(u'0')) c.desetinna.chop(1);
  if (c.cela == QLatin1String("0") && celychNul == 0 && !c.desetinna.isEmpty()) c.cela.clear();
  if (c.cela.size() < celychNul) c.cela.prepend(QString(celychNul - c.cela.size(), u'0'));
  QString s = tisice ? seskup(c.cela) : c.cela;
  if (!c.desetinna.isEmpty()) s += u',' + c.desetinna;
  return (c.zaporne && !bezZnamenka ? QStringLiteral("-") : QString()) + predtim + s + potom;
}

// Delphi's FormatDateTime, letter case aside: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (after
// h the minutes), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c; "/" the date separator "."; text
// in quotes.
QString formatujDatum(const QString& vzor, const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  auto dve = [](int c) { return QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')); };
  QString s;
  bool poHodinach = false;
  const qsizetype n = vzor.size();
  for (qsizetype i = 0; i < n;) {
    const QChar znak = vzor.at(i);
    const QChar c = znak.toLower();
    qsizetype beh = 1;
    while (i + beh < n && vzor.at(i + beh).toLower() == c) ++beh;
    bool zastupnyZnak = true;
    switch (c.unicode()) {
      case '"':
      case '\'': {
        const qsizetype konec = vzor.indexOf(znak, i + 1);
        s += vzor.mid(i + 1, konec < 0 ? -1 : konec - i - 1);
        i = konec < 0 ? n : konec + 1;
        continue;
      }
      case 'd':
        beh = std::min<qsizetype>(beh, 6);
        if (beh == 1) s += QString::number(d.day());
        if (beh == 2) s += dve(d.day());
        if (beh == 3) s += cesky().dayName(d.dayOfWeek(), QLocale::ShortFormat);
        if (beh == 4) s += cesky().dayName(d.dayOfWeek());
        if (beh == 5) s += FormatDatum(d);
        if (beh == 6)
          s += QStringLiteral("%1. %2 %3")
                   .arg(QString::number(d.day()), cesky().monthName(d.month()),
                        QString::number(d.year()));
        break;
      case 'm':
        if (poHodinach && beh <= 2) {
          s += beh == 1 ? QString::number(t.minute()) : dve(t.minute());
          break;
        }
        beh = std::min<qsizetype>(beh, 4);
        if (beh == 1) s += QString::number(d.month());
        if (beh == 2) s += dve(d.month());
        if (beh == 3) s += cesky().monthName(d.month(), QLocale::ShortFormat);
        if (beh == 4) s += cesky().monthName(d.month());
        break;
      case 'y':
        s += beh <= 2 ? dve(std::abs(d.year()) % 100) : QString::number(d.year());
        break;
      case 'h':
        beh = std::min<qsizetype>(beh, 2);
        s += beh == 1 ? QString::number(t.hour()) : dve(t.hour());
        break;
      case 'n':
        beh = std::min<qsizetype>(beh, 2);
        s += beh == 1 ? QString::number(t.minute()) : dve(t.minute());
        break;
      case 's':
        beh = std::min<qsizetype>(beh, 2);
        s += beh == 1 ? QString::number(t.second()) : dve(t.second());
        break;
      case 'z':
        beh = beh >= 3 ? 3 : 1;
        s += beh == 1 ? QString::number(t.msec())
                      : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
        break;
      case 't':
        beh = std::min<qsizetype>(beh, 2);
        s += t.toString(beh == 1 ? QStringLiteral("H:mm") : QStringLiteral("H:mm:ss"));
        break;
      case 'c':
        beh = 1;
        s += textDatumCasu(dt);
        break;
      case '/':
        beh = 1;
        s += u'.';
        zastupnyZnak = false;
        break;
      default:
        beh = 1;
        s += znak;
        zastupnyZnak = false;
        break;
    }
    if (zastupnyZnak) poHodinach = c == u'h';
    i += beh;
  }
  return s;
}

QDateTime naDatumProFormat(const QVariant& h) {
  if (auto dt = naDatumCas(h)) return *dt;
  throw ChybaHodnoty{QStringLiteral("Hodnota %1 není datum").arg(citace(vychoziText(h)))};
}

// ---------------------------------------------------------------------------------------------
// Comparing and arithmetic

int znamenko(qlonglong a, qlonglong b) { return a < b ? -1 : (a > b ? 1 : 0); }

int porovnejTexty(const QString& a, const QString& b) {
  thread_local const QCollator kolace(cesky());
  int c = kolace.compare(a, b);
  if (c == 0) c = QString::compare(a, b);  // equal only when the same text
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int porovnejCisla(const Cislo& a, const Cislo& b) {
  if (a.cele && b.cele) return znamenko(a.i, b.i);
  const double x = a.realne(), y = b.realne();
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) - std::isnan(y);
  return x < y ? -1 : (x > y ? 1 : 0);
}

// Numbers numerically (a text that reads as a number counts as that number), dates in time,
// texts in Czech alphabetical order (letter case matters, "ch" after "h"), anything else by
// its text.
int porovnej(const QVariant& a, const QVariant& b) {
  const Typ ta = typ(a), tb = typ(b);
  if (ta == Typ::Nic && tb == Typ::Nic) return 0;
  if (ta == Typ::Logicka && tb == Typ::Logicka) return int(a.toBool()) - int(b.toBool());
  if (jeDatum(ta) && jeDatum(tb)) {
    const QDateTime x = *naDatumCas(a), y = *naDatumCas(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  auto ciselne = [](Typ t, const QVariant& v) -> std::optional<Cislo> {
    if (jeCislo(t) || t == Typ::Nic) return naCislo(v);
    if (t == Typ::Text) return textJakoCislo(v.toString());
    return std::nullopt;
  };
  if (jeCislo(ta) || jeCislo(tb)) {
    const auto x = ciselne(ta, a), y = ciselne(tb, b);
    if (x && y) return porovnejCisla(*x, *y);
  }
  return porovnejTexty(vychoziText(a), vychoziText(b));
}

QVariant posunDatum(const QVariant& datum, const Cislo& dny, bool minus) {
  const double kolik = minus ? -dny.realne() : dny.realne();
  if (!(std::fabs(kolik) <= 3.0e6)) throw ChybaHodnoty{QStringLiteral("Datum je mimo rozsah")};
  if (typ(datum) == Typ::Datum && kolik == std::trunc(kolik))
    return datum.toDate().addDays(qint64(kolik));
  const QDateTime vysledek = naDatumCas(datum)->addMSecs(qint64(std::llround(kolik * 86400000.0)));
  if (!vysledek.isValid()) throw ChybaHodnoty{QStringLiteral("Datum je mimo rozsah")};
  return vysledek;
}

QVariant aritmetika(Uzel::Op op, const QVariant& a, const QVariant& b) {
  const Typ ta = typ(a), tb = typ(b);
  if (op == Uzel::Op::Plus && (ta == Typ::Text || tb == Typ::Text))
    return vychoziText(a) + vychoziText(b);
  if (jeDatum(ta) && (op == Uzel::Op::Plus || op == Uzel::Op::Minus)) {
    if (op == Uzel::Op::Minus && jeDatum(tb)) {
      if (ta == Typ::Datum && tb == Typ::Datum) return b.toDate().daysTo(a.toDate());
      return double(naDatumCas(b)->msecsTo(*naDatumCas(a))) / 86400000.0;
    }
    return posunDatum(a, naCislo(b), op == Uzel::Op::Minus);
  }
  if (jeDatum(tb) && op == Uzel::Op::Plus) return posunDatum(b, naCislo(a), false);

  const Cislo x = naCislo(a), y = naCislo(b);
  qlonglong r = 0;
  switch (op) {
    case Uzel::Op::Plus:
      if (x.cele && y.cele && !__builtin_add_overflow(x.i, y.i, &r)) return r;
      return hotovo(x.realne() + y.realne()).jakoHodnota();
    case Uzel::Op::Minus:
      if (x.cele && y.cele && !__builtin_sub_overflow(x.i, y.i, &r)) return r;
      return hotovo(x.realne() - y.realne()).jakoHodnota();
    case Uzel::Op::Krat:
      if (x.cele && y.cele && !__builtin_mul_overflow(x.i, y.i, &r)) return r;
      return hotovo(x.realne() * y.realne()).jakoHodnota();
    case Uzel::Op::Deleno:
      if (y.realne() == 0) throw ChybaHodnoty{QStringLiteral("Dělení nulou")};
      return hotovo(x.realne() / y.realne()).jakoHodnota();
    case Uzel::Op::Div:
    case Uzel::Op::Mod: {
      const qlonglong c = naCele(x), j = naCele(y);
      if (j == 0) throw ChybaHodnoty{QStringLiteral("Dělení nulou")};
      if (j == -1)
        return op == Uzel::Op::Mod ? QVariant(qlonglong(0))
                                   : aritmetika(Uzel::Op::Minus, qlonglong(0), c);
      return op == Uzel::Op::Div ? c / j : c % j;
    }
    default:
      break;
  }
  return {};
}

// ---------------------------------------------------------------------------------------------
// Parsing

enum class T {
  Konec,
  Cislo,
  Text,
  Nazev,
  Uvozovky,
  LZ,
  PZ,
  LH,
  PH,
  Carka,
  Tecka,
  Plus,
  Minus,
  Krat,
  Lomeno,
  Rovno,
  Ruzne,
  Mensi,
  Vetsi,
  MensiRovno,
  VetsiRovno
};

struct Token {
  T druh = T::Konec;
  qsizetype zacatek = 0, konec = 0;
  QVariant hodnota;  // Cislo, Text
  QString text;      // Nazev, Uvozovky
};

bool zacinaNazev(QChar c) { return c.isLetter() || c == u'_'; }
bool pokracujeNazev(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

struct PopisFunkce {
  const char* jmeno;
  Uzel::Fce fce;
  int argumentu;
};

constexpr PopisFunkce kFunkce[] = {
    {"IIF", Uzel::Fce::Iif, 3},
    {"FORMATFLOAT", Uzel::Fce::FormatFloat, 2},
    {"FORMAT", Uzel::Fce::Format, 2},
    {"FORMATDATETIME", Uzel::Fce::FormatDateTime, 2},
    {"COPY", Uzel::Fce::Copy, 3},
    {"POS", Uzel::Fce::Pos, 2},
    {"LENGTH", Uzel::Fce::Length, 1},
    {"UPPERCASE", Uzel::Fce::UpperCase, 1},
    {"ANSIUPPERCASE", Uzel::Fce::UpperCase, 1},
    {"LOWERCASE", Uzel::Fce::LowerCase, 1},
    {"ANSILOWERCASE", Uzel::Fce::LowerCase, 1},
    {"TRIM", Uzel::Fce::Trim, 1},
    {"ROUND", Uzel::Fce::Round, 1},
    {"TRUNC", Uzel::Fce::Trunc, 1},
    {"INT", Uzel::Fce::Int, 1},
    {"FRAC", Uzel::Fce::Frac, 1},
    {"ABS", Uzel::Fce::Abs, 1},
    {"STRTOFLOAT", Uzel::Fce::StrToFloat, 1},
    {"STRTOINT", Uzel::Fce::StrToInt, 1},
    {"INTTOSTR", Uzel::Fce::IntToStr, 1},
    {"FLOATTOSTR", Uzel::Fce::FloatToStr, 1},
    {"DATETOSTR", Uzel::Fce::DateToStr, 1},
    {"STRTODATE", Uzel::Fce::StrToDate, 1},
};

constexpr const char* kAgregace[] = {"SUM", "COUNT", "MIN", "MAX", "AVG"};

class Prekladac {
 public:
  explicit Prekladac(const QString& text) : t_(text) {}

  Ptr preloz() {
    dalsi(0);
    if (tok_.druh == T::Konec) chyba(QStringLiteral("Prázdný výraz"), 0);
    Ptr koren = retez(0);
    if (tok_.druh != T::Konec) nicNecekane();
    return koren;
  }

 private:
  const QString& t_;
  Token tok_;
  // Whether a comma separates arguments here: "1,5" is a number only outside argument lists.
  std::vector<bool> carkaOddeluje_;
  int vnoreni_ = 0;

  [[noreturn]] void chyba(const QString& co, qsizetype pozice) const { chybaVe(t_, co, pozice); }

  QString textTokenu() const { return t_.mid(tok_.zacatek, tok_.konec - tok_.zacatek); }

  [[noreturn]] void nicNecekane() const {
    if (tok_.druh == T::Konec) chyba(QStringLiteral("Výraz předčasně končí"), tok_.zacatek);
    chyba(QStringLiteral("Neočekávaný symbol %1").arg(citace(textTokenu())), tok_.zacatek);
  }

  bool jeSlovo(const char* slovo) const {
    return tok_.druh == T::Nazev &&
           tok_.text.compare(QLatin1String(slovo), Qt::CaseInsensitive) == 0;
  }

  static bool jeKlicoveSlovo(const QString& s) {
    for (const char* k : {"and", "or", "xor", "not", "div", "mod"})
      if (s.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  void dalsi() { dalsi(tok_.konec); }
  void dalsi(qsizetype odkud) { tok_ = lexuj(odkud); }

  void vnor() {
    if (++vnoreni_ > kNejvetsiVnoreni)
      chyba(QStringLiteral("Výraz je vnořený příliš hluboko (nejvýš %1 úrovní)")
                .arg(kNejvetsiVnoreni),
            tok_.zacatek);
  }

  void ocekavej(T druh, const char* znak) {
    if (tok_.druh != druh)
      chyba(QStringLiteral("Chybí „%1“").arg(QLatin1String(znak)), tok_.zacatek);
  }

  void otevri(bool carkaOddeluje) {
    vnor();
    carkaOddeluje_.push_back(carkaOddeluje);
    dalsi();
  }

  void zavri(T druh, const char* znak) {
    ocekavej(druh, znak);
    carkaOddeluje_.pop_back();
    --vnoreni_;
    dalsi();
  }

  Token lexuj(qsizetype p) const {
    const qsizetype n = t_.size();
    while (p < n && t_.at(p).isSpace()) ++p;
    Token k;
    k.zacatek = p;
    k.konec = p + 1;
    if (p >= n) {
      k.konec = p;
      return k;
    }
    const QChar c = t_.at(p);
    const QChar za = p + 1 < n ? t_.at(p + 1) : QChar();
    if (jeCislice(c)) return lexujCislo(p);
    if (c == u'\'' || (c == u'#' && jeCislice(za))) return lexujText(p);
    if (zacinaNazev(c)) {
      qsizetype j = p + 1;
      while (j < n && pokracujeNazev(t_.at(j))) ++j;
      if (j < n && t_.at(j) == u'#') ++j;
      k.druh = T::Nazev;
      k.konec = j;
      k.text = t_.mid(p, j - p);
      return k;
    }
    if (c == u'"') {
      const qsizetype konec = t_.indexOf(u'"', p + 1);
      if (konec < 0) chyba(QStringLiteral("Chybí uzavírací „\"“"), p);
      k.druh = T::Uvozovky;
      k.konec = konec + 1;
      k.text = t_.mid(p + 1, konec - p - 1);
      return k;
    }
    switch (c.unicode()) {
      case '(':
        k.druh = T::LZ;
        break;
      case ')':
        k.druh = T::PZ;
        break;
      case '[':
        k.druh = T::LH;
        break;
      case ']':
        k.druh = T::PH;
        break;
      case ',':
        k.druh = T::Carka;
        break;
      case '.':
        k.druh = T::Tecka;
        break;
      case '+':
        k.druh = T::Plus;
        break;
      case '-':
        k.druh = T::Minus;
        break;
      case '*':
        k.druh = T::Krat;
        break;
      case '/':
        k.druh = T::Lomeno;
        break;
      case '=':
        k.druh = T::Rovno;
        break;
      case '<':
        k.druh = za == u'>' ? T::Ruzne : (za == u'=' ? T::MensiRovno : T::Mensi);
        k.konec += k.druh != T::Mensi;
        break;
      case '>':
        k.druh = za == u'=' ? T::VetsiRovno : T::Vetsi;
        k.konec += k.druh != T::Vetsi;
        break;
      default:
        chyba(QStringLiteral("Neočekávaný znak %1").arg(citace(QString(c))), p);
    }
    return k;
  }

  // Digits with a decimal point, or a decimal comma where a comma separates nothing; an exponent.
  Token lexujCislo(qsizetype p) const {
    const qsizetype n = t_.size();
    qsizetype j = p;
    while (j < n && jeCislice(t_.at(j))) ++j;
    bool cele = true;
    const bool carkaSmi = carkaOddeluje_.empty() || !carkaOddeluje_.back();
    if (j + 1 < n && (t_.at(j) == u'.' || (carkaSmi && t_.at(j) == u',')) &&
        jeCislice(t_.at(j + 1))) {
      cele = false;
      for (++j; j < n && jeCislice(t_.at(j));) ++j;
    }
    if (j < n && (t_.at(j) == u'e' || t_.at(j) == u'E')) {
      qsizetype e = j + 1;
      if (e < n && (t_.at(e) == u'+' || t_.at(e) == u'-')) ++e;
      if (e < n && jeCislice(t_.at(e))) {
        cele = false;
        for (j = e; j < n && jeCislice(t_.at(j));) ++j;
      }
    }
    Token k;
    k.druh = T::Cislo;
    k.zacatek = p;
    k.konec = j;
    const QString text = t_.mid(p, j - p).replace(u',', u'.');
    bool ok = false;
    if (cele) {
      const qlonglong i = text.toLongLong(&ok);
      if (ok) k.hodnota = i;
    }
    if (!ok) {
      const double d = QLocale::c().toDouble(text, &ok);
      if (!ok || !std::isfinite(d))
        chyba(QStringLiteral("Číslo %1 je mimo rozsah").arg(citace(t_.mid(p, j - p))), p);
      k.hodnota = d;
    }
    return k;
  }

  // 'text' with '' for an apostrophe, joined with character codes: 'a'#13#10'b'.
  Token lexujText(qsizetype p) const {
    const qsizetype n = t_.size();
    QString s;
    qsizetype j = p;
    for (;;) {
      if (j < n && t_.at(j) == u'\'') {
        const qsizetype zacatek = j++;
        for (;;) {
          if (j >= n) chyba(QStringLiteral("Neukončený text, chybí „'“"), zacatek);
          if (t_.at(j) == u'\'') {
            if (j + 1 < n && t_.at(j + 1) == u'\'') {
              s += u'\'';
              j += 2;
              continue;
            }
            ++j;
            break;
          }
          s += t_.at(j++);
        }
      } else if (j + 1 < n && t_.at(j) == u'#' && jeCislice(t_.at(j + 1))) {
        const qsizetype zacatek = j++;
        char32_t kod = 0;
        while (j < n && jeCislice(t_.at(j))) {
          kod = std::min<char32_t>(kod * 10 + char32_t(t_.at(j).unicode() - '0'), 0x110000);
          ++j;
        }
        if (kod == 0 || kod >= 0x110000 || (kod >= 0xD800 && kod <= 0xDFFF))
          chyba(QStringLiteral("Neplatný kód znaku %1").arg(citace(t_.mid(zacatek, j - zacatek))),
                zacatek);
        s += QString::fromUcs4(&kod, 1);
      } else {
        break;
      }
    }
    Token k;
    k.druh = T::Text;
    k.zacatek = p;
    k.konec = j;
    k.hodnota = s;
    return k;
  }

  std::optional<Uzel::Op> operatorUrovne(int uroven) const {
    const Token& k = tok_;
    switch (uroven) {
      case 0:
        if (jeSlovo("or")) return Uzel::Op::Nebo;
        if (jeSlovo("xor")) return Uzel::Op::Xor;
        break;
      case 1:
        if (jeSlovo("and")) return Uzel::Op::A;
        break;
      case 2:
        switch (k.druh) {
          case T::Rovno:
            return Uzel::Op::Rovno;
          case T::Ruzne:
            return Uzel::Op::Ruzne;
          case T::Mensi:
            return Uzel::Op::Mensi;
          case T::Vetsi:
            return Uzel::Op::Vetsi;
          case T::MensiRovno:
            return Uzel::Op::MensiRovno;
          case T::VetsiRovno:
            return Uzel::Op::VetsiRovno;
          default:
            break;
        }
        break;
      case 3:
        if (k.druh == T::Plus) return Uzel::Op::Plus;
        if (k.druh == T::Minus) return Uzel::Op::Minus;
        break;
      case 4:
        if (k.druh == T::Krat) return Uzel::Op::Krat;
        if (k.druh == T::Lomeno) return Uzel::Op::Deleno;
        if (jeSlovo("div")) return Uzel::Op::Div;
        if (jeSlovo("mod")) return Uzel::Op::Mod;
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  // Levels from the loosest: or xor; and; comparisons; + -; * / div mod.
  Ptr retez(int uroven) {
    if (uroven == 5) return unarni();
    Ptr prvni = retez(uroven + 1);
    std::shared_ptr<Uzel> r;
    while (auto op = operatorUrovne(uroven)) {
      if (!r) {
        r = std::make_shared<Uzel>();
        r->druh = Uzel::Druh::Retez;
        r->pozice = prvni->pozice;
        r->deti.push_back(prvni);
      }
      r->operatory.push_back(*op);
      r->poziceOperatoru.push_back(tok_.zacatek);
      dalsi();
      r->deti.push_back(retez(uroven + 1));
    }
    if (r) return r;
    return prvni;
  }

  Ptr unarni() {
    Uzel::Druh druh;
    if (tok_.druh == T::Minus)
      druh = Uzel::Druh::Zaporne;
    else if (tok_.druh == T::Plus)
      druh = Uzel::Druh::Kladne;
    else if (jeSlovo("not"))
      druh = Uzel::Druh::Negace;
    else
      return primarni();
    auto u = std::make_shared<Uzel>();
    u->druh = druh;
    u->pozice = tok_.zacatek;
    vnor();
    dalsi();
    u->deti.push_back(unarni());
    --vnoreni_;
    return u;
  }

  static Ptr konstanta(QVariant hodnota, qsizetype pozice) {
    auto u = std::make_shared<Uzel>();
    u->hodnota = std::move(hodnota);
    u->pozice = pozice;
    return u;
  }

  Ptr primarni() {
    const qsizetype pozice = tok_.zacatek;
    switch (tok_.druh) {
      case T::Cislo:
      case T::Text: {
        Ptr u = konstanta(tok_.hodnota, pozice);
        dalsi();
        return u;
      }
      case T::LZ: {
        otevri(false);
        Ptr u = retez(0);
        zavri(T::PZ, ")");
        return u;
      }
      case T::Mensi:
      case T::MensiRovno:
      case T::Ruzne:
        return nazevVZobacich();
      case T::Nazev:
        break;
      case T::LH:
        chyba(QStringLiteral("Seznam v hranatých závorkách smí být jen argumentem funkce Format"),
              pozice);
      default:
        nicNecekane();
    }
    if (jeSlovo("true") || jeSlovo("false")) {
      Ptr u = konstanta(jeSlovo("true"), pozice);
      dalsi();
      return u;
    }
    if (jeKlicoveSlovo(tok_.text))
      chyba(QStringLiteral("Před %1 chybí hodnota").arg(citace(tok_.text)), pozice);
    const QString jmeno = tok_.text;
    const Token za = lexuj(tok_.konec);
    if (za.druh == T::LZ) return volani();
    auto u = std::make_shared<Uzel>();
    u->pozice = pozice;
    if (za.druh == T::Tecka) {
      dalsi();
      dalsi();
      if (tok_.druh != T::Uvozovky && tok_.druh != T::Nazev)
        chyba(QStringLiteral("Za %1 chybí název pole").arg(citace(jmeno + u'.')), tok_.zacatek);
      u->druh = Uzel::Druh::Pole;
      u->jmeno = jmeno;
      u->jmeno2 = tok_.text;
    } else {
      u->druh = Uzel::Druh::Nazev;
      u->jmeno = jmeno;
    }
    dalsi();
    return u;
  }

  // <Name> or <Dataset."Field">; the name runs to ">" and may hold spaces.
  Ptr nazevVZobacich() {
    const qsizetype pozice = tok_.zacatek;
    const qsizetype n = t_.size();
    qsizetype j = pozice + 1;
    while (j < n && t_.at(j) != u'>' && !(t_.at(j) == u'.' && j + 1 < n && t_.at(j + 1) == u'"'))
      ++j;
    if (j >= n) chyba(QStringLiteral("Chybí „>“"), pozice);
    auto u = std::make_shared<Uzel>();
    u->pozice = pozice;
    u->jmeno = t_.mid(pozice + 1, j - pozice - 1).trimmed();
    if (t_.at(j) == u'.') {
      const qsizetype konec = t_.indexOf(u'"', j + 2);
      if (konec < 0) chyba(QStringLiteral("Chybí uzavírací „\"“"), j + 1);
      u->druh = Uzel::Druh::Pole;
      u->jmeno2 = t_.mid(j + 2, konec - j - 2);
      j = konec + 1;
      while (j < n && t_.at(j).isSpace()) ++j;
      if (j >= n || t_.at(j) != u'>') chyba(QStringLiteral("Chybí „>“"), j);
    } else {
      u->druh = Uzel::Druh::Nazev;
    }
    if (u->jmeno.isEmpty()) chyba(QStringLiteral("Chybí název mezi „<“ a „>“"), pozice);
    dalsi(j + 1);
    return u;
  }

  Ptr volani() {
    const qsizetype pozice = tok_.zacatek;
    const QString jmeno = tok_.text;
    const QString velke = jmeno.toUpper();
    for (const char* a : kAgregace)
      if (velke == QLatin1String(a)) return agregace(velke);
    const PopisFunkce* popis = nullptr;
    for (const PopisFunkce& f : kFunkce)
      if (velke == QLatin1String(f.jmeno)) popis = &f;
    if (!popis) chyba(QStringLiteral("Neznámá funkce %1").arg(citace(jmeno)), pozice);

    auto u = std::make_shared<Uzel>();
    u->druh = Uzel::Druh::Funkce;
    u->pozice = pozice;
    u->funkce = popis->fce;
    u->jmeno = jmeno;
    dalsi();  // the name
    otevri(true);
    if (tok_.druh != T::PZ) {
      for (;;) {
        if (popis->fce == Uzel::Fce::Format && u->deti.size() == 1 && tok_.druh == T::LH)
          u->deti.push_back(seznam());
        else
          u->deti.push_back(retez(0));
        if (tok_.druh != T::Carka) break;
        dalsi();
      }
    }
    ocekavej(T::PZ, ")");
    if (int(u->deti.size()) != popis->argumentu)
      chyba(QStringLiteral("Počet argumentů funkce %1 má být %2, ne %3")
                .arg(citace(jmeno), QString::number(popis->argumentu),
                     QString::number(u->deti.size())),
            pozice);
    zavri(T::PZ, ")");
    return u;
  }

  Ptr seznam() {
    auto u = std::make_shared<Uzel>();
    u->druh = Uzel::Druh::Seznam;
    u->pozice = tok_.zacatek;
    otevri(true);
    if (tok_.druh != T::PH) {
      for (;;) {
        u->deti.push_back(retez(0));
        if (tok_.druh != T::Carka) break;
        dalsi();
      }
    }
    zavri(T::PH, "]");
    return u;
  }

  // SUM(expr[, Band]), likewise COUNT, MIN, MAX, AVG; COUNT(Band) counts the band's rows.
  Ptr agregace(const QString& velke) {
    auto u = std::make_shared<Uzel>();
    u->druh = Uzel::Druh::Agregace;
    u->pozice = tok_.zacatek;
    u->jmeno = velke;
    dalsi();  // the name
    otevri(true);
    if (tok_.druh == T::PZ)
      chyba(QStringLiteral("Funkci %1 chybí argument").arg(citace(velke)), tok_.zacatek);
    const bool jenPasmo = velke == QLatin1String("COUNT") && tok_.druh == T::Nazev &&
                          !jeKlicoveSlovo(tok_.text) && lexuj(tok_.konec).druh == T::PZ;
    if (jenPasmo) {
      u->jmeno2 = tok_.text;
      u->argument = Uzel::zUzlu(QStringLiteral("1"), konstanta(qlonglong(1), 0));
      dalsi();
    } else {
      const qsizetype zacatek = tok_.zacatek;
      Ptr arg = retez(0);
      u->argument = Uzel::zUzlu(t_.mid(zacatek, tok_.zacatek - zacatek).trimmed(), arg);
      if (tok_.druh == T::Carka) {
        dalsi();
        if (tok_.druh != T::Nazev || jeKlicoveSlovo(tok_.text))
          chyba(QStringLiteral("Druhým argumentem funkce %1 má být název pásma").arg(citace(velke)),
                tok_.zacatek);
        u->jmeno2 = tok_.text;
        dalsi();
      }
    }
    zavri(T::PZ, ")");
    return u;
  }
};

// ---------------------------------------------------------------------------------------------
// Evaluation

class Vyhodnoceni {
 public:
  Vyhodnoceni(const QString& text, KontextVyrazu& kontext) : t_(text), kontext_(kontext) {}

  QVariant hodnota(const Uzel& u) {
    try {
      return spocti(u);
    } catch (const ChybaHodnoty& c) {
      chybaVe(t_, c.proc, u.pozice);
    }
  }

 private:
  const QString& t_;
  KontextVyrazu& kontext_;

  QVariant spocti(const Uzel& u) {
    switch (u.druh) {
      case Uzel::Druh::Konstanta:
        return u.hodnota;
      case Uzel::Druh::Nazev:
        if (auto v = kontext_.promenna(u.jmeno)) return *v;
        if (auto v = kontext_.systemova(u.jmeno)) return *v;
        chybaVe(t_, QStringLiteral("Neznámý název %1").arg(citace(u.jmeno)), u.pozice);
      case Uzel::Druh::Pole:
        if (auto v = kontext_.pole(u.jmeno, u.jmeno2)) return *v;
        chybaVe(t_,
                QStringLiteral("Neznámé pole %1")
                    .arg(citace(u.jmeno + QStringLiteral(".\"") + u.jmeno2 + u'"')),
                u.pozice);
      case Uzel::Druh::Zaporne: {
        const Cislo c = naCislo(hodnota(*u.deti[0]));
        if (c.cele && c.i != std::numeric_limits<qlonglong>::min()) return -c.i;
        return hotovo(-c.realne()).jakoHodnota();
      }
      case Uzel::Druh::Kladne:
        return naCislo(hodnota(*u.deti[0])).jakoHodnota();
      case Uzel::Druh::Negace:
        return !naLogickou(hodnota(*u.deti[0]));
      case Uzel::Druh::Retez:
        return retez(u);
      case Uzel::Druh::Funkce:
        return funkce(u);
      case Uzel::Druh::Agregace:
        return kontext_.agregace(u.jmeno, u.argument, u.jmeno2);
      case Uzel::Druh::Seznam:
        break;
    }
    return {};
  }

  QVariant retez(const Uzel& u) {
    QVariant a = hodnota(*u.deti[0]);
    for (size_t i = 0; i < u.operatory.size(); ++i) {
      const Uzel::Op op = u.operatory[i];
      const Uzel& dalsi = *u.deti[i + 1];
      try {
        switch (op) {
          case Uzel::Op::A:
            a = naLogickou(a) && naLogickou(hodnota(dalsi));
            break;
          case Uzel::Op::Nebo:
            a = naLogickou(a) || naLogickou(hodnota(dalsi));
            break;
          case Uzel::Op::Xor:
            a = naLogickou(a) != naLogickou(hodnota(dalsi));
            break;
          case Uzel::Op::Rovno:
          case Uzel::Op::Ruzne:
          case Uzel::Op::Mensi:
          case Uzel::Op::Vetsi:
          case Uzel::Op::MensiRovno:
          case Uzel::Op::VetsiRovno: {
            const int c = porovnej(a, hodnota(dalsi));
            a = op == Uzel::Op::Rovno        ? c == 0
                : op == Uzel::Op::Ruzne      ? c != 0
                : op == Uzel::Op::Mensi      ? c < 0
                : op == Uzel::Op::Vetsi      ? c > 0
                : op == Uzel::Op::MensiRovno ? c <= 0
                                             : c >= 0;
            break;
          }
          default:
            a = aritmetika(op, a, hodnota(dalsi));
            break;
        }
      } catch (const ChybaHodnoty& c) {
        chybaVe(t_, c.proc, u.poziceOperatoru[i]);
      }
    }
    return a;
  }

  QVariant funkce(const Uzel& u) {
    if (u.funkce == Uzel::Fce::Iif)
      return naLogickou(hodnota(*u.deti[0])) ? hodnota(*u.deti[1]) : hodnota(*u.deti[2]);
    QVariantList a;
    for (const Ptr& d : u.deti) {
      if (d->druh != Uzel::Druh::Seznam) {
        a << hodnota(*d);
        continue;
      }
      QVariantList prvky;
      for (const Ptr& p : d->deti) prvky << hodnota(*p);
      a << QVariant(prvky);
    }
    auto text = [&](int i) { return vychoziText(a.at(i)); };
    switch (u.funkce) {
      case Uzel::Fce::Iif:
        break;
      case Uzel::Fce::FormatFloat:
        return formatujFloat(text(0), naCislo(a.at(1)));
      case Uzel::Fce::Format:
        return formatuj(text(0), a.at(1).typeId() == QMetaType::QVariantList
                                     ? a.at(1).toList()
                                     : QVariantList{a.at(1)});
      case Uzel::Fce::FormatDateTime:
        if (typ(a.at(1)) == Typ::Nic) return QString();
        return formatujDatum(text(0), naDatumProFormat(a.at(1)));
      case Uzel::Fce::Copy: {
        const QString s = text(0);
        const qlonglong od = std::max<qlonglong>(naCele(a.at(1)), 1);
        const qlonglong kolik = std::max<qlonglong>(naCele(a.at(2)), 0);
        if (od > s.size()) return QString();
        return s.mid(qsizetype(od - 1), qsizetype(std::min<qlonglong>(kolik, s.size())));
      }
      case Uzel::Fce::Pos:
        if (text(0).isEmpty()) return qlonglong(0);
        return qlonglong(text(1).indexOf(text(0)) + 1);
      case Uzel::Fce::Length:
        return qlonglong(text(0).size());
      case Uzel::Fce::UpperCase:
        return text(0).toUpper();
      case Uzel::Fce::LowerCase:
        return text(0).toLower();
      case Uzel::Fce::Trim:
        return text(0).trimmed();
      case Uzel::Fce::Round:
      case Uzel::Fce::Trunc: {
        const Cislo c = naCislo(a.at(0));
        if (c.cele) return c.i;
        double d = std::trunc(c.d);
        if (u.funkce == Uzel::Fce::Round) {
          const Cislice r = rozepis(c.d, 0);
          d = QLocale::c().toDouble(r.cela) * (r.zaporne ? -1 : 1);
        }
        if (!vRozsahuCelych(d)) throw ChybaHodnoty{QStringLiteral("Výsledek je mimo rozsah čísel")};
        return qlonglong(d);
      }
      case Uzel::Fce::Int: {
        const Cislo c = naCislo(a.at(0));
        return c.cele ? QVariant(double(c.i)) : QVariant(std::trunc(c.d));
      }
      case Uzel::Fce::Frac: {
        const Cislo c = naCislo(a.at(0));
        return c.cele ? 0.0 : c.d - std::trunc(c.d);
      }
      case Uzel::Fce::Abs: {
        const Cislo c = naCislo(a.at(0));
        if (c.cele && c.i != std::numeric_limits<qlonglong>::min()) return std::abs(c.i);
        return std::fabs(c.realne());
      }
      case Uzel::Fce::StrToFloat:
        return naCislo(a.at(0)).realne();
      case Uzel::Fce::StrToInt:
        return naCele(a.at(0));
      case Uzel::Fce::IntToStr:
        return QString::number(naCele(a.at(0)));
      case Uzel::Fce::FloatToStr:
        return vychoziText(naCislo(a.at(0)).jakoHodnota());
      case Uzel::Fce::DateToStr:
        if (typ(a.at(0)) == Typ::Nic) return QString();
        return FormatDatum(naDatumProFormat(a.at(0)).date());
      case Uzel::Fce::StrToDate: {
        const QDateTime dt = naDatumProFormat(a.at(0));
        if (dt.time() == QTime(0, 0)) return dt.date();
        return dt;
      }
    }
    return {};
  }
};

// ---------------------------------------------------------------------------------------------
// Memo text

void preskocUvozene(const QString& text, qsizetype& j) {
  const qsizetype konec = text.indexOf(text.at(j), j + 1);
  j = konec < 0 ? text.size() : konec;
}

// Index of the "]" closing the "[" at `zacatek`: nested brackets count, and brackets inside
// 'texts' or "names" are text. -1 when there is none.
qsizetype konecZavorky(const QString& text, qsizetype zacatek) {
  int hloubka = 0;
  for (qsizetype j = zacatek; j < text.size(); ++j) {
    const QChar c = text.at(j);
    if (c == u'\'' || c == u'"') {
      preskocUvozene(text, j);
      if (j >= text.size()) return -1;
    } else if (c == u'[') {
      ++hloubka;
    } else if (c == u']' && --hloubka == 0) {
      return j;
    }
  }
  return -1;
}

// The format tag that may close an expression: "[<x> #n%2.2f]", "[Date #ddd.mm.yyyy]",
// "[<b> #bNe,Ano]". A "#" right after a name ("Page#") or before a digit ('a'#13) is no tag.
qsizetype znackaFormatu(const QString& obsah) {
  int hloubka = 0;
  for (qsizetype j = 0; j < obsah.size(); ++j) {
    const QChar c = obsah.at(j);
    if (c == u'\'' || c == u'"') {
      preskocUvozene(obsah, j);
    } else if (c == u'(' || c == u'[') {
      ++hloubka;
    } else if (c == u')' || c == u']') {
      --hloubka;
    } else if (c == u'#' && hloubka == 0 && j + 1 < obsah.size() &&
               QStringLiteral("nNdDbB").contains(obsah.at(j + 1)) &&
               (j == 0 || !(pokracujeNazev(obsah.at(j - 1)) || obsah.at(j - 1) == u'#'))) {
      return j;
    }
  }
  return -1;
}

}  // namespace

Vyraz Vyraz::preloz(const QString& text) {
  Prekladac p(text);
  Ptr koren = p.preloz();
  return Uzel::zUzlu(text, std::move(koren));
}

QVariant Vyraz::vyhodnot(KontextVyrazu& kontext) const {
  if (!koren_) return {};
  Vyhodnoceni v(text_, kontext);
  return v.hodnota(*koren_);
}

QString NaText(const QVariant& hodnota, const FormatZobrazeni& format) {
  if (format.vzor.isEmpty() || format.druh == FormatZobrazeni::Druh::Zadny ||
      format.druh == FormatZobrazeni::Druh::Text)
    return vychoziText(hodnota);
  const Typ t = typ(hodnota);
  try {
    if (format.druh == FormatZobrazeni::Druh::Cislo) {
      std::optional<Cislo> c;
      if (jeCislo(t)) c = naCislo(hodnota);
      if (t == Typ::Text && !hodnota.toString().trimmed().isEmpty())
        c = textJakoCislo(hodnota.toString());
      if (!c) return vychoziText(hodnota);
      if (format.vzor.contains(u'%')) return formatuj(format.vzor, {c->jakoHodnota()});
      return formatujFloat(format.vzor, *c);
    }
    if (t == Typ::Nic) return {};
    if (auto dt = naDatumCas(hodnota)) return formatujDatum(format.vzor, *dt);
    return vychoziText(hodnota);
  } catch (const ChybaHodnoty& c) {
    const QString vzor = citace(format.vzor);
    if (c.proc.contains(vzor)) throw ChybaVyrazu(c.proc + u'.');
    throw ChybaVyrazu(QStringLiteral("%1 (formát %2).").arg(c.proc, vzor));
  }
}

QString RozvinText(const QString& text, KontextVyrazu& kontext, const FormatZobrazeni& format) {
  QString vysledek;
  qsizetype i = 0;
  for (;;) {
    const qsizetype zacatek = text.indexOf(u'[', i);
    if (zacatek < 0) break;
    vysledek += QStringView(text).mid(i, zacatek - i);
    const qsizetype konec = konecZavorky(text, zacatek);
    if (konec < 0)
      throw ChybaVyrazu(QStringLiteral("Chybí „]“ k „[“ na znaku %1 textu %2.")
                            .arg(QString::number(zacatek + 1), citace(text)));
    QString obsah = text.mid(zacatek + 1, konec - zacatek - 1);
    FormatZobrazeni pouzity = format;
    std::optional<QStringList> logicke;
    const qsizetype znacka = znackaFormatu(obsah);
    if (znacka >= 0) {
      const QChar druh = obsah.at(znacka + 1).toLower();
      const QString vzor = obsah.mid(znacka + 2);
      obsah.truncate(znacka);
      if (druh == u'b') {
        const qsizetype carka = vzor.indexOf(u',');
        if (carka < 0)
          throw ChybaVyrazu(QStringLiteral("Značka „#b“ potřebuje dva texty oddělené čárkou, "
                                           "ne %1.")
                                .arg(citace(vzor)));
        logicke = QStringList{vzor.left(carka), vzor.mid(carka + 1)};
      } else {
        pouzity.druh = druh == u'n' ? FormatZobrazeni::Druh::Cislo : FormatZobrazeni::Druh::Datum;
        pouzity.vzor = vzor;
      }
    }
    const Vyraz vyraz = Vyraz::preloz(obsah);
    const QVariant hodnota = vyraz.vyhodnot(kontext);
    if (logicke) {
      try {
        vysledek += logicke->at(naLogickou(hodnota) ? 1 : 0);
      } catch (const ChybaHodnoty& c) {
        chybaVe(obsah, c.proc, 0);
      }
    } else {
      vysledek += NaText(hodnota, pouzity);
    }
    i = konec + 1;
  }
  vysledek += QStringView(text).mid(i);
  return vysledek;
}

}  // namespace report
