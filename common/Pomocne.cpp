/*
 * Independent helpers with no shared state: fixed-width zero padding, stripping of accents and
 * control characters, a SQL date literal, and lookups of the current year, the version macros and
 * the effective user's login name.
 */
#include "common/Pomocne.h"

#include <algorithm>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "common/Hodiny.h"

uint16_t RokDnes() { return static_cast<uint16_t>(Hodiny::dnes().year()); }

QString CtiVerziProgramu() {
#if defined(TARVION_VERZE_MAJOR) && defined(TARVION_VERZE_MINOR)
  // Without either macro defined, the version is an empty string.
  return QString::asprintf("%d.%d", TARVION_VERZE_MAJOR, TARVION_VERZE_MINOR);
#else
  return QString();
#endif
}

QString DoplnNulami(const QString& text, int sirka, Doplneni rezim) {
  // A longer text is cut to the width, and a width of zero or less yields an empty string.
  if (text.size() > sirka) return sirka > 0 ? text.left(sirka) : QString();
  const int n = sirka - static_cast<int>(text.size());
  switch (rezim) {
    case Doplneni::Za:
      return text + QString(n, u'0');
    case Doplneni::Napul: {
      // Half the padding, rounded down, goes in front and the rest after: "7" at width 4 gives n =
      // 3, so "07" and then "0700".
      const QString vysledek = QString(n / 2, u'0') + text;
      return vysledek + QString(sirka - vysledek.size(), u'0');
    }
    case Doplneni::Pred:
      return QString(n, u'0') + text;
  }
  return text;
}

QString BezDiakritiky(const QString& text) {
  // Only these letters are replaced; other accented ones (Ů, Ľ, ...) are kept on purpose.
  static const struct {
    char16_t z;
    char16_t na;
  } tabulka[] = {
      {u'Á', u'A'}, {u'Č', u'C'}, {u'Ď', u'D'}, {u'É', u'E'}, {u'Ě', u'E'}, {u'Í', u'I'},
      {u'Ň', u'N'}, {u'Ó', u'O'}, {u'Ř', u'R'}, {u'Š', u'S'}, {u'Ť', u'T'}, {u'Ú', u'U'},
      {u'Ý', u'Y'}, {u'Ž', u'Z'}, {u'á', u'a'}, {u'ä', u'a'}, {u'č', u'c'}, {u'ď', u'd'},
      {u'é', u'e'}, {u'ë', u'e'}, {u'ě', u'e'}, {u'í', u'i'}, {u'ň', u'n'}, {u'ó', u'o'},
      {u'ő', u'o'}, {u'ö', u'o'}, {u'ř', u'r'}, {u'š', u's'}, {u'ť', u't'}, {u'ů', u'u'},
      {u'ú', u'u'}, {u'ű', u'u'}, {u'ü', u'u'}, {u'ý', u'y'}, {u'ž', u'z'},
  };
  QString vysledek = text;
  // Each character is checked against the table in order, and the first match replaces it;
  // characters not listed stay as they are.
  for (QChar& znak : vysledek) {
    for (const auto& radek : tabulka) {
      if (znak.unicode() == radek.z) {
        znak = QChar(radek.na);
        break;
      }
    }
  }
  return vysledek;
}

QChar ZnakLogicke(uint8_t priznak, QChar vychozi) {
  if (priznak == 0) return u'0';
  if (priznak == 1) return u'1';
  return vychozi;
}

QString DatumSQL(const QDate& datum) {
  return QLatin1Char('#') + datum.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
}

QString BezRidicichZnaku(const QString& text) {
  const auto jeRidici = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
  // A text without control characters is returned as it is, without building a copy.
  if (std::none_of(text.begin(), text.end(), jeRidici)) return text;
  QString vysledek;
  vysledek.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!jeRidici(c)) {
      vysledek += c;
    } else if (c == u'\t' || c == u'\n' || c == u'\r') {
      // A CR directly followed by LF counts as one break and yields one space, so "a\r\nb" gives
      // "a b", while "a\n\rb" gives two spaces.
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      vysledek += u' ';
    }
  }
  return vysledek;
}

QString JmenoUzivatele() {
  passwd zaznam{};
  passwd* vysledek = nullptr;
  // Any failed lookup gives "---", including a buffer too small for the record and an entry
  // without a name.
  std::vector<char> buffer(16384);
  if (getpwuid_r(geteuid(), &zaznam, buffer.data(), buffer.size(), &vysledek) != 0 || !vysledek ||
      !vysledek->pw_name)
    return QStringLiteral("---");
  return QString::fromLocal8Bit(vysledek->pw_name).left(256);
}
