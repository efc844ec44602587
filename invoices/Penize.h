#pragma once
// The money rules: rounding, VAT coefficients and the invoice total. Plain functions, so
// every rule is checked by a table of cases without a database or a window.
#include <QString>
#include <optional>

// Rounds to a multiple of 10^rad, exact halves to even, with an 80-bit quotient.
double Zaokrouhli(int rad, double hodnota);

// VAT coefficient of a rate: rate / (rate + 100) to four places; 0 for rate 0.
double KoeficientDPH(int sazba);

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
