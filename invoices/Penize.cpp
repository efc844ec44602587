#include "invoices/Penize.h"

#include "common/Castka.h"

// Kept in common/ next to the amount type, so every layer rounds the same way.
double Zaokrouhli(int rad, double hodnota) { return ZaokrouhliBinarne(rad, hodnota); }

double KoeficientDPH(int sazba) {
  if (sazba == 0) return 0.0;
  // In doubles: sazba + 100 as an int overflows for a rate near INT_MAX.
  const double s = sazba;
  return Zaokrouhli(-4, s / (s + 100.0));
}

double ZakladPolozky(double pocetMJ, double cenaMJ) { return Zaokrouhli(-2, pocetMJ * cenaMJ); }

namespace {
double zaokrouhliDPH(double dph, int typVypoctu) {
  switch (static_cast<VypocetDPH>(typVypoctu)) {
    case VypocetDPH::NaJednotky:
      return Zaokrouhli(0, dph);
    case VypocetDPH::Nezaokrouhlovat:
      return Zaokrouhli(-2, dph);
  }
  return dph;
}
}  // namespace

double DPHZeZakladu(double zaklad, int sazba, int typVypoctu) {
  return zaokrouhliDPH(zaklad * sazba / 100.0, typVypoctu);
}

DanPolozky DanPolozkyZeZakladu(double zaklad, int sazba, int typVypoctu, bool prenesenaDan) {
  if (prenesenaDan) return {0.0, zaklad};
  const double dph = DPHZeZakladu(zaklad, sazba, typVypoctu);
  // The sum of two stored amounts is exact only counted in ten-thousandths.
  const auto z = Castka::zHodnoty(zaklad);
  const auto d = Castka::zHodnoty(dph);
  return {dph, z && d ? (*z + *d).hodnota() : zaklad + dph};
}

PolozkaZhora DPHZhora(double brutto, double koeficient, double pocetMJ, int typVypoctu) {
  PolozkaZhora p{};
  p.celkem = Zaokrouhli(-2, brutto);
  p.dph = zaokrouhliDPH(p.celkem * koeficient, typVypoctu);
  // The difference of two amounts in haléře is exact only counted in them.
  const auto celkem = Castka::zHodnoty(p.celkem);
  const auto dph = Castka::zHodnoty(p.dph);
  p.zaklad = celkem && dph ? (*celkem - *dph).hodnota() : p.celkem - p.dph;
  p.pocetMJ = pocetMJ == 0 ? 1.0 : pocetMJ;
  p.cenaMJ = Zaokrouhli(-2, p.zaklad / p.pocetMJ);
  return p;
}

std::optional<double> CastkaFaktury(double soucetPolozek, int zaokrouhleni,
                                    const QString& formaUhrady) {
  switch (static_cast<ZaokrouhleniFaktury>(zaokrouhleni)) {
    case ZaokrouhleniFaktury::NaJednotky:
      return Zaokrouhli(0, soucetPolozek);
    case ZaokrouhleniFaktury::KromePrevodu:
      return Zaokrouhli(formaUhrady == QLatin1String("PP") ? -2 : 0, soucetPolozek);
    case ZaokrouhleniFaktury::Nezaokrouhlovat:
      return Zaokrouhli(-2, soucetPolozek);
  }
  return std::nullopt;
}
