#pragma once
// The settings record and its file: section "Nastaveni" of "Tarvion.ini".
#include <QString>
#include <variant>

struct TNastaveni {
  QString NazevSubjektu;
  QString Nazev2;
  QString Ulice;
  QString Cislo;
  QString PSC;  // at most 6
  QString Mesto;
  QString Stat;
  QString IC;
  QString DIC;
  QString Registrace;
  QString Banka;
  QString CisloUctu;   // at most 17
  QString SmerovyKod;  // at most 4
  QString IBAN;
  QString BIC;
  QString Tel;
  QString Mobil;
  QString Email;
  QString WWW;
  QString Osoba;
  int AktualniRok = 2017;
  QString Prefix;               // at most 8
  QString VychoziMena = "CZK";  // at most 3
  bool CZK_na_Kc = true;
  QString VychoziFormaUhrady = "PP";  // at most 2
  int VychoziDobaSplatnosti = 14;
  bool Platce = false;
  int SazbaDPH1 = 21;
  int SazbaDPH2 = 15;
  int SazbaDPH3 = 10;
  int TypVypoctuDPH = 0;
  int ZaokrouhlFakturu = 0;
  int TypPredlohy = 0;
};

// One key of the file. The member's type says how the value is stored: text, integer, or
// boolean as an integer.
struct PolozkaNastaveni {
  const char* klic;
  std::variant<QString TNastaveni::*, int TNastaveni::*, bool TNastaveni::*> pole;
  int kapacita = 0;  // characters kept on reading a text; 0 keeps all
  bool ukladaSeSNastavenim = true;
};

// In the order UlozitNastaveni writes them, which is the order keys missing from the file
// are appended in.
inline constexpr PolozkaNastaveni kPolozkyNastaveni[] = {
    {"NazevSubjektu", &TNastaveni::NazevSubjektu},
    {"Nazev2", &TNastaveni::Nazev2},
    {"Ulice", &TNastaveni::Ulice},
    {"Cislo", &TNastaveni::Cislo},
    {"PSC", &TNastaveni::PSC, 6},
    {"Mesto", &TNastaveni::Mesto},
    {"Stat", &TNastaveni::Stat},
    {"IC", &TNastaveni::IC},
    {"DIC", &TNastaveni::DIC},
    {"Registrace", &TNastaveni::Registrace},
    {"Banka", &TNastaveni::Banka},
    {"CisloUctu", &TNastaveni::CisloUctu, 17},
    {"SmerovyKod", &TNastaveni::SmerovyKod, 4},
    {"IBAN", &TNastaveni::IBAN},
    {"BIC", &TNastaveni::BIC},
    {"Tel", &TNastaveni::Tel},
    {"Mobil", &TNastaveni::Mobil},
    {"Email", &TNastaveni::Email},
    {"WWW", &TNastaveni::WWW},
    {"Osoba", &TNastaveni::Osoba},
    // Files may spell it "prefix"; keys ignore case, so this entry reads either.
    {"Prefix", &TNastaveni::Prefix, 8},
    {"VychoziFormaUhrady", &TNastaveni::VychoziFormaUhrady, 2},
    {"VychoziDobaSplatnosti", &TNastaveni::VychoziDobaSplatnosti},
    {"VychoziMena", &TNastaveni::VychoziMena, 3},
    {"CZK_na_Kc", &TNastaveni::CZK_na_Kc},
    {"Platce", &TNastaveni::Platce},
    {"SazbaDPH1", &TNastaveni::SazbaDPH1},
    {"SazbaDPH2", &TNastaveni::SazbaDPH2},
    {"SazbaDPH3", &TNastaveni::SazbaDPH3},
    {"TypVypoctuDPH", &TNastaveni::TypVypoctuDPH},
    {"ZaokrouhlFakturu", &TNastaveni::ZaokrouhlFakturu},
    {"TypPredlohy", &TNastaveni::TypPredlohy},
    // The year has a save of its own, UlozitAktualniRok; UlozitNastaveni leaves it as stored.
    {"AktualniRok", &TNastaveni::AktualniRok, 0, false},
};

// Reads every key with its default and capacity; a missing or unreadable file gives the
// defaults. AktualniRok is returned as stored (the caller raises it to 2015).
TNastaveni NacistNastaveni(const QString& soubor);
// Writes every entry but AktualniRok. Throws Chyba("Unable to write to " + soubor); the old
// file is then left as it was.
void UlozitNastaveni(const QString& soubor, const TNastaveni& nastaveni);
// Writes AktualniRok alone, the same way.
void UlozitAktualniRok(const QString& soubor, int rok);
