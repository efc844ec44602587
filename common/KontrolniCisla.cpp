#include "common/KontrolniCisla.h"

#include <array>

namespace {

// Only ASCII digits: QChar::isDigit would let other scripts' digits through.
bool jeCislice(QChar znak) { return znak >= u'0' && znak <= u'9'; }

bool jsouCislice(QStringView text) {
  for (QChar znak : text)
    if (!jeCislice(znak)) return false;
  return true;
}

// The digits right-aligned under the weights, as if padded with zeros in front.
template <size_t N>
int vazenySoucet(QStringView cislice, const std::array<int, N>& vahy) {
  int soucet = 0;
  const size_t posun = N - static_cast<size_t>(cislice.size());
  for (qsizetype i = 0; i < cislice.size(); ++i)
    soucet += (cislice[i].unicode() - u'0') * vahy[posun + static_cast<size_t>(i)];
  return soucet;
}

constexpr std::array<int, 6> kVahyPredcisli = {10, 5, 8, 4, 2, 1};
constexpr std::array<int, 10> kVahyCisla = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};

int hodnotaZnakuIBAN(QChar znak) {
  if (jeCislice(znak)) return znak.unicode() - u'0';
  const char16_t z = znak.unicode();
  if (z >= u'A' && z <= u'Z') return z - u'A' + 10;
  if (z >= u'a' && z <= u'z') return z - u'a' + 10;
  return -1;
}

bool jePismeno(QChar znak) { return hodnotaZnakuIBAN(znak) >= 10; }

}  // namespace

Platnost PlatnostCislaUctu(const QString& text) {
  const QString ucet = text.trimmed();
  const qsizetype pomlcka = ucet.indexOf(u'-');
  const QStringView predcisli = pomlcka < 0 ? QStringView() : QStringView(ucet).left(pomlcka);
  const QStringView cislo = pomlcka < 0 ? QStringView(ucet) : QStringView(ucet).mid(pomlcka + 1);
  if (pomlcka >= 0 && (predcisli.isEmpty() || predcisli.size() > 6 || !jsouCislice(predcisli)))
    return Platnost::SpatnyTvar;
  if (cislo.isEmpty() || cislo.size() > 10 || !jsouCislice(cislo)) return Platnost::SpatnyTvar;
  int nenulovych = 0;
  for (QChar znak : cislo)
    if (znak != u'0') ++nenulovych;
  if (nenulovych < 2) return Platnost::SpatnyTvar;
  if (vazenySoucet(predcisli, kVahyPredcisli) % 11 != 0) return Platnost::SpatnySoucet;
  if (vazenySoucet(cislo, kVahyCisla) % 11 != 0) return Platnost::SpatnySoucet;
  return Platnost::Platne;
}

Platnost PlatnostSmerovehoKodu(const QString& text) {
  const QString kod = text.trimmed();
  return kod.size() == 4 && jsouCislice(kod) ? Platnost::Platne : Platnost::SpatnyTvar;
}

Platnost PlatnostIBAN(const QString& text) {
  QString iban;
  for (QChar znak : text)
    if (znak != u' ') iban += znak;
  if (iban.size() < 15 || iban.size() > 34) return Platnost::SpatnyTvar;
  if (!jePismeno(iban[0]) || !jePismeno(iban[1]) || !jeCislice(iban[2]) || !jeCislice(iban[3]))
    return Platnost::SpatnyTvar;
  for (QChar znak : iban)
    if (hodnotaZnakuIBAN(znak) < 0) return Platnost::SpatnyTvar;
  // The number is too long for any integer type; its remainder is carried digit by digit.
  const QString preskupeny = iban.mid(4) + iban.left(4);
  int zbytek = 0;
  for (QChar znak : preskupeny) {
    const int hodnota = hodnotaZnakuIBAN(znak);
    zbytek = (hodnota >= 10 ? zbytek * 100 : zbytek * 10) + hodnota;
    zbytek %= 97;
  }
  return zbytek == 1 ? Platnost::Platne : Platnost::SpatnySoucet;
}

Platnost PlatnostICO(const QString& text) {
  const QString ico = text.trimmed();
  if (ico.size() != 8 || !jsouCislice(ico)) return Platnost::SpatnyTvar;
  constexpr std::array<int, 7> kVahy = {8, 7, 6, 5, 4, 3, 2};
  const int kontrolni = (11 - vazenySoucet(QStringView(ico).left(7), kVahy) % 11) % 10;
  return ico[7].unicode() - u'0' == kontrolni ? Platnost::Platne : Platnost::SpatnySoucet;
}
