/*
 * Provides the single ordering behind the report's comparisons. PorovnejHodnoty types both values
 * with the expression language's helpers and applies the first rule that fits. The rules, in
 * order, are both NULL, both truth values, and both dates. After that come numbers, when either
 * side is numeric and both read as numbers. Everything else compares the values' default text
 * through PorovnejTexty.
 */
#include "report/Porovnani.h"

#include <QCollator>
#include <cmath>

#include "report/VyrazHodnoty.h"

namespace report {

namespace {

using namespace jazyk;

int znamenko(qlonglong a, qlonglong b) { return a < b ? -1 : (a > b ? 1 : 0); }

int porovnejCisla(const Cislo& a, const Cislo& b) {
  // Two whole numbers compare exactly as integers; a real on either side sends both through
  // double.
  if (a.cele && b.cele) return znamenko(a.i, b.i);
  const double x = a.realne(), y = b.realne();
  // A NaN sorts after every number and equals another NaN: NaN against 1 gives 1 - 0 = 1.
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) - std::isnan(y);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

int PorovnejTexty(const QString& a, const QString& b) {
  // One collator per thread: QCollator is not safe to share between threads.
  thread_local const QCollator kolace(cesky());
  int c = kolace.compare(a, b);
  if (c == 0) c = QString::compare(a, b);  // equal only when the same text
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int PorovnejHodnoty(const QVariant& a, const QVariant& b) {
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
  // A text that does not read as a number, or a date next to a number, falls through to the text
  // comparison; "abc" against 5 compares "abc" with the text of 5.
  if (jeCislo(ta) || jeCislo(tb)) {
    const auto x = ciselne(ta, a), y = ciselne(tb, b);
    if (x && y) return porovnejCisla(*x, *y);
  }
  return PorovnejTexty(vychoziText(a), vychoziText(b));
}

}  // namespace report
