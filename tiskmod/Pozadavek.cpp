/*
 * Turns a report request of the form key|value|key|value into the report's variables, replacing
 * the ones it had.
 */
#include "tiskmod/Pozadavek.h"

#include "report/Sestava.h"

// Splits at every '|' with no escaping: "a||b" gives three tokens, and empty input gives one empty
// token.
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
  tokeny << token;
  return tokeny;
}

void NastavPromenne(report::Sestava& sestava, const QString& pozadavek) {
  if (pozadavek.isEmpty()) return;
  const QStringList tokeny = RozdelPozadavek(pozadavek);
  // The variables are cleared only for a non-empty request. The pairs are added before the
  // odd-count error, so "a|1|b" sets a and then throws for b.
  sestava.vyprazdniPromenne();
  // The values are plain text, never an expression: an apostrophe prints as typed.
  for (qsizetype i = 0; i + 1 < tokeny.size(); i += 2)
    sestava.pridejPromennou(tokeny[i], tokeny[i + 1]);
  if (tokeny.size() % 2 != 0)
    throw report::ChybaSestavy("Požadavek sestavy končí klíčem „" + tokeny.back() +
                               "“ bez hodnoty.");
}
