/*
 * Turns the expression text into one token at a time: the parser calls CtiToken with the end of
 * the previous token, so no token list is kept and lexing can restart at any offset. CteckaTokenu
 * is built for that one call and carries the comma rule to lexujCislo, where it decides whether
 * digit, comma, digit is one number. Numbers become qlonglong or double, texts are decoded into
 * their QString, and names and quoted names keep their raw characters. Each fault throws through
 * chybaVe with the offset of the offending character.
 */
#include "report/VyrazTokeny.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "report/VyrazHodnoty.h"

namespace report::jazyk {

namespace {

class CteckaTokenu {
 public:
  CteckaTokenu(const QString& text, bool carkaSmi) : t_(text), carkaSmi_(carkaSmi) {}

  // Blanks are skipped first, so zacatek points past them. At the end the token is Konec with an
  // empty span; otherwise the span starts one character long and grows where needed.
  Token lexuj(qsizetype p) const {
    const qsizetype n = t_.size();
    while (p < n && t_.at(p).isSpace()) ++p;
    Token k;
    k.zacatek = p;
    k.konec = p + 1;
    if (p >= n) {
      k.konec = p;
      return k;
    }
    const QChar c = t_.at(p);
    const QChar za = p + 1 < n ? t_.at(p + 1) : QChar();
    if (jeCislice(c)) return lexujCislo(p);
    // A "#" followed by a digit starts a character code, which counts as text, e.g. #13.
    if (c == u'\'' || (c == u'#' && jeCislice(za))) return lexujText(p);
    if (zacinaNazev(c)) {
      qsizetype j = p + 1;
      while (j < n && pokracujeNazev(t_.at(j))) ++j;
      // A "#" directly after a name belongs to it, so "Page#" is one name and is not read as a
      // character code.
      if (j < n && t_.at(j) == u'#') ++j;
      k.druh = T::Nazev;
      k.konec = j;
      k.text = t_.mid(p, j - p);
      return k;
    }
    // A quoted name runs to the next double quote; the token's text excludes both quotes, and
    // there is no escape for a quote inside.
    if (c == u'"') {
      const qsizetype konec = t_.indexOf(u'"', p + 1);
      if (konec < 0) chyba(QStringLiteral("Chybí uzavírací „\"“"), p);
      k.druh = T::Uvozovky;
      k.konec = konec + 1;
      k.text = t_.mid(p + 1, konec - p - 1);
      return k;
    }
    switch (c.unicode()) {
      case '(':
        k.druh = T::LZ;
        break;
      case ')':
        k.druh = T::PZ;
        break;
      case '[':
        k.druh = T::LH;
        break;
      case ']':
        k.druh = T::PH;
        break;
      case ',':
        k.druh = T::Carka;
        break;
      case '.':
        k.druh = T::Tecka;
        break;
      case '+':
        k.druh = T::Plus;
        break;
      case '-':
        k.druh = T::Minus;
        break;
      case '*':
        k.druh = T::Krat;
        break;
      case '/':
        k.druh = T::Lomeno;
        break;
      case '=':
        k.druh = T::Rovno;
        break;
      case '<':
        k.druh = za == u'>' ? T::Ruzne : (za == u'=' ? T::MensiRovno : T::Mensi);
        // The bool adds one for "<>" and "<=", which are two characters long.
        k.konec += k.druh != T::Mensi;
        break;
      case '>':
        k.druh = za == u'=' ? T::VetsiRovno : T::Vetsi;
        k.konec += k.druh != T::Vetsi;
        break;
      default:
        // Any other character, such as "@" or a "#" not followed by a digit, is an error.
        chyba(QStringLiteral("Neočekávaný znak %1").arg(citace(QString(c))), p);
    }
    return k;
  }

