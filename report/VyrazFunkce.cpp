/*
 * Evaluates a named function on arguments already computed, converting each through the value
 * helpers and formatters, so a faulty argument surfaces as their ChybaHodnoty.
 */
#include "report/VyrazFunkce.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/Format.h"
#include "report/VyrazFormaty.h"
#include "report/VyrazHodnoty.h"

namespace report::jazyk {

QVariant VolejFunkci(Uzel::Fce fce, const QVariantList& a) {
  auto text = [&](int i) { return vychoziText(a.at(i)); };
  switch (fce) {
    case Uzel::Fce::Iif:
      break;
    case Uzel::Fce::FormatFloat:
      return formatujFloat(text(0), naCislo(a.at(1)));
    case Uzel::Fce::Format:
      return formatuj(text(0), a.at(1).typeId() == QMetaType::QVariantList ? a.at(1).toList()
                                                                           : QVariantList{a.at(1)});
    case Uzel::Fce::FormatDateTime:
      if (typ(a.at(1)) == Typ::Nic) return QString();
      return formatujDatum(text(0), naDatumProFormat(a.at(1)));
    case Uzel::Fce::Copy: {
      const QString s = text(0);
      // Copy counts from 1; a start below 1 acts as 1 and a negative count as 0, so Copy of abcdef
      // from 3 for 2 gives cd, and a start past the end gives empty text.
      const qlonglong od = std::max<qlonglong>(naCele(a.at(1)), 1);
      const qlonglong kolik = std::max<qlonglong>(naCele(a.at(2)), 0);
      if (od > s.size()) return QString();
      return s.mid(qsizetype(od - 1), qsizetype(std::min<qlonglong>(kolik, s.size())));
    }
    case Uzel::Fce::Pos:
      if (text(0).isEmpty()) return qlonglong(0);
      // indexOf gives -1 when absent, so a missing text gives 0 and a find at the start gives 1.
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
      if (fce == Uzel::Fce::Round) {
        // Rounding reuses rozepis to no decimals, so halves go away from zero: 2.5 gives 3 and
        // -2.5 gives -3.
        const Cislice r = rozepis(c.d, 0);
        d = QLocale::c().toDouble(r.cela) * (r.zaporne ? -1 : 1);
      }
      // The range check comes before the cast, as converting a double outside qlonglong's range is
      // undefined.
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
      // The lowest qlonglong has no positive counterpart, so it is made real.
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
      // A midnight result comes back as a date alone.
      if (dt.time() == QTime(0, 0)) return dt.date();
      return dt;
    }
  }
  return {};
}

}  // namespace report::jazyk
