#include "banka/Symboly.h"

namespace banka {

namespace {

bool jeCislice(QChar c) { return c >= u'0' && c <= u'9'; }

QString bezUvodnichNul(QStringView cislice) {
  qsizetype i = 0;
  while (i < cislice.size() && cislice[i] == u'0') ++i;
  return cislice.mid(i).toString();
}

}  // namespace

std::optional<QString> NormalizovanySymbol(QStringView text) {
  const QStringView t = text.trimmed();
  for (QChar c : t)
    if (!jeCislice(c)) return std::nullopt;
  return bezUvodnichNul(t);
}

SymbolyZTextu NajdiSymboly(QStringView text) {
  SymbolyZTextu vysledek;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i + 1 < n; ++i) {
    // A mark starts a word: "ADVS1" holds none.
    if (i > 0 && text[i - 1].isLetterOrNumber()) continue;
    const QChar a = text[i].toUpper();
    const QChar b = text[i + 1].toUpper();
    if (b != u'S' || (a != u'V' && a != u'S' && a != u'K')) continue;
    qsizetype j = i + 2;
    while (j < n && (text[j] == u':' || text[j] == u'/' || text[j] == u'=' || text[j] == u'.' ||
                     text[j] == u'-' || text[j].isSpace()))
      ++j;
    const qsizetype od = j;
    while (j < n && jeCislice(text[j])) ++j;
    if (j == od || j - od > 10) continue;
    // "VS123abc" is a word, not a symbol.
    if (j < n && text[j].isLetter()) continue;
    QString& cil = a == u'V' ? vysledek.vs : a == u'S' ? vysledek.ss : vysledek.ks;
    if (cil.isEmpty()) cil = bezUvodnichNul(text.mid(od, j - od));
    i = j - 1;
  }
  return vysledek;
}

std::optional<QString> MenaZKodu(int kod) {
  struct Mena {
    int kod;
    const char* zkratka;
  };
  static constexpr Mena kMeny[] = {
      {203, "CZK"}, {978, "EUR"}, {840, "USD"}, {826, "GBP"}, {985, "PLN"}, {348, "HUF"},
      {756, "CHF"}, {752, "SEK"}, {578, "NOK"}, {208, "DKK"}, {946, "RON"}, {975, "BGN"},
      {124, "CAD"}, {36, "AUD"},  {392, "JPY"}, {156, "CNY"}, {949, "TRY"}, {643, "RUB"},
      {980, "UAH"}, {554, "NZD"}, {191, "HRK"}, {703, "SKK"}, {710, "ZAR"}, {344, "HKD"},
      {702, "SGD"}, {376, "ILS"}, {484, "MXN"}, {986, "BRL"}, {356, "INR"}, {410, "KRW"}};
  for (const Mena& m : kMeny)
    if (m.kod == kod) return QString::fromLatin1(m.zkratka);
  return std::nullopt;
}

QString CisloUctu(QStringView sestnactCislic) {
  const QStringView cislice = sestnactCislic.trimmed();
  const qsizetype deleni = cislice.size() > 10 ? cislice.size() - 10 : 0;
  const QString predcisli = bezUvodnichNul(cislice.left(deleni));
  const QString cislo = bezUvodnichNul(cislice.mid(deleni));
  if (cislo.isEmpty() && predcisli.isEmpty()) return {};
  if (predcisli.isEmpty()) return cislo;
  return predcisli + u'-' + (cislo.isEmpty() ? QStringLiteral("0") : cislo);
}

}  // namespace banka