 private:
  // Digits with a decimal point, or a decimal comma where a comma separates nothing; an exponent.
  Token lexujCislo(qsizetype p) const {
    const qsizetype n = t_.size();
    qsizetype j = p;
    while (j < n && jeCislice(t_.at(j))) ++j;
    bool cele = true;
    const bool carkaSmi = carkaSmi_;
    if (j + 1 < n && (t_.at(j) == u'.' || (carkaSmi && t_.at(j) == u',')) &&
        jeCislice(t_.at(j + 1))) {
      cele = false;
      for (++j; j < n && jeCislice(t_.at(j));) ++j;
    }
    if (j < n && (t_.at(j) == u'e' || t_.at(j) == u'E')) {
      qsizetype e = j + 1;
      if (e < n && (t_.at(e) == u'+' || t_.at(e) == u'-')) ++e;
      if (e < n && jeCislice(t_.at(e))) {
        cele = false;
        for (j = e; j < n && jeCislice(t_.at(j));) ++j;
      }
    }
    Token k;
    k.druh = T::Cislo;
    k.zacatek = p;
    k.konec = j;
    // The comma becomes a dot so that both forms parse with the C locale.
    const QString text = t_.mid(p, j - p).replace(u',', u'.');
    bool ok = false;
    // A number without a fraction or exponent is tried as qlonglong first. One too big for it,
    // such as 9223372036854775808, falls back to double. A number like 1e999 that gives infinity
    // is refused.
    if (cele) {
      const qlonglong i = text.toLongLong(&ok);
      if (ok) k.hodnota = i;
    }
    if (!ok) {
      const double d = QLocale::c().toDouble(text, &ok);
      if (!ok || !std::isfinite(d))
        chyba(QStringLiteral("Číslo %1 je mimo rozsah").arg(citace(t_.mid(p, j - p))), p);
      k.hodnota = d;
    }
    return k;
  }

  // 'text' with '' for an apostrophe, joined with character codes: 'a'#13#10'b'.
  Token lexujText(qsizetype p) const {
    const qsizetype n = t_.size();
    QString s;
    qsizetype j = p;
    for (;;) {
      if (j < n && t_.at(j) == u'\'') {
        const qsizetype zacatek = j++;
        for (;;) {
          if (j >= n) chyba(QStringLiteral("Neukončený text, chybí „'“"), zacatek);
          if (t_.at(j) == u'\'') {
            if (j + 1 < n && t_.at(j + 1) == u'\'') {
              s += u'\'';
              j += 2;
              continue;
            }
            ++j;
            break;
          }
          s += t_.at(j++);
        }
      } else if (j + 1 < n && t_.at(j) == u'#' && jeCislice(t_.at(j + 1))) {
        const qsizetype zacatek = j++;
        char32_t kod = 0;
        while (j < n && jeCislice(t_.at(j))) {
          // Capping at 0x110000 keeps a long run of digits from overflowing while still failing
          // the range check below.
          kod = std::min<char32_t>(kod * 10 + char32_t(t_.at(j).unicode() - '0'), 0x110000);
          ++j;
        }
        // Refuses code 0, values beyond Unicode and surrogate codes.
        if (kod == 0 || kod >= 0x110000 || (kod >= 0xD800 && kod <= 0xDFFF))
          chyba(QStringLiteral("Neplatný kód znaku %1").arg(citace(t_.mid(zacatek, j - zacatek))),
                zacatek);
        s += QString::fromUcs4(&kod, 1);
      } else {
        break;
      }
    }
    Token k;
    k.druh = T::Text;
    k.zacatek = p;
    k.konec = j;
    k.hodnota = s;
    return k;
  }

  const QString& t_;
  const bool carkaSmi_;

  [[noreturn]] void chyba(const QString& co, qsizetype pozice) const { chybaVe(t_, co, pozice); }
};

}  // namespace

Token CtiToken(const QString& text, qsizetype odkud, bool carkaJeDesetinna) {
  return CteckaTokenu(text, carkaJeDesetinna).lexuj(odkud);
}

}  // namespace report::jazyk
