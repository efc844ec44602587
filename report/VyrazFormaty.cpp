/*
 * Turns numbers and dates into text by three Delphi-style pattern kinds and picks among them for
 * NaText. rozepis is the shared rounding step: formatuj's f, n and m and formatujFloat take their
 * digits from it, and seskup and slozCislo join those digits with a decimal comma and no-break
 * thousands spaces. Every fault inside throws ChybaHodnoty; NaText catches it and rethrows it as
 * ChybaVyrazu naming the pattern.
 */
#include "report/VyrazFormaty.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "common/Format.h"

namespace report {
namespace jazyk {

// Takes the 15 significant digits of |x| from scientific notation, keeps bod + desetin of them,
// and rounds up when the first dropped digit is 5 or more. Example: 2.675 to 2 places gives digits
// 267500000000000, bod 1, keep 3; the dropped 5 lifts 267 to 268, so cela 2 and desetinna 68.
Cislice rozepis(double x, int desetin) {
  if (!std::isfinite(x)) throw ChybaHodnoty{QStringLiteral("Číslo je mimo rozsah")};
  Cislice r;
  const QString e = QString::number(std::fabs(x), 'e', 14);  // "d.dddddddddddddde+XX"
  const qsizetype znakE = e.indexOf(u'e');
  QString cislice = e.left(1) + e.mid(2, znakE - 2);
  qsizetype bod = e.mid(znakE + 1).toInt() + 1;  // digits before the decimal point
  const qsizetype drzet = bod + desetin;
  // Below zero kept digits the value lies under half the last place and is zero; with exactly zero
  // kept, as 0.006 to 2 places, the code below still rounds from the first digit.
  if (drzet < 0) {
    r.cela = QStringLiteral("0");
    r.desetinna = QString(desetin, u'0');
    return r;
  }
  bool nahoru = false;
  if (drzet < cislice.size()) {
    nahoru = cislice.at(drzet) >= u'5';
    cislice.truncate(drzet);
  } else {
    cislice += QString(drzet - cislice.size(), u'0');
  }
  if (nahoru) {
    qsizetype i = cislice.size() - 1;
    // Carry: trailing nines become zeros; when every digit was a nine a leading 1 is added and the
    // point moves right, so 9.996 to 2 places gives digits 1000 with bod 2, that is 10,00.
    for (; i >= 0 && cislice.at(i) == u'9'; --i) cislice[i] = u'0';
    if (i >= 0) {
      cislice[i] = QChar(cislice.at(i).unicode() + 1);
    } else {
      cislice.prepend(u'1');
      ++bod;
    }
  }
  // A point before the first digit is filled with zeros: 0.006 to 2 places leaves digit 1 with bod
  // -1, so desetinna becomes 01.
  if (bod <= 0) {
    r.cela = QStringLiteral("0");
    r.desetinna = QString(-bod, u'0') + cislice;
  } else {
    r.cela = cislice.left(bod);
    r.desetinna = cislice.mid(bod);
  }
  qsizetype nuly = 0;
  while (nuly < r.cela.size() - 1 && r.cela.at(nuly) == u'0') ++nuly;
  r.cela.remove(0, nuly);
  const auto jenNuly = [](const QString& s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'0'; });
  };
  // A value that rounds to all zeros loses its minus, so -0.001 to 2 places writes 0,00.
  r.zaporne = x < 0 && !(jenNuly(r.cela) && jenNuly(r.desetinna));
  return r;
}

Cislice rozepis(const Cislo& c, int desetin) {
  if (!c.cele) return rozepis(c.d, desetin);
  Cislice r;
  // The magnitude goes through quint64 so the lowest qlonglong negates without overflow.
  const quint64 u = c.i < 0 ? 0 - quint64(c.i) : quint64(c.i);
  r.cela = QString::number(u);
  r.desetinna = QString(desetin, u'0');
  r.zaporne = c.i < 0;
  return r;
}

