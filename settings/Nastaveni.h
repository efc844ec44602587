#pragma once
// The settings record and its file: section "Nastaveni" of "Tarvion.ini".
#include <QString>
#include <climits>
#include <variant>

#include "common/Pomocne.h"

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
  int AktualniRok = RokDnes();  // a new user starts in this year, not in a fixed one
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
  QString PrefixOpravy = "OD";  // the corrective tax documents' series, at most 8
};

// One key of the file. The member's type says how the value is stored: text, integer, or
// boolean as an integer.
struct PolozkaNastaveni {
  const char* klic;
  std::variant<QString TNastaveni::*, int TNastaveni::*, bool TNastaveni::*> pole;
  int kapacita = 0;  // characters kept on reading a text; 0 keeps all
  bool ukladaSeSNastavenim = true;
  // An integer read from the file is held to what the configuration dialog allows, so that
  // a hand-edited value cannot break the arithmetic; the file keeps what it holds.
  int nejmene = INT_MIN;
  int nejvice = INT_MAX;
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
    {"VychoziDobaSplatnosti", &TNastaveni::VychoziDobaSplatnosti, 0, true, 0, 90},
    {"VychoziMena", &TNastaveni::VychoziMena, 3},
    {"CZK_na_Kc", &TNastaveni::CZK_na_Kc},
    {"Platce", &TNastaveni::Platce},
    {"SazbaDPH1", &TNastaveni::SazbaDPH1, 0, true, 1, 99},
    {"SazbaDPH2", &TNastaveni::SazbaDPH2, 0, true, 1, 99},
    {"SazbaDPH3", &TNastaveni::SazbaDPH3, 0, true, 1, 99},
    {"TypVypoctuDPH", &TNastaveni::TypVypoctuDPH},
    {"ZaokrouhlFakturu", &TNastaveni::ZaokrouhlFakturu},
    {"TypPredlohy", &TNastaveni::TypPredlohy},
    {"PrefixOpravy", &TNastaveni::PrefixOpravy, 8},
    // The year has a save of its own, UlozitAktualniRok; UlozitNastaveni leaves it as stored.
    {"AktualniRok", &TNastaveni::AktualniRok, 0, false, 2015, 9999},
};

// Reads every key with its default, capacity and range; a missing or unreadable file gives
// the defaults.
TNastaveni NacistNastaveni(const QString& soubor);
// Writes every entry but AktualniRok. Throws Chyba("Unable to write to " + soubor); the old
// file is then left as it was.
void UlozitNastaveni(const QString& soubor, const TNastaveni& nastaveni);
// Writes AktualniRok alone, the same way.
void UlozitAktualniRok(const QString& soubor, int rok);
