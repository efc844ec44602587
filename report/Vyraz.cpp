#include "report/Vyraz.h"

// Placeholder until the expression language lands.
namespace report {
Vyraz Vyraz::preloz(const QString& text) { throw ChybaVyrazu("Výrazy zatím nejsou: " + text); }
QVariant Vyraz::vyhodnot(KontextVyrazu&) const { return {}; }
QString NaText(const QVariant& hodnota, const FormatZobrazeni&) { return hodnota.toString(); }
QString RozvinText(const QString& text, KontextVyrazu&, const FormatZobrazeni&) { return text; }
}  // namespace report
