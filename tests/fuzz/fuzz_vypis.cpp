// libFuzzer target of the bank statement readers: any bytes are read or refused with a Czech
// reason (Chyba), never with another fault; a statement read has valid amounts, references
// unique within it, symbols of digits only, and reads the same again.
#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "banka/Vypis.h"
#include "common/Chyba.h"

namespace {

[[noreturn]] void selhani(const char* co) {
  std::fprintf(stderr, "fuzz_vypis: %s\n", co);
  std::abort();
}

bool jeSymbol(const QString& s) {
  if (s.startsWith(u'0') || s.size() > 10) return false;
  for (QChar c : s)
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bajty(reinterpret_cast<const char*>(data), qsizetype(size));
  banka::Vypis v;
  try {
    v = banka::PrectiVypis(bajty);
  } catch (const Chyba& c) {
    if (c.text().isEmpty()) selhani("a refusal without a reason");
    return 0;
  }
  QSet<QString> reference;
  for (const banka::PohybVypisu& p : v.pohyby) {
    if (!p.castka.jePlatna()) selhani("an amount out of range");
    if (p.reference.isEmpty()) selhani("a movement without a reference");
    if (reference.contains(p.reference)) selhani("a reference twice in one statement");
    reference.insert(p.reference);
    if (!jeSymbol(p.variabilniSymbol) || !jeSymbol(p.konstantniSymbol) ||
        !jeSymbol(p.specifickySymbol))
      selhani("a symbol that is not digits without leading zeros");
    if (p.mena.isEmpty()) selhani("a movement without a currency");
  }
  if (v.pocatecniZustatek && !v.pocatecniZustatek->jePlatna()) selhani("a balance out of range");
  if (v.konecnyZustatek && !v.konecnyZustatek->jePlatna()) selhani("a balance out of range");

  const banka::Vypis znovu = banka::PrectiVypis(bajty);
  if (znovu.pohyby.size() != v.pohyby.size() || znovu.ucet != v.ucet || znovu.cislo != v.cislo)
    selhani("a second reading differs");
  for (size_t i = 0; i < v.pohyby.size(); ++i)
    if (znovu.pohyby[i].reference != v.pohyby[i].reference ||
        znovu.pohyby[i].castka != v.pohyby[i].castka)
      selhani("a second reading gives other references or amounts");
  return 0;
}
