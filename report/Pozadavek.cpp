/*
 * Builds and takes apart report requests. A request is the common part followed by sections, each
 * starting with kOddelovacSablony. PridejPozadavekSablony appends a section and PozadavekSablony
 * finds one by file name. NastavPromenne reads only the common part, splits it on bars and loads
 * key/value pairs as the report's variables.
 */
#include "report/Pozadavek.h"

#include "report/Sestava.h"

void PridejPozadavekSablony(QString& pozadavek, const QString& souborSablony,
                            const QString& pozadavekSablony) {
  pozadavek += kOddelovacSablony + souborSablony + kOddelovacPozadavku + pozadavekSablony;
}

QString PozadavekSablony(const QString& pozadavek, const QString& souborSablony) {
  const QStringList casti = pozadavek.split(kOddelovacSablony);
  for (qsizetype i = 1; i < casti.size(); ++i) {
    const qsizetype k = casti[i].indexOf(kOddelovacPozadavku);
    // The file name runs up to the first kOddelovacPozadavku, so the template's own request may
    // contain that character again.
    if (k >= 0 && QStringView(casti[i]).left(k).compare(souborSablony, Qt::CaseInsensitive) == 0)
      return casti[i].mid(k + 1);
  }
  // With no matching section, the result is the text before the first separator, which is the
  // common request.
  return casti.first();
}

QStringList RozdelPozadavek(const QString& pozadavek) {
  QStringList tokeny;
  QString token;
  for (QChar c : pozadavek) {
    if (c == u'|') {
      tokeny << token;
      token.clear();
    } else {
      token += c;
    }
  }
  // The last token is added even when empty, so "a|" gives "a" and "".
  tokeny << token;
  return tokeny;
}

void NastavPromenne(report::Sestava& sestava, const QString& celyPozadavek) {
  // Requests of particular templates are for the manager to pick; here the common one counts.
  const QString pozadavek = celyPozadavek.section(kOddelovacSablony, 0, 0);
  if (pozadavek.isEmpty()) return;
  const QStringList tokeny = RozdelPozadavek(pozadavek);
  // Cleared only after the empty case has returned, so a non-empty request replaces all earlier
  // variables.
  sestava.vyprazdniPromenne();
  // The values are plain text, never an expression: an apostrophe prints as typed.
  for (qsizetype i = 0; i + 1 < tokeny.size(); i += 2)
    sestava.pridejPromennou(tokeny[i], tokeny[i + 1]);
  if (tokeny.size() % 2 != 0)
    throw report::ChybaSestavy("Požadavek sestavy končí klíčem „" + tokeny.back() +
                               "“ bez hodnoty.");
}
