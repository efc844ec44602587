#include "common/Castka.h"

#include <QLocale>
#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/Format.h"

namespace {
constexpr qint64 kNejvic = std::numeric_limits<qint64>::max();

qint64 mocninaDeseti(int exponent) {
  qint64 m = 1;
  for (int i = 0; i < exponent; ++i) m *= 10;
  return m;
}

// Beyond the 64-bit count: the limit of that sign, far out of the valid range.
qint64 mez(bool zaporna) { return zaporna ? -kNejvic : kNejvic; }
}  // namespace

double ZaokrouhliBinarne(int rad, double hodnota) {
  // The arithmetic must stay in 80-bit long double: a double quotient rounds 0.375 to 0.38,
  // while amounts already stored were rounded with the extended one (0.37).
  long double mocnina = 1.0L;
  for (int i = 0; i < std::abs(rad); ++i) mocnina *= 10.0L;
  const double f = static_cast<double>(rad < 0 ? 1.0L / mocnina : mocnina);
  const long double q = static_cast<long double>(hodnota) / static_cast<long double>(f);

  const int puvodniRezim = std::fegetround();
  if (puvodniRezim != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  const long double n = std::nearbyintl(q);
  if (puvodniRezim != FE_TONEAREST) std::fesetround(puvodniRezim);

  return static_cast<double>(n * static_cast<long double>(f));
}

bool Castka::jePlatna(double hodnota) {
  return std::isfinite(hodnota) && std::fabs(hodnota) <= kNejvetsiHodnota;
}

std::optional<Castka> Castka::zHodnoty(double hodnota) {
  if (!jePlatna(hodnota)) return std::nullopt;
  // In long double the product keeps every digit a stored amount has.
  return Castka(static_cast<qint64>(std::round(static_cast<long double>(hodnota) * 10000.0L)));
}

std::optional<Castka> Castka::zBinarni(int rad, double hodnota) {
  if (rad < -4 || !jePlatna(hodnota)) return std::nullopt;
  return zHodnoty(ZaokrouhliBinarne(rad, hodnota));
}

std::optional<Castka> Castka::zTextu(const QString& text, QString* duvod) {
  double h = 0;
  if (!PrectiCislo(text, h, duvod)) return std::nullopt;
  if (!jePlatna(h)) {
    if (duvod)
      *duvod = QString(
                   "„%1“ je mimo rozsah částek, se kterými program počítá přesně "
                   "(nejvýše 99 999 999 999,99 kladně i záporně).")
                   .arg(UryvekVstupu(text));
    return std::nullopt;
  }
  return zHodnoty(h);
}

double Castka::hodnota() const {
  // The same steps as the rounding of a stored value, so a stored amount comes back as it was.
  return static_cast<double>(static_cast<long double>(n_) / 10000.0L);
}

QString Castka::text() const {
  static const QLocale cesky(QLocale::Czech, QLocale::CzechRepublic);
  const quint64 abs = n_ < 0 ? 0 - static_cast<quint64>(n_) : static_cast<quint64>(n_);
  QString desetiny = QString::number(abs % 10000).rightJustified(4, u'0');
  while (desetiny.size() > 2 && desetiny.endsWith(u'0')) desetiny.chop(1);
  return (n_ < 0 ? QStringLiteral("-") : QString()) + cesky.toString(abs / 10000) + u',' + desetiny;
}

Castka Castka::zaokrouhlena(int rad) const {
  if (rad <= -4) return *this;
  // 10^19 no longer fits: every amount is then less than half of it and rounds to 0.
  if (rad + 4 > 18) return Castka();
  const qint64 m = mocninaDeseti(rad + 4);
  qint64 q = n_ / m;
  const qint64 r = n_ % m;                      // the sign of n_
  const qint64 zbytek2 = 2 * (r < 0 ? -r : r);  // below 2 * 10^18: no overflow
  const bool nahoru = zbytek2 > m || (zbytek2 == m && q % 2 != 0);
  if (nahoru) q += r < 0 ? -1 : 1;
  qint64 vysledek = 0;
  if (__builtin_mul_overflow(q, m, &vysledek)) return Castka(mez(q < 0));
  return Castka(vysledek);
}

Castka Castka::operator-() const { return Castka(n_ == -kNejvic - 1 ? kNejvic : -n_); }

Castka& Castka::operator+=(Castka b) {
  if (__builtin_add_overflow(n_, b.n_, &n_)) n_ = mez(b.n_ < 0);
  return *this;
}

Castka& Castka::operator-=(Castka b) {
  if (__builtin_sub_overflow(n_, b.n_, &n_)) n_ = mez(b.n_ > 0);
  return *this;
}

Castka operator*(Castka a, qint64 k) {
  qint64 v = 0;
  if (__builtin_mul_overflow(a.n_, k, &v)) return Castka(mez((a.n_ < 0) != (k < 0)));
  return Castka(v);
}
