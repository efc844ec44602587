#include "banka/Vypis.h"

#include "banka/VypisCamt.h"
#include "banka/VypisGpc.h"
#include "common/Chyba.h"

namespace banka {

namespace {

bool jeMezera(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

Vypis PrectiVypis(const QByteArray& data) {
  qsizetype od = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (od < data.size() && jeMezera(data[od])) ++od;
  const QByteArray zacatek = data.mid(od, 3);

  // XML starts with its declaration or root element; UTF-16 XML is not what banks write.
  if (zacatek.startsWith('<')) return PrectiCamt(data);
  if (zacatek == "074") return PrectiGpc(data);
  if (zacatek == "075")
    throw Chyba(QStringLiteral("Výpisu GPC (ABO) chybí úvodní řádek 074 s účtem a zůstatky."));
  throw Chyba(QStringLiteral("Soubor není bankovním výpisem ve formátu GPC (ABO) ani camt.053."));
}

}  // namespace banka
