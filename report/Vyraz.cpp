// Vyraz ties the pieces of the expression language together: VyrazTokeny (tokens),
// VyrazPreklad (parser to the tree of VyrazStrom), VyrazVyhodnoceni with VyrazFunkce
// (evaluator), VyrazHodnoty and Porovnani (values and their order), VyrazFormaty (formats
// and NaText), VyrazText (RozvinText).
#include "report/Vyraz.h"

#include "report/VyrazStrom.h"

namespace report {

Vyraz Vyraz::preloz(const QString& text) {
  jazyk::Ptr koren = jazyk::PrelozStrom(text);
  return Uzel::zUzlu(text, std::move(koren));
}

QVariant Vyraz::vyhodnot(KontextVyrazu& kontext) const {
  if (!koren_) return {};
  return jazyk::VyhodnotStrom(*koren_, text_, kontext);
}

}  // namespace report
