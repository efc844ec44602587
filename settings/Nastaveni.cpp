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

// The record holds a number out of range as its bound and a text beyond its capacity cut
// short. Unless the user changed the value, the file keeps what it held: a save of another
// setting must not quietly turn a stored rate of 0 into 1.
void zapis(IniSoubor& ini, const PolozkaNastaveni& p, const QString& hodnota) {
  const QString klic = QString::fromLatin1(p.klic);
  const QString ulozeno = ini.cti(kSekce, klic, QString());
  if (p.kapacita > 0 && ulozeno.size() > p.kapacita && ulozeno.left(p.kapacita) == hodnota) return;
  ini.zapis(kSekce, klic, hodnota);
}
void zapis(IniSoubor& ini, const PolozkaNastaveni& p, int hodnota) {
  const QString klic = QString::fromLatin1(p.klic);
  const int ulozeno = ini.ctiCislo(kSekce, klic, hodnota);
  if (ulozeno != hodnota && std::clamp(ulozeno, p.nejmene, p.nejvice) == hodnota) return;
  ini.zapisCislo(kSekce, klic, hodnota);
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
