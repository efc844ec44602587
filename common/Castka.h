#pragma once
// An amount of money as a whole count of ten-thousandths: sums, differences and multiples are
// exact, whatever their order. Doubles come in only from storage and from the rules that
// compute in binary, and go out only to be stored or shown.
#include <QString>
#include <QtGlobal>
#include <optional>

// Rounds to a multiple of 10^rad, exact halves to even, with an 80-bit quotient: the stored
// amounts were rounded that way (0.375 → 0.37, 2.675 → 2.67, 0.135 → 0.14 at two places).
double ZaokrouhliBinarne(int rad, double hodnota);

class Castka {
 public:
  // The largest count either sign: 99,999,999,999.9999. A double still tells every
  // ten-thousandth apart up to about 9 * 10^11, and no invoice comes near.
  static constexpr qint64 kNejvetsiDesetitisiciny = 999'999'999'999'999;
  static constexpr double kNejvetsiHodnota = 99'999'999'999.9999;

  constexpr Castka() = default;
  static constexpr Castka zDesetitisicin(qint64 n) { return Castka(n); }
  // A stored value to the nearest ten-thousandth (halves away from zero); nothing for one
  // that is not finite or lies beyond kNejvetsiHodnota.
  static std::optional<Castka> zHodnoty(double hodnota);
  // A result the rules computed in binary, rounded to 10^rad (rad >= -4) exactly as
  // ZaokrouhliBinarne does, so the amount is bit for bit the one stored so far.
  static std::optional<Castka> zBinarni(int rad, double hodnota);
  // Text typed in the Czech manner (see PrectiCislo), to the nearest ten-thousandth; nothing,
  // with the Czech reason in *duvod, for text that is no number or an amount out of range.
  static std::optional<Castka> zTextu(const QString& text, QString* duvod = nullptr);
  static bool jePlatna(double hodnota);

  constexpr qint64 desetitisiciny() const { return n_; }
  // The double stored for this amount: the nearest one to n / 10000.
  double hodnota() const;
  // "1 234,50", "-0,0001": thousands grouped as FormatPenize does, at least two places and
  // no more than the amount needs.
  QString text() const;
  constexpr bool jePlatna() const {
    return n_ >= -kNejvetsiDesetitisiciny && n_ <= kNejvetsiDesetitisiciny;
  }

  // To a multiple of 10^rad, exact halves to even, on the exact count. The largest amounts
  // round up to a hundred billion, which is out of range.
  Castka zaokrouhlena(int rad) const;

  // A result beyond the 64-bit count stays at its limit, so it is never valid again.
  Castka operator-() const;
  Castka& operator+=(Castka b);
  Castka& operator-=(Castka b);
  friend Castka operator+(Castka a, Castka b) { return a += b; }
  friend Castka operator-(Castka a, Castka b) { return a -= b; }
  friend Castka operator*(Castka a, qint64 k);
  friend Castka operator*(qint64 k, Castka a) { return a * k; }

  friend constexpr bool operator==(Castka a, Castka b) { return a.n_ == b.n_; }
  friend constexpr bool operator!=(Castka a, Castka b) { return a.n_ != b.n_; }
  friend constexpr bool operator<(Castka a, Castka b) { return a.n_ < b.n_; }
  friend constexpr bool operator<=(Castka a, Castka b) { return a.n_ <= b.n_; }
  friend constexpr bool operator>(Castka a, Castka b) { return a.n_ > b.n_; }
  friend constexpr bool operator>=(Castka a, Castka b) { return a.n_ >= b.n_; }

 private:
  constexpr explicit Castka(qint64 n) : n_(n) {}
  qint64 n_ = 0;
};