namespace {

// Thousands parted by a no-break space, so that a number never breaks across lines.
QString seskup(const QString& cela) {
  QString s;
  const qsizetype n = cela.size();
  for (qsizetype i = 0; i < n; ++i) {
    // A space goes before each digit whose count of digits from it to the end is a multiple of
    // three: 1234567 gives 1 234 567.
    if (i > 0 && (n - i) % 3 == 0) s += QChar(0x00A0);
    s += cela.at(i);
  }
  return s;
}

QString slozCislo(const Cislice& c, bool tisice, const QString& pripona = {}) {
  QString s = c.zaporne ? QStringLiteral("-") : QString();
  s += tisice ? seskup(c.cela) : c.cela;
  if (!c.desetinna.isEmpty()) s += u',' + c.desetinna;
  return s + pripona;
}

}  // namespace

// Copies plain characters and reads each % spec as index, left flag, width, precision, type. An
// index sets the argument read next, and specs after it continue from that argument onward.
QString formatuj(const QString& vzor, const QVariantList& hodnoty) {
  QString vysledek;
  int dalsiHodnota = 0;
  const qsizetype n = vzor.size();
  auto cteCislo = [&](qsizetype& i) {
    int c = 0;
    while (i < n && jeCislice(vzor.at(i))) {
      c = std::min(c * 10 + (vzor.at(i).unicode() - '0'), 100000);
      ++i;
    }
    return c;
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (vzor.at(i) != u'%') {
      vysledek += vzor.at(i);
      continue;
    }
    const qsizetype zacatek = i++;
    if (i < n && vzor.at(i) == u'%') {
      vysledek += u'%';
      continue;
    }
    auto spatne = [&]() {
      throw ChybaHodnoty{QStringLiteral("Nesrozumitelný formát %1").arg(citace(vzor.mid(zacatek)))};
    };
    bool doleva = false;
    int sirka = -1, presnost = -1;
    // Leading digits are an index when a colon follows, otherwise the width; a width read here
    // leaves no room for the '-' flag, so left alignment is written %-5d, or %1:-5d with an index.
    if (i < n && jeCislice(vzor.at(i))) {
      const int c = cteCislo(i);
      if (i < n && vzor.at(i) == u':') {
        dalsiHodnota = c;
        ++i;
      } else {
        sirka = c;
      }
    }
    if (sirka < 0) {
      if (i < n && vzor.at(i) == u'-') {
        doleva = true;
        ++i;
      }
      if (i < n && jeCislice(vzor.at(i))) sirka = cteCislo(i);
    }
    if (i < n && vzor.at(i) == u'.') {
      ++i;
      presnost = cteCislo(i);
    }
    if (i >= n) spatne();
    const QChar druh = vzor.at(i).toLower();
    if (dalsiHodnota >= hodnoty.size())
      throw ChybaHodnoty{QStringLiteral("Formátu %1 chybí hodnota")
                             .arg(citace(vzor.mid(zacatek, i - zacatek + 1)))};
    const QVariant& h = hodnoty.at(dalsiHodnota++);
    const bool desetinne = QStringLiteral("fnmeg").contains(druh);
    // Precision is capped at 18 for the decimal types and at 1000 otherwise; -1, meaning none
    // given, stays.
    presnost = std::min(presnost, desetinne ? kNejvetsiPresnost : kNejvetsiSirka);
    QString s;
    switch (druh.unicode()) {
      case 'd':
      case 'u': {
        // The magnitude is zero-padded to the precision and only then gets its minus: -7 with %.4d
        // gives -0007.
        const qlonglong c = naCele(h);
        const quint64 u = c < 0 ? 0 - quint64(c) : quint64(c);
        QString cislice = QString::number(u);
        if (presnost > cislice.size()) cislice.prepend(QString(presnost - cislice.size(), u'0'));
        s = (c < 0 ? QStringLiteral("-") : QString()) + cislice;
        break;
      }
      case 'x': {
        // The integer is taken as unsigned 64-bit, so a negative shows its two's complement: -1
        // gives FFFFFFFFFFFFFFFF.
        s = QString::number(quint64(naCele(h)), 16).toUpper();
        if (presnost > s.size()) s.prepend(QString(presnost - s.size(), u'0'));
        break;
      }
      case 'f':
      case 'n':
      case 'm': {
        // Two decimals unless a precision is given; n and m group thousands and m adds the crown
        // sign, so %n of 1234.5 gives 1 234,50.
        const Cislice c = rozepis(naCislo(h), presnost < 0 ? 2 : presnost);
        s = slozCislo(c, druh != u'f', druh == u'm' ? QStringLiteral(" Kč") : QString());
        break;
      }
      case 'e': {
        const double d = naCislo(h).realne();
        if (!std::isfinite(d)) throw ChybaHodnoty{QStringLiteral("Číslo je mimo rozsah")};
        // The precision counts significant digits, 15 by default and at least 1, hence one less
        // after the point: 1500 with %.2e gives 1,5E+03, padded below to 1,5E+003.
        s = QString::number(d, 'E', std::max(presnost < 0 ? 15 : presnost, 1) - 1);
        s.replace(u'.', u',');
        // Delphi writes at least three exponent digits: 1,5E+003.
        const qsizetype znamenko = s.indexOf(u'E') + 2;
        while (s.size() - znamenko < 3) s.insert(znamenko, u'0');
        break;
      }
      case 'g': {
        const double d = naCislo(h).realne();
        if (!std::isfinite(d)) throw ChybaHodnoty{QStringLiteral("Číslo je mimo rozsah")};
        // A zero is written as plain 0 so that -0.0 shows no minus; precision 0 or none means 15
        // significant digits.
        s = QString::number(d == 0 ? 0.0 : d, 'g', presnost <= 0 ? 15 : presnost);
        s.replace(u'.', u',').replace(u'e', u'E');
        break;
      }
      case 's':
        s = vychoziText(h);
        if (presnost >= 0) s.truncate(presnost);
        break;
      default:
        spatne();
    }
    // Width pads with spaces on the left, or on the right with the '-' flag; a text already wider
    // is never cut.
    sirka = std::min(sirka, kNejvetsiSirka);
    if (sirka > s.size()) {
      const QString mezery(sirka - s.size(), u' ');
      s = doleva ? s + mezery : mezery + s;
    }
    vysledek += s;
  }
  return vysledek;
}

