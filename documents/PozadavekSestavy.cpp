#include "documents/PozadavekSestavy.h"

#include "settings/Nastaveni.h"

namespace {
QString hodnota(const QString& text) {
  QString h = text;
  return h.replace(u'|', QChar(0x00A6));
}
QString priznak(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
}  // namespace

void PridejPar(QString& pozadavek, const QString& klic, const QString& h) {
  pozadavek += u'|' + klic + u'|' + hodnota(h);
}

QString PozadavekSestavy(const TNastaveni& n, const QString& cisloDokladu,
                         const QString& sestavaSoubor, const QString& nadpis, int idFaktury) {
  QString p = QStringLiteral("IdFaktury|") + QString::number(idFaktury);
  PridejPar(p, "CisloDokladu", cisloDokladu);
  PridejPar(p, "SestavaSoubor", sestavaSoubor);
  PridejPar(p, "SestavaNadpis", nadpis);
  const std::pair<const char*, const QString*> profil[] = {{"NazevSubjektu", &n.NazevSubjektu},
                                                           {"Nazev2", &n.Nazev2},
                                                           {"Ulice", &n.Ulice},
                                                           {"Cislo", &n.Cislo},
                                                           {"PSC", &n.PSC},
                                                           {"Mesto", &n.Mesto},
                                                           {"Stat", &n.Stat},
                                                           {"IC", &n.IC},
                                                           {"DIC", &n.DIC},
                                                           {"Registrace", &n.Registrace},
                                                           {"Banka", &n.Banka},
                                                           {"CisloUctu", &n.CisloUctu},
                                                           {"SmerovyKod", &n.SmerovyKod},
                                                           {"IBAN", &n.IBAN},
                                                           {"BIC", &n.BIC},
                                                           {"Tel", &n.Tel},
                                                           {"Mobil", &n.Mobil},
                                                           {"Email", &n.Email},
                                                           {"WWW", &n.WWW},
                                                           {"Osoba", &n.Osoba}};
  for (const auto& [klic, pole] : profil) PridejPar(p, klic, *pole);
  PridejPar(p, "AktualniRok", QString::number(n.AktualniRok));
  PridejPar(p, "VychoziMena", n.VychoziMena);
  PridejPar(p, "CZK_na_Kc", priznak(n.CZK_na_Kc));
  PridejPar(p, "Platce", priznak(n.Platce));
  PridejPar(p, "SazbaDPH1", QString::number(n.SazbaDPH1));
  PridejPar(p, "SazbaDPH2", QString::number(n.SazbaDPH2));
  PridejPar(p, "SazbaDPH3", QString::number(n.SazbaDPH3));
  PridejPar(p, "TypVypoctuDPH", QString::number(n.TypVypoctuDPH));
  PridejPar(p, "ZaokrouhlFakturu", QString::number(n.ZaokrouhlFakturu));
  return p;
}
