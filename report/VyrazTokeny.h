#pragma once
// The tokens of the expression language: numbers (with a decimal point, or a decimal comma
// where a comma separates nothing), 'texts' joined with #codes, names, "quoted" field names,
// brackets and operators. Internal to the report engine.
#include <QString>
#include <QVariant>

namespace report::jazyk {

enum class T {
  Konec,
  Cislo,
  Text,
  Nazev,
  Uvozovky,
  LZ,
  PZ,
  LH,
  PH,
  Carka,
  Tecka,
  Plus,
  Minus,
  Krat,
  Lomeno,
  Rovno,
  Ruzne,
  Mensi,
  Vetsi,
  MensiRovno,
  VetsiRovno
};

struct Token {
  T druh = T::Konec;
  qsizetype zacatek = 0, konec = 0;
  QVariant hodnota;  // Cislo, Text
  QString text;      // Nazev, Uvozovky
};

inline bool zacinaNazev(QChar c) { return c.isLetter() || c == u'_'; }
inline bool pokracujeNazev(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The token that starts at `odkud` or after the blanks there; T::Konec at the text's end.
// `carkaJeDesetinna` tells whether "1,5" is one number (outside argument lists) or two.
// Throws ChybaVyrazu for a character or number the language does not know.
Token CtiToken(const QString& text, qsizetype odkud, bool carkaJeDesetinna);

}  // namespace report::jazyk
