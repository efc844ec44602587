// The evaluator: walks the tree against the report's context. Names ask the context for a
// variable, then a system name; aggregates go to the context; operators of one level apply
// left to right; comparisons go through PorovnejHodnoty, the report's one order.
#include <cmath>
#include <limits>

#include "report/Porovnani.h"
#include "report/VyrazFunkce.h"
#include "report/VyrazHodnoty.h"
#include "report/VyrazStrom.h"

namespace report::jazyk {

namespace {

// Shifts by a day count that may be fractional. The negated comparison also refuses NaN. A Date
// moved by whole days stays a Date; otherwise the value becomes a QDateTime moved by milliseconds,
// so 1.5 days adds 129600000 ms.
QVariant posunDatum(const QVariant& datum, const Cislo& dny, bool minus) {
  const double kolik = minus ? -dny.realne() : dny.realne();
  if (!(std::fabs(kolik) <= 3.0e6)) throw ChybaHodnoty{QStringLiteral("Datum je mimo rozsah")};
  if (typ(datum) == Typ::Datum && kolik == std::trunc(kolik))
    return datum.toDate().addDays(qint64(kolik));
  const QDateTime vysledek = naDatumCas(datum)->addMSecs(qint64(std::llround(kolik * 86400000.0)));
  if (!vysledek.isValid()) throw ChybaHodnoty{QStringLiteral("Datum je mimo rozsah")};
  return vysledek;
}

// The order of cases matters. A text on either side of + concatenates first, so '1' + 2 is "12".
// Date minus date is a day count, and date plus or minus a number, or number plus date, moves the
// date. Only the remaining cases are numeric.
QVariant aritmetika(Uzel::Op op, const QVariant& a, const QVariant& b) {
  const Typ ta = typ(a), tb = typ(b);
  if (op == Uzel::Op::Plus && (ta == Typ::Text || tb == Typ::Text))
    return vychoziText(a) + vychoziText(b);
  if (jeDatum(ta) && (op == Uzel::Op::Plus || op == Uzel::Op::Minus)) {
    if (op == Uzel::Op::Minus && jeDatum(tb)) {
      // Two Dates give whole days; if either has a time, the fractional difference is used, so
      // twelve hours is 0.5.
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
      // Whole numbers stay exact until they overflow and then continue in double:
      // 9223372036854775807 + 1 gives about 9.223372036854776e18.
      if (x.cele && y.cele && !__builtin_add_overflow(x.i, y.i, &r)) return r;
      return hotovo(x.realne() + y.realne()).jakoHodnota();
    case Uzel::Op::Minus:
      if (x.cele && y.cele && !__builtin_sub_overflow(x.i, y.i, &r)) return r;
      return hotovo(x.realne() - y.realne()).jakoHodnota();
    case Uzel::Op::Krat:
      if (x.cele && y.cele && !__builtin_mul_overflow(x.i, y.i, &r)) return r;
      return hotovo(x.realne() * y.realne()).jakoHodnota();
    case Uzel::Op::Deleno:
      // Division is always done in double, so 7 / 2 is 3.5.
      if (y.realne() == 0) throw ChybaHodnoty{QStringLiteral("Dělení nulou")};
      return hotovo(x.realne() / y.realne()).jakoHodnota();
    case Uzel::Op::Div:
    case Uzel::Op::Mod: {
      // div and mod use C++ integer division, which truncates toward zero: -7 div 2 is -3 and -7
      // mod 2 is -1.
      const qlonglong c = naCele(x), j = naCele(y);
      if (j == 0) throw ChybaHodnoty{QStringLiteral("Dělení nulou")};
      // A divisor of -1 is handled apart because the smallest qlonglong divided by -1 overflows.
      // div goes through Minus, which falls back to double in that case.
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

// hodnota wraps every node, so a ChybaHodnoty gets the position of the innermost node that raised
// it. The ChybaVyrazu thrown by chybaVe is not caught again on the way out.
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
        // A variable is looked up before a system name, so it hides a system name that has the
        // same name.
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
        // Negating the smallest qlonglong would overflow, so that value goes through double.
        if (c.cele && c.i != std::numeric_limits<qlonglong>::min()) return -c.i;
        return hotovo(-c.realne()).jakoHodnota();
      }
      case Uzel::Druh::Kladne:
        // Unary plus is not a no-op: the operand passes through naCislo and comes back as a
        // number.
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
        // A list is evaluated only as a function argument, in funkce; here it yields an invalid
        // QVariant.
        break;
    }
    return {};
  }

  // Folds left to right into a. and and or skip their right operand once the result is known, so
  // "False and 1/0" is False; xor evaluates both. A chain such as "1 < 2 = True" compares the
  // first result with True.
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
            const int c = PorovnejHodnoty(a, hodnota(dalsi));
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
        // A fault in applying the operator, such as a non-logical operand of and, is reported at
        // the operator. Faults inside an operand were already placed by hodnota.
        chybaVe(t_, c.proc, u.poziceOperatoru[i]);
      }
    }
    return a;
  }

  QVariant funkce(const Uzel& u) {
    // Only the chosen branch is evaluated, so IIF(x = 0, 0, 1 / x) never divides by zero.
    if (u.funkce == Uzel::Fce::Iif)
      return naLogickou(hodnota(*u.deti[0])) ? hodnota(*u.deti[1]) : hodnota(*u.deti[2]);
    // All other functions get every argument evaluated first, in order; a bracket list becomes a
    // nested QVariantList. A ChybaHodnoty from VolejFunkci is reported by hodnota at the
    // function's position.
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
    return VolejFunkci(u.funkce, a);
  }
};

}  // namespace

// The text is used only to quote the expression in messages; the evaluator keeps references to it
// and to the context for this call only.
QVariant VyhodnotStrom(const Uzel& koren, const QString& text, KontextVyrazu& kontext) {
  Vyhodnoceni v(text, kontext);
  return v.hodnota(koren);
}

}  // namespace report::jazyk
