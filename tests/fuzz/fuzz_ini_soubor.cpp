// libFuzzer target of the settings file: any bytes parse and are read, a file parsed and left
// alone gives back its very bytes, and a write touches only its own line and reads back.
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <variant>

#include "settings/IniSoubor.h"
#include "settings/Nastaveni.h"

namespace {

[[noreturn]] void selhani(const char* co) {
  std::fprintf(stderr, "fuzz_ini_soubor: %s\n", co);
  std::abort();
}

// Lines with their line breaks, so that equal lines are equal bytes.
QList<QByteArray> radky(const QByteArray& bajty) {
  QList<QByteArray> vysledek;
  qsizetype od = 0;
  while (od < bajty.size()) {
    const qsizetype lf = bajty.indexOf('\n', od);
    const qsizetype po = lf < 0 ? bajty.size() : lf + 1;
    vysledek << bajty.mid(od, po - od);
    od = po;
  }
  return vysledek;
}

// One write changes one line, or adds a line (its neighbour may gain the line break it
// lacked), or adds a section with a blank line before it. Everything else stays as it was.
void jenJedenRadek(const QByteArray& pred, const QByteArray& po) {
  const QList<QByteArray> a = radky(pred);
  const QList<QByteArray> b = radky(po);
  qsizetype zacatek = 0;
  while (zacatek < a.size() && zacatek < b.size() && a[zacatek] == b[zacatek]) ++zacatek;
  qsizetype konec = 0;
  while (konec < a.size() - zacatek && konec < b.size() - zacatek &&
         a[a.size() - 1 - konec] == b[b.size() - 1 - konec])
    ++konec;
  if (a.size() - zacatek - konec > 1 || b.size() - zacatek - konec > 4)
    selhani("a write changed lines it had nothing to do with");
}

// A name that the file format keeps as it is (no blanks, brackets, ';' or '=').
QString jednoducheJmeno(const QByteArray& vstup) {
  QString jmeno;
  for (char c : vstup.left(24)) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
      jmeno += QChar(c);
  }
  return jmeno;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray vstup(reinterpret_cast<const char*>(data), qsizetype(size));
  const IniSoubor ini = IniSoubor::zBajtu(vstup);
  if (ini.bajty() != vstup) selhani("bajty() of a file left alone differ from the input");

  // Every key the program reads, the way its kind is read.
  for (const PolozkaNastaveni& p : kPolozkyNastaveni) {
    const QString klic = QString::fromLatin1(p.klic);
    if (std::holds_alternative<QString TNastaveni::*>(p.pole))
      ini.cti("Nastaveni", klic, "?");
    else if (std::holds_alternative<int TNastaveni::*>(p.pole))
      ini.ctiCislo("Nastaveni", klic, -1);
    else
      ini.ctiLogicke("Nastaveni", klic, true);
  }
  const QString klic = jednoducheJmeno(vstup);
  ini.cti(klic, klic, {});
  ini.ctiCislo("", klic, 0);

  IniSoubor zmeneny = ini;
  const QString prefix = QString::fromUtf8("FA'Ústí");
  zmeneny.zapis("Nastaveni", "Prefix", prefix);
  jenJedenRadek(vstup, zmeneny.bajty());
  if (zmeneny.cti("Nastaveni", "prefix", {}) != prefix) selhani("a written value reads otherwise");
  if (IniSoubor::zBajtu(zmeneny.bajty()).cti("Nastaveni", "Prefix", {}) != prefix)
    selhani("a written value reads otherwise from the bytes written");

  zmeneny.zapisCislo("Nastaveni", "ZaokrouhlFakturu", 2);
  zmeneny.zapisLogicke("Tisk", "Nahled", true);
  if (!klic.isEmpty()) zmeneny.zapis(klic, klic, "A\nB");
  const IniSoubor znovu = IniSoubor::zBajtu(zmeneny.bajty());
  if (znovu.ctiCislo("Nastaveni", "ZaokrouhlFakturu", 0) != 2 ||
      !znovu.ctiLogicke("tisk", "nahled", false) ||
      (!klic.isEmpty() && znovu.cti(klic, klic, {}) != "A B") ||
      znovu.cti("Nastaveni", "Prefix", {}) != prefix)
    selhani("written values read otherwise from the bytes written");
  return 0;
}
