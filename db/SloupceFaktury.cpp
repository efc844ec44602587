#include "db/SloupceFaktury.h"

#include <cstring>

namespace db {

namespace {
using T = TypSloupce;
using S = SkupinaSloupce;
}  // namespace

// One line per column, in the order of the file. A new column goes last, with the version
// that adds it (and its step in KrokySchematu).
// clang-format off
const std::vector<Sloupec>& SloupceFaktury() {
  static const std::vector<Sloupec> s{
      // jmeno, typ, delka, vlastnosti, skupina, verze, popisek
      {"Id",                T::Id,      0,   kZadna,   S::Klic,      1, nullptr},
      {"Cislo",             T::Text,    16,  kPovinny | kBezVelikosti, S::Doklad, 1, nullptr},
      {"VariabilniSymbol",  T::Text,    11,  kZadna,   S::Doklad,    1, nullptr},
      {"Objednavka",        T::Text,    30,  kZadna,   S::Doklad,    1, nullptr},
      {"Prijemce",          T::Text,    40,  kZadna,   S::Dodani,    1, nullptr},
      {"Vyskladneni",       T::Text,    40,  kZadna,   S::Dodani,    1, nullptr},
      {"FormaUhrady",       T::Text,    2,   kZadna,   S::Platba,    1, nullptr},
      {"DatumPlneni",       T::Datum,   0,   kZadna,   S::Doklad,    1, nullptr},
      {"DatumVystaveni",    T::Datum,   0,   kZadna,   S::Doklad,    1, nullptr},
      {"DatumSplatnosti",   T::Datum,   0,   kZadna,   S::Doklad,    1, nullptr},
      {"DatumUhrady",       T::Datum,   0,   kZadna,   S::Uhrada,    1, nullptr},
      {"Mena",              T::Text,    3,   kZadna,   S::Platba,    1, nullptr},
      {"KodOdberatele",     T::Text,    10,  kZadna,   S::Odberatel, 1, "Kód odběratele"},
      {"Nazev1",            T::Text,    40,  kZadna,   S::Odberatel, 1, "Název 1"},
      {"Nazev2",            T::Text,    40,  kZadna,   S::Odberatel, 1, "Název 2"},
      {"OdpovednaOsoba",    T::Text,    30,  kZadna,   S::Odberatel, 1, "Odpovědná osoba"},
      {"UliceCislo",        T::Text,    30,  kZadna,   S::Odberatel, 1, "Ulice, číslo"},
      {"PSC",               T::Text,    6,   kZadna,   S::Odberatel, 1, "PSČ"},
      {"Mesto",             T::Text,    30,  kZadna,   S::Odberatel, 1, "Město"},
      {"Stat",              T::Text,    20,  kZadna,   S::Odberatel, 1, nullptr},
      {"IC",                T::Text,    8,   kZadna,   S::Odberatel, 1, "IČ"},
      {"DIC",               T::Text,    12,  kZadna,   S::Odberatel, 1, "DIČ"},
      {"Komentar1",         T::Text,    255, kZadna,   S::Komentar,  1, nullptr},
      {"Komentar2",         T::Text,    255, kZadna,   S::Komentar,  1, nullptr},
      {"Castka",            T::Penize,  0,   kZadna,   S::Soucet,    1, nullptr},
      {"Uhrada",            T::Penize,  0,   kZadna,   S::Uhrada,    1, nullptr},
      {"PosledniUpominka",  T::Datum,   0,   kZadna,   S::Uhrada,    3, nullptr},
      {"Id_Opravovana",     T::Cele,    0,   kZadna,   S::Oprava,    4, nullptr},
      {"CisloOpravovane",   T::Text,    16,  kZadna,   S::Oprava,    4, nullptr},
      {"DuvodOpravy",       T::Text,    255, kZadna,   S::Oprava,    4, nullptr},
      {"Kurz",              T::Penize,  0,   kZadna,   S::Kurz,      4, nullptr},
      {"KurzMnozstvi",      T::Cele,    0,   kZadna,   S::Kurz,      4, nullptr},
      {"DatumKurzu",        T::Datum,   0,   kZadna,   S::Kurz,      4, nullptr},
      {"PrenesenaDan",      T::Logicke, 0,   kZadna,   S::Platba,    4, nullptr},
      {"ZakonPrenesene",    T::Cele,    0,   kZadna,   S::Platba,    4, nullptr},
  };
  return s;
}

const std::vector<Sloupec>& SloupcePolozky() {
  static const std::vector<Sloupec> s{
      // jmeno, typ, delka, vlastnosti, skupina, verze, popisek
      {"Id",                T::Id,      0,   kZadna,   S::Klic,      1, nullptr},
      {"Id_Faktura",        T::Cele,    0,   kZadna,   S::Klic,      1, nullptr},
      {"Kod",               T::Text,    10,  kZadna,   S::Popis,     1, nullptr},
      {"OznaceniDodavky",   T::Text,    100, kPovinny, S::Popis,     1, nullptr},
      {"MerJednotka",       T::Text,    3,   kZadna,   S::Cisla,     1, nullptr},
      {"PocetMJ",           T::Realne,  0,   kZadna,   S::Cisla,     1, nullptr},
      {"CenaMJ",            T::Penize,  0,   kZadna,   S::Cisla,     1, nullptr},
      {"CenaBezDPH",        T::Penize,  0,   kZadna,   S::Cisla,     1, nullptr},
      {"SazbaDPH",          T::Cele,    0,   kZadna,   S::Cisla,     1, nullptr},
      {"DPH",               T::Penize,  0,   kZadna,   S::Cisla,     1, nullptr},
      {"CenaCelkem",        T::Penize,  0,   kZadna,   S::Cisla,     1, nullptr},
      {"PouzeText",         T::Logicke, 0,   kZadna,   S::Druh,      1, nullptr},
  };
  return s;
}
// clang-format on

const std::vector<Sloupec>& SloupceTabulky(const QString& tabulka) {
  static const std::vector<Sloupec> zadne;
  if (tabulka.compare(QLatin1String("Faktura"), Qt::CaseInsensitive) == 0) return SloupceFaktury();
  if (tabulka.compare(QLatin1String("Polozky"), Qt::CaseInsensitive) == 0) return SloupcePolozky();
  return zadne;
}

int IndexSloupce(const std::vector<Sloupec>& sloupce, const char* jmeno) {
  for (size_t i = 0; i < sloupce.size(); ++i)
    if (std::strcmp(sloupce[i].jmeno, jmeno) == 0) return int(i);
  return -1;
}

QString SeznamSloupcu(const std::vector<Sloupec>& sloupce) {
  QStringList jmena;
  for (const Sloupec& s : sloupce) jmena << s.nazev();
  return jmena.join(QLatin1String(", "));
}

QStringList SloupceSkupiny(const std::vector<Sloupec>& sloupce, SkupinaSloupce skupina) {
  QStringList jmena;
  for (const Sloupec& s : sloupce)
    if (s.skupina == skupina) jmena << s.nazev();
  return jmena;
}

namespace {

QString deklaracePostgres(const Sloupec& s) {
  QString d = s.nazev() + QLatin1Char(' ');
  switch (s.typ) {
    case TypSloupce::Id:
      d += QLatin1String("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
      break;
    case TypSloupce::Cele:
      d += QLatin1String("INTEGER");
      break;
    case TypSloupce::Text:
      d += QStringLiteral("VARCHAR(%1)").arg(s.delka);
      break;
    case TypSloupce::Datum:
      d += qstrcmp(s.jmeno, "DatumUhrady") == 0 ? QLatin1String("TIMESTAMP(0)")
                                                : QLatin1String("DATE");
      break;
    case TypSloupce::Penize:
      d += QLatin1String("NUMERIC(19,4)");
      break;
    case TypSloupce::Realne:
      d += QLatin1String("DOUBLE PRECISION");
      break;
    case TypSloupce::Logicke:
      d += QStringLiteral("SMALLINT CHECK (%1 IN (0, 1))").arg(s.nazev());
      break;
  }
  if (s.vlastnosti & kBezVelikosti) d += QLatin1String(" COLLATE bez_velikosti");
  if (s.vlastnosti & kPovinny) d += QLatin1String(" NOT NULL");
  return d;
}

}  // namespace

QString DeklaraceSloupce(const Sloupec& s, Stroj stroj) {
  if (stroj == Stroj::Postgres) return deklaracePostgres(s);
  const QString jmeno = s.nazev();
  QString d = jmeno + QLatin1Char(' ');
  switch (s.typ) {
    case TypSloupce::Id:
      d += QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT");
      break;
    case TypSloupce::Cele:
      d += QLatin1String("INTEGER");
      break;
    case TypSloupce::Text:
      d += QStringLiteral("VARCHAR(%1)").arg(s.delka);
      break;
    case TypSloupce::Datum:
      d += QLatin1String("DATETIME");
      break;
    case TypSloupce::Penize:
      d += QLatin1String("CURRENCY");
      break;
    case TypSloupce::Realne:
      d += QLatin1String("DOUBLE");
      break;
    case TypSloupce::Logicke:
      d += QLatin1String("BOOLEAN");
      break;
  }
  if (s.vlastnosti & kPovinny) d += QLatin1String(" NOT NULL");
  if (s.vlastnosti & kBezVelikosti) d += QLatin1String(" COLLATE NOCASE");
  // The file keeps the size also when another tool (the sqlite3 shell) writes to it.
  if (s.typ == TypSloupce::Text)
    d += QStringLiteral(" CHECK (length(%1) <= %2)").arg(jmeno).arg(s.delka);
  return d;
}

QString VytvoreniTabulky(const QString& tabulka, const std::vector<Sloupec>& sloupce,
                        Stroj stroj) {
  QStringList radky;
  for (const Sloupec& s : sloupce) radky << QLatin1String("  ") + DeklaraceSloupce(s, stroj);
  return QLatin1String("CREATE TABLE ") + tabulka + QLatin1String(" (\n") +
         radky.join(QLatin1String(",\n")) + QLatin1String("\n)");
}

QStringList ChybejiciSloupce(const QString& tabulka, const QStringList& sloupceSouboru,
                             int verzeSouboru) {
  return ChybejiciSloupce(SloupceTabulky(tabulka), sloupceSouboru, verzeSouboru);
}

QStringList ChybejiciSloupce(const std::vector<Sloupec>& sloupce, const QStringList& sloupceSouboru,
                             int verzeSouboru) {
  QStringList chybi;
  for (const Sloupec& s : sloupce) {
    if (s.verze > verzeSouboru) continue;
    if (!sloupceSouboru.contains(s.nazev(), Qt::CaseInsensitive)) chybi << s.nazev();
  }
  return chybi;
}

}  // namespace db
