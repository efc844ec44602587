// libFuzzer target of the template reader: any bytes are read or refused with ChybaSestavy,
// never with another fault; a template read keeps its very bytes, and reading it again
// finds the same objects.
#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "report/Sablona.h"
#include "report/Sestava.h"

namespace {

[[noreturn]] void selhani(const char* co) {
  std::fprintf(stderr, "fuzz_sablona: %s\n", co);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bajty(reinterpret_cast<const char*>(data), qsizetype(size));
  report::Sestava s;
  try {
    s.nactiText(bajty);
  } catch (const report::ChybaSestavy& e) {
    if (e.text().isEmpty()) selhani("a refusal without a reason");
    if (!s.text().isEmpty() || s.maObjekt(QStringLiteral("Page1")))
      selhani("a refused template left something behind");
    return 0;
  }
  if (s.text() != bajty) selhani("the template's text changed");
  const report::Sablona a = report::prectiSablonu(bajty);
  const report::Sablona b = report::prectiSablonu(s.text());
  if (a.objekty != b.objekty || a.dotazy.size() != b.dotazy.size() ||
      a.strany.size() != b.strany.size() || a.nazev != s.nazev())
    selhani("a second reading differs");
  for (const auto& [jmeno, druh] : a.objekty.asKeyValueRange()) {
    if (!s.maObjekt(jmeno)) selhani("an object is not found by its name");
    if (s.jeDotaz(jmeno) != (druh.compare(QLatin1String("TfrxADOQuery"), Qt::CaseInsensitive) == 0))
      selhani("a query is not told from other objects");
  }
  for (const report::StranaSablony& strana : a.strany) {
    if (!(strana.papir.width() > 0) || !(strana.papir.height() > 0)) selhani("no paper");
    for (const report::Pasmo& p : strana.pasma) {
      if (!(p.vyska >= 0)) selhani("a band of negative height");
      for (const report::Objekt& o : p.objekty)
        if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.sirka) ||
            !std::isfinite(o.vyska) || !(o.pismo.velikostPt > 0))
          selhani("a view without a finite place or a font size");
    }
  }
  return 0;
}