// Splits the pattern into sections at semicolons outside quotes, picks one by the value's sign,
// reads its placeholders into counts, then builds the number from rozepis.
QString formatujFloat(const QString& vzor, const Cislo& cislo) {
  if (vzor.isEmpty()) return vychoziText(cislo.jakoHodnota());
  QStringList oddily;
  QString oddil;
  QChar uvozovka;
  for (const QChar c : vzor) {
    if (!uvozovka.isNull()) {
      if (c == uvozovka) uvozovka = QChar();
    } else if (c == u'"' || c == u'\'') {
      uvozovka = c;
    } else if (c == u';') {
      oddily << oddil;
      oddil.clear();
      continue;
    }
    oddil += c;
  }
  oddily << oddil;
  const double x = cislo.realne();
  QString pouzity = oddily.at(0);
  bool bezZnamenka = false;
  // A non-empty negative section prints the magnitude with no minus, its own text standing for the
  // sign; an empty one falls back to the first section.
  if (x < 0 && oddily.size() > 1 && !oddily.at(1).isEmpty()) {
    pouzity = oddily.at(1);
    bezZnamenka = true;
  } else if (x == 0 && oddily.size() > 2 && !oddily.at(2).isEmpty()) {
    pouzity = oddily.at(2);
  }

  QString predtim, potom;
  int celychNul = 0, desetinnych = 0, desetinnychNul = 0;
  bool tisice = false, bod = false, cisloZacalo = false;
  for (qsizetype i = 0; i < pouzity.size(); ++i) {
    const QChar c = pouzity.at(i);
    // Quoted text, or an unclosed quote up to the end, is literal; it goes before the number until
    // a digit placeholder or the point appears, after it from then on.
    if (c == u'"' || c == u'\'') {
      const qsizetype konec = pouzity.indexOf(c, i + 1);
      const QString text = pouzity.mid(i + 1, konec < 0 ? -1 : konec - i - 1);
      (cisloZacalo ? potom : predtim) += text;
      i = konec < 0 ? pouzity.size() : konec;
    } else if (c == u'0' || c == u'#') {
      cisloZacalo = true;
      if (!bod) {
        // Before the point only '0' counts, as the least number of integer digits. After it each
        // placeholder is one decimal place, and desetinnychNul marks the last '0', the decimals
        // always kept.
        celychNul += c == u'0';
      } else {
        ++desetinnych;
        if (c == u'0') desetinnychNul = desetinnych;
      }
    } else if (c == u'.' && !bod) {
      cisloZacalo = true;
      bod = true;
    } else if (c == u',') {
      tisice = true;
    } else {
      (cisloZacalo ? potom : predtim) += c;
    }
  }
  // A section with no placeholder prints only its text, whatever the value.
  if (!cisloZacalo) return predtim + potom;
  desetinnych = std::min(desetinnych, kNejvetsiPresnost);
  desetinnychNul = std::min(desetinnychNul, kNejvetsiPresnost);
  celychNul = std::min(celychNul, kNejvetsiSirka);

  // Example #,##0.0# on 1234.5: one integer zero, two decimals of which one is kept, so digits
  // 1234 and 50, the trailing 0 is chopped, giving 1 234,5.
  Cislice c = rozepis(cislo, desetinnych);
  while (c.desetinna.size() > desetinnychNul && c.desetinna.endsWith(u'0')) c.desetinna.chop(1);
  // With no '0' before the point a zero integer part is dropped, so #.## on 0.5 gives ,5; it stays
  // when no decimals remain, so 0 shows as 0.
  if (c.cela == QLatin1String("0") && celychNul == 0 && !c.desetinna.isEmpty()) c.cela.clear();
  if (c.cela.size() < celychNul) c.cela.prepend(QString(celychNul - c.cela.size(), u'0'));
  QString s = tisice ? seskup(c.cela) : c.cela;
  if (!c.desetinna.isEmpty()) s += u',' + c.desetinna;
  return (c.zaporne && !bezZnamenka ? QStringLiteral("-") : QString()) + predtim + s + potom;
}

