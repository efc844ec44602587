#include "documents/CisloSlovy.h"

#include "common/Chyba.h"

namespace {

// Words by position from the right (units … millions) and digit; the grammar of jeden/dva,
// tisíc/tisíce and milion/miliony/milionů lives in the table. Cells a teen rule always
// takes first are empty.
const char* const kSlova[7][10] = {
    {"", "jedna", "dvě", "tři", "čtyři", "pět", "šest", "sedm", "osm", "devět"},
    {"", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát", "osmdesát",
     "devadesát"},
    {"", "jednosto", "dvěstě", "třista", "čtyřista", "pětset", "šestset", "sedmset", "osmset",
     "devětset"},
    {"tisíc", "jedentisíc", "dvatisíce", "třitisíce", "čtyřitisíce", "pěttisíc", "šesttisíc",
     "sedmtisíc", "osmtisíc", "devěttisíc"},
    {"", "", "dvacet", "třicet", "čtyřicet", "padesát", "šedesát", "sedmdesát", "osmdesát",
     "devadesát"},
    {"", "jednosto", "dvěstě", "třista", "čtyřista", "pětset", "šestset", "sedmset", "osmset",
     "devětset"},
    {"", "jedenmilion", "dvamiliony", "třimiliony", "čtyřimiliony", "pětmilionů", "šestmilionů",
     "sedmmilionů", "osmmilionů", "devětmilionů"},
};

const char* const kNactky[10] = {"deset",   "jedenáct", "dvanáct",  "třináct", "čtrnáct",
                                 "patnáct", "šestnáct", "sedmnáct", "osmnáct", "devatenáct"};

QString slovo(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

QString CisloSlovy(int cislo) {
  if (cislo == 0) return QStringLiteral("nula");
  const QString s = QString::number(cislo);
  const int delka = int(s.size());
  if (delka > 7) return s;
  if (cislo < 0) throw Chyba("Zápornou částku " + s + " nelze vyjádřit slovy.");

  // 1-based positions as the rules are stated: i runs over the digits from the left.
  auto znak = [&s](int i) { return s.at(i - 1); };
  QString vysledek;
  int i = 1;
  while (i <= delka) {
    if (i == delka - 1 && znak(i) == u'1') {
      vysledek += slovo(kNactky[znak(i + 1).digitValue()]);
      break;
    }
    if (delka == 7 && i == 4 && znak(i) == u'0') {
      vysledek += slovo("tisíc");
      ++i;
      continue;
    }
    if (i == delka - 4 && znak(i) == u'1') {
      vysledek += slovo(kNactky[znak(i + 1).digitValue()]) + slovo("tisíc");
      i += 2;
      continue;
    }
    vysledek += slovo(kSlova[delka - i][znak(i).digitValue()]);
    ++i;
  }
  // Millions with an empty thousands group: the "tisíc" the rules appended is not spoken.
  if (delka == 7 && s.mid(1, 3) == QStringLiteral("000")) {
    const qsizetype kde = vysledek.indexOf(slovo("tisíc"));
    if (kde >= 0) vysledek.remove(kde, 5);
  }
  return vysledek;
}
