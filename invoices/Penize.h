#pragma once
// The money rules: rounding, VAT coefficients and the invoice total. Plain functions, so
// every rule is checked by a table of cases without a database or a window.
#include <QString>
#include <optional>

// Rounds to a multiple of 10^rad, exact halves to even, with an 80-bit quotient.
double Zaokrouhli(int rad, double hodnota);

// VAT coefficient of a rate: rate / (rate + 100) to four places; 0 for rate 0.
double KoeficientDPH(int sazba);

// The setting "TypVypoctuDPH": how an item's VAT is rounded.
enum class VypocetDPH {
  NaJednotky = 0,       // whole units of the currency
  Nezaokrouhlovat = 1,  // to the haléř; any other stored value leaves the VAT as computed
};

// The item base `CenaBezDPH`: quantity times unit price to the haléř.
double ZakladPolozky(double pocetMJ, double cenaMJ);
// The item VAT from its base at a rate in percent, rounded by typVypoctu.
double DPHZeZakladu(double zaklad, int sazba, int typVypoctu);

// An item's VAT and total from its base, as SpocitejDPH stores them.
struct DanPolozky {
  double dph;
  double celkem;
};
// At the rate, the VAT rounded by typVypoctu; under reverse charge (prenesenaDan: the
// customer pays the VAT) none, and the total is the base.
DanPolozky DanPolozkyZeZakladu(double zaklad, int sazba, int typVypoctu, bool prenesenaDan);

// The item's amounts taken back from a gross amount ("DPH zhora").
struct PolozkaZhora {
  double pocetMJ;  // 1 when the item had none (or 0)
  double cenaMJ;   // base / quantity to the haléř; times the quantity it need not give the base
  double zaklad;
  double dph;
  double celkem;  // the gross amount to the haléř
};
// koeficient: that of the item's rate among the three configured ones, 0 for any other rate
// (which then carries no VAT).
PolozkaZhora DPHZhora(double brutto, double koeficient, double pocetMJ, int typVypoctu);

// The setting "ZaokrouhlFakturu": how the sum of the items becomes the invoice total.
enum class ZaokrouhleniFaktury {
  NaJednotky = 0,       // whole units of the currency for every payment form
  KromePrevodu = 1,     // whole units, except "PP" (bank transfer): to the haléř
  Nezaokrouhlovat = 2,  // to the haléř
};

// The invoice total `Castka` of an item sum under the stored rounding setting and the
// invoice's payment form (compared exactly: "pp" is not "PP"). No value for a setting the
// program does not know: the stored total is then left as it is.
std::optional<double> CastkaFaktury(double soucetPolozek, int zaokrouhleni,
                                    const QString& formaUhrady);