// Reads the pattern in runs of one letter, case aside, and writes each run by its length; a run
// longer than its longest form writes that form and the rest is read as a new run.
QString formatujDatum(const QString& vzor, const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  auto dve = [](int c) { return QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')); };
  QString s;
  // Whether the last placeholder was an hour, making m or mm the minutes. Literal characters and
  // quoted text leave it unchanged, so hh:mm gives minutes, while any other placeholder between,
  // as in hh dd mm, turns mm back into the month.
  bool poHodinach = false;
  const qsizetype n = vzor.size();
  for (qsizetype i = 0; i < n;) {
    const QChar znak = vzor.at(i);
    const QChar c = znak.toLower();
    qsizetype beh = 1;
    while (i + beh < n && vzor.at(i + beh).toLower() == c) ++beh;
    bool zastupnyZnak = true;
    switch (c.unicode()) {
      case '"':
      case '\'': {
        const qsizetype konec = vzor.indexOf(znak, i + 1);
        s += vzor.mid(i + 1, konec < 0 ? -1 : konec - i - 1);
        i = konec < 0 ? n : konec + 1;
        continue;
      }
      case 'd':
        beh = std::min<qsizetype>(beh, 6);
        if (beh == 1) s += QString::number(d.day());
        if (beh == 2) s += dve(d.day());
        if (beh == 3) s += cesky().dayName(d.dayOfWeek(), QLocale::ShortFormat);
        if (beh == 4) s += cesky().dayName(d.dayOfWeek());
        if (beh == 5) s += FormatDatum(d);
        if (beh == 6)
          s += QStringLiteral("%1. %2 %3")
                   .arg(QString::number(d.day()), cesky().monthName(d.month()),
                        QString::number(d.year()));
        break;
      case 'm':
        if (poHodinach && beh <= 2) {
          s += beh == 1 ? QString::number(t.minute()) : dve(t.minute());
          break;
        }
        beh = std::min<qsizetype>(beh, 4);
        if (beh == 1) s += QString::number(d.month());
        if (beh == 2) s += dve(d.month());
        if (beh == 3) s += cesky().monthName(d.month(), QLocale::ShortFormat);
        if (beh == 4) s += cesky().monthName(d.month());
        break;
      case 'y':
        s += beh <= 2 ? dve(std::abs(d.year()) % 100) : QString::number(d.year());
        break;
      case 'h':
        beh = std::min<qsizetype>(beh, 2);
        s += beh == 1 ? QString::number(t.hour()) : dve(t.hour());
        break;
      case 'n':
        beh = std::min<qsizetype>(beh, 2);
        s += beh == 1 ? QString::number(t.minute()) : dve(t.minute());
        break;
      case 's':
        beh = std::min<qsizetype>(beh, 2);
        s += beh == 1 ? QString::number(t.second()) : dve(t.second());
        break;
      case 'z':
        // z and zz write the milliseconds unpadded, one letter at a time, so zz writes them twice;
        // zzz pads to three digits and takes three letters.
        beh = beh >= 3 ? 3 : 1;
        s += beh == 1 ? QString::number(t.msec())
                      : QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'));
        break;
      case 't':
        beh = std::min<qsizetype>(beh, 2);
        s += t.toString(beh == 1 ? QStringLiteral("H:mm") : QStringLiteral("H:mm:ss"));
        break;
      case 'c':
        beh = 1;
        s += textDatumCasu(dt);
        break;
      case '/':
        beh = 1;
        s += u'.';
        zastupnyZnak = false;
        break;
      default:
        beh = 1;
        s += znak;
        zastupnyZnak = false;
        break;
    }
    if (zastupnyZnak) poHodinach = c == u'h';
    i += beh;
  }
  return s;
}

QDateTime naDatumProFormat(const QVariant& h) {
  if (auto dt = naDatumCas(h)) return *dt;
  throw ChybaHodnoty{QStringLiteral("Hodnota %1 není datum").arg(citace(vychoziText(h)))};
}

}  // namespace jazyk

