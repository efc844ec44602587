#include "settings/Nastaveni.h"

#include <algorithm>

#include "settings/IniSoubor.h"

namespace {
const QString kSekce = QStringLiteral("Nastaveni");

// One overload per kind of member, so that a single loop over the entries serves them all.
QString precti(const IniSoubor& ini, const PolozkaNastaveni& p, const QString& vychozi) {
  const QString hodnota = ini.cti(kSekce, QString::fromLatin1(p.klic), vychozi);
  return p.kapacita > 0 ? hodnota.left(p.kapacita) : hodnota;
}
int precti(const IniSoubor& ini, const PolozkaNastaveni& p, int vychozi) {
  return std::clamp(ini.ctiCislo(kSekce, QString::fromLatin1(p.klic), vychozi), p.nejmene,
                    p.nejvice);
}
bool precti(const IniSoubor& ini, const PolozkaNastaveni& p, bool vychozi) {
  return ini.ctiLogicke(kSekce, QString::fromLatin1(p.klic), vychozi);
}

void zapis(IniSoubor& ini, const PolozkaNastaveni& p, const QString& hodnota) {
  ini.zapis(kSekce, QString::fromLatin1(p.klic), hodnota);
}
void zapis(IniSoubor& ini, const PolozkaNastaveni& p, int hodnota) {
  ini.zapisCislo(kSekce, QString::fromLatin1(p.klic), hodnota);
}
void zapis(IniSoubor& ini, const PolozkaNastaveni& p, bool hodnota) {
  ini.zapisLogicke(kSekce, QString::fromLatin1(p.klic), hodnota);
}
}  // namespace

TNastaveni NacistNastaveni(const QString& soubor) {
  const IniSoubor ini = IniSoubor::nacti(soubor);
  const TNastaveni vychozi;
  TNastaveni n;
  for (const PolozkaNastaveni& p : kPolozkyNastaveni)
    std::visit([&](auto pole) { n.*pole = precti(ini, p, vychozi.*pole); }, p.pole);
  return n;
}

void UlozitNastaveni(const QString& soubor, const TNastaveni& n) {
  // The whole file is built in memory and replaced at once, so a failure writes no key.
  IniSoubor ini = IniSoubor::nactiKZapisu(soubor);
  for (const PolozkaNastaveni& p : kPolozkyNastaveni)
    if (p.ukladaSeSNastavenim) std::visit([&](auto pole) { zapis(ini, p, n.*pole); }, p.pole);
  ini.uloz(soubor);
}

void UlozitAktualniRok(const QString& soubor, int rok) {
  IniSoubor ini = IniSoubor::nactiKZapisu(soubor);
  ini.zapisCislo(kSekce, QStringLiteral("AktualniRok"), rok);
  ini.uloz(soubor);
}