using namespace jazyk;

// A number format takes numbers and non-blank text that parses as one, else it falls back to the
// default text; a pattern with % goes to formatuj, otherwise to formatujFloat. The remaining kind
// is a date format: null writes nothing, values that read as a date go to formatujDatum.
QString NaText(const QVariant& hodnota, const FormatZobrazeni& format) {
  if (format.vzor.isEmpty() || format.druh == FormatZobrazeni::Druh::Zadny ||
      format.druh == FormatZobrazeni::Druh::Text)
    return vychoziText(hodnota);
  const Typ t = typ(hodnota);
  try {
    if (format.druh == FormatZobrazeni::Druh::Cislo) {
      std::optional<Cislo> c;
      if (jeCislo(t)) c = naCislo(hodnota);
      if (t == Typ::Text && !hodnota.toString().trimmed().isEmpty())
        c = textJakoCislo(hodnota.toString());
      if (!c) return vychoziText(hodnota);
      if (format.vzor.contains(u'%')) return formatuj(format.vzor, {c->jakoHodnota()});
      return formatujFloat(format.vzor, *c);
    }
    if (t == Typ::Nic) return {};
    if (auto dt = naDatumCas(hodnota)) return formatujDatum(format.vzor, *dt);
    return vychoziText(hodnota);
  } catch (const ChybaHodnoty& c) {
    const QString vzor = citace(format.vzor);
    // The quoted pattern is appended only when the message does not already hold it whole.
    if (c.proc.contains(vzor)) throw ChybaVyrazu(c.proc + u'.');
    throw ChybaVyrazu(QStringLiteral("%1 (formát %2).").arg(c.proc, vzor));
  }
}

}  // namespace report
